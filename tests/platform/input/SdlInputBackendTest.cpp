/*
 * Hands hand-built SDL events to the backend and checks what comes out of the Input calls after a
 * frame. The backend translates each event and queues it on the input system, so nothing is
 * visible until the engine has run. Buttons, fingers, keys, text and wheel are covered, along with
 * the change from SDL's coordinates to the engine's.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/backend/SdlInputBackend.h"

using namespace vv;

namespace {

class SdlInputBackendTest : public ::testing::Test {
protected:
    Engine engine;
    InputSystem input{engine};
    backend::SdlInputBackend backend{input};

    void send(const SDL_Event& e) { backend.handleEvent(&e); }
    // The which argument names the device the event came from. The default 0 stands for a real
    // mouse, and SDL_TOUCH_MOUSEID marks a copy SDL makes of a touch.
    void mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        send(e);
    }
    // Here x and y are fractions of the window from 0 to 1, as SDL reports fingers, not pixels as
    // for the mouse.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    }
};

TEST_F(SdlInputBackendTest, MouseIsTheFirstTouchWithTheOriginAtTheBottomLeft) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 20);
    mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_TOUCH_MOUSEID); // made up by SDL from a touch
    engine.runFrame(1.0 / 60);
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL counts y down from the top, so on a screen 720 high 20 becomes 720 - 20 = 700. A count
    // of 1 also shows that the copied press was dropped.
    EXPECT_EQ(Input::getTouch(0).position, (Vector2{100, 700}));
    EXPECT_TRUE(Input::getMouseButtonDown(0));
}

TEST_F(SdlInputBackendTest, FingersTakeFreePointerIdsAndScreenFractions) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f);
    engine.runFrame(1.0 / 60);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1) << "pointer 0 is the held mouse";
    // 0.5 * 1280 = 640 across, and (1 - 0.25) * 720 = 540 up. SDL's finger id 42 does not reach
    // scripts; they see the small pointer id.
    EXPECT_EQ(Input::getTouch(1).position, (Vector2{640, 540}));
    finger(SDL_FINGERUP, 42, 0.5f, 0.25f);
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Ended);
}

TEST_F(SdlInputBackendTest, KeysTextAndWheel) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    send(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ё");
    send(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the fractional field is filled in and the whole-number y stays 0, so the result shows
    // which one is read.
    wheel.wheel.preciseY = -2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    send(wheel);
    engine.runFrame(1.0 / 60);
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    EXPECT_EQ(Input::inputString(), "ё");
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), -2.0f);
}

} // namespace
