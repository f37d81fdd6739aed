// Both ends' AES on any bytes. The input is a password length byte, the password, then the
// text. Any text ciphered by SimpleAESEncryption or by the rating client decrypts back to it;
// the text taken as a ciphertext either decrypts or fails with the cipher's one reason, and
// in a request body the server refuses it with its one code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "accounts/RankSystem.h"
#include "accounts/SimpleAESEncryption.h"
#include "fuzz/Check.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "server/rating/RatingRequest.h"

using namespace velvane;

namespace {

const rating::Keys kKeys{"GK", "0123456789abcdef0123456789abcdef", "fedcba9876543210"};
constexpr std::string_view kUndecryptable = "the ciphertext does not decrypt";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view password = input.substr(0, data[0] % 40);
    const std::string_view text = input.substr(password.size());

    const auto sealed = accounts::SimpleAESEncryption::Encrypt(text, password);
    FUZZ_CHECK(sealed);
    const auto back = accounts::SimpleAESEncryption::Decrypt(*sealed, password);
    FUZZ_CHECK(back && *back == text);

    const std::string iv = vv::base64::encode(text.substr(0, vv::aes::kBlockBytes));
    const auto opened = accounts::SimpleAESEncryption::Decrypt(vv::base64::encode(text), iv, password);
    if (!opened && text.size() >= vv::aes::kBlockBytes) FUZZ_CHECK(opened.reason() == kUndecryptable);
    FUZZ_CHECK(!accounts::SimpleAESEncryption::Decrypt(text, text, password) ||
               vv::base64::decode(text));

    accounts::RankSystem client;
    client.SecurityKey = kKeys.aesKey;
    client.IV = kKeys.aesIv;
    const auto e = client.Encrypt(text);
    FUZZ_CHECK(e);
    const auto plain = vv::aes::decryptCbc(kKeys.aesKey, kKeys.aesIv, *vv::base64::decode(*e));
    FUZZ_CHECK(plain && *plain == text);

    for (const std::string& part : {vv::base64::encode(text), std::string(text)}) {
        rating::Json body = rating::Json::array({{{"gameKey", "GK"}}, {{"sessionKey", part}}});
        const std::string bodyText = body.dump(2, ' ', false, rating::Json::error_handler_t::replace);
        const rating::Decoded decoded = rating::decodeRequest(rating::Endpoint::GetData, bodyText, kKeys);
        if (!decoded.request) FUZZ_CHECK(decoded.error.status == 400 && decoded.error.code == "ER_BAD_REQUEST");
    }
    return 0;
}
