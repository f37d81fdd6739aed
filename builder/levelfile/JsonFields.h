#pragma once
// The number and vector readers both level formats share: a number is taken only as the
// finite float a record keeps (past float's range it would be written back as null), a vector
// only as an object with the finite numbers "x", "y" and "z". Failures say which member.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Vector.h"

namespace velvane::builder::levelfile::detail {

bool toFloat(const nlohmann::json& v, float& out);
bool fitsInt(const nlohmann::json& v);
// The member name of parent, read into out; error names the member when it is not a vector.
bool readVector(const nlohmann::json& parent, const std::string& name, vv::Vector3& out, std::string& error);
// Text that starts with the UTF-8 byte-order mark, which no file of ours carries.
bool startsWithByteOrderMark(std::string_view text);

} // namespace velvane::builder::levelfile::detail
