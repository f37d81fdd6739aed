/*
 * Copies the stored profile into a JSON object for upload and, in the other direction, checks a
 * downloaded object before writing it into the profile. The restore works in two passes: the first
 * only reads and returns at the first bad member, the second writes, so a refused record leaves no
 * half-restored profile. The level number is checked ahead of the other members because it bounds
 * the loops over the levels.
 */
#include "accounts/ProgressRecord.h"

#include <climits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/DateTime.h"

namespace velvane::accounts {
namespace {

using common::Profile;
using Json = nlohmann::ordered_json;
namespace keys = common::keys;

// Restored in this order; "GlobalScore" travels up but never comes back.
const common::IntKey kRestored[] = {keys::coins,      keys::hearts,      keys::curLevel,   keys::capacity,
                                    keys::power,      keys::stabilizer,  keys::shirtSkinId, keys::dravoSkinId};

// The unsigned test comes first because a value above the signed 64-bit range could turn negative
// in get<long long>() and slip through. 2147483647 passes, 2147483648 does not, and 5.0 fails
// because it is stored as a float.
bool isInt(const Json& value) {
    if (value.is_number_unsigned()) return value.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
    if (!value.is_number_integer()) return false;
    const long long n = value.get<long long>();
    return n >= INT_MIN && n <= INT_MAX;
}

void refuse(const std::string& why) { common::gameWarning("player prefs NOT updated from server: " + why); }

} // namespace

Json progressRecord() {
    Json record = Json::object();
    record["coins"] = Profile::coins();
    record["hearts"] = Profile::hearts();
    record["cur_level"] = Profile::curLevel();
    record["Capacity"] = Profile::capacity();
    record["Power"] = Profile::power();
    record["Stabilizer"] = Profile::stabilizer();
    record["GlobalScore"] = Profile::globalScore();
    record["ShirtSkinID"] = Profile::shirtSkinId();
    record["DravoSkinID"] = Profile::dravoSkinId();
    record["Time"] = vv::formatDefault(vv::clock::now());
    // Levels count from 0: a current level of 3 writes the members of levels 0, 1 and 2.
    for (int n = 0; n < Profile::curLevel(); ++n) {
        record[keys::levelScoreKey(n)] = Profile::levelScore(n);
        record[keys::levelStarsKey(n)] = Profile::levelStars(n);
    }
    return record;
}

RestoreOutcome restoreProgress(const Json& params) {
    Json record = params;
    // With exceptions turned off, bad text gives a discarded value, which is no object and is
    // refused below.
    if (params.is_string()) record = Json::parse(params.get<std::string>(), nullptr, false);
    if (!record.is_object()) {
        refuse("the reply holds no progress record");
        return RestoreOutcome::Refused;
    }
    if (record.empty()) {
        common::gameLog("player prefs NOT updated from server: no progress stored there yet");
        return RestoreOutcome::Empty;
    }
    // get<int>() throws on a string and narrows a large number silently, so read() may be used
    // only on names that wellFormed() has passed.
    const auto read = [&record](const std::string& name) { return record.contains(name) ? record[name].get<int>() : 0; };
    const auto wellFormed = [&record](const std::string& name) { return !record.contains(name) || isInt(record[name]); };
    if (!wellFormed(std::string(keys::curLevel.name))) {
        refuse("its cur_level is no integer");
        return RestoreOutcome::Refused;
    }
    const int remote = read(std::string(keys::curLevel.name));
    if (remote < 0 || remote > kMaxLevel) {
        refuse(common::concat("its cur_level ", remote, " is outside 0-", kMaxLevel));
        return RestoreOutcome::Refused;
    }
    // Equal levels go on to the restore: with 5 stored, a record at 5 overwrites and one at 4 does
    // not.
    if (remote < Profile::curLevel()) {
        common::gameLog("player prefs NOT updated from server, user have better local progress");
        return RestoreOutcome::LocalIsBetter;
    }
    std::vector<std::string> names;
    for (const common::IntKey& key : kRestored) names.emplace_back(key.name);
    // remote is at most kMaxLevel here, so this adds no more than 60 names.
    for (int n = 0; n < remote; ++n) {
        names.push_back(keys::levelScoreKey(n));
        names.push_back(keys::levelStarsKey(n));
    }
    for (const std::string& name : names)
        if (!wellFormed(name)) {
            refuse("its " + name + " is no integer");
            return RestoreOutcome::Refused;
        }
    for (const common::IntKey& key : kRestored) Profile::set(key, read(std::string(key.name)));
    for (int n = 0; n < remote; ++n) {
        Profile::setLevelScore(n, read(keys::levelScoreKey(n)));
        Profile::setLevelStars(n, read(keys::levelStarsKey(n)));
    }
    common::gameLog("player prefs updated from server");
    return RestoreOutcome::Updated;
}

} // namespace velvane::accounts
