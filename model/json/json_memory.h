#pragma once
// Memory for the nodes of the program's JSON values. A session holds tens of
// thousands of small records, each a handful of allocations of a few sizes (an
// object's member vector, a string value, a list); the general allocator's
// bookkeeping cost more than building the records, and reusing its freed
// blocks scattered the next session's records over memory.
//
// Small blocks come from 64 KiB chunks that each serve one size: a chunk hands
// out its freed blocks first, then new ones from its unused end, and a chunk
// whose blocks have all come back is reused from its start for any size — so
// a session that replaces another is laid out as densely as the first.
// Chunks belong to the thread that took them; a block freed by another thread
// is not reused (nothing here does that). Larger blocks go to operator new.
// Sanitizer builds take every block from operator new, so that the sanitizers
// see each one.
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define KIVORA_JSON_PLAIN_MEMORY 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KIVORA_JSON_PLAIN_MEMORY 1
#endif

namespace kivora::json_memory {

inline constexpr std::size_t kGranule = 16;
inline constexpr std::size_t kLargestPooled = 512;
inline constexpr std::size_t kClasses = kLargestPooled / kGranule;
inline constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct ThreadPools;

// At the start of every chunk, which is aligned to its size.
struct alignas(kGranule) Chunk {
    FreeBlock* free = nullptr; // freed blocks of this chunk
    char* bump = nullptr;      // the unused rest: bump .. end
    char* end = nullptr;
    std::uint32_t live = 0;    // blocks handed out and not yet back
    std::uint32_t cls = 0;
    Chunk* prev = nullptr;     // in its class's list of chunks with room
    Chunk* next = nullptr;
    bool listed = false;
    ThreadPools* owner = nullptr;
};

// Zero at the start of every thread; no constructor, so that reaching it
// costs no initialisation check.
struct ThreadPools {
    Chunk* current[kClasses];  // where each size allocates now
    Chunk* withRoom[kClasses]; // other chunks of the size with freed blocks
    Chunk* empty;              // chunks without live blocks, for any size (linked by next)
    std::size_t emptyCount;
};

extern thread_local ThreadPools t_pools;

// The slow paths: another chunk for the size; a chunk that is not current.
void* allocateSlow(std::size_t cls);
void deallocateSlow(Chunk* chunk, FreeBlock* block);

inline Chunk* chunkOf(void* p)
{
    return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(p) & ~(std::uintptr_t(kChunkBytes) - 1));
}

inline void* allocate(std::size_t bytes)
{
#ifndef KIVORA_JSON_PLAIN_MEMORY
    if (bytes - 1 < kLargestPooled) { // also sends 0 to operator new
        const std::size_t cls = (bytes - 1) / kGranule;
        if (Chunk* chunk = t_pools.current[cls]) {
            if (FreeBlock* block = chunk->free) {
                chunk->free = block->next;
                // Freed blocks are cold: the next one is fetched while this is used.
                __builtin_prefetch(chunk->free, 1);
                ++chunk->live;
                return block;
            }
            const std::size_t size = (cls + 1) * kGranule;
            if (static_cast<std::size_t>(chunk->end - chunk->bump) >= size) {
                void* block = chunk->bump;
                chunk->bump += size;
                ++chunk->live;
                return block;
            }
        }
        return allocateSlow(cls);
    }
#endif
    return ::operator new(bytes);
}

inline void deallocate(void* p, std::size_t bytes) noexcept
{
#ifndef KIVORA_JSON_PLAIN_MEMORY
    if (bytes - 1 < kLargestPooled) {
        Chunk* chunk = chunkOf(p);
        auto* block = static_cast<FreeBlock*>(p);
        if (chunk == t_pools.current[chunk->cls] && chunk->live > 1) {
            block->next = chunk->free;
            chunk->free = block;
            --chunk->live;
            return;
        }
        deallocateSlow(chunk, block);
        return;
    }
#endif
    (void)bytes;
    ::operator delete(p);
}

// The allocator of the program's JSON type: stateless, all instances equal.
template <class T>
struct NodeAllocator {
    using value_type = T;

    NodeAllocator() noexcept = default;
    template <class U>
    NodeAllocator(const NodeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= kGranule, "pooled blocks are aligned to 16 bytes");
        return static_cast<T*>(json_memory::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { json_memory::deallocate(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const NodeAllocator<U>&) const noexcept { return true; }
};

} // namespace kivora::json_memory
