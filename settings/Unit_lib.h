#pragma once

// The settings model: the loaded set and the session (LoadedSet.h), and the
// entry points that the main window
// drives (SetEnigmaVer, Reset2Load). The window side attaches through
// TSettingsView, so this library stays free of any GUI.

#include "settings/LoadedSet.h"
#include "settings/Model.h"
#include "settings/NameTables.h"
#include "settings/Fields.h"
#include "settings/Lookups.h"
#include "settings/Namespace.h"
#include "settings/Sorting.h"
#include "settings/SettingsDir.h"

#include <cstdint>
#include <string>

// The written user-bouquet files are numbered from this id (hex ED00).
constexpr std::int32_t UserBouquetBaseId = 60672;

// Fixed file names, the same for every version.
inline constexpr const char* ProvidersFileName = "bouquets";
inline constexpr const char* WhiteListFileName = "whitelist";
inline constexpr const char* SatellitesFileName = "satellites.xml";
inline constexpr const char* TerrestrialFileName = "terrestrial.xml";

// Appends one problem line (" - ..." texts of the readers) to the set's
// ErrorReport.
void AddToErrorReport(TLoadedSet& set, const std::string& message);

// Type of the profile SaveProfile, or 0 when it names no profile.
std::int32_t SaveProfileType();

// ---- window side ------------------------------------------------------------
// What the main window does when the model changes under it. Every callback
// has an empty default so tests and tools need implement nothing.
class TSettingsView {
public:
    enum class TListControl { Hide, Show, Unchanged };
    virtual ~TSettingsView() = default;
    // The version was set: show `name` in Panel_Version, select the first
    // entry of CB_ListControl and hide/show it as told.
    virtual void VersionChanged(std::int32_t /*version*/, const std::string& /*name*/,
                                TListControl /*listControl*/) {}
    // Reset2Load emptied the model: clear the grids, the paste-side arrays
    // and reset the captions.
    virtual void ModelReset() {}
    // Progress of a long read (minimum, maximum, then each position).
    virtual void ProgressStart(std::int32_t /*min*/, std::int32_t /*max*/) {}
    virtual void ProgressPosition(std::int32_t /*pos*/) {}
};

// The view that receives the callbacks (none by default). Not owned.
void SetSettingsView(TSettingsView* view);
TSettingsView* SettingsView();

// Sets EnigmaVersion and the four file names of that version and tells the
// view. A version outside 2..5 changes nothing and gives false.
bool SetEnigmaVer(std::int32_t version);
// The same for `set`; the view, which shows the loaded set, is told only
// when that is the set.
bool SetEnigmaVer(TLoadedSet& set, std::int32_t version);

// Empties the arrays a load fills (Transponders, Services, Providers,
// TvBouquets, RadioBouquets, Satellites) and tells the view.
void Reset2Load();

// Empties the set, all but its format, and the session's profiles and save
// folder (program end, tests).
void ClearModel();
