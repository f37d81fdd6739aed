#pragma once
// Memory for the engine's small and numerous objects (components, scene objects, the life
// blocks their Refs share): blocks of one size come from shared slabs and go back to a free
// list of that size. A frame's walk over components then reads memory that lies together,
// and making and freeing a clone stays out of the general allocator. Blocks belong to the
// thread that made them, like the entities in them; when the thread ends, its pool passes to
// the next thread that needs one. Builds with AddressSanitizer use the
// general allocator, so that a freed entity is still caught when something reads it.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace vv::detail {

void* allocateBlock(std::size_t bytes);
void freeBlock(void* block, std::size_t bytes);

// Gives a class (and its derived classes) pooled allocation.
struct PooledAllocation {
    static void* operator new(std::size_t bytes) { return allocateBlock(bytes); }
    static void operator delete(void* block, std::size_t bytes) { freeBlock(block, bytes); }
    // Types aligned beyond what the pool gives use the general allocator.
    static void* operator new(std::size_t bytes, std::align_val_t align) { return ::operator new(bytes, align); }
    static void operator delete(void* block, std::size_t bytes, std::align_val_t align) {
        ::operator delete(block, bytes, align);
    }
};

// The same for the element storage of small lists (an object's children and components).
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(allocateBlock(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) { freeBlock(block, count * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const {
        return true;
    }
};

// The owning lists of scene objects and components.
template <class T>
using OwnedList = std::vector<std::unique_ptr<T>, BlockAllocator<std::unique_ptr<T>>>;

} // namespace vv::detail
