#pragma once
// Where won rides wait for the rating server: the data folder's rides/road-<n>.ride, each a
// ride recording (ride/replay/RideRecording.h) of at most kMaxRecordedRideBytes. The ride writes
// them; the rating client sends them and takes each away once the server has it.
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/storage/Folders.h"

namespace velvane::common {

// A desktop ride of about three minutes with the finger moving all along.
inline constexpr std::size_t kMaxRecordedRideBytes = 1024 * 1024;

inline std::filesystem::path recordedRidesFolder() { return vv::Folders::persistentDataPath() / "rides"; }
inline std::filesystem::path recordedRideFile(int road) {
    return recordedRidesFolder() / ("road-" + std::to_string(road) + ".ride");
}

// A won shared level's ride (road 0), outside rides/ so that no rating server is sent it: the
// level pool's verifier keeps it as the level's proof.
inline std::filesystem::path sharedLevelRideFile() { return vv::Folders::persistentDataPath() / "proof.ride"; }

} // namespace velvane::common
