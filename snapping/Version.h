#pragma once
// A package version (major.minor.patch) as the scene settings record it: ordered by major,
// then minor, then patch; text "2.1" or, with a patch, "2.1p3".
#include <string>

namespace velvane::snapping {

struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;

    Version() = default;
    explicit Version(int m) : major(m) {}
    Version(int maj, int min, int p = 0) : major(maj), minor(min), patch(p) {}

    bool operator==(const Version&) const = default;
    bool operator<(const Version& other) const;
    bool operator>(const Version& other) const { return other < *this; }

    // major × 10000000 + minor × 1000 + patch, wrapping around past the int range.
    int hash() const;
    std::string ToString() const;
    std::string StringMajorMinorOnly() const;
};

} // namespace velvane::snapping
