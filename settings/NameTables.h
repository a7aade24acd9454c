#pragma once

// Name tables that turn the numeric codes of the settings files into display
// texts, indexed by the numbers the files store.

#include <array>
#include <cstdint>
#include <string>

extern const std::array<std::string, 4> VersionNames;       // index = version - 2
extern const std::array<std::string, 3> TpKindNames;               // Satellite, Terrestrial, Cable
extern const std::array<std::string, 16> FecNames;           // 15 "None"
extern const std::array<std::string, 16> FecNamesDvbS;       // DVB-S rates only
extern const std::array<std::string, 4> PolarisationNames;
extern const std::array<std::string, 3> InversionNames;
extern const std::array<std::string, 2> SystemNames;
extern const std::array<std::string, 4> ModulationNames;
extern const std::array<std::string, 4> RollOffNames;
extern const std::array<std::string, 3> PilotNames;
extern const std::array<std::string, 2> ScanFlagNames;
extern const std::array<std::string, 4> BandwidthNames;
extern const std::array<std::string, 4> ConstellationNames;

// Name of a settings version (2..5), empty for any other value.
std::string VersionName(std::int32_t version);

// How the receivers' own TV and radio lists sort service types: television
// in every codec and resolution (1 MPEG-2 SD, 4 NVOD reference, 17 MPEG-2 HD,
// 22 H.264 SD, 25 H.264 HD, 31 HEVC, 134 and 195 the providers' own TV
// types), radio in both codecs (2 MPEG-1 audio, 10 advanced-codec audio).
// Data is every other positive type; 0 and below are of no kind.
bool IsTvServiceType(std::int32_t serviceType);
bool IsRadioServiceType(std::int32_t serviceType);
bool IsDataServiceType(std::int32_t serviceType);

// "TV", "Radio" or "Data" by the kinds above (types 0 and below: "Data").
std::string ServiceTypeText(std::int32_t serviceType);

// The FEC table's entry for index texts 0..9 and 15; for any other text the
// result is `keep` (the caller's previous text).
std::string FecIndexToText(const std::string& fecIndex, const std::string& keep = std::string());

// Index text of a FEC name ("Auto" "0" .. "9/10" "9"); anything else "15".
std::string FecTextToIndex(const std::string& fecText);
