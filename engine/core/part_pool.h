// Small-block pool for the records a drawing holds by the million: element records, their parts
// and list nodes.
//
// Blocks up to KV_POOL_MAX_BLOCK bytes come from chunks of large pages (one page fault per 2 MiB
// where the system gives large pages) in size classes of 16 bytes; a freed block goes onto the
// free list of its class and is handed out again by the next request of that class. The engine's
// pool keeps its chunks for the life of the process, so a drawing loaded after another was freed
// reuses the memory instead of touching fresh pages. Larger blocks go to the heap.
//
// Builds with AddressSanitizer take the engine's blocks from the heap instead (one heap block per
// request, with a tag that pool_free checks), so use after free, overflows, leaks and a block
// freed with the wrong size are reported as for any other heap block. A kv_block_pool of its own
// (the pool's tests) poisons its free blocks and unused chunk space in such builds.
//
// The engine is single-threaded; the pool is not locked.
#pragma once

#include <cstddef>
#include <new>

namespace kelvo {

inline constexpr std::size_t KV_POOL_GRAIN = 16;
inline constexpr std::size_t KV_POOL_MAX_BLOCK = 256;
inline constexpr std::size_t KV_POOL_CHUNK = std::size_t{2} << 20;

class kv_block_pool {
public:
    constexpr kv_block_pool() = default;
    // Gives every chunk back to the heap: only for a pool whose blocks are all gone.
    ~kv_block_pool();
    kv_block_pool(const kv_block_pool&) = delete;
    kv_block_pool& operator=(const kv_block_pool&) = delete;

    // A block of at least `size` bytes (1..KV_POOL_MAX_BLOCK) aligned to 16; null when memory
    // is short.
    void* alloc(std::size_t size) noexcept {
        if (size > KV_POOL_MAX_BLOCK)
            return nullptr;
        const std::size_t c = size_class(size);
        if (free_[c] != nullptr)
            return take(c);
        return carve(c);
    }
    // Puts a block of alloc with the same size onto its free list; null is ignored.
    void free(void* block, std::size_t size) noexcept;

    // The chunks taken from the heap so far.
    std::size_t chunks() const { return chunk_count_; }

    static constexpr std::size_t size_class(std::size_t size) {
        return size == 0 ? 0 : (size - 1) / KV_POOL_GRAIN;
    }

private:
    static constexpr std::size_t CLASSES = KV_POOL_MAX_BLOCK / KV_POOL_GRAIN;
    struct free_block {
        free_block* next;
    };

    void* take(std::size_t c) noexcept;
    void* carve(std::size_t c) noexcept;

    free_block* free_[CLASSES] = {};
    char* next_ = nullptr; // unused space of the newest chunk
    char* end_ = nullptr;
    void* chunk_list_ = nullptr; // chunks linked through their first bytes
    std::size_t chunk_count_ = 0;
};

// The engine's pool. A block of at least `size` bytes aligned to 16; null when memory is short.
void* pool_alloc(std::size_t size) noexcept;
// Gives back a block of pool_alloc with the same size; null is ignored.
void pool_free(void* block, std::size_t size) noexcept;

// Records that derive from kv_pooled are allocated from the engine's pool by new and delete (the
// nothrow and the throwing forms). It adds no bytes to the record. Their constructors must not
// throw (a nothrow new has no size to give a block back with). Arrays of them use the heap.
struct kv_pooled {
    static void* operator new(std::size_t size) {
        void* block = pool_alloc(size);
        if (block == nullptr)
            throw std::bad_alloc();
        return block;
    }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        return pool_alloc(size);
    }
    static void operator delete(void* block, std::size_t size) noexcept { pool_free(block, size); }
};

} // namespace kelvo
