#pragma once
// The bad files every reader of outside files is tried with: empty, truncated, oversized
// (100 MiB, sparse, so it costs no disk), binary, a folder in the file's place, plus the
// reader's own wrongly typed and hostile texts. Each case writes its file at the given path.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vv::test {

struct BadFile {
    std::string name;
    std::function<void(const std::filesystem::path&)> write;
};

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// valid: a file the reader accepts, to be cut short; texts: the reader's own bad texts.
inline std::vector<BadFile> badFiles(const std::string& valid, const std::vector<std::pair<std::string, std::string>>& texts) {
    std::vector<BadFile> cases = {
        {"empty", [](const std::filesystem::path& p) { writeText(p, ""); }},
        {"truncated", [valid](const std::filesystem::path& p) { writeText(p, valid.substr(0, valid.size() / 2)); }},
        {"oversized",
         [valid](const std::filesystem::path& p) {
             writeText(p, valid);
             std::filesystem::resize_file(p, 100u << 20);
         }},
        {"binary",
         [](const std::filesystem::path& p) {
             std::string bytes;
             for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 167 + 13) & 0xff));
             writeText(p, bytes);
         }},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); }},
    };
    for (const auto& [name, text] : texts)
        cases.push_back({name, [text](const std::filesystem::path& p) { writeText(p, text); }});
    return cases;
}

// What a reader must leave as it found: a folder stays a folder, a file keeps its size and
// its first 64 KiB.
inline std::string fingerprint(const std::filesystem::path& path) {
    if (std::filesystem::is_directory(path)) return "folder";
    std::ifstream in(path, std::ios::binary);
    std::string head(64 << 10, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    return std::to_string(std::filesystem::file_size(path)) + ":" + head;
}

} // namespace vv::test
