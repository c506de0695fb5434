// The DXF group reader: code and value lines read from large buffered reads of the file, the
// line counter, exact byte positions, the position tracker and the block directory.
#pragma once

#include "converter/conversion_run.h"
#include "converter/records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mtl {

// Value-line limit: a text value holds at most this many bytes.
inline constexpr std::size_t kDxfValueMax = 599;

// Opens the DXF file and measures its size; 1005 and a stop when it cannot be opened.
bool dxfOpenInput(const std::string& name);
// Reads the DXF data from memory that the caller keeps alive while it is read.
void dxfOpenInputMemory(std::string_view bytes);
void dxfCloseInput();
std::int64_t dxfTellInput();
bool dxfSeekInput(std::int64_t position);

// Reads one group; the value goes into the member of its code's kind.
void dxfReadGroup(dxfGroup& group);
// Reads one group without value kinds (passing over data): codes 0 to 9 keep their text, every
// other value line is skipped. Only an unreadable code line and the end of the file are reported.
void dxfReadGroupRaw(dxfGroup& group);

// Groups read from now on by dxfReadGroup are kept in the block's record when the block was
// expanded once before and its record holds none, and given from it without reading the text
// again once it holds those of a whole clean reading. Only for the readings of blocks (from the
// copy of the BLOCKS section or a window on it); null ends either.
void dxfKeepGroups(KeptBlock* block);
// Ends keeping: the kept groups are given later only when the reading was complete (it reached
// the block's end without a message).
void dxfEndKeeping(bool complete);

bool dxfGroupIs(const dxfGroup& group, int code, std::string_view text);
// Reads groups until one has the code of the given group and, for codes 0 to 9 with a non-empty
// text, the same text; stops at (0, "EOF") as well.
void dxfFindGroup(dxfGroup& group);

// Value lines.
bool dxfReadInt(long& value);
bool dxfReadReal(double& value);
bool dxfReadWord(std::string& text);
bool dxfSkipLine();

// Position tracking of group 0 value lines.
void dxfTrackGroupPosition();
void dxfSetTracking(bool on);

void blockDirAdd(const std::string& name);
// The position of the block's BLOCK value line, or -5 when the block is not in the directory.
std::int64_t blockDirFind(std::string_view name, long& line);

// Takes $ACADVER: later releases pass their own group codes silently and may hold UTF-8 texts.
void dxfSetRelease(std::string_view acadver);

} // namespace mtl
