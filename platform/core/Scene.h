#pragma once
// A scene: a named set of root objects. Live scenes run the lifecycle of their objects; the
// template store is a scene that is not live, so templates kept there get no callbacks until
// cloned into a live scene. Scenes are built by code (see Engine::registerScene).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/detail/BlockPool.h"

namespace vv {

class Engine;
class GameObject;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }
    bool isLive() const { return m_live; }
    Engine& engine() const { return *m_engine; }

    // A new active object at the root, or under parent (local pose zero).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    std::vector<GameObject*> rootObjects() const;
    size_t rootCount() const { return m_roots.size(); }

private:
    friend class GameObject;
    friend class Engine;
    friend class Cloner;

    void assignScene(GameObject& object);
    void adoptRoot(std::unique_ptr<GameObject> object, int index = -1);
    std::unique_ptr<GameObject> releaseRoot(GameObject& object);

    Engine* m_engine;
    std::string m_name;
    int m_buildIndex;
    bool m_live;
    detail::OwnedList<GameObject> m_roots;
};

} // namespace vv
