#pragma once
// Password-based AES for texts from elsewhere: AES-256-CBC with PKCS#7 and a fresh random
// vector per message, both parts in Base64. The key is the password's UTF-8 bytes cut or
// padded with zero bytes to 32, with no derivation: it guards nothing we store, and only
// keeps texts made that way readable. Nothing in the rating exchange uses it.
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace velvane::accounts {

struct AESEncryptedText {
    std::string IV;            // Base64 of the 16-byte vector
    std::string EncryptedText; // Base64 of the ciphertext
};

class SimpleAESEncryption {
public:
    static std::string ConvertToKeyBytes(std::string_view password);
    static vv::Result<AESEncryptedText> Encrypt(std::string_view plainText, std::string_view password);
    static vv::Result<std::string> Decrypt(std::string_view encryptedText, std::string_view iv, std::string_view password);
    static vv::Result<std::string> Decrypt(const AESEncryptedText& encrypted, std::string_view password);

    SimpleAESEncryption() = delete;
};

} // namespace velvane::accounts
