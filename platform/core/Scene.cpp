/*
 * Owns the root objects of a scene and keeps each object's parent and scene pointers in step with
 * the list that owns it. New objects are linked in before the engine hears of them, and whole
 * hierarchies move between owners as a unique_ptr through releaseRoot and adoptRoot.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace vv {

Scene::Scene(Engine& engine, std::string name, int buildIndex, bool live)
    : m_engine(&engine), m_name(std::move(name)), m_buildIndex(buildIndex), m_live(live) {}

// Destroys roots from the last to the first, an order the vector's own destructor does not
// promise.
Scene::~Scene() {
    while (!m_roots.empty()) m_roots.pop_back();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    // A parent's scene wins over this one, so the new object may belong to another scene.
    Scene& home = parent ? parent->scene() : *this;
    auto object = std::make_unique<GameObject>(std::move(name), home);
    GameObject& ref = *object;
    if (parent) {
        object->m_parent = parent;
        parent->m_children.push_back(std::move(object));
    } else {
        m_roots.push_back(std::move(object));
    }
    if (ref.activeInHierarchy()) m_engine->objectActivated(ref);
    return ref;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(m_roots.size());
    for (const auto& r : m_roots) roots.push_back(r.get());
    return roots;
}

void Scene::assignScene(GameObject& object) {
    object.m_scene = this;
    for (const auto& c : object.m_children) assignScene(*c);
}

// With three roots, index 1 inserts before the second, while -1 or 3 appends.
void Scene::adoptRoot(std::unique_ptr<GameObject> object, int index) {
    m_engine->hierarchyEdited();
    object->m_parent = nullptr;
    assignScene(*object);
    if (index < 0 || index >= static_cast<int>(m_roots.size()))
        m_roots.push_back(std::move(object));
    else
        m_roots.insert(m_roots.begin() + index, std::move(object));
}

std::unique_ptr<GameObject> Scene::releaseRoot(GameObject& object) {
    for (auto it = m_roots.begin(); it != m_roots.end(); ++it)
        if (it->get() == &object) {
            // Moved out first, as erasing a filled slot would destroy the object.
            auto owned = std::move(*it);
            m_roots.erase(it);
            return owned;
        }
    return nullptr;
}

} // namespace vv
