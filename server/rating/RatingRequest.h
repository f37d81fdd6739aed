#pragma once
// Reads a request body of the rating protocol: checks the game key (in constant time) and
// opens the ciphered parts. Every failure to decode (not JSON, wrong shape, bad Base64 or
// padding, a part that does not decrypt or is no JSON object) is the one code ER_BAD_REQUEST,
// so an answer tells nothing of where the decoding stopped.
//
// SendRide is ours alone, in clear like the session key of bodies 5 and 7 (a recording hides
// nothing): [{"gameKey": K}, {"sessionKey": S, "ride": recording object}].
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velvane::rating {

using Json = nlohmann::ordered_json;

struct Keys {
    std::string gameKey;
    std::string aesKey; // 32 bytes
    std::string aesIv;  // 16 bytes
};

enum class Endpoint { TestConnection, Register, Auth, SendData, GetData, GetRating, SendRide };

struct RatingRequest {
    Endpoint endpoint;
    std::string login, password;   // Register, Auth
    std::string constParams;       // Register: the extras' text, empty without them
    std::string sessionKey;        // SendData, GetData, GetRating
    bool isRating = false;         // SendData: rating rather than the progress record
    double rating = 0;             // SendData with isRating
    std::string paramsText;        // SendData: the record's JSON text, apostrophes taken off
    long long count = 0;           // GetRating
    std::string rideText;          // SendRide: the ride recording's JSON text, not yet read
};

struct DecodeError {
    int status;
    std::string code;
};

// The request, or why it is refused (status and error code).
struct Decoded {
    std::optional<RatingRequest> request;
    DecodeError error{0, ""};
};

Decoded decodeRequest(Endpoint endpoint, const std::string& body, const Keys& keys);

} // namespace velvane::rating
