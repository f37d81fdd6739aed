// The settings file reader: a malformed text changes nothing, and what an accepted text set,
// printed back as "key = value" lines, reads as the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Check.h"
#include "platform/config/Settings.h"

using vv::Settings;
using vv::SettingsLoad;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Settings::clear();
    const SettingsLoad load = Settings::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.conf");
    if (load.outcome != SettingsLoad::Outcome::Loaded) {
        FUZZ_CHECK(load.outcome == SettingsLoad::Outcome::Malformed);
        FUZZ_CHECK(load.message.rfind("fuzz.conf:", 0) == 0);
        FUZZ_CHECK(Settings::fileValues().empty());
        return 0;
    }
    const auto first = Settings::fileValues();
    std::string printed;
    for (const auto& [key, value] : first) printed += key + " = " + value + "\n";
    Settings::clear();
    FUZZ_CHECK(Settings::parse(printed, "printed.conf").outcome == SettingsLoad::Outcome::Loaded);
    FUZZ_CHECK(Settings::fileValues() == first);
    return 0;
}
