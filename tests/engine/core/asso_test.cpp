// The association list in memory: keys, counting, copying and freeing through the handler.
#include "engine/core/asso.h"

#include "engine/core/engine_globals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace kelvo;

class Asso : public ::testing::Test {
protected:
    void SetUp() override { engine_globals_reset(); }
    void TearDown() override {
        asso_list_free(&list);
        engine_globals_reset();
    }
    std::string data(int number) {
        void* d = nullptr;
        int length = 0;
        if (asso_get(list, number, &d, nullptr, &length) == 0)
            return "<none>";
        return std::string(static_cast<const char*>(d), static_cast<std::size_t>(length));
    }
    kv_list list = nullptr;
    std::int16_t count = 0;
};

TEST_F(Asso, KeyPacking) {
    EXPECT_EQ(asso_key(0x1005, 3, 65535), 0xFFFF3005u);
    ASSERT_EQ(asso_set(&list, 0x1005, "ab", KV_ASSO_NOT_COPIED, 2, 0, &count), 1);
    EXPECT_EQ(list_key(list), 0x00022005u); // number AND 0xFFF, flags in 12-13, length
    int flags = -1;
    int length = -1;
    void* d = nullptr;
    EXPECT_EQ(asso_get(list, 5, &d, &flags, &length), 1);
    EXPECT_EQ(flags, KV_ASSO_NOT_COPIED);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(asso_get(list, 6, &d, &flags, &length), 0);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(length, 0);
}

TEST_F(Asso, CountFollowsTheStoredAssociations) {
    struct Step {
        int number, flags, length, replace;
        const char* bytes;
        int answer, count;
    };
    const Step steps[] = {
        {1, 0, 3, 0, "abc", 1, 1},               // new
        {2, KV_ASSO_TRANSIENT, 1, 0, "t", 1, 1}, // new transient: not counted
        {1, 0, 2, 0, "xy", 0, 1},                // replacing not allowed
        {1, 0, 2, 1, "xy", 1, 1},                // replaced
        {2, 0, 2, 1, "tt", 1, 2},                // transient -> stored
        {1, KV_ASSO_TRANSIENT, 1, 1, "q", 1, 1}, // stored -> transient
        {1, 0, 0, 1, nullptr, 1, 1},             // delete a transient one
        {2, 0, 0, 1, nullptr, 1, 0},             // delete a stored one
        {9, 0, 0, 0, nullptr, 1, 0},             // deleting a missing one is no error
        {3, 0, 70000, 1, "x", 0, 0},             // too long for the key
        {3, 0, 4, 1, nullptr, 0, 0},             // no data
    };
    for (const Step& s : steps) {
        EXPECT_EQ(asso_set(&list, s.number, s.bytes, s.flags, s.length, s.replace, &count),
                  s.answer)
            << s.number << " " << s.length;
        EXPECT_EQ(count, s.count) << s.number << " " << s.length;
    }
    EXPECT_EQ(list, nullptr);
}

TEST_F(Asso, ReplacingKeepsTheOldDataWhenRefused) {
    asso_set(&list, 4, "old", 0, 3, 0, &count);
    EXPECT_EQ(asso_set(&list, 4, "new", 0, 3, 0, &count), 0);
    EXPECT_EQ(data(4), "old");
    EXPECT_EQ(asso_set(&list, 4, "newer", 0, 5, 1, &count), 1);
    EXPECT_EQ(data(4), "newer");
    EXPECT_EQ(list_length(list), 1u);
}

// A handler that counts what it frees and copies.
int g_freed = 0;
int g_copied = 0;
bool g_refuse_copies = false;
std::uintptr_t counting_handler(int number, int flags, void* data, int length, std::uintptr_t user,
                                int mode, std::uintptr_t reserved) {
    if (mode == 0)
        ++g_freed;
    if (mode == 1) {
        ++g_copied;
        if (g_refuse_copies)
            return 0;
    }
    return assoz_handler_default(number, flags, data, length, user, mode, reserved);
}

TEST_F(Asso, CopyAndFreeGoThroughTheHandler) {
    g_freed = g_copied = 0;
    g_refuse_copies = false;
    assoz_handler_set(&counting_handler, 0);
    asso_set(&list, 1, "one", 0, 3, 0, &count);
    asso_set(&list, 2, "two", KV_ASSO_NOT_COPIED, 3, 0, &count);
    asso_set(&list, 3, "three", KV_ASSO_TRANSIENT, 5, 0, &count);
    asso_set(&list, 1, "uno", 0, 3, 1, &count);
    EXPECT_EQ(g_freed, 1); // the replaced buffer
    kv_list copy = nullptr;
    EXPECT_EQ(asso_list_copy(list, &copy), 1); // the transient one is copied, not counted
    EXPECT_EQ(g_copied, 2);
    EXPECT_EQ(list_length(copy), 2u);
    void* d = nullptr;
    void* original = nullptr;
    asso_get(copy, 1, &d, nullptr, nullptr);
    asso_get(list, 1, &original, nullptr, nullptr);
    EXPECT_NE(d, original);
    EXPECT_EQ(std::memcmp(d, "uno", 3), 0);
    EXPECT_EQ(asso_list_free(&copy), 1);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(g_freed, 3);
    // A duplicate the handler cannot make is left out.
    g_refuse_copies = true;
    EXPECT_EQ(asso_list_copy(list, &copy), 0);
    EXPECT_EQ(copy, nullptr);
    asso_list_free(&list);
    EXPECT_EQ(g_freed, 6);
}

TEST_F(Asso, StoredAndCopiedBytesEndWithAZero) {
    // A search test gets the bytes without their length: a text compare must find their end.
    asso_set(&list, 2, "Def", 0, 3, 0, &count);
    kv_list copy = nullptr;
    ASSERT_EQ(asso_list_copy(list, &copy), 1); // through the default handler
    for (kv_list l : {list, copy}) {
        void* d = nullptr;
        int length = 0;
        ASSERT_EQ(asso_get(l, 2, &d, nullptr, &length), 1);
        EXPECT_EQ(length, 3);
        EXPECT_EQ(static_cast<const char*>(d)[3], '\0');
    }
    asso_list_free(&copy);
}

} // namespace
