// The ride recording's reader, which the game's replay step and the rating server run on text
// from players: any bytes are refused with a reason or read within the caps, never a crash;
// what it reads is written again and reads back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/Check.h"
#include "ride/replay/RideRecording.h"

using velvane::ride::RideRecording;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = velvane::ride::readRecording(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read) {
        FUZZ_CHECK(!read.reason().empty());
        return 0;
    }
    FUZZ_CHECK(read->frameSeconds.size() <= RideRecording::kMaxFrames && read->events.size() <= RideRecording::kMaxEvents);
    for (const double s : read->frameSeconds) FUZZ_CHECK(s > 0 && s <= 1);
    for (const auto& e : read->events) FUZZ_CHECK(e.frame >= 0 && e.frame < static_cast<int>(read->frameSeconds.size()));
    const auto again = velvane::ride::readRecording(velvane::ride::writeRecording(*read));
    FUZZ_CHECK(again && again->version == read->version && again->score == read->score && again->frameSeconds == read->frameSeconds &&
               again->events.size() == read->events.size() && again->clock == read->clock && again->profile == read->profile);
    return 0;
}
