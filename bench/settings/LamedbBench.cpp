// Loading and saving a large lamedb: 10 services per transponder, names,
// providers, PIDs, CA ids and flags as real files carry them.

#include "settings/ServicesFile.h"
#include "settings/Unit_lib.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

// A scratch folder of this run, removed at exit.
struct TScratch {
    // The process id in the folder name keeps concurrent runs from sharing or deleting each
    // other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("chanforge-bench-" + std::to_string(::getpid()));
    TScratch() { std::filesystem::create_directories(dir); }
    ~TScratch()
    {
        std::error_code ec;
        // The error_code overload of remove_all reports a failure through ec instead of throwing
        // while the program exits.
        std::filesystem::remove_all(dir, ec);
    }
};

std::filesystem::path BenchDir()
{
    // A function-local static is built on the first call and destroyed at program exit, after
    // every benchmark has run, so the folder lives exactly as long as the run.
    static const TScratch scratch;
    return scratch.dir;
}

// Writes a lamedb with `services` services on services / 10 transponders
// and returns its path (made once per size).
std::string MakeLamedb(int services)
{
    const auto path = BenchDir() / ("lamedb-" + std::to_string(services));
    // The folder is new for each process, so each size is generated once per run and later calls
    // reuse the file.
    if (std::filesystem::exists(path))
        return path.string();
    std::string out = "eDVB services /4/\ntransponders\n";
    // Ten services per transponder: 50,000 services give 5,000 transponders.
    const int tps = services / 10;
    char buf[256];
    for (int t = 0; t < tps; ++t) {
        // Seven positions repeat; for t = 8, pos = 130 + 1 * 62 = 192 and the line starts
        // "00c00000:0008:0001".
        const int pos = 130 + (t % 7) * 62;
        std::snprintf(buf, sizeof buf, "%04x0000:%04x:%04x\n", pos, t % 65536, 1 + t / 65536);
        out += buf;
        // Every third transponder gets the shorter 7-field "s" line and the others the 11-field
        // form, so a load must parse both.
        if (t % 3 == 0)
            std::snprintf(buf, sizeof buf, "\ts %d:%d:%d:%d:%d:2:0\n/\n", 10700000 + (t % 400) * 5000, 27500000,
                          t % 2, 3, pos);
        else
            std::snprintf(buf, sizeof buf, "\ts %d:%d:%d:%d:%d:2:0:1:2:0:2\n/\n", 10700000 + (t % 400) * 5000,
                          22000000, t % 2, 4, pos);
        out += buf;
    }
    out += "end\nservices\n";
    for (int s = 0; s < services; ++s) {
        const int t = s / 10;
        const int pos = 130 + (t % 7) * 62;
        // Service s points back to transponder s / 10 with the same position, tsid and onid, so
        // ten consecutive services share one transponder. Every fifth service gets type 2 and the
        // rest type 25.
        std::snprintf(buf, sizeof buf, "%04x:%04x0000:%04x:%04x:%d:0:0\n", s % 65536, pos, t % 65536, 1 + t / 65536,
                      s % 5 == 0 ? 2 : 25);
        out += buf;
        // Every eleventh name carries non-ASCII text.
        std::snprintf(buf, sizeof buf, "Channel %d HD %s\n", s, s % 11 == 0 ? "Первый канал" : "Television");
        out += buf;
        std::snprintf(buf, sizeof buf, "p:Provider %d,c:00%04x,c:01%04x,c:03%04x,c:050001,C:0d05,C:1830,f:40\n",
                      s % 97, 0x100 + s % 50, 0x200 + s % 50, 0x100 + s % 50);
        out += buf;
    }
    out += "end\n";
    // Binary mode writes the bytes unchanged, so the file size used for throughput is exactly
    // out.size().
    std::ofstream(path, std::ios::binary) << out;
    return path.string();
}

void BM_LoadLamedb(benchmark::State& state)
{
    const std::string path = MakeLamedb(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Clearing runs outside the timing, so each timed iteration loads into an empty model.
        state.PauseTiming();
        ClearModel();
        state.ResumeTiming();
        const TServicesText servicesText(path);
        LoadTp(LoadedSet, servicesText);
        LoadChannel(LoadedSet, true, servicesText);
        benchmark::DoNotOptimize(LoadedSet.Services.data());
    }
    // Set after the loop, so it reports the count from the last iteration.
    state.counters["services"] = static_cast<double>(LoadedSet.Services.size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_SaveLamedb(benchmark::State& state)
{
    const std::string path = MakeLamedb(static_cast<int>(state.range(0)));
    // The model is loaded once, untimed, and each iteration then saves the same model again.
    ClearModel();
    const TServicesText servicesText(path);
    LoadTp(LoadedSet, servicesText);
    LoadChannel(LoadedSet, true, servicesText);
    const auto outDir = BenchDir() / ("out-" + std::to_string(state.range(0)));
    std::filesystem::create_directories(outDir);
    Session.TheSaveDir = outDir.string();
    for (auto _ : state)
        SaveService(LoadedSet, Session.TheSaveDir, SaveProfileType());
    // Throughput is measured from the size of the services file the save wrote.
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(outDir / LoadedSet.ServicesFileName)));
}

} // namespace

// Each size gets its own file through MakeLamedb's per-size cache.
BENCHMARK(BM_LoadLamedb)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLamedb)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
