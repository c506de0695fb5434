#include "engine/core/part_pool.h"

#include "platform/base/page_memory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// A chunk starts with the link to the previous one, kept 16 bytes wide for the alignment.
constexpr std::size_t CHUNK_HEAD = 16;

constexpr std::size_t block_bytes(std::size_t c) {
    return (c + 1) * KV_POOL_GRAIN;
}

} // namespace

kv_block_pool::~kv_block_pool() {
    void* chunk = chunk_list_;
    while (chunk != nullptr) {
        KV_UNPOISON(chunk, KV_POOL_CHUNK);
        void* previous = nullptr;
        std::memcpy(&previous, chunk, sizeof previous);
        platform::large_pages_free(chunk, KV_POOL_CHUNK);
        chunk = previous;
    }
}

void* kv_block_pool::take(std::size_t c) noexcept {
    free_block* block = free_[c];
    KV_UNPOISON(block, block_bytes(c));
    free_[c] = block->next;
    return block;
}

void* kv_block_pool::carve(std::size_t c) noexcept {
    const std::size_t n = block_bytes(c);
    if (static_cast<std::size_t>(end_ - next_) < n) {
        // The rest of the old chunk is too small for this class; it stays unused.
        char* chunk = static_cast<char*>(platform::large_pages_alloc(KV_POOL_CHUNK));
        if (chunk == nullptr)
            return nullptr;
        std::memcpy(chunk, &chunk_list_, sizeof chunk_list_);
        chunk_list_ = chunk;
        ++chunk_count_;
        next_ = chunk + CHUNK_HEAD;
        end_ = chunk + KV_POOL_CHUNK;
        KV_POISON(next_, KV_POOL_CHUNK - CHUNK_HEAD);
    }
    void* block = next_;
    next_ += n;
    KV_UNPOISON(block, n);
    return block;
}

void kv_block_pool::free(void* block, std::size_t size) noexcept {
    if (block == nullptr)
        return;
    const std::size_t c = size_class(size);
    auto* b = static_cast<free_block*>(block);
    b->next = free_[c];
    free_[c] = b;
    KV_POISON(block, block_bytes(c));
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

#endif

} // namespace kelvo
