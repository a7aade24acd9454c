// Reading user bouquets as users keep them, beside the services of the set:
// markers, streams, services the set lacks, descriptions and now and then a
// damaged line (see genfolder::WriteWithMixedBouquets for the shares). Every
// such line must be read once and kept or named in the load's report: this
// is where naming what a load cannot take costs read speed, so a change to
// the readers shows its cost here. Sets of 50,000 and 100,000 services.

#include "GeneratedFolder.h"

#include "platform/LargeMemory.h"

#include "settings/BouquetFiles.h"
#include "settings/FolderIO.h"
#include "settings/Unit_lib.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

struct TScratch {
    fs::path root = fs::temp_directory_path() / ("chanforge-mix-" + std::to_string(std::random_device{}()));
    ~TScratch()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

fs::path FolderOf(int services)
{
    static TScratch scratch;
    const fs::path dir = scratch.root / ("set-" + std::to_string(services));
    if (!fs::exists(dir / "lamedb"))
        genfolder::WriteWithMixedBouquets(dir, services);
    return dir;
}

bool LoadFolder(const fs::path& dir)
{
    LoadedSet.TheLoadDir = dir.string();
    return VerFile() && OpenFile();
}

// What the report must hold: the damaged lines named, kept or not loaded.
bool NamesTheDamage()
{
    return LoadedSet.ErrorReport.find("kept as read") != std::string::npos &&
           LoadedSet.ErrorReport.find(" not loaded") != std::string::npos;
}

std::size_t Entries()
{
    std::size_t n = 0;
    for (const auto& b : LoadedSet.TvBouquets)
        n += b.Entries.size();
    return n;
}

void BM_ReadMixedBouquets(benchmark::State& state)
{
    const fs::path dir = FolderOf(static_cast<int>(state.range(0)));
    if (!LoadFolder(dir) || !NamesTheDamage())
        state.SkipWithError("the load failed or left the damaged lines unnamed");
    for (auto _ : state) {
        LoadedSet.ErrorReport.clear();
        Load_UB_Tv(LoadedSet);
        Load_UB_Radio(LoadedSet);
    }
    state.counters["entries"] = static_cast<double>(Entries());
}
BENCHMARK(BM_ReadMixedBouquets)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadMixedFolder(benchmark::State& state)
{
    const fs::path dir = FolderOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!LoadFolder(dir))
            state.SkipWithError("load failed");
    if (!NamesTheDamage())
        state.SkipWithError("the damaged lines were not named");
    state.counters["services"] = static_cast<double>(LoadedSet.Services.size());
    state.counters["entries"] = static_cast<double>(Entries());
}
BENCHMARK(BM_LoadMixedFolder)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    cf::TuneAllocatorForLargeSets(); // as the program does
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ClearModel();
    return 0;
}
