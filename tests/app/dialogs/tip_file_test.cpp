// The tip file read as bytes: which lines are tips, line ends, long lines, wrapping and the
// stored position; the stamp as the C library's ctime writes it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/tip_file.h"
#include "temp_dir.h"

using velmar::TipFile;

namespace {

// The tips shown from a position on, count of them.
std::vector<std::string> tips(const std::string& bytes, std::int64_t from, int count) {
    TipFile file(bytes);
    // A position past the end is accepted here, such as 500 in a file of 10 bytes; a negative one
    // is refused and would fail this check.
    EXPECT_TRUE(file.seek(from));
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i) {
        // The search wraps round to the start of the file, so the loop needs the count to end; no
        // value comes back when a whole pass finds no tip.
        const auto tip = file.next_tip();
        if (!tip)
            break;
        shown.push_back(*tip);
    }
    return shown;
}

using Tips = std::vector<std::string>;

} // namespace

TEST(TipFile, WhichLinesAreTips) {
    // 999 bytes fill one piece: a line of 1500 is shown as 999 and then 501 bytes, while a line of
    // exactly 999 leaves no empty piece behind.
    const std::string a999(999, 'a');
    struct Case {
        const char* what;
        // A CR is dropped even in the middle of a line, so "Ei\rns" is shown as Eins.
        std::string bytes;
        std::int64_t from;
        Tips expected;
    };
    // Position 5 is the byte after "Eins" and its LF, so Zwei comes first and Eins again after the
    // wrap. A position inside a tip gives up the rest of that tip: 2 in "Eins" goes on to Zwei,
    // and 500 in a line of 1500 goes on to the piece at 999. Each piece is judged like a line of
    // its own, so " Rest" after 999 letters is skipped for its blank.
    const Case cases[] = {
        {"skipped lines", ";Kopf\n Blank\n\tTab\n\nEins\n;x\nZwei\n", 0, {"Eins", "Zwei", "Eins"}},
        {"CR LF", "Eins\r\n\r\n;x\r\nZwei\r\n", 0, {"Eins", "Zwei", "Eins"}},
        {"no last line end", "Eins\nZwei", 0, {"Eins", "Zwei", "Eins"}},
        {"CR inside a line", "Ei\rns\n\r;x\n", 0, {"Eins"}},
        {"from a stored position", "Eins\nZwei\nDrei\n", 5, {"Zwei", "Drei", "Eins"}},
        {"position at the end", "Eins\nZwei\n", 10, {"Eins"}},
        {"position past the end", "Eins\nZwei\n", 500, {"Eins"}},
        {"line of 1500",
         std::string(1500, 'b') + "\nZwei\n",
         0,
         {std::string(999, 'b'), std::string(501, 'b'), "Zwei"}},
        {"position inside a skipped line", ";Kommentar\nEins\nZwei\n", 3, {"Eins", "Zwei"}},
        {"position inside a tip", "Eins\nZwei\n", 2, {"Zwei", "Eins"}},
        {"position inside a long line",
         std::string(1500, 'b') + "\nZwei\n",
         500,
         {std::string(501, 'b'), "Zwei"}},
        {"position at a piece",
         std::string(1500, 'b') + "\nZwei\n",
         999,
         {std::string(501, 'b'), "Zwei"}},
        {"line of 999", a999 + "\r\nZwei\n", 0, {a999, "Zwei"}},
        {"rest starting with a blank", a999 + " Rest\nZwei\n", 0, {a999, "Zwei", a999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As many tips are asked for as the case expects, so nothing is checked beyond the last
        // one listed.
        EXPECT_EQ(tips(c.bytes, c.from, static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST(TipFile, WithoutTipsOnePassAndNothing) {
    for (const std::string bytes : {"", ";nur\n \n\t\n\r\n\n", "\r\r\r"}) {
        TipFile file(bytes);
        // Starting at the end makes the search wrap at once; with no tip to find it must still
        // stop instead of going round for ever.
        ASSERT_TRUE(file.seek(static_cast<std::int64_t>(bytes.size())));
        EXPECT_FALSE(file.next_tip().has_value());
        EXPECT_EQ(file.position(), 0u);
    }
}

TEST(TipFile, PositionsCountBytes) {
    TipFile file("Eins\r\nZwei\r\n");
    EXPECT_EQ(*file.next_tip(), "Eins");
    // Four letters, the CR and the LF: the dropped CR still counts.
    EXPECT_EQ(file.position(), 6u);
    EXPECT_EQ(*file.next_tip(), "Zwei");
    // The position rests at the end of the file; the wrap waits for the next call.
    EXPECT_EQ(file.position(), 12u);
    // A refused seek does not keep the old position 12 but goes back to the start.
    EXPECT_FALSE(file.seek(-5));
    EXPECT_EQ(file.position(), 0u);
}

TEST(TipFile, Opening) {
    const std::string bytes = "Eins\nZwei\n";
    struct Case {
        std::int64_t position;
        const char* stored_stamp;
        bool seek_failed;
        bool new_stamp;
        const char* tip;
    };
    // The stored position counts while the stamps agree: 5 then gives Zwei, and -5 fails the seek
    // and gives no tip. With another stamp, or none stored, the position is not even tried.
    const Case cases[] = {
        {5, "Thu Dec 17 18:23:10 2026", false, false, "Zwei"},
        {5, "Wed Dec 16 18:23:10 2026", false, true, "Eins"},
        {5, "", false, true, "Eins"},
        {-5, "Thu Dec 17 18:23:10 2026", true, false, ""},
        {-5, "", false, true, "Eins"}, // a new file is read from its start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " " + c.stored_stamp);
        TipFile file(bytes);
        const auto opening =
            velmar::open_tips(file, c.position, c.stored_stamp, "Thu Dec 17 18:23:10 2026");
        EXPECT_EQ(opening.seek_failed, c.seek_failed);
        EXPECT_EQ(opening.new_stamp, c.new_stamp);
        EXPECT_EQ(opening.tip.value_or(""), c.tip);
    }
}

// The stamp is the C library's ctime text without its line end, in any zone.
TEST(TipFile, StampAsCtime) {
    const char* old = std::getenv("TZ");
    // Copied because setenv below may overwrite or free the text getenv points to.
    const std::string saved = old != nullptr ? old : "";
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "PST8PDT"}) {
        ::setenv("TZ", zone, 1);
        ::tzset();
        for (const std::time_t t : {std::time_t{0}, std::time_t{1000000000},
                                    std::time_t{1797531790}, std::time_t{951782400}}) {
            // ctime_r needs room for at least 26 bytes.
            char buf[32];
            ASSERT_NE(::ctime_r(&t, buf), nullptr);
            std::string expected = buf;
            expected.pop_back(); // its line end
            EXPECT_EQ(velmar::ctime_text(t), expected) << zone;
        }
    }
    // An unset TZ is restored as unset, since an empty one is a different setting.
    if (old != nullptr)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();

    velmar_test::TempDir dir;
    const auto path = dir / "Velmar.TIP";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // stat and the reads below.
    std::ofstream(path) << "Eins\n";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(velmar::status_change_stamp(path), velmar::ctime_text(st.st_ctime));
    EXPECT_EQ(velmar::status_change_stamp(dir / "fehlt"), "");
    EXPECT_EQ(velmar::read_tip_bytes(path).value_or(""), "Eins\n");
    EXPECT_FALSE(velmar::read_tip_bytes(dir.path()).has_value()); // a folder is no tip file
    EXPECT_FALSE(velmar::read_tip_bytes(dir / "fehlt").has_value());
}

// The tip file the program ships: CP1252 text with CR LF, every line a tip or skipped whole.
TEST(TipFile, ShippedFile) {
    const auto bytes = velmar::read_tip_bytes(std::filesystem::path(VELMAR_FIXTURES) / ".." / ".." /
                                              "app" / "data" / "Velmar.TIP");
    ASSERT_TRUE(bytes.has_value());
    std::size_t lines = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes->size(); ++i) {
        const unsigned char c = static_cast<unsigned char>((*bytes)[i]);
        EXPECT_TRUE(c >= 0x20 || c == '\r' || c == '\n') << "control byte at " << i;
        // These five bytes have no character in CP1252.
        EXPECT_FALSE(c == 0x81 || c == 0x8d || c == 0x8f || c == 0x90 || c == 0x9d)
            << "not CP1252 at " << i;
        // 0xc3 followed by a high byte is how UTF-8 writes letters such as the German umlauts.
        EXPECT_FALSE(c == 0xc3 && i + 1 < bytes->size() &&
                     static_cast<unsigned char>((*bytes)[i + 1]) >= 0x80)
            << "UTF-8 at " << i;
        if (c == '\n') {
            EXPECT_TRUE(i > 0 && (*bytes)[i - 1] == '\r') << "LF without CR at " << i;
            // The length counts the CR but not the LF.
            EXPECT_LT(i - start, velmar::kTipLineMax);
            start = i + 1;
            ++lines;
        }
    }
    EXPECT_EQ(start, bytes->size()); // the last line ends too
    TipFile file(*bytes);
    const auto first = file.next_tip();
    ASSERT_TRUE(first.has_value());
    std::size_t tips = 1;
    // Goes round until the first tip's text shows again. If it never did, the count would stop at
    // lines + 1 and fail the last check.
    while (tips <= lines && file.next_tip() != first)
        ++tips;
    EXPECT_GE(tips, 10u);
    EXPECT_LE(tips, lines);
}
