/*
 * Turns a request body into a RatingRequest, or into the status and code to refuse it with.
 * decodeRequest() checks the outer shape, then the game key, and only then opens the part its
 * endpoint needs; small readers copy the wanted members into the request. Parsing is done without
 * exceptions, so bad JSON shows up as a value of the wrong type and falls to the same checks as a
 * wrong shape. Limits on lengths and on the count are left to the service.
 */
#include "server/rating/RatingRequest.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Secrets.h"

namespace velvane::rating {
namespace {

Decoded refuse(int status, const char* code) { return {std::nullopt, {status, code}}; }
Decoded badRequest() { return refuse(400, "ER_BAD_REQUEST"); }

// A ciphered part: Base64 of AES-256-CBC over a JSON object's text.
std::optional<Json> opened(const Json& part, const Keys& keys, std::string* text = nullptr) {
    // Each step works on the result of the one before, and any failure gives the same empty
    // result. The text is handed out only once it has proved to be a JSON object.
    if (!part.is_string()) return std::nullopt;
    const auto cipher = vv::base64::decode(part.get<std::string>());
    if (!cipher) return std::nullopt;
    auto plain = vv::aes::decryptCbc(keys.aesKey, keys.aesIv, *cipher);
    if (!plain) return std::nullopt;
    Json inner = Json::parse(*plain, nullptr, false);
    if (!inner.is_object()) return std::nullopt;
    if (text) *text = std::move(plain).value();
    return inner;
}

// The pointer leads into the object given and is good only while that object lives unchanged. A
// missing member and one that is not a string both give null.
const Json* stringMember(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? &*it : nullptr;
}

// Empty strings pass here; registerAccount() refuses them.
bool credentialsOf(const Json& inner, RatingRequest& r) {
    const Json* login = stringMember(inner, "login");
    const Json* password = stringMember(inner, "password");
    if (!login || !password) return false;
    r.login = login->get<std::string>();
    r.password = password->get<std::string>();
    return true;
}

bool sessionOf(const Json& inner, RatingRequest& r) {
    const Json* key = stringMember(inner, "sessionKey");
    if (!key) return false;
    r.sessionKey = key->get<std::string>();
    return true;
}

// The progress record travels as "'" + its JSON text + "'": take the outer pair off and parse,
// so the text is never spliced into anything.
bool paramsOf(const Json& userData, RatingRequest& r) {
    if (!userData.is_string()) return false;
    const std::string& text = userData.get_ref<const std::string&>();
    // A lone apostrophe is both first and last character, so without the length check size() - 2
    // would wrap around. A 9-character '{"a":1}' leaves the 7 characters between.
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return false;
    const Json record = Json::parse(text.substr(1, text.size() - 2), nullptr, false);
    if (!record.is_object()) return false;
    // Written anew from the parsed value, so what is stored is valid JSON without the sender's
    // spacing; the ordered type keeps the members in their order.
    r.paramsText = record.dump(-1, ' ', false, Json::error_handler_t::replace);
    return true;
}

// Whether no value lies deeper than depth, walked without recursion: a hostile body of nested
// arrays must not reach the writer's recursion.
bool shallow(const Json& value, size_t depth) {
    std::vector<std::pair<const Json*, size_t>> open{{&value, 0}};
    while (!open.empty()) {
        // Copied out, not referenced: pop_back() ends the element, and emplace_back() may move the
        // rest.
        const auto [at, level] = open.back();
        open.pop_back();
        if (!at->is_structured()) continue;
        // With depth 3, {"events": [[1, 2]]} passes: object at level 0, list at 1, event at 2,
        // numbers at 3. An array or object at level 3 is refused, even an empty one.
        if (level >= depth) return false;
        for (const Json& child : *at) open.emplace_back(&child, level + 1);
    }
    return true;
}

} // namespace

Decoded decodeRequest(Endpoint endpoint, const std::string& body, const Keys& keys) {
    const Json json = Json::parse(body, nullptr, false);
    const bool single = endpoint == Endpoint::TestConnection;
    // A connection test is a lone object; every other body is an array of two or three elements
    // starting with two objects. A third element is accepted but not read.
    if (single ? !json.is_object() : !(json.is_array() && json.size() >= 2 && json.size() <= 3 && json[0].is_object() &&
                                       json[1].is_object()))
        return badRequest();
    const Json& head = single ? json : json[0];
    const Json* gameKey = stringMember(head, "gameKey");
    // A missing key gets the same 403 as a wrong one, and nothing is deciphered before this check
    // has passed.
    if (!gameKey || !vv::secure::equalInConstantTime(gameKey->get<std::string>(), keys.gameKey))
        return refuse(403, "ER_GAME_KEY");

    RatingRequest r{endpoint};
    if (single) return {r, {}};
    const Json& second = json[1];
    // A member that is absent and one that does not open look alike to the caller.
    auto part = [&](const char* name, std::string* text = nullptr) -> std::optional<Json> {
        const auto it = second.find(name);
        return it == second.end() ? std::nullopt : opened(*it, keys, text);
    };
    switch (endpoint) {
    case Endpoint::Register: {
        const auto credentials = part("regInfo");
        if (!credentials || !credentialsOf(*credentials, r)) return badRequest();
        // The additions may be left out, but if present they must open. constParams receives the
        // decrypted text as it was sent.
        if (second.contains("regAdditions") && !part("regAdditions", &r.constParams)) return badRequest();
        break;
    }
    case Endpoint::Auth: {
        const auto credentials = part("authInfo");
        if (!credentials || !credentialsOf(*credentials, r)) return badRequest();
        break;
    }
    case Endpoint::SendData: {
        const auto inner = part("userData");
        // Both members must be known to exist before the lookups below, because operator[] on a
        // const object does not allow a missing name.
        if (!inner || !sessionOf(*inner, r) || !inner->contains("type") || !inner->contains("userData")) return badRequest();
        const Json& type = (*inner)["type"];
        const Json& data = (*inner)["userData"];
        if (type == "rating") {
            // Ratings are sorted by value later on, and an infinite or NaN one must not get in.
            if (!data.is_number() || !std::isfinite(data.get<double>())) return badRequest();
            r.isRating = true;
            r.rating = data.get<double>();
        } else if (type != "params" || !paramsOf(data, r)) {
            return badRequest();
        }
        break;
    }
    case Endpoint::GetData: {
        const auto inner = part("sessionKey");
        if (!inner || !sessionOf(*inner, r)) return badRequest();
        break;
    }
    case Endpoint::GetRating: {
        const auto inner = part("userData");
        // Only a number written as an integer counts: 10 passes, 10.0 does not. getRating() checks
        // the range.
        if (!inner || !sessionOf(*inner, r) || !inner->contains("count") || !(*inner)["count"].is_number_integer())
            return badRequest();
        r.count = (*inner)["count"].get<long long>();
        break;
    }
    case Endpoint::SendRide: {
        const auto ride = second.find("ride");
        // A recording is three levels deep (events in their list); more is no recording.
        if (!sessionOf(second, r) || ride == second.end() || !ride->is_object() || !shallow(*ride, 3)) return badRequest();
        r.rideText = ride->dump(-1, ' ', false, Json::error_handler_t::replace);
        break;
    }
    case Endpoint::TestConnection: break;
    }
    return {r, {}};
}

} // namespace velvane::rating
