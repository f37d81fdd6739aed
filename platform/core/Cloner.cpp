// Cloning of a hierarchy: objects first, then components copied with every reference to an
// entity inside the copied hierarchy remapped onto its copy.
#include "platform/core/Engine.h"

namespace vv {

// Works in two passes because a component may refer to an object that comes later in the tree. The
// first pass builds the objects and records what maps to what; the second clones components once
// every target object exists.
class Cloner {
public:
    static std::unique_ptr<GameObject> cloneTree(const GameObject& source, Scene& scene) {
        // Declared here so that it outlives both passes; the second pass needs the mapping while
        // components are cloned.
        CloneRemap remap(scene.engine().m_cloneScratch);
        auto root = copyObjects(source, scene, remap);
        copyComponents(source, *root);
        return root;
    }

    static GameObject& place(Engine& engine, const GameObject& source, GameObject* parent, const Vector3* position,
                             const Quaternion* rotation) {
        Scene& scene = parent ? parent->scene() : engine.activeScene();
        std::unique_ptr<GameObject> copy = cloneTree(source, scene);
        // Taken before the pointer is moved away; the object itself stays at the same address.
        GameObject& ref = *copy;
        ref.m_name = source.name() + "(Clone)";
        if (parent) {
            // The local pose is left as copied, so the copy sits under the new parent as the
            // source sat under its own.
            ref.m_parent = parent;
            parent->m_children.push_back(std::move(copy));
        } else {
            // Without a parent, local and world pose are the same, so the source's world pose is
            // used. A source at local x 1 under an unrotated, unscaled parent at x 5 gives a copy
            // at x 6.
            ref.m_transform.setLocalPosition(source.transform().position());
            ref.m_transform.setLocalRotation(source.transform().rotation());
            ref.m_transform.setLocalScale(source.transform().lossyScale());
            scene.adoptRoot(std::move(copy));
        }
        // Applied after attaching, so a given position or rotation replaces the one set above.
        if (position) ref.m_transform.setPosition(*position);
        if (rotation) ref.m_transform.setRotation(*rotation);
        // Comes last, when the tree is complete, attached and posed. A copy that is inactive, or
        // under an inactive parent, is not announced.
        if (ref.activeInHierarchy()) engine.objectActivated(ref);
        return ref;
    }

private:
    static std::unique_ptr<GameObject> copyObjects(const GameObject& source, Scene& scene, CloneRemap& remap) {
        auto copy = std::make_unique<GameObject>(source.m_name, scene);
        copy->m_tag = source.m_tag;
        copy->m_layer = source.m_layer;
        copy->m_activeSelf = source.m_activeSelf;
        copy->m_transform.setLocalPosition(source.m_transform.localPosition());
        copy->m_transform.setLocalRotation(source.m_transform.localRotation());
        copy->m_transform.setLocalScale(source.m_transform.localScale());
        remap.map(source, *copy);
        for (const auto& component : source.m_components) remap.mapToLaterCopy(*component);
        copy->m_children.reserve(source.m_children.size());
        for (const auto& child : source.m_children) {
            // Must skip the same children as copyComponents, which pairs sources with copies by
            // position.
            if (child->m_destroyPending) continue;
            auto childCopy = copyObjects(*child, scene, remap);
            childCopy->m_parent = copy.get();
            copy->m_children.push_back(std::move(childCopy));
        }
        return copy;
    }

    // Object by object in the order they were copied; to's children are the copies of from's
    // children that were not being destroyed.
    static void copyComponents(const GameObject& from, GameObject& to) {
        to.m_components.reserve(from.m_components.size());
        for (const auto& component : from.m_components) {
            if (component->m_destroyPending) continue;
            std::unique_ptr<Component> copy = component->cloneComponent();
            // The copy constructor of Component does not carry the owner over, so it is null until
            // set here.
            copy->m_gameObject = &to;
            to.m_components.push_back(std::move(copy));
            to.forgetComponentLookups();
        }
        size_t copied = 0;
        // The index advances only for children that were copied. With three children and the
        // second being destroyed, the first pairs with copy 0 and the third with copy 1.
        for (const auto& child : from.m_children)
            if (!child->m_destroyPending) copyComponents(*child, *to.m_children[copied++]);
    }
};

GameObject& Engine::instantiate(const GameObject& source, GameObject* parent) {
    return Cloner::place(*this, source, parent, nullptr, nullptr);
}

GameObject& Engine::instantiate(const GameObject& source, Vector3 position, Quaternion rotation, GameObject* parent) {
    return Cloner::place(*this, source, parent, &position, &rotation);
}

} // namespace vv
