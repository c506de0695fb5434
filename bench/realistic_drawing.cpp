/*
 * Makes the benchmark input files on first request, keeps their paths for the rest of the process,
 * and measures reading, rates and memory beside them. A request for a drawing file first gets the
 * release 12 DXF, then a forked child converts it, loads it, saves the other encodings and passes
 * the element count back through a small text file. Function-local static maps hold what was made,
 * so a repeated request does no work. A failure while making an input aborts the process, because
 * a benchmark on a missing file would mean nothing.
 */
#include "realistic_drawing.h"

#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_file.h"
#include "include/mtl10.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace velmar_bench {

namespace fs = std::filesystem;

namespace {

// Removes the folder at exit.
struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "velmar-realistic-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so the path may be taken from the
        // pattern only after this call.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path = pattern;
        for (const char* name :
             {"dxfcol.txt", "dxfline.txt", "dxffonts.txt", "dxfascii.txt", "config"})
            fs::copy_file(fs::path(VELMAR_FIXTURES) / "converter" / name, path / name,
                          fs::copy_options::overwrite_existing);
    }
    ~Folder() {
        std::error_code ec;
        // The overload with an error code does not throw, which matters because a destructor runs
        // here.
        fs::remove_all(path, ec);
    }
    // A copy would remove the same folder a second time, or while the other one still uses it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

struct DxfFile {
    fs::path path;
    RealisticDxf info;
};

const DxfFile& dxf_file(std::int64_t entities, DxfRelease release) {
    // References to map elements stay valid when further entries are added, so callers may keep
    // the returned path while other sizes are made.
    static std::map<std::pair<std::int64_t, DxfRelease>, DxfFile> files;
    DxfFile& f = files[{entities, release}];
    // An empty path marks an entry that operator[] has just created and that has no file yet.
    if (f.path.empty()) {
        f.path = work_folder() / ("plan" + std::to_string(entities) +
                                  (release == DxfRelease::r12 ? "_r12" : "_later") + ".dxf");
        if (!write_realistic_dxf(f.path, entities, release, &f.info))
            std::abort();
    }
    return f;
}

struct KlvFiles {
    // Indexed by format: 0 is the converter's own output, 1 and 2 are saved from it by the engine.
    fs::path paths[3];
    std::int64_t elements = 0;
};

struct drawing_deleter {
    void operator()(kelvo::kv_drawing* d) const { kelvo::drawing_free(d); }
};

// Converts the release 12 drawing, loads it and saves it in the binary encodings; the element
// count goes into count_file. False on a failure.
bool make_klv_files(const fs::path& dxf, const KlvFiles& f, const fs::path& count_file) {
    // Answers up to and including MTL_DXF_ERRORS are accepted; only a greater one counts as a
    // failed conversion.
    if (convert_in_work_folder(dxf) > MTL_DXF_ERRORS)
        return false;
    kelvo::engine_globals_init();
    std::unique_ptr<kelvo::kv_drawing, drawing_deleter> d(kelvo::drawing_new());
    // The two engine calls report success differently: reading answers 1, writing answers 0.
    if (kelvo::drawing_read(d.get(), work_folder().c_str(), f.paths[0].filename().c_str()) != 1)
        return false;
    for (int format = 1; format < 3; ++format)
        if (kelvo::drawing_write(d.get(), work_folder().c_str(), f.paths[format].filename().c_str(),
                                 format) != 0)
            return false;
    std::FILE* out = std::fopen(count_file.c_str(), "w");
    if (out == nullptr)
        return false;
    std::fprintf(out, "%lld\n", static_cast<long long>(count_elements(d.get())));
    // The number may still sit in the stream's buffer, so a failed write can show up only at the
    // close.
    return std::fclose(out) == 0;
}

const KlvFiles& klv_files(std::int64_t entities) {
    static std::map<std::int64_t, KlvFiles> files;
    KlvFiles& f = files[entities];
    if (!f.paths[0].empty())
        return f;
    // Asked for before the fork, so that the DXF file, its map entry and the work folder belong to
    // the parent; entries made in the child would be lost with it.
    const fs::path& dxf = realistic_dxf(entities, DxfRelease::r12);
    // For 1000 entities the three names are plan1000_r12.klv, plan1000_r12_b.klv and
    // plan1000_r12_c.klv. The first must match the name convert_in_work_folder derives from the
    // DXF file.
    f.paths[0] = fs::path(dxf).replace_extension(".klv");
    for (int format = 1; format < 3; ++format)
        f.paths[format] =
            work_folder() / (dxf.stem().string() + (format == 1 ? "_b" : "_c") + ".klv");
    const fs::path count_file = fs::path(dxf).replace_extension(".count");
    // Made in a child process, so that the memory of the conversion and of the load stays out
    // of the memory this process measures.
    const pid_t child = ::fork();
    if (child < 0)
        std::abort();
    // _Exit skips the destructors of static objects; a normal exit would let the child's copy of
    // the Folder delete the files the parent is waiting for.
    if (child == 0)
        std::_Exit(make_klv_files(dxf, f, count_file) ? 0 : 1);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    std::FILE* in = std::fopen(count_file.c_str(), "r");
    long long count = 0;
    if (in == nullptr || std::fscanf(in, "%lld", &count) != 1)
        std::abort();
    std::fclose(in);
    f.elements = count;
    return f;
}

// A container counts itself as well as its contents: one holding three plain elements adds 4.
std::int64_t count_list(kelvo::kv_list list) {
    std::int64_t n = 0;
    for (; list != nullptr; list = list->next) {
        ++n;
        kelvo::kv_list inside = nullptr;
        if (kelvo::elem_get_sublist(reinterpret_cast<const kelvo::kv_element*>(list->value),
                                    &inside, 0, 0) == 1)
            n += count_list(inside);
    }
    return n;
}

} // namespace

const fs::path& work_folder() {
    static const Folder folder;
    return folder.path;
}

const fs::path& realistic_dxf(std::int64_t entities, DxfRelease release) {
    return dxf_file(entities, release).path;
}

RealisticDxf realistic_dxf_info(std::int64_t entities, DxfRelease release) {
    return dxf_file(entities, release).info;
}

const fs::path& realistic_klv(std::int64_t entities, int format) {
    return klv_files(entities).paths[format];
}

std::int64_t realistic_klv_elements(std::int64_t entities) {
    return klv_files(entities).elements;
}

int convert_in_work_folder(const fs::path& dxf) {
    const fs::path previous = fs::current_path();
    // The converter gets bare file names, so the process's current folder is changed for the call
    // and put back afterwards. Nothing else may rely on relative paths meanwhile.
    fs::current_path(dxf.parent_path());
    const fs::path klv = fs::path(dxf.filename()).replace_extension(".klv");
    std::error_code ec;
    // Output of an earlier conversion is removed so that each run starts alike; a file that does
    // not exist is no error here.
    fs::remove(klv, ec);
    fs::remove(fs::path(klv).replace_extension(".bak"), ec);
    mtlDxfInit();
    std::string name = dxf.stem().string();
    const mtlDxfResult result = mtlDxfToKlv(name.data(), klv.c_str());
    fs::current_path(previous);
    return result;
}

std::int64_t count_elements(const kelvo::kv_drawing* drawing) {
    return count_list(drawing->elements);
}

void read_floor(benchmark::State& state, const fs::path& path) {
    const auto size = static_cast<std::int64_t>(fs::file_size(path));
    constexpr std::size_t kBlock = 1 << 20;
    std::vector<std::uint64_t> block(kBlock / sizeof(std::uint64_t));
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) {
            state.SkipWithError("cannot open the file");
            break;
        }
        std::uint64_t sum = 0;
        for (;;) {
            const ssize_t got = ::read(fd, block.data(), kBlock);
            if (got <= 0)
                break;
            // Only whole 8-byte words are added; up to 7 bytes at the end of a read are read but
            // left out of the sum.
            const auto words = static_cast<std::size_t>(got) / sizeof(std::uint64_t);
            for (std::size_t i = 0; i < words; ++i)
                sum += block[i];
        }
        ::close(fd);
        // Without a use of the sum the compiler could drop the adding loop.
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.SetLabel(path.filename().string());
}

void report_rate(benchmark::State& state, std::int64_t bytes, std::int64_t elements) {
    state.SetBytesProcessed(state.iterations() * bytes);
    // Seconds per element, shown with its SI prefix (n for nanoseconds).
    state.counters["s_per_element"] = benchmark::Counter(
        static_cast<double>(elements),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

double resident_mib() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr)
        return 0.0;
    long pages = 0;
    long resident = 0;
    const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    if (n != 2)
        return 0.0;
    // The second number of statm is the resident size in pages: 25,600 pages of 4,096 bytes give
    // 100 MiB.
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

bool reset_peak_resident() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f == nullptr)
        return false;
    const bool written = std::fputs("5", f) >= 0;
    // The close comes first in the condition so that it happens even after a failed write; it also
    // delivers the buffered "5" and so reports the kernel's refusal.
    return std::fclose(f) == 0 && written;
}

double peak_resident_mib() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr)
        return 0.0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
            break;
    std::fclose(f);
    // Stays 0 when the status has no VmHWM line.
    return static_cast<double>(kib) / 1024.0;
}

} // namespace velmar_bench
