#pragma once
// Every key of the player profile in the stored settings, with the value a read of the missing
// key yields, and the builders of the key families. Keys marked "presence matters" are read
// with Prefs::hasKey first by their users: their default only stands for "missing".
#include <string>
#include <string_view>

namespace velvane::common {

struct IntKey {
    std::string_view name;
    int def = 0;
};

struct StringKey {
    std::string_view name;
    std::string_view def = "";
};

namespace keys {

// Progress and money.
inline constexpr IntKey coins{"coins", 0};
inline constexpr IntKey hearts{"hearts", 0};
inline constexpr IntKey curLevel{"cur_level", 0};
inline constexpr IntKey globalScore{"GlobalScore", 0};
inline constexpr IntKey updateRatingNeeded{"UpdateRatingNeeded", 0};
inline constexpr int levelScoreDefault = 0;
inline constexpr int levelStarsDefault = 0;

// Upgrades and skins.
inline constexpr IntKey power{"Power", 0};
inline constexpr IntKey capacity{"Capacity", 0};
inline constexpr IntKey stabilizer{"Stabilizer", 0};
inline constexpr IntKey shirtSkinId{"ShirtSkinID", 0};
inline constexpr IntKey dravoSkinId{"DravoSkinID", 0};
inline constexpr IntKey powerD{"PowerD", 0};
inline constexpr IntKey stabilizerD{"StabilizerD", 0};
inline constexpr IntKey capacityD{"CapacityD", 0};

// Ride and menus.
inline constexpr int roadShownDefault = 0;
inline constexpr IntKey tutorial{"tutorial", 0};
inline constexpr IntKey infoViewedNew{"InfoViewedNew", 0};

// Account and server. "password" is a protected key (see Profile::protectSecrets).
inline constexpr StringKey login{"login", ""};
inline constexpr StringKey password{"password", ""};
inline constexpr IntKey withoutAcc{"WithoutACC", 0};
inline constexpr IntKey isMan{"isMan", 0}; // presence matters

// Daily stamps, timers and reminders.
inline constexpr StringKey everyDayHearts{"EveryDayHearts", "null"};
inline constexpr StringKey spinDay{"SpinDay", ""};
inline constexpr IntKey spinsToday{"SpinsToday", 0};
inline constexpr IntKey levelDev{"LevelDev", 0};
inline constexpr StringKey nextAdReadyOn{"NextAdReadyOn", ""}; // presence matters
inline constexpr IntKey pushAllowed{"pushAllowed", 0};         // presence matters
inline constexpr StringKey pushDate{"PushDate", ""};
inline constexpr IntKey pushId{"PushID", 0};
inline constexpr StringKey lastShareLevelDate{"LastShareLevelDate", "null"};

// Settings.
inline constexpr IntKey soundOn{"soundON", 0};
inline constexpr IntKey musicOn{"musicON", 0};
inline constexpr IntKey menuSoundOn{"sound_on", 0};
inline constexpr IntKey menuMusicOn{"music_on", 0};
inline constexpr IntKey quality{"Quality", 2};
inline constexpr StringKey lang{"lang", ""}; // presence matters

// n is the zero-based index of a built-in level: the menu's level 1 is n = 0.
inline std::string levelScoreKey(int n) { return "level_" + std::to_string(n) + "_score"; }
inline std::string levelStarsKey(int n) { return "level_" + std::to_string(n) + "_stars"; }
// roadName is the road object's name, e.g. "[Level3]" gives "[Level3]shown".
inline std::string roadShownKey(std::string_view roadName) { return std::string(roadName) + "shown"; }

} // namespace keys
} // namespace velvane::common
