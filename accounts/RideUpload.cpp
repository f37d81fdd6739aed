/*
 * Turns waiting recordings into uploads: the loop reads the text of each .ride file not already
 * under way and passes it to RankSystem::SendRide, and the reply decides whether the file is
 * deleted or stays for a later call. Nothing is retried here.
 */
#include "accounts/RideUpload.h"

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "accounts/RankSystem.h"
#include "accounts/RatingReply.h"
#include "common/GameLog.h"
#include "common/RecordedRides.h"
#include "platform/core/FileText.h"

namespace velvane::accounts {
namespace {

namespace fs = std::filesystem;
using common::gameLog;

// Files handed to SendRide and not yet answered, so overlapping calls skip them.
std::set<fs::path> g_sending;

} // namespace

void sendRecordedRides() {
    RankSystem* rank = RankSystem::instanse.get();
    if (!rank || rank->WithoutAcc) return;
    // With the error code, a folder that cannot be opened makes the loop run zero times instead of
    // throwing.
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(common::recordedRidesFolder(), ec)) {
        const fs::path file = entry.path();
        if (file.extension() != ".ride" || g_sending.count(file)) continue;
        const std::string name = file.stem().string();
        const vv::Result<std::string> text = vv::readFileText(file, common::kMaxRecordedRideBytes);
        if (!text) {
            common::gameWarning("ride: " + name + " not sent: " + text.reason());
            continue;
        }
        // Entered before the call, so the reply finds the entry to erase however soon it comes.
        g_sending.insert(file);
        rank->SendRide(*text, [file, name](const RankSystem::Json& reply, bool success) {
            g_sending.erase(file);
            const std::string code = errorCodeOf(reply);
            std::error_code removed;
            if (success) {
                fs::remove(file, removed);
                gameLog("ride: " + name + " sent to be verified");
            } else if (code == "ER_BAD_REQUEST" || code == "ER_NO_REPLAY") {
                fs::remove(file, removed);
                gameLog("ride: " + name + " dropped, the rating server refused it: " + code);
            } else {
                gameLog("ride: " + name + " not sent: " + (code.empty() ? "no reply" : code));
            }
        });
    }
}

} // namespace velvane::accounts
