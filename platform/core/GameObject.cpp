/*
 * Keeps the tree of scene objects and tells the engine when it changes. An object is owned by one
 * list, its parent's children or the scene's roots, and its parent pointer only refers back.
 * Moving an object transfers the owning pointer and reports hierarchyEdited. Calls that may change
 * activity compare activeInHierarchy before and after, and notify the engine only on a difference.
 * Component queries share a per-type cache, cleared when a component is attached or destroyed.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace vv {

GameObject::GameObject(std::string name, Scene& scene) : m_name(std::move(name)), m_scene(&scene), m_transform(*this) {
    engine().hierarchyEdited();
}

GameObject::~GameObject() {
    // Components go before children so that a component may still look at its children.
    while (!m_components.empty()) {
        // The cache holds raw pointers, and a lookup made while one component is destroyed can
        // refill it, so it is cleared on every turn.
        forgetComponentLookups();
        m_components.pop_back();
    }
    while (!m_children.empty()) m_children.pop_back();
}

Engine& GameObject::engine() const { return m_scene->engine(); }

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    // Even with every flag up to the root set, an object counts as inactive unless its scene is
    // live.
    return m_scene->isLive();
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    const bool was = activeInHierarchy();
    m_activeSelf = active;
    // Under an inactive parent both answers are false: the flag changes but the engine is not
    // told.
    const bool now = activeInHierarchy();
    if (!was && now) engine().objectActivated(*this);
    if (was && !now) engine().objectDeactivated(*this);
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> list;
    list.reserve(m_children.size());
    for (const auto& c : m_children) list.push_back(c.get());
    return list;
}

int GameObject::siblingIndex() const {
    const auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& siblings = m_parent ? m_parent->m_children : m_scene->m_roots;
    const int from = siblingIndex();
    if (from < 0) return;
    engine().hierarchyEdited();
    auto self = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // Clamped after the removal, so index is the final position: in A B C D, moving A to 2 leaves
    // B C D and inserts before D, giving B C A D. Too large an index means last.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + to, std::move(self));
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        // The first match on each level is final: for "a/b", if the first child "a" has no "b", a
        // second "a" is not tried. Empty parts are skipped, so "a//b" equals "a/b".
        for (const auto& c : at->m_children)
            if (c->m_name == part && !c->m_destroyPending) {
                next = c.get();
                break;
            }
        at = next;
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = m_parent; o; o = o->m_parent)
        if (o == &ancestor) return true;
    return false;
}

std::string GameObject::path() const {
    return m_parent ? m_parent->path() + "/" + m_name : m_name;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    assert(parent != this && !(parent && parent->isChildOf(*this)) && "a parent cannot be its own descendant");
    if (parent == m_parent) return;
    const bool was = activeInHierarchy();
    // The world pose is read while the old parent is still linked; afterwards it would come out
    // relative to the new one.
    const Vector3 worldPosition = m_transform.position();
    const Quaternion worldRotation = m_transform.rotation();
    const Vector3 worldScale = m_transform.lossyScale();

    std::unique_ptr<GameObject> self = m_parent ? m_parent->detachChild(*this) : m_scene->releaseRoot(*this);
    m_parent = parent;
    editClock::tick();
    engine().hierarchyEdited();
    if (parent) {
        if (&parent->scene() != m_scene) parent->scene().assignScene(*this);
        parent->m_children.push_back(std::move(self));
    } else {
        m_scene->adoptRoot(std::move(self));
    }

    if (worldPositionStays) {
        m_transform.setPosition(worldPosition);
        m_transform.setRotation(worldRotation);
        const Vector3 parentScale = parent ? parent->transform().lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 2 becomes local 3. A parent axis of 0 gives 0
        // instead of a division by zero.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        m_transform.setLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                   safeDiv(worldScale.z, parentScale.z)});
    }
    const bool now = activeInHierarchy();
    if (!was && now) engine().objectActivated(*this);
    if (was && !now) engine().objectDeactivated(*this);
}

// Each hit is stored as cast returned it, already adjusted to the asked type, so it may only be
// cast back to that type. The returned reference lasts until another type is looked up on this
// object or the cache is cleared.
const std::vector<void*>& GameObject::componentsOfType(const std::type_info& type, void* (*cast)(Component*)) const {
    for (const TypeLookup& lookup : m_lookups)
        if (lookup.type == &type) return lookup.hits;
    TypeLookup& lookup = m_lookups.emplace_back(TypeLookup{&type, {}});
    for (const auto& c : m_components)
        if (void* hit = cast(c.get()); hit && !c->m_destroyPending) lookup.hits.push_back(hit);
    return lookup.hits;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_gameObject = this;
    m_components.push_back(std::move(component));
    forgetComponentLookups();
    engine().hierarchyEdited();
    engine().componentAttached(c);
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject& child) {
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
        if (it->get() == &child) {
            // Ownership leaves the slot before the erase, which would otherwise destroy the child.
            auto owned = std::move(*it);
            m_children.erase(it);
            owned->m_parent = nullptr;
            return owned;
        }
    return nullptr;
}

} // namespace vv
