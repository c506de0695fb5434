// The state of one conversion run beyond reading: the interface's flags and progress, the
// nesting of block expansions, the element budget, the picture files of the blocks and the
// BLOCKS section that expansions read from (a copy in memory or a window on the file).
#pragma once

#include "converter/records.h"

#include <cstddef>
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

// A group as the reader gave it, with the reading positions around it.
struct KeptGroup {
    dxfGroup group;
    std::size_t pos_before = 0;
    std::size_t pos_value = 0; // of a group 0 value line, for the position tracker
    std::size_t pos_after = 0;
    long line_value = 0;
    long line_after = 0;
    bool tracked = false; // the position tracker was on
};

// The groups of one block's entities. A block expanded only once (a dimension's block, most
// blocks of many drawings) is never given again, so nothing is kept at its first expansion; its
// second keeps the groups while it reads them, and later ones are given them again. Refused when
// that reading reported a message or did not reach the block's end.
struct KeptBlock {
    enum class State { empty, expanded_once, keeping, complete, refused };
    State state = State::empty;
    std::vector<KeptGroup> groups;
    std::size_t bytes = 0; // of the groups and their texts
};

// At most this many bytes of groups are kept, texts included, so that the memory of a conversion
// stays bounded however large its BLOCKS section is.
inline constexpr std::size_t kMaxKeptBytes = std::size_t{24} << 20;

// A BLOCKS section of at most this many bytes is copied into memory for the expansions; a longer
// one is read by each expansion through a window of kBlockWindowBytes, so that the memory of a
// conversion does not grow with the section.
inline constexpr std::size_t kBlockCopyMaxBytes = std::size_t{4} << 20;
inline constexpr std::size_t kBlockWindowBytes = std::size_t{8} << 10;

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

    // The BLOCKS section, from its start (file offset block_start) to the ENTITIES section, of
    // block_size bytes. Expansions read their blocks from its bytes in block_view (the copy in
    // block_bytes, or the memory input) or, when it was too long to copy, through a window on
    // the input file's descriptor block_fd, without seeking the file's own reading.
    std::string block_bytes;
    std::string_view block_view;
    std::int64_t block_start = 0;
    std::int64_t block_size = 0;
    int block_fd = -1;
    bool block_cache_ready = false;
    // While an expansion reads from the copy: how deep, and where the file reading stands,
    // which drives the progress.
    int expansion_reads = 0;
    std::int64_t outer_position = 0;
    // The groups of block entities read by a second expansion without a message, by the offset
    // in the copy where they start, given again to later expansions of the block; the bytes
    // kept in all.
    std::unordered_map<std::size_t, KeptBlock> kept_blocks;
    std::size_t kept_bytes = 0;
};

} // namespace mtl
