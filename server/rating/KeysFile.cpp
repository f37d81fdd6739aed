/*
 * Loads the rating server's three secrets from a text file, first writing one with random values
 * when the path does not exist. A new file is then read back through the same parsing and length
 * checks as an old one, so both paths end in the same validated Keys. Those keys can then be
 * printed as the matching lines of the game's settings.
 */
#include "server/rating/KeysFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/crypto/Secrets.h"

namespace velvane::rating {
namespace {

// Draws 64 bytes a round and keeps those below 248, on average 62 of them, until the text is long
// enough. Byte 247 gives index 61, the last character; 248 would wrap to the first again.
vv::Result<std::string> randomText(size_t length) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    while (out.size() < length) {
        auto bytes = vv::secure::randomBytes(64);
        if (!bytes) return vv::fail(bytes.reason());
        // 248 = 4 × 62: bytes above it would favour the first letters.
        for (unsigned char b : *bytes)
            if (b < 248 && out.size() < length) out += kAlphabet[b % 62];
    }
    return out;
}

// The lengths 32, 32 and 16 must agree with what loadOrCreateKeys() accepts.
vv::Result<void> create(const std::string& path) {
    auto game = randomText(32), key = randomText(32), iv = randomText(16);
    if (!game || !key || !iv) return vv::fail("no random bytes for the keys");
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    // The error code is not examined: without the folder, the open below fails and reports it.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    // O_EXCL refuses a file that appeared since the existence check, so its keys are not
    // overwritten. Mode 0600 applies from creation, before any secret is written.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return vv::fail("cannot create the keys file " + path);
    const std::string text = "game_key = " + *game + "\naes_key = " + *key + "\naes_iv = " + *iv + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) return vv::fail("cannot write the keys file " + path);
    return {};
}

// Dropping the carriage return lets files with Windows line endings load.
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

vv::Result<Keys> loadOrCreateKeys(const std::string& path) {
    if (!std::filesystem::exists(path))
        if (auto made = create(path); !made) return vv::fail(made.reason());
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)))
        std::fprintf(stderr, "velvane-rating: warning: the keys file %s is readable by others\n", path.c_str());
    std::ifstream in(path);
    if (!in) return vv::fail("cannot read the keys file " + path);
    Keys keys;
    std::string line;
    // Blank and comment lines count too, so the number in an error matches the one in an editor.
    for (int number = 1; std::getline(in, line); ++number) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first equals sign, so a value may contain others. A repeated name keeps
        // its last value.
        const auto equals = line.find('=');
        const std::string name = equals == std::string::npos ? line : trim(line.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : trim(line.substr(equals + 1));
        if (name == "game_key") keys.gameKey = value;
        else if (name == "aes_key") keys.aesKey = value;
        else if (name == "aes_iv") keys.aesIv = value;
        else return vv::fail(path + ":" + std::to_string(number) + ": not a game_key, aes_key or aes_iv line");
    }
    if (keys.gameKey.empty()) return vv::fail(path + ": no game_key");
    if (keys.aesKey.size() != 32) return vv::fail(path + ": aes_key is not 32 bytes");
    if (keys.aesIv.size() != 16) return vv::fail(path + ": aes_iv is not 16 bytes");
    return keys;
}

std::string clientConfig(const Keys& keys, const std::string& address, const std::string& caFile) {
    std::ostringstream out;
    out << "rating.address = " << address << "\nrating.game_key = " << keys.gameKey << "\nrating.aes_key = " << keys.aesKey
        << "\nrating.aes_iv = " << keys.aesIv << "\n";
    if (!caFile.empty())
        out << "# the server's own certificate, for one that is self-signed (drop it for one a public CA signed)\n"
            << "net.ca_file = " << caFile << "\n";
    return out.str();
}

} // namespace velvane::rating
