#pragma once
// Protected storage for secrets such as the account password. Main thread only.
//
// The values are encrypted at rest with AES-256-GCM (a fresh random nonce on every write) in
// "credentials.bin" of the data folder; the random key lives apart, in "credentials.key" of the
// keys folder. Both files are written with mode 0600 through a temporary file and a rename,
// so a crash leaves the old or the new file, never a mix. A tampered or unreadable data file,
// or a lost key, logs one line and reads as empty; so does a data file larger than
// MaxDataFileBytes (1 MiB), refused by its size before it is read. Secrets never reach the log.
#include "platform/storage/StoreValue.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vv {

class CredentialStore {
public:
    static constexpr const char* DataFileName = "credentials.bin";
    static constexpr const char* KeyFileName = "credentials.key";
    static constexpr std::uintmax_t MaxDataFileBytes = 1u << 20;

    // Creates both folders when needed (a new keys folder with mode 0700) and a key when none
    // exists. Fails only when the key cannot be read or written.
    static OpenResult<CredentialStore> open(const std::filesystem::path& dataFolder,
                                            const std::filesystem::path& keysFolder);
    // Secrets held in memory for this run only, for when no folder can hold the files; the
    // paths are empty.
    static std::unique_ptr<CredentialStore> inMemory();

    ~CredentialStore();
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    std::optional<std::string> get(std::string_view name) const;
    bool has(std::string_view name) const;
    // Each change is written to disk before it returns; false when it was not, and the change
    // is then held for this run only. The first failure logs a line; more in a row log nothing
    // until a change is saved again.
    bool set(std::string_view name, std::string_view value);
    bool remove(std::string_view name);
    bool clear();

    // Names of the stored secrets, sorted; the values stay inside.
    std::vector<std::string> names() const;

    const std::filesystem::path& dataPath() const { return m_dataPath; }
    const std::filesystem::path& keyPath() const { return m_keyPath; }

private:
    using Key = std::array<unsigned char, 32>;
    CredentialStore(Key key, std::filesystem::path dataPath, std::filesystem::path keyPath);
    void load();
    bool save();

    Key m_key;
    std::filesystem::path m_dataPath;
    std::filesystem::path m_keyPath;
    std::map<std::string, std::string, std::less<>> m_values;
    bool m_failing = false; // the last save failed
};

} // namespace vv
