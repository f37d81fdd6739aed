/*
 * Feeds small JSON texts to the script parser and to the checks of the drag steps, and looks at
 * what they accept and how they word a refusal. parseScript takes the table of step shapes, here
 * the built-in one, and gives either the steps in order or a failure with a reason. The drag
 * checks are looked up by step name and called directly, with no script around them.
 */
#include <gtest/gtest.h>

#include "app/DragStepSyntax.h"
#include "app/ScriptSyntax.h"

using velvane::app::builtinStepShapes;
using velvane::app::parseScript;

TEST(ScriptSyntax, ReadsStepsInOrderWithTheirNames) {
    const auto script = parseScript(R"([{"load": "Boot"}, {"touch": [0.5, 0.5], "seconds": 2}, {"frames": 3}])",
                                    builtinStepShapes());
    ASSERT_TRUE(script) << script.reason();
    ASSERT_EQ(script->size(), 3u);
    // The second object has two keys: "touch" becomes the step's name, while "seconds" stays
    // beside it in the step's own JSON.
    EXPECT_EQ((*script)[1].name, "touch");
    EXPECT_EQ((*script)[1].step["seconds"], 2);
}

// Numbers the steps would turn into frame counts or stored values must fit them.
TEST(ScriptSyntax, RefusesNumbersTheStepsCannotHold) {
    struct Case {
        const char* script;
        const char* said;
    };
    // The integers and floats lie past what a step can store: 4294967296 is 2^32 and would be cut
    // to 0 in a 32-bit int, -2147483649 is one below the smallest int, and 1e39 is above the
    // largest float, about 3.4e38. The last script fails in its second object, so "step 2" shows
    // that the reason counts steps from one.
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
    // The limits themselves still pass: the smallest 32-bit int, and 86400 seconds, which is 24 x
    // 3600 or exactly one day.
    EXPECT_TRUE(parseScript(R"([{"set_pref": {"key": "coins", "int": -2147483648}}, {"seconds": 86400}])",
                            builtinStepShapes()));
}

// The drag steps take a path or a screen fraction, one way to move, and a socket to check.
TEST(ScriptSyntax, DragStepsTakeTheirShapesAndNothingElse) {
    const auto& checks = velvane::app::dragStepChecks();
    struct Case {
        const char* step;
        const char* argument;
        bool good;
    };
    // A move needs exactly one of "to" and "by", "by" needs two names, and "seconds" may be left
    // out. For expect_connected a null "to" is an answer in itself, so leaving the key out is
    // refused.
    for (const Case c : {Case{"press", R"("straight")", true},
                         Case{"press", R"([0.5, 1])", true},
                         Case{"press", R"("")", false},
                         Case{"press", R"([0.5, 1.5])", false},
                         Case{"move", R"({"to": "boost", "seconds": 0.5})", true},
                         Case{"move", R"({"to": [0, 0]})", true},
                         Case{"move", R"({"by": ["a/Sockets/entry", "b/Sockets/exit"], "seconds": 1})", true},
                         Case{"move", R"({"to": "a", "by": ["a", "b"]})", false},
                         Case{"move", R"({"by": ["a"]})", false},
                         Case{"move", R"({"seconds": 1})", false},
                         Case{"move", R"({"to": "a", "speed": 1})", false},
                         Case{"move", R"({"to": "a", "seconds": 1e300})", false},
                         Case{"release", "true", true},
                         Case{"release", "false", false},
                         Case{"scroll", "-1", true},
                         Case{"scroll", "0.5", true},
                         Case{"scroll", "1e39", false},
                         Case{"scroll", R"("up")", false},
                         Case{"expect_connected", R"({"socket": "a/Sockets/entry", "to": null})", true},
                         Case{"expect_connected", R"({"socket": "a/Sockets/entry", "to": "b/Sockets/exit"})", true},
                         Case{"expect_connected", R"({"socket": "a/Sockets/entry"})", false},
                         Case{"expect_connected", R"({"socket": "", "to": null})", false}}) {
        // The argument is JSON text, which is why string arguments carry quotes of their own
        // inside the raw literal.
        const std::string said = checks.at(c.step)(nlohmann::json::parse(c.argument));
        // A check answers with its complaint, so an empty answer means the argument was accepted.
        EXPECT_EQ(said.empty(), c.good) << c.step << " " << c.argument << " -> " << said;
    }
}
