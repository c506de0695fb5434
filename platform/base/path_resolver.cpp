#include "platform/base/path_resolver.h"

#include <dirent.h>

#include <memory>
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

// Keeps the first name in byte order of each folded key.
void keep_first(std::unordered_map<std::u32string, std::string>& names, std::string entry) {
    auto [it, added] = names.try_emplace(folded(entry), entry);
    if (!added && entry < it->second)
        it->second = std::move(entry);
}

// Whether the entry is a folder, a link to one included.
bool entry_is_folder(const fs::path& dir, const dirent& entry) {
    if (entry.d_type == DT_DIR)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    std::error_code ec;
    return fs::is_directory(fs::status(dir / entry.d_name, ec));
}

// Calls visit(name, entry) for each entry of dir but "." and ".."; an unreadable folder has none.
// A walk of its own rather than std::filesystem::directory_iterator: the error-code forms of that
// allocate inside functions that may not throw, so running out of memory there ends the process.
// Here an allocation that fails throws std::bad_alloc to the caller, the folder closed.
template <class Visit>
void for_each_entry(const fs::path& dir, Visit visit) {
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(dir.c_str()), &::closedir);
    if (folder == nullptr)
        return;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            visit(std::string(name), *entry);
    }
}

// The entry of dir called name: the name itself if it exists, else the first case variant in
// byte order. A component followed by more must be a folder.
std::optional<std::string> match(const fs::path& dir, const std::string& name, bool folder,
                                 FolderListing* listing);

} // namespace

// Folded name to the first entry in byte order with that folding. Folders keep a second map,
// since a component followed by more must be a folder.
struct FolderListing::Folder {
    std::unordered_map<std::u32string, std::string> any;
    std::unordered_map<std::u32string, std::string> folders;
};

FolderListing::FolderListing() = default;
FolderListing::~FolderListing() = default;

const FolderListing::Folder& FolderListing::folder(const fs::path& dir) {
    auto& slot = folders_[dir.string()];
    if (slot == nullptr) {
        slot = std::make_unique<Folder>();
        ++folders_read_;
        for_each_entry(dir, [&](std::string name, const dirent& entry) {
            if (entry_is_folder(dir, entry))
                keep_first(slot->folders, name);
            keep_first(slot->any, std::move(name));
        });
    }
    return *slot;
}

void FolderListing::note_created(const fs::path& file) {
    const auto it = folders_.find(file.parent_path().string());
    if (it != folders_.end())
        keep_first(it->second->any, file.filename().string());
}

namespace {

std::optional<std::string> match(const fs::path& dir, const std::string& name, bool folder,
                                 FolderListing* listing) {
    std::error_code ec;
    const fs::file_status st = fs::status(dir / name, ec);
    if (fs::exists(st) && (!folder || fs::is_directory(st)))
        return name;
    const std::u32string key = folded(name);
    if (listing != nullptr) {
        const FolderListing::Folder& f = listing->folder(dir);
        const auto& names = folder ? f.folders : f.any;
        const auto it = names.find(key);
        // A name the listing holds may have gone since; it is looked at before it is taken.
        if (it != names.end() && fs::exists(fs::status(dir / it->second, ec)))
            return it->second;
        return std::nullopt;
    }
    std::optional<std::string> best;
    for_each_entry(dir, [&](std::string entry, const dirent& found) {
        if ((best && entry >= *best) || folded(entry) != key)
            return;
        if (folder && !entry_is_folder(dir, found))
            return;
        best = std::move(entry);
    });
    return best;
}

} // namespace

std::optional<fs::path> resolve_existing(std::string_view engine_path, FolderListing* listing) {
    return resolve_existing(engine_path, fs::path(), listing);
}

std::optional<fs::path> resolve_existing(std::string_view engine_path, const fs::path& base,
                                         FolderListing* listing) {
    EnginePath p = split(engine_path, base);
    if (p.base.empty() || (p.parts.empty() && !p.absolute))
        return std::nullopt;
    fs::path result = p.base;
    for (std::size_t i = 0; i < p.parts.size(); ++i) {
        const auto found = match(result, p.parts[i], i + 1 < p.parts.size(), listing);
        if (!found)
            return std::nullopt;
        result /= *found;
    }
    return result;
}

fs::path resolve_for_create(std::string_view engine_path, FolderListing* listing) {
    return resolve_for_create(engine_path, fs::path(), listing);
}

fs::path resolve_for_create(std::string_view engine_path, const fs::path& base,
                            FolderListing* listing) {
    EnginePath p = split(engine_path, base);
    fs::path result = p.base;
    bool matching = true;
    for (std::size_t i = 0; i < p.parts.size(); ++i) {
        std::optional<std::string> found;
        if (matching)
            found = match(result, p.parts[i], i + 1 < p.parts.size(), listing);
        matching = found.has_value();
        result /= found ? *found : p.parts[i];
    }
    return result;
}

} // namespace platform
