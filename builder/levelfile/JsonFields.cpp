/*
 * Checks JSON values against the limits of the C++ types before converting them. readVector uses
 * toFloat for each coordinate and reports the first bad one.
 */
#include "builder/levelfile/JsonFields.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velvane::builder::levelfile::detail {

using nlohmann::json;

bool toFloat(const json& v, float& out) {
    // The negated form also refuses NaN, for which the comparison is false. The test runs in
    // double, so 1e39 is caught before narrowing.
    if (!v.is_number() || !(std::fabs(v.get<double>()) <= FLT_MAX)) return false;
    out = v.get<float>();
    return true;
}

// A number written as 3.0 is refused, because the parser stores it as floating point.
bool fitsInt(const json& v) { return v.is_number_integer() && v >= INT_MIN && v <= INT_MAX; }

// On failure out may be partly written: a bad z leaves x and y already changed.
bool readVector(const json& parent, const std::string& name, vv::Vector3& out, std::string& error) {
    const auto it = parent.find(name);
    if (it == parent.end() || !it->is_object()) {
        error = "\"" + name + "\" is not an object with x, y and z";
        return false;
    }
    float* fields[] = {&out.x, &out.y, &out.z};
    const char* keys[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        const auto v = it->find(keys[i]);
        if (v == it->end() || !toFloat(*v, *fields[i])) {
            error = "\"" + name + "." + keys[i] + "\" is not a finite number";
            return false;
        }
    }
    return true;
}

bool startsWithByteOrderMark(std::string_view text) { return text.starts_with("\xEF\xBB\xBF"); }

} // namespace velvane::builder::levelfile::detail
