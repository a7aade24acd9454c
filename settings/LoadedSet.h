#pragma once

// The receiver settings set the editor holds, as one value: its records,
// the format and file names it was read in, what its load read and could not
// read, and its numbering. A snapshot is a copy, putting it back is an
// assignment and two sets are compared with ==. What belongs to the running
// program rather than to the set (the receiver profiles, where to save, the
// program's version text) is the session, a second value.

#include "settings/LoadedFiles.h"
#include "settings/Model.h"

#include <cstdint>
#include <string>
#include <vector>

// Settings versions.
constexpr std::int32_t VER_ENIGMA1 = 2;
constexpr std::int32_t VER_ENIGMA2_3 = 3;
constexpr std::int32_t VER_ENIGMA2_4 = 4;
constexpr std::int32_t VER_QBONE = 5;
constexpr bool IsValidEnigmaVersion(std::int32_t v) { return v >= 2 && v <= 5; }

// The version and the four file names that go with it.
struct TSetFormat {
    bool Valid = false;
    std::int32_t EnigmaVersion = 0;
    std::string ServicesFileName, TvListFileName, RadioListFileName, LockedFileName;
    bool operator==(const TSetFormat&) const = default;
};

struct TLoadedSet {
    ARR_ENIG_TP Transponders;
    ARR_ENIG_CH Services;          // TpIndex refers to Transponders
    ARR_ENIG_PR Providers;
    ARR_ENIG_UB TvBouquets;
    ARR_ENIG_UB RadioBouquets;
    ARR_ENIG_SAT Satellites;
    ARR_ENIG_TER Terrestrials;
    // The receiver's running service list, read before a download.
    ARR_ENIG_NEW_CH NewChannels;
    // List-file entries ([0] path of the bouquet file from "/", [1] its id);
    // they live only while a folder is read.
    ARR_ARR_OF_STRING TvListEntries;
    ARR_ARR_OF_STRING RadioListEntries;

    std::int32_t EnigmaVersion = VER_ENIGMA2_3; // 2, 3, 4 or 5 (set only by SetEnigmaVer)
    std::string ServicesFileName = "lamedb";
    std::string TvListFileName = "bouquets.tv";
    std::string RadioListFileName = "bouquets.radio";
    std::string LockedFileName = "blacklist";
    std::string TvListName;        // "#NAME" text of the TV list file
    std::string RadioListName;     // "#NAME" text of the radio list file
    std::string TheLoadDir;
    std::string ErrorReport;       // problems collected during one load
    bool Modified = false;         // the set holds changes not saved
    bool FolderLoaded = false;     // false while a load runs
    std::int32_t ServiceCounter = 200;
    std::int32_t ProviderCounter = 0;
    std::int32_t TvBouquetCounter = 0;
    std::int32_t RadioBouquetCounter = 0;

    // The satellite and terrestrial lists are written only when the set holds
    // one: read with the folder, or set by the list editor after an edit. A
    // folder loaded without satellites.xml therefore never gets an empty list
    // written over the receiver's on save.
    bool SatListHeld = false;
    bool TerListHeld = false;

    // The files of UnreadFolder that the last load could not read (bouquet
    // files, lists, lock lists, tuning lists; as named in the folder). A save
    // into that folder leaves them exactly as they stand; a save into another
    // tells the user they were not carried.
    std::vector<std::string> UnreadBouquetFiles;
    std::string UnreadFolder;
    // The list files of UnreadFolder that the load read, which name the
    // bouquet files it could not read: a save there that writes lists of
    // other names leaves lists that no longer name them.
    std::string UnreadTvListFileName, UnreadRadioListFileName;
    TY_LOADED_FILES LoadedFiles;

    // VerFile, or the receiver read, sets the version before the load starts;
    // a load that fails goes back to the format in force before that.
    TSetFormat VersionBefore;

    bool operator==(const TLoadedSet&) const = default;
};

// What the running program holds beside the set.
struct TSession {
    ARR_PROFILES Profiles;
    std::int32_t SelectedProfile = 0; // default profile index
    std::int32_t SaveProfile = 0;     // profile chosen for saving or uploading
    std::string TheSaveDir;
    bool ReadNew = false;             // read the receiver's running list before a download
    std::string VersionText = "Ver.1.3.7";
};

// The format a set is in, and putting one on a set: the version and its file
// names always go together.
inline TSetFormat FormatOf(const TLoadedSet& set)
{
    return {true, set.EnigmaVersion, set.ServicesFileName, set.TvListFileName, set.RadioListFileName,
            set.LockedFileName};
}
inline void PutFormat(TLoadedSet& set, const TSetFormat& format)
{
    set.EnigmaVersion = format.EnigmaVersion;
    set.ServicesFileName = format.ServicesFileName;
    set.TvListFileName = format.TvListFileName;
    set.RadioListFileName = format.RadioListFileName;
    set.LockedFileName = format.LockedFileName;
}

extern TLoadedSet LoadedSet;
extern TSession Session;
