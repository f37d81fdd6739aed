/*
 * Takes the claimed levels one by one and stops at the first that exceeds the record; the reason
 * it returns carries both numbers.
 */
#include "server/rating/UpgradeClaims.h"

#include <nlohmann/json.hpp>

#include "common/ProfileKeys.h"

namespace velvane::rating {

vv::Result<void> checkUpgrades(const std::optional<std::string>& record, const ride::RideRecording& ride) {
    if (!record) return vv::fail("the account has no progress record");
    // The false turns parse exceptions off, so malformed text becomes a discarded value, which is
    // no object and fails at the next check.
    const nlohmann::json held = nlohmann::json::parse(*record, nullptr, false);
    if (!held.is_object()) return vv::fail("the account's progress record is no JSON object");
    for (const common::IntKey key : {common::keys::power, common::keys::capacity, common::keys::stabilizer}) {
        const std::string name(key.name);
        int claimed = 0;
        // There is no break, so if a name is recorded twice the last value counts.
        for (const auto& [recorded, value] : ride.profile)
            if (recorded == name) claimed = value;
        long long holds = 0;
        if (held.contains(name)) {
            if (!held[name].is_number_integer()) return vv::fail("the progress record's " + name + " is no integer");
            holds = held[name].get<long long>();
        }
        if (claimed > holds)
            return vv::fail("the ride claims " + name + " " + std::to_string(claimed) + ", the progress record holds " +
                            std::to_string(holds));
    }
    return {};
}

} // namespace velvane::rating
