// The realistic drawings of a benchmark run and what the benchmarks measure beside them.
//
// Every file lives in one temporary folder of the process (with the converter's translation
// files), made when first asked for and removed at exit. The DXF drawings come from
// write_realistic_dxf; the drawing files are the release 12 drawing converted with the
// converter's defaults (ASCII), then loaded by the engine and saved in each encoding.
#pragma once

#include "realistic_dxf.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

namespace kelvo {
struct kv_drawing;
}

namespace velmar_bench {

// The folder of the run, holding the converter's translation files.
const std::filesystem::path& work_folder();

// The DXF drawing of `entities` entities in `release`, written once per run.
const std::filesystem::path& realistic_dxf(std::int64_t entities, DxfRelease release);
// Its entity count and size.
RealisticDxf realistic_dxf_info(std::int64_t entities, DxfRelease release);

// The release 12 drawing of `entities` entities converted and saved in `format` (0 ASCII,
// 1 binary, 2 compact), made once per run.
const std::filesystem::path& realistic_klv(std::int64_t entities, int format);
// The elements of that drawing, those inside containers included.
std::int64_t realistic_klv_elements(std::int64_t entities);

// Converts the DXF file (in the work folder) into "<stem>.klv" there; the converter's answer.
int convert_in_work_folder(const std::filesystem::path& dxf);

// Elements of a list and of every container in it.
std::int64_t count_elements(const kelvo::kv_drawing* drawing);

// The byte-reading floor: reads the whole file with large reads and adds up its words, the
// least any reader of it costs. Bytes per second count the file's size.
void read_floor(benchmark::State& state, const std::filesystem::path& path);

// Sets bytes per second from the file size and "ns_per_element" for `elements` per iteration.
void report_rate(benchmark::State& state, std::int64_t bytes, std::int64_t elements);

// The resident memory of the process in MiB.
double resident_mib();

// Starts the peak of the resident memory anew at its current size; false where the system
// keeps no resettable peak.
bool reset_peak_resident();
// The highest resident memory of the process since the last reset (or its start), in MiB.
double peak_resident_mib();

} // namespace velmar_bench
