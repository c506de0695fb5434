// A drawing holding a text, a grid, a superline and an info element: it loads, writes back its
// own ASCII bytes (but for the modification date), and its binary and compact saves read back
// and save their element records again to the same bytes.
#include "element_io.h"

#include "engine/core/drawing.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_file.h"

#include <gtest/gtest.h>

namespace {

using namespace kelvo;
using element_io::file_bytes;

struct drawing_deleter {
    void operator()(kv_drawing* d) const { drawing_free(d); }
};
using drawing_ptr = std::unique_ptr<kv_drawing, drawing_deleter>;

drawing_ptr load(const std::filesystem::path& dir, const char* name) {
    drawing_ptr d(drawing_new());
    EXPECT_EQ(drawing_read(d.get(), dir.c_str(), name), 1);
    return d;
}

// The bytes without the "dd" line (the modification date changes at every save).
std::string without_dates(std::string s) {
    const std::size_t at = s.find("\r\ndd ");
    if (at != std::string::npos)
        s.erase(at, s.find("\r\n", at + 2) - at);
    return s;
}

TEST(TextTypesDrawing, LoadsAndWritesBackInEveryEncoding) {
    engine_globals_reset();
    velmar_test::TempDir dir;
    const std::string original = file_bytes(velmar_test::fixture("types/text_types.klv"));
    element_io::file_put(dir / "in.klv", original);
    drawing_ptr d = load(dir.path(), "in.klv");
    int types[4] = {};
    int n = 0;
    for (kv_list node = d->elements; node != nullptr && n < 4; node = node->next)
        types[n++] = reinterpret_cast<kv_element*>(node->value)->type;
    ASSERT_EQ(n, 4);
    EXPECT_EQ(types[0], KV_TEXT);
    EXPECT_EQ(types[1], KV_GRID);
    EXPECT_EQ(types[2], KV_SUPERLINE);
    EXPECT_EQ(types[3], KV_INFO);
    ASSERT_EQ(drawing_write(d.get(), dir.path().c_str(), "out.klv", KV_FORMAT_ASCII), 0);
    EXPECT_EQ(without_dates(file_bytes(dir / "out.klv")), without_dates(original));

    for (int format : {KV_FORMAT_BINARY, KV_FORMAT_COMPACT}) {
        ASSERT_EQ(drawing_write(d.get(), dir.path().c_str(), "first.klv", format), 0);
        drawing_ptr back = load(dir.path(), "first.klv");
        ASSERT_EQ(drawing_write(back.get(), dir.path().c_str(), "second.klv", format), 0);
        // The element records, behind the head with its save date.
        const std::string first = file_bytes(dir / "first.klv");
        const std::string second = file_bytes(dir / "second.klv");
        const std::size_t records = first.find('\xEF');
        ASSERT_NE(records, std::string::npos);
        EXPECT_EQ(second.substr(records), first.substr(records)) << format;
    }
    engine_globals_reset();
}

} // namespace
