// Load and save of the providers file and the user-bouquet files of a large
// generated set: N services on N/10 transponders, 200 providers sharing all
// services, 120 TV bouquets growing linearly up to N/10 entries (5,000 for
// N = 50,000), with a marker every 50 entries and a description every 20.
// Run with N = 25,000, 50,000 and 100,000 to see the growth.
//
// The files go to the temporary folder (TMPDIR). Saving the bouquets
// creates 121 files per run; on a busy ext4 disk the kernel's file creation
// can outweigh the editor's own work, which TMPDIR=/dev/shm shows alone.

#include "settings/BouquetFiles.h"
#include "settings/ProvidersFile.h"
#include "settings/Unit_lib.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// Formats v as uppercase hex padded to `digits` places, for example Hex(10, 4) gives "000A".
std::string Hex(unsigned v, int digits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, v);
    return buf;
}

// The folder of one size's saved files, with the number of bouquet entries written, markers
// included.
struct GeneratedSet {
    fs::path dir;
    std::int64_t bouquetEntries = 0;
};

// Fills LoadedSet directly in memory. The files are written from this model and the save
// benchmarks run on it, so no load step is needed.
void BuildModel(int services)
{
    ClearModel();
    SetEnigmaVer(4);
    // Floored at 1, so the `s % tps` below never divides by zero for sizes under 10.
    const int tps = std::max(1, services / 10);
    LoadedSet.Transponders.resize(static_cast<size_t>(tps));
    for (int t = 0; t < tps; ++t) {
        TY_ENIG_TP& tp = LoadedSet.Transponders[static_cast<size_t>(t)];
        tp.Namespace = "00C00000";
        tp.Tsid = Hex(static_cast<unsigned>(t + 1), 4);
        tp.Onid = "0001";
        tp.Key = tp.Namespace + tp.Tsid + tp.Onid;
    }
    LoadedSet.Services.resize(static_cast<size_t>(services));
    for (int s = 0; s < services; ++s) {
        TY_ENIG_CH& ch = LoadedSet.Services[static_cast<size_t>(s)];
        // Service ids run 1 to 0xFFFF and then start over, so ids repeat above 65,535 services.
        // The key stays distinct because it also holds the transponder key and type.
        ch.Sid = Hex(static_cast<unsigned>(s % 0xFFFF + 1), 4);
        ch.TpIndex = s % tps;
        // The 7 test comes first: s = 21 gives 2, s = 9 gives 25, s = 10 gives 1.
        ch.ServiceType = s % 7 == 0 ? 2 : (s % 3 == 0 ? 25 : 1);
        ch.Key = ch.Sid + LoadedSet.Transponders[static_cast<size_t>(ch.TpIndex)].Key + std::to_string(ch.ServiceType);
        // Numbers start at 200. Provider members and bouquet "S" entries refer to services by this
        // number.
        ch.Number = 200 + s;
        ch.Name = "Service " + std::to_string(s);
    }
    LoadedSet.Providers.resize(200);
    for (int p = 0; p < 200; ++p) {
        LoadedSet.Providers[static_cast<size_t>(p)].Id = p + 1;
        LoadedSet.Providers[static_cast<size_t>(p)].Name = "Provider " + std::to_string(p);
    }
    // Round robin: each of the 200 providers gets services / 200 members, 250 for N = 50,000.
    for (int s = 0; s < services; ++s)
        LoadedSet.Providers[static_cast<size_t>(s % 200)].Members.push_back(200 + s);
    // The fixed seed yields the same bouquets on every rebuild, so the in-memory model always
    // matches the files written on the first call.
    std::mt19937 rng(42);
    const int maxEntries = services / 10;
    LoadedSet.TvBouquets.resize(120);
    for (int b = 0; b < 120; ++b) {
        TY_ENIG_UB& ub = LoadedSet.TvBouquets[static_cast<size_t>(b)];
        ub.Name = "Bouquet " + std::to_string(b);
        // For N = 50,000 (maxEntries 5,000), bouquet 0 gets 41 entries and bouquet 119 gets 5,000.
        int n = maxEntries * (b + 1) / 120;
        for (int e = 0; e < n; ++e) {
            // A marker is added before entries 0, 50, 100, and so on. Bouquet 0 with 41 services
            // therefore holds 42 entries.
            if (e % 50 == 0)
                ub.Entries.push_back({"D", "--- group " + std::to_string(e / 50) + " ---", ""});
            int s = static_cast<int>(rng() % static_cast<unsigned>(services));
            ub.Entries.push_back({"S", std::to_string(200 + s), e % 20 == 0 ? "note" : ""});
            // Counts only "S" entries. Markers are excluded.
            ++ub.ServiceCount;
        }
    }
    LoadedSet.TvListName = "Bouquets (TV)";
}

// The files of a generated set of `services` services, written once per
// size into a temporary folder.
const GeneratedSet& SetOf(int services)
{
    // Keyed by size, so each size's files are written only once per run.
    static std::map<int, GeneratedSet> sets;
    auto it = sets.find(services);
    if (it != sets.end()) {
        // The folder already exists, but a load benchmark may have replaced LoadedSet's providers
        // or bouquets. Rebuilding gives every caller the generated model.
        BuildModel(services);
        return it->second;
    }
    GeneratedSet set;
    set.dir = fs::temp_directory_path() / ("chanforge-bench-lists-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(services));
    // Clears anything left under the same name before writing.
    fs::remove_all(set.dir);
    fs::create_directories(set.dir);
    BuildModel(services);
    Session.TheSaveDir = set.dir.string();
    SavePr(LoadedSet, Session.TheSaveDir);
    SaveUbList(LoadedSet, Session.TheSaveDir, SaveProfileSdir());
    SaveUbBouquet(LoadedSet, Session.TheSaveDir);
    // Includes the "D" markers, which are also written to the bouquet files.
    for (const auto& ub : LoadedSet.TvBouquets)
        set.bouquetEntries += static_cast<std::int64_t>(ub.Entries.size());
    // std::map keeps element addresses stable, so the returned reference survives later
    // insertions.
    return sets.emplace(services, std::move(set)).first->second;
}

// A global object whose destructor runs at exit. It removes every size folder of this process.
struct Cleanup {
    ~Cleanup()
    {
        std::error_code ec;
        // rfind(prefix, 0) == 0 is a prefix test that only matches folders with this process id.
        for (auto& e : fs::directory_iterator(fs::temp_directory_path(), ec))
            if (e.path().filename().string().rfind("chanforge-bench-lists-" + std::to_string(::getpid()) + "-", 0) == 0)
                fs::remove_all(e.path(), ec);
    }
} cleanup;

void BM_LoadProviders(benchmark::State& state)
{
    const GeneratedSet& set = SetOf(static_cast<int>(state.range(0)));
    // Loads from the generated files.
    LoadedSet.TheLoadDir = set.dir.string();
    for (auto _ : state) {
        LoadedSet.ErrorReport.clear();
        LoadPr(LoadedSet);
        benchmark::DoNotOptimize(LoadedSet.Providers.data());
    }
    // Checked after the loop: the last load must report no errors and must yield all 200 providers
    // (120 bouquets in the bouquet benchmark).
    if (!LoadedSet.ErrorReport.empty() || LoadedSet.Providers.size() != 200)
        state.SkipWithError("providers not loaded completely");
    state.counters["services"] = static_cast<double>(state.range(0));
}

void BM_SaveProviders(benchmark::State& state)
{
    const GeneratedSet& set = SetOf(static_cast<int>(state.range(0)));
    // Saves go to a subfolder, so the source files the load benchmarks read stay as generated.
    fs::path out = set.dir / "out";
    fs::create_directories(out);
    Session.TheSaveDir = out.string();
    for (auto _ : state)
        SavePr(LoadedSet, Session.TheSaveDir);
    state.counters["services"] = static_cast<double>(state.range(0));
}

void BM_LoadBouquets(benchmark::State& state)
{
    const GeneratedSet& set = SetOf(static_cast<int>(state.range(0)));
    LoadedSet.TheLoadDir = set.dir.string();
    for (auto _ : state) {
        // Cleared each iteration so the check after the loop sees only the last load's errors.
        LoadedSet.ErrorReport.clear();
        Load_UB_Tv(LoadedSet);
        benchmark::DoNotOptimize(LoadedSet.TvBouquets.data());
    }
    if (!LoadedSet.ErrorReport.empty() || LoadedSet.TvBouquets.size() != 120)
        state.SkipWithError("bouquets not loaded completely");
    state.counters["entries"] = static_cast<double>(set.bouquetEntries);
}

void BM_SaveBouquets(benchmark::State& state)
{
    const GeneratedSet& set = SetOf(static_cast<int>(state.range(0)));
    fs::path out = set.dir / "out";
    fs::create_directories(out);
    Session.TheSaveDir = out.string();
    for (auto _ : state) {
        SaveUbList(LoadedSet, Session.TheSaveDir, SaveProfileSdir());
        SaveUbBouquet(LoadedSet, Session.TheSaveDir);
    }
    state.counters["entries"] = static_cast<double>(set.bouquetEntries);
}

// As a folder save writes them: into the empty staging folder, so every file
// is new.
void BM_SaveBouquetsNewFiles(benchmark::State& state)
{
    const GeneratedSet& set = SetOf(static_cast<int>(state.range(0)));
    const fs::path out = set.dir / "staged";
    for (auto _ : state) {
        // Removing and recreating the folder is untimed. Every timed save then creates all of its
        // files anew.
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directories(out);
        Session.TheSaveDir = out.string();
        state.ResumeTiming();
        SaveUbList(LoadedSet, Session.TheSaveDir, SaveProfileSdir());
        SaveUbBouquet(LoadedSet, Session.TheSaveDir);
    }
    state.counters["entries"] = static_cast<double>(set.bouquetEntries);
}

} // namespace

// Each benchmark calls SetOf, which reuses the size's files and rebuilds the model.
BENCHMARK(BM_LoadProviders)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProviders)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBouquets)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBouquets)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBouquetsNewFiles)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
