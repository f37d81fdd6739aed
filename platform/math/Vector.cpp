/*
 * Formats vectors as text through a fixed stack buffer; 256 bytes hold even four of the largest
 * floats, with 39 digits before the point each.
 */
#include "platform/math/Vector.h"

#include <cstdio>

namespace vv {

std::string toString(Vector2 v) {
    char text[256];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", v.x, v.y);
    return text;
}

std::string toString(Vector3 v) {
    char text[256];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return text;
}

std::string toString(Vector4 v) {
    char text[256];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f, %.2f)", v.x, v.y, v.z, v.w);
    return text;
}

} // namespace vv
