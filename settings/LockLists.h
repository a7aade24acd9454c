#pragma once

// The parental-lock lists: the black list ("services.locked" for Enigma 1,
// "blacklist" otherwise) and the Enigma 2 white list ("whitelist"). They
// name locked (allowed) services, providers and user bouquets; the model
// keeps the membership as the Black and White marks.

#include "settings/LoadedSet.h"
#include "settings/Model.h"

#include <string>
#include <string_view>
#include <vector>

// Sets the marks of kind `kind` ('B' black, 'W' white) for every reference
// of the list text that names a known service, provider or bouquet: a
// bouquet by its id (4097:7:0:ED00:...) or, as Enigma 2 writes it, by its
// file (1:7:1:...:FROM BOUQUET "userbouquet.x.tv" ORDER BY bouquet; the
// bouquet then keeps a form other than that one). Every other line that is not blank (a
// stream, a service or bouquet that is not loaded) is added to `kept` as
// read, when given. Marks are only set, never cleared.
// `bouquetFiles`, when given, names the file each bouquet was read from,
// the TV bouquets' first, then the radio bouquets', as a load reads them:
// a lock naming a file that no id can be read from ("adult.tv") still finds
// its bouquet.
void ApplyLockList(std::string_view text, char kind, ARR_ENIG_CH& services, const ARR_ENIG_TP& transponders,
                   ARR_ENIG_PR& providers, ARR_ENIG_UB& tvBouquets, ARR_ENIG_UB& radioBouquets,
                   std::vector<std::string>* kept = nullptr,
                   const std::vector<std::string>* bouquetFiles = nullptr);

// The list text of kind `kind` (LF line ends): marked services, then
// providers, TV bouquets and radio bouquets, each in array order, then the
// `kept` lines as read. `sdir` is the settings folder on the receiver.
// Enigma 2 takes a line for a bouquet lock only when it names the bouquet's
// file after FROM BOUQUET: every version but Enigma 1 writes each marked
// bouquet so, naming the file this save writes for it (1:7:1:...:FROM
// BOUQUET "userbouquet.ED00.tv" ORDER BY bouquet, 1:7:2 and ".radio" for
// radio), or in the other form its mark was read in (flags 0, say). Enigma
// 1 finds a locked bouquet by the path at the end of its reference, which
// must be the one its bouquet list gives (4097:7:0:ED00:...:sdir +
// "/userbouquet.ED00.tv"): version 2 writes that form, whatever form the
// mark was read in.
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
bool LockListHasHeader(const TLoadedSet& set, char kind);

// Reads the list of that kind from the set's TheLoadDir (name in any case)
// and sets the marks; the lines without a mark are kept in its LoadedFiles
// for the save, and so is the header of "services.locked". EInOutError when
// the file cannot be read.
void LoadLockedAllowed(TLoadedSet& set, char kind);

// Writes the set's list of that kind into `folder`, replacing it, naming
// bouquet files for the settings folder `sdir` on the receiver, with the kept
// lines of that kind that ForgetLocksOfReplacedFiles leaves for this save
// (the set keeps them all: a save into another folder, or one that fails,
// must not cost a later save its locks); "services.locked" starts with the
// header read, or LockListHeaderText.
void SaveLockedAllowed(const TLoadedSet& set, char kind, const std::string& folder, const std::string& sdir);
