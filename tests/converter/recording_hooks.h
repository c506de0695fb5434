// Recording hooks for the converter's seams: every top-level entity is read through its reader
// and described in one line, named blocks of block conversion mode 2 are listed.
#pragma once

#include "converter/dxf_entities.h"
#include "converter/dxf_reader.h"
#include "converter/dxf_sections.h"
#include "converter/klv_writer.h"
#include "converter/messages.h"
#include "converter/report.h"
#include "converter/scratch.h"
#include "converter/state.h"
#include "platform/base/c_format.h"
#include "platform/base/text_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace converter_test {

// Replaces two of the converter's hooks so that a test can see what was read. A Recorder installs
// them; during the passes each entity is read in full and turned by describe into one line of
// text, while blocks leave only their name. runPasses drives the converter over an input that the
// caller has opened, and resetKeepingReport gives a new state between inputs. The hooks and the
// state are global, so one recording can run at a time.
inline std::string describe(const std::string& type, const mtl::dxfEntityRecord& r,
                            const mtl::dxfEntityHeader& h) {
    // A circle of radius 3 at 1,2 may give "CIRCLE h=1F l=0 c=7 t=DASHED 1,2 r3". Types without a
    // branch below keep just this first part.
    std::string s = platform::format("%s h=%s l=%s c=%d t=%s", type.c_str(), h.handle.c_str(),
                                     h.layer.c_str(), h.color, h.ltype.c_str());
    if (type == "LINE" || type == "3DLINE")
        platform::format_append(s, " %g,%g-%g,%g", r.line.start.x, r.line.start.y, r.line.end.x,
                                r.line.end.y);
    else if (type == "CIRCLE")
        platform::format_append(s, " %g,%g r%g", r.circle.centre.x, r.circle.centre.y,
                                r.circle.radius);
    else if (type == "TEXT")
        platform::format_append(s, " '%s' %g,%g %g,%g %d/%d", r.text.text.c_str(),
                                r.text.insertion.x, r.text.insertion.y, r.text.alignment.x,
                                r.text.alignment.y, r.text.horizontal, r.text.vertical);
    else if (type == "INSERT") {
        // Only the x scale is written, so a different y scale does not show in the line.
        platform::format_append(s, " %s %g,%g s%g rot%g attribs=%zu", r.insert.block.c_str(),
                                r.insert.point.x, r.insert.point.y, r.insert.sx, r.insert.rotation,
                                r.insert.attribs.size());
        for (const auto& a : r.insert.attribs)
            platform::format_append(s, " [%s %s]", a.text.text.c_str(), a.header.handle.c_str());
    } else if (type == "POLYLINE")
        platform::format_append(s, " flags=%d vertices=%ld", r.polyline.flags,
                                r.polyline.vertex_count);
    else if (type == "SOLID" || type == "TRACE" || type == "3DFACE")
        for (const auto& c : r.face.corner)
            platform::format_append(s, " %g,%g", c.x, c.y);
    return s;
}

// Both lists grow in reading order and are not emptied by install, so a second run with the same
// object adds to the first.
class Recorder {
public:
    std::vector<std::string> entities;
    std::vector<std::string> picture_blocks;

    void install() {
        // The hooks hold the address of this object: it must stay where it is and outlive every
        // pass that may call them.
        mtl::g_mtl.hooks.dispatch_entity = [this](mtl::dxfGroup& g) {
            mtl::dxfStateSetBack();
            // An entity has to begin with group code 0. Any other group is reported and the next
            // one read, so that the caller moves on instead of meeting the same group again.
            if (g.code != 0) {
                mtl::msgReport(336);
                mtl::dxfReadGroup(g);
                return;
            }
            // The name is copied out because g is handed on to the reader, and the name is still
            // needed afterwards.
            const std::string type = g.text;
            mtl::dxfEntityRecord r;
            mtl::dxfEntityHeader h;
            h.type_name = type;
            // An entity that the reader refuses is passed over and leaves no line, so entities
            // lists only those read successfully.
            if (!mtl::dxfReadEntity(g, r, h, true)) {
                mtl::dxfPassOver(g, mtl::PassOverEnd::entity, type);
                return;
            }
            entities.push_back(describe(type, r, h));
        };
        mtl::g_mtl.hooks.block_to_picture = [this](mtl::dxfBlockHeader& b, mtl::dxfEntityHeader&,
                                                   mtl::dxfGroup& g) {
            picture_blocks.push_back(b.name);
            // Goes over the contents without recording them and leaves ENDBLK in g. The test for
            // DXF_STOP is needed because a block cut short has no ENDBLK to end the loop.
            while (mtl::g_mtl.dxfState != mtl::DXF_STOP && !mtl::dxfGroupIs(g, 0, "ENDBLK"))
                mtl::dxfSkipEntity(g);
        };
    }
};

// A fresh converter state that keeps its report open (to /dev/null when there was none): the
// fuzz entry points run many inputs one after the other.
inline void resetKeepingReport() {
    // The report is taken out before the reset and put back after it, so the reset finds no open
    // report to drop.
    auto report = std::move(mtl::g_mtl.report);
    mtl::mtlStateReset();
    mtl::g_mtl.report = std::move(report);
    if (mtl::g_mtl.report == nullptr)
        mtl::protOpen("/dev/null");
}

// The three passes over the open input, with the output and the scratch file in dir.
inline void runPasses(const std::filesystem::path& dir) {
    using namespace mtl;
    // Both output files are opened before the first pass. An old out.klv is removed beforehand, so
    // what is found there later comes from this run.
    scrOpen((dir / "dxfscr.dat").string());
    std::filesystem::remove(dir / "out.klv");
    klvOpenOutput((dir / "out.klv").string());
    dxfReadStructure();
    // Each later pass starts from a state that was set back, and only if the pass before it did
    // not stop the conversion.
    if (g_mtl.dxfState != DXF_STOP) {
        dxfStateSetBack();
        dxfGroup g;
        dxfProcessBlocks(g);
    }
    if (g_mtl.dxfState != DXF_STOP) {
        dxfStateSetBack();
        dxfConvertEntities();
    }
    // Also reached after a stop, so that neither file stays open for the next input.
    klvCloseOutput(true);
    scrClose();
}

} // namespace converter_test
