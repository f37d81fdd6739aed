/*
 * Redirects references while a hierarchy is cloned. The active remap notes on each source's life
 * which life its copy takes; copied Refs and entities look it up there, and ending the remap
 * restores the former notes.
 */
#include "platform/core/Ref.h"

namespace vv {
namespace {
thread_local CloneRemap* t_activeRemap = nullptr;
}

Entity::Entity(const Entity& source) {
    EntityLife* copy = CloneRemap::remapped(source.m_life);
    // Unmapped sources, and copies whose life already has an entity, get a fresh life, so two
    // entities never share one.
    if (copy == source.m_life || copy->entity) copy = new EntityLife;
    copy->entity = this;
    m_life = detail::hold(copy);
}

CloneRemap::CloneRemap(std::vector<Mark>& spare) : m_marks(spare), m_previous(t_activeRemap) { t_activeRemap = this; }

CloneRemap::~CloneRemap() {
    // Restored innermost last, so that a source marked twice gets back what it had first.
    for (auto it = m_marks->rbegin(); it != m_marks->rend(); ++it) {
        it->source->copy = it->outerCopy;
        it->source->remap = it->outerRemap;
        detail::release(it->source);
        detail::release(it->copy);
    }
    t_activeRemap = m_previous;
}

void CloneRemap::mark(EntityLife& source, EntityLife* copy) {
    m_marks->push_back({detail::hold(&source), detail::hold(copy), source.copy, source.remap});
    source.copy = copy;
    source.remap = this;
}

void CloneRemap::map(const Entity& source, const Entity& copy) { mark(source.life(), &copy.life()); }

// This life has no entity yet; Refs remapped to it read as none until the copy constructor claims
// it.
void CloneRemap::mapToLaterCopy(const Entity& source) { mark(source.life(), new EntityLife); }

EntityLife* CloneRemap::remapped(EntityLife* source) {
    if (source && t_activeRemap && source->remap == t_activeRemap) return source->copy;
    return source;
}

} // namespace vv
