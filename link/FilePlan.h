#pragma once

#include "settings/Model.h"

#include <cstdint>
#include <string>
#include <vector>

// Which files a transfer moves for a receiver profile, and the checks on
// names that come from the receiver.

// Settings version a profile of `type` is read in: 2 for type 1, 3 for
// type 2, 4 for types 3 and 4.
std::int32_t ReadVersionOfProfileType(std::int32_t type);
// Version a profile of `type` is written in: 2, 3 or 4 for types 1, 2, 3;
// type 4 keeps `loadedVersion`.
std::int32_t WriteVersionOfProfileType(std::int32_t type, std::int32_t loadedVersion);
// Enigma 2 receivers (types 2 and 3) have the /web interface and Telnet.
bool IsEnigma2ProfileType(std::int32_t type);

// The fixed remote paths of a read, in order (without the user-bouquet
// listings, which follow them).
std::vector<std::string> FixedDownloads(const TY_PROFILES& profile);
// The listing patterns that follow: S + "/*.tv", S + "/*.radio".
std::vector<std::string> BouquetListings(const TY_PROFILES& profile);

// The part after the last "/".
std::string BaseName(const std::string& remotePath);
// A name the receiver listed may become a local file name only when it is
// not empty, not "." or "..", and holds no path separator or control
// character.
bool IsSafeFileName(const std::string& name);
// "userbouquet." in the name and ending in ".tv" or ".radio" (lower case).
bool IsUserBouquetFileName(const std::string& name);
// The files a loadable folder of `version` must hold.
std::vector<std::string> RequiredFiles(std::int32_t version);

// The name a listing line gives, as receivers' servers answer a name
// listing: a plain name, a path, or an "ls -l" line; blanks after the name
// are the server's, not the file's. Empty when the line names nothing.
std::string ListedName(const std::string& line);

// Where a file takes its place in a send: bouquet files first (no list
// names them yet), then the XML lists, the lock lists, the bouquet lists,
// the providers, and the services file last, so that whatever a receiver
// holds at any moment names only files that are there.
int PlacingRank(const std::string& name);
// Whether a file of the set can name other files of it: the bouquet lists,
// and user-bouquet files (their sub-bouquets).
bool NamesOtherFiles(const std::string& name);
// Sorts file names into that order (names within one rank alphabetically).
void SortForPlacing(std::vector<std::string>& names);

// The two kinds of bouquet a send can write the list of.
enum class TBouquetKind { None, Tv, Radio };
// The kind of a user-bouquet file name (".tv" or ".radio" at its end).
TBouquetKind BouquetKindOf(const std::string& name);
