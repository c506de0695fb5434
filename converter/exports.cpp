// The exported functions of the converter: each checks its arguments, and no exception leaves
// the library.
#include "include/mtl10.h"

#include "converter/driver.h"
#include "converter/messages.h"
#include "converter/state.h"

#include <climits>
#include <string>

namespace {

// The number from dxfConvert is cast as it stands, so its values have to agree with the
// enumerators of mtlDxfResult.
mtlDxfResult result(int value) {
    return static_cast<mtlDxfResult>(value);
}

// Stores a name setting; a NULL name is refused and the setting kept.
mtlDxfResult setName(std::string& setting, const char* name) {
    if (name == nullptr)
        return MTL_DXF_REFUSED;
    try {
        // The text is copied, so the caller may reuse its buffer after the call. If memory runs
        // out, the assignment has no effect and the old setting remains.
        setting = name;
    } catch (...) {
        return MTL_DXF_REFUSED;
    }
    return MTL_DXF_OK;
}

// long is wider than int on some platforms: there a count of 3000000000 becomes 2147483647 instead
// of wrapping to a negative number.
int clampToInt(long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// Gives the live settings in g_mtl, so a setter's change is in place as soon as it returns.
mtl::ConverterSettings& settings() {
    return mtl::g_mtl.settings;
}

} // namespace

extern "C" {

mtlDxfResult mtlDxfInit(void) {
    try {
        mtl::mtlInit();
    } catch (...) {
        return MTL_DXF_FATAL;
    }
    return MTL_DXF_OK;
}

mtlDxfResult mtlDxfToKlv(char* dxfName, const char* klvName) {
    try {
        // Exceptions are turned into a result code here, because a C caller has no means of
        // catching them.
        return result(mtl::dxfConvert(dxfName, klvName));
    } catch (...) {
        return MTL_DXF_FATAL;
    }
}

mtlDxfResult mtlDxfSetProtoLevel(int level) {
    if (level < 1 || level > 3)
        return MTL_DXF_REFUSED;
    settings().proto_level = level;
    return MTL_DXF_OK;
}

mtlDxfResult mtlDxfSetBlockConversion(int mode) {
    // Mode 2 is the one in which dxfProcessBlocks calls the block_to_picture hook; with 3 it reads
    // the blocks without converting them.
    if (mode != 2 && mode != 3)
        return MTL_DXF_REFUSED;
    settings().block_mode = mode;
    return MTL_DXF_OK;
}

mtlDxfResult mtlDxfSetMaxErrors(int maxErrors, int maxWarnings) {
    mtl::msgSetLimits(maxErrors, maxWarnings);
    return MTL_DXF_OK;
}

mtlDxfResult mtlDxfRegisterProgressCB(mtlProgressCallback callback, int client) {
    // A single callback is held together with its client number, so a second registration replaces
    // the first.
    mtl::g_mtl.run.progress = callback;
    mtl::g_mtl.run.progress_client = client;
    return MTL_DXF_OK;
}

mtlDxfResult mtlDxfGetErrors(int* errors, int* warnings) {
    // Either pointer may be NULL when the caller wants just the other count.
    if (errors != nullptr)
        *errors = clampToInt(mtl::g_mtl.error_count);
    if (warnings != nullptr)
        *warnings = clampToInt(mtl::g_mtl.warning_count);
    return MTL_DXF_OK;
}

mtlDxfResult mtlDxfSetPictureDir(const char* directory) {
    return setName(settings().picture_dir, directory);
}

mtlDxfResult mtlDxfSetLayerFileName(const char* name) {
    return setName(settings().layer_file, name);
}

mtlDxfResult mtlDxfEnableEntity(int entity, int on) {
    // Both bounds are valid entity numbers, and the number itself is the index into entity_on.
    // Checking before the cast keeps a negative number from becoming a huge index.
    if (entity < mtl::ENT_INSERT || entity > mtl::ENT_COUNT)
        return MTL_DXF_REFUSED;
    settings().entity_on[static_cast<std::size_t>(entity)] = on != 0;
    return MTL_DXF_OK;
}

mtlDxfResult mtlDxfSetMarkerType(int markerType) {
    // Marker types 0 to 8 are accepted; a refused value leaves the earlier setting in force.
    if (markerType < 0 || markerType > 8)
        return MTL_DXF_REFUSED;
    settings().marker_type = markerType;
    return MTL_DXF_OK;
}

mtlDxfResult mtlDxfSetPrecision(double precision) {
    settings().precision = precision;
    return MTL_DXF_OK;
}

mtlDxfResult mtlDxfSetProtocolFileName(const char* name) {
    return setName(settings().protocol_file, name);
}

mtlDxfResult mtlDxfSetColorFileName(const char* name) {
    return setName(settings().color_file, name);
}

mtlDxfResult mtlDxfSetLineFileName(const char* name) {
    return setName(settings().line_file, name);
}

mtlDxfResult mtlDxfSetConfigFileName(const char* name) {
    return setName(settings().config_file, name);
}

mtlDxfResult mtlDxfSetFontFileName(const char* name) {
    return setName(settings().font_file, name);
}

mtlDxfResult mtlDxfSetAsciiFileName(const char* name) {
    return setName(settings().ascii_file, name);
}

mtlDxfResult mtlDxfSetScratchFileName(const char* name) {
    return setName(settings().scratch_file, name);
}

} // extern "C"
