// The default files of a new chart: a configuration ("name.cfg") that lists the chart's kind,
// titles, ranges and curves, and data to show at once: "name.dat" with random values, or for
// gantt charts one bar file per plane ("name.dat", "name.da2", ...). Files of those names that
// exist already are kept.
#pragma once

#include "engine/types/graf_config.h"

#include <string>
#include <string_view>

namespace kelvo {

// The label widths the default files use: 1 + the longer of the decimal integer parts of the
// two ends of the x range (maxc_ax) and of the value range (maxc_ay).
int graf_label_width(double low, double high);

// The name of gantt plane j (from 1): the data file's name with its last character replaced by
// the digit j for planes 2 and on.
std::string graf_plane_name(std::string_view data_name, int plane);

// Writes the default configuration and data files of the chart. Random values come from the
// engine's 15-bit generator. Answers whether the configuration is in place (written now or kept);
// false, with nothing written, for a kind without a type word or a gantt chart of more than 9
// planes or with a row beyond 32767 (so its files hold at most 32767 element lines and bars per
// plane), and when the configuration cannot be created. A data file that cannot be created is
// skipped. The name is taken as the path of the files; the chart element allows only plain file
// names.
bool graf_default_files_write(const kv_graf_values& chart);

} // namespace kelvo
