// Small-block pool for the records a drawing holds by the million: element records, their parts,
// list nodes, names, texts and point arrays.
//
// Blocks up to KV_POOL_MAX_BLOCK bytes come from chunks of KV_POOL_CHUNK bytes, cut from regions
// of one large page (one page fault per 2 MiB where the system gives large pages). Every chunk
// serves one size class (8-byte steps up to 128 bytes, 16-byte steps up to 256, then four classes
// per doubling) and keeps its own free list and the count of its blocks handed out; a freed block
// goes onto its chunk's free list and is handed out again by the next request of that class.
// Chunks are an eighth of a region so that a class holding few blocks (a rare point array size)
// does not keep a whole large page resident. trim() takes every chunk without a live block from
// its class: a region whose chunks are all free goes back to the system, the free chunks of
// other regions serve the next classes that need one, so a drawing's memory leaves the process
// once the drawing is freed. Larger blocks go to the heap.
//
// Builds with AddressSanitizer take the engine's blocks from the heap instead (one heap block per
// request, with a tag that pool_free checks), so use after free, overflows, leaks and a block
// freed with the wrong size are reported as for any other heap block. A kv_block_pool of its own
// (the pool's tests) poisons its free blocks and unused chunk space in such builds.
//
// The engine is single-threaded; the pool is not locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace kelvo {

inline constexpr std::size_t KV_POOL_GRAIN = 8;
inline constexpr std::size_t KV_POOL_MAX_BLOCK = 2048;
inline constexpr std::size_t KV_POOL_REGION = std::size_t{2} << 20;
inline constexpr std::size_t KV_POOL_CHUNK = KV_POOL_REGION / 8;

// The size classes of the pool: steps of 8 bytes up to 128 (the element records, list nodes and
// short names and texts a drawing holds by the million fit them closely), steps of 16 up to 256,
// then four per doubling up to KV_POOL_MAX_BLOCK. The class of a size, and the bytes of a class's
// blocks.
constexpr std::size_t pool_size_class(std::size_t size) {
    constexpr std::size_t narrow = 128;
    constexpr std::size_t fine = 256;
    if (size <= narrow)
        return size == 0 ? 0 : (size - 1) / KV_POOL_GRAIN;
    std::size_t c = narrow / KV_POOL_GRAIN;
    if (size <= fine)
        return c + (size - narrow - 1) / 16;
    c += (fine - narrow) / 16;
    for (std::size_t low = fine; low < KV_POOL_MAX_BLOCK; low *= 2) {
        if (size <= low * 2)
            return c + (size - low - 1) / (low / 4);
        c += 4;
    }
    return c;
}

constexpr std::size_t pool_class_bytes(std::size_t c) {
    constexpr std::size_t narrow = 128;
    constexpr std::size_t fine = 256;
    if (c < narrow / KV_POOL_GRAIN)
        return (c + 1) * KV_POOL_GRAIN;
    c -= narrow / KV_POOL_GRAIN;
    if (c < (fine - narrow) / 16)
        return narrow + (c + 1) * 16;
    c -= (fine - narrow) / 16;
    std::size_t low = fine;
    for (; c >= 4; c -= 4)
        low *= 2;
    return low + (c + 1) * (low / 4);
}

class kv_block_pool {
public:
    constexpr kv_block_pool() = default;
    // Gives every chunk back to the system: only for a pool whose blocks are all gone.
    ~kv_block_pool();
    kv_block_pool(const kv_block_pool&) = delete;
    kv_block_pool& operator=(const kv_block_pool&) = delete;

    // A block of at least `size` bytes (1..KV_POOL_MAX_BLOCK); null when memory is short. It is
    // aligned to 16 when its class's bytes are a multiple of 16, else to 8: a class of an odd
    // multiple of 8 bytes serves no size that is a multiple of 16, so no record aligned to 16.
    void* alloc(std::size_t size) noexcept {
        if (size > KV_POOL_MAX_BLOCK)
            return nullptr;
        const std::size_t c = pool_size_class(size);
        chunk_head* h = open_[c];
        if (h == nullptr && (h = add_chunk(c)) == nullptr)
            return nullptr;
        return take(h);
    }
    // Puts a block of alloc onto its chunk's free list (its chunk knows its size); null is
    // ignored.
    void free(void* block) noexcept;
    void free(void* block, std::size_t) noexcept { free(block); }

    // Takes the chunks that hold no live block from their classes and gives the regions left
    // without a chunk in use back to the system; the number of chunks taken.
    std::size_t trim() noexcept;

    // The chunks serving a class, and the regions held.
    std::size_t chunks() const { return chunk_count_; }
    std::size_t regions() const { return region_count_; }
    // The live blocks of the chunk holding the block.
    static std::size_t live_in_chunk(const void* block) { return chunk_of(block)->live; }

private:
    static constexpr std::size_t CLASSES = pool_size_class(KV_POOL_MAX_BLOCK) + 1;

    struct free_block {
        free_block* next;
    };
    // The head of a chunk, in its first bytes. The head of a region's first chunk also keeps the
    // region's own fields.
    struct chunk_head {
        chunk_head* all_next = nullptr;  // every chunk serving a class, or the next spare chunk
        chunk_head* open_prev = nullptr; // chunks of the class with room
        chunk_head* open_next = nullptr;
        free_block* free = nullptr; // freed blocks of this chunk
        char* unused = nullptr;     // never handed out yet, up to the chunk's end
        std::uint32_t live = 0;     // blocks handed out
        std::uint32_t block_bytes = 0;
        std::uint16_t size_class = 0;
        bool open = false; // in the class's list of chunks with room
        // Region fields, in its first chunk only.
        std::uint16_t region_used = 0;     // chunks serving a class
        chunk_head* region_next = nullptr; // every region of the pool
    };

    static chunk_head* chunk_of(const void* block) {
        return reinterpret_cast<chunk_head*>(reinterpret_cast<std::uintptr_t>(block) &
                                             ~(std::uintptr_t{KV_POOL_CHUNK} - 1));
    }
    static chunk_head* region_of(const void* p) {
        return reinterpret_cast<chunk_head*>(reinterpret_cast<std::uintptr_t>(p) &
                                             ~(std::uintptr_t{KV_POOL_REGION} - 1));
    }
    void* take(chunk_head* h) noexcept;
    chunk_head* add_chunk(std::size_t c) noexcept;
    void open_chunk(chunk_head* h) noexcept;
    void close_chunk(chunk_head* h) noexcept;

    chunk_head* open_[CLASSES] = {}; // per class: chunks with room, the first one used first
    chunk_head* all_ = nullptr;
    chunk_head* spare_ = nullptr;   // free chunks of regions that hold chunks in use
    char* fresh_ = nullptr;         // the next chunk never used of the newest region, or null
    chunk_head* regions_ = nullptr; // first chunks of the regions
    std::size_t chunk_count_ = 0;
    std::size_t region_count_ = 0;
};

// The engine's pool. A block of at least `size` bytes, aligned as kv_block_pool::alloc tells (to
// 16 in builds that take the heap instead); null when memory is short.
void* pool_alloc(std::size_t size) noexcept;
// Gives back a block of pool_alloc with the same size; null is ignored.
void pool_free(void* block, std::size_t size) noexcept;
// Gives the memory of freed blocks back to the system: the pool's chunks without a live block,
// and the free pages of the heap. For a point where much was freed, as after a drawing.
void pool_trim() noexcept;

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
