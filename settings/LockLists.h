#pragma once

// The parental-lock lists: the black list ("services.locked" for Enigma 1,
// "blacklist" otherwise) and the Enigma 2 white list ("whitelist"). They
// name locked (allowed) services, providers and user bouquets; the model
// keeps the membership as the Black and White marks.

#include "settings/Model.h"

#include <string>
#include <string_view>
#include <vector>

// Sets the marks of kind `kind` ('B' black, 'W' white) for every reference
// of the list text that names a known service, provider or bouquet: a
// bouquet by its id (4097:7:0:ED00:...) or, as Enigma 2 writes it, by its
// file (1:7:1:...:FROM BOUQUET "userbouquet.x.tv" ORDER BY bouquet; the
// bouquet then keeps that form). Every other line that is not blank (a
// stream, a service or bouquet that is not loaded) is added to `kept` as
// read, when given. Marks are only set, never cleared.
void ApplyLockList(std::string_view text, char kind, ARR_ENIG_CH& services, const ARR_ENIG_TP& transponders,
                   ARR_ENIG_PR& providers, ARR_ENIG_UB& tvBouquets, ARR_ENIG_UB& radioBouquets,
                   std::vector<std::string>* kept = nullptr);

// The list text of kind `kind` (LF line ends): marked services, then
// providers, TV bouquets and radio bouquets, each in array order, then the
// `kept` lines as read. `sdir` is the settings folder on the receiver. A
// bouquet whose mark was read naming its file is written in that form
// (with the file's name as this save writes it) unless `version` is
// Enigma 1, whose receivers know only the form by id.
std::string FormatLockList(char kind, const ARR_ENIG_CH& services, const ARR_ENIG_TP& transponders,
                           const ARR_ENIG_PR& providers, const ARR_ENIG_UB& tvBouquets,
                           const ARR_ENIG_UB& radioBouquets, const std::string& sdir, std::int32_t version,
                           const std::vector<std::string>& kept);

// Removes from `kept` the lines that name a bouquet file which a save
// writes for one of `tvBouquets` or `radioBouquets` (by their current ids):
// that file no longer holds what the line locked, and the line would lock
// the other bouquet instead.
void ForgetLocksOfReplacedFiles(std::vector<std::string>& kept, const ARR_ENIG_UB& tvBouquets,
                                const ARR_ENIG_UB& radioBouquets);

// The line an Enigma 1 receiver expects first in "services.locked": it
// skips that line, so a lock written there would not apply.
inline constexpr const char* LockListHeaderText = "Parentallocked Services";

// An Enigma 1 lock list without its first line, which goes to `header`
// (trimmed) unless it is a reference; then the text is returned whole and
// `header` is empty.
std::string_view LockListWithoutHeader(std::string_view text, std::string& header);

// True when the list of that kind is the Enigma 1 "services.locked", whose
// first line is a header.
bool LockListHasHeader(char kind);

// Reads the list of that kind from TheLoadDir (name in any case) and sets
// the marks; the lines without a mark are kept in LoadedFiles for the
// save, and so is the header of "services.locked". EInOutError when the
// file cannot be read.
void LoadLockedAllowed(char kind);

// Writes the list of that kind into TheSaveDir, replacing it, after
// ForgetLocksOfReplacedFiles on the kept lines of that kind;
// "services.locked" starts with the header read, or LockListHeaderText.
void SaveLockedAllowed(char kind);
