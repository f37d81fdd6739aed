/*
 * Keeps the secrets in a map in memory and writes the whole map, sealed, to the data file after a
 * change. open() settles the folders and the key before load() fills the map. From then on get(),
 * has() and names() read memory alone, while set(), remove() and clear() change the map first and
 * then call save(). An empty data path marks a store that lives in memory only.
 */
#include "platform/storage/CredentialStore.h"

#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/backend/CredentialFile.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstdint>
#include <system_error>

namespace vv {
namespace fs = std::filesystem;

namespace {

using backend::Bytes;

// Wipes a buffer of secret bytes when it goes out of scope.
struct Wiped {
    Bytes bytes;
    ~Wiped() { backend::wipe(bytes); }
};

// The whole file, refused by its size past maxBytes; the text is wiped once copied out.
bool readFile(const fs::path& path, std::uintmax_t maxBytes, Bytes& out) {
    Result<std::string> text = readFileText(path, maxBytes);
    if (!text) return false;
    out.assign(text->begin(), text->end());
    OPENSSL_cleanse(text->data(), text->size());
    return true;
}

// The view borrows the buffer, which has to outlive the write it is passed to.
std::string_view asText(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

} // namespace

OpenResult<CredentialStore> CredentialStore::open(const fs::path& dataFolder, const fs::path& keysFolder) {
    OpenResult<CredentialStore> result;
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    if (ec) {
        result.error = "cannot create credential data folder " + dataFolder.string() + ": " + ec.message();
        return result;
    }
    // create_directories() returns true only when it made the folder, so an existing keys folder
    // keeps its mode. A failure to set the mode lands in the same ec and is caught by the test
    // below.
    if (fs::create_directories(keysFolder, ec)) fs::permissions(keysFolder, fs::perms::owner_all, ec);
    if (ec) {
        result.error = "cannot create credential keys folder " + keysFolder.string() + ": " + ec.message();
        return result;
    }

    const fs::path dataPath = dataFolder / DataFileName;
    const fs::path keyPath = keysFolder / KeyFileName;
    Key key{};
    bool haveKey = false;
    if (fs::exists(keyPath, ec)) {
        Wiped stored;
        // Only a file of exactly 32 bytes counts as a key: the limit refuses a longer one, the
        // size test a shorter one. Otherwise haveKey stays false and a new key is made below.
        if (readFile(keyPath, key.size(), stored.bytes) && stored.bytes.size() == key.size()) {
            std::copy(stored.bytes.begin(), stored.bytes.end(), key.begin());
            haveKey = true;
        } else {
            log::warning("Credential key " + keyPath.string() + " is unreadable; stored credentials are dropped");
        }
    } else if (fs::exists(dataPath, ec)) {
        log::warning("Credential key " + keyPath.string() + " is missing; stored credentials in " +
                     dataPath.string() + " are dropped");
    }
    if (!haveKey) {
        Wiped fresh{Bytes(key.size())};
        if (RAND_bytes(fresh.bytes.data(), static_cast<int>(fresh.bytes.size())) != 1) {
            result.error = "cannot make a credential key: no random bytes";
            return result;
        }
        // The key must be on disk before it is used; data sealed under a key that was never stored
        // could not be opened in the next run. When this write fails, the old data file has not
        // been touched yet.
        const Result<void> written = writeFileAtomic(keyPath, asText(fresh.bytes), FileAccess::OwnerOnly);
        if (!written) {
            result.error = written.reason();
            return result;
        }
        std::copy(fresh.bytes.begin(), fresh.bytes.end(), key.begin());
        // Data sealed under the former key cannot be opened with the new one. Removing it also
        // spares load() a second warning about the same loss.
        if (fs::exists(dataPath, ec)) fs::remove(dataPath, ec);
    }

    result.store.reset(new CredentialStore(key, dataPath, keyPath));
    // The store has its own copy by now. The early returns above need no wipe, since key has not
    // been filled when they are taken.
    OPENSSL_cleanse(key.data(), key.size());
    // Trouble with the data file does not fail open(): load() logs it and leaves the map empty.
    result.store->load();
    return result;
}

// With empty paths save() returns before it would encrypt, so the key passed here is not used.
std::unique_ptr<CredentialStore> CredentialStore::inMemory() {
    return std::unique_ptr<CredentialStore>(new CredentialStore(Key{}, {}, {}));
}

CredentialStore::CredentialStore(Key key, fs::path dataPath, fs::path keyPath)
    : m_key(key), m_dataPath(std::move(dataPath)), m_keyPath(std::move(keyPath)) {}

// The values are overwritten here because the members are destroyed, and their memory released,
// right after this body.
CredentialStore::~CredentialStore() {
    OPENSSL_cleanse(m_key.data(), m_key.size());
    backend::wipe(m_values);
}

void CredentialStore::load() {
    std::error_code ec;
    // No data file is the normal state of a first run, so nothing is logged.
    if (!fs::exists(m_dataPath, ec)) return;
    Bytes sealed;
    std::optional<Bytes> plain;
    // plain stays empty both when the file could not be read or was over the size limit and when
    // unsealing failed, so one warning covers these cases.
    if (readFile(m_dataPath, MaxDataFileBytes, sealed)) plain = backend::unseal(m_key, sealed);
    if (!plain) {
        log::warning("Credential data " + m_dataPath.string() +
                     " is damaged or was changed; starting with no stored credentials");
        return;
    }
    std::optional<backend::Secrets> values = backend::decodeSecrets(*plain);
    // Wiped before the result is looked at, so the malformed case is covered too.
    backend::wipe(*plain);
    if (!values) {
        log::warning("Credential data " + m_dataPath.string() + " is malformed; starting with no stored credentials");
        return;
    }
    // Reached only with decoded values. After the returns above the map is still empty, and the
    // next successful save replaces the unreadable file.
    m_values = std::move(*values);
}

bool CredentialStore::save() {
    // A store in memory reports success, so its callers do not take each change for a failed one.
    if (m_dataPath.empty()) return true;
    const Wiped plain{backend::encodeSecrets(m_values)};
    const std::optional<Bytes> sealed = backend::seal(m_key, plain.bytes);
    const Result<void> written =
        sealed ? writeFileAtomic(m_dataPath, asText(*sealed), FileAccess::OwnerOnly) : fail("encryption failed");
    // m_failing still holds the outcome of the save before this one. Updating it ahead of this
    // test would silence the first failure as well.
    if (!written && !m_failing) log::warning("Credential store: the change was not saved (" + written.reason() + ")");
    m_failing = !written;
    return written.ok();
}

std::optional<std::string> CredentialStore::get(std::string_view name) const {
    const auto it = m_values.find(name);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

bool CredentialStore::has(std::string_view name) const { return m_values.find(name) != m_values.end(); }

bool CredentialStore::set(std::string_view name, std::string_view value) {
    // Not rolled back when the save fails: get() returns the new value, and the next save that
    // succeeds writes it too, since each save covers the whole map.
    m_values[std::string(name)] = std::string(value);
    return save();
}

bool CredentialStore::remove(std::string_view name) {
    const auto it = m_values.find(name);
    // Removing a name that is not there counts as success and writes nothing.
    if (it == m_values.end()) return true;
    // Has to come before erase(), which releases the string's memory.
    OPENSSL_cleanse(it->second.data(), it->second.size());
    m_values.erase(it);
    return save();
}

// Saves an empty map instead of deleting the data file, and the key stays in use.
bool CredentialStore::clear() {
    backend::wipe(m_values);
    m_values.clear();
    return save();
}

std::vector<std::string> CredentialStore::names() const {
    std::vector<std::string> result;
    for (const auto& [name, value] : m_values) result.push_back(name);
    return result;
}

} // namespace vv
