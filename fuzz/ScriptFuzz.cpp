// The scripted player's step parser (the built-in steps and the drag steps): any text gives steps or a reason, and the steps of an
// accepted script, written out again, parse to the same steps.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/DragStepSyntax.h"
#include "app/ScriptSyntax.h"
#include "fuzz/Check.h"

using namespace velvane::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const StepShapes shapes = [] {
        StepShapes all = builtinStepShapes();
        for (const auto& [name, check] : dragStepChecks())
            all[name] = [name = name, check = check](const nlohmann::json& s) { return check(s[name]); };
        return all;
    }();
    const auto script = parseScript(std::string_view(reinterpret_cast<const char*>(data), size), shapes);
    if (!script) {
        FUZZ_CHECK(!script.reason().empty());
        return 0;
    }
    nlohmann::json written = nlohmann::json::array();
    for (const ScriptStep& s : *script) {
        FUZZ_CHECK(shapes.count(s.name) == 1);
        written.push_back(s.step);
    }
    const auto again = parseScript(written.dump(), shapes);
    FUZZ_CHECK(again);
    FUZZ_CHECK(again->size() == script->size());
    for (std::size_t i = 0; i < script->size(); ++i) {
        FUZZ_CHECK((*again)[i].name == (*script)[i].name);
        FUZZ_CHECK((*again)[i].step == (*script)[i].step);
    }
    return 0;
}
