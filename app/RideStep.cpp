/*
 * Checks the arguments of a scripted autopilot ride, performs the ride with the script's finger
 * and logs how it went. The validator has to pass first, because the step reads its numbers
 * without checking them again. What goes wrong in the ride itself ends up in the log and never in
 * the returned string.
 */
#include "app/RideStep.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/ScriptActions.h"
#include "autopilot/RideAutopilot.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace velvane::app {

using nlohmann::json;

namespace {
constexpr double kDefaultMaxSeconds = 240;
}

std::string validateRideStep(const json& argument) {
    // The string test must come before the policy is compared and quoted below, since
    // get<std::string>() throws on another type.
    if (!argument.is_object() || !argument.contains("policy") || !argument["policy"].is_string())
        return "wants {\"policy\": \"autopilot\", \"max_seconds\": s}";
    if (argument["policy"] != "autopilot") return "knows no policy \"" + argument["policy"].get<std::string>() + "\"";
    for (const auto& [key, value] : argument.items())
        if (key != "policy" && key != "max_seconds" && key != "skill") return "has an unknown member \"" + key + "\"";
    // Zero is refused as well as negative numbers, so a ride has some time to run.
    if (argument.contains("max_seconds") && (!argument["max_seconds"].is_number() || argument["max_seconds"] <= 0))
        return "wants \"max_seconds\" as a positive number";
    if (argument.contains("skill") &&
        (!argument["skill"].is_number() || argument["skill"] < 0 || argument["skill"] > 1))
        return "wants \"skill\" as a number from 0 to 1";
    return "";
}

std::string rideStep(vv::Engine& engine, ScriptActions* actions, const json& argument) {
    if (!actions) {
        vv::log::info("ride: nothing to ride after 0.0 s, no screen or input in this run");
        return "";
    }
    autopilot::Skill skill;
    skill.level = argument.value("skill", 1.0f);
    // Only a weaker rider draws its slips' seed, so a full-skill ride leaves the run's
    // random sequence as it was.
    if (skill.level < 1) skill.seed = vv::Random::shared().nextU32();
    const auto ridden = autopilot::ride(engine, *actions, argument.value("max_seconds", kDefaultMaxSeconds), skill);
    vv::log::info(ridden ? autopilot::describe(*ridden) : "ride: nothing to ride after 0.0 s, " + ridden.reason());
    // For the pool's measured difficulty; not a "ride: " line, so it never stands for the ride.
    if (ridden && ridden->end == autopilot::RideOutcome::End::Won)
        vv::log::info("autopilot: stamina left " + std::to_string(std::lround(ridden->staminaLeft * 100)) + " %");
    return "";
}

} // namespace velvane::app
