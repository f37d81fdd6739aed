#pragma once
// What a module's name says about it, by case-sensitive substring: the finish, a coin, a
// power-up, one of the two fixed start pieces; and the name without the "(Clone)" of cloning.
#include <string>
#include <string_view>

namespace velvane::builder {

inline bool isFinish(std::string_view name) { return name.find("finish") != std::string_view::npos; }
inline bool isCoin(std::string_view name) { return name.find("Coin") != std::string_view::npos; }
inline bool isPower(std::string_view name) { return name.find("Power") != std::string_view::npos; }
inline bool isFixedPiece(std::string_view name) { return name.find("NONEEDED") != std::string_view::npos; }

inline std::string withoutClone(std::string name) {
    for (auto at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)")) name.erase(at, 7);
    return name;
}

} // namespace velvane::builder
