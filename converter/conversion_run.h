// The state of one conversion run beyond reading: the interface's flags and progress, the
// nesting of block expansions, the element budget, the picture files of the blocks and the
// in-memory copy of the BLOCKS section that expansions read from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mtl {

using ProgressFunction = int (*)(int percent, int client);

// At most this many block expansions are nested; a deeper one is refused like a self-insertion.
inline constexpr std::size_t kMaxExpansionDepth = 32;
// At most this many element records are written by one conversion.
inline constexpr long kDefaultElementLimit = 10'000'000;

struct ConversionRun {
    bool initialised = false;
    bool cancelled = false;

    // Progress: the caller's function, its client word, the current percent and the running
    // pass's base and span; the DXF size measured at opening.
    ProgressFunction progress = nullptr;
    int progress_client = 0;
    int percent = 0;
    int base = 0;
    int span = 0;
    std::int64_t dxf_size = 0;

    // On while the entities of an INSERT with a scale other than 1 are converted.
    bool scaled_insert = false;
    // Upper-case names of the blocks being expanded, outermost first, and of the block being
    // written into its picture file.
    std::vector<std::string> expanding;
    std::string picture_block;

    // Element records written in this conversion and the most allowed.
    long elements_written = 0;
    long element_limit = kDefaultElementLimit;
    // Containers opened and not yet closed, in the current output and in the main output while
    // a picture file is current.
    int open_containers = 0;
    int main_open_containers = 0;

    // Block conversion mode 2: the picture file of every named block (upper-case name).
    std::unordered_map<std::string, std::string> picture_files;
    std::unordered_set<std::string> pictures_written;

    // The BLOCKS section as bytes, from its start (file offset blocks_start) to the ENTITIES
    // section. Expansions read their blocks from here instead of seeking in the file.
    std::string block_bytes;
    std::string_view block_view;
    std::int64_t block_start = 0;
    bool block_cache_ready = false;
    // While an expansion reads from the copy: how deep, and where the file reading stands,
    // which drives the progress.
    int expansion_reads = 0;
    std::int64_t outer_position = 0;
};

} // namespace mtl
