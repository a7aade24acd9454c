/*
 * Decides, for each Enigma version, which transponder extras, white-list marks and bouquet stream
 * entries a written file carries. It also counts what writing a loaded set in another version
 * drops. FormatLossOf runs each transponder through WrittenExtras for both the loaded and the
 * target version and compares the results. It counts white-list marks only when the target has no
 * white list, and counts bouquet entries that the loaded version writes but the target does not.
 * FormatLossText and SaveFormatQuestionText turn those counts into message lines.
 */
#include "settings/FormatLoss.h"

#include "settings/Fields.h"
#include "settings/LoadedFiles.h"
#include "settings/MessageTexts.h"
#include "settings/NameTables.h"
#include "settings/Unit_lib.h"

#include <algorithm>
#include <charconv>

int TransponderExtrasOf(std::int32_t version)
{
    // 2.3 has 3 extras and 2.4 has 5; every other version, including an unknown one, has 0.
    return version == VER_ENIGMA2_3 ? 3 : version == VER_ENIGMA2_4 ? 5 : 0;
}

bool WritesTransmissionSystem(std::int32_t version)
{
    return TransponderExtrasOf(version) > 0;
}

bool FecWrittenAsAuto(const TY_ENIG_TP& tp, std::int32_t version)
{
    std::int32_t fec = 0;
    // Only Enigma 1 writes a FEC as Auto, and only a FEC that parses as a number above 5.
    return version == VER_ENIGMA1 && TryParseInt(Trim(tp.Fec), fec) && fec > 5;
}

int PilotExtraOf(std::int32_t version)
{
    return version == VER_ENIGMA2_4 ? 4 : -1;
}

int ScanFlagsExtraOf(std::int32_t version)
{
    return version == VER_ENIGMA2_4 ? 0 : -1;
}

TWrittenExtras WrittenExtras(const TY_ENIG_TP& tp, std::int32_t version)
{
    TWrittenExtras w;
    const int known = TransponderExtrasOf(version);
    const std::int32_t values3[] = {tp.System, tp.Modulation, tp.RollOff};
    const std::int32_t values4[] = {tp.ScanFlags, tp.System, tp.Modulation, tp.RollOff, tp.Pilot};
    const std::int32_t* values = version == VER_ENIGMA2_3 ? values3 : values4;
    int lastSet = 0; // 1 + index of the last non-zero known field
    for (int i = 0; i < known; ++i)
        if (values[i] != 0)
            lastSet = i + 1;
    const bool sameLayout = tp.ExtrasVersion == version;
    const int systemField = version == VER_ENIGMA2_4 ? 1 : 0; // index of System among the extras
    w.Further = sameLayout && !tp.ExtraFields.empty();
    // The cases are tried in order. A line of this layout with unknown fields after the extras
    // writes all of them. A line read with extras writes at least as many as were read, extended
    // to the last non-zero field: reading 2 of 2.4's five with the pilot set gives 5. This case is
    // skipped if System is set but was not among the fields read. Otherwise a non-zero System
    // writes all extras, and on 2.4 non-zero scan flags alone write just the first field.
    if (w.Further)
        w.Count = known;
    else if (sameLayout && tp.ExtrasRead > 0 && (tp.System == 0 || tp.ExtrasRead > systemField))
        w.Count = std::max(tp.ExtrasRead, lastSet);
    else if (known > 0 && tp.System != 0)
        w.Count = known;
    else if (ScanFlagsExtraOf(version) == 0 && tp.ScanFlags != 0)
        w.Count = 1;
    // A line of another version has no pilot, which the receiver takes as
    // Auto; writing the model's 0 on converting would switch it off.
    const bool pilotUnread = tp.ExtrasVersion != 0 && tp.ExtrasVersion != VER_ENIGMA2_4;
    // 2.3 has no pilot position (PilotExtraOf gives -1), so its values pass unchanged.
    for (int i = 0; i < w.Count && i < 5; ++i)
        w.Values[i] = i == PilotExtraOf(version) && pilotUnread && values[i] == 0 ? PilotAuto : values[i];
    return w;
}

bool WritesWhiteList(std::int32_t version)
{
    return version == VER_ENIGMA2_3 || version == VER_ENIGMA2_4;
}

namespace {

// The ten numeric fields of a reference and what follows them (the path, or
// the address and a name); false when it has fewer fields.
bool SplitTen(std::string_view reference, std::string_view (&fields)[10], std::string_view& rest)
{
    rest = reference;
    for (auto& f : fields) {
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos)
            return false;
        f = rest.substr(0, colon);
        rest.remove_prefix(colon + 1);
    }
    return true;
}

bool IsPlayerType(std::string_view type)
{
    return type == "4097" || type == "5001" || type == "5002";
}

bool ContainsNoCase(std::string_view text, std::string_view what)
{
    return std::search(text.begin(), text.end(), what.begin(), what.end(), [](char a, char b) {
               // Only the text's ASCII capitals are lowered, so `what` must be given in lower
               // case.
               return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b;
           }) != text.end();
}

} // namespace

bool IsStreamReference(std::string_view reference)
{
    std::string_view fields[10];
    std::string_view rest;
    if (!SplitTen(reference, fields, rest) || !IsPlayerType(fields[0]))
        return false;
    // The flags are decimal, as receivers write them: 1 makes a folder (a
    // sub-bouquet), 64 a marker.
    unsigned flags = 0;
    const auto [end, ec] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), flags);
    if (ec != std::errc() || end != fields[1].data() + fields[1].size())
        return false;
    if (flags & (0x01 | 0x40))
        return false;
    return !rest.substr(0, rest.find(':')).empty();
}

bool WritesBouquetEntry(const TY_TEXT_TRIPLE& entry, std::int32_t version)
{
    // Only kept entries written to Enigma 1 can be dropped; every other version writes every
    // entry.
    if (version != VER_ENIGMA1 || entry[0] != UB_ENTRY_KEPT)
        return true;
    const std::string_view reference = entry[1].view();
    if (!IsStreamReference(reference))
        return true;
    std::string_view fields[10];
    std::string_view rest;
    SplitTen(reference, fields, rest);
    // Enigma 1 keeps only 4097 streams whose address has no encoded colon. Streams for the 5001
    // and 5002 players, and addresses containing "%3a", are dropped.
    return fields[0] == "4097" && !ContainsNoCase(rest, "%3a");
}

bool WritesBouquetEntry(const TY_ENIG_UB& bouquet, const TY_TEXT_TRIPLE& entry, std::int32_t version)
{
    return bouquet.ReadVersion == version || WritesBouquetEntry(entry, version);
}

TFormatLoss FormatLossOf(const TLoadedSet& set, std::int32_t version)
{
    TFormatLoss loss;
    const std::int32_t loaded = set.EnigmaVersion;
    const bool system = WritesTransmissionSystem(version);
    // These are positions in the loaded version's extras. They are -1 when that version has no
    // such field, so the pilot and scan-flag checks below never count.
    const int pilotHere = PilotExtraOf(loaded), flagsHere = ScanFlagsExtraOf(loaded);
    for (const TY_ENIG_TP& tp : set.Transponders) {
        const bool dvbS2 = tp.Kind == "S" && tp.System != 0;
        if (!system && dvbS2)
            ++loss.DvbS2;
        if (FecWrittenAsAuto(tp, version) && !FecWrittenAsAuto(tp, loaded))
            ++loss.Fec;
        // What a file of the loaded format gives the transponder and one of
        // `version` has no place for. A pilot matters to DVB-S2 alone, and
        // without the system it is told with the DVB-S2 line above.
        const TWrittenExtras here = WrittenExtras(tp, loaded);
        const TWrittenExtras there = WrittenExtras(tp, version);
        // The pilot counts only when the target writes the system but has no pilot slot (2.3
        // written from a 2.4 set), and the loaded line carried a pilot other than Auto.
        if (system && dvbS2 && PilotExtraOf(version) < 0 && pilotHere >= 0 && here.Count > pilotHere &&
            here.Values[pilotHere] != PilotAuto)
            ++loss.Pilot;
        if (ScanFlagsExtraOf(version) < 0 && flagsHere >= 0 && here.Count > flagsHere && here.Values[flagsHere] != 0)
            ++loss.ScanFlags;
        if (here.Further && !there.Further)
            ++loss.Further;
    }
    // White-list marks count only when going from 2.3 or 2.4 to a version without a white list.
    // The entries the loaded files kept in WhiteListKept are added to them.
    if (WritesWhiteList(loaded) && !WritesWhiteList(version)) {
        for (const auto& s : set.Services)
            loss.WhiteList += s.White == 1;
        for (const auto& p : set.Providers)
            loss.WhiteList += p.White == 1;
        for (const ARR_ENIG_UB* list : {&set.TvBouquets, &set.RadioBouquets})
            for (const auto& b : *list)
                loss.WhiteList += b.White == 1;
        loss.WhiteList += set.LoadedFiles.WhiteListKept.size();
    }
    for (const ARR_ENIG_UB* list : {&set.TvBouquets, &set.RadioBouquets})
        for (const auto& b : *list)
            for (const auto& e : b.Entries)
                loss.Streams += WritesBouquetEntry(b, e, loaded) && !WritesBouquetEntry(b, e, version);
    return loss;
}

std::string FormatLossText(const TLoadedSet& set, std::int32_t version)
{
    const TFormatLoss loss = FormatLossOf(set, version);
    if (loss.Empty())
        return {};
    const std::string name = VersionName(version);
    std::string text = LoadRsFmt(rs::FormatLossHeading, {name});
    // A zero count adds no line. Named lines get the target version's name before the count.
    const auto line = [&](std::size_t count, const cf::TResStringRec& rec, bool named) {
        if (count == 0)
            return;
        const std::string n = std::to_string(count);
        text += named ? LoadRsFmt(rec, {name, n}) : LoadRsFmt(rec, {n});
    };
    line(loss.WhiteList, rs::WhiteListLost, true);
    line(loss.DvbS2, rs::DvbS2Lost, false);
    line(loss.Fec, rs::FecLost, true);
    line(loss.Pilot, rs::PilotLost, false);
    line(loss.ScanFlags, rs::ScanFlagsLost, false);
    line(loss.Further, rs::FurtherFieldsLost, false);
    line(loss.Streams, rs::StreamsLost, true);
    return text;
}

std::string SaveFormatQuestionText(const TLoadedSet& set, std::int32_t namedVersion, std::int32_t writtenVersion)
{
    std::string text =
        LoadRsFmt(rs::SaveFormatQuestion, {VersionName(set.EnigmaVersion), VersionName(namedVersion)});
    // The loss is appended only when the written version differs from the loaded one, even if the
    // named version differs.
    if (writtenVersion != set.EnigmaVersion)
        text += FormatLossText(set, writtenVersion);
    return text;
}
