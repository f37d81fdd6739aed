#include "platform/core/Ref.h"

namespace vv {
namespace {
thread_local CloneRemap::Map* t_activeRemap = nullptr;
}

CloneRemap::CloneRemap(Map& map) : m_previous(t_activeRemap) { t_activeRemap = &map; }

CloneRemap::~CloneRemap() { t_activeRemap = m_previous; }

const std::shared_ptr<EntityLife>* CloneRemap::lookup(const EntityLife* source) {
    if (!t_activeRemap) return nullptr;
    auto it = t_activeRemap->find(source);
    return it == t_activeRemap->end() ? nullptr : &it->second;
}

} // namespace vv
