#pragma once
// The pool's measure of a level (GET <levels address><name>.meta.json) as the menu shows it:
// only its "mark", a whole number 1 (easy) to 5 (hard), is read; anything else in the reply is
// the pool's. The mark is drawn as five circles, that many filled: 3 → "●●●○○".
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace velvane::sharing {

vv::Result<int> parseDifficultyMark(std::string_view reply);
std::string markCircles(int mark);

} // namespace velvane::sharing
