/*
 * Compares a second services file with the loaded set and applies the chosen differences to the
 * global LoadedSet. ReadCompareFile loads the file into a separate set and rejects it when a
 * section is missing or the file is cut short. CompareSets matches services by key in both
 * directions to build INS, UPD and DEL rows. ApplyCompare then applies the ticked rows in this
 * order: updates, deletions, insertions. Rows hold indexes into both sets as they were at compare
 * time, so neither set may change between the two calls.
 */
#include "app/compare/CompareSets.h"

#include "app/editing/ArrayRoom.h"
#include "app/editing/ServiceCommands.h"
#include "settings/Errors.h"
#include "settings/ListFileIo.h"
#include "settings/Lookups.h"
#include "settings/MessageTexts.h"
#include "settings/NameTables.h"
#include "settings/ServicesFile.h"
#include "settings/Unit_lib.h"

#include <filesystem>

namespace fs = std::filesystem;

const char* ActionText(TCompareAction a)
{
    switch (a) {
    case TCompareAction::Ins: return "INS";
    case TCompareAction::Upd: return "UPD";
    case TCompareAction::Del: return "DEL";
    }
    return "";
}

std::string CompareFilePath(const std::string& folder)
{
    // Found as the load finds them, whatever the case of their letters, so
    // a folder the editor loads can be compared as well.
    for (const char* name : {"services", "lamedb"})
        if (std::string path = FindFileNoCase(folder, name); !path.empty())
            return path;
    return {};
}

TLoadedSet ReadCompareFile(const std::string& path)
{
    TLoadedSet compared;
    // A header without a version is read as the loaded set's version.
    compared.EnigmaVersion = LoadedSet.EnigmaVersion;
    const TServicesText text(path);
    LoadTp(compared, text);
    // LoadChannel's result says whether the file ran to its end. Missing sections show up only as
    // texts in ErrorReport, which is why those texts are searched for below.
    const bool whole = LoadChannel(compared, false, text);
    // A file without its sections is no settings file (an empty one, or
    // another file under the name): compared, it would offer every
    // service of the set for deletion.
    if (compared.ErrorReport.find(NoTransponderSectionText) != std::string::npos ||
        compared.ErrorReport.find(NoServiceSectionText) != std::string::npos)
        throw EInOutError("no settings file");
    // Nor is one cut off: it would offer the services after the cut.
    if (!whole) {
        std::string why = LoadRsFmt(rs::ServicesFileEndsEarly,
                                    {fs::path(path).filename().string(), std::to_string(compared.Transponders.size()),
                                     std::to_string(compared.Services.size())});
        // A leading "- " is removed from the formatted text, so the exception message reads as a
        // plain sentence.
        if (why.starts_with("- "))
            why.erase(0, 2);
        throw EInOutError(why);
    }
    return compared;
}

namespace {

// Only DEL rows start unticked, so applying with untouched ticks adds and updates services but
// deletes none. Sat stays empty when the service's transponder index lies outside tps.
TCompareRow MakeRow(TCompareAction action, std::int32_t hidden, const TY_ENIG_CH& s, const ARR_ENIG_TP& tps)
{
    TCompareRow r;
    r.Action = action;
    r.Hidden = hidden;
    r.Checked = action != TCompareAction::Del;
    r.Type = ServiceTypeText(s.ServiceType);
    r.Service = s.Name;
    r.Package = s.Provider;
    r.Synt = TransponderSummary(s.TpIndex, tps);
    if (s.TpIndex >= 0 && static_cast<std::size_t>(s.TpIndex) < tps.size())
        r.Sat = tps[static_cast<std::size_t>(s.TpIndex)].Position;
    return r;
}

} // namespace

std::vector<TCompareRow> CompareSets(TLoadedSet& compared)
{
    std::vector<TCompareRow> rows;
    // The index over the loaded keys is built once, so each compared service needs a lookup rather
    // than a scan.
    const TChKeyIndex current(LoadedSet.Services);
    for (std::size_t i = 0; i < compared.Services.size(); ++i) {
        TY_ENIG_CH& c = compared.Services[i];
        const std::int32_t found = current.Find(c.Key);
        if (found < 0) {
            c.CompareStatus = "INS";
            rows.push_back(MakeRow(TCompareAction::Ins, static_cast<std::int32_t>(i), c, compared.Transponders));
            continue;
        }
        const TY_ENIG_CH& s = LoadedSet.Services[static_cast<std::size_t>(found)];
        // Only the name and the provider decide UPD. A service equal in both is marked NONE and
        // produces no row.
        if (s.Name == c.Name && s.Provider == c.Provider) {
            c.CompareStatus = "NONE";
            continue;
        }
        c.CompareStatus = "UPD";
        // An UPD row carries the compared service's name and provider, but the loaded set's index,
        // because that is the service ApplyCompare overwrites.
        TCompareRow r = MakeRow(TCompareAction::Upd, found, c, compared.Transponders);
        rows.push_back(std::move(r));
    }
    // This second pass runs the other way. For example, if the compared set holds keys 1 and 2 and
    // the loaded set holds keys 2 and 3, key 3 becomes a DEL row. DEL rows carry the service
    // number, which is what goes to DeleteServices.
    const TChKeyIndex comparedKeys(compared.Services);
    for (const TY_ENIG_CH& s : LoadedSet.Services)
        if (comparedKeys.Find(s.Key) < 0)
            rows.push_back(MakeRow(TCompareAction::Del, s.Number, s, LoadedSet.Transponders));
    return rows;
}

int Count2Add(const std::vector<TCompareRow>& rows)
{
    int n = 0;
    for (const TCompareRow& r : rows)
        n += r.Checked && r.Action == TCompareAction::Ins;
    return n;
}

TCompareResult ApplyCompare(const std::vector<TCompareRow>& rows, const TLoadedSet& compared)
{
    TCompareResult result;
    // Updates run first, while Hidden still indexes LoadedSet.Services as it was compared. The
    // deletion below may shift those positions.
    for (const TCompareRow& r : rows)
        if (r.Checked && r.Action == TCompareAction::Upd && r.Hidden >= 0 &&
            static_cast<std::size_t>(r.Hidden) < LoadedSet.Services.size()) {
            TY_ENIG_CH& s = LoadedSet.Services[static_cast<std::size_t>(r.Hidden)];
            s.Name = r.Service;
            s.Provider = r.Package;
            s.Flags |= FLAG_NEW;
            ++result.Updated;
        }
    std::vector<std::int32_t> gone;
    for (const TCompareRow& r : rows)
        if (r.Checked && r.Action == TCompareAction::Del)
            gone.push_back(r.Hidden);
    // All ticked deletions go in a single call, and its return value is taken as the Deleted
    // count.
    result.Deleted = static_cast<int>(DeleteServices(gone));

    const int toAdd = Count2Add(rows);
    if (toAdd > 0) {
        // The room is sized by every ticked INS row. Rows skipped below for a bad index are
        // counted here as well.
        MakeRoomFor(LoadedSet.Services, static_cast<std::size_t>(toAdd));
        // A transponder is looked up first among the loaded set's own, then among those appended
        // earlier in this loop. If two new services share a new transponder, the first appends it
        // at index N and records N in added; the second finds N there, so the transponder is
        // appended once.
        TTpKeyIndex known(LoadedSet.Transponders);
        TKeyMap added; // transponders appended here, by key
        for (const TCompareRow& r : rows) {
            if (!r.Checked || r.Action != TCompareAction::Ins || r.Hidden < 0 ||
                static_cast<std::size_t>(r.Hidden) >= compared.Services.size())
                continue;
            TY_ENIG_CH s = compared.Services[static_cast<std::size_t>(r.Hidden)];
            // A service whose transponder index lies outside the compared set is skipped and not
            // counted.
            if (s.TpIndex < 0 || static_cast<std::size_t>(s.TpIndex) >= compared.Transponders.size())
                continue;
            const TY_ENIG_TP& ctp = compared.Transponders[static_cast<std::size_t>(s.TpIndex)];
            std::int32_t tp = known.Find(ctp.Key);
            if (tp < 0) {
                const auto it = added.find(ctp.Key);
                if (it != added.end()) {
                    tp = it->second;
                } else {
                    LoadedSet.Transponders.push_back(ctp);
                    tp = static_cast<std::int32_t>(LoadedSet.Transponders.size() - 1);
                    added.emplace(ctp.Key, tp);
                    ++result.TpInserted;
                }
            }
            s.TpIndex = tp;
            // New services are numbered from ServiceCounter, which advances by one for each, so
            // numbers never repeat within one apply.
            s.Number = LoadedSet.ServiceCounter++;
            s.Flags |= FLAG_NEW;
            // The compare mark belongs to the compared set, so it is cleared on the copy that
            // joins the loaded set.
            s.CompareStatus.clear();
            LoadedSet.Services.push_back(std::move(s));
            ++result.Inserted;
        }
    }
    // TpInserted is left out of Any, but a transponder is appended only together with a service,
    // so Inserted already covers that case.
    if (result.Any())
        LoadedSet.Modified = true;
    return result;
}

std::string CompareReport(const TCompareResult& r)
{
    // All four counts always appear, zeros included, in the order deleted, updated, inserted,
    // transponders.
    return " Compare results\n\n" + std::to_string(r.Deleted) + " services deleted\n" + std::to_string(r.Updated) +
           " services updated\n" + std::to_string(r.Inserted) + " services inserted\n" +
           std::to_string(r.TpInserted) + " transponder inserted\n";
}
