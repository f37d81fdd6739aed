// The rating server's request decoder. The input's first byte picks the endpoint. The rest,
// taken as a body, decodes or is refused with a code, never crashes; a request it accepts,
// written again the way the client writes bodies, decodes to the same fields. The rest, cut
// at zero bytes into fields, makes a client body that decodes to those fields.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "accounts/RankSystem.h"
#include "accounts/RatingReply.h"
#include "fuzz/Check.h"
#include "server/rating/RatingRequest.h"

using velvane::accounts::indented;
using velvane::rating::Decoded;
using velvane::rating::Endpoint;
using velvane::rating::Json;
using velvane::rating::RatingRequest;

namespace {

const velvane::rating::Keys kKeys{"GK", "0123456789abcdef0123456789abcdef", "fedcba9876543210"};

std::string sealed(const Json& inner) {
    static velvane::accounts::RankSystem client = [] {
        velvane::accounts::RankSystem c;
        c.SecurityKey = kKeys.aesKey;
        c.IV = kKeys.aesIv;
        return c;
    }();
    auto text = client.Encrypt(indented(inner));
    FUZZ_CHECK(text);
    return *text;
}

// The body the client sends for these fields, in its shapes: [{gameKey}, {parts}, clear inner].
std::string clientBody(const RatingRequest& r) {
    const Json head = {{"gameKey", kKeys.gameKey}};
    if (r.endpoint == Endpoint::TestConnection) return indented(head);
    Json second = Json::object();
    Json body = Json::array({head});
    switch (r.endpoint) {
    case Endpoint::Register:
    case Endpoint::Auth: {
        const Json credentials = {{"login", r.login}, {"password", r.password}};
        second[r.endpoint == Endpoint::Register ? "regInfo" : "authInfo"] = sealed(credentials);
        if (!r.constParams.empty()) second["regAdditions"] = sealed(Json::parse(r.constParams));
        body.push_back(second);
        break;
    }
    case Endpoint::SendData: {
        Json inner = {{"sessionKey", r.sessionKey}, {"type", r.isRating ? "rating" : "params"}};
        if (r.isRating) inner["userData"] = r.rating;
        else inner["userData"] = "'" + indented(Json::parse(r.paramsText)) + "'";
        second["userData"] = sealed(inner);
        body.push_back(second);
        if (r.isRating) body.push_back(inner);
        break;
    }
    case Endpoint::GetData: {
        const Json inner = {{"sessionKey", r.sessionKey}};
        second["sessionKey"] = sealed(inner);
        body.push_back(second);
        body.push_back(inner);
        break;
    }
    case Endpoint::GetRating:
        second["userData"] = sealed({{"sessionKey", r.sessionKey}, {"count", r.count}});
        body.push_back(second);
        break;
    case Endpoint::SendRide:
        second["sessionKey"] = r.sessionKey;
        second["ride"] = Json::parse(r.rideText);
        body.push_back(second);
        return body.dump(-1, ' ', false, Json::error_handler_t::replace);
    case Endpoint::TestConnection: break;
    }
    return indented(body);
}

Json parsedOrNull(const std::string& text) { return text.empty() ? Json() : Json::parse(text); }

bool sameFields(const RatingRequest& a, const RatingRequest& b) {
    return a.endpoint == b.endpoint && a.login == b.login && a.password == b.password && a.sessionKey == b.sessionKey &&
           a.isRating == b.isRating && a.rating == b.rating && a.count == b.count &&
           parsedOrNull(a.paramsText) == parsedOrNull(b.paramsText) &&
           parsedOrNull(a.constParams) == parsedOrNull(b.constParams) && parsedOrNull(a.rideText) == parsedOrNull(b.rideText);
}

// The text as the client's writer sends it: bytes that are not UTF-8 replaced.
std::string utf8(std::string_view text) {
    return Json::parse(Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace)).get<std::string>();
}

std::vector<std::string> fieldsOf(std::string_view rest) {
    std::vector<std::string> fields;
    for (size_t at = 0; fields.size() < 4;) {
        const size_t end = std::min(rest.find('\0', at), rest.size());
        fields.push_back(utf8(rest.substr(at, end - at)));
        at = end + 1;
        if (end == rest.size()) break;
    }
    fields.resize(4);
    return fields;
}

// Fields the client can send: texts from the input; the record and extras, objects when the
// third field parses as one; a float rating and a count from the input's bytes.
RatingRequest clientFields(Endpoint endpoint, std::string_view rest) {
    const auto fields = fieldsOf(rest);
    RatingRequest r{endpoint};
    const Json object = Json::parse(fields[2], nullptr, false);
    const std::string objectText = object.is_object() ? object.dump() : "{}";
    std::uint32_t bits = 0;
    std::memcpy(&bits, rest.data(), std::min(rest.size(), sizeof bits));
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    switch (endpoint) {
    case Endpoint::Register:
        if (object.is_object()) r.constParams = objectText;
        [[fallthrough]];
    case Endpoint::Auth:
        r.login = fields[0];
        r.password = fields[1];
        break;
    case Endpoint::SendData:
        r.sessionKey = fields[0];
        r.isRating = (bits & 1) != 0;
        if (r.isRating) r.rating = std::isfinite(value) ? value : 0.0;
        else r.paramsText = objectText;
        break;
    case Endpoint::SendRide: r.rideText = objectText; [[fallthrough]];
    case Endpoint::GetData: r.sessionKey = fields[0]; break;
    case Endpoint::GetRating:
        r.count = bits;
        r.sessionKey = fields[0];
        break;
    case Endpoint::TestConnection: break;
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto endpoint = static_cast<Endpoint>(data[0] % 7);
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    const Decoded decoded = decodeRequest(endpoint, rest, kKeys);
    if (!decoded.request) {
        FUZZ_CHECK((decoded.error.status == 400 && decoded.error.code == "ER_BAD_REQUEST") ||
                   (decoded.error.status == 403 && decoded.error.code == "ER_GAME_KEY"));
    } else {
        const Decoded again = decodeRequest(endpoint, clientBody(*decoded.request), kKeys);
        FUZZ_CHECK(again.request && sameFields(*again.request, *decoded.request));
    }

    const RatingRequest fields = clientFields(endpoint, rest);
    const Decoded written = decodeRequest(endpoint, clientBody(fields), kKeys);
    FUZZ_CHECK(written.request && sameFields(*written.request, fields));
    return 0;
}
