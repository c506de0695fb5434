#include "converter/blocks.h"

#include "converter/attributes.h"
#include "converter/dispatch.h"
#include "converter/dxf_entities.h"
#include "converter/dxf_reader.h"
#include "converter/klv_writer.h"
#include "converter/messages.h"
#include "converter/report.h"
#include "converter/state.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>

namespace mtl {

namespace {

bool running() {
    return g_mtl.dxfState != DXF_STOP;
}

bool endsBlock(const dxfGroup& g) {
    return dxfGroupIs(g, 0, "ENDBLK") || dxfGroupIs(g, 0, "BLOCK") || dxfGroupIs(g, 0, "ENDSEC") ||
           dxfGroupIs(g, 0, "EOF");
}

bool isAnonymous(std::string_view name) {
    return !name.empty() && name[0] == '*';
}

std::size_t block_copy_max = kBlockCopyMaxBytes;

// Copies the BLOCKS section (from its start to the ENTITIES section) into memory, takes it from
// the input when the input is in memory already, or, when it is longer than a copy may be,
// leaves it in the file for windows on it.
void loadBlockCache() {
    ConversionRun& run = g_mtl.run;
    run.block_cache_ready = true;
    run.kept_blocks.clear();
    run.kept_bytes = 0;
    run.block_bytes.clear();
    run.block_view = {};
    run.block_start = 0;
    run.block_size = 0;
    run.block_fd = -1;
    const DxfInput& in = g_mtl.input;
    if (!g_mtl.blocks_exist)
        return;
    const std::int64_t start = g_mtl.blocks_position;
    std::int64_t end = g_mtl.entities_found ? g_mtl.entities_position : in.size;
    end = std::min(end, in.size);
    if (start < 0 || end <= start)
        return;
    run.block_start = start;
    if (in.memory != nullptr) {
        run.block_view = std::string_view(in.memory + start, static_cast<std::size_t>(end - start));
        run.block_size = end - start;
        return;
    }
    if (in.file == nullptr)
        return;
    // Read past the stream's own position, which the reading of the file keeps.
    const int fd = ::fileno(in.file);
    if (static_cast<std::uint64_t>(end - start) > block_copy_max) {
        run.block_fd = fd;
        run.block_size = end - start;
        return;
    }
    run.block_bytes.resize(static_cast<std::size_t>(end - start));
    std::size_t done = 0;
    while (done < run.block_bytes.size()) {
        const ssize_t n = ::pread(fd, run.block_bytes.data() + done, run.block_bytes.size() - done,
                                  static_cast<off_t>(start + static_cast<std::int64_t>(done)));
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    run.block_bytes.resize(done);
    run.block_view = run.block_bytes;
    run.block_size = static_cast<std::int64_t>(done);
}

// Reads a block from the copy of the BLOCKS section or a window on it; the reading of the file,
// its line counter and the message context come back when the block is done.
class BlockReading {
public:
    BlockReading() = default;
    BlockReading(const BlockReading&) = delete;
    BlockReading& operator=(const BlockReading&) = delete;

    // Starts at a directory position (the value line of the block's BLOCK group).
    bool begin(std::int64_t position, long line) {
        ConversionRun& run = g_mtl.run;
        if (!run.block_cache_ready)
            loadBlockCache();
        const std::int64_t offset = position - run.block_start;
        if (position < 0 || offset < 0 || offset > run.block_size)
            return false;
        if (run.expansion_reads == 0)
            run.outer_position = dxfTellInput();
        ++run.expansion_reads;
        saved_input_ = std::move(g_mtl.input);
        saved_tracker_ = g_mtl.tracker;
        saved_type_.swap(g_mtl.type_name);
        saved_reference_.swap(g_mtl.reference);
        DxfInput block;
        if (run.block_fd >= 0) {
            block.window_fd = run.block_fd;
            block.window_start = position;
            block.size = run.block_size - offset;
            block.capacity = kBlockWindowBytes;
            block.buffer = std::make_unique_for_overwrite<char[]>(block.capacity);
        } else {
            const std::string_view rest = run.block_view.substr(static_cast<std::size_t>(offset));
            block.memory = rest.empty() ? "" : rest.data();
            block.end = rest.size();
            block.size = static_cast<std::int64_t>(rest.size());
            block.file_end = true;
        }
        block.line = line;
        g_mtl.input = std::move(block);
        offset_ = static_cast<std::size_t>(offset);
        active_ = true;
        return true;
    }

    // The offset in the BLOCKS section where the reading stands.
    std::size_t offset() const { return offset_ + static_cast<std::size_t>(dxfTellInput()); }

    ~BlockReading() {
        if (!active_)
            return;
        g_mtl.input = std::move(saved_input_);
        g_mtl.tracker = saved_tracker_;
        g_mtl.type_name.swap(saved_type_);
        g_mtl.reference.swap(saved_reference_);
        --g_mtl.run.expansion_reads;
    }

private:
    bool active_ = false;
    std::size_t offset_ = 0;
    DxfInput saved_input_;
    PositionTracker saved_tracker_;
    std::string saved_type_;
    std::string saved_reference_;
};

// Marks a block as being expanded for as long as its expansion runs.
class ExpansionChain {
public:
    explicit ExpansionChain(std::string key) { g_mtl.run.expanding.push_back(std::move(key)); }
    ~ExpansionChain() { g_mtl.run.expanding.pop_back(); }
    ExpansionChain(const ExpansionChain&) = delete;
    ExpansionChain& operator=(const ExpansionChain&) = delete;
};

// A block already being expanded in the current chain (itself or a cycle), or one nested too
// deep, is not expanded again.
bool refusedExpansion(const std::string& key) {
    const ConversionRun& run = g_mtl.run;
    return run.expanding.size() >= kMaxExpansionDepth || key == run.picture_block ||
           std::find(run.expanding.begin(), run.expanding.end(), key) != run.expanding.end();
}

// The placement of a block's entities, given its base point.
struct Placement {
    DxfPoint3 extrusion;
    DxfPoint3 point;
    double rotation;
    double sx, sy, sz;
};

// Expands a block into the container written by the caller: reads it from the directory's
// position and converts each of its entities for every cell of the grid. True when the block
// was found and read.
bool expandBlock(const std::string& name, const dxfInsertRecord& grid, const Placement& place,
                 const dxfMatrix& matrix, bool header_must_be_clean) {
    long line = 0;
    const std::int64_t position = blockDirFind(name, line);
    if (position < 0) {
        msgReport(339);
        dxfStateSetBack();
        return false;
    }
    const std::string key = upperAscii(name);
    if (refusedExpansion(key)) {
        msgReport(340, name);
        dxfStateSetBack();
        return false;
    }
    BlockReading reading;
    if (!reading.begin(position, line)) {
        msgReport(1022);
        return false;
    }
    // The directory points at the value line of the BLOCK group.
    dxfGroup g;
    g.code = 0;
    if (!dxfReadWord(g.text))
        return false;
    g_mtl.type_name = g.text;
    g_mtl.reference = "---";
    if (!dxfGroupIs(g, 0, "BLOCK") && !dxfGroupIs(g, 0, "ENDSEC")) {
        msgReport(305);
        return false;
    }
    dxfBlockHeader block;
    dxfEntityHeader block_header;
    block_header.type_name = g.text;
    dxfReadBlockHeader(g, block, block_header);
    if (!running() || (header_must_be_clean && g_mtl.dxfState != DXF_RUNNING))
        return false;
    attrSetByblockLtype(block_header.ltype);
    dxfMatrix block_matrix = matrix;
    geoInsertMatrix(block_matrix, place.extrusion, place.point, place.rotation, place.sx, place.sy,
                    place.sz, block.base);
    const ExpansionChain chain(key);
    // From the block's second expansion on, its entity groups are read once more and given again
    // to its later expansions.
    dxfKeepGroups(&g_mtl.run.kept_blocks[reading.offset()]);
    while (running() && !endsBlock(g))
        dxfExpandInsertGrid(g, grid, block_matrix);
    dxfEndKeeping(running() && endsBlock(g));
    return true;
}

// Calls cell for every row and column of the insert (while the state is 1) with the matrix
// moved by the row and column offsets along its y and x directions; the offsets are distances
// without the given scales. Stops when cell answers false.
template <typename Cell>
void forEachCell(const dxfInsertRecord& insert, const dxfMatrix& matrix, double sx, double sy,
                 double sz, Cell cell) {
    double row_offset = 0.0;
    for (int row = 0; row < insert.rows && g_mtl.dxfState == DXF_RUNNING; ++row) {
        dxfMatrix m = matrix;
        geoGridShift(m, row_offset, true, sx, sy, sz);
        for (int column = 0; column < insert.columns && g_mtl.dxfState == DXF_RUNNING; ++column) {
            if (!cell(m, row == 0 && column == 0))
                return;
            geoGridShift(m, insert.column_spacing, false, sx, sy, sz);
        }
        row_offset += insert.row_spacing;
    }
}

} // namespace

void dxfExpandInsertGrid(dxfGroup& g, const dxfInsertRecord& insert,
                         const dxfMatrix& block_matrix) {
    dxfStateSetBack();
    dxfEntityRecord record;
    dxfEntityHeader header;
    bool read = false;
    forEachCell(insert, block_matrix, insert.sx, insert.sy, insert.sz,
                [&](const dxfMatrix& cell, bool first) {
                    if (first) {
                        const long before = g_mtl.run.elements_written;
                        dxfDispatchEntity(g, cell, true, record, header);
                        read = true;
                        // An entity that writes nothing in its first cell writes nothing in
                        // the others either.
                        return g_mtl.run.elements_written != before;
                    }
                    dxfDispatchStoredEntity(record, cell, header);
                    return true;
                });
    // No cell at all: the entity is still read past.
    if (!read && running()) {
        dxfStateSetBack();
        dxfEntityRecord skipped;
        dxfEntityHeader skipped_header;
        dxfDispatchEntity(g, block_matrix, true, skipped, skipped_header);
    }
    dxfStateSetBack();
}

void convAttrib(const dxfInsertRecord& insert, const dxfMatrix& matrix,
                const dxfAttribRecord& attrib) {
    if (attrib.text.text.empty())
        return;
    dxfEntityHeader header = attrib.header;
    header.type_name = "ATTRIB";
    // The attribute's object system is already in the matrix.
    header.extrusion = {0.0, 0.0, 1.0};
    dxfEntityRecord record;
    record.text = attrib.text;
    dxfStateSetBack();
    forEachCell(insert, matrix, 1.0, 1.0, 1.0, [&](const dxfMatrix& cell, bool) {
        dxfDispatchStoredEntity(record, cell, header);
        return true;
    });
    dxfStateSetBack();
}

void convInsertAsPictureRef(const dxfInsertRecord& insert, const dxfEntityHeader& header,
                            const dxfMatrix& matrix, bool) {
    const auto it = g_mtl.run.picture_files.find(upperAscii(insert.block));
    if (it == g_mtl.run.picture_files.end()) {
        msgReport(339);
        dxfStateSetBack();
        return;
    }
    // The picture file holds the block moved by its base point already.
    dxfMatrix ref = matrix;
    geoInsertMatrix(ref, header.extrusion, insert.point, insert.rotation, insert.sx, insert.sy,
                    insert.sz, {0.0, 0.0, 0.0});
    klvElement& e = convElement(KLV_PICTURE);
    e.picture_dir = g_mtl.settings.picture_dir;
    e.picture_name = klvPictureBaseName(it->second);
    dxfStateSetBack();
    forEachCell(insert, ref, insert.sx, insert.sy, insert.sz, [&](const dxfMatrix& cell, bool) {
        std::size_t layer = 0;
        convSetElementHeader(header, e, layer);
        e.coef = {cell.m[1][1], cell.m[1][2], cell.m[1][0],
                  cell.m[2][1], cell.m[2][2], cell.m[2][0]};
        if (!convWriteElement(e))
            return false;
        convReportElement(e, header);
        return true;
    });
}

void convInsert(const dxfInsertRecord& insert, const dxfEntityHeader& header,
                const dxfMatrix& matrix, bool transform) {
    if (!running())
        return;
    const bool as_reference =
        !isAnonymous(insert.block) && !g_mtl.run.scaled_insert && g_mtl.settings.block_mode == 2;
    if (as_reference) {
        convInsertAsPictureRef(insert, header, matrix, transform);
        if (!insert.attributes_follow)
            return;
    }
    klvElement container;
    if (!convOpenContainer(header, container))
        return;
    // An array without rows or columns keeps its container, and nothing of it is converted.
    const bool cells = insert.rows >= 1 && insert.columns >= 1;
    for (const dxfAttribRecord& attrib : insert.attribs) {
        if (!cells || !running())
            break;
        if ((attrib.flags & 1) != 0)
            continue;
        dxfMatrix m = matrix;
        geoInsertMatrix(m, attrib.header.extrusion, {0.0, 0.0, 0.0}, 0.0, 1.0, 1.0, 1.0,
                        {0.0, 0.0, 0.0});
        convAttrib(insert, m, attrib);
    }
    if (!as_reference && cells && running()) {
        const Placement place{header.extrusion, insert.point, insert.rotation,
                              insert.sx,        insert.sy,    insert.sz};
        if (expandBlock(insert.block, insert, place, matrix, false))
            convReportElement(container, header);
    }
    convCloseContainer();
}

void convDimension(const dxfDimensionRecord& dimension, const dxfEntityHeader& header,
                   const dxfMatrix& matrix) {
    klvElement container;
    if (!convOpenContainer(header, container))
        return;
    // The block stands at the dimension's group 12 point, unscaled and unturned.
    dxfInsertRecord single;
    single.point = dimension.point[2];
    const Placement place{header.extrusion, dimension.point[2], 0.0, 1.0, 1.0, 1.0};
    if (expandBlock(dimension.block, single, place, matrix, true))
        convReportElement(container, header);
    convCloseContainer();
}

void convBlockToPictureFile(dxfBlockHeader& block, dxfEntityHeader& header, dxfGroup& g) {
    if (!running())
        return;
    ConversionRun& run = g_mtl.run;
    const ByblockScope byblock;
    attrSetByblockLtype(header.ltype);
    dxfMatrix block_matrix;
    block_matrix.m[1][0] = -block.base.x;
    block_matrix.m[2][0] = -block.base.y;
    block_matrix.m[3][0] = -block.base.z;

    // The name given at the start of the pass; a second block of the same name gets its own.
    const std::string key = upperAscii(block.name);
    std::string name;
    const auto it = run.picture_files.find(key);
    if (it != run.picture_files.end() && run.pictures_written.insert(key).second)
        name = it->second;
    else
        name = klvMakePictureFileName(block.name);
    if (!running())
        return;

    klvPushOutput(name);
    run.main_open_containers = run.open_containers;
    run.open_containers = 0;
    if (running()) {
        KlvHeaderRecord picture_header;
        klvInitHeader(picture_header, name);
        const dxfHeaderRecord& h = g_mtl.header;
        picture_header.gd[4] = h.extmin.x;
        picture_header.gd[5] = h.extmin.y;
        picture_header.gd[6] = h.extmax.x;
        picture_header.gd[7] = h.extmax.y;
        klvWriteHeader(picture_header);
        run.picture_block = key;
        dxfEntityRecord record;
        dxfEntityHeader entity_header;
        while (running() && !endsBlock(g))
            dxfDispatchEntity(g, block_matrix, true, record, entity_header);
        run.picture_block.clear();
        header.type_name = "BLOCK";
        statCountDxfEntity(header.type_name);
        klvElement picture_file;
        picture_file.type = KLV_PICTURE_FILE;
        convReportElement(picture_file, header);
    }
    klvPopOutput();
    run.open_containers = run.main_open_containers;
    run.main_open_containers = 0;
}

std::size_t convSetBlockCopyMaxBytes(std::size_t bytes) {
    return std::exchange(block_copy_max, bytes);
}

void convPrepareBlocks() {
    ConversionRun& run = g_mtl.run;
    loadBlockCache();
    run.picture_files.clear();
    run.pictures_written.clear();
    if (g_mtl.settings.block_mode != 2)
        return;
    // Every named block gets its picture file now, in directory order, so that references
    // written before the block's own turn name the right file.
    for (const blockDirEntry& entry : g_mtl.block_dir) {
        if (!running())
            return;
        // Naming the picture files of many blocks takes a while: the caller sees progress and
        // can cancel.
        if (g_mtl.hooks.progress_update)
            g_mtl.hooks.progress_update();
        if (entry.name.empty() || isAnonymous(entry.name))
            continue;
        const std::string key = upperAscii(entry.name);
        if (run.picture_files.count(key) == 0)
            run.picture_files.emplace(key, klvMakePictureFileName(entry.name));
    }
}

} // namespace mtl
