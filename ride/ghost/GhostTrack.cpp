/*
 * Turns a ride into bytes with a check sum and back. encode rounds each frame to fifteen integers,
 * writes their differences from the previous frame as varints with runs of zeros folded, then
 * appends the sum; decode checks the header and the sum before it rebuilds the integers by adding
 * the differences up again. Both sides must agree on the order of the values and on the meaning of
 * a zero token, so a change to either needs a new kVersion. quantised does the same rounding
 * without the bytes.
 */
#include "ride/ghost/GhostTrack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace velvane::ride::ghost {
namespace {

constexpr std::string_view kMagic = "VVGH";
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kValuesPerFrame = 15; // step, then position and rotation of cart and rider
constexpr double kMaxMetres = 1e6;          // beyond any road; keeps the millimetres in 64 bits

using Values = std::array<std::int64_t, kValuesPerFrame>;

std::uint32_t fnv1a(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (const char c : bytes) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return h;
}

// Clamps before rounding, because llround has no defined result beyond its integer range; NaN and
// infinities become 0. At 1000 units a metre, 1.2346 gives 1235.
std::int64_t toUnits(double value, double units, double limit) {
    if (!std::isfinite(value)) return 0;
    return std::llround(std::clamp(value, -limit, limit) * units);
}

// A rotation with w ≥ 0 (q and −q are the same turn), normalised.
vv::Quaternion canonical(vv::Quaternion q) {
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negation so that NaN fails it too, along with the zero quaternion; both become
    // no rotation.
    if (!(n > 0) || !std::isfinite(n)) return vv::Quaternion::identity();
    const float s = (q.w < 0 ? -1.0f : 1.0f) / n;
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

// Fills seven values from index at: three of position, then four of rotation. The cart starts at 1
// and the rider at 8, and poseOf and valid rely on the same layout.
void putPose(const Pose& pose, Values& v, std::size_t at) {
    const double perMetre = 1.0 / kMetresPerUnit;
    v[at + 0] = toUnits(pose.position.x, perMetre, kMaxMetres);
    v[at + 1] = toUnits(pose.position.y, perMetre, kMaxMetres);
    v[at + 2] = toUnits(pose.position.z, perMetre, kMaxMetres);
    const vv::Quaternion q = canonical(pose.rotation);
    v[at + 3] = toUnits(q.x, kRotationUnits, 1);
    v[at + 4] = toUnits(q.y, kRotationUnits, 1);
    v[at + 5] = toUnits(q.z, kRotationUnits, 1);
    v[at + 6] = toUnits(q.w, kRotationUnits, 1);
}

Values valuesOf(const Frame& f) {
    Values v{};
    v[0] = toUnits(f.stepSeconds, kMicroseconds, 1);
    putPose(f.cart, v, 1);
    putPose(f.rider, v, 8);
    return v;
}

Pose poseOf(const Values& v, std::size_t at) {
    const auto m = [&](std::size_t i) { return static_cast<float>(static_cast<double>(v[at + i]) * kMetresPerUnit); };
    const auto r = [&](std::size_t i) { return static_cast<float>(static_cast<double>(v[at + i]) / kRotationUnits); };
    // Rounding leaves the four components slightly off unit length, so they are normalised again.
    return {{m(0), m(1), m(2)}, canonical({r(3), r(4), r(5), r(6)})};
}

Frame frameOf(const Values& v) {
    return {static_cast<float>(static_cast<double>(v[0]) / kMicroseconds), poseOf(v, 1), poseOf(v, 8)};
}

// Runs on the totals, since differences that are each small can still add up to a value out of
// range.
bool valid(const Values& v) {
    if (v[0] < 0 || v[0] > static_cast<std::int64_t>(kMicroseconds)) return false;
    for (std::size_t at : {std::size_t{1}, std::size_t{8}}) {
        for (std::size_t i = 0; i < 3; ++i)
            if (std::llabs(v[at + i]) > static_cast<std::int64_t>(kMaxMetres / kMetresPerUnit)) return false;
        for (std::size_t i = 3; i < 7; ++i)
            if (std::llabs(v[at + i]) > static_cast<std::int64_t>(kRotationUnits)) return false;
    }
    return true;
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
void putVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Maps 0, -1, 1, -2 to 0, 1, 2, 3, so small changes of either sign stay short. Only a zero change
// gives 0, which leaves token 0 free to open a run of zeros.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool varint(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_at >= m_bytes.size()) return false;
            const auto byte = static_cast<std::uint8_t>(m_bytes[m_at++]);
            v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            // The tenth byte lands at bit 63 and has room for one bit, so a larger one would
            // overflow and is refused.
            if (!(byte & 0x80)) return shift < 63 || byte <= 1;
        }
        return false;
    }
    bool done() const { return m_at == m_bytes.size(); }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

} // namespace

double Track::seconds() const {
    double s = 0;
    for (const Frame& f : frames) s += f.stepSeconds;
    return s;
}

Track quantised(const Track& track) {
    Track out;
    out.frames.reserve(track.frames.size());
    for (const Frame& f : track.frames) out.frames.push_back(frameOf(valuesOf(f)));
    return out;
}

std::string encode(const Track& track) {
    std::string out(kMagic);
    out.push_back(static_cast<char>(kVersion));
    // Frames past kMaxFrames are dropped, since decode refuses a larger count.
    const std::size_t count = std::min(track.frames.size(), kMaxFrames);
    putVarint(out, count);
    // The deltas of every value in frame order; a zero is followed by how many more zeros come.
    Values previous{};
    std::uint64_t zeros = 0;
    auto flush = [&] {
        if (zeros == 0) return;
        putVarint(out, 0);
        putVarint(out, zeros - 1);
        zeros = 0;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const Values v = valuesOf(track.frames[i]);
        for (std::size_t k = 0; k < kValuesPerFrame; ++k) {
            // Differences are taken between rounded integers, so rounding errors do not build up
            // along the ride.
            const std::int64_t delta = v[k] - previous[k];
            if (delta == 0) {
                // Runs go on across frames: two frames equal to the one before them add 30 zeros,
                // which alone are written as 0 and 29.
                ++zeros;
                continue;
            }
            flush();
            putVarint(out, zigzag(delta));
        }
        previous = v;
    }
    flush();
    const std::uint32_t sum = fnv1a(out);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((sum >> shift) & 0xff));
    return out;
}

vv::Result<Track> decode(std::string_view bytes) {
    if (bytes.size() < kMagic.size() + 1 + 4 || bytes.substr(0, kMagic.size()) != kMagic)
        return vv::fail("not a ghost file");
    if (static_cast<std::uint8_t>(bytes[kMagic.size()]) != kVersion) return vv::fail("a ghost of another version");
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i)
        stored |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[body.size() + static_cast<std::size_t>(i)])) << (8 * i);
    if (stored != fnv1a(body)) return vv::fail("its check sum does not match");

    Reader in(body.substr(kMagic.size() + 1));
    std::uint64_t count = 0;
    // The cap is tested before reserve, so a damaged count cannot ask for a huge allocation.
    if (!in.varint(count) || count > kMaxFrames) return vv::fail("a bad frame count");
    Track track;
    track.frames.reserve(static_cast<std::size_t>(count));
    Values current{};
    std::uint64_t zeros = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < kValuesPerFrame; ++k) {
            if (zeros > 0) {
                --zeros;
                continue;
            }
            std::uint64_t token = 0;
            if (!in.varint(token)) return vv::fail("it ends inside a frame");
            if (token == 0) {
                // The token itself covers this value, and zeros holds how many after it are
                // unchanged too: 0 and 14 read at k = 0 leave the whole frame as it was.
                if (!in.varint(zeros)) return vv::fail("it ends inside a frame");
                continue;
            }
            const std::int64_t delta = unzigzag(token);
            if (std::llabs(delta) > (std::int64_t{1} << 40)) return vv::fail("a value out of range");
            current[k] += delta;
        }
        if (!valid(current)) return vv::fail("a value out of range");
        track.frames.push_back(frameOf(current));
    }
    // A run reaching beyond the last value is refused just as spare bytes are.
    if (zeros > 0 || !in.done()) return vv::fail("bytes after the last frame");
    return track;
}

} // namespace velvane::ride::ghost
