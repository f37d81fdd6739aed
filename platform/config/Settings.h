#pragma once
// The app's settings: secrets and addresses (server addresses, keys, links) read from a
// settings file of "key = value" lines ('#' starts a comment line). Values are text; typed
// getters convert. A missing file leaves the defaults that the game registers. A strict load
// refuses a malformed file with the file and line named and sets nothing; a lenient one
// (the player's own default file) keeps the lines it can read, names the others and leaves
// the file as it is. A file larger than kMaxFileBytes (1 MiB) is refused by its size before
// it is read.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vv {

struct SettingsLoad {
    enum class Outcome { Loaded, Missing, Malformed, Damaged };
    Outcome outcome;
    std::string message; // names the file, and the line(s) when malformed or damaged
};

// Damaged: a lenient load skipped lines it could not read (or the whole unreadable file).
enum class SettingsStrictness { Strict, Lenient };

class Settings {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    // Defaults apply until a file sets the key.
    static void setDefault(std::string_view key, std::string_view value);
    static SettingsLoad load(const std::filesystem::path& file,
                             SettingsStrictness strictness = SettingsStrictness::Strict);
    static SettingsLoad parse(std::string_view text, std::string_view fileName,
                              SettingsStrictness strictness = SettingsStrictness::Strict);

    static std::string getString(std::string_view key, std::string_view fallback = "");
    static int getInt(std::string_view key, int fallback = 0);
    // Every value the files set, by key, without the defaults.
    static const std::map<std::string, std::string, std::less<>>& fileValues() { return values(); }
    // Back to no values and no defaults (tests).
    static void clear();

    Settings() = delete;

private:
    static std::map<std::string, std::string, std::less<>>& values();
    static std::map<std::string, std::string, std::less<>>& defaults();
};

} // namespace vv
