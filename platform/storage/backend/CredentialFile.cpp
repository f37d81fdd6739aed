/*
 * Turns a map of secrets into one authenticated block of bytes and back. Writing goes through
 * encodeSecrets() and then seal(), reading through unseal() and then decodeSecrets(). No state is
 * kept between calls, and the key comes in with each one. Plain bytes that are handed out are the
 * caller's to wipe.
 */
#include "platform/storage/backend/CredentialFile.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace vv::backend {
namespace {

// seal() and unseal() both feed this array to the cipher, so a change to any byte of it makes
// existing files unreadable.
constexpr unsigned char Header[] = {'V', 'V', 'C', 'S', 1};
constexpr size_t HeaderSize = sizeof(Header);
constexpr size_t NonceSize = 12;
constexpr size_t TagSize = 16;

// Lets seal() and unseal() return early at any step without leaking the cipher context.
struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

void appendLength(Bytes& out, size_t size) {
    const auto n = static_cast<std::uint32_t>(size);
    // The low byte goes first whatever the machine's own order: 300 becomes 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(n >> shift));
}

// Reads a length and checks that this many bytes follow, so the caller can slice them without a
// test of its own. pos must not lie past the end, or the subtraction wraps round. With 6 bytes
// left and a stored length of 3, only 2 remain after the length, and the answer is false.
bool readLength(const Bytes& in, size_t& pos, size_t& size) {
    if (in.size() - pos < 4) return false;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(in[pos + static_cast<size_t>(i)]) << (8 * i);
    pos += 4;
    size = n;
    return in.size() - pos >= size;
}

} // namespace

Bytes encodeSecrets(const Secrets& secrets) {
    Bytes plain;
    for (const auto& [name, value] : secrets) {
        appendLength(plain, name.size());
        plain.insert(plain.end(), name.begin(), name.end());
        appendLength(plain, value.size());
        plain.insert(plain.end(), value.begin(), value.end());
    }
    return plain;
}

std::optional<Secrets> decodeSecrets(const Bytes& plain) {
    Secrets secrets;
    size_t pos = 0;
    while (pos < plain.size()) {
        size_t nameSize = 0;
        if (!readLength(plain, pos, nameSize)) break;
        std::string name(plain.begin() + static_cast<long>(pos), plain.begin() + static_cast<long>(pos + nameSize));
        pos += nameSize;
        size_t valueSize = 0;
        if (!readLength(plain, pos, valueSize)) break;
        // A name that occurs twice keeps its last value.
        secrets[name].assign(plain.begin() + static_cast<long>(pos), plain.begin() + static_cast<long>(pos + valueSize));
        pos += valueSize;
    }
    if (pos != plain.size()) {
        wipe(secrets);
        return std::nullopt;
    }
    return secrets;
}

std::optional<Bytes> seal(const CredentialKey& key, const Bytes& plain) {
    unsigned char nonce[NonceSize];
    // GCM loses its protection when a nonce repeats under one key, so each call draws a new one
    // and gives up when it cannot.
    if (RAND_bytes(nonce, sizeof(nonce)) != 1) return std::nullopt;
    Cipher ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1) return std::nullopt;

    const size_t cipherStart = HeaderSize + NonceSize;
    // GCM ciphertext is as long as the plain text. For 10 plain bytes the ciphertext starts at 17
    // and the whole is 5 + 12 + 10 + 16 = 43 bytes.
    Bytes out(cipherStart + plain.size() + TagSize);
    std::memcpy(out.data(), Header, HeaderSize);
    std::memcpy(out.data() + HeaderSize, nonce, NonceSize);
    int len = 0;
    // A null output buffer marks the input as authenticated but not encrypted. GCM takes such data
    // before any plain text, so this call must stay ahead of the next one.
    if (EVP_EncryptUpdate(ctx.get(), nullptr, &len, Header, static_cast<int>(HeaderSize)) != 1) return std::nullopt;
    if (EVP_EncryptUpdate(ctx.get(), out.data() + cipherStart, &len, plain.data(), static_cast<int>(plain.size())) != 1)
        return std::nullopt;
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + cipherStart + static_cast<size_t>(len), &tail) != 1)
        return std::nullopt;
    // The tag exists only once the final step has run.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagSize),
                            out.data() + cipherStart + plain.size()) != 1)
        return std::nullopt;
    return out;
}

std::optional<Bytes> unseal(const CredentialKey& key, const Bytes& sealed) {
    // The size test must come first: it keeps memcmp inside the buffer and the subtraction for
    // cipherSize from wrapping. The shortest input let through is 5 + 12 + 16 = 33 bytes, with no
    // ciphertext.
    if (sealed.size() < HeaderSize + NonceSize + TagSize || std::memcmp(sealed.data(), Header, HeaderSize) != 0)
        return std::nullopt;
    const unsigned char* nonce = sealed.data() + HeaderSize;
    const unsigned char* cipher = nonce + NonceSize;
    const size_t cipherSize = sealed.size() - HeaderSize - NonceSize - TagSize;
    Bytes tag(cipher + cipherSize, cipher + cipherSize + TagSize);

    Cipher ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1) return std::nullopt;
    Bytes plain(cipherSize);
    int len = 0;
    int tail = 0;
    // The header goes in first, as in seal(), and the tag must be set before the final step, which
    // compares it. Until that step succeeds the decrypted bytes are unverified.
    const bool ok = EVP_DecryptUpdate(ctx.get(), nullptr, &len, Header, static_cast<int>(HeaderSize)) == 1 &&
                    EVP_DecryptUpdate(ctx.get(), plain.data(), &len, cipher, static_cast<int>(cipherSize)) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagSize), tag.data()) == 1 &&
                    EVP_DecryptFinal_ex(ctx.get(), plain.data() + len, &tail) == 1;
    if (!ok) {
        // The update step may already have written decrypted bytes here before the tag was found
        // wrong.
        wipe(plain);
        return std::nullopt;
    }
    return plain;
}

void wipe(Secrets& secrets) {
    // Overwrites the values in place and leaves the names, the entries and the lengths as they
    // are. OPENSSL_cleanse is used because a plain memset before a release may be optimised away.
    for (auto& [name, value] : secrets) OPENSSL_cleanse(value.data(), value.size());
}

void wipe(Bytes& bytes) {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

} // namespace vv::backend
