#pragma once
// Components: the behaviour attached to scene objects. The engine calls, for an object that is
// active in the hierarchy and a component that is enabled:
//   awake        once, when the object is first active (all components of a batch of newly
//                active objects are awoken before any is enabled)
//   onEnable     each time it becomes enabled and active; onDisable is its mirror
//   start        once, before its first frame or physics step
//   fixedUpdate  every physics step (0..n per frame, from accumulated scaled time)
//   update, lateUpdate  every frame
//   onDestroy    when destroyed, if it was ever awoken
// plus contact, trigger and pointer callbacks from the physics and input systems.
// Every concrete component type derives from Behaviour<Self> (or Behaviour<Self, Base>, also
// when it extends another component), so it can be cloned and its frame callbacks are found;
// its copy constructor copies its settings, and Refs it holds are remapped onto the copy.
#include <array>
#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Ref.h"

namespace vv {

class Component;
class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;
struct PointerEvent;
class Routine;
class RoutineHandle;

namespace detail {
// Callbacks the engine keeps lists of, so that it reaches only the components that define
// them: the three per-frame ones, and (as one) the pointer callbacks.
enum Hook : int { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kPointerHook, kHookCount };
constexpr unsigned kAllHooks = (1u << kHookCount) - 1;
// A component's place in each hook's live list; -1 where it is in none.
using HookIndices = std::array<int, kHookCount>;
constexpr HookIndices kNotListed = [] {
    HookIndices none{};
    none.fill(-1);
    return none;
}();
struct LiveEntry;
// Calls one frame callback on the live entries from `at` while they share this runner (one
// component type), stopping at `end`; returns where it stopped. A type's own runner calls its
// callback directly, not through the virtual table, so that short callbacks inline.
using HookRunner = size_t (*)(const std::vector<LiveEntry>& live, size_t at, size_t end);
// One place in a hook's live list; the component is null once it left the list.
struct LiveEntry {
    Component* component;
    HookRunner run;
};
} // namespace detail

class Component : public Entity {
public:
    Component() = default;
    Component(const Component& other) : Entity(other), m_enabled(other.m_enabled) {}
    ~Component() override = default;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return m_destroyPending; }

    // Starts a timed routine owned by this component: it runs at once until its first wait,
    // and stops when the component is destroyed or its object deactivated.
    RoutineHandle startRoutine(Routine routine);
    void stopAllRoutines();

    // Copies this component onto another object (used by cloning).
    virtual std::unique_ptr<Component> cloneComponent() const = 0;
    // The class name without namespaces, e.g. "Rigidbody".
    std::string typeName() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}

    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Cloner;
    template <class, class>
    friend class Behaviour;

    // Which of the hooked callbacks this type defines (bits by detail::Hook).
    virtual unsigned hooks() const { return detail::kAllHooks; }
    // The runner of a frame hook (fixedUpdate, update, lateUpdate) for this type.
    virtual detail::HookRunner hookRunner(detail::Hook hook) const;
    // Whether the frame callbacks reach this component now.
    bool receivesFrames() const { return m_started && !m_destroyPending; }
    // The runner of a type that says nothing more: calls through the virtual table.
    template <detail::Hook hook>
    static size_t runVirtual(const std::vector<detail::LiveEntry>& live, size_t at, size_t end);
    template <detail::Hook hook>
    static void callVirtual(Component& c) {
        if constexpr (hook == detail::kFixedUpdateHook) c.fixedUpdate();
        if constexpr (hook == detail::kUpdateHook) c.update();
        if constexpr (hook == detail::kLateUpdateHook) c.lateUpdate();
    }

    GameObject* m_gameObject = nullptr;
    detail::HookIndices m_hookIndex = detail::kNotListed;
    // Last, beside the derived type's fields, which a frame callback reads after them.
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false; // currently receiving frame callbacks
    bool m_destroyPending = false;
};

// CRTP helper that supplies cloning, and tells the engine which callbacks Self defines, so
// that a frame costs nothing for the components that only hold data.
template <class Self, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> cloneComponent() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }

private:
    template <detail::Hook hook>
    static size_t runOwn(const std::vector<detail::LiveEntry>& live, size_t at, size_t end) {
        for (; at < end && live[at].run == &runOwn<hook>; ++at) {
            Component* c = live[at].component;
            if (!c || !c->receivesFrames()) continue;
            assert(typeid(*c) == typeid(Self) && "a component type derives from Behaviour<Self>");
            Self& self = static_cast<Self&>(*c);
            if constexpr (hook == detail::kFixedUpdateHook) self.Self::fixedUpdate();
            if constexpr (hook == detail::kUpdateHook) self.Self::update();
            if constexpr (hook == detail::kLateUpdateHook) self.Self::lateUpdate();
        }
        return at;
    }
    detail::HookRunner hookRunner(detail::Hook hook) const override {
        if (hook == detail::kFixedUpdateHook) return &runOwn<detail::kFixedUpdateHook>;
        if (hook == detail::kUpdateHook) return &runOwn<detail::kUpdateHook>;
        if (hook == detail::kLateUpdateHook) return &runOwn<detail::kLateUpdateHook>;
        return nullptr;
    }

    using FrameCallback = void (Component::*)();
    using PointerCallback = void (Component::*)(const PointerEvent&);
    unsigned hooks() const override {
        unsigned hooks = 0;
        if (!std::is_same_v<decltype(&Self::fixedUpdate), FrameCallback>) hooks |= 1u << detail::kFixedUpdateHook;
        if (!std::is_same_v<decltype(&Self::update), FrameCallback>) hooks |= 1u << detail::kUpdateHook;
        if (!std::is_same_v<decltype(&Self::lateUpdate), FrameCallback>) hooks |= 1u << detail::kLateUpdateHook;
        if (!std::is_same_v<decltype(&Self::onPointerDown), PointerCallback> ||
            !std::is_same_v<decltype(&Self::onPointerUp), PointerCallback> ||
            !std::is_same_v<decltype(&Self::onPointerEnter), PointerCallback> ||
            !std::is_same_v<decltype(&Self::onPointerExit), PointerCallback> ||
            !std::is_same_v<decltype(&Self::onPointerClick), PointerCallback>)
            hooks |= 1u << detail::kPointerHook;
        return hooks;
    }
};

} // namespace vv
