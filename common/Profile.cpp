/*
 * Maps the typed profile calls onto Prefs, taking each key's name and read default from the
 * constants and builders in keys. Writes use only the name; the default plays no part in them.
 */
#include "common/Profile.h"

#include "common/GameLog.h"
#include "platform/storage/Prefs.h"

namespace velvane::common {

int Profile::get(IntKey key) { return vv::Prefs::getInt(key.name, key.def); }
std::string Profile::get(StringKey key) { return vv::Prefs::getString(key.name, key.def); }
void Profile::set(IntKey key, int value) { vv::Prefs::setInt(key.name, value); }
void Profile::set(StringKey key, std::string_view value) { vv::Prefs::setString(key.name, value); }
bool Profile::has(IntKey key) { return vv::Prefs::hasKey(key.name); }
bool Profile::has(StringKey key) { return vv::Prefs::hasKey(key.name); }

// n goes into the key name unchecked: n = 4 reads "level_4_score".
int Profile::levelScore(int n) { return vv::Prefs::getInt(keys::levelScoreKey(n), keys::levelScoreDefault); }
int Profile::levelStars(int n) { return vv::Prefs::getInt(keys::levelStarsKey(n), keys::levelStarsDefault); }
void Profile::setLevelScore(int n, int score) { vv::Prefs::setInt(keys::levelScoreKey(n), score); }
void Profile::setLevelStars(int n, int stars) { vv::Prefs::setInt(keys::levelStarsKey(n), stars); }
int Profile::roadShown(std::string_view roadName) {
    return vv::Prefs::getInt(keys::roadShownKey(roadName), keys::roadShownDefault);
}
void Profile::setRoadShown(std::string_view roadName, int shown) {
    vv::Prefs::setInt(keys::roadShownKey(roadName), shown);
}

// A plain get would return 0 both for a missing key and for a stored 0, so has is asked first.
std::optional<int> Profile::isMan() {
    if (!has(keys::isMan)) return std::nullopt;
    return get(keys::isMan);
}

std::optional<std::string> Profile::nextAdReadyOn() {
    if (!has(keys::nextAdReadyOn)) return std::nullopt;
    return get(keys::nextAdReadyOn);
}

std::optional<int> Profile::pushAllowed() {
    if (!has(keys::pushAllowed)) return std::nullopt;
    return get(keys::pushAllowed);
}

std::optional<std::string> Profile::lang() {
    if (!has(keys::lang)) return std::nullopt;
    return get(keys::lang);
}

// Writes these eight keys and no others; scores, stars, login and settings keep whatever the store
// holds. The starting 1000 coins exist only through this call, as a missing "coins" key reads as
// 0.
void Profile::applyInitialProfile() {
    gameLog("init prefs called");
    set(keys::coins, 1000);
    set(keys::hearts, 15);
    set(keys::curLevel, 0);
    set(keys::capacity, 0);
    set(keys::power, 0);
    set(keys::stabilizer, 0);
    set(keys::shirtSkinId, 0);
    set(keys::dravoSkinId, 0);
}

// Passes on the key's name, not a value; get and set treat this key like the rest.
void Profile::protectSecrets() { vv::Prefs::protectKey(keys::password.name); }

} // namespace velvane::common
