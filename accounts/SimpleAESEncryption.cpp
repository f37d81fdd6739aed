/*
 * Encrypt draws a vector, encrypts with the password's key and encodes both parts; Decrypt decodes
 * both and reverses it with the same key. A failure at any step ends the call with that step's
 * reason, so no partial result is returned.
 */
#include "accounts/SimpleAESEncryption.h"

#include <algorithm>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Secrets.h"

namespace velvane::accounts {

// The zero-filled string already holds the padding, so only the copy is bounded: 5 password bytes
// leave 27 zeros, and of 40 only the first 32 are used.
std::string SimpleAESEncryption::ConvertToKeyBytes(std::string_view password) {
    std::string key(vv::aes::kKeyBytes, '\0');
    password.copy(key.data(), std::min(password.size(), key.size()));
    return key;
}

vv::Result<AESEncryptedText> SimpleAESEncryption::Encrypt(std::string_view plainText, std::string_view password) {
    auto iv = vv::secure::randomBytes(vv::aes::kBlockBytes);
    if (!iv) return vv::fail(iv.reason());
    auto cipher = vv::aes::encryptCbc(ConvertToKeyBytes(password), *iv, plainText);
    if (!cipher) return vv::fail(cipher.reason());
    return AESEncryptedText{vv::base64::encode(*iv), vv::base64::encode(*cipher)};
}

vv::Result<std::string> SimpleAESEncryption::Decrypt(std::string_view encryptedText, std::string_view iv,
                                                     std::string_view password) {
    auto cipher = vv::base64::decode(encryptedText);
    if (!cipher) return vv::fail(cipher.reason());
    auto vector = vv::base64::decode(iv);
    if (!vector) return vv::fail(vector.reason());
    return vv::aes::decryptCbc(ConvertToKeyBytes(password), *vector, *cipher);
}

vv::Result<std::string> SimpleAESEncryption::Decrypt(const AESEncryptedText& encrypted, std::string_view password) {
    return Decrypt(encrypted.EncryptedText, encrypted.IV, password);
}

} // namespace velvane::accounts
