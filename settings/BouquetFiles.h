#pragma once

// The TV and radio user-bouquet lists ("userbouquets.tv.epl" and
// "userbouquets.radio.epl" for Enigma 1, "bouquets.tv" and "bouquets.radio"
// for Enigma 2) and the user-bouquet files they name.

#include "settings/LoadedSet.h"
#include "settings/Model.h"
#include "settings/ServiceRefIndex.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>


// Report line of a bouquet that lost entries: prefix + name + suffix.
inline constexpr const char* TvBouquetMissingPrefix = "- Some channels in Tv Bouquet <";
inline constexpr const char* RadioBouquetMissingPrefix = "- Some channels in Radio Bouquet <";
inline constexpr const char* BouquetMissingSuffix = "> not loaded (no channel reference)";

// Report line of a bouquet with entries whose service the services file
// (`servicesFile`, as named in the folder) lacks: they are kept as read.
std::string BouquetKeptEntriesLine(bool radio, const std::string& name, std::int32_t count,
                                   const std::string& servicesFile);
// True for such a line: it names no loss.
bool IsBouquetKeptEntriesLine(std::string_view line);

// Size estimate of a bouquet file: its "#DESCRIPTION" lines plus its
// "#SERVICE" lines that are not markers. 0 for a missing file.
std::int32_t CountUBouquet(const std::string& path);
std::int32_t CountUBouquetText(std::string_view text);

// Reads a list file: `listName` gets its "#NAME" text (from its first
// "#NAME" line, wherever it stands) and `entries` one triple per bouquet it
// names whose file `exists` ([0] "/" + upper-cased file name, [1] the
// upper-cased id, [2] empty); `exists` is given "/" + the file name as the
// list writes it. A reference line that names
// no file (cut off, say) is left out; its number (from 1) goes to `damaged`
// when given, and so does a line no reader takes. Marker lines are no
// references. A first line whose "#NAME" runs on into a "#SERVICE" is read
// as the two lines it should be, and `nameRunOn` is set when given.
void ParseBouquetList(std::string_view text, std::int32_t version, bool radio, std::string& listName,
                      ARR_ARR_OF_STRING& entries, const std::function<bool(const std::string&)>& exists,
                      std::vector<std::size_t>* damaged = nullptr, bool* nameRunOn = nullptr);

// The damaged lines of a bouquet file, by number from 1: those no reader
// takes, and the "#SERVICE" lines damaged inside, which are kept as read.
struct TDamagedLines {
    std::vector<std::size_t> notLoaded, keptAsRead;
};

// Reads one bouquet file into `bouquet` (name, entries, service count).
// The name is that of the first "#NAME" line, wherever it stands.
// An entry whose service `index` lacks is kept as read (a kept entry, like
// a stream), with its description, and counted in `unresolved` when given.
// A reference damaged inside (a ";" for a ":", a NUL, a stray byte, a field
// missing) or after "#SERVICE" (a stray byte for the separator) is kept as
// read as well, but not counted there: its line goes to `damaged`, with
// the lines no reader takes. `missing` is set when some other reference
// names no service it can look up (the entry and its description are
// dropped).
void ParseUserBouquet(std::string_view text, std::int32_t version, const TServiceKeyIndex& index,
                      TY_ENIG_UB& bouquet, bool& missing, std::int32_t* unresolved = nullptr,
                      TDamagedLines* damaged = nullptr);

// Reads the TV (radio) list file of the set's TheLoadDir and every bouquet
// file it names into its TvBouquets (RadioBouquets); sets its TvListName,
// TvListEntries and TvBouquetCounter (radio alike). EInOutError when the
// list cannot be read. A bouquet file that is missing or cannot be read is
// left out, and so are the lines of a file that no reader takes; each is
// named in the set's ErrorReport.
void Load_UB_Tv(TLoadedSet& set);
void Load_UB_Radio(TLoadedSet& set);

// Adds a line to the set's ErrorReport for each user-bouquet file
// ("userbouquet.*.tv", "userbouquet.*.radio") of its TheLoadDir that the
// load did not read: no list names it, nor a bouquet as its sub-bouquet.
// A receiver shows such a file as a bouquet of its own or renames it away;
// the set does not hold it, and a save leaves it as it stands.
void ReportUnlistedBouquetFiles(TLoadedSet& set);

// The name a bouquet reference carries after its path ("1:64:...:0::name",
// "4097:0:1:...:http%3a//host/x:My Stream"), its "%xx" escapes decoded as
// the receiver decodes them; empty when it carries none. The receiver shows
// it, unless a "#DESCRIPTION" line follows, whose text takes its place.
std::string ReferenceName(std::string_view reference);

// The id a save gives the bouquet at `position`: ED00, ED01, ...
std::string UserBouquetId(std::int32_t position);

// The list file text for `bouquets` (LF line ends); `sdir` is the settings
// folder on the receiver (Enigma 1 lists name the files by full path).
// The bouquets take the ids `ids` gives, else ED00, ED01, ... in order.
// `kept` entries (text as read, each after the number of bouquets it
// gives) go between them.
std::string FormatBouquetList(const ARR_ENIG_UB& bouquets, bool radio, std::int32_t version,
                              const std::string& listName, const std::string& sdir,
                              const std::vector<std::string>* ids = nullptr,
                              const std::vector<std::pair<std::size_t, std::string>>* kept = nullptr);

// The "#SERVICE" line of every service as a bouquet file of `version`
// writes it, built once per save and found by service number.
class TBouquetRefs {
public:
    TBouquetRefs(const ARR_ENIG_CH& services, const ARR_ENIG_TP& transponders, std::int32_t version);
    // The line (with its LF) of the first service with that number; empty
    // when there is none or its transponder is gone.
    std::string_view Line(std::int32_t number) const;
    // The same in two steps, so a writer can fetch lines ahead: the
    // service index of a number (-1 when none), and the line of an index.
    std::int32_t IndexOf(std::int32_t number) const { return numbers_.Find(number); }
    void PrefetchLine(std::int32_t index) const;
    std::string_view LineAt(std::int32_t index) const;
    std::int32_t Version() const { return version_; }

private:
    TServiceNumberMap numbers_;
    std::int32_t version_ = 0;
    std::string text_;                  // every line, one after another
    std::vector<std::uint32_t> starts_; // per service index, plus the end
};

// The text of one bouquet file. A service entry whose number is no longer
// known is left out with its description. `markerNumber` is the number of
// the next marker and advances with each marker written.
std::string FormatUserBouquet(const TY_ENIG_UB& bouquet, const TBouquetRefs& refs, std::int32_t& markerNumber);
void AppendUserBouquet(std::string& out, const TY_ENIG_UB& bouquet, const TBouquetRefs& refs,
                       std::int32_t& markerNumber);

// Writes the set's TV list (when there are TV bouquets) and radio list (when
// there are radio bouquets) into `folder`, naming the files for the settings
// folder `sdir` on the receiver, and gives every bouquet the id
// written for it, so the bouquets are renumbered from ED00 in list order.
// A number whose file a kept entry names (a sub-bouquet that no list holds),
// or whose file the save's target holds without the set owning it
// (SaveTarget.h), is passed over: the next free one is taken. A reference
// of the target's list to a file the load could not read stays at its
// place (SaveTarget.h).
void SaveUbList(TLoadedSet& set, const std::string& folder, const std::string& sdir);

// Writes one file per bouquet of the set into `folder`, TV first, then
// radio, and the kept sub-bouquet files, but none of a name the target holds
// without the set owning it.
void SaveUbBouquet(const TLoadedSet& set, const std::string& folder);

// The settings folder on the receiver of the profile SaveProfile (empty
// when SaveProfile names no profile).
std::string SaveProfileSdir();
