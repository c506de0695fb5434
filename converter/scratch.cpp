/*
 * Stores polyline vertices as fixed-size records and gives them back in the order written, keeping
 * the first part in memory and the rest in a file. A sequence runs scrOpen, scrPutVertex for each
 * vertex, scrPutVertex with null, scrRewind, then scrGetVertex until it answers false. Writing and
 * reading share one buffer and its count in g_mtl.scratch, so the null call must come before the
 * rewind or the pending records are lost.
 */
#include "converter/scratch.h"

#include "converter/messages.h"
#include "converter/state.h"
#include "platform/base/path_resolver.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

namespace mtl {

namespace {

// Shifting instead of copying fixes the byte order whatever the machine uses: 0x0102 is stored as
// 02, 01 and six zero bytes.
void putU64(std::uint8_t* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t getU64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

// The bit pattern is stored, so a value comes back exactly, without rounding.
void putF64(std::uint8_t* p, double d) {
    putU64(p, std::bit_cast<std::uint64_t>(d));
}
double getF64(const std::uint8_t* p) {
    return std::bit_cast<double>(getU64(p));
}

void putI16(std::uint8_t* p, std::int16_t v) {
    // Going through the unsigned type keeps the sign bit an ordinary bit: -2 is stored as FE FF,
    // and getI16 turns that back into -2.
    const auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}

std::int16_t getI16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

ScratchFile& scratch() {
    return g_mtl.scratch;
}

// Lies outside g_mtl, so a state reset keeps it. writeAt splits by this value but readAt by the
// bytes actually held, so change it only before scrOpen, which empties the memory.
std::size_t memory_bytes = kScratchMemoryBytes;

// Copies between the logical file at `at` and `data`: the part below the memory size in memory,
// the rest at the same offsets in the file. False when the file part fails.
bool writeAt(ScratchFile& s, std::int64_t at, const std::uint8_t* data, std::size_t n) {
    const auto offset = static_cast<std::size_t>(at);
    // With 100 bytes of memory, 64 bytes written at offset 64 are split into 36 for memory and 28
    // for the file, at file offset 100.
    const std::size_t in_memory = offset < memory_bytes ? std::min(n, memory_bytes - offset) : 0;
    if (in_memory > 0) {
        if (s.memory.size() < offset + in_memory)
            s.memory.resize(offset + in_memory);
        std::memcpy(s.memory.data() + offset, data, in_memory);
    }
    if (in_memory == n)
        return true;
    s.spilled = true;
    const std::size_t rest = n - in_memory;
    // Seeking before each transfer is also what C requires when a stream changes between reading
    // and writing.
    return std::fseek(s.file, static_cast<long>(offset + in_memory), SEEK_SET) == 0 &&
           std::fwrite(data + in_memory, 1, rest, s.file) == rest;
}

// Reads up to n bytes from `at`, no further than the bytes written; the number read.
std::size_t readAt(ScratchFile& s, std::int64_t at, std::uint8_t* data, std::size_t n) {
    if (at >= s.size)
        return 0;
    // Nothing past the written size is handed out. A rewind leaves that size alone, so everything
    // written since scrOpen can be read.
    n = std::min(n, static_cast<std::size_t>(s.size - at));
    const auto offset = static_cast<std::size_t>(at);
    const std::size_t in_memory =
        offset < s.memory.size() ? std::min(n, s.memory.size() - offset) : 0;
    if (in_memory > 0)
        std::memcpy(data, s.memory.data() + offset, in_memory);
    if (in_memory == n)
        return n;
    // Bytes written to the file since its last flush are flushed before they are read.
    if (s.spilled && std::fflush(s.file) != 0)
        return in_memory;
    s.spilled = false;
    if (std::fseek(s.file, static_cast<long>(offset + in_memory), SEEK_SET) != 0)
        return in_memory;
    return in_memory + std::fread(data + in_memory, 1, n - in_memory, s.file);
}

} // namespace

void scrEncodeVertex(const dxfVertexRecord& v, std::uint8_t* r) {
    // Clears the unused bytes between the fields, so equal vertices give equal records. The last
    // index ends at byte 64, which fills the record.
    std::memset(r, 0, kScratchRecordSize);
    putF64(r + 0, v.point.x);
    putF64(r + 8, v.point.y);
    putF64(r + 16, v.point.z);
    putI16(r + 24, v.flags);
    putF64(r + 32, v.bulge);
    r[40] = v.has_bulge ? 1 : 0;
    putF64(r + 48, v.tangent);
    for (int i = 0; i < 4; ++i)
        putI16(r + 56 + 2 * i, v.index[static_cast<std::size_t>(i)]);
}

// The offsets must match those of scrEncodeVertex.
void scrDecodeVertex(const std::uint8_t* r, dxfVertexRecord& v) {
    v.point = {getF64(r + 0), getF64(r + 8), getF64(r + 16)};
    v.flags = getI16(r + 24);
    v.bulge = getF64(r + 32);
    v.has_bulge = r[40] != 0;
    v.tangent = getF64(r + 48);
    for (int i = 0; i < 4; ++i)
        v.index[static_cast<std::size_t>(i)] = getI16(r + 56 + 2 * i);
}

bool scrOpen(const std::string& name) {
    // An earlier file is closed first, so its handle is not lost and its state does not leak into
    // the new sequence.
    scrClose();
    ScratchFile& s = scratch();
    const auto path = platform::resolve_for_create(name);
    // This mode creates or empties the file and allows both writing and reading.
    s.file = std::fopen(path.c_str(), "w+b");
    if (s.file == nullptr) {
        msgReport(1009);
        return false;
    }
    s.name = path.string();
    s.buffer.assign(static_cast<std::size_t>(kScratchRecordSize * kScratchBufferRecords), 0);
    s.count = s.next = 0;
    s.memory.clear();
    s.position = s.size = 0;
    s.spilled = false;
    return true;
}

void scrClose() {
    ScratchFile& s = scratch();
    if (s.file != nullptr)
        std::fclose(s.file);
    s.file = nullptr;
    s.count = s.next = 0;
    s.memory = {};
    s.position = s.size = 0;
    s.spilled = false;
}

std::size_t scrSetMemoryBytes(std::size_t bytes) {
    return std::exchange(memory_bytes, bytes);
}

// Drops whatever the buffer holds; records still pending for writing must have been flushed with a
// null vertex.
void scrRewind() {
    ScratchFile& s = scratch();
    s.position = 0;
    s.count = s.next = 0;
}

int scrWriteVertex(const std::uint8_t* buffer, int n) {
    ScratchFile& s = scratch();
    // A count of zero is accepted and answers 1. The position moves only after the whole block was
    // written.
    if (s.file == nullptr || n < 0)
        return 0;
    const auto bytes = static_cast<std::size_t>(n) * kScratchRecordSize;
    if (!writeAt(s, s.position, buffer, bytes))
        return 0;
    s.position += static_cast<std::int64_t>(bytes);
    s.size = std::max(s.size, s.position);
    return 1;
}

int scrReadVertex(std::uint8_t* buffer, int n) {
    ScratchFile& s = scratch();
    if (s.file == nullptr || n <= 0)
        return 0;
    const std::size_t got =
        readAt(s, s.position, buffer, static_cast<std::size_t>(n) * kScratchRecordSize);
    s.position += static_cast<std::int64_t>(got);
    // Only whole records are counted; at the end of the data the result is smaller than n, or 0.
    return static_cast<int>(got / kScratchRecordSize);
}

void scrPutVertex(const dxfVertexRecord* vertex) {
    ScratchFile& s = scratch();
    // After a stop nothing more is written (a failed write is reported once).
    if (g_mtl.dxfState == DXF_STOP) {
        s.count = 0;
        return;
    }
    if (vertex == nullptr) {
        // A null vertex writes the partly filled block and makes the buffer free for reading.
        if (s.count > 0 && scrWriteVertex(s.buffer.data(), s.count) != 1)
            msgReport(1002);
        s.count = 0;
        if (s.file != nullptr && s.spilled) {
            std::fflush(s.file);
            s.spilled = false;
        }
        return;
    }
    if (s.buffer.empty())
        s.buffer.assign(static_cast<std::size_t>(kScratchRecordSize * kScratchBufferRecords), 0);
    scrEncodeVertex(*vertex, s.buffer.data() + s.count * kScratchRecordSize);
    // The 500th record triggers a write of 32000 bytes and the count returns to 0, so there is
    // room for one record on every entry.
    if (++s.count == kScratchBufferRecords) {
        if (scrWriteVertex(s.buffer.data(), s.count) != 1)
            msgReport(1002);
        s.count = 0;
    }
}

bool scrGetVertex(dxfVertexRecord* vertex) {
    ScratchFile& s = scratch();
    if (s.buffer.empty())
        s.buffer.assign(static_cast<std::size_t>(kScratchRecordSize * kScratchBufferRecords), 0);
    // A null vertex loads a block without handing out a record; anything unread in the old block
    // is skipped. With 1200 records the loads bring 500, 500, 200 and then 0.
    if (vertex == nullptr || s.next >= s.count) {
        s.count = scrReadVertex(s.buffer.data(), kScratchBufferRecords);
        s.next = 0;
        if (vertex == nullptr)
            return s.count > 0;
        if (s.count == 0)
            return false;
    }
    scrDecodeVertex(s.buffer.data() + s.next * kScratchRecordSize, *vertex);
    ++s.next;
    return true;
}

} // namespace mtl
