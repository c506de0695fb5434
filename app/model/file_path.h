// A file path kept as its directory, name and extension, and the free functions that split,
// compose and normalise paths.
//
// Paths are CP1252 texts as the program's files and dialogs hold them; "\" and "/" both separate.
// The parts are kept whole, however long: a cut name would name another file.
#pragma once

#include <string>

namespace velmar {

class CFilePath {
public:
    explicit CFilePath(const char* path = nullptr);
    CFilePath(const CFilePath&) = default;
    CFilePath& operator=(const CFilePath&) = default;
    virtual ~CFilePath() = default;

    virtual const std::string& GetFullPath() const;
    // 1 when path equals the full path (nothing changes); else splits it and answers 0.
    virtual int SetFullPath(const char* path);
    virtual int SetDirectory(const char* dir);
    virtual int SetName(const char* name);
    virtual int SetExtension(const char* ext);
    // 0 when the extension equals ext; else 1 when exact is set, and without it 0 when both
    // are equal ignoring letter case.
    virtual int CompareExtension(const char* ext, int exact) const;

    const std::string& GetDirectory() const { return directory_; }
    const std::string& GetName() const { return name_; }
    const std::string& GetExtension() const { return extension_; }

private:
    void Recompose();

    std::string full_;
    std::string directory_;
    std::string name_;
    std::string extension_;
};

// Path functions: 0 for success, 1 for failure. Out arguments may be null.
// The name starts after the last separator; its first dot splits off the extension; the
// directory keeps its trailing separator.
int SplitPath(const char* path, std::string* dir, std::string* name, std::string* ext);
// The file's name without folder, drive and extension; the extension starts at the name's last
// dot ("plan.alt.sym" is "plan.alt").
std::string FileTitleOf(const std::string& path);
// Directory (normalised), name and "." extension, each only when not empty.
int ComposePath(std::string* full, const char* dir, const char* name, const char* ext);
// "." becomes the start directory; any other directory gets a trailing separator (the one the
// text uses, "\" if it has none). 1 for a null directory.
int NormalizeDirectory(std::string* dir);
// The start directory with a trailing separator; 1 when it cannot be read.
int CurrentDirWithSlash(std::string* out);
// A relative path (or folder) taken from the start directory, for the engine: the program never
// changes its working directory, and the engine would take it from there. A path with a drive
// letter or a leading separator stays as it is.
std::string FromStartDirectory(const std::string& path);
// The reverse: a path inside the start directory without it (as FromStartDirectory takes it
// back), any other path as it is.
std::string RelativeToStartDirectory(const std::string& path);

} // namespace velmar
