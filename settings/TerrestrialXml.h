#pragma once

// terrestrial.xml: the receiver's terrestrial locations with their channels.

#include "settings/LoadedSet.h"
#include "settings/Model.h"
#include "settings/XmlExtras.h"

#include <string>
#include <string_view>
#include <vector>

// Report lines of the reader.
inline constexpr const char* TerXmlErrorText = "- Error(s) in terrestrial.xml";
inline constexpr const char* TerXmlNoLocationText =
    "- Some transponders in terrestrial.xml not loaded (no location reference)";

// Reads the text of a terrestrial.xml into `locations` (appended); adds the
// report lines of the problems found to `problems`. A location without
// flags and a channel without bandwidth or constellation are kept as the
// receiver reads them (absent attributes written back absent); a location
// without a name or a value that is not a number is left out and named.
void ParseTerrestrialXml(std::string_view text, ARR_ENIG_TER& locations, std::vector<std::string>& problems);

// The terrestrial.xml text of `locations` (UTF-8, LF line ends).
std::string FormatTerrestrialXml(const ARR_ENIG_TER& locations);

// Empties the set's Terrestrials and reads its TheLoadDir/terrestrial.xml
// (name in any case) into them, reporting problems in its ErrorReport.
// Throws EInOutError when the file cannot be read.
void ReadTerrXML(TLoadedSet& set);

// Writes folder/terrestrial.xml from the set's Terrestrials, replacing it.
void SaveTerXml(const TLoadedSet& set, const std::string& folder);
