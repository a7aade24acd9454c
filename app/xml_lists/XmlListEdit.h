#pragma once

// The satellite and terrestrial list editor's work on its own copy of the
// two tuning lists: inserts, checked stores and deletes of satellites,
// locations and their transponders, and the import of one satellite from a
// satellite .ini file. Every change marks its list as changed; the main
// window takes a changed list back into the set and holds it, so the next
// save writes it.

#include "settings/Model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The two lists as the editor works on them, and which of them it changed.
struct TXmlLists {
    ARR_ENIG_SAT Satellites;
    ARR_ENIG_TER Terrestrials;
    bool SatChanged = false;
    bool TerChanged = false;
};

// What the editor is opened on: the lists, and the set's format (which FEC
// values it offers).
struct TXmlListsRequest {
    TXmlLists Lists;
    std::int32_t EnigmaVersion = 0;
};
// What it gives back as it closes, whichever way: the lists as edited (an
// edit is kept when it is stored, not on leaving), and whether an .ini
// import added a satellite (the main window's satellite filter is built
// again).
struct TXmlListsResult {
    TXmlLists Lists;
    bool SatelliteAdded = false;
};

inline constexpr const char* IniFormatText = "The selected ini file in not of the correct format";

struct TIniImport {
    bool FormatOk = false;
    std::string NewCaption; // caption of the satellite added, empty when it existed
    int Inserted = 0;       // transponders added
    int Skipped = 0;        // transponder lines that did not parse
};

// Imports `text` (the .ini file's content) into the satellites. A position that
// is no number 0..3600 is a format error (nothing changes); a transponder
// line that does not parse or overflows is skipped and counted; an empty
// FEC field reads as Auto and DVB-S; a transponder the satellite already has
// is passed over. Sorts the satellites by position.
TIniImport ImportIniText(TXmlLists& lists, const std::string& text);
// "Report", a blank line, the new satellite's caption, the count, and the
// lines passed over when there were any.
std::string IniReport(const TIniImport& r);
// True when satellite `sat` has a transponder with these values.
bool ExistTp(const TXmlLists& lists, std::int32_t sat, std::int32_t frequency, std::int32_t system, std::int32_t fec,
             std::int32_t symbolRate, std::int32_t polarisation);

// Appended records (answers their index).
std::int32_t AppendSatellite(TXmlLists& lists);
std::int32_t AppendSatTransponder(TXmlLists& lists, std::int32_t sat);
std::int32_t AppendLocation(TXmlLists& lists);
std::int32_t AppendTerTransponder(TXmlLists& lists, std::int32_t location);

// Removes elements by index, whatever order the indexes come in (a list
// re-sorted by the user gives them in its own order).
void DeleteSatellites(TXmlLists& lists, std::vector<std::int32_t> indexes);
void DeleteLocations(TXmlLists& lists, std::vector<std::int32_t> indexes);
void DeleteSatTransponders(TXmlLists& lists, std::int32_t sat, std::vector<std::int32_t> indexes);
void DeleteTerTransponders(TXmlLists& lists, std::int32_t location, std::vector<std::int32_t> indexes);

// The satellite edit panel: nullopt when stored, else the message. The
// position must take the six-character form; its tenths follow it.
std::optional<std::string> StoreSatellite(TXmlLists& lists, std::int32_t sat, const std::string& name,
                                          const std::string& position, std::int32_t flags);
void StoreLocation(TXmlLists& lists, std::int32_t location, const std::string& name, std::int32_t flags);
// Transponder fields as typed: frequency and symbol rate must be whole
// numbers; the indexes are the boxes' (pilot and roll-off only with
// system 1, else they stay). nullopt when stored.
struct TSatTpFields {
    std::string Frequency, SymbolRate;
    std::int32_t Polarisation = 0, Fec = 0, Inversion = 0, Modulation = 0, System = 0, Pilot = 0, RollOff = 0;
};
enum class TXmlField { Frequency, SymbolRate, Position };
struct TXmlError {
    TXmlField Field;
    std::string Message;
};
std::optional<TXmlError> StoreSatTransponder(TXmlLists& lists, std::int32_t sat, std::int32_t tp,
                                             const TSatTpFields& f);
std::optional<TXmlError> StoreTerTransponder(TXmlLists& lists, std::int32_t location, std::int32_t tp,
                                             const std::string& frequency, std::int32_t bandwidth,
                                             std::int32_t constellation);
