#pragma once
// The enabled components of one type, in the order they were enabled, so that drawing walks
// them each frame without searching the scene. A type adds itself in onEnable and removes
// itself in onDisable and in its destructor (in case it dies without being disabled). The
// list belongs to the current engine; without one it is empty.
#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"

namespace vv {

template <class T>
class EnabledRegistry {
public:
    static const std::vector<T*>& all() {
        static const std::vector<T*> none;
        return Engine::exists() ? items() : none;
    }
    static void add(T& item) {
        std::vector<T*>& list = items();
        if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
    }
    static void remove(T& item) {
        if (Engine::exists()) std::erase(items(), &item);
    }

private:
    struct List {
        std::vector<T*> items;
    };
    static std::vector<T*>& items() { return Engine::current().state<List>().items; }
};

} // namespace vv
