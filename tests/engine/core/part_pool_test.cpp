#include "engine/core/part_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_ASAN 1
#endif
#endif
#if defined(POOL_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

using namespace kelvo;

namespace {

// Aligned for any record of the size: to 16 where the class's bytes are a multiple of 16, else
// to 8 (such a class serves no size of a record aligned to 16).
bool aligned_for(const void* p, std::size_t size) {
    const std::size_t bytes = pool_class_bytes(pool_size_class(size));
    return reinterpret_cast<std::uintptr_t>(p) % (bytes % 16 == 0 ? 16 : 8) == 0;
}

// Blocks of every size are aligned, fully writable and distinct, also across chunks; a freed
// block is the next one its own class hands out and no other class takes it.
TEST(BlockPool, ClassesAlignmentReuseAndChunks) {
    kv_block_pool pool;
    struct Held {
        void* block;
        std::size_t size;
    };
    std::vector<Held> held;
    std::set<const void*> seen;
    for (int round = 0; round < 800; ++round) {
        for (std::size_t size = 1; size <= KV_POOL_MAX_BLOCK; size += size < 256 ? 7 : 97) {
            void* b = pool.alloc(size);
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(aligned_for(b, size));
            ASSERT_TRUE(seen.insert(b).second);
            std::memset(b, 0xA5, size);
            held.push_back({b, size});
        }
    }
    EXPECT_GE(pool.chunks(), 2u); // 800 rounds of about 30 KiB fill more than one chunk

    void* const freed = held[5].block;
    const std::size_t size = held[5].size;
    pool.free(freed, size);
    EXPECT_NE(pool.alloc(size + KV_POOL_GRAIN), freed);
    void* const again = pool.alloc(size);
    EXPECT_EQ(again, freed);
    held.push_back({pool.alloc(size), size});
    EXPECT_NE(held.back().block, freed);

    EXPECT_EQ(pool.alloc(KV_POOL_MAX_BLOCK + 1), nullptr);
    pool.free(nullptr, 8);
}

std::uintptr_t chunk_of(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) & ~(std::uintptr_t{KV_POOL_CHUNK} - 1);
}

// Sizes fall into classes of 8 bytes up to 128, 16 up to 256, then four per doubling; a class
// holds its size.
TEST(BlockPool, SizeClasses) {
    const struct {
        std::size_t size, bytes;
    } cases[] = {{1, 8},       {8, 8},       {9, 16},     {17, 24},   {72, 72},   {73, 80},
                 {128, 128},   {129, 144},   {144, 144},  {145, 160}, {255, 256}, {256, 256},
                 {257, 320},   {320, 320},   {321, 384},  {512, 512}, {513, 640}, {1000, 1024},
                 {1025, 1280}, {2047, 2048}, {2048, 2048}};
    for (const auto& c : cases)
        EXPECT_EQ(pool_class_bytes(pool_size_class(c.size)), c.bytes) << c.size;
}

// Every chunk counts its live blocks; trim takes exactly the chunks without one, and blocks
// handed out afterwards come from chunks the pool still holds or takes anew.
TEST(BlockPool, EmptyChunksGoBackOnTrim) {
    kv_block_pool pool;
    std::vector<void*> blocks;
    while (pool.chunks() < 3) {
        blocks.push_back(pool.alloc(48));
        ASSERT_NE(blocks.back(), nullptr);
    }
    void* const other = pool.alloc(300); // a chunk of its own class
    ASSERT_EQ(pool.chunks(), 4u);
    const std::uintptr_t first = chunk_of(blocks.front());
    const std::uintptr_t last = chunk_of(blocks.back());
    std::size_t in_first = 0;
    for (void* b : blocks)
        in_first += chunk_of(b) == first ? 1 : 0;
    EXPECT_EQ(kv_block_pool::live_in_chunk(blocks.front()), in_first);
    EXPECT_EQ(kv_block_pool::live_in_chunk(blocks.back()), 1u);
    EXPECT_EQ(kv_block_pool::live_in_chunk(other), 1u);

    // The first and the last chunk keep one block each; the middle one and the other class's
    // chunk empty out.
    std::vector<void*> kept;
    for (void* b : blocks) {
        if (chunk_of(b) == first && b != blocks.front())
            pool.free(b, 48);
        else if (chunk_of(b) != first && chunk_of(b) != last)
            pool.free(b, 48);
        else
            kept.push_back(b);
    }
    pool.free(other, 300);
    EXPECT_EQ(kv_block_pool::live_in_chunk(blocks.front()), 1u);
    EXPECT_EQ(pool.chunks(), 4u); // freeing alone keeps every chunk
    EXPECT_EQ(pool.trim(), 2u);
    EXPECT_EQ(pool.chunks(), 2u);
    EXPECT_EQ(pool.trim(), 0u);

    // As many blocks again as were given back: every one writable, the counts follow.
    const std::size_t again = blocks.size() - kept.size();
    for (std::size_t i = 0; i < again; ++i) {
        void* b = pool.alloc(48);
        ASSERT_NE(b, nullptr);
        std::memset(b, 0x5A, 48);
        kept.push_back(b);
    }
    void* const big = pool.alloc(300);
    ASSERT_NE(big, nullptr);
    std::memset(big, 0x5A, 300);
    EXPECT_EQ(kv_block_pool::live_in_chunk(blocks.front()), in_first);
    std::size_t live = 0;
    std::set<std::uintptr_t> chunks;
    for (void* b : kept)
        if (chunks.insert(chunk_of(b)).second)
            live += kv_block_pool::live_in_chunk(b);
    EXPECT_EQ(live, kept.size());
    EXPECT_EQ(pool.chunks(), chunks.size() + 1);

    for (void* b : kept)
        pool.free(b, 48);
    pool.free(big, 300);
    EXPECT_EQ(pool.trim(), chunks.size() + 1);
    EXPECT_EQ(pool.chunks(), 0u);
}

// Classes holding a few blocks each share one large-page region instead of taking one apiece;
// chunks emptied by trim serve other classes while their region holds a live chunk, and the
// region goes back with its last chunk.
TEST(BlockPool, ClassesShareRegionsAndEmptiedChunksServeOthers) {
    kv_block_pool pool;
    std::vector<std::pair<void*, std::size_t>> held;
    const auto take = [&](std::initializer_list<std::size_t> sizes) {
        for (std::size_t size : sizes) {
            void* b = pool.alloc(size);
            ASSERT_NE(b, nullptr);
            std::memset(b, 0x3C, size);
            held.emplace_back(b, size);
        }
    };
    take({40, 16, 200, 320, 640, 900, 2048}); // seven classes
    EXPECT_EQ(pool.chunks(), 7u);
    EXPECT_EQ(pool.regions(), 1u);
    for (std::size_t i = 1; i < held.size(); ++i)
        pool.free(held[i].first, held[i].second);
    held.resize(1);
    EXPECT_EQ(pool.trim(), 6u);
    EXPECT_EQ(pool.regions(), 1u) << "kept by its one live chunk";
    take({24, 56, 100, 500, 1000, 1500}); // six other classes in the emptied chunks
    EXPECT_EQ(pool.chunks(), 7u);
    EXPECT_EQ(pool.regions(), 1u);
    for (const auto& [b, size] : held)
        pool.free(b, size);
    EXPECT_EQ(pool.trim(), 7u);
    EXPECT_EQ(pool.chunks(), 0u);
    EXPECT_EQ(pool.regions(), 0u);
    take({40});
    EXPECT_EQ(pool.regions(), 1u);
    pool.free(held.back().first, 40);
}

#if defined(POOL_TEST_ASAN)
// A block on a free list is poisoned until it is handed out again.
TEST(BlockPool, FreeBlocksArePoisoned) {
    kv_block_pool pool;
    auto* b = static_cast<char*>(pool.alloc(44));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(__asan_address_is_poisoned(b + 43));
    pool.free(b, 44);
    EXPECT_TRUE(__asan_address_is_poisoned(b));
    EXPECT_TRUE(__asan_address_is_poisoned(b + 47));
    EXPECT_EQ(pool.alloc(41), b);
    EXPECT_FALSE(__asan_address_is_poisoned(b + 47));
}

// The engine's blocks are heap blocks in these builds; one given back with another size stops
// the program.
TEST(BlockPoolDeathTest, WrongSizeIsCaught) {
    void* b = pool_alloc(24);
    ASSERT_NE(b, nullptr);
    EXPECT_DEATH(pool_free(b, 32), "given back as 32 bytes");
    pool_free(b, 24);
}
#endif

struct Record : kv_pooled {
    std::uint8_t bytes[3];
};
static_assert(sizeof(Record) == 3);

struct Big : kv_pooled {
    char bytes[KV_POOL_MAX_BLOCK + 100];
};

// Records deriving from kv_pooled go through the engine's pool by new and delete, small and
// large ones, and keep their value initialisation.
TEST(BlockPool, PooledRecords) {
    auto* r = new (std::nothrow) Record{};
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->bytes[0] | r->bytes[1] | r->bytes[2], 0);
    auto* s = new Record{{}, {1, 2, 3}};
    EXPECT_EQ(s->bytes[2], 3);
    auto* big = new (std::nothrow) Big{};
    ASSERT_NE(big, nullptr);
    big->bytes[KV_POOL_MAX_BLOCK + 99] = 1;
    delete r;
    delete s;
    delete big;
}

} // namespace
