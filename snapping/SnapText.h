#pragma once
// Number texts of the snapping log lines: the shortest decimal that reads back as the same
// float ("9999", "2.01"), as the snapping diagnostics print distances.
#include <string>

namespace velvane::snapping {

std::string floatText(float value);
std::string boolText(bool value); // "True" / "False"

} // namespace velvane::snapping
