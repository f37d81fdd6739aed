#pragma once
// Weak references to engine entities (scene objects and components). A Ref reads as none once
// its target is destroyed. Copying a Ref while a clone is being made remaps it onto the copy of
// its target, which is how cloned templates keep references inside themselves.
#include <memory>
#include <unordered_map>

namespace vv {

class Entity;

// Shared by an entity and every Ref to it; cleared when the entity dies.
struct EntityLife {
    Entity* entity = nullptr;
};

// Base of GameObject and Component: carries the life block that Refs share.
class Entity {
public:
    Entity() : m_life(std::make_shared<EntityLife>(EntityLife{this})) {}
    Entity(const Entity&) : Entity() {}
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() { m_life->entity = nullptr; }

    const std::shared_ptr<EntityLife>& life() const { return m_life; }

protected:
    friend class Cloner;
    // Clones take the life block that references were remapped to before the copy existed.
    void adoptLife(std::shared_ptr<EntityLife> life) {
        m_life->entity = nullptr;
        m_life = std::move(life);
        m_life->entity = this;
    }

private:
    std::shared_ptr<EntityLife> m_life;
};

// Active while a clone copies a hierarchy: maps each source entity's life to its copy's.
class CloneRemap {
public:
    using Map = std::unordered_map<const EntityLife*, std::shared_ptr<EntityLife>>;
    explicit CloneRemap(Map& map);
    ~CloneRemap();
    CloneRemap(const CloneRemap&) = delete;
    CloneRemap& operator=(const CloneRemap&) = delete;

    static const std::shared_ptr<EntityLife>* lookup(const EntityLife* source);

private:
    Map* m_previous;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_life(target ? target->life() : nullptr) {}
    Ref(T& target) : m_life(target.life()) {}
    Ref(const Ref& other) : m_life(remapped(other.m_life)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_life(remapped(other.m_life)) {}
    Ref& operator=(const Ref& other) {
        m_life = remapped(other.m_life);
        return *this;
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    T* get() const { return m_life && m_life->entity ? static_cast<T*>(m_life->entity) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { m_life.reset(); }

private:
    template <class U>
    friend class Ref;

    static std::shared_ptr<EntityLife> remapped(const std::shared_ptr<EntityLife>& life) {
        if (life) {
            if (const auto* mapped = CloneRemap::lookup(life.get())) return *mapped;
        }
        return life;
    }

    std::shared_ptr<EntityLife> m_life;
};

} // namespace vv
