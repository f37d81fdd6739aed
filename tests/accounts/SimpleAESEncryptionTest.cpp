/*
 * Checks how a password becomes a 32-byte AES key, that a message decrypts back from its Base64
 * text and vector, and that bad input yields a reason. One case decrypts a text built directly
 * with the platform's CBC call.
 */
#include <gtest/gtest.h>

#include "accounts/SimpleAESEncryption.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"

namespace velvane::accounts {
namespace {

TEST(SimpleAESEncryption, KeysAreThePasswordCutOrPaddedWithZeros) {
    // 2 password bytes plus 30 zeros make the 32 bytes of an AES-256 key.
    EXPECT_EQ(SimpleAESEncryption::ConvertToKeyBytes("pw"), std::string("pw") + std::string(30, '\0'));
    EXPECT_EQ(SimpleAESEncryption::ConvertToKeyBytes(std::string(40, 'a')), std::string(32, 'a'));
    EXPECT_EQ(SimpleAESEncryption::ConvertToKeyBytes(std::string(32, 'b')), std::string(32, 'b'));
    EXPECT_EQ(SimpleAESEncryption::ConvertToKeyBytes("").size(), 32u);
}

TEST(SimpleAESEncryption, EachMessageHasItsOwnVectorAndDecryptsBack) {
    const auto a = SimpleAESEncryption::Encrypt("Привет, world", "secret");
    const auto b = SimpleAESEncryption::Encrypt("Привет, world", "secret");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->IV, b->IV);
    EXPECT_NE(a->EncryptedText, b->EncryptedText);
    EXPECT_EQ(vv::base64::decode(a->IV)->size(), 16u);
    EXPECT_EQ(SimpleAESEncryption::Decrypt(*a, "secret").valueOr(std::string()), "Привет, world");
    // A text made elsewhere with the zero-padded key reads back.
    const std::string cipher = *vv::aes::encryptCbc(SimpleAESEncryption::ConvertToKeyBytes("k"), std::string(16, 'v'), "hi");
    EXPECT_EQ(SimpleAESEncryption::Decrypt(vv::base64::encode(cipher), vv::base64::encode(std::string(16, 'v')), "k")
                  .valueOr(std::string()),
              "hi");
}

TEST(SimpleAESEncryption, BadInputFailsWithAReason) {
    const auto good = *SimpleAESEncryption::Encrypt("text", "secret");
    // In turn: a text that is not Base64, a vector of 3 bytes instead of 16, and a ciphertext of 5
    // bytes, which is no whole number of 16-byte blocks.
    for (const AESEncryptedText& bad : {AESEncryptedText{good.IV, "not base64!"}, AESEncryptedText{"AAAA", good.EncryptedText},
                                        AESEncryptedText{good.IV, vv::base64::encode("short")}}) {
        const auto r = SimpleAESEncryption::Decrypt(bad, "secret");
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.reason().empty());
    }
    // A wrong key usually breaks the padding but can by chance leave it valid, so the test only
    // rules out getting the text back.
    EXPECT_FALSE(SimpleAESEncryption::Decrypt(good, "other").ok() &&
                 SimpleAESEncryption::Decrypt(good, "other").value() == "text");
}

} // namespace
} // namespace velvane::accounts
