#pragma once
// The pool's folder: levels/CustomLevel<n>.json, previews/CustomLevel<n>.jpg,
// previews/waiting/<id>.jpg (pictures that came before their level), measures/<n>.json (the
// verifier's rides of a listed level), proofs/<n>.ride (the recording of its first won ride)
// and aside/ (what start-up found without its row). Paths are made from numbers only, never from a request's text.
// Writes go through a synced temporary file and a rename; a write that fails leaves nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace velvane::levelpool {

class PoolFiles {
public:
    // Makes the folders; fails when they cannot be made.
    static vv::Result<PoolFiles> open(const std::filesystem::path& folder);

    std::filesystem::path level(long long number) const;
    std::filesystem::path picture(long long number) const;
    std::filesystem::path waiting(long long id) const;
    std::filesystem::path measure(long long number) const;
    std::filesystem::path proof(long long number) const;

    vv::Result<void> write(const std::filesystem::path& path, std::string_view bytes) const;
    vv::Result<void> move(const std::filesystem::path& from, const std::filesystem::path& to) const;
    std::optional<std::string> read(const std::filesystem::path& path) const;
    void remove(const std::filesystem::path& path) const;
    // Moves the file into aside/ under its own name (and a suffix when taken); the new path.
    std::filesystem::path setAside(const std::filesystem::path& path) const;
    // The numbers of the files in levels/, previews/ and previews/waiting/; stale temporary files
    // are removed, and what bears no pool name is set aside.
    struct Found {
        std::vector<long long> levels, pictures, waiting;
        std::vector<std::string> strays;
    };
    Found scan() const;

    const std::filesystem::path& folder() const { return m_folder; }

private:
    explicit PoolFiles(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    std::filesystem::path m_folder;
};

} // namespace velvane::levelpool
