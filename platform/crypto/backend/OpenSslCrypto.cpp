/*
 * Carries out the AES, Base64 and secret helpers on top of OpenSSL. Both AES directions share
 * cipherCbc, which differs only in a flag, and the comparison of secrets is built on sha256.
 * Results are strings sized before the call so that OpenSSL writes straight into them; where the
 * real length is known only afterwards, as in AES and Base64 decoding, the string is then cut
 * down. No state is kept between calls.
 */
#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Secrets.h"

namespace vv {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

Result<std::string> cipherCbc(bool encrypt, std::string_view key, std::string_view iv, std::string_view in) {
    if (key.size() != aes::kKeyBytes) return fail("the AES key is not 32 bytes");
    if (iv.size() != aes::kBlockBytes) return fail("the AES vector is not 16 bytes");
    // OpenSSL takes lengths as int, so this bound keeps the cast below from overflowing.
    if (in.size() > (1u << 30)) return fail("the text is too long to cipher");
    // The context is owned here, so each early return below frees it.
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, bytes(key), bytes(iv), encrypt ? 1 : 0) != 1)
        return fail("the cipher cannot start");
    // Padding adds 1 to 16 bytes: 5 bytes of text become 16, and 16 become 32, so one spare block
    // is enough.
    std::string out(in.size() + aes::kBlockBytes, '\0');
    int written = 0, last = 0;
    // Final writes the last block right after what Update wrote. When decrypting it also checks
    // the padding, so a wrong key usually shows up only here.
    const bool ok = EVP_CipherUpdate(context.get(), bytes(out), &written, bytes(in), static_cast<int>(in.size())) == 1 &&
                    EVP_CipherFinal_ex(context.get(), bytes(out) + written, &last) == 1;
    if (!ok) return fail(encrypt ? "the cipher failed" : "the ciphertext does not decrypt");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

namespace aes {

Result<std::string> encryptCbc(std::string_view key, std::string_view iv, std::string_view plain) {
    return cipherCbc(true, key, iv, plain);
}

Result<std::string> decryptCbc(std::string_view key, std::string_view iv, std::string_view cipher) {
    return cipherCbc(false, key, iv, cipher);
}

} // namespace aes

namespace base64 {

std::string encode(std::string_view in) {
    // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 = 2 groups,
    // so 8 characters.
    std::string out(4 * ((in.size() + 2) / 3), '\0');
    if (!in.empty()) EVP_EncodeBlock(bytes(out), bytes(in), static_cast<int>(in.size()));
    return out;
}

Result<std::string> decode(std::string_view text) {
    if (text.size() % 4 != 0) return fail("not Base64: the length is not a multiple of 4");
    if (text.size() > (1u << 30)) return fail("not Base64: too long");
    // At most two "=" count as padding; a third one is left for the loop below, which rejects it.
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    for (size_t i = 0; i + padding < text.size(); ++i)
        if (!isBase64Char(text[i])) return fail("not Base64: a character outside the alphabet");
    // Room for the padded length first: "TQ==" gives 3 bytes, and taking off its 2 padding
    // characters leaves 1, "M".
    std::string out(3 * text.size() / 4, '\0');
    if (!text.empty() && EVP_DecodeBlock(bytes(out), bytes(text), static_cast<int>(text.size())) < 0)
        return fail("not Base64");
    // EVP_DecodeBlock counts the padding as bytes of zero.
    out.resize(out.size() - padding);
    return out;
}

} // namespace base64

namespace secure {

Result<std::string> randomBytes(size_t count) {
    std::string out(count, '\0');
    if (count > 0 && RAND_bytes(bytes(out), static_cast<int>(count)) != 1) return fail("no random bytes from the system");
    return out;
}

std::string sha256(std::string_view in) {
    std::string out(SHA256_DIGEST_LENGTH, '\0');
    SHA256(bytes(in), in.size(), bytes(out));
    return out;
}

std::string hex(std::string_view in) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(in.size() * 2);
    // Unsigned, so that a byte of 0x80 or more shifts to an index of 8 to 15 and not to a negative
    // one.
    for (unsigned char c : in) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool equalInConstantTime(std::string_view a, std::string_view b) {
    // Compares digests, so that neither the contents nor where they differ shows in the time.
    const std::string da = sha256(a), db = sha256(b);
    // Both digests are 32 bytes whatever the texts' lengths, so one length serves for both.
    return CRYPTO_memcmp(da.data(), db.data(), da.size()) == 0;
}

} // namespace secure

} // namespace vv
