// The compare dialog on two generated sets of 100,000 services on 10,000
// transponders: the second has 1,000 services renamed, 1,000 removed and
// 1,000 new ones (half on transponders the first lacks). Timed: the
// comparison with the dialog's list filled, and applying every row.

#include "bench/OffscreenApp.h"
#include "app/compare/CompareSets.h"
#include "app/compare/Unit_compare.h"
#include "controls/ScriptedMessages.h"
#include "settings/Unit_lib.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Uppercase hexadecimal, zero-padded to `digits`: Hex(10, 4) gives "000A".
std::string Hex(unsigned v, int digits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, v);
    return buf;
}

// Every transponder shares one namespace and ONID, so only the TSID tells keys apart: i = 10 gives
// "00C00000" + "000A" + "0001".
TY_ENIG_TP MakeTp(unsigned i)
{
    TY_ENIG_TP tp;
    tp.Namespace = "00C00000";
    tp.Tsid = Hex(i, 4);
    tp.Onid = "0001";
    tp.Key = tp.Namespace + tp.Tsid + tp.Onid;
    tp.Kind = "S";
    tp.Frequency = std::to_string(10700000 + i);
    tp.SymbolRate = "27500000";
    tp.Polarisation = "1";
    tp.Fec = "3";
    tp.Position = "019.2E";
    return tp;
}

// Fills the loaded set and gives the set compared with it.
TLoadedSet MakeSets()
{
    // Empties the model first, because each call appends to the loaded set and BM_ApplyEveryRow
    // calls it once a pass.
    ClearModel();
    TLoadedSet compared;
    for (unsigned t = 0; t < 10000; ++t)
        LoadedSet.Transponders.push_back(MakeTp(t));
    compared.Transponders = LoadedSet.Transponders;
    for (unsigned t = 10000; t < 10500; ++t)
        compared.Transponders.push_back(MakeTp(t));
    // Ten services to a transponder with SIDs 0001 to 000A, so every key differs: i = 123 gives
    // SID "0004" on transponder 12, number 323.
    for (unsigned i = 0; i < 100000; ++i) {
        TY_ENIG_CH ch;
        ch.Sid = Hex(i % 10 + 1, 4);
        ch.TpIndex = static_cast<std::int32_t>(i / 10);
        ch.ServiceType = 1;
        ch.Key = ch.Sid + LoadedSet.Transponders[ch.TpIndex].Key + "1";
        ch.Number = 200 + static_cast<std::int32_t>(i);
        ch.Name = "Service " + std::to_string(i);
        ch.Provider = "Provider " + std::to_string(i % 200);
        LoadedSet.Services.push_back(ch);
        // One service in a hundred is left out of the compared set and another renamed there,
        // 1,000 each; the loaded set already holds the unrenamed copy.
        if (i % 100 == 1)
            continue; // removed in the second set
        if (i % 100 == 2)
            ch.Name += " renamed";
        compared.Services.push_back(ch);
    }
    for (unsigned i = 0; i < 1000; ++i) {
        TY_ENIG_CH ch;
        ch.Sid = Hex(0x100 + i % 10, 4);
        // SIDs from 0100 up clash with none above; the first 500 sit on transponders 0..499, the
        // rest two to a transponder on 10000..10249 (i = 503 gives 10000 + 1), indexes only the
        // compared set has, so the key reads from its transponders.
        ch.TpIndex = static_cast<std::int32_t>(i < 500 ? i : 10000 + (i - 500) / 2 % 500);
        ch.ServiceType = 1;
        ch.Key = ch.Sid + compared.Transponders[ch.TpIndex].Key + "1";
        ch.Name = "New " + std::to_string(i);
        compared.Services.push_back(ch);
    }
    // One past the highest number used, 200 + 99,999.
    LoadedSet.ServiceCounter = 100200;
    return compared;
}

void BM_CompareAndFill(benchmark::State& state)
{
    App();
    cf::TScriptedMessages messages;
    cf::TMessageServiceScope scope(messages);
    TForm_Compare dialog;
    dialog.Compared = MakeSets();
    for (auto _ : state) {
        dialog.DoCompareAndFill();
        benchmark::DoNotOptimize(dialog.LV_Serv->RowCount());
    }
    // 1,000 removed, 1,000 renamed and 1,000 new services give one row each.
    if (dialog.Rows.size() != 3000)
        state.SkipWithError("unexpected row count");
    ClearModel();
}
BENCHMARK(BM_CompareAndFill)->Unit(benchmark::kMillisecond);

void BM_ApplyEveryRow(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass builds and compares anew, untimed, since applying the rows changes the loaded
        // set.
        TLoadedSet compared = MakeSets();
        std::vector<TCompareRow> rows = CompareSets(compared);
        for (TCompareRow& r : rows)
            r.Checked = true;
        state.ResumeTiming();
        const TCompareResult r = ApplyCompare(rows, compared);
        benchmark::DoNotOptimize(r.Inserted);
    }
    ClearModel();
}
BENCHMARK(BM_ApplyEveryRow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
