#pragma once
// Weak references to engine entities (scene objects and components). A Ref reads as none once
// its target is destroyed. Copying a Ref while a clone is being made remaps it onto the copy of
// its target, which is how cloned templates keep references inside themselves. Entities and
// their Refs belong to the engine's thread: the shared count is not atomic.
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/detail/BlockPool.h"
#include "platform/core/detail/Borrowed.h"

namespace vv {

class Entity;
class CloneRemap;

// Shared by an entity and every Ref to it; cleared when the entity dies, freed with its last
// holder.
struct EntityLife {
    Entity* entity = nullptr;
    unsigned holders = 0;
    // While a clone is made (by `remap`): the life the copy of this entity takes.
    EntityLife* copy = nullptr;
    const CloneRemap* remap = nullptr;

    static void* operator new(std::size_t bytes) { return detail::allocateBlock(bytes); }
    static void operator delete(void* block, std::size_t bytes) { detail::freeBlock(block, bytes); }
};

namespace detail {
inline EntityLife* hold(EntityLife* life) {
    if (life) ++life->holders;
    return life;
}
inline void release(EntityLife* life) {
    if (life && --life->holders == 0) delete life;
}
} // namespace detail

// Base of GameObject and Component: carries the life block that Refs share.
class Entity : public detail::PooledAllocation {
public:
    Entity() : m_life(new EntityLife{this, 1}) {}
    // A copy made during a clone takes the life that Refs to its source are remapped to.
    Entity(const Entity& source);
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() {
        m_life->entity = nullptr;
        detail::release(m_life);
    }

    EntityLife& life() const { return *m_life; }

private:
    EntityLife* m_life;
};

// Active while a clone copies a hierarchy: maps each source entity's life to its copy's.
// Remaps nest; the innermost one alone is seen.
class CloneRemap {
public:
    // What a remap noted of one source, to undo when it ends.
    struct Mark {
        EntityLife* source;
        EntityLife* copy;
        // What the source carried before, from an outer remap.
        EntityLife* outerCopy;
        const CloneRemap* outerRemap;
    };

    // Keeps its marks in the room of spare while it lasts (see detail::Borrowed).
    explicit CloneRemap(std::vector<Mark>& spare);
    ~CloneRemap();
    CloneRemap(const CloneRemap&) = delete;
    CloneRemap& operator=(const CloneRemap&) = delete;

    // Refs to source become Refs to copy.
    void map(const Entity& source, const Entity& copy);
    // Refs to source become Refs to the copy a later Entity copy constructor makes of it.
    void mapToLaterCopy(const Entity& source);

    // The life a Ref to source is remapped to, or source when the active remap has none.
    static EntityLife* remapped(EntityLife* source);

private:
    void mark(EntityLife& source, EntityLife* copy);

    detail::Borrowed<Mark> m_marks;
    CloneRemap* m_previous;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_life(target ? detail::hold(&target->life()) : nullptr) {}
    Ref(T& target) : m_life(detail::hold(&target.life())) {}
    Ref(const Ref& other) : m_life(detail::hold(CloneRemap::remapped(other.m_life))) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : m_life(detail::hold(CloneRemap::remapped(other.m_life))) {}
    Ref(Ref&& other) noexcept : m_life(std::exchange(other.m_life, nullptr)) {}
    Ref& operator=(const Ref& other) {
        EntityLife* life = detail::hold(CloneRemap::remapped(other.m_life));
        detail::release(m_life);
        m_life = life;
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            detail::release(m_life);
            m_life = std::exchange(other.m_life, nullptr);
        }
        return *this;
    }
    ~Ref() { detail::release(m_life); }

    T* get() const { return m_life && m_life->entity ? static_cast<T*>(m_life->entity) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        detail::release(m_life);
        m_life = nullptr;
    }

private:
    template <class U>
    friend class Ref;

    EntityLife* m_life = nullptr;
};

} // namespace vv
