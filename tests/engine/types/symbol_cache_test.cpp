// The symbol cache on temporary trees of drawing files: one read per file, keys, logical and
// configured directories, the entries' points, code, info and mask, the listing, and drawings
// that picture themselves.
#include "engine/core/config_file.h"
#include "engine/core/elem_names.h"
#include "engine/core/symbol_cache.h"
#include "engine/types/symbol_attr.h"
#include "sub_drawing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace kelvo;
using sub_drawing::CacheTest;

namespace {

// Judges entries in two ways: by address, to tell whether a load came back with an earlier entry,
// and by the summed length of their lines, to tell which version of a file was read.
class SymbolCache : public CacheTest {
protected:
    // Null stands for no picked entry, so a failed lookup shows up as a null pointer and not as a
    // stale address.
    kv_element* found() {
        kv_element* e = nullptr;
        return symbol_cache_found_element(&e) ? e : nullptr;
    }
    // The name is cut by name_length and does not lean on a terminator; an element without a name
    // gives an empty string.
    std::string name_of(const kv_element* e) {
        return elem_name(e) != nullptr
                   ? std::string(elem_name(e), static_cast<std::size_t>(e->name_length))
                   : std::string();
    }
    double length_of(const kv_element* e) { return types_test::measure(e, 1); }
};

} // namespace

TEST_F(SymbolCache, AFileIsReadOnceAndKeyedByItsDirectoryText) {
    sub_drawing::write(dir.path() / "pics", "p_DOOR-0.klv", {{{0, 0}, {3, 0}}});
    const std::string pics = dir_text("pics");
    ASSERT_EQ(symbol_cache_load(pics, "p_DOOR-0.klv"), 0);
    kv_element* first = found();
    ASSERT_NE(first, nullptr);
    // The key joins the directory text, which ends in its slash, and the file name.
    EXPECT_EQ(name_of(first), dir.path().string() + "/pics/p_DOOR-0.klv");
    // The file changes on disk: the cache keeps what it read.
    sub_drawing::write(dir.path() / "pics", "p_DOOR-0.klv", {{{0, 0}, {7, 0}}});
    ASSERT_EQ(symbol_cache_load(pics, "p_DOOR-0.klv"), 0);
    // The same address proves a hit; the length of 3 checked further down proves that the entry
    // was not refilled with the new line of 7.
    EXPECT_EQ(found(), first);
    // Another file in between, then the first again: found by its whole key (it holds '-').
    sub_drawing::write(dir.path() / "pics", "other.klv", {{{0, 0}, {1, 0}}});
    ASSERT_EQ(symbol_cache_load(pics, "other.klv"), 0);
    ASSERT_EQ(symbol_cache_load(pics, "p_DOOR-0.klv"), 0);
    EXPECT_EQ(found(), first);
    EXPECT_DOUBLE_EQ(length_of(first), 3.0);
    // Four loads have left two entries, one for the door and one for the other file.
    EXPECT_EQ(list_length(cache()->elements), 2u);
    // The same file through another directory text is another entry.
    const std::string cwd = std::filesystem::current_path().string();
    // The relative text reaches the temporary tree only from inside it, so the working directory
    // is moved for this one load.
    std::filesystem::current_path(dir.path());
    ASSERT_EQ(symbol_cache_load("./pics/", "p_DOOR-0.klv"), 0);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(list_length(cache()->elements), 3u);
    // The new key forces a read, which finds the line of 7 now on disk.
    EXPECT_DOUBLE_EQ(length_of(found()), 7.0);
    // Emptying the cache reads files anew.
    ASSERT_EQ(symbol_cache_init(nullptr), 0);
    EXPECT_EQ(cache()->elements, nullptr);
    // first serves only as the out parameter here; the entry it pointed to went with the emptied
    // cache.
    EXPECT_FALSE(symbol_cache_found_element(&first));
}

TEST_F(SymbolCache, EntryCarriesPointsCodeInfoAndMask) {
    const std::string info(2000, 'i'); // longer than the attribute block's buffer
    sub_drawing::write(dir.path(), "sym.klv", {{{0, 0}, {1, 1}}, {{1, 1}, {2, 0}}},
                       {{0.5, 0.25}, {2, 2}}, 42, info);
    ASSERT_EQ(symbol_cache_load(dir_text(), "sym.klv"), 0);
    kv_element* e = found();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, KV_SYMBOL);
    // The code is found in two places, as the element's mask and in its attribute part.
    EXPECT_EQ(e->mask, 42u);
    const auto* a = static_cast<const kv_symattr*>(e->attr);
    EXPECT_EQ(a->code, 42);
    EXPECT_EQ(std::string(a->info, static_cast<std::size_t>(a->info_length)), info);
    std::uint16_t count = 0;
    kv_point pts[2];
    elem_get(e, nullptr, nullptr, nullptr, &count, nullptr, pts, nullptr);
    // Fatal, because the points read next mean something only if two were handed out.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(pts[0].x, 0.5);
    EXPECT_EQ(pts[1].y, 2.0);
    kv_list contents = nullptr;
    EXPECT_EQ(elem_get_sublist(e, &contents, 1, KV_SYMBOL), 1);
    EXPECT_EQ(list_length(contents), 2u);
}

TEST_F(SymbolCache, LogicalAndConfiguredDirectoriesInTheirOrder) {
    sub_drawing::write(dir.path() / "logical", "l.klv", {{{0, 0}, {1, 0}}});
    sub_drawing::write(dir.path() / "pic", "both.klv", {{{0, 0}, {2, 0}}});
    sub_drawing::write(dir.path() / "sym", "both.klv", {{{0, 0}, {3, 0}}});
    sub_drawing::write(dir.path() / "sym", "sym_only.klv", {{{0, 0}, {4, 0}}});
    // Number 1 is registered and number 9 is not, which separates a logical name that resolves
    // from one that answers KV_CACHE_BAD_REFERENCE.
    ASSERT_EQ(log_id_set(KV_PIC_001, "KV_PIC_001", dir_text("logical"), KV_LOGID_NUMBERED, 1), 0);
    ASSERT_EQ(symbol_cache_load("_KV_PIC_001", "l.klv"), 0);
    EXPECT_EQ(name_of(found()), "_KV_PIC_001/l.klv"); // the key keeps the unresolved form
    EXPECT_EQ(symbol_cache_load("_KV_PIC_009", "l.klv"), KV_CACHE_BAD_REFERENCE);
    // Neither configured: a file missing from the given directory answers 2 (code 4 reported).
    engine_globals().error = {};
    // The error record was cleared just before, so the code, place and path checked next stem from
    // this load.
    EXPECT_EQ(symbol_cache_load(dir_text("nowhere"), "both.klv"), KV_CACHE_NOT_FOUND);
    EXPECT_EQ(engine_globals().error.code, KV_ERR_UNRESOLVED);
    EXPECT_EQ(engine_globals().error.where, KV_DRAWING);
    EXPECT_EQ(engine_globals().error.context, dir_text("nowhere") + "both.klv");
    ASSERT_EQ(log_id_set(KV_PIC_PTH, "KV_PIC_PTH", dir_text("pic"), KV_LOGID_PLAIN, 1), 0);
    ASSERT_EQ(log_id_set(KV_SYM_PTH, "KV_SYM_PTH", dir_text("sym"), KV_LOGID_PLAIN, 1), 0);
    // The request that failed above now succeeds, because the configured directories are tried
    // after the given one. both.klv has length 2 under pic and 3 under sym, so the measured length
    // tells which came first.
    ASSERT_EQ(symbol_cache_load(dir_text("nowhere"), "both.klv"), 0);
    EXPECT_DOUBLE_EQ(length_of(found()), 2.0); // the picture directory first
    ASSERT_EQ(symbol_cache_load(dir_text("nowhere"), "sym_only.klv"), 0);
    // Length 4 exists only under sym, so a miss in the picture directory leads on to the symbol
    // directory.
    EXPECT_DOUBLE_EQ(length_of(found()), 4.0);
    EXPECT_EQ(symbol_cache_load(dir_text("nowhere"), "none.klv"), KV_CACHE_NOT_FOUND);
    EXPECT_FALSE(symbol_cache_found_element(nullptr)); // nothing picked after a failure
}

TEST_F(SymbolCache, ListingOfEntriesAndTheirNamedElements) {
    // Gets a name while the plain line of the same file stays nameless, so the listing can show
    // that an unnamed element has no row.
    kv_element* named = sub_drawing::line({0, 0}, {1, 0});
    elem_set_name(named, "griff", 5, 1);
    sub_drawing::write(dir.path(), "a.klv", {{{0, 0}, {1, 0}}}, {}, 0, {}, {named});
    sub_drawing::write(dir.path(), "b.klv", {{{0, 0}, {1, 0}}});
    ASSERT_EQ(symbol_cache_load(dir_text(), "a.klv"), 0);
    ASSERT_EQ(symbol_cache_load(dir_text(), "b.klv"), 0);
    const auto listing = dir / "listing.txt";
    ASSERT_EQ(symbol_cache_print(listing.string().c_str()), 0);
    // Binary mode keeps the carriage returns that a text stream may drop on some platforms.
    std::ifstream in(listing, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string a = dir_text() + "a.klv";
    const std::string b = dir_text() + "b.klv";
    // An entry's row is its key; a named element follows as the key, a hyphen and its name. The
    // entries stand in the order of loading.
    EXPECT_EQ(text.str(), a + "\r\n" + a + "-griff\r\n" + b + "\r\n");
    EXPECT_EQ(symbol_cache_print((dir / "no" / "such" / "x.txt").string().c_str()),
              KV_CACHE_NOT_WRITTEN);
    // Freeing differs from symbol_cache_init(nullptr): afterwards there is no cache to load into,
    // where init leaves an empty one that reads files again.
    symbol_cache_free();
    EXPECT_EQ(symbol_cache_print(listing.string().c_str()), KV_CACHE_NONE);
    EXPECT_EQ(symbol_cache_load(dir_text(), "a.klv"), KV_CACHE_NONE);
}

TEST_F(SymbolCache, DrawingsThatPictureThemselvesTerminate) {
    const std::string d = dir_text();
    const kv_point at{0, 0};
    // Builds a picture element whose text is the full path of the drawing, placed at the origin.
    // The result may be null, so it is checked after each call.
    const auto picture_of = [&](const std::string& name) {
        const std::string path = d + name;
        kv_element* e = nullptr;
        elem_new(&e, KV_PICTURE, 1, 0, 0, 1, static_cast<std::uint16_t>(path.size()), &at,
                 path.c_str(), nullptr);
        return e;
    };
    // A pictures B, B pictures A; S pictures itself.
    sub_drawing::write(dir.path(), "a.klv", {{{0, 0}, {1, 0}}});
    // Plain versions come first so that a.klv and s.klv exist when pictures of them are built.
    sub_drawing::write(dir.path(), "s.klv", {{{0, 0}, {1, 0}}});
    kv_element* a_in_b = picture_of("a.klv");
    ASSERT_NE(a_in_b, nullptr);
    sub_drawing::write(dir.path(), "b.klv", {{{0, 0}, {2, 0}}}, {}, 0, {}, {a_in_b});
    // A key already in the cache is not read again, so any entries from the building steps are
    // dropped before their files are replaced.
    symbol_cache_init(nullptr);
    kv_element* b_in_a = picture_of("b.klv");
    ASSERT_NE(b_in_a, nullptr);
    // Replacing the plain a.klv closes the ring: A now pictures B, whose file already pictures A.
    sub_drawing::write(dir.path(), "a.klv", {{{0, 0}, {1, 0}}}, {}, 0, {}, {b_in_a});
    kv_element* s_in_s = picture_of("s.klv");
    ASSERT_NE(s_in_s, nullptr);
    sub_drawing::write(dir.path(), "s.klv", {{{0, 0}, {1, 0}}}, {}, 0, {}, {s_in_s});

    symbol_cache_init(nullptr);
    ASSERT_EQ(symbol_cache_load(d, "a.klv"), 0);
    // A holds its line and a picture of B; B holds its line and an empty picture of A.
    EXPECT_DOUBLE_EQ(length_of(found()), 1.0 + 2.0);
    // One entry for A and one for B: the inner picture of A adds none.
    EXPECT_EQ(list_length(cache()->elements), 2u);
    ASSERT_EQ(symbol_cache_load(d, "s.klv"), 0);
    // Its own line gives 1; were the inner picture filled once more, the sum would be 2.
    EXPECT_DOUBLE_EQ(length_of(found()), 1.0);
}
