/*
 * Reads and writes terrestrial.xml. ParseTerrestrialXml hands ScanXmlList two callbacks, one per
 * location element and one per transponder element; they build TY_ENIG_TER entries and keep a
 * TXmlGroupLosses per location with what had to be left out. After the scan those records become
 * report lines, along with lines for a damaged scan or for transponders without a location.
 * FormatTerrestrialXml writes the list back and uses NoFlags and the Present bits to leave out
 * attributes the file did not hold.
 */
#include "settings/TerrestrialXml.h"

#include "settings/ListFileIo.h"
#include "settings/TextFile.h"
#include "settings/Unit_lib.h"
#include "settings/XmlListScan.h"
#include "settings/XmlNumbers.h"
#include "settings/XmlScanner.h"

#include <utility>

namespace {

// These attributes become fields; any other attribute of the element is kept in Kept and written
// back after them.
const XmlAttributeNames KnownLocationAttributes = {"name", "flags"};
const XmlAttributeNames KnownTransponderAttributes = {"centre_frequency", "bandwidth", "constellation"};

// An optional number: absent gives `absent` and true; present must be a
// number. `present` gets the field's bit when the file held it.
bool OptionalInt(const XmlTag& tag, std::string_view name, std::int32_t absent, std::int32_t& value,
                 std::uint32_t& present, int field)
{
    const std::string* text = tag.Find(name);
    value = absent;
    if (!text)
        return true;
    // The bit is set before the parse, so a present but non-numeric value still marks the field;
    // the caller then drops the whole entry.
    present |= 1u << field;
    return ParseXmlInt(*text, value);
}

} // namespace

void ParseTerrestrialXml(std::string_view text, ARR_ENIG_TER& locations, std::vector<std::string>& problems)
{
    // The receivers' own lists give many locations no flags and many
    // channels no constellation (the receiver's default then applies):
    // those are kept, with the attribute written back absent. Only what a
    // receiver cannot read either is left out, and named in the report.
    std::vector<TXmlGroupLosses> losses;
    // Shared by both callbacks: channels after a dropped location are only counted, since there is
    // no location to add them to.
    bool taken = false; // the latest location was kept
    std::size_t channelPlace = 0;
    const auto onLocation = [&](const XmlTag& tag) {
        losses.push_back({});
        TXmlGroupLosses& loss = losses.back();
        // 1-based place of the location in the file, counting dropped ones too, so a report line
        // points at the element the user sees.
        loss.place = static_cast<std::int32_t>(losses.size());
        channelPlace = 0;
        const std::string* name = tag.Find("name");
        if (name)
            loss.name = *name;
        TY_ENIG_TER location;
        std::uint32_t flagsPresent = 0;
        // A location needs a name; flags may be missing (value 0, NoFlags set) but must be a
        // number when given.
        taken = name && OptionalInt(tag, "flags", 0, location.Flags, flagsPresent, 0);
        if (!taken) {
            loss.dropped = true;
            return true;
        }
        location.Name = *name;
        location.NoFlags = flagsPresent == 0;
        location.Kept = UnknownAttributes(tag, KnownLocationAttributes);
        locations.push_back(std::move(location));
        return true;
    };
    const auto onTransponder = [&](const XmlTag& tag) {
        // The record of the latest location element; channelPlace becomes this channel's 1-based
        // place within it.
        TXmlGroupLosses& loss = losses.back();
        ++channelPlace;
        if (!taken) {
            ++loss.lostWithGroup;
            return true;
        }
        TY_ENIG_TER_DATA tp{};
        const std::string* frequency = tag.Find("centre_frequency");
        // The frequency is required; a bad frequency or a bad optional value drops the channel,
        // labelled by its frequency text and place.
        if (!frequency || !ParseXmlInt(*frequency, tp[TER_FREQUENCY]) ||
            !OptionalInt(tag, "bandwidth", TER_ABSENT_VALUE, tp[TER_BANDWIDTH], tp.Present, TER_BANDWIDTH) ||
            !OptionalInt(tag, "constellation", TER_ABSENT_VALUE, tp[TER_CONSTELLATION], tp.Present,
                         TER_CONSTELLATION)) {
            loss.lost.push_back(XmlLostItemLabel(frequency, channelPlace));
            return true;
        }
        // The frequency bit is set only here, after its parse; OptionalInt already set the other
        // bits.
        tp.Present |= 1u << TER_FREQUENCY;
        tp.Kept = UnknownAttributes(tag, KnownTransponderAttributes);
        locations.back().Transponders.push_back(std::move(tp));
        return true;
    };
    const TXmlListScan scan = ScanXmlList(text, "locations", "terrestrial", onLocation, onTransponder, "centre_frequency", "channel");
    if (scan.damaged)
        problems.push_back(XmlErrorLine(TerXmlErrorText, scan));
    for (auto& line : XmlLossLines(losses, "Location", "channel", TerrestrialFileName))
        problems.push_back(std::move(line));
    if (scan.orphan)
        problems.push_back(TerXmlNoLocationText);
}

std::string FormatTerrestrialXml(const ARR_ENIG_TER& locations)
{
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<locations>\n";
    for (const auto& location : locations) {
        // Each location its own element, also when a name repeats.
        out += "\t<terrestrial name=\"";
        out += XmlEscape(location.Name);
        out += '"';
        // Flags are left out only when the file had none and they are still 0; a value set since
        // is written.
        if (!location.NoFlags || location.Flags != 0)
            AppendIntAttribute(out, "flags", location.Flags);
        AppendXmlAttributes(out, location.Kept, false);
        out += ">\n";
        for (const auto& tp : location.Transponders) {
            out += "\t\t<transponder";
            AppendIntAttribute(out, "centre_frequency", tp[TER_FREQUENCY]);
            for (const auto& [field, name] : {std::pair{TER_BANDWIDTH, "bandwidth"},
                                              std::pair{TER_CONSTELLATION, "constellation"}}) {
                // Absent in the file and still the value that stood for it.
                const std::int32_t value = tp[static_cast<std::size_t>(field)];
                // A Present of 0 means an entry not read from a file, so all attributes are
                // written. A channel read without bandwidth has only the frequency bit and still
                // holds TER_ABSENT_VALUE, so it is written without bandwidth; any other value is
                // written.
                if (tp.Present != 0 && !(tp.Present & (1u << field)) && value == TER_ABSENT_VALUE)
                    continue;
                AppendIntAttribute(out, name, value);
            }
            AppendXmlAttributes(out, tp.Kept, false);
            out += "/>\n";
        }
        out += "\t</terrestrial>\n";
    }
    out += "</locations>\n";
    return out;
}

void ReadTerrXML(TLoadedSet& set)
{
    // Cleared first because ParseTerrestrialXml appends.
    set.Terrestrials.clear();
    const std::string text = ReadListFile(PathInFolder(set.TheLoadDir, TerrestrialFileName));
    std::vector<std::string> problems;
    ParseTerrestrialXml(text, set.Terrestrials, problems);
    for (const auto& p : problems)
        AddToErrorReport(set, p);
}

void SaveTerXml(const TLoadedSet& set, const std::string& folder)
{
    WriteFileReplacing(folder + "/" + TerrestrialFileName, FormatTerrestrialXml(set.Terrestrials));
}
