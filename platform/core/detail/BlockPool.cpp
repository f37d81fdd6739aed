#include "platform/core/detail/BlockPool.h"

#include <vector>

namespace vv::detail {
namespace {

constexpr std::size_t kGranule = alignof(std::max_align_t);
constexpr std::size_t kLargestBlock = 512;
constexpr std::size_t kSizes = kLargestBlock / kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct Size {
    FreeBlock* free = nullptr;
    char* fresh = nullptr;
    char* freshEnd = nullptr;
};

struct Pool {
    Size sizes[kSizes];
    std::vector<void*> slabs;
};

// Never freed: entities held by objects with static storage may go after the thread's own.
constinit thread_local Pool* t_pool = nullptr;

Pool& pool() {
    if (!t_pool) t_pool = new Pool;
    return *t_pool;
}

bool pooled(std::size_t bytes) { return kPooled && bytes > 0 && bytes <= kLargestBlock; }

} // namespace

void* allocateBlock(std::size_t bytes) {
    if (!pooled(bytes)) return ::operator new(bytes);
    const std::size_t index = (bytes - 1) / kGranule;
    Size& size = pool().sizes[index];
    if (FreeBlock* block = size.free) {
        size.free = block->next;
        return block;
    }
    const std::size_t blockBytes = (index + 1) * kGranule;
    if (size.fresh == nullptr || static_cast<std::size_t>(size.freshEnd - size.fresh) < blockBytes) {
        size.fresh = static_cast<char*>(::operator new(kSlabBytes));
        pool().slabs.push_back(size.fresh);
        size.freshEnd = size.fresh + kSlabBytes;
    }
    void* block = size.fresh;
    size.fresh += blockBytes;
    return block;
}

void freeBlock(void* block, std::size_t bytes) {
    if (!block) return;
    if (!pooled(bytes)) {
        ::operator delete(block, bytes);
        return;
    }
    Size& size = pool().sizes[(bytes - 1) / kGranule];
    size.free = new (block) FreeBlock{size.free};
}

} // namespace vv::detail
