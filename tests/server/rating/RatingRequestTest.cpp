/*
 * Checks, with no server running, how decodeRequest turns a request body into either a request or
 * an error. sealed() encrypts and encodes a text, upload() wraps a record in the body that
 * SendData takes, and the tests read back paramsText or the error code. The bodies and the decoder
 * share kKeys, so its game key has to match the one written into each body by hand.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "server/rating/RatingRequest.h"

namespace velvane::rating {
namespace {

const Keys kKeys{"GK", "0123456789abcdef0123456789abcdef", "fedcba9876543210"};

// Base64 leaves nothing to escape, so the result can be pasted straight into a JSON string.
std::string sealed(const std::string& text) {
    return vv::base64::encode(*vv::aes::encryptCbc(kKeys.aesKey, kKeys.aesIv, text));
}

std::string upload(const Json& userData) {
    Json inner = Json::object();
    inner["sessionKey"] = "S";
    inner["type"] = "params";
    inner["userData"] = userData;
    return R"([{"gameKey": "GK"}, {"userData": ")" + sealed(inner.dump(2)) + "\"}]";
}

// The record travels between apostrophes; they come off, and the rest is parsed, never spliced.
TEST(RatingRequest, TheRecordLosesItsApostrophesAndIsParsed) {
    const Decoded d = decodeRequest(Endpoint::SendData, upload("'{\n  \"coins\": 5,\n  \"n\": \"x'); --\"\n}'"), kKeys);
    ASSERT_TRUE(d.request) << d.error.code;
    EXPECT_FALSE(d.request->isRating);
    // Line breaks and spaces between tokens go with the parse and the compact dump; those inside
    // the string stay.
    EXPECT_EQ(d.request->paramsText, R"({"coins":5,"n":"x'); --"})");
    // In turn: no apostrophes, only the opening one, an array instead of an object, nothing
    // between them, and a lone apostrophe that must not count as both ends.
    for (const char* bad : {"{\"coins\": 5}", "'{\"coins\": 5}", "'[1]'", "''", "'"}) {
        const Decoded refused = decodeRequest(Endpoint::SendData, upload(bad), kKeys);
        EXPECT_FALSE(refused.request) << bad;
        EXPECT_EQ(refused.error.code, "ER_BAD_REQUEST") << bad;
    }
}

TEST(RatingRequest, EveryDecodingFailureIsTheSameAnswer) {
    const std::string cipher = *vv::aes::encryptCbc(kKeys.aesKey, kKeys.aesIv, "{\"sessionKey\": \"S\"}");
    std::string badPadding = cipher;
    // The 19 bytes of text are padded to 32. In CBC, flipping a bit in byte 15, the last of the
    // first block, flips the same bit in the last byte of the second, which is padding.
    badPadding[badPadding.size() - 17] ^= 1;
    for (const std::string& part : {vv::base64::encode(badPadding), vv::base64::encode(cipher.substr(0, 15)),
                                    std::string("AAA"), vv::base64::encode(std::string(16, '\0'))}) {
        const Decoded d =
            decodeRequest(Endpoint::GetData, R"([{"gameKey": "GK"}, {"sessionKey": ")" + part + "\"}]", kKeys);
        EXPECT_EQ(d.error.status, 400);
        EXPECT_EQ(d.error.code, "ER_BAD_REQUEST");
    }
    // The same body with the cipher untouched decodes, so the refusals above come from the damaged
    // part alone.
    EXPECT_TRUE(decodeRequest(Endpoint::GetData, R"([{"gameKey": "GK"}, {"sessionKey": ")" + vv::base64::encode(cipher) + "\"}]", kKeys).request);
}

} // namespace
} // namespace velvane::rating
