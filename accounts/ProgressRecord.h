#pragma once
// The progress record that travels to the rating server and back: progressRecord() builds it
// from the stored profile ("coins", "hearts", "cur_level", "Capacity", "Power", "Stabilizer",
// "GlobalScore", "ShirtSkinID", "DravoSkinID" as integers, "Time" as the local date-time in
// the default text form, then "level_n_score" and "level_n_stars" for every level below
// "cur_level"). restoreProgress() writes a downloaded one back under the merge rule: a record
// whose "cur_level" is below the stored one changes nothing; otherwise it overwrites the money,
// level, upgrades, skins and the levels below its "cur_level" (missing members as 0), never
// "GlobalScore", settings or stamps. A record with a "cur_level" outside 0..kMaxLevel or a
// member that is no integer is refused whole; an empty one (an account that never uploaded)
// changes nothing. Each outcome logs its line.
#include <nlohmann/json_fwd.hpp>

namespace velvane::accounts {

inline constexpr int kMaxLevel = 30;

enum class RestoreOutcome { Updated, LocalIsBetter, Empty, Refused };

nlohmann::ordered_json progressRecord();
// params: the reply's "params", an object or a string holding the JSON text of one.
RestoreOutcome restoreProgress(const nlohmann::ordered_json& params);

} // namespace velvane::accounts
