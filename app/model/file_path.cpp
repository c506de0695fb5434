/*
 * Keeps a path as three parts plus the joined text, and rebuilds that text whenever a part
 * changes. The setters of CFilePath store their part and end in Recompose, which joins the parts
 * through ComposePath, so GetFullPath only hands out a ready string. SplitPath supplies the parts
 * when a whole path is set. The functions for the start directory take its text from
 * CurrentDirWithSlash, so adding and removing that prefix agree on its form.
 */
#include "app/model/file_path.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/appkit/application.h"
#include "platform/base/cp1252.h"

namespace velmar {

namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Where the file's name starts: after the last separator.
std::size_t name_start(std::string_view path) {
    const std::size_t last = path.find_last_of("\\/");
    return last == std::string_view::npos ? 0 : last + 1;
}

std::string upper(std::string_view s) {
    std::string out(s);
    // Each byte goes through unsigned char, since a plain char may be negative for accented
    // letters from 0x80 up.
    for (char& c : out)
        c = static_cast<char>(platform::cp1252_upper_byte(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

CFilePath::CFilePath(const char* path) {
    if (path != nullptr) {
        SplitPath(path, &directory_, &name_, &extension_);
        Recompose();
    }
}

const std::string& CFilePath::GetFullPath() const {
    return full_;
}

int CFilePath::SetFullPath(const char* path) {
    // The test is byte for byte against the joined text. A null path skips it, splits as an empty
    // text and so clears every part.
    if (path != nullptr && full_ == path)
        return 1;
    directory_.clear();
    name_.clear();
    extension_.clear();
    SplitPath(path, &directory_, &name_, &extension_);
    Recompose();
    return 0;
}

int CFilePath::SetDirectory(const char* dir) {
    directory_ = dir != nullptr ? dir : "";
    // Normalised here as well as in ComposePath, so that GetDirectory shows the same trailing
    // separator as the full path.
    NormalizeDirectory(&directory_);
    Recompose();
    return 0;
}

int CFilePath::SetName(const char* name) {
    name_ = name != nullptr ? name : "";
    Recompose();
    return 0;
}

int CFilePath::SetExtension(const char* ext) {
    extension_ = ext != nullptr ? ext : "";
    Recompose();
    return 0;
}

int CFilePath::CompareExtension(const char* ext, int exact) const {
    const std::string_view other = ext != nullptr ? ext : "";
    if (extension_ == other)
        return 0;
    if (exact)
        return 1;
    return upper(extension_) == upper(other) ? 0 : 1;
}

void CFilePath::Recompose() {
    ComposePath(&full_, directory_.c_str(), name_.c_str(), extension_.c_str());
}

int SplitPath(const char* path, std::string* dir, std::string* name, std::string* ext) {
    const std::string_view p = path != nullptr ? path : "";
    const std::size_t start = name_start(p);
    const std::string_view file = p.substr(start);
    // Searched only within the file part, so dots in folder names do not count:
    // "C:\a.b\plan.alt.sym" gives "C:\a.b\", "plan" and "alt.sym". Without a dot the whole file
    // part is the name.
    const std::size_t dot = file.find('.');
    if (dir != nullptr)
        *dir = p.substr(0, start);
    if (name != nullptr)
        *name = file.substr(0, dot);
    if (ext != nullptr)
        *ext = dot == std::string_view::npos ? std::string_view() : file.substr(dot + 1);
    return 0;
}

std::string FileTitleOf(const std::string& path) {
    // A drive letter ("C:name.sym") belongs to no name.
    const std::size_t drive = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    // The later of the two starts wins: "C:name.sym" has no separator, so the drive's 2 applies,
    // while in "C:\d\name.sym" the separator gives 5.
    const std::size_t start = std::max(drive, name_start(path));
    const std::string_view file = std::string_view(path).substr(start);
    return std::string(file.substr(0, file.rfind('.')));
}

int ComposePath(std::string* full, const char* dir, const char* name, const char* ext) {
    if (full == nullptr)
        return 1;
    // Cleared before the parts are read, so none of them may point into this string.
    full->clear();
    if (dir != nullptr && *dir != '\0') {
        std::string d = dir;
        NormalizeDirectory(&d);
        *full += d;
    }
    if (name != nullptr)
        *full += name;
    if (ext != nullptr && *ext != '\0') {
        *full += '.';
        *full += ext;
    }
    return 0;
}

int NormalizeDirectory(std::string* dir) {
    if (dir == nullptr)
        return 1;
    if (dir->empty())
        return 0;
    if (*dir == ".")
        return CurrentDirWithSlash(dir);
    if (!is_separator(dir->back())) {
        // A "/" is added only when the text has no "\" at all: "a/b" becomes "a/b/", but "a\b/c"
        // ends in "\".
        const bool forward =
            dir->find('\\') == std::string::npos && dir->find('/') != std::string::npos;
        dir->push_back(forward ? '/' : '\\');
    }
    return 0;
}

int CurrentDirWithSlash(std::string* out) {
    if (out == nullptr)
        return 1;
    // The output is written only once the folder is known, so a failure leaves the caller's text
    // as it was.
    const std::string folder = platform::appkit::start_directory().string();
    if (folder.empty())
        return 1;
    *out = platform::utf8_to_cp1252(folder);
    if (!is_separator(out->back()))
        out->push_back('/');
    return 0;
}

std::string FromStartDirectory(const std::string& path) {
    const bool absolute =
        (!path.empty() && is_separator(path.front())) || (path.size() >= 2 && path[1] == ':');
    std::string start;
    if (absolute || CurrentDirWithSlash(&start) != 0)
        return path;
    return start + path;
}

std::string RelativeToStartDirectory(const std::string& path) {
    std::string start;
    // The start directory itself is no longer than the prefix and comes back whole, not as an
    // empty text. The prefix ends in a separator, so with "/work/" the path "/workshop/x" does not
    // match.
    if (CurrentDirWithSlash(&start) != 0 || path.size() <= start.size() ||
        path.compare(0, start.size(), start) != 0)
        return path;
    return path.substr(start.size());
}

} // namespace velmar
