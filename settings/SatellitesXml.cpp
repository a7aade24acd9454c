/*
 * Reads and writes satellites.xml. ParseSatellitesXml turns the text into satellites with their
 * transponders through two scan callbacks, which share the current satellite's loss record and its
 * transponder count. FormatSatellitesXml writes the list back. ReadSatXML and SaveSatXml connect
 * the two to the set's folder. A transponder's Present bits carry which attributes its file had
 * from reading to writing, and the position is converted between the integer attribute and text
 * such as 019.2E.
 */
#include "settings/SatellitesXml.h"

#include "settings/ListFileIo.h"
#include "settings/TextFile.h"
#include "settings/Unit_lib.h"
#include "settings/XmlListScan.h"
#include "settings/XmlNumbers.h"
#include "settings/XmlScanner.h"

#include <utility>

namespace {

// Only these attributes are read into model fields; any other attribute of a transponder goes into
// Kept and is written back after them.
const XmlAttributeNames KnownTransponderAttributes = {
    "frequency", "symbol_rate", "polarization", "fec_inner", "inversion",
    "modulation", "system", "pilot", "rolloff"};

// An optional integer attribute: absent gives 0; present must be a number.
bool OptionalInt(const XmlTag& tag, std::string_view name, std::int32_t& value)
{
    value = 0;
    const std::string* text = tag.Find(name);
    return !text || ParseXmlInt(*text, value);
}

// Empty text reads as 0 and succeeds; L and R map to 2 and 3; anything else must parse as an
// integer, so a letter such as H fails the transponder.
bool ReadPolarisation(const std::string& text, std::int32_t& value)
{
    if (text.empty()) {
        value = 0;
        return true;
    }
    if (text == "L") {
        value = 2;
        return true;
    }
    if (text == "R") {
        value = 3;
        return true;
    }
    return ParseXmlInt(text, value);
}

// The attributes with a model field, in the order they are written.
const std::pair<int, const char*> WrittenTransponderAttributes[] = {
    {SAT_FREQUENCY, "frequency"}, {SAT_SYMBOLRATE, "symbol_rate"}, {SAT_POLARISATION, "polarization"},
    {SAT_FEC, "fec_inner"},       {SAT_INVERSION, "inversion"},    {SAT_MODULATION, "modulation"},
    {SAT_SYSTEM, "system"},       {SAT_PILOT, "pilot"},            {SAT_ROLLOFF, "rolloff"}};

// Every attribute but the frequency and the polarisation (read apart, it
// may be a letter) may be absent.
const std::pair<int, const char*> OptionalTransponderAttributes[] = {
    {SAT_SYMBOLRATE, "symbol_rate"}, {SAT_FEC, "fec_inner"}, {SAT_INVERSION, "inversion"},
    {SAT_MODULATION, "modulation"},  {SAT_SYSTEM, "system"}, {SAT_PILOT, "pilot"},
    {SAT_ROLLOFF, "rolloff"}};

} // namespace

// Text that does not parse as an integer gives an empty string. Worked example: 192 gives digits
// 192, then 192E, padded to 0192E, split as 019.2E.
std::string SatPositionText(const std::string& value)
{
    std::int32_t v = 0;
    if (!ParseXmlInt(value, v))
        return {};
    std::string digits;
    char side;
    if (v < 0) {
        // Negating as 64-bit keeps INT32_MIN from overflowing; a West value keeps only its first
        // four digits.
        digits = std::to_string(-static_cast<std::int64_t>(v)).substr(0, 4);
        side = 'W';
    } else {
        digits = std::to_string(v);
        side = 'E';
    }
    std::string s = digits + side;
    if (s.size() < 5)
        s.insert(0, 5 - s.size(), '0');
    // Only the last five characters survive, so 12345 gives 12345E, then 2345E, then 234.5E.
    s = s.substr(s.size() - 5);
    return s.substr(0, 3) + "." + s.substr(3, 2);
}

std::string SatPositionValue(const std::string& positionText)
{
    // The last character alone decides West; every other character that is neither a dot nor an
    // ASCII letter is kept as a digit, and only the first four of them remain.
    bool west = !positionText.empty() && (positionText.back() == 'W' || positionText.back() == 'w');
    std::string digits;
    for (char c : positionText)
        if (c != '.' && !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            digits += c;
    digits = digits.substr(0, 4);
    return west ? "-" + digits : digits;
}

void ParseSatellitesXml(std::string_view text, ARR_ENIG_SAT& sats, std::vector<std::string>& problems)
{
    std::vector<TXmlGroupLosses> losses;
    // taken and place are shared with onTransponder and reset by each satellite, so transponders
    // are judged and numbered within the satellite just opened.
    bool taken = false; // the latest satellite was kept
    std::size_t place = 0;
    const auto onSatellite = [&](const XmlTag& tag) {
        losses.push_back({});
        TXmlGroupLosses& loss = losses.back();
        // The place is 1-based and in file order, counting dropped satellites too.
        loss.place = static_cast<std::int32_t>(losses.size());
        place = 0;
        const std::string* name = tag.Find("name");
        const std::string* position = tag.Find("position");
        if (name)
            loss.name = *name;
        TY_ENIG_SAT sat;
        // Short-circuiting means Flags is not read once the name or position fails; any failure
        // drops the whole satellite.
        taken = name && position && ParseXmlInt(*position, sat.Position) && OptionalInt(tag, "flags", sat.Flags);
        if (!taken) {
            loss.dropped = true;
            return true;
        }
        sat.Name = *name;
        sat.PositionText = SatPositionText(*position);
        sats.push_back(std::move(sat));
        return true;
    };
    const auto onTransponder = [&](const XmlTag& tag) {
        TXmlGroupLosses& loss = losses.back();
        ++place;
        // Transponders of a dropped satellite are only counted, not named one by one.
        if (!taken) {
            ++loss.lostWithGroup;
            return true;
        }
        // Only the frequency is needed: a transponder without symbol rate,
        // polarisation or FEC is read by the receiver with its defaults,
        // so it is kept and those stay absent in the file.
        TY_ENIG_SAT_DATA tp{};
        const std::string* frequency = tag.Find("frequency");
        const std::string* polarisation = tag.Find("polarization");
        bool good = frequency && ParseXmlInt(*frequency, tp[SAT_FREQUENCY]) &&
                    (!polarisation || ReadPolarisation(*polarisation, tp[SAT_POLARISATION]));
        // The frequency bit is always set, and the polarisation bit only when the attribute is
        // there. A tag with frequency and fec_inner ends with the frequency and FEC bits.
        tp.Present = 1u << SAT_FREQUENCY | (polarisation ? 1u << SAT_POLARISATION : 0);
        for (const auto& [field, name] : OptionalTransponderAttributes) {
            // The first bad optional attribute stops the loop; the transponder is then discarded,
            // so its partial Present bits do not matter.
            if (!good)
                break;
            good = OptionalInt(tag, name, tp[static_cast<std::size_t>(field)]);
            if (tag.Find(name))
                tp.Present |= 1u << field;
        }
        if (!good) {
            // The label is built from the frequency attribute, which may be null, and the
            // transponder's place within its satellite.
            loss.lost.push_back(XmlLostItemLabel(frequency, place));
            return true;
        }
        tp.Kept = UnknownAttributes(tag, KnownTransponderAttributes);
        sats.back().Transponders.push_back(std::move(tp));
        return true;
    };
    const TXmlListScan scan = ScanXmlList(text, "satellites", "sat", onSatellite, onTransponder, "frequency", "transponder");
    if (scan.damaged)
        problems.push_back(XmlErrorLine(SatXmlErrorText, scan));
    for (auto& line : XmlLossLines(losses, "Satellite", "transponder", SatellitesFileName))
        problems.push_back(std::move(line));
    if (scan.orphan)
        problems.push_back(SatXmlNoSatelliteText);
}

std::string FormatSatellitesXml(const ARR_ENIG_SAT& sats)
{
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n";
    out += "<satellites>\n";
    for (const auto& sat : sats) {
        // Every satellite gets its own element, also when its name repeats
        // the one before, so the file stays well-formed and reads back the
        // same list.
        out += "\t<sat name=\"";
        // Names are held as UTF-8 but written escaped into the Latin-1 encoding the header
        // declares.
        out += Utf8ToLatin1Xml(XmlEscape(sat.Name));
        out += '"';
        AppendIntAttribute(out, "flags", sat.Flags);
        out += " position=\"";
        out += SatPositionValue(sat.PositionText);
        out += "\">\n";
        for (const auto& tp : sat.Transponders) {
            // A transponder read from a file writes what the file had; one
            // made in the editor everything, pilot and roll-off for DVB-S2.
            std::uint32_t written = tp.Present;
            // Present of 0 marks a transponder not read from a file: all fields are written,
            // except pilot and roll-off when the system is not 1.
            if (written == 0) {
                written = (1u << SAT_FIELDS) - 1;
                if (tp[SAT_SYSTEM] != 1)
                    written &= ~(1u << SAT_PILOT | 1u << SAT_ROLLOFF);
            }
            out += "\t\t<transponder";
            for (const auto& [field, name] : WrittenTransponderAttributes)
                if (written & (1u << field))
                    AppendIntAttribute(out, name, tp[static_cast<std::size_t>(field)]);
            AppendXmlAttributes(out, tp.Kept, true);
            out += "/>\n";
        }
        out += "\t</sat>\n";
    }
    out += "</satellites>\n";
    return out;
}

void ReadSatXML(TLoadedSet& set)
{
    // The parser appends, so clearing first makes a reread replace the list.
    set.Satellites.clear();
    const std::string text = ReadListFile(PathInFolder(set.TheLoadDir, SatellitesFileName));
    std::vector<std::string> problems;
    ParseSatellitesXml(text, set.Satellites, problems);
    for (const auto& p : problems)
        AddToErrorReport(set, p);
    // Sorting comes after the report, so report places follow file order.
    SortSatellitesByPosition(set.Satellites);
}

void SaveSatXml(const TLoadedSet& set, const std::string& folder)
{
    WriteFileReplacing(folder + "/" + SatellitesFileName, FormatSatellitesXml(set.Satellites));
}
