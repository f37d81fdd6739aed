#pragma once
// Frame and physics time as components read it. Scaled time stops at time scale 0; real
// (unscaled) time is the virtual clock in headless runs and the wall clock on the desktop.

namespace vv {

struct Time {
    double time = 0;                 // scaled seconds since start
    double unscaledTime = 0;         // real seconds since start, frame-stamped
    double realtimeSinceStartup = 0; // real seconds since start
    double fixedTime = 0;            // scaled seconds of physics simulated
    float deltaTime = 0;             // scaled seconds of this frame (the fixed step inside physics)
    float unscaledDeltaTime = 0;
    double realDeltaSeconds = 0;     // what the driver passed for this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;    // scaled seconds per physics step
    float maximumDeltaTime = 1.0f / 3.0f;
    long long frameCount = 0;
    bool inFixedStep = false;
};

} // namespace vv
