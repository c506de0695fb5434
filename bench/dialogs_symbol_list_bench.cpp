// The symbol chooser's list of a category folder.
//
// - 10,000 symbol files (names in mixed letter case, a tenth of the folder other files) listed
//   and shown in the chooser's list: within 50 ms. The folder lies in the temporary folder; its
//   listing comes from the file system's cache after the first run, as it does when the user
//   changes between categories.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/workspace_dialogs/symbol_list.h"
#include "bench_session.h"

namespace {

// A category folder with count symbol files and count / 10 files of other kinds, removed at the
// end.
struct SymbolFolder {
    explicit SymbolFolder(int count) : path(velmar_bench::make_temp_folder("velmar-symbols")) {
        char name[32];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, i % 2 == 0 ? "Sym%05d.vlm" : "SYM%05d.VLM", i);
            std::ofstream(path / name) << "x";
        }
        for (int i = 0; i < count / 10; ++i) {
            std::snprintf(name, sizeof name, "Bild%05d.bmp", i);
            std::ofstream(path / name) << "x";
        }
    }
    ~SymbolFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void BM_ListAndShowSymbolFiles(benchmark::State& state) {
    static const std::unique_ptr<QApplication> app = velmar_bench::offscreen_app<QApplication>();
    const int count = static_cast<int>(state.range(0));
    const SymbolFolder folder(count);
    const std::string category = folder.path.string() + "/";
    QListWidget list;
    for (auto _ : state) {
        const std::vector<std::string> names = velmar::ListSymbolFiles(category);
        velmar::ShowSymbolList(list, names);
        if (list.count() != count)
            state.SkipWithError("not every symbol file listed");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ListAndShowSymbolFiles)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
