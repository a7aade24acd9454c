#pragma once

// Which files of the folder a save goes into belong to the set being saved.
// A save replaces the set's own bouquet files and numbers its bouquets into
// free names; every other file there is left as it stands, even one that
// looks like a bouquet file: a bouquet no list names (receivers and their
// plug-ins keep such files), one the load could not read, or one of a set
// that this save does not replace.

#include "settings/LoadedSet.h"

#include <set>
#include <string>

#include <cstddef>
#include <vector>

// A reference of a bouquet list to a bouquet file that the load could not
// read: a save into the folder it was read from writes it again at its
// place, after the first `After` bouquets of that list, so the receiver
// still shows the bouquet.
struct TKeptListEntry {
    std::size_t After = 0;
    std::string Text; // its lines as read, each ended by a line feed
};

// The files and folders of a save's target, as the save sees them (names
// in lower case).
struct TSaveTargetFiles {
    std::set<std::string> Owned;    // the set's bouquet files there, whatever their names
    std::set<std::string> NotOwned; // everything else there
    std::vector<TKeptListEntry> TvListKept, RadioListKept;
};

// Sorts the entries of `target` for a save of `set`. In the folder it was loaded from
// (`loadFolder`), the set owns the bouquet files that load read (or the
// last save there wrote, OwnWrittenBouquetFiles), and the
// references of its bouquet lists (of the names the save writes) to files
// that load could not read are kept; in any other folder, the set owns the
// bouquet files that the folder's own bouquet lists name and that can be
// read there, as those lists are replaced by the save. Empty when the
// folder cannot be listed (the save then fails on its own).
TSaveTargetFiles SortTargetFiles(const TLoadedSet& set, const std::string& target, bool loadFolder);

// After a save into the folder the set was loaded from has put its files
// in place: the bouquet files it wrote there (one per bouquet, under the id
// the save gave it) are the set's own from now on, in the place of those
// the load read, so the next save replaces them instead of keeping them as
// another's. A save that failed, or one into another folder, leaves the
// record as it was.
void OwnWrittenBouquetFiles(TLoadedSet& set);

// Tells the writers and the swap, for the length of one save, which names
// of the target folder they may neither take nor write over, and which
// bouquet files there are the set's to replace or remove. The writers
// themselves see only the staging folder they write into.
class TSaveTargetScope {
public:
    explicit TSaveTargetScope(TSaveTargetFiles files);
    ~TSaveTargetScope();
    TSaveTargetScope(const TSaveTargetScope&) = delete;
    TSaveTargetScope& operator=(const TSaveTargetScope&) = delete;

private:
    TSaveTargetFiles previous_;
};

// The target's entries as the save that runs now sorted them; both sets
// are empty when no save runs.
const TSaveTargetFiles& SaveTargetFiles();
// The names the save that runs now may not take.
inline const std::set<std::string>& NamesNotOwnedBySave() { return SaveTargetFiles().NotOwned; }
