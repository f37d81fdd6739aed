#pragma once
// AES-256 in CBC mode with PKCS#7 padding, on byte strings: a key of exactly 32 bytes and a
// vector of exactly 16. The whole text is ciphered in one pass. Failures (a key or vector of
// another length, a ciphertext that is not whole blocks or whose padding is wrong) return the
// reason; decryption gives one reason for every bad ciphertext, so it tells nothing of why.
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace vv::aes {

inline constexpr size_t kKeyBytes = 32;
inline constexpr size_t kBlockBytes = 16;

Result<std::string> encryptCbc(std::string_view key, std::string_view iv, std::string_view plain);
Result<std::string> decryptCbc(std::string_view key, std::string_view iv, std::string_view cipher);

} // namespace vv::aes
