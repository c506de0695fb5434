#include "converter/scratch.h"

#include "converter/messages.h"
#include "converter/state.h"
#include "platform/base/path_resolver.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace mtl {

namespace {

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

void putF64(std::uint8_t* p, double d) {
    putU64(p, std::bit_cast<std::uint64_t>(d));
}
double getF64(const std::uint8_t* p) {
    return std::bit_cast<double>(getU64(p));
}

void putI16(std::uint8_t* p, std::int16_t v) {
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

} // namespace

void scrEncodeVertex(const dxfVertexRecord& v, std::uint8_t* r) {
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
    scrClose();
    ScratchFile& s = scratch();
    const auto path = platform::resolve_for_create(name);
    s.file = std::fopen(path.c_str(), "w+b");
    if (s.file == nullptr) {
        msgReport(1009);
        return false;
    }
    s.name = path.string();
    s.buffer.assign(static_cast<std::size_t>(kScratchRecordSize * kScratchBufferRecords), 0);
    s.count = s.next = 0;
    return true;
}

void scrClose() {
    ScratchFile& s = scratch();
    if (s.file != nullptr)
        std::fclose(s.file);
    s.file = nullptr;
    s.count = s.next = 0;
}

void scrRewind() {
    ScratchFile& s = scratch();
    if (s.file != nullptr)
        std::fseek(s.file, 0, SEEK_SET);
    s.count = s.next = 0;
}

int scrWriteVertex(const std::uint8_t* buffer, int n) {
    ScratchFile& s = scratch();
    if (s.file == nullptr || n < 0)
        return 0;
    const auto bytes = static_cast<std::size_t>(n) * kScratchRecordSize;
    return std::fwrite(buffer, 1, bytes, s.file) == bytes ? 1 : 0;
}

int scrReadVertex(std::uint8_t* buffer, int n) {
    ScratchFile& s = scratch();
    if (s.file == nullptr || n <= 0)
        return 0;
    const std::size_t got =
        std::fread(buffer, 1, static_cast<std::size_t>(n) * kScratchRecordSize, s.file);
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
        if (s.count > 0 && scrWriteVertex(s.buffer.data(), s.count) != 1)
            msgReport(1002);
        s.count = 0;
        if (s.file != nullptr)
            std::fflush(s.file);
        return;
    }
    if (s.buffer.empty())
        s.buffer.assign(static_cast<std::size_t>(kScratchRecordSize * kScratchBufferRecords), 0);
    scrEncodeVertex(*vertex, s.buffer.data() + s.count * kScratchRecordSize);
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
