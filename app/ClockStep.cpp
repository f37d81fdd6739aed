#include "app/ClockStep.h"

#include <nlohmann/json.hpp>

#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace velvane::app {

std::string validateClockStep(const nlohmann::json& argument) {
    if (!argument.is_string() || !vv::parseIso(argument.get<std::string>()))
        return "set_clock wants a local date-time \"YYYY-MM-DDTHH:MM:SS\"";
    return "";
}

std::string clockStep(vv::Engine& engine, const nlohmann::json& argument) {
    const vv::DateTime at = *vv::parseIso(argument.get<std::string>());
    // Keep the part of a second that has run, so the clock ticks on at the same moments.
    const double since = engine.time().realtimeSinceStartup - vv::clock::fraction();
    vv::clock::setSource(at, [&engine, since] { return engine.time().realtimeSinceStartup - since; });
    vv::log::info("clock: set to " + vv::formatDefault(at));
    return "";
}

} // namespace velvane::app
