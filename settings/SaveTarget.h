#pragma once

// Which files of the folder a save goes into belong to the set being saved.
// A save replaces the set's own bouquet files and numbers its bouquets into
// free names; every other file there is left as it stands, even one that
// looks like a bouquet file: a bouquet no list names (receivers and their
// plug-ins keep such files), one the load could not read, or one of a set
// that this save does not replace.

#include <set>
#include <string>

// The names (in lower case) of the files and folders in `target` that the
// set does not own. In the folder it was loaded from (`loadFolder`), the set
// owns the bouquet files that load read; in any other folder, the bouquet
// files that the folder's own bouquet lists name and that can be read there,
// as those lists are replaced by the save. Empty when the folder cannot be
// listed (the save then fails on its own).
std::set<std::string> FilesNotOwnedIn(const std::string& target, bool loadFolder);

// Tells the writers, for the length of one save, which names of the target
// folder they may neither take nor write over. The writers themselves see
// only the staging folder they write into.
class TSaveTargetScope {
public:
    explicit TSaveTargetScope(std::set<std::string> notOwned);
    ~TSaveTargetScope();
    TSaveTargetScope(const TSaveTargetScope&) = delete;
    TSaveTargetScope& operator=(const TSaveTargetScope&) = delete;

private:
    std::set<std::string> previous_;
};

// The names the save that runs now may not take (lower case); empty when no
// save runs.
const std::set<std::string>& NamesNotOwnedBySave();
