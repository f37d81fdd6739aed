#pragma once
// Scene objects: a name, a tag, a layer, active-self and active-in-hierarchy, a parent with
// ordered children, a transform and components. Objects are owned by their parent or, at the
// root, by their scene; create them through Scene::createObject or Engine::instantiate.
// Activation changes run the component lifecycle at once (see Component.h).
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace vv {

class Scene;

class GameObject : public Entity {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer) {
        m_layer = layer;
        editClock::tick();
    }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool isDestroyed() const { return m_destroyPending; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene& scene() const { return *m_scene; }
    Engine& engine() const;

    GameObject* parent() const { return m_parent; }
    size_t childCount() const { return m_children.size(); }
    GameObject& child(size_t index) const { return *m_children.at(index); }
    // Direct children in order; do not keep the list across frames.
    std::vector<GameObject*> children() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // A direct child by name, or a path of names "a/b/c" below this object; inactive ones too.
    GameObject* find(std::string_view path) const;
    // Re-parents (nullptr: to the scene root). Keeps the world pose unless told otherwise.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    bool isChildOf(const GameObject& ancestor) const;
    // The path of names from the root, "Canvas/Popup/Play".
    std::string path() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        const std::vector<void*>& hits = componentsOfType(typeid(T), &castTo<T>);
        return hits.empty() ? nullptr : static_cast<T*>(hits.front());
    }
    template <class T>
    std::vector<T*> getComponents() const {
        const std::vector<void*>& hits = componentsOfType(typeid(T), &castTo<T>);
        std::vector<T*> found;
        found.reserve(hits.size());
        for (void* hit : hits) found.push_back(static_cast<T*>(hit));
        return found;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& c : m_children)
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const detail::OwnedList<Component>& components() const { return m_components; }

private:
    friend class Scene;
    friend class Engine;
    friend class Cloner;

    template <class T>
    void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (void* hit : componentsOfType(typeid(T), &castTo<T>)) found.push_back(static_cast<T*>(hit));
        for (const auto& c : m_children) c->collectInChildren(found, includeInactive);
    }
    template <class T>
    static void* castTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    // The components (not being destroyed) that are a type, remembered per type until the
    // object's components change: UI and physics ask the same objects every frame.
    const std::vector<void*>& componentsOfType(const std::type_info& type, void* (*cast)(Component*)) const;
    void forgetComponentLookups() const { m_lookups.clear(); }
    void attach(std::unique_ptr<Component> component);
    std::unique_ptr<GameObject> detachChild(GameObject& child);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroyPending = false;
    Scene* m_scene;
    GameObject* m_parent = nullptr;
    Transform m_transform;
    detail::OwnedList<GameObject> m_children;
    detail::OwnedList<Component> m_components;
    struct TypeLookup {
        const std::type_info* type;
        std::vector<void*> hits;
    };
    mutable std::vector<TypeLookup> m_lookups;
};

} // namespace vv
