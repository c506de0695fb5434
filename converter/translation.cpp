/*
 * Loads the translation files into tables of the shared g_mtl state. Each reader takes the whole
 * file into a string first and then walks it with a Cursor or with scan_n. Rows accepted before a
 * bad one stay in their tables, as nothing is rolled back. The character table goes one step
 * further: its 255 rows are turned into g_mtl.char_map, the direct lookup used by the text
 * conversion, and only then are the special characters read.
 */
#include "converter/translation.h"

#include "converter/messages.h"
#include "converter/state.h"
#include "platform/base/c_format.h"
#include "platform/base/path_resolver.h"
#include "platform/base/text_file.h"

#include <string_view>

namespace mtl {

namespace {

// Words and lines of the translation files hold at most this many bytes.
constexpr std::size_t kWordMax = 255;
constexpr std::size_t kMaxRows = 17;
constexpr std::size_t kMaxSpecials = 30;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A cursor over a file's text.
struct Cursor {
    // Only a view: the string read from the file must stay alive and unchanged while the cursor or
    // a word cut from it is in use. pos must not pass text.size(), or substr throws.
    std::string_view text;
    std::size_t pos = 0;

    void skipSpace() {
        while (pos < text.size() && isSpace(text[pos]))
            ++pos;
    }
    bool atEnd() const { return pos >= text.size(); }
    // The next white-space separated word; empty at the end.
    std::string_view word() {
        skipSpace();
        const std::size_t start = pos;
        while (pos < text.size() && !isSpace(text[pos]))
            ++pos;
        return text.substr(start, pos - start);
    }
    // The rest of the current line; false when the data ends without a line end.
    bool restOfLine(std::string_view& line) {
        const std::size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos) {
            line = text.substr(pos);
            pos = text.size();
            return false;
        }
        line = text.substr(pos, lf - pos);
        pos = lf + 1;
        return true;
    }
    void skipLine() {
        std::string_view ignored;
        restOfLine(ignored);
    }
    std::string_view rest() const { return text.substr(pos); }
};

// Looks through the whole text before any parsing: a word of 255 bytes passes, one of 256 does
// not.
bool anyLongWord(std::string_view text) {
    Cursor c{text};
    for (;;) {
        const std::string_view w = c.word();
        if (w.empty())
            return false;
        if (w.size() > kWordMax)
            return true;
    }
}

bool anyLongLine(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos)
            lf = text.size();
        if (lf - start > kWordMax)
            return true;
        start = lf + 1;
    }
    return false;
}

// A byte that its own row maps to itself stays as it is. Otherwise the first row whose source is
// that byte decides: with row 5 reading "200 65", byte 200 becomes 65. Without such a row the
// entry is -1, which the text conversion reports.
void buildCharacterMap() {
    for (int c = 0; c < 256; ++c) {
        if (g_mtl.ascii_to[static_cast<std::size_t>(c)] == c) {
            g_mtl.char_map[static_cast<std::size_t>(c)] = c;
            continue;
        }
        int mapped = -1;
        for (std::size_t j = 0; j < 256; ++j)
            if (g_mtl.ascii_from[j] == c) {
                // The mask keeps the result within 0 to 255, so a mapped byte cannot be taken for
                // -1.
                mapped = static_cast<int>(g_mtl.ascii_to[j] & 0xFF);
                break;
            }
        g_mtl.char_map[static_cast<std::size_t>(c)] = mapped;
    }
}

// A translation file that cannot be opened stops the conversion (1010).
bool readTranslationFile(const std::string& name, std::string& content);

} // namespace

// content is emptied first, so a failed call leaves no old text behind. An empty file still
// answers true.
bool cfgReadTextFile(const std::string& name, std::string& content) {
    content.clear();
    const auto path = platform::resolve_existing(name);
    if (!path)
        return false;
    auto file = platform::TextFile::open(*path, platform::TextFile::TextMode::read);
    if (file == nullptr)
        return false;
    char chunk[65536];
    for (;;) {
        const std::size_t n = file->read(chunk, sizeof chunk);
        if (n == 0)
            break;
        content.append(chunk, n);
    }
    return true;
}

namespace {

bool readTranslationFile(const std::string& name, std::string& content) {
    if (cfgReadTextFile(name, content))
        return true;
    msgReportPlain(1010, name);
    return false;
}

} // namespace

void cfgReadColorTable(const std::string& name) {
    std::string content;
    if (!readTranslationFile(name, content))
        return;
    if (anyLongWord(content)) {
        msgReport(1023);
        return;
    }
    std::string_view rest = content;
    for (;;) {
        short dxf = 0, klv = 0;
        std::size_t used = 0;
        const int n = platform::scan_n(rest, &used, " %hd %hd", &dxf, &klv);
        // The end of the text gives -1 and is the normal way out; any other result but 2 means a
        // broken row.
        if (n == -1)
            return;
        if (n != 2) {
            msgReport(1023);
            return;
        }
        rest.remove_prefix(used);
        // The first row for a DXF colour wins: after "1 5", a row "1 7" changes neither the index
        // nor the list, which keeps the two in step.
        if (g_mtl.color_index.try_emplace(dxf, klv).second)
            g_mtl.colors.emplace_back(dxf, klv);
    }
}

namespace {

// Reads rows of a DXF name and a program name into the table. read_klv takes the program name
// from the cursor and answers whether there was one; a row cut short, a name too long or a row
// past the limit ends the reading with the message given.
template <typename ReadKlv>
void readNamePairs(const std::string& name, std::vector<TranslationRow>& table, int message,
                   ReadKlv read_klv) {
    std::string content;
    if (!readTranslationFile(name, content))
        return;
    Cursor c{content};
    for (;;) {
        const std::string_view dxf = c.word();
        if (dxf.empty())
            return;
        std::string_view klv;
        // The limit is tested only once another row has been found, so exactly 17 rows load
        // without a message and the 18th brings it.
        if (!read_klv(c, klv) || table.size() >= kMaxRows || dxf.size() > kWordMax ||
            klv.size() > kWordMax) {
            msgReport(message);
            return;
        }
        table.push_back({std::string(dxf), std::string(klv)});
    }
}

} // namespace

void cfgReadLineTranslation(const std::string& name) {
    readNamePairs(name, g_mtl.line_table, 1056, [](Cursor& c, std::string_view& klv) {
        klv = c.word();
        return !klv.empty();
    });
}

void cfgReadFontTranslation(const std::string& name) {
    readNamePairs(name, g_mtl.font_table, 1057, [](Cursor& c, std::string_view& klv) {
        c.skipSpace();
        // The program name is the rest of the line and may contain spaces. The last row needs a
        // line end too, or it counts as cut short.
        return !c.atEnd() && c.restOfLine(klv);
    });
}

void cfgReadFontList(const std::string& name) {
    std::string content;
    if (!readTranslationFile(name, content))
        return;
    constexpr std::string_view kKey = "KV_FNT_";
    Cursor c{content};
    while (g_mtl.font_list.size() < kMaxRows) {
        const std::string_view word = c.word();
        if (word.empty())
            return;
        if (word.substr(0, kKey.size()) != kKey)
            continue;
        short number = 0;
        if (platform::scan(word.substr(kKey.size()), "%hd", &number) != 1) {
            // A key whose number cannot be read still takes a row, with number 0 and an empty
            // name, and counts towards the limit.
            g_mtl.font_list.push_back({0, std::string()});
            continue;
        }
        c.skipSpace();
        std::string_view value;
        if (c.atEnd() || !c.restOfLine(value))
            return;
        if (value.size() > kWordMax)
            continue;
        // The first and last bytes go: "Arial" with its quotes has 7 bytes and keeps the inner 5.
        // A lone quote becomes an empty name.
        if (!value.empty() && value.front() == '"')
            value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string_view();
        g_mtl.font_list.push_back({number, std::string(value)});
    }
}

void cfgReadAsciiTable(const std::string& name) {
    std::string content;
    if (!cfgReadTextFile(name, content)) {
        msgReport(628);
        return;
    }
    auto fail = [&name]() { msgReportStop(629, name); };
    if (anyLongLine(content)) {
        fail();
        return;
    }
    Cursor c{content};
    // Rows count from 1, so entry 0 of both arrays is not written here. Whatever follows the two
    // numbers on a line is ignored.
    for (std::size_t i = 1; i <= 255; ++i) {
        long from = 0, to = 0;
        std::size_t used = 0;
        if (platform::scan_n(c.rest(), &used, " %ld %ld", &from, &to) != 2) {
            fail();
            return;
        }
        c.pos += used;
        c.skipLine();
        g_mtl.ascii_from[i] = from;
        g_mtl.ascii_to[i] = to;
    }
    // Needs all 255 rows: a bad row returns earlier and leaves char_map as it was.
    buildCharacterMap();

    const std::string_view marker = c.word();
    // A wrong or absent marker line is reported, but the reading goes on.
    if (marker.empty() || marker.front() != '%')
        msgReport(629, name);
    if (!marker.empty())
        c.skipLine();
    while (g_mtl.specials.size() < kMaxSpecials) {
        char character = 0;
        long code = 0;
        std::size_t used = 0;
        if (platform::scan_n(c.rest(), &used, " %c %ld", &character, &code) != 2)
            return;
        c.pos += used;
        c.skipLine();
        // Both -1 and 65535 have 0xFFFF as their low 16 bits. Such rows are passed over and use up
        // none of the 30 places.
        if ((code & 0xFFFF) == 0xFFFF)
            continue;
        g_mtl.specials.push_back(
            {static_cast<unsigned char>(character), static_cast<std::uint16_t>(code & 0xFFFF)});
    }
}

} // namespace mtl
