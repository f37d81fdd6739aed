/*
 * Turns a ride recording into JSON text and back. Doubles go through hexOf and doubleOf as bit
 * patterns, so a finite value comes back exactly as it was written. The reader checks the members
 * in a fixed order because later checks use earlier results: the road number gives the one extra
 * profile key allowed, and the expanded frame list gives the last frame an event may name. The
 * first failed check ends the reading with a reason from refuse. The writer checks no caps, so a
 * recording past them is written but refused when read.
 */
#include "ride/replay/RideRecording.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "common/ProfileKeys.h"

namespace velvane::ride {
namespace {

using Json = nlohmann::ordered_json;
// The writer stamps this number and the reader accepts no other, so raising it refuses the
// recordings written before. The refusal text in readRecording spells the number out on its own.
constexpr int kFormat = 1;
// An exclusive bound, like kSources below: types 0 to 7 and sources 0 and 1 pass the reader.
constexpr int kEventTypes = 8;
constexpr int kSources = 2;

// Sixteen digits and the terminator fill the buffer. Zero padding and lower case are what doubleOf
// insists on; 1.0 becomes 3ff0000000000000.
std::string hexOf(double value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(std::bit_cast<uint64_t>(value)));
    return text;
}

// Refuses infinities and NaN as well as malformed text. The callers' range checks need that, since
// a NaN compares false with both bounds and would slip through them. On a non-finite value out has
// already been overwritten when this returns false.
bool doubleOf(const Json& j, double& out) {
    if (!j.is_string()) return false;
    const std::string& text = j.get_ref<const std::string&>();
    if (text.size() != 16) return false;
    uint64_t bits = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        // Each digit brings four bits, the highest first, so the sixteen digits required above
        // fill the 64 bits with none shifted out.
        bits = bits << 4 | static_cast<uint64_t>(digit);
    }
    out = std::bit_cast<double>(bits);
    return std::isfinite(out);
}

// Takes JSON integers only: 1.0 and "1" are refused. An unsigned value too big for long long turns
// negative and falls below low, which is 0 or more in each call here. The bounds passed all fit an
// int, so the cast loses nothing.
bool intOf(const Json& j, long long low, long long high, int& out) {
    if (!j.is_number_integer()) return false;
    const long long v = j.get<long long>();
    if (v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

vv::Result<RideRecording> refuse(const std::string& why) { return vv::fail("ride recording: " + why); }

} // namespace

// The reader uses this list as its whitelist, so dropping a name makes recordings that carry it
// unreadable.
const std::vector<std::string_view>& RideRecording::profileKeys() {
    static const std::vector<std::string_view> keys = {"Power",       "Capacity",    "Stabilizer", "PowerD",
                                                        "CapacityD",   "StabilizerD", "ShirtSkinID", "DravoSkinID",
                                                        "hearts",      "tutorial"};
    return keys;
}

std::string RideRecording::shownKeyOf(int road) {
    return common::keys::roadShownKey("[Level" + std::to_string(road) + "]");
}

// The ordered JSON type keeps members in the order they are added here, so equal recordings give
// equal text.
std::string writeRecording(const RideRecording& r) {
    Json j = Json::object();
    j["ride"] = kFormat;
    j["version"] = r.version;
    j["road"] = r.road;
    j["score"] = r.score;
    j["screen"] = {r.screenWidth, r.screenHeight};
    j["weather"] = r.weather;
    // Four words of eight zero-padded digits plus the terminator. The fixed width lets the reader
    // cut them apart at offsets 0, 8, 16 and 24.
    char random[33];
    std::snprintf(random, sizeof random, "%08x%08x%08x%08x", r.random[0], r.random[1], r.random[2], r.random[3]);
    j["random"] = random;
    Json clock = Json::array();
    for (const double v : r.clock) clock.push_back(hexOf(v));
    j["clock"] = std::move(clock);
    Json profile = Json::object();
    for (const auto& [name, value] : r.profile) profile[name] = value;
    j["profile"] = std::move(profile);
    // Runs of equal frames: a headless ride is one run.
    Json frames = Json::array();
    // i moves on by the length of the run just written: frames a, a, a, b become [3, a] and [1,
    // b].
    for (size_t i = 0; i < r.frameSeconds.size();) {
        size_t n = 1;
        // Runs compare bits, not values: 0.0 and -0.0 are equal as doubles, and merging them would
        // lose the sign.
        const uint64_t bits = std::bit_cast<uint64_t>(r.frameSeconds[i]);
        while (i + n < r.frameSeconds.size() && std::bit_cast<uint64_t>(r.frameSeconds[i + n]) == bits) ++n;
        frames.push_back(Json::array({n, hexOf(r.frameSeconds[i])}));
        i += n;
    }
    j["frames"] = std::move(frames);
    Json events = Json::array();
    // The reader picks these nine fields by index, so their order and number must change in both
    // places together.
    for (const RecordedEvent& e : r.events)
        events.push_back(Json::array({e.frame, e.type, hexOf(e.x), hexOf(e.y), e.id, e.down ? 1 : 0, e.source,
                                      hexOf(e.amount), e.text}));
    j["events"] = std::move(events);
    // dump throws on a string that is not valid UTF-8, so the weather, profile names and event
    // texts have to be valid.
    return j.dump();
}

vv::Result<RideRecording> readRecording(std::string_view text) {
    // The size is checked before parsing, which bounds the work and memory the parser can be made
    // to spend.
    if (text.size() > RideRecording::kMaxBytes)
        return refuse("larger than " + std::to_string(RideRecording::kMaxBytes) + " bytes");
    // The last argument turns exceptions off: broken text gives a discarded value, which the
    // object check below refuses.
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_object()) return refuse("not a JSON object");
    // Looking for every member first matters because operator[] on a const object has no defined
    // result for a missing key. The version is optional and gets its own check.
    for (const char* member : {"ride", "road", "score", "screen", "weather", "random", "clock", "profile", "frames", "events"})
        if (!j.contains(member)) return refuse(std::string("no \"") + member + "\"");
    RideRecording r;
    int format = 0;
    if (!intOf(j["ride"], kFormat, kFormat, format)) return refuse("not of format 1");
    // A recording from before versions reads as version 0, which no game replays.
    if (j.contains("version") && !intOf(j["version"], 0, INT_MAX, r.version)) return refuse("the version is no number");
    if (!intOf(j["road"], 0, RideRecording::kMaxRoad, r.road)) return refuse("no road number");
    if (!intOf(j["score"], 0, RideRecording::kMaxScore, r.score)) return refuse("no score");
    const Json& screen = j["screen"];
    if (!screen.is_array() || screen.size() != 2 || !intOf(screen[0], 64, 8192, r.screenWidth) ||
        !intOf(screen[1], 64, 8192, r.screenHeight))
        return refuse("no screen size");
    if (!j["weather"].is_string() || j["weather"].get_ref<const std::string&>().size() > 16) return refuse("no weather");
    r.weather = j["weather"].get<std::string>();

    const Json& random = j["random"];
    if (!random.is_string() || random.get_ref<const std::string&>().size() != 32) return refuse("no random state");
    for (size_t i = 0; i < 4; ++i) {
        // The digits are checked before the conversion because stoul would throw on text without a
        // number and would accept signs, leading spaces or a 0x prefix.
        const std::string part = random.get_ref<const std::string&>().substr(i * 8, 8);
        if (part.find_first_not_of("0123456789abcdef") != std::string::npos) return refuse("no random state");
        r.random[i] = static_cast<uint32_t>(std::stoul(part, nullptr, 16));
    }
    const Json& clock = j["clock"];
    if (!clock.is_array() || clock.size() != RideRecording::kClockValues) return refuse("no clock");
    // Each clock within what a ride can have: a replay must neither stall nor step forever
    // (physics never steps more than maximumDeltaTime a frame, however long the frame).
    static constexpr std::array<std::pair<double, double>, RideRecording::kClockValues> kRanges = {{
        {0, 1e9}, {0, 1e9}, {0, 1e9}, {0, 1e9}, {0, 1}, {0, 60}, {0, 60}, {0, 10}, {0.001, 0.1}, {0.001, 1}, {0, 1e12}, {0, 1}, {0, 1}}};
    // Both ends of a range are allowed. The value is decoded before it is compared, so the order
    // of the conditions matters.
    for (size_t i = 0; i < r.clock.size(); ++i)
        if (!doubleOf(clock[i], r.clock[i]) || r.clock[i] < kRanges[i].first || r.clock[i] > kRanges[i].second)
            return refuse("clock value " + std::to_string(i) + " is out of range");

    const Json& profile = j["profile"];
    // The extra one is the road's own shown key. Missing keys are not refused, so a reader of the
    // profile cannot count on finding them all.
    if (!profile.is_object() || profile.size() > RideRecording::profileKeys().size() + 1) return refuse("no profile");
    const std::string shownKey = RideRecording::shownKeyOf(r.road);
    for (const auto& [name, value] : profile.items()) {
        bool known = name == shownKey;
        for (const std::string_view key : RideRecording::profileKeys()) known = known || key == name;
        int v = 0;
        if (!known) return refuse("the profile has no key \"" + name.substr(0, 32) + "\"");
        if (!intOf(value, 0, RideRecording::kMaxProfileValue, v)) return refuse("the profile's " + name + " is out of range");
        r.profile.emplace_back(name, v);
    }

    const Json& frames = j["frames"];
    // With at least one run, and each run at least one frame long, lastFrame below cannot be
    // negative.
    if (!frames.is_array() || frames.empty() || frames.size() > RideRecording::kMaxFrames) return refuse("no frames");
    for (const Json& run : frames) {
        int count = 0;
        double seconds = 0;
        if (!run.is_array() || run.size() != 2 || !intOf(run[0], 1, RideRecording::kMaxFrames, count) ||
            !doubleOf(run[1], seconds) || seconds <= 0 || seconds > RideRecording::kMaxFrameSeconds)
            return refuse("a frame run is not [count, seconds] with 0 < seconds <= 60");
        // Checked before the insert, because a few bytes of text can ask for 100000 frames per run
        // and many runs could otherwise fill the memory.
        if (r.frameSeconds.size() + static_cast<size_t>(count) > RideRecording::kMaxFrames)
            return refuse("more than " + std::to_string(RideRecording::kMaxFrames) + " frames");
        r.frameSeconds.insert(r.frameSeconds.end(), static_cast<size_t>(count), seconds);
    }

    const Json& events = j["events"];
    if (!events.is_array() || events.size() > RideRecording::kMaxEvents) return refuse("too many events");
    const int lastFrame = static_cast<int>(r.frameSeconds.size()) - 1;
    for (const Json& e : events) {
        RecordedEvent out;
        int down = 0;
        // The lower bound is the previous event's frame, so events may share a frame but not go
        // back: after one in frame 12, 12 passes and 11 does not. With 300 frames the highest is
        // 299.
        const bool shaped = e.is_array() && e.size() == 9 && intOf(e[0], r.events.empty() ? 0 : r.events.back().frame, lastFrame, out.frame) &&
                            intOf(e[1], 0, kEventTypes - 1, out.type) && doubleOf(e[2], out.x) && doubleOf(e[3], out.y) &&
                            intOf(e[4], 0, 63, out.id) && intOf(e[5], 0, 1, down) && intOf(e[6], 0, kSources - 1, out.source) &&
                            doubleOf(e[7], out.amount) && e[8].is_string() &&
                            e[8].get_ref<const std::string&>().size() <= RideRecording::kMaxTextBytes;
        if (!shaped) return refuse("event " + std::to_string(r.events.size()) + " is out of shape or order");
        // The shape check lets ids up to 63 through, but types 0 to 3 stop at kMaxPointer: id 10
        // is refused with type 2 and passes with type 4.
        if (out.id > RideRecording::kMaxPointer && out.type <= 3) return refuse("a pointer id past " + std::to_string(RideRecording::kMaxPointer));
        if (std::fabs(out.x) > 1e5 || std::fabs(out.y) > 1e5 || std::fabs(out.amount) > 1e3) return refuse("an event far off the screen");
        out.down = down != 0;
        out.text = e[8].get<std::string>();
        r.events.push_back(std::move(out));
    }
    return r;
}

} // namespace velvane::ride
