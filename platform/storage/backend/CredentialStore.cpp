#include "platform/storage/CredentialStore.h"

#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>

namespace vv {
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// File layout: magic "VVCS", format version, nonce, ciphertext, tag. The first five bytes are
// authenticated too, so a changed version cannot pass.
constexpr unsigned char Header[] = {'V', 'V', 'C', 'S', 1};
constexpr size_t HeaderSize = sizeof(Header);
constexpr size_t NonceSize = 12;
constexpr size_t TagSize = 16;

// Wipes a buffer of secret bytes when it goes out of scope.
struct Wiped {
    Bytes bytes;
    ~Wiped() {
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

using Values = std::map<std::string, std::string, std::less<>>;

// Overwrites every secret before the memory holding it is given back.
void wipeValues(Values& values) {
    for (auto& [name, value] : values) OPENSSL_cleanse(value.data(), value.size());
}

// The whole file, refused by its size past maxBytes; the text is wiped once copied out.
bool readFile(const fs::path& path, std::uintmax_t maxBytes, Bytes& out) {
    Result<std::string> text = readFileText(path, maxBytes);
    if (!text) return false;
    out.assign(text->begin(), text->end());
    OPENSSL_cleanse(text->data(), text->size());
    return true;
}

std::string_view asText(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

void appendLength(Bytes& out, size_t size) {
    const auto n = static_cast<std::uint32_t>(size);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(n >> shift));
}

bool readLength(const Bytes& in, size_t& pos, size_t& size) {
    if (in.size() - pos < 4) return false;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(in[pos + static_cast<size_t>(i)]) << (8 * i);
    pos += 4;
    size = n;
    return in.size() - pos >= size;
}

bool encrypt(const std::array<unsigned char, 32>& key, const Bytes& plain, Bytes& out) {
    unsigned char nonce[NonceSize];
    if (RAND_bytes(nonce, sizeof(nonce)) != 1) return false;
    Cipher ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1) return false;

    out.assign(Header, Header + HeaderSize);
    out.insert(out.end(), nonce, nonce + NonceSize);
    const size_t cipherStart = out.size();
    out.resize(cipherStart + plain.size() + TagSize);
    int len = 0;
    if (EVP_EncryptUpdate(ctx.get(), nullptr, &len, Header, static_cast<int>(HeaderSize)) != 1) return false;
    if (EVP_EncryptUpdate(ctx.get(), out.data() + cipherStart, &len, plain.data(), static_cast<int>(plain.size())) != 1)
        return false;
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + cipherStart + static_cast<size_t>(len), &tail) != 1) return false;
    return EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize),
                               out.data() + cipherStart + plain.size()) == 1;
}

bool decrypt(const std::array<unsigned char, 32>& key, const Bytes& in, Bytes& plain) {
    if (in.size() < HeaderSize + NonceSize + TagSize || std::memcmp(in.data(), Header, HeaderSize) != 0) return false;
    const unsigned char* nonce = in.data() + HeaderSize;
    const unsigned char* cipher = nonce + NonceSize;
    const size_t cipherSize = in.size() - HeaderSize - NonceSize - TagSize;
    Bytes tag(cipher + cipherSize, cipher + cipherSize + TagSize);

    Cipher ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1) return false;
    plain.resize(cipherSize);
    int len = 0;
    if (EVP_DecryptUpdate(ctx.get(), nullptr, &len, Header, static_cast<int>(HeaderSize)) != 1) return false;
    if (EVP_DecryptUpdate(ctx.get(), plain.data(), &len, cipher, static_cast<int>(cipherSize)) != 1) return false;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), tag.data()) != 1) return false;
    int tail = 0;
    return EVP_DecryptFinal_ex(ctx.get(), plain.data() + len, &tail) == 1;
}

} // namespace

OpenResult<CredentialStore> CredentialStore::open(const fs::path& dataFolder, const fs::path& keysFolder) {
    OpenResult<CredentialStore> result;
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    if (ec) {
        result.error = "cannot create credential data folder " + dataFolder.string() + ": " + ec.message();
        return result;
    }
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
        const Result<void> written = writeFileAtomic(keyPath, asText(fresh.bytes), FileAccess::OwnerOnly);
        if (!written) {
            result.error = written.reason();
            return result;
        }
        std::copy(fresh.bytes.begin(), fresh.bytes.end(), key.begin());
        if (fs::exists(dataPath, ec)) fs::remove(dataPath, ec);
    }

    result.store.reset(new CredentialStore(key, dataPath, keyPath));
    OPENSSL_cleanse(key.data(), key.size());
    result.store->load();
    return result;
}

std::unique_ptr<CredentialStore> CredentialStore::inMemory() {
    return std::unique_ptr<CredentialStore>(new CredentialStore(Key{}, {}, {}));
}

CredentialStore::CredentialStore(Key key, fs::path dataPath, fs::path keyPath)
    : m_key(key), m_dataPath(std::move(dataPath)), m_keyPath(std::move(keyPath)) {}

CredentialStore::~CredentialStore() {
    OPENSSL_cleanse(m_key.data(), m_key.size());
    wipeValues(m_values);
}

void CredentialStore::load() {
    std::error_code ec;
    if (!fs::exists(m_dataPath, ec)) return;
    Bytes sealed;
    Wiped plain;
    if (!readFile(m_dataPath, MaxDataFileBytes, sealed) || !decrypt(m_key, sealed, plain.bytes)) {
        log::warning("Credential data " + m_dataPath.string() +
                     " is damaged or was changed; starting with no stored credentials");
        return;
    }
    Values values;
    size_t pos = 0;
    while (pos < plain.bytes.size()) {
        size_t nameSize = 0;
        if (!readLength(plain.bytes, pos, nameSize)) break;
        std::string name(plain.bytes.begin() + static_cast<long>(pos), plain.bytes.begin() + static_cast<long>(pos + nameSize));
        pos += nameSize;
        size_t valueSize = 0;
        if (!readLength(plain.bytes, pos, valueSize)) break;
        values[name].assign(plain.bytes.begin() + static_cast<long>(pos), plain.bytes.begin() + static_cast<long>(pos + valueSize));
        pos += valueSize;
    }
    if (pos != plain.bytes.size()) {
        wipeValues(values);
        log::warning("Credential data " + m_dataPath.string() + " is malformed; starting with no stored credentials");
        return;
    }
    m_values = std::move(values);
}

bool CredentialStore::save() {
    if (m_dataPath.empty()) return true;
    Wiped plain;
    for (const auto& [name, value] : m_values) {
        appendLength(plain.bytes, name.size());
        plain.bytes.insert(plain.bytes.end(), name.begin(), name.end());
        appendLength(plain.bytes, value.size());
        plain.bytes.insert(plain.bytes.end(), value.begin(), value.end());
    }
    Bytes sealed;
    const Result<void> written = encrypt(m_key, plain.bytes, sealed)
                                     ? writeFileAtomic(m_dataPath, asText(sealed), FileAccess::OwnerOnly)
                                     : fail("encryption failed");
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
    m_values[std::string(name)] = std::string(value);
    return save();
}

bool CredentialStore::remove(std::string_view name) {
    const auto it = m_values.find(name);
    if (it == m_values.end()) return true;
    OPENSSL_cleanse(it->second.data(), it->second.size());
    m_values.erase(it);
    return save();
}

bool CredentialStore::clear() {
    wipeValues(m_values);
    m_values.clear();
    return save();
}

std::vector<std::string> CredentialStore::names() const {
    std::vector<std::string> result;
    for (const auto& [name, value] : m_values) result.push_back(name);
    return result;
}

} // namespace vv
