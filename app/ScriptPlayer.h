#pragma once
// The scripted player: plays a JSON array of steps against a running engine, as a player
// would, on the virtual clock (one frame = 1/60 s). Steps are checked before the first one
// runs, so a bad script changes nothing. A failed expectation stops the script with one line
// naming the step and what it saw. A script file larger than kMaxFileBytes (16 MiB) is bad
// by its size alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vv {
class Engine;
class LogCapture;
} // namespace vv

namespace velvane::app {

class ScriptActions;

enum class ScriptOutcome { Held = 0, Failed = 1, BadScript = 2 };

struct ScriptResult {
    ScriptOutcome outcome;
    std::string message; // the failing step's line, or why the script is bad
};

class ScriptPlayer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    // A step of another subsystem: gets its argument, returns "" when it held or the failure.
    using ExtraStep = std::function<std::string(const nlohmann::json& argument)>;
    // Checks a step's argument before the script runs: "" when well formed, else what it wants
    // (the script is then bad and exits 2).
    using ExtraValidator = std::function<std::string(const nlohmann::json& argument)>;

    ScriptPlayer(vv::Engine& engine, ScriptActions* actions, const vv::LogCapture& log);
    ~ScriptPlayer();

    void addStep(const std::string& name, ExtraStep step, ExtraValidator validate = {});
    ScriptResult runFile(const std::string& path);
    ScriptResult run(const std::string& jsonText);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace velvane::app
