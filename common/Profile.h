#pragma once
// The player profile: typed reads of every profile key with its default, over Prefs. Nothing
// is cached: each call reads the store, so a value written elsewhere shows at once.
// Optional results are the keys whose absence means something of its own.
#include "common/ProfileKeys.h"

#include <optional>
#include <string>
#include <string_view>

namespace velvane::common {

class Profile {
public:
    static int get(IntKey key);
    static std::string get(StringKey key);
    static void set(IntKey key, int value);
    static void set(StringKey key, std::string_view value);
    static bool has(IntKey key);
    static bool has(StringKey key);

    // Progress and money.
    static int coins() { return get(keys::coins); }
    static int hearts() { return get(keys::hearts); }
    static int curLevel() { return get(keys::curLevel); }
    static int levelScore(int n);
    static int levelStars(int n);
    static void setLevelScore(int n, int score);
    static void setLevelStars(int n, int stars);
    static int globalScore() { return get(keys::globalScore); }
    static int updateRatingNeeded() { return get(keys::updateRatingNeeded); }

    // Upgrades and skins.
    static int power() { return get(keys::power); }
    static int capacity() { return get(keys::capacity); }
    static int stabilizer() { return get(keys::stabilizer); }
    static int shirtSkinId() { return get(keys::shirtSkinId); }
    static int dravoSkinId() { return get(keys::dravoSkinId); }
    static int powerD() { return get(keys::powerD); }
    static int stabilizerD() { return get(keys::stabilizerD); }
    static int capacityD() { return get(keys::capacityD); }

    // Ride and menus.
    static int roadShown(std::string_view roadName);
    static void setRoadShown(std::string_view roadName, int shown);
    static int tutorial() { return get(keys::tutorial); }
    static int infoViewedNew() { return get(keys::infoViewedNew); }

    // Account and server.
    static std::string login() { return get(keys::login); }
    static std::string password() { return get(keys::password); }
    static int withoutAcc() { return get(keys::withoutAcc); }
    static std::optional<int> isMan();

    // Daily stamps, timers and reminders.
    static std::string everyDayHearts() { return get(keys::everyDayHearts); }
    static std::string spinDay() { return get(keys::spinDay); }
    static int spinsToday() { return get(keys::spinsToday); }
    static int levelDev() { return get(keys::levelDev); }
    static std::optional<std::string> nextAdReadyOn();
    static std::optional<int> pushAllowed();
    static std::string pushDate() { return get(keys::pushDate); }
    static int pushId() { return get(keys::pushId); }
    static std::string lastShareLevelDate() { return get(keys::lastShareLevelDate); }

    // Settings.
    static int soundOn() { return get(keys::soundOn); }
    static int musicOn() { return get(keys::musicOn); }
    static int menuSoundOn() { return get(keys::menuSoundOn); }
    static int menuMusicOn() { return get(keys::menuMusicOn); }
    static int quality() { return get(keys::quality); }
    static std::optional<std::string> lang();

    // Logs "init prefs called" and writes the starting coins, hearts, level, upgrades and skins.
    // Clearing the store first is the caller's business.
    static void applyInitialProfile();
    // Sends "password" to the protected credential storage; the app calls it at start-up.
    static void protectSecrets();

    Profile() = delete;
};

} // namespace velvane::common
