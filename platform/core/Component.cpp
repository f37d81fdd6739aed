/*
 * Implements the parts of Component that need its object and the engine: reporting enable changes,
 * starting and stopping routines, and the frame runners that call through the virtual table. The
 * engine gets a runner from hookRunner and stores it in the live entries, which the runner then
 * walks.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vv {

Transform& Component::transform() const { return m_gameObject->transform(); }

Engine& Component::engine() const { return m_gameObject->engine(); }

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // A component not yet on an object just keeps the flag.
    if (m_gameObject) engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyPending && m_gameObject && m_gameObject->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || m_destroyPending) {
        log::warning("a routine cannot start on an inactive object: " + (m_gameObject ? m_gameObject->path() : ""));
        return {};
    }
    return engine().routines().start(this, std::move(routine));
}

void Component::stopAllRoutines() { engine().routines().stopOwnedBy({this}); }

template <detail::Hook hook>
size_t Component::runVirtual(const std::vector<detail::LiveEntry>& live, size_t at, size_t end) {
    // Stops at the first entry with a different runner and returns its index, so the caller can
    // continue there. For two entries with this runner followed by another kind, a start at 0
    // returns 2.
    for (; at < end && live[at].run == &runVirtual<hook>; ++at) {
        Component* c = live[at].component;
        if (c && c->receivesFrames()) callVirtual<hook>(*c);
    }
    return at;
}

detail::HookRunner Component::hookRunner(detail::Hook hook) const {
    if (hook == detail::kFixedUpdateHook) return &runVirtual<detail::kFixedUpdateHook>;
    if (hook == detail::kUpdateHook) return &runVirtual<detail::kUpdateHook>;
    if (hook == detail::kLateUpdateHook) return &runVirtual<detail::kLateUpdateHook>;
    return nullptr;
}

std::string Component::typeName() const {
    // typeid of the dereferenced object gives the most derived type, not Component.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Keeps what follows the last "::", so "vv::Rigidbody" becomes "Rigidbody".
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

} // namespace vv
