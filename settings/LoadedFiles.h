#pragma once

// What the last folder load read beyond the model's records: the names of
// the user-bouquet files it read, whether it read each bouquet list, and
// the sub-bouquet files that its bouquets name, kept byte for byte. A save
// replaces only files of the folder that the load read or that the program
// writes: a user-bouquet file that no list names (receivers load it too) or
// anything else of the user's stays where it is.

#include <string>
#include <vector>

struct TY_KEPT_FILE {
    std::string Name; // as in the folder
    std::string Text;
    bool operator==(const TY_KEPT_FILE&) const = default;
};

struct TY_LOADED_FILES {
    // User-bouquet files read, names as in the folder, one a bouquet in the
    // order read: the TV list's, then the radio list's. Until the set is
    // edited, the i-th is the file of the i-th bouquet (TV, then radio).
    // A save into the folder puts the files it wrote there in their place.
    std::vector<std::string> BouquetFiles;
    bool TvList = false;                   // the TV list file was read (even an empty one)
    bool RadioList = false;
    bool BlackList = false;                // the lock list was read (blacklist, services.locked)
    bool WhiteList = false;
    std::vector<TY_KEPT_FILE> SubBouquets; // files named by "FROM BOUQUET" inside a bouquet
    // Lines of the black and white lists that name nothing the editor holds
    // a mark for (a stream, a service or bouquet that is not loaded), as
    // read: a save writes them back, so the parental lock keeps applying.
    std::vector<std::string> BlackListKept;
    std::vector<std::string> WhiteListKept;
    // The first line of an Enigma 1 "services.locked", which the receiver
    // skips ("Parentallocked Services"), as read; empty when there was none.
    std::string LockListHeader;

    void Clear()
    {
        LockListHeader.clear();
        BouquetFiles.clear();
        TvList = RadioList = BlackList = WhiteList = false;
        SubBouquets.clear();
        BlackListKept.clear();
        WhiteListKept.clear();
    }
    bool operator==(const TY_LOADED_FILES&) const = default;
};

// True when the load that gave `files` read a bouquet file of that name
// (letters in any case).
bool LoadReadBouquetFile(const TY_LOADED_FILES& files, const std::string& name);
