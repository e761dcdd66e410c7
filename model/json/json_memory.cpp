#include "model/json/json_memory.h"

#include <cstdlib>

namespace kivora::json_memory {

thread_local ThreadPools t_pools;

namespace {

// Empty chunks kept for reuse; more go back to the system.
constexpr std::size_t kEmptyKept = 64;

char* firstBlock(Chunk* chunk)
{
    return reinterpret_cast<char*>(chunk) + sizeof(Chunk);
}

void unlist(ThreadPools& pools, Chunk* chunk)
{
    if (!chunk->listed)
        return;
    if (chunk->prev)
        chunk->prev->next = chunk->next;
    else
        pools.withRoom[chunk->cls] = chunk->next;
    if (chunk->next)
        chunk->next->prev = chunk->prev;
    chunk->prev = chunk->next = nullptr;
    chunk->listed = false;
}

void list(ThreadPools& pools, Chunk* chunk)
{
    chunk->prev = nullptr;
    chunk->next = pools.withRoom[chunk->cls];
    if (chunk->next)
        chunk->next->prev = chunk;
    pools.withRoom[chunk->cls] = chunk;
    chunk->listed = true;
}

// Makes `chunk` serve `cls` from its start.
void reset(Chunk* chunk, std::size_t cls, ThreadPools& pools)
{
    chunk->free = nullptr;
    chunk->bump = firstBlock(chunk);
    chunk->end = reinterpret_cast<char*>(chunk) + kChunkBytes;
    chunk->live = 0;
    chunk->cls = static_cast<std::uint32_t>(cls);
    chunk->prev = chunk->next = nullptr;
    chunk->listed = false;
    chunk->owner = &pools;
}

void makeEmpty(ThreadPools& pools, Chunk* chunk)
{
    unlist(pools, chunk);
    if (pools.emptyCount >= kEmptyKept) {
        chunk->~Chunk();
        std::free(chunk);
        return;
    }
    chunk->next = pools.empty;
    pools.empty = chunk;
    ++pools.emptyCount;
}

} // namespace

void* allocateSlow(std::size_t cls)
{
    ThreadPools& pools = t_pools;
    Chunk* chunk = pools.withRoom[cls];
    if (chunk) {
        unlist(pools, chunk);
    } else if (pools.empty) {
        chunk = pools.empty;
        pools.empty = chunk->next;
        --pools.emptyCount;
        reset(chunk, cls, pools);
    } else {
        void* memory = std::aligned_alloc(kChunkBytes, kChunkBytes);
        if (!memory)
            throw std::bad_alloc();
        chunk = new (memory) Chunk;
        reset(chunk, cls, pools);
    }
    // The chunk given up is full, or it would still be current; it is found
    // again through its blocks when they come back.
    pools.current[cls] = chunk;
    return allocate((cls + 1) * kGranule);
}

void deallocateSlow(Chunk* chunk, FreeBlock* block)
{
    ThreadPools& pools = t_pools;
    if (chunk->owner != &pools)
        return; // another thread's chunk: not touched here
    --chunk->live;
    if (chunk == pools.current[chunk->cls]) {
        // The last block of the current chunk: start it afresh.
        reset(chunk, chunk->cls, pools);
        return;
    }
    if (chunk->live == 0) {
        makeEmpty(pools, chunk);
        return;
    }
    block->next = chunk->free;
    chunk->free = block;
    if (!chunk->listed)
        list(pools, chunk);
}

} // namespace kivora::json_memory
