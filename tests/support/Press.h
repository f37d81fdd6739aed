#pragma once
// Presses the button at an active object's path as a finger would, then runs one frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace vv::test {

inline ::testing::AssertionResult press(Engine& engine, const std::string& path) {
    GameObject* o = engine.find(path);
    Button* button = o ? o->getComponent<Button>() : nullptr;
    if (!button) return ::testing::AssertionFailure() << "no active button at " << path;
    button->press();
    engine.runFrame(1.0 / 60);
    return ::testing::AssertionSuccess();
}

} // namespace vv::test
