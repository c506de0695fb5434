// The conversion driver: the steps of one conversion from opening the files to the close-down,
// and the caller's progress function.
#pragma once

#include <string>
#include <string_view>

namespace mtl {

// Resets the run state and the settings to their defaults and marks the library initialised.
void mtlInit();

// One conversion; the caller's DXF name loses the extension of its file name in place. Answers
// 0 to 6 as the interface does.
int dxfConvert(char* dxf_name, const char* output_name);
// The DXF name without the extension of its file name (a "." in a directory name is kept).
std::string dxfBaseName(std::string_view name);
// Close-down: statistics and layer table, every file closed (open containers and the output's
// element list end with "ee"), the scratch file deleted and the lists freed. The new output
// replaces an existing one only for a conversion that ended with result 0, 1 or 2; after a
// failed or cancelled one it is removed, and the existing output and its backup stay as they
// were.
void dxfFinishConversion(int result);

// Progress of the running pass: its base and span in percent.
void progStep(int base, int span);
// Once for every entity read: the percent rises by at most one towards the position in the file.
void progUpdate();
// Every percent from the current one up to 100.
void progFinish();

} // namespace mtl
