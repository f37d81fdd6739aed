#include <gtest/gtest.h>

#include "app/ScriptSyntax.h"

using velvane::app::builtinStepShapes;
using velvane::app::parseScript;

TEST(ScriptSyntax, ReadsStepsInOrderWithTheirNames) {
    const auto script = parseScript(R"([{"load": "Boot"}, {"touch": [0.5, 0.5], "seconds": 2}, {"frames": 3}])",
                                    builtinStepShapes());
    ASSERT_TRUE(script) << script.reason();
    ASSERT_EQ(script->size(), 3u);
    EXPECT_EQ((*script)[1].name, "touch");
    EXPECT_EQ((*script)[1].step["seconds"], 2);
}

// Numbers the steps would turn into frame counts or stored values must fit them.
TEST(ScriptSyntax, RefusesNumbersTheStepsCannotHold) {
    struct Case {
        const char* script;
        const char* said;
    };
    for (const Case c : {Case{R"([{"frames": 10000000000}])", "up to a day"},
                         Case{R"([{"seconds": 1e300}])", "up to a day"},
                         Case{R"([{"touch": [0.5, 0.5], "seconds": 1e300}])", "up to a day"},
                         Case{R"([{"drag": {"from": [0, 0], "to": [1, 1], "seconds": -1}}])", "up to a day"},
                         Case{R"([{"set_pref": {"key": "coins", "int": 4294967296}}])", "exactly one of"},
                         Case{R"([{"set_pref": {"key": "speed", "float": 1e39}}])", "exactly one of"},
                         Case{R"([{"expect_pref": {"key": "coins", "int": -2147483649}}])", "exactly one of"},
                         Case{R"([{"wait_log": {"text": "x", "max_seconds": 1e300}}])", "up to a day"},
                         Case{R"([{"wait_log": {"text": "", "max_seconds": 1}}])", "wants {\"text\""},
                         Case{R"([{"wait_log": {"text": "x"}}])", "wants {\"text\""},
                         Case{R"([{"touch": [0.5, 0.5], "seconds": 1}, {"load": ""}])", "step 2"}}) {
        const auto script = parseScript(c.script, builtinStepShapes());
        ASSERT_FALSE(script) << c.script;
        EXPECT_NE(script.reason().find(c.said), std::string::npos) << c.script << " -> " << script.reason();
    }
    EXPECT_TRUE(parseScript(R"([{"set_pref": {"key": "coins", "int": -2147483648}}, {"seconds": 86400}])",
                            builtinStepShapes()));
}
