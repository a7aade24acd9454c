#include "settings/LockLists.h"

#include "settings/BouquetFiles.h"
#include "settings/Fields.h"
#include "settings/ListFileIo.h"
#include "settings/LoadedFiles.h"
#include "settings/ServiceRefIndex.h"
#include "settings/TextFile.h"
#include "settings/Unit_lib.h"

#include <cstdio>
#include <memory>
#include <set>

namespace {

// An Enigma 2 bouquet lock as its receivers write it, around the file name.
constexpr std::string_view TvLockBefore = "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"";
constexpr std::string_view RadioLockBefore = "1:7:2:0:0:0:0:0:0:0:FROM BOUQUET \"";
constexpr std::string_view LockAfter = "\" ORDER BY bouquet";

std::int32_t& Mark(std::int32_t& black, std::int32_t& white, char kind)
{
    return kind == 'W' ? white : black;
}

const std::string& ListFileName(const TLoadedSet& set, char kind)
{
    static const std::string white = WhiteListFileName;
    return kind == 'W' ? white : set.LockedFileName;
}

template <class Set>
auto& KeptLines(Set& set, char kind)
{
    return kind == 'W' ? set.LoadedFiles.WhiteListKept : set.LoadedFiles.BlackListKept;
}

// Where the file name of an Enigma 2 bouquet reference stands, or npos:
// quoted after FROM BOUQUET (1:7:1:0:0:0:0:0:0:0:FROM BOUQUET
// "userbouquet.x.tv" ORDER BY bouquet), or the whole path after the tenth
// colon, as the bouquet lists also name them.
struct TFileNameAt {
    size_t from = std::string_view::npos;
    size_t size = 0;
};
TFileNameAt BouquetFileNameIn(std::string_view line)
{
    const size_t at = line.find("FROM BOUQUET");
    if (at == std::string_view::npos) {
        size_t from = 0;
        for (int colons = 0; colons < 10; ++colons) {
            from = line.find(':', from);
            if (from == std::string_view::npos)
                return {};
            ++from;
        }
        const std::string_view path = line.substr(from);
        if (path.empty() || path.find(':') != std::string_view::npos || path.find('/') != std::string_view::npos)
            return {};
        return {from, path.size()};
    }
    const size_t q1 = line.find('"', at);
    const size_t q2 = q1 == std::string_view::npos ? q1 : line.find('"', q1 + 1);
    if (q2 == std::string_view::npos || q2 == q1 + 1)
        return {};
    return {q1 + 1, q2 - q1 - 1};
}

// True for a line that names a bouquet by its file: a receiver takes every
// line holding "FROM BOUQUET" for a bouquet lock, whatever its flags say
// (its own protect command writes them 0), and 1:7 lines with the file's
// name after the tenth colon.
bool IsLockByFileName(std::string_view line)
{
    if (line.find("FROM BOUQUET") != std::string_view::npos)
        return true;
    const size_t c1 = line.find(':');
    if (c1 == std::string_view::npos || Trim(line.substr(0, c1)) != "1")
        return false;
    const size_t c2 = line.find(':', c1 + 1);
    return c2 != std::string_view::npos && Trim(line.substr(c1 + 1, c2 - c1 - 1)) == "7";
}

// The bouquet file a lock line names, in capitals: the Enigma 2 forms by
// file, or the path at the end of the Enigma 1 form. Empty for any other.
std::string LockedBouquetFile(std::string_view line)
{
    if (IsLockByFileName(line)) {
        const TFileNameAt at = BouquetFileNameIn(line);
        return at.from == std::string_view::npos ? std::string() : ToUpperAscii(line.substr(at.from, at.size));
    }
    std::vector<std::string> fields;
    SplitFieldsTo(fields, line, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ':');
    if (fields.size() < 11 || Trim(fields[1]) != "7")
        return {};
    if (Trim(fields[0]) == "4097") {
        const std::string_view path = Trim(fields[10]);
        return ToUpperAscii(path.substr(path.rfind('/') + 1));
    }
    const TFileNameAt at = BouquetFileNameIn(line);
    return at.from == std::string_view::npos ? std::string() : ToUpperAscii(line.substr(at.from, at.size));
}

// The bouquet that a file name names: the one read from that file when the
// load tells which file each was read from, else the one whose id the name
// gives, as the list reader gives bouquets their ids ("userbouquet.dbe01.tv"
// is the TV bouquet DBE01); nullptr for none.
TY_ENIG_UB* BouquetOfFile(std::string_view fileName, ARR_ENIG_UB& tvBouquets, ARR_ENIG_UB& radioBouquets,
                          const std::vector<std::string>* readFrom)
{
    const std::string name = ToUpperAscii(fileName);
    if (readFrom && readFrom->size() == tvBouquets.size() + radioBouquets.size())
        for (size_t i = 0; i < readFrom->size(); ++i)
            if (ToUpperAscii((*readFrom)[i]) == name)
                return i < tvBouquets.size() ? &tvBouquets[i] : &radioBouquets[i - tvBouquets.size()];
    const bool radio = name.ends_with(".RADIO");
    if (!radio && !name.ends_with(".TV"))
        return nullptr;
    const size_t dot = name.find('.');
    const size_t end = name.size() - (radio ? 6 : 3);
    if (dot >= end)
        return nullptr;
    const std::string id = name.substr(dot + 1, end - dot - 1);
    for (auto& ub : radio ? radioBouquets : tvBouquets)
        if (ToUpperAscii(ub.FileId) == id)
            return &ub;
    return nullptr;
}

} // namespace

namespace {

// Sets the mark the line names; false when it names nothing held here.
template <class Refs>
bool ApplyLockLine(std::string_view line, char kind, std::vector<std::string>& fields, ARR_ENIG_CH& services,
                   Refs& refs, ARR_ENIG_PR& providers, ARR_ENIG_UB& tvBouquets, ARR_ENIG_UB& radioBouquets,
                   const std::vector<std::string>* bouquetFiles)
{
    if (IsLockByFileName(line)) {
        // Enigma 2 names a bouquet by its file.
        const TFileNameAt at = BouquetFileNameIn(line);
        if (at.from == std::string_view::npos)
            return false;
        TY_ENIG_UB* ub = BouquetOfFile(line.substr(at.from, at.size), tvBouquets, radioBouquets, bouquetFiles);
        if (!ub)
            return false;
        Mark(ub->Black, ub->White, kind) = 1;
        // A form of its own is kept; the usual one needs no keeping, and a
        // line without FROM BOUQUET locks nothing on an Enigma 2 receiver,
        // which looks the bouquet up by that text: such a mark is written
        // in the usual form, so the lock shown is the lock the box applies.
        const bool radio = !radioBouquets.empty() && ub >= radioBouquets.data() &&
                           ub < radioBouquets.data() + radioBouquets.size();
        const std::string_view before = line.substr(0, at.from), after = line.substr(at.from + at.size);
        const bool usual = before == (radio ? RadioLockBefore : TvLockBefore) && after == LockAfter;
        const bool own = !usual && line.find("FROM BOUQUET") != std::string_view::npos;
        (kind == 'W' ? ub->WhiteForm : ub->BlackForm) =
            own ? TY_LOCK_FORM{std::string(before), std::string(after)} : TY_LOCK_FORM{};
        return true;
    }
    SplitFieldsTo(fields, line, {0, 0, 0, 4, 4, 4, 8, 0, 0, 0}, ':');
    if (fields.size() < 2)
        return false;
    std::string_view f0 = Trim(fields[0]);
    std::string_view f1 = Trim(fields[1]);
    if (f0 == "1" && f1 != "15") {
        // The receiver compares the whole reference: a line marks the
        // service of that type only, and one that names a type no service
        // has is kept as read rather than moved onto a sibling.
        std::int32_t type = 0;
        if (fields.size() < 7 || !TryParseHex(Trim(fields[2]), type))
            return false;
        const std::int32_t at = refs().Find(fields[3], fields[6], fields[4], fields[5], type);
        if (at < 0)
            return false;
        TY_ENIG_CH& ch = services[static_cast<size_t>(at)];
        Mark(ch.Black, ch.White, kind) = 1;
        return true;
    }
    if (f0 == "1") {
        // The id field is taken whole: the TSID width of the split above
        // would cut ids beyond four hex digits (and negative ones, which
        // are written as eight).
        SplitFieldsTo(fields, line, {0, 0, 0, 0, 0}, ':');
        std::int32_t id = 0;
        if (fields.size() < 5 || !TryParseHex(Trim(fields[4]), id))
            return false;
        for (auto& pr : providers)
            if (pr.Id == id) {
                Mark(pr.Black, pr.White, kind) = 1;
                return true;
            }
        return false;
    }
    // Enigma 1 names a bouquet by its id. Other 4097 references (streams)
    // are no bouquet, whatever their third field holds.
    if (f0 == "4097" && f1 == "7") {
        SplitFieldsTo(fields, line, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ':');
        if (fields.size() < 11)
            return false;
        ARR_ENIG_UB& bouquets = ToUpperAscii(fields[10]).find("RADIO") != std::string::npos ? radioBouquets
                                                                                           : tvBouquets;
        std::string id = ToUpperAscii(Trim(fields[3]));
        for (auto& ub : bouquets)
            if (ToUpperAscii(ub.FileId) == id) {
                Mark(ub.Black, ub.White, kind) = 1;
                return true;
            }
    }
    return false;
}

} // namespace

void ApplyLockList(std::string_view text, char kind, ARR_ENIG_CH& services, const ARR_ENIG_TP& transponders,
                   ARR_ENIG_PR& providers, ARR_ENIG_UB& tvBouquets, ARR_ENIG_UB& radioBouquets,
                   std::vector<std::string>* kept, const std::vector<std::string>* bouquetFiles)
{
    // The first service for each SID, TSID, ONID, namespace and type,
    // found through the load's shared index or one built
    // here, either only once a line names a service.
    TSharedServiceIndexes* shared = LoadIndexes();
    if (shared && !shared->Covers(services))
        shared = nullptr;
    std::unique_ptr<TServiceRefIndex> own;
    auto refs = [&]() -> const TServiceRefIndex& {
        if (shared)
            return shared->Refs();
        if (!own)
            own = std::make_unique<TServiceRefIndex>(services, transponders);
        return *own;
    };

    std::vector<std::string> fields;
    for (std::string_view line : SplitListLines(text)) {
        if (Trim(line).empty())
            continue;
        if (!ApplyLockLine(line, kind, fields, services, refs, providers, tvBouquets, radioBouquets, bouquetFiles) &&
            kept)
            kept->emplace_back(line);
    }
}

std::string FormatLockList(char kind, const ARR_ENIG_CH& services, const ARR_ENIG_TP& transponders,
                           const ARR_ENIG_PR& providers, const ARR_ENIG_UB& tvBouquets,
                           const ARR_ENIG_UB& radioBouquets, const std::string& sdir, std::int32_t version,
                           const std::vector<std::string>& kept)
{
    std::string out;
    for (const auto& ch : services) {
        if (kind == 'W' ? ch.White != 1 : ch.Black != 1)
            continue;
        const TY_ENIG_TP* tp = TransponderOf(ch, transponders);
        if (!tp)
            continue;
        // The type is hexadecimal here as in every service reference: a
        // receiver reading 25 for an HD service (19) would not lock it.
        out += "1:0:" + HexUpper(static_cast<std::uint32_t>(ch.ServiceType), 1) + ":" + ch.Sid + ":" + tp->Tsid + ":" +
               tp->Onid + ":" + tp->Namespace + ":0:0:0:\n";
    }
    for (const auto& pr : providers) {
        if (kind == 'W' ? pr.White != 1 : pr.Black != 1)
            continue;
        out += "1:15:fffffffd:12:" + HexUpper(static_cast<std::uint32_t>(pr.Id), 2) + ":ffffffff:0:0:0:0:\n";
    }
    for (bool radio : {false, true}) {
        for (const auto& ub : radio ? radioBouquets : tvBouquets) {
            if (kind == 'W' ? ub.White != 1 : ub.Black != 1)
                continue;
            const std::string fileName = "userbouquet." + ub.FileId + (radio ? ".radio" : ".tv");
            const TY_LOCK_FORM& form = kind == 'W' ? ub.WhiteForm : ub.BlackForm;
            if (version != VER_ENIGMA1 && !form.Empty()) {
                out += form.Before + fileName + form.After + "\n";
                continue;
            }
            if (version != VER_ENIGMA1) {
                out += std::string(radio ? RadioLockBefore : TvLockBefore) + fileName + std::string(LockAfter) + "\n";
                continue;
            }
            out += "4097:7:0:" + ub.FileId + ":0:0:0:0:0:0:" + sdir + "/userbouquet." + ub.FileId +
                   (radio ? ".radio" : ".tv") + "\n";
        }
    }
    for (const auto& line : kept)
        out += line + "\n";
    return out;
}

void ForgetLocksOfReplacedFiles(std::vector<std::string>& kept, const ARR_ENIG_UB& tvBouquets,
                                const ARR_ENIG_UB& radioBouquets)
{
    std::set<std::string> written;
    for (bool radio : {false, true})
        for (const auto& ub : radio ? radioBouquets : tvBouquets)
            written.insert(ToUpperAscii("userbouquet." + ub.FileId + (radio ? ".radio" : ".tv")));
    std::erase_if(kept, [&](const std::string& line) {
        const std::string file = LockedBouquetFile(line);
        return !file.empty() && written.contains(file);
    });
}

std::string_view LockListWithoutHeader(std::string_view text, std::string& header)
{
    header.clear();
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const size_t end = text.find('\n');
    std::string_view first = text.substr(0, end);
    if (first.ends_with('\r'))
        first.remove_suffix(1);
    // A reference in the first place is a lock that a writer put there
    // without a header (this program did once): it is kept as one.
    const std::string_view t = Trim(first);
    const size_t colon = t.find(':');
    if (colon != std::string_view::npos && colon > 0 &&
        t.substr(0, colon).find_first_not_of("0123456789") == std::string_view::npos)
        return text;
    header = std::string(Trim(first));
    return end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
}

bool LockListHasHeader(const TLoadedSet& set, char kind)
{
    return kind != 'W' && ToLowerAscii(set.LockedFileName) == "services.locked";
}

void LoadLockedAllowed(TLoadedSet& set, char kind)
{
    const std::string& name = ListFileName(set, kind);
    const std::string text = ReadListFile(PathInFolder(set.TheLoadDir, name));
    std::vector<std::string>& kept = KeptLines(set, kind);
    kept.clear();
    std::string_view lines = text;
    if (LockListHasHeader(set, kind))
        lines = LockListWithoutHeader(text, set.LoadedFiles.LockListHeader);
    ApplyLockList(lines, kind, set.Services, set.Transponders, set.Providers, set.TvBouquets, set.RadioBouquets, &kept,
                  &set.LoadedFiles.BouquetFiles);
    (kind == 'W' ? set.LoadedFiles.WhiteList : set.LoadedFiles.BlackList) = true;
}

void SaveLockedAllowed(const TLoadedSet& set, char kind, const std::string& folder, const std::string& sdir)
{
    std::vector<std::string> kept = KeptLines(set, kind);
    ForgetLocksOfReplacedFiles(kept, set.TvBouquets, set.RadioBouquets);
    std::string text;
    if (LockListHasHeader(set, kind))
        text = (set.LoadedFiles.LockListHeader.empty() ? std::string(LockListHeaderText) : set.LoadedFiles.LockListHeader) +
               "\n";
    text += FormatLockList(kind, set.Services, set.Transponders, set.Providers, set.TvBouquets, set.RadioBouquets, sdir,
                           set.EnigmaVersion, kept);
    WriteFileReplacing(folder + "/" + ListFileName(set, kind), text);
}
