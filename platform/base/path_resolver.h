// Finds files named by engine paths on a case-sensitive file system.
//
// Engine paths are CP1252 bytes that may use '\' or '/', may start with a drive letter ("C:",
// dropped; a separator after it keeps the path absolute) and may differ in letter case from the
// names on disk. A relative path is taken from the base folder, or without one from the current
// directory. Each component is matched
// exactly where that name exists, else case-insensitively (ASCII and the letters of CP1252, so
// "ä" matches "Ä"); among several case variants the first in byte order wins. A name on disk with
// no CP1252 form cannot be reached this way.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// Listings of the folders a caller looks into, each read once and kept. Looking a name up that
// does not exist as given reads the whole folder for its case variants; a caller that looks up
// or creates many files in one folder (a conversion writing thousands of picture files) holds
// one cache for the run and passes it to every lookup. The exact name is still looked at on
// disk each time; only the search for case variants uses the listing, which the caller keeps up
// to date with note_created for the files it makes.
class FolderListing {
public:
    FolderListing();
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // A file made in a listed folder since it was read.
    void note_created(const std::filesystem::path& file);
    // How many folders were read.
    std::size_t folders_read() const { return folders_read_; }

    struct Folder;
    // The listing of a folder, read on first use.
    const Folder& folder(const std::filesystem::path& dir);

private:
    std::unordered_map<std::string, std::unique_ptr<Folder>> folders_;
    std::size_t folders_read_ = 0;
};

// The existing file or folder an engine path names, or nullopt if a component is missing.
std::optional<std::filesystem::path> resolve_existing(std::string_view engine_path,
                                                      FolderListing* listing = nullptr);
// The same with relative paths taken from base instead of the current directory.
std::optional<std::filesystem::path> resolve_existing(std::string_view engine_path,
                                                      const std::filesystem::path& base,
                                                      FolderListing* listing = nullptr);

// The path to create a file under: existing folders are matched as above, and the last component
// reuses an existing case variant of its name, else it is taken as given.
std::filesystem::path resolve_for_create(std::string_view engine_path,
                                         FolderListing* listing = nullptr);
std::filesystem::path resolve_for_create(std::string_view engine_path,
                                         const std::filesystem::path& base,
                                         FolderListing* listing = nullptr);

} // namespace platform
