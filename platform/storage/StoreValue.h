#pragma once
// A stored setting's value (int, float or string) and the result of opening a store.
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace vv {

using StoreValue = std::variant<int, float, std::string>;

// What open() of a store hands back: the store, or the reason it could not be opened.
template <typename Store>
struct OpenResult {
    std::unique_ptr<Store> store;
    std::string error;

    explicit operator bool() const { return store != nullptr; }
};

} // namespace vv
