#include "engine/core/part_pool.h"

#include "platform/base/page_memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define KV_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_POOL_ASAN 1
#endif
#endif

#if defined(KV_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#define KV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KV_POISON(p, n) ((void)(p), (void)(n))
#define KV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace kelvo {

namespace {

// The head takes the first bytes of a chunk, rounded up so that blocks stay aligned to 16.
constexpr std::size_t HEAD_BYTES = 64;

static_assert(pool_class_bytes(pool_size_class(KV_POOL_MAX_BLOCK)) == KV_POOL_MAX_BLOCK);

} // namespace

kv_block_pool::~kv_block_pool() {
    chunk_head* r = regions_;
    while (r != nullptr) {
        chunk_head* next = r->region_next;
        KV_UNPOISON(r, KV_POOL_REGION);
        platform::large_pages_free(r, KV_POOL_REGION);
        r = next;
    }
}

void kv_block_pool::open_chunk(chunk_head* h) noexcept {
    chunk_head*& first = open_[h->size_class];
    h->open_prev = nullptr;
    h->open_next = first;
    if (first != nullptr)
        first->open_prev = h;
    first = h;
    h->open = true;
}

void kv_block_pool::close_chunk(chunk_head* h) noexcept {
    if (h->open_prev != nullptr)
        h->open_prev->open_next = h->open_next;
    else
        open_[h->size_class] = h->open_next;
    if (h->open_next != nullptr)
        h->open_next->open_prev = h->open_prev;
    h->open_prev = h->open_next = nullptr;
    h->open = false;
}

kv_block_pool::chunk_head* kv_block_pool::add_chunk(std::size_t c) noexcept {
    static_assert(sizeof(chunk_head) <= HEAD_BYTES);
    static_assert(KV_POOL_REGION % KV_POOL_CHUNK == 0 && KV_POOL_CHUNK >= 64 * KV_POOL_MAX_BLOCK);
    chunk_head* h = spare_;
    if (h != nullptr) {
        spare_ = h->all_next;
    } else if (fresh_ != nullptr) {
        h = reinterpret_cast<chunk_head*>(fresh_);
        fresh_ += KV_POOL_CHUNK;
        if (region_of(fresh_) != region_of(h))
            fresh_ = nullptr; // the region is used up
    } else {
        void* region = platform::large_pages_alloc(KV_POOL_REGION);
        if (region == nullptr)
            return nullptr;
        h = new (region) chunk_head;
        h->region_next = regions_;
        regions_ = h;
        ++region_count_;
        fresh_ = static_cast<char*>(region) + KV_POOL_CHUNK;
    }
    ++region_of(h)->region_used;
    // Field by field: the head of a region's first chunk keeps the region's fields.
    h->free = nullptr;
    h->live = 0;
    h->size_class = static_cast<std::uint16_t>(c);
    h->block_bytes = static_cast<std::uint32_t>(pool_class_bytes(c));
    h->unused = reinterpret_cast<char*>(h) + HEAD_BYTES;
    h->all_next = all_;
    all_ = h;
    ++chunk_count_;
    KV_POISON(h->unused, KV_POOL_CHUNK - HEAD_BYTES);
    open_chunk(h);
    return h;
}

void* kv_block_pool::take(chunk_head* h) noexcept {
    const std::size_t n = h->block_bytes;
    ++h->live;
    void* block = h->free;
    if (block != nullptr) {
        KV_UNPOISON(block, n);
        h->free = h->free->next;
        if (h->free != nullptr)
            return block;
    } else {
        block = h->unused;
        h->unused += n;
        KV_UNPOISON(block, n);
    }
    // A chunk with neither a free block nor room for one more leaves the list of open chunks.
    if (static_cast<std::size_t>(reinterpret_cast<char*>(h) + KV_POOL_CHUNK - h->unused) < n)
        close_chunk(h);
    return block;
}

void kv_block_pool::free(void* block) noexcept {
    if (block == nullptr)
        return;
    chunk_head* h = chunk_of(block);
    auto* b = static_cast<free_block*>(block);
    b->next = h->free;
    h->free = b;
    --h->live;
    if (!h->open)
        open_chunk(h);
    KV_POISON(block, h->block_bytes);
}

std::size_t kv_block_pool::trim() noexcept {
    std::size_t released = 0;
    for (chunk_head** link = &all_; *link != nullptr;) {
        chunk_head* h = *link;
        if (h->live != 0) {
            link = &h->all_next;
            continue;
        }
        // A chunk without a live block has had a block freed, which opened it.
        *link = h->all_next;
        close_chunk(h);
        h->all_next = spare_;
        spare_ = h;
        --region_of(h)->region_used;
        --chunk_count_;
        ++released;
    }
    // Regions without a chunk in use go back to the system, their spare chunks with them.
    for (chunk_head** link = &spare_; *link != nullptr;) {
        if (region_of(*link)->region_used == 0)
            *link = (*link)->all_next;
        else
            link = &(*link)->all_next;
    }
    for (chunk_head** link = &regions_; *link != nullptr;) {
        chunk_head* r = *link;
        if (r->region_used != 0) {
            link = &r->region_next;
            continue;
        }
        *link = r->region_next;
        if (fresh_ != nullptr && region_of(fresh_) == r)
            fresh_ = nullptr;
        --region_count_;
        KV_UNPOISON(r, KV_POOL_REGION);
        platform::large_pages_free(r, KV_POOL_REGION);
    }
    return released;
}

#if defined(KV_POOL_ASAN)

// Every block is a heap block behind a tag with its size, so that the sanitizer sees each one
// and a block given back with another size is caught.
namespace {
constexpr std::size_t TAG = 16;
} // namespace

void* pool_alloc(std::size_t size) noexcept {
    auto* raw = static_cast<char*>(std::malloc(TAG + size));
    if (raw == nullptr)
        return nullptr;
    std::memcpy(raw, &size, sizeof size);
    return raw + TAG;
}

void pool_free(void* block, std::size_t size) noexcept {
    if (block == nullptr)
        return;
    char* raw = static_cast<char*>(block) - TAG;
    std::size_t tagged = 0;
    std::memcpy(&tagged, raw, sizeof tagged);
    if (tagged != size) {
        std::fprintf(stderr, "pool_free: block of %zu bytes given back as %zu bytes\n", tagged,
                     size);
        std::abort();
    }
    std::free(raw);
}

void pool_trim() noexcept {}

#else

namespace {

// Never destroyed: blocks may still be given back while the program ends.
union never_destroyed {
    kv_block_pool pool;
    constexpr never_destroyed() : pool() {}
    ~never_destroyed() {}
};
constinit never_destroyed engine;

} // namespace

void* pool_alloc(std::size_t size) noexcept {
    if (size > KV_POOL_MAX_BLOCK)
        return std::malloc(size);
    return engine.pool.alloc(size);
}

void pool_free(void* block, std::size_t size) noexcept {
    if (size > KV_POOL_MAX_BLOCK)
        std::free(block);
    else
        engine.pool.free(block, size);
}

void pool_trim() noexcept {
    engine.pool.trim();
#if defined(__GLIBC__)
    // The heap's free pages too: the larger arrays of a drawing came from there.
    ::malloc_trim(0);
#endif
}

#endif

} // namespace kelvo
