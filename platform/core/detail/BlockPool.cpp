#include "platform/core/detail/BlockPool.h"

#include <mutex>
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
    Pool* nextSpare = nullptr;
};

// A pool is never freed: entities held by objects with static storage may go after their
// thread. When a thread ends its pool waits here for the next thread, which takes over its
// slabs and free lists; each thread that made an engine used to keep its memory for good.
constinit std::mutex g_spareLock;
constinit Pool* g_spare = nullptr;

constinit thread_local Pool* t_pool = nullptr;
constinit thread_local bool t_ended = false;

// Hands the thread's pool on when the thread ends. A block freed after that stays unused in
// its slab: the pool may already be another thread's.
struct HandOnAtExit {
    ~HandOnAtExit() {
        const std::lock_guard hold(g_spareLock);
        t_pool->nextSpare = g_spare;
        g_spare = t_pool;
        t_pool = nullptr;
        t_ended = true;
    }
};

Pool* takePool() {
    if (t_ended) return new Pool; // a thread in its last destructors: kept as before, for good
    thread_local HandOnAtExit handOn;
    const std::lock_guard hold(g_spareLock);
    Pool* p = g_spare;
    if (!p) return new Pool;
    g_spare = p->nextSpare;
    p->nextSpare = nullptr;
    return p;
}

Pool& pool() {
    if (!t_pool) t_pool = takePool();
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
    if (!t_pool) return; // the thread's pool was handed on
    Size& size = t_pool->sizes[(bytes - 1) / kGranule];
    size.free = new (block) FreeBlock{size.free};
}

} // namespace vv::detail
