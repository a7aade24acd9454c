/*
 * Gives display names to the numeric codes of the settings files and converts between codes and
 * texts. Service types are sorted into TV and radio by fixed lists of types; data is any positive
 * type that is neither. FEC conversion works in both directions through FecNames, and only indices
 * 0..9 and 15 have a name.
 */
#include "settings/NameTables.h"
#include "settings/Fields.h"

const std::array<std::string, 4> VersionNames = {"ENIGMA", "ENIGMA 2.3", "ENIGMA 2.4", "ENIGMA QB-ONE"};
const std::array<std::string, 3> TpKindNames = {"Satellite", "Terrestrial", "Cable"};
// Entries 10..14 are empty, so FecIndexToText refuses those indices instead of returning an empty
// name.
const std::array<std::string, 16> FecNames = {"Auto", "1/2", "2/3", "3/4", "5/6", "7/8", "8/9", "3/5",
                                              "4/5",  "9/10", "",  "",    "",    "",    "",    "None"};
const std::array<std::string, 16> FecNamesDvbS = {"Auto", "1/2", "2/3", "3/4", "5/6", "7/8", "", "",
                                                  "",     "",    "",    "",    "",    "",    "", "None"};
const std::array<std::string, 4> PolarisationNames = {"Horizontal", "Vertical", "Left", "Right"};
const std::array<std::string, 3> InversionNames = {"Off", "On", "Unknown"};
const std::array<std::string, 2> SystemNames = {"DVB-S", "DVB-S2"};
const std::array<std::string, 4> ModulationNames = {"Auto", "Qpsk", "M8psk", "QAM"};
const std::array<std::string, 4> RollOffNames = {"Alpha 0/35", "Alpha 0/25", "Alpha 0/20", "Alpha Auto"};
const std::array<std::string, 3> PilotNames = {"Off", "On", "Unknown"};
const std::array<std::string, 2> ScanFlagNames = {"None", "Scan only free"};
const std::array<std::string, 4> BandwidthNames = {"8 MHz", "7 MHz", "6 MHz", "Auto"};
const std::array<std::string, 4> ConstellationNames = {"QPSK", "16-QAM", "64-QAM", "Auto"};

std::string VersionName(std::int32_t version)
{
    if (version < 2 || version > 5)
        return {};
    // Version 3 gives index 1, "ENIGMA 2.3".
    return VersionNames[static_cast<std::size_t>(version - 2)];
}

bool IsTvServiceType(std::int32_t serviceType)
{
    switch (serviceType) {
    case 1:
    case 4:
    case 17:
    case 22:
    case 25:
    case 31:
    case 134:
    case 195:
        return true;
    default:
        return false;
    }
}

bool IsRadioServiceType(std::int32_t serviceType) { return serviceType == 2 || serviceType == 10; }

bool IsDataServiceType(std::int32_t serviceType)
{
    // The positive-type test keeps 0 and below out of every kind, although ServiceTypeText still
    // shows them as "Data".
    return serviceType > 0 && !IsTvServiceType(serviceType) && !IsRadioServiceType(serviceType);
}

std::string ServiceTypeText(std::int32_t serviceType)
{
    if (IsTvServiceType(serviceType))
        return "TV";
    if (IsRadioServiceType(serviceType))
        return "Radio";
    return "Data";
}

std::string FecIndexToText(const std::string& fecIndex, const std::string& keep)
{
    std::int32_t i = -1;
    // The index text is trimmed before parsing, so " 3" gives "3/4"; "12" parses, but it is
    // outside 0..9 and is not 15, so the caller's `keep` comes back.
    if (!TryParseInt(Trim(fecIndex), i) || !((i >= 0 && i <= 9) || i == 15))
        return keep;
    return FecNames[static_cast<std::size_t>(i)];
}

std::string FecTextToIndex(const std::string& fecText)
{
    // Only names 0..9 are searched, so "None", an empty text and any unknown name all give "15".
    for (std::size_t i = 0; i <= 9; ++i)
        if (FecNames[i] == fecText)
            return std::to_string(i);
    return "15";
}
