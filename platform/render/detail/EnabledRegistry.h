#pragma once
// The enabled components of one type, in the order they were enabled, so that drawing walks
// them each frame without searching the scene. A type adds itself in onEnable and removes
// itself in onDisable and in its destructor (in case it dies without being disabled).
#include <algorithm>
#include <vector>

namespace vv {

template <class T>
class EnabledRegistry {
public:
    static const std::vector<T*>& all() { return items(); }
    static void add(T& item) {
        std::vector<T*>& list = items();
        if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
    }
    static void remove(T& item) { std::erase(items(), &item); }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

} // namespace vv
