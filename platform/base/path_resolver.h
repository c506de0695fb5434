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

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The existing file or folder an engine path names, or nullopt if a component is missing.
std::optional<std::filesystem::path> resolve_existing(std::string_view engine_path,
                                                      const std::filesystem::path& base = {});

// The path to create a file under: existing folders are matched as above, and the last component
// reuses an existing case variant of its name, else it is taken as given.
std::filesystem::path resolve_for_create(std::string_view engine_path,
                                         const std::filesystem::path& base = {});

} // namespace platform
