/*
 * Edits the satellite and terrestrial lists held in a TXmlLists: appending entries with default
 * values, deleting by row index, storing the fields of the edit panel, and importing transponders
 * from the text of a satellite .ini file. Every append, delete and successful store sets
 * SatChanged or TerChanged. The satellite, location and transponder indexes these functions take
 * are not range-checked, except in deletion, so callers must pass indexes of existing entries. The
 * import finds or adds the satellite by its position text, adds only transponders it does not
 * already have, and sorts the satellites by position at the end.
 */
#include "app/xml_lists/XmlListEdit.h"

#include "app/dialog_parts/DialogFields.h"
#include "app/transponders/TransponderEdit.h"
#include "settings/Fields.h"
#include "settings/Sorting.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

bool WholeNumber(std::string_view text, std::int32_t& value)
{
    // Only digits are accepted, so empty text, signs and spaces fail before TryParseInt is asked;
    // TryParseInt must still succeed for the result to be true.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos &&
           TryParseInt(text, value);
}

// "value × 1000" of an .ini field, false when it is no number or overflows.
bool Thousands(std::string_view text, std::int32_t& value)
{
    std::int32_t v = 0;
    // 2147483 is the largest value whose product with 1000 fits an int32: 2147483000 is below
    // 2147483647, and 2147484 would overflow. Example: " 11778 " trims to 11778 and gives
    // 11778000.
    if (!WholeNumber(Trim(text), v) || v > 2147483)
        return false;
    value = v * 1000;
    return true;
}

std::int32_t IniFec(std::string_view f)
{
    // The codes do not follow the order of the texts ("35" maps to 7 and "56" to 4); any text not
    // in the table gives 0.
    static const std::pair<const char*, int> map[] = {{"12", 1}, {"23", 2}, {"34", 3}, {"35", 7}, {"45", 8},
                                                      {"56", 4}, {"78", 5}, {"89", 6}, {"910", 9}};
    for (const auto& [text, fec] : map)
        if (f == text)
            return fec;
    return 0;
}

template <class T>
void EraseByIndexes(std::vector<T>& arr, std::vector<std::int32_t> indexes)
{
    // Duplicates are removed and erasing runs from the highest index down, so no erase shifts an
    // index still to be erased. Example: {2, 0, 2} becomes {0, 2}, and 2 is erased before 0.
    // Negative or out-of-range indexes are ignored.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        if (*it >= 0 && static_cast<std::size_t>(*it) < arr.size())
            arr.erase(arr.begin() + *it);
}

} // namespace

bool ExistTp(const TXmlLists& lists, std::int32_t sat, std::int32_t frequency, std::int32_t system, std::int32_t fec, std::int32_t symbolRate,
             std::int32_t polarisation)
{
    // Matches on frequency, polarisation, symbol rate, FEC and system only; the other fields take
    // no part.
    for (const TY_ENIG_SAT_DATA& t : lists.Satellites[static_cast<std::size_t>(sat)].Transponders)
        if (t[SAT_FREQUENCY] == frequency && t[SAT_POLARISATION] == polarisation &&
            t[SAT_SYMBOLRATE] == symbolRate && t[SAT_FEC] == fec && t[SAT_SYSTEM] == system)
            return true;
    return false;
}

TIniImport ImportIniText(TXmlLists& lists, const std::string& text)
{
    ARR_ENIG_SAT& satellites = lists.Satellites;
    TIniImport r;
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) {
            // Drops the CR of CRLF line ends so that the exact comparisons below still match.
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
            lines.push_back(std::move(l));
        }
    }
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find("[SATTYPE]") == std::string::npos)
        ++i;
    // The search stops at the first line that contains "[SATTYPE]", and the import fails unless
    // that line is exactly "[SATTYPE]" and another line follows it.
    if (i >= lines.size() || lines[i] != "[SATTYPE]" || i + 1 >= lines.size())
        return r;
    const std::string& posLine = lines[++i];
    std::int32_t t = 0;
    // Reads up to five characters from column 2, so "1=0192" gives 192 tenths of a degree; values
    // above 3600 fail.
    if (posLine.size() < 3 || !WholeNumber(Trim(std::string_view(posLine).substr(2, 5)), t) || t > 3600)
        return r;
    // FormatOk is set from here on, even when no transponder follows.
    r.FormatOk = true;
    const bool west = t > 1800;
    const std::int32_t tenths = west ? 3600 - t : t;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", tenths);
    // Example: t = 192 prints "0192" and gives "019.2E"; t = 3300 is west, 3600 - 3300 = 300
    // prints "0300" and gives "030.0W", with Position -300.
    const std::string position = std::string(buf, 3) + "." + buf[3] + (west ? "W" : "E");
    std::string name;
    if (i + 1 < lines.size()) {
        const std::string& nameLine = lines[++i];
        // The name is up to 25 characters from column 2; a missing or short line leaves it empty.
        if (nameLine.size() > 2)
            name = nameLine.substr(2, 25);
    }
    const std::string caption = name + " (" + position + ")";

    std::int32_t sat = -1;
    for (std::size_t s = 0; s < satellites.size(); ++s)
        if (satellites[s].PositionText == position) {
            sat = static_cast<std::int32_t>(s);
            break;
        }
    if (sat < 0) {
        TY_ENIG_SAT added;
        added.Name = caption;
        added.Flags = SATFLAG_NETWORK_SCAN;
        added.PositionText = position;
        added.Position = west ? -tenths : tenths;
        satellites.push_back(added);
        sat = static_cast<std::int32_t>(satellites.size() - 1);
        r.NewCaption = caption;
        lists.SatChanged = true;
    }
    // Skips to the line starting with "0="; that line itself is not parsed. Without such a line
    // nothing is imported.
    while (++i < lines.size() && lines[i].rfind("0=", 0) != 0) {
    }
    for (++i; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // Blank lines and ';' comment lines are passed over without counting as skipped.
        if (l.empty() || l[0] == ';')
            continue;
        const std::size_t eq = l.find('=');
        if (eq == std::string::npos) {
            ++r.Skipped;
            continue;
        }
        // Only 20 characters after '=' are used; the added comma lets the split loop also end the
        // last field. Example: "1=11778,V,27500,34,S2" gives the fields 11778, V, 27500, 34 and
        // S2.
        const std::string rest = l.substr(eq + 1, 20) + ",";
        std::vector<std::string> f;
        std::size_t start = 0;
        for (std::size_t c = rest.find(','); c != std::string::npos; c = rest.find(',', start)) {
            f.push_back(rest.substr(start, c - start));
            start = c + 1;
        }
        std::int32_t frequency = 0, symbolRate = 0;
        if (f.size() < 3 || !Thousands(f[0], frequency) || !Thousands(f[2], symbolRate)) {
            ++r.Skipped;
            continue;
        }
        // Any polarisation other than exactly "V" is stored as 0.
        const std::int32_t pol = f[1] == "V" ? 1 : 0;
        std::int32_t fec = 0, system = 0;
        if (f.size() > 3 && !f[3].empty()) {
            fec = IniFec(f[3]);
            // The offset just past the fourth field's comma: in the example, 5 + 1 + 5 + 2 + 4 =
            // 17, and rest from 17 is "S2,". System is 1 only when that remainder is exactly
            // "S2,".
            const std::size_t fecEnd = f[0].size() + f[1].size() + f[2].size() + f[3].size() + 4;
            system = rest.substr(std::min(fecEnd, rest.size())) == "S2," ? 1 : 0;
        }
        // A transponder already present is neither inserted nor counted as skipped.
        if (ExistTp(lists, sat, frequency, system, fec, symbolRate, pol))
            continue;
        TY_ENIG_SAT_DATA tp{};
        tp[SAT_FREQUENCY] = frequency;
        tp[SAT_SYMBOLRATE] = symbolRate;
        tp[SAT_POLARISATION] = pol;
        tp[SAT_FEC] = fec;
        if (system == 1) {
            tp[SAT_SYSTEM] = 1;
            tp[SAT_MODULATION] = 2;
            tp[SAT_PILOT] = 2;
        }
        satellites[static_cast<std::size_t>(sat)].Transponders.push_back(tp);
        ++r.Inserted;
        lists.SatChanged = true;
    }
    // The sort can move satellites, so indexes into Satellites taken before the import, including
    // sat, may no longer hold.
    SortSatellitesByPosition(satellites);
    return r;
}

std::string IniReport(const TIniImport& r)
{
    // NewCaption is empty when the import found an existing satellite, so the first line then ends
    // with no name.
    std::string s = "Report\n\nSatellite inserted is : " + r.NewCaption + "\nTransponder inserted  : " +
                    std::to_string(r.Inserted);
    if (r.Skipped > 0)
        s += "\nLines not understood  : " + std::to_string(r.Skipped);
    return s;
}

std::int32_t AppendSatellite(TXmlLists& lists)
{
    TY_ENIG_SAT s;
    s.Name = "New Sat";
    // Appended at the end without sorting; only the name and position text are set here.
    s.PositionText = "0.0E";
    lists.Satellites.push_back(s);
    lists.SatChanged = true;
    return static_cast<std::int32_t>(lists.Satellites.size() - 1);
}

std::int32_t AppendSatTransponder(TXmlLists& lists, std::int32_t sat)
{
    TY_ENIG_SAT_DATA tp{};
    // New satellite transponders start with 10000000 for both frequency and symbol rate.
    tp[SAT_FREQUENCY] = 10000000;
    tp[SAT_SYMBOLRATE] = 10000000;
    auto& list = lists.Satellites[static_cast<std::size_t>(sat)].Transponders;
    list.push_back(tp);
    lists.SatChanged = true;
    return static_cast<std::int32_t>(list.size() - 1);
}

std::int32_t AppendLocation(TXmlLists& lists)
{
    TY_ENIG_TER t;
    t.Name = "New Location";
    lists.Terrestrials.push_back(t);
    lists.TerChanged = true;
    return static_cast<std::int32_t>(lists.Terrestrials.size() - 1);
}

std::int32_t AppendTerTransponder(TXmlLists& lists, std::int32_t location)
{
    TY_ENIG_TER_DATA tp{};
    tp[TER_FREQUENCY] = 100000000;
    tp[TER_BANDWIDTH] = 3;
    tp[TER_CONSTELLATION] = 3;
    auto& list = lists.Terrestrials[static_cast<std::size_t>(location)].Transponders;
    list.push_back(tp);
    lists.TerChanged = true;
    return static_cast<std::int32_t>(list.size() - 1);
}

void DeleteSatellites(TXmlLists& lists, std::vector<std::int32_t> indexes)
{
    // The change flag is set even when nothing was erased, as with empty or out-of-range indexes.
    EraseByIndexes(lists.Satellites, std::move(indexes));
    lists.SatChanged = true;
}
void DeleteLocations(TXmlLists& lists, std::vector<std::int32_t> indexes)
{
    EraseByIndexes(lists.Terrestrials, std::move(indexes));
    lists.TerChanged = true;
}
void DeleteSatTransponders(TXmlLists& lists, std::int32_t sat, std::vector<std::int32_t> indexes)
{
    EraseByIndexes(lists.Satellites[static_cast<std::size_t>(sat)].Transponders, std::move(indexes));
    lists.SatChanged = true;
}
void DeleteTerTransponders(TXmlLists& lists, std::int32_t location, std::vector<std::int32_t> indexes)
{
    EraseByIndexes(lists.Terrestrials[static_cast<std::size_t>(location)].Transponders, std::move(indexes));
    lists.TerChanged = true;
}

std::optional<std::string> StoreSatellite(TXmlLists& lists, std::int32_t sat, const std::string& name,
                                          const std::string& position, std::int32_t flags)
{
    const auto p = NormalizePosition(position);
    // On failure the message is returned and the satellite is left unchanged; on success the
    // normalized text is stored and Position is derived from it.
    if (!p)
        return "'" + position + "' is not a satellite position (for example 019.2E or 030.0W)";
    TY_ENIG_SAT& s = lists.Satellites[static_cast<std::size_t>(sat)];
    s.Name = name;
    s.PositionText = *p;
    s.Position = PositionTenths(*p);
    s.Flags = flags;
    lists.SatChanged = true;
    return std::nullopt;
}

void StoreLocation(TXmlLists& lists, std::int32_t location, const std::string& name, std::int32_t flags)
{
    TY_ENIG_TER& t = lists.Terrestrials[static_cast<std::size_t>(location)];
    t.Name = name;
    t.Flags = flags;
    lists.TerChanged = true;
}

std::optional<TXmlError> StoreSatTransponder(TXmlLists& lists, std::int32_t sat, std::int32_t index,
                                             const TSatTpFields& f)
{
    std::int32_t frequency = 0, symbolRate = 0;
    // Both numbers are checked before any field is written, so an error leaves the transponder as
    // it was.
    if (!WholeNumber(f.Frequency, frequency))
        return TXmlError{TXmlField::Frequency, NotIntegerText(f.Frequency)};
    if (!WholeNumber(f.SymbolRate, symbolRate))
        return TXmlError{TXmlField::SymbolRate, NotIntegerText(f.SymbolRate)};
    TY_ENIG_SAT_DATA& tp =
        lists.Satellites[static_cast<std::size_t>(sat)].Transponders[static_cast<std::size_t>(index)];
    SetSatValue(tp, SAT_FREQUENCY, frequency);
    SetSatValue(tp, SAT_POLARISATION, f.Polarisation);
    SetSatValue(tp, SAT_SYMBOLRATE, symbolRate);
    SetSatValue(tp, SAT_FEC, f.Fec);
    SetSatValue(tp, SAT_INVERSION, f.Inversion);
    SetSatValue(tp, SAT_MODULATION, f.Modulation);
    SetSatValue(tp, SAT_SYSTEM, f.System);
    // Pilot and roll-off are written only for system 1; otherwise they keep their previous values.
    if (f.System == 1) {
        SetSatValue(tp, SAT_PILOT, f.Pilot);
        SetSatValue(tp, SAT_ROLLOFF, f.RollOff);
    }
    lists.SatChanged = true;
    return std::nullopt;
}

std::optional<TXmlError> StoreTerTransponder(TXmlLists& lists, std::int32_t location, std::int32_t index,
                                             const std::string& frequency, std::int32_t bandwidth,
                                             std::int32_t constellation)
{
    std::int32_t v = 0;
    // As with satellites, a frequency that is not a whole number leaves the transponder unchanged.
    if (!WholeNumber(frequency, v))
        return TXmlError{TXmlField::Frequency, NotIntegerText(frequency)};
    TY_ENIG_TER_DATA& tp =
        lists.Terrestrials[static_cast<std::size_t>(location)].Transponders[static_cast<std::size_t>(index)];
    tp[TER_FREQUENCY] = v;
    tp[TER_BANDWIDTH] = bandwidth;
    tp[TER_CONSTELLATION] = constellation;
    lists.TerChanged = true;
    return std::nullopt;
}
