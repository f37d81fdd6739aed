#pragma once
// A list that borrows the room of a spare one its owner keeps, for as long as it lives, so
// that a call made every time (activation, destruction, cloning) allocates nothing once the
// room has grown. A nested call finds the room taken and grows its own.
#include <vector>

namespace vv::detail {

template <class T>
class Borrowed {
public:
    explicit Borrowed(std::vector<T>& spare) : m_spare(spare) { m_list.swap(spare); }
    ~Borrowed() {
        m_list.clear();
        if (m_list.capacity() > m_spare.capacity()) m_list.swap(m_spare);
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;

    std::vector<T>& operator*() { return m_list; }
    std::vector<T>* operator->() { return &m_list; }

private:
    std::vector<T>& m_spare;
    std::vector<T> m_list;
};

} // namespace vv::detail
