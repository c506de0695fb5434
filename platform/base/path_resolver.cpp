#include "platform/base/path_resolver.h"

#include <string>
#include <vector>

#include "platform/base/cp1252.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

struct EnginePath {
    fs::path base; // the root or the current directory
    bool absolute = false;
    std::vector<std::string> parts; // UTF-8 components
};

EnginePath split(std::string_view engine_path, const fs::path& base) {
    // The engine's strings end at a NUL; nothing behind one may reach the file system.
    engine_path = engine_path.substr(0, engine_path.find('\0'));
    std::string s = cp1252_to_utf8(engine_path);
    for (char& c : s)
        if (c == '\\')
            c = '/';
    if (s.size() >= 2 && s[1] == ':' &&
        ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')))
        s.erase(0, 2);
    EnginePath p;
    std::error_code ec;
    p.absolute = !s.empty() && s[0] == '/';
    p.base = p.absolute ? fs::path("/") : !base.empty() ? base : fs::current_path(ec);
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find('/', start);
        if (end == std::string::npos)
            end = s.size();
        const std::string part = s.substr(start, end - start);
        if (!part.empty() && part != ".")
            p.parts.push_back(part);
        start = end + 1;
    }
    return p;
}

// The name as folded code points; bytes that are not UTF-8 stay distinct values of their own.
std::u32string folded(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t at = i;
        const char32_t c = utf8_decode_one(utf8, i);
        out +=
            c == kMalformedUtf8 ? 0x110000 + static_cast<unsigned char>(utf8[at]) : cp1252_lower(c);
    }
    return out;
}

// The entry of dir called name: the name itself if it exists, else the first case variant in
// byte order. A component followed by more must be a folder.
std::optional<std::string> match(const fs::path& dir, const std::string& name, bool folder) {
    std::error_code ec;
    const fs::file_status st = fs::status(dir / name, ec);
    if (fs::exists(st) && (!folder || fs::is_directory(st)))
        return name;
    const std::u32string key = folded(name);
    std::optional<std::string> best;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if ((best && entry >= *best) || folded(entry) != key)
            continue;
        std::error_code type_ec;
        if (folder && !it->is_directory(type_ec))
            continue;
        best = std::move(entry);
    }
    return best;
}

} // namespace

std::optional<fs::path> resolve_existing(std::string_view engine_path, const fs::path& base) {
    EnginePath p = split(engine_path, base);
    if (p.base.empty() || (p.parts.empty() && !p.absolute))
        return std::nullopt;
    fs::path result = p.base;
    for (std::size_t i = 0; i < p.parts.size(); ++i) {
        const auto found = match(result, p.parts[i], i + 1 < p.parts.size());
        if (!found)
            return std::nullopt;
        result /= *found;
    }
    return result;
}

fs::path resolve_for_create(std::string_view engine_path, const fs::path& base) {
    EnginePath p = split(engine_path, base);
    fs::path result = p.base;
    bool matching = true;
    for (std::size_t i = 0; i < p.parts.size(); ++i) {
        std::optional<std::string> found;
        if (matching)
            found = match(result, p.parts[i], i + 1 < p.parts.size());
        matching = found.has_value();
        result /= found ? *found : p.parts[i];
    }
    return result;
}

} // namespace platform
