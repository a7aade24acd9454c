// The same load with the main window's progress window showing it (offscreen):
// painting the progress must cost little next to the load itself.

#include "bench/OffscreenApp.h"
#include "BenchSet.h"

#include "app/folders/FolderUi.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The main window, progress window, sink and folder window are all set up before the timed loop,
// so the iterations time only the load itself with its progress painted; BM_LoadFolderHeadless
// below times the same load without them.
void BM_LoadFolderWithProgressWindow(benchmark::State& state)
{
    App();
    cf::RegisterProgramFonts();
    QWidget main;
    main.setGeometry(0, 0, 1070, 700);
    main.show();
    cf::TCfProgress progress(&main);
    SetUpMainProgress(progress);
    TProgressWindowSink sink(progress, &main);
    TWidgetFolderWindow window(&main);
    benchset::BenchFolder& f = benchset::Folder();
    // The folder UI is installed for the loop only and reset to empty right after it, so
    // benchmarks that run later in this process load headless.
    SetFolderUi({&sink, nullptr, &window});
    for (auto _ : state) {
        LoadedSet.TheLoadDir = f.set.string();
        if (!VerFile() || !OpenFile())
            state.SkipWithError("load failed");
    }
    SetFolderUi({});
    state.counters["services"] = static_cast<double>(LoadedSet.Services.size());
}
BENCHMARK(BM_LoadFolderWithProgressWindow)->Unit(benchmark::kMillisecond);

void BM_LoadFolderHeadless(benchmark::State& state)
{
    benchset::BenchFolder& f = benchset::Folder();
    // No folder UI is set here, so this is the baseline the progress-window run is weighed
    // against.
    for (auto _ : state) {
        LoadedSet.TheLoadDir = f.set.string();
        if (!VerFile() || !OpenFile())
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadFolderHeadless)->Unit(benchmark::kMillisecond);

} // namespace
