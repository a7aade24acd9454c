#pragma once

// What each settings format holds, and so what writing the set in another
// format than the loaded one loses. The writers leave out what their format
// has no place for by these rules, and the question asked before a save or
// a Write in another format (the Save button and the receiver link ask the
// same) names it by the same rules: what is told is what is left out.

#include "settings/LoadedSet.h"
#include "settings/Model.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ---- what a format holds ----------------------------------------------------

// Fields after the inversion on a transponder's data line: none in
// Enigma 1 and QB-One; system, modulation and roll-off in 2.3; scan flags,
// system, modulation, roll-off and pilot in 2.4.
int TransponderExtrasOf(std::int32_t version);

// Without extras a DVB-S2 transponder loses its system, modulation, roll-off
// and pilot. Enigma 1 knows only the DVB-S code rates and writes the others
// (and "None") as "Auto", while the model keeps the real rate.
bool WritesTransmissionSystem(std::int32_t version);
bool FecWrittenAsAuto(const TY_ENIG_TP& tp, std::int32_t version);

// Where the pilot and the scan flags stand among a version's extras; -1
// where the version has no place for them.
int PilotExtraOf(std::int32_t version);
int ScanFlagsExtraOf(std::int32_t version);
// The pilot value a receiver takes when the line gives none.
constexpr std::int32_t PilotAuto = 2;

// The extras a services file of `version` gives a transponder: what was read
// is written back as read (its field count and the fields the editor does
// not know), a transponder of another layout by the version's own rule.
struct TWrittenExtras {
    int Count = 0;                // extras written, in the version's order
    std::int32_t Values[5] = {};  // their values as written
    bool Further = false;         // the unknown fields read after them follow
};
TWrittenExtras WrittenExtras(const TY_ENIG_TP& tp, std::int32_t version);

// Enigma 2 has a white list beside the black list; Enigma 1 has none.
bool WritesWhiteList(std::int32_t version);

// A bouquet reference that plays a stream from an address (IPTV): a player
// type (4097, or the 5001 and 5002 players), neither a folder nor a marker,
// and an address after the ten numeric fields.
bool IsStreamReference(std::string_view reference);

// Whether a user-bouquet entry is written in `version`. Enigma 1 plays no
// stream of an Enigma 2 bouquet (an address with its colons written as
// "%3a", or one of the players 5001 and 5002): its bouquets leave such
// entries out. Its own file entries ("4097:0:0:...:/hdd/..." or a plain
// address) stay.
bool WritesBouquetEntry(const TY_TEXT_TRIPLE& entry, std::int32_t version);
// The same for an entry of `bouquet`: an entry read from a file of the
// version written goes back as read, whatever it looks like.
bool WritesBouquetEntry(const TY_ENIG_UB& bouquet, const TY_TEXT_TRIPLE& entry, std::int32_t version);

// ---- what writing another format loses ----------------------------------------

// What writing the set in `version` loses against writing it in the
// format it was loaded in (its EnigmaVersion): counts of what the question
// names.
struct TFormatLoss {
    std::size_t DvbS2 = 0;      // satellite transponders written as DVB-S
    std::size_t Fec = 0;        // FECs written as "Auto"
    std::size_t Pilot = 0;      // DVB-S2 transponders whose pilot On or Off is left to the receiver
    std::size_t ScanFlags = 0;  // transponders whose scan flags are left out
    std::size_t Further = 0;    // transponders whose further fields (stream id, PLS ...) are left out
    std::size_t WhiteList = 0;  // entries of the white list, which is not written
    std::size_t Streams = 0;    // stream entries left out of the bouquets

    bool Empty() const { return DvbS2 + Fec + Pilot + ScanFlags + Further + WhiteList + Streams == 0; }
};
TFormatLoss FormatLossOf(const TLoadedSet& set, std::int32_t version);

// The lines telling that loss, "" when nothing is lost.
std::string FormatLossText(const TLoadedSet& set, std::int32_t version);

// "Loaded file is ... but you are saving ...", naming the set's version and
// `namedVersion`, with the loss of writing `writtenVersion` beneath it (the
// QB-One profile is named while the loaded format is written).
std::string SaveFormatQuestionText(const TLoadedSet& set, std::int32_t namedVersion, std::int32_t writtenVersion);
