/*
 * Checks AES-256-CBC against known answers, strict Base64 coding, and the helpers for random
 * bytes, digests and comparison. Operations that can fail return a result whose truth value tells
 * success, so the tests check that before reading the bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Secrets.h"

using namespace vv;

namespace {

// The characters are used directly as bytes: 32 for the key and 16 for the IV, the sizes
// AES-256-CBC needs.
const std::string kKey = "0123456789abcdef0123456789abcdef";
const std::string kIv = "fedcba9876543210";

// Answers of the openssl tool: openssl enc -aes-256-cbc -K <hex key> -iv <hex iv> | base64 -w0
TEST(Aes, MatchesTheOpensslToolAndDecryptsBack) {
    struct Case {
        std::string plain, base64;
    };
    // Padding is always added: 19 bytes grow to 32, and the empty text becomes one full block of
    // 16.
    for (const Case& c : {Case{"The quick brown fox", "ICjeiLV/+CNjfEOv0or925+GT/dtP4rI2mgIOIQQ4ho="},
                          Case{"", "BJiXSBVu/WANms7iJn3Mww=="}}) {
        const auto cipher = aes::encryptCbc(kKey, kIv, c.plain);
        ASSERT_TRUE(cipher) << cipher.reason();
        EXPECT_EQ(base64::encode(*cipher), c.base64);
        const auto plain = aes::decryptCbc(kKey, kIv, *cipher);
        ASSERT_TRUE(plain);
        EXPECT_EQ(*plain, c.plain);
    }
}

TEST(Aes, RefusesWrongLengthsAndBadCiphertextWithoutSayingWhy) {
    EXPECT_FALSE(aes::encryptCbc(kKey.substr(1), kIv, "x"));
    EXPECT_FALSE(aes::encryptCbc(kKey, kIv + "x", "x"));
    // The text has 31 bytes, so padding adds a single 0x01. In CBC, flipping a bit of byte 15
    // flips the same bit of byte 31 in the plaintext, turning that 0x01 into an invalid 0x00.
    const std::string cipher = *aes::encryptCbc(kKey, kIv, "some text that fills two blocks");
    std::string badPadding = cipher;
    badPadding[badPadding.size() - 17] ^= 1; // flips a byte of the last block's plaintext padding
    const auto wrongKey = aes::decryptCbc(std::string(32, 'k'), kIv, cipher);
    const auto flipped = aes::decryptCbc(kKey, kIv, badPadding);
    // 20 bytes is not a whole number of 16-byte blocks.
    const auto partial = aes::decryptCbc(kKey, kIv, cipher.substr(0, 20));
    for (const auto* r : {&wrongKey, &flipped, &partial}) EXPECT_FALSE(*r);
    EXPECT_EQ(flipped.reason(), partial.reason()) << "one reason for every bad ciphertext";
}

TEST(Base64, EncodesWithPaddingAndDecodesOnlyTheStrictForm) {
    // The lengths cover each padding case. The string with a zero byte needs its explicit length,
    // or it would end at that byte.
    for (const std::string& bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                                     std::string("\0\xff\x10", 3), std::string(100, 'x')}) {
        const std::string text = base64::encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        const auto back = base64::decode(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, bytes);
    }
    EXPECT_EQ(base64::encode("fo"), "Zm8=");
    for (const char* bad : {"Zm8", "Zm8=\n", "Z=m8", "Zm 8", "Zm8*", "====", "Zg==="})
        EXPECT_FALSE(base64::decode(bad)) << bad;
}

TEST(Secrets, RandomBytesDigestsAndComparison) {
    const auto a = secure::randomBytes(16), b = secure::randomBytes(16);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 16u);
    // Two equal draws of 16 random bytes are too unlikely to matter.
    EXPECT_NE(*a, *b);
    EXPECT_EQ(secure::hex(secure::sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(secure::equalInConstantTime("game-key", "game-key"));
    EXPECT_FALSE(secure::equalInConstantTime("game-key", "game-kez"));
    // The first eight characters match, so it is the length that must make the difference.
    EXPECT_FALSE(secure::equalInConstantTime("game-key", "game-key!"));
}

} // namespace
