#pragma once
// The UI kit's fade transition between scenes: a full-screen colour fades in over the first
// half of durationSeconds, the scene is loaded by name (Engine::loadScene), and the colour
// fades out over the second half. The fader lives on an object kept across the load
// ("SceneFader", a canvas above every other), blocks the pointer while it shows, and destroys
// itself when done. Real time, so it runs with the game paused. One transition at a time: a
// second request while one runs is ignored with a log line.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"

namespace vv {

class Engine;

class SceneFader : public Behaviour<SceneFader> {
public:
    static constexpr int kSortingOrder = 32000;

    // Starts a transition; false (and a log line) when one already runs.
    static bool loadScene(Engine& engine, std::string scene, float durationSeconds = 1, Color color = Color::black());
    static bool isRunning();

    std::string scene;
    float durationSeconds = 1;
    Color color = Color::black();

    void start() override;

private:
    Routine fade();
    void show(float alpha);
};

} // namespace vv
