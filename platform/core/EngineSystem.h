#pragma once
// The services behind the engine (physics, input, drawing, sound) hook into the frame here.
// Order of one frame: beforeFrame, [fixedStep after the components' fixedUpdate]*, update,
// lateUpdate, render, end-of-frame routines, destruction, scene load.
namespace vv {

class Engine;
class GameObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Input polling and pointer dispatch, before any component's frame callback.
    virtual void beforeFrame(Engine&) {}
    // One physics step of dtSeconds (scaled), after the components' fixedUpdate.
    virtual void fixedStep(Engine&, float /*dtSeconds*/) {}
    // After every component's lateUpdate: animation, audio, particles.
    virtual void afterUpdate(Engine&) {}
    // Drawing of the frame.
    virtual void render(Engine&) {}
    // After a scene was unloaded and a new one built.
    virtual void sceneLoaded(Engine&) {}
};

} // namespace vv
