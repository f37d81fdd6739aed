#pragma once
// The level record: one built level as the level file stores it, also handed in memory from
// the community menu to the ride. Member order is the order of the file.
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace velvane::common {

struct CustomLevel {
    struct Module {
        std::string name; // the catalogue template's name, without "(Clone)"
        vv::Vector3 pos;  // world position
        vv::Vector3 rot;  // world rotation, Euler degrees in [0, 360)
        vv::Vector3 scale;

        Module() = default;
        Module(std::string name, vv::Vector3 pos, vv::Vector3 rot, vv::Vector3 scale)
            : name(std::move(name)), pos(pos), rot(rot), scale(scale) {}
    };

    std::string AuthorName;
    std::string LevelName;
    int AmountModules = 0;
    std::string Date;
    float Length = 0;
    int Coins = 0;
    std::vector<Module> modules;

    CustomLevel() = default;
    CustomLevel(std::string authorName, std::string levelName, std::string date, float length, int coins,
                int amountModules, std::vector<Module> modules)
        : AuthorName(std::move(authorName)), LevelName(std::move(levelName)), AmountModules(amountModules),
          Date(std::move(date)), Length(length), Coins(coins), modules(std::move(modules)) {}
};

} // namespace velvane::common
