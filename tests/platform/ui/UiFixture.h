#pragma once
// Shared set-up of the UI tests: an engine with the input and UI systems, a canvas at its
// reference resolution (one canvas unit is one pixel), and helpers that drive the pointer
// through the input queue exactly as the scripted player does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"

namespace vv::testing {

inline constexpr double kFrame = 1.0 / 60;

class UiFixture : public ::testing::Test {
protected:
    Engine engine;
    InputSystem input{engine};
    UiSystem uiSystem{engine, input};
    Canvas& canvas = ui::makeCanvas(engine.activeScene(), "Canvas");

    void frames(int n = 1) { engine.runFrames(n, kFrame); }
    // Press and release at one point; two frames, as a click step takes.
    void click(Vector2 at) {
        input.queuePointerDown(at);
        input.queuePointerUp(at);
        frames(2);
    }
    void drag(Vector2 from, Vector2 to, int steps = 4) {
        input.queuePointerDown(from);
        frames();
        for (int i = 1; i <= steps; ++i) {
            input.queuePointerMove(lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            frames();
        }
        input.queuePointerUp(to);
        frames();
    }
};

// Writes down what the UI draws, in order.
class RecordingDrawList : public UiDrawList {
public:
    struct Call {
        std::string kind;
        Rect rect;
        Color color;
        std::string text;
    };
    std::vector<Call> calls;

    void addRect(const Rect& r, const Color& c) override { calls.push_back({"rect", r, c, ""}); }
    void addSprite(const Rect& r, const Sprite&, const Rect&, const Color& c) override {
        calls.push_back({"sprite", r, c, ""});
    }
    void addText(const Rect& r, std::string_view utf8, const TextStyle& s) override {
        calls.push_back({"text", r, s.color, std::string(utf8)});
    }
    float textWidth(std::string_view utf8, std::string_view, float pixelSize) override {
        return static_cast<float>(utf8.size()) * pixelSize * 0.5f;
    }
    void pushClip(const Rect& r) override { calls.push_back({"clip", r, {}, ""}); }
    void popClip() override { calls.push_back({"unclip", {}, {}, ""}); }
};

} // namespace vv::testing
