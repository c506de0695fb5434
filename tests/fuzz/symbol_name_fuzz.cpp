// Reads arbitrary bytes as a symbol name, as drawings and imported files hand them over: once as
// the name a started workspace inserts from its current category, once as the name the symbol
// chooser would save under. A name either is refused, or it holds no separator, no drive, no
// control byte, is not "." or "..", has at most 119 bytes and names a file inside the category
// folder. The start directory holds a BAUM.VLM beside the folder and one above it, so that a
// name leading out of the folder would find a symbol.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/model/symbol_name.h"
#include "fuzz_workspace.h"
#include "include/kelvo.h"
#include "platform/base/cp1252.h"

namespace {

namespace fs = std::filesystem;

// The test symbol folder ("ALLGEM" with BAUM.VLM and Tuer.vlm, "ARCHI1" empty), a BAUM.VLM above
// the categories and one in the start directory.
void add_symbols(const fs::path& start) {
    fs::copy(fs::path(VELMAR_FIXTURES) / "app" / "SYMBOLE", start / "SYMBOLE",
             fs::copy_options::recursive);
    fs::copy_file(start / "SYMBOLE" / "ALLGEM" / "BAUM.VLM", start / "SYMBOLE" / "BAUM.VLM");
    fs::copy_file(start / "SYMBOLE" / "ALLGEM" / "BAUM.VLM", start / "BAUM.VLM");
}

// Whether a byte is a control character of the code page: C0, DEL, C1 and the five bytes
// CP1252 leaves undefined.
bool control_byte(char c) {
    const char32_t ch = platform::cp1252_decode(static_cast<unsigned char>(c));
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

// The names that may be taken, written out without the name rule's own code.
bool plain(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 119)
        return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || control_byte(c))
            return false;
    return true;
}

void fail(const char* what, std::string_view name) {
    std::fprintf(stderr, "%s: %zu bytes:", what, name.size());
    for (const char c : name)
        std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

int element_count() {
    int32_t count = 0;
    int32_t status = 0;
    Kelvo_drawing_get_element_count(&count, &status);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmar::CDrawingWorkspace& ws =
        velmar_fuzz::FuzzWorkspace::get("symbol_name", 320, 240, add_symbols).ws();
    static const fs::path folders[2] = {
        fs::canonical(platform::appkit::resolve_existing(ws.symbol_folders[0])),
        fs::canonical(platform::appkit::resolve_existing(ws.symbol_folders[1]))};
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const bool accepted = velmar::IsPlainSymbolName(name);
    if (accepted != plain(name))
        fail("name rule", name);

    // Inserted from both categories: a symbol only from a file inside the category's folder.
    const double no_scale[2] = {0.0, 0.0};
    for (int category = 0; category < 2; ++category) {
        ws.SetSymbolCategory(category);
        const int before = element_count();
        const int inserted = ws.InsertSymbol(0.0, 0.0, 0.0, no_scale, std::string(name), 1);
        if (inserted != 0 && inserted != 1)
            fail("answer", name);
        if (element_count() != before + inserted)
            fail("element count", name);
        if (inserted == 0)
            continue;
        if (!accepted)
            fail("refused name inserted", name);
        const fs::path file = platform::appkit::resolve_existing(ws.GetSymbolDirectory() +
                                                                 std::string(name) + ".VLM");
        std::error_code ec;
        if (file.empty() || fs::canonical(file, ec).parent_path() != folders[category])
            fail("symbol from outside its folder", name);
        int32_t status = 0;
        Kelvo_drawing_clear(&status);
    }

    // Saved under the entered name with ".VLM" unless it holds it; a name the rule takes is
    // plain too.
    const std::string saved = velmar::SymbolFileNameFor(name);
    if (saved.compare(0, name.size(), name) != 0 ||
        (saved.size() != name.size() && saved.substr(name.size()) != ".VLM"))
        fail("save name", name);
    if (velmar::IsPlainSymbolName(saved) != plain(saved))
        fail("save name rule", name);
    return 0;
}
