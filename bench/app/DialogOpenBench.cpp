// The transponder editor and the service details opened and closed through
// the main window, as the Tp button and Enter on a service open them, on
// generated sets of 10,000 and 200,000 services (one transponder for every
// 12.5 services). Timed: from the click to the dialog closed again, the
// dialog painted once while it is up. "held_MB": the heap in use while the
// dialog is up, less what was in use before it opened.

#include "bench/OffscreenApp.h"
#include "bench/folder_io/BenchSet.h"

#include "app/main/Unit_Main.h"
#include "app/service_details/Unit_ChDetails.h"
#include "app/startup/AppForms.h"
#include "app/transponders/Unit_Tp.h"
#include "controls/CfButton.h"
#include "controls/ScriptedMessages.h"
#include "platform/LargeMemory.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

double HeapInUse()
{
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// The program's windows over a configuration of their own, a generated set
// loaded into them and the service list showing it.
struct Program {
    fs::path root;
    cf::TScriptedMessages messages;
    std::unique_ptr<cf::TMessageServiceScope> scope;
    std::unique_ptr<TAppForms> forms;
    TForm_Main* m = nullptr;
    explicit Program(int services)
    {
        App();
        root = fs::temp_directory_path() / ("chanforge-bench-dialogs-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "home");
        setenv("CHANFORGE_CONFIG", (root / "config.ini").c_str(), 1);
        setenv("HOME", (root / "home").c_str(), 1);
        messages.Unscripted = cf::TScriptedMessages::TUnscripted::PressEnter;
        scope = std::make_unique<cf::TMessageServiceScope>(messages);
        forms = std::make_unique<TAppForms>();
        m = &forms->Main();
        m->setWindowState(Qt::WindowNoState);
        m->SetBounds(0, 0, 1270, 760);
        m->Show();
        benchset::BuildModel(services, services * 2 / 25, 300, 120);
        LoadedSet.FolderLoaded = true;
        m->FillSat();
        m->FillChannel();
        m->SelectRowQuietly(*m->LV_Serv, 0);
        QApplication::processEvents();
    }
    ~Program()
    {
        LoadedSet.Modified = false;
        forms.reset();
        ClearModel();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Runs `open` (which shows `dialog` modal); once the dialog runs its loop,
// lets it paint, notes the heap in use and closes it with `close`.
template <typename Open, typename Close>
double OpenAndClose(cf::TForm& dialog, Open open, Close close)
{
    double held = 0;
    const double before = HeapInUse();
    QTimer::singleShot(0, [&] {
        QApplication::processEvents();
        held = HeapInUse() - before;
        close();
        if (dialog.Modal() && dialog.ModalResult() == cf::mrNone)
            dialog.SetModalResult(cf::mrCancel);
    });
    open();
    return held;
}

void BM_TransponderEditorOpenedAndClosed(benchmark::State& state)
{
    Program p(static_cast<int>(state.range(0)));
    double held = 0;
    for (auto _ : state)
        held += OpenAndClose(
            *Form_Tp, [&] { p.m->BitBtn_TpClick(); }, [] { Form_Tp->BitBtn_Tp_Exit->Click(); });
    state.counters["held_MB"] = held / static_cast<double>(state.iterations()) / 1e6;
    state.counters["transponders"] = static_cast<double>(LoadedSet.Transponders.size());
    if (LoadedSet.Modified || p.m->RefreshList)
        state.SkipWithError("the editor changed something");
}
BENCHMARK(BM_TransponderEditorOpenedAndClosed)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_ServiceDetailsOpenedAndClosed(benchmark::State& state)
{
    Program p(static_cast<int>(state.range(0)));
    // A service in the middle of the set.
    const std::int32_t index = static_cast<std::int32_t>(LoadedSet.Services.size() / 2);
    double held = 0;
    bool saved = false;
    for (auto _ : state)
        held += OpenAndClose(
            *Form_ChDetails, [&] { saved |= p.m->ModifyService(index); },
            [] { Form_ChDetails->CfButt_Exit->Click(); });
    state.counters["held_MB"] = held / static_cast<double>(state.iterations()) / 1e6;
    if (saved || LoadedSet.Modified)
        state.SkipWithError("the details gave a service back");
}
BENCHMARK(BM_ServiceDetailsOpenedAndClosed)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    cf::TuneAllocatorForLargeSets(); // as the program does, before its first allocation
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
