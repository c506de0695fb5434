#include "engine/core/part_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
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

bool aligned16(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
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
        for (std::size_t size = 1; size <= KV_POOL_MAX_BLOCK; size += 7) {
            void* b = pool.alloc(size);
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(aligned16(b));
            ASSERT_TRUE(seen.insert(b).second);
            std::memset(b, 0xA5, size);
            held.push_back({b, size});
        }
    }
    EXPECT_GE(pool.chunks(), 2u); // 800 rounds of about 5 KiB fill more than one chunk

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

#if defined(POOL_TEST_ASAN)
// A block on a free list is poisoned until it is handed out again.
TEST(BlockPool, FreeBlocksArePoisoned) {
    kv_block_pool pool;
    auto* b = static_cast<char*>(pool.alloc(40));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(__asan_address_is_poisoned(b + 39));
    pool.free(b, 40);
    EXPECT_TRUE(__asan_address_is_poisoned(b));
    EXPECT_TRUE(__asan_address_is_poisoned(b + 47));
    EXPECT_EQ(pool.alloc(33), b);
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
