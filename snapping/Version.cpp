/*
 * Orders, hashes and prints three-part versions.
 */
#include "snapping/Version.h"

#include <cstdint>
#include <tuple>

namespace velvane::snapping {

bool Version::operator<(const Version& other) const {
    // Compares major first, then minor, then patch: 1.9.9 sorts before 2.0.0.
    return std::tie(major, minor, patch) < std::tie(other.major, other.minor, other.patch);
}

int Version::hash() const {
    // Unsigned arithmetic wraps where the signed sum would overflow (from major 215 on).
    const uint32_t sum = static_cast<uint32_t>(major) * 10000000u + static_cast<uint32_t>(minor) * 1000u +
                         static_cast<uint32_t>(patch);
    // 1.2.3 gives 10002003; 0.10000.0 and 1.0.0 share a hash.
    return static_cast<int>(sum);
}

std::string Version::ToString() const {
    // 5.3 with patch 2 reads "5.3p2", with patch 0 "5.3".
    return StringMajorMinorOnly() + (patch != 0 ? "p" + std::to_string(patch) : std::string());
}

std::string Version::StringMajorMinorOnly() const { return std::to_string(major) + "." + std::to_string(minor); }

} // namespace velvane::snapping
