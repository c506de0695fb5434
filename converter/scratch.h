// The scratch file: the vertices of the polyline being converted as 64-byte little-endian
// records, passed through a buffer of 500 records in both directions. The file is created and
// removed as ever, but its first kScratchMemoryBytes stay in memory: records written and read
// back there cost no system call, and only a sequence beyond that size reaches the file.
#pragma once

#include "converter/records.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace mtl {

inline constexpr int kScratchRecordSize = 64;
inline constexpr int kScratchBufferRecords = 500;
inline constexpr std::size_t kScratchMemoryBytes = std::size_t{8} << 20;

// The bytes held in memory from now on (tests set a small size to reach the file); answers the
// size before.
std::size_t scrSetMemoryBytes(std::size_t bytes);

bool scrOpen(const std::string& name);
void scrClose();
void scrRewind();
// Writes n records from the buffer; 1 when the block was written, else 0.
int scrWriteVertex(const std::uint8_t* buffer, int n);
// Reads up to n records into the buffer; the number of records read.
int scrReadVertex(std::uint8_t* buffer, int n);
// Into the write buffer; a null record writes the records pending.
void scrPutVertex(const dxfVertexRecord* vertex);
// From the read buffer; a null record loads the next 500 records. False when no record is left.
bool scrGetVertex(dxfVertexRecord* vertex);

void scrEncodeVertex(const dxfVertexRecord& vertex, std::uint8_t* record);
void scrDecodeVertex(const std::uint8_t* record, dxfVertexRecord& vertex);

} // namespace mtl
