/*
 * Holds the single loaded set and session, plus the view pointer that receives model callbacks.
 * SetEnigmaVer writes a version and its file names into a set. It notifies the view only when that
 * set is the global LoadedSet. Reset2Load empties the arrays a load fills and tells the view;
 * ClearModel resets the whole set except its format and tells nobody.
 */
#include "settings/Unit_lib.h"
#include "settings/LoadedFiles.h"

TLoadedSet LoadedSet;
TSession Session;

namespace {
// Not owned and null until SetSettingsView; every notifying call checks it first.
TSettingsView* g_view = nullptr;
}

void SetSettingsView(TSettingsView* view) { g_view = view; }
TSettingsView* SettingsView() { return g_view; }

void AddToErrorReport(TLoadedSet& set, const std::string& message)
{
    // The break goes before each message, so each message sits on its own line and a report that
    // started empty begins with a line break.
    set.ErrorReport += '\n';
    set.ErrorReport += message;
}

std::int32_t SaveProfileType()
{
    // A negative index or one past the list (SaveProfile 3 with three profiles) gives type 0
    // instead of reading out of range.
    if (Session.SaveProfile < 0 || static_cast<std::size_t>(Session.SaveProfile) >= Session.Profiles.size())
        return 0;
    return Session.Profiles[static_cast<std::size_t>(Session.SaveProfile)].Type;
}

bool SetEnigmaVer(std::int32_t version) { return SetEnigmaVer(LoadedSet, version); }

bool SetEnigmaVer(TLoadedSet& set, std::int32_t version)
{
    if (!IsValidEnigmaVersion(version))
        return false;
    set.EnigmaVersion = version;
    // Unchanged is kept for VER_ENIGMA2_3 and for any version that reaches the default branch.
    auto listControl = TSettingsView::TListControl::Unchanged;
    switch (version) {
    case VER_ENIGMA1:
        set.ServicesFileName = "services";
        set.TvListFileName = "userbouquets.tv.epl";
        set.RadioListFileName = "userbouquets.radio.epl";
        set.LockedFileName = "services.locked";
        listControl = TSettingsView::TListControl::Hide;
        break;
    case VER_ENIGMA2_3:
    case VER_ENIGMA2_4:
        set.ServicesFileName = "lamedb";
        set.TvListFileName = "bouquets.tv";
        set.RadioListFileName = "bouquets.radio";
        set.LockedFileName = "blacklist";
        if (version == VER_ENIGMA2_4)
            listControl = TSettingsView::TListControl::Show;
        break;
    default: // QB-One keeps the names of the generation it was set from
        break;
    }
    // Compared by address: only the global set is shown, so a copy or scratch set is configured
    // without a callback.
    if (g_view && &set == &LoadedSet)
        g_view->VersionChanged(version, VersionName(version), listControl);
    return true;
}

void Reset2Load()
{
    LoadedSet.Transponders.clear();
    LoadedSet.Services.clear();
    LoadedSet.Providers.clear();
    LoadedSet.TvBouquets.clear();
    LoadedSet.RadioBouquets.clear();
    LoadedSet.Satellites.clear();
    LoadedSet.LoadedFiles.Clear();
    if (g_view)
        g_view->ModelReset();
}

void ClearModel()
{
    // The format stays as it is: only SetEnigmaVer sets it, and it tells the
    // view, which shows it.
    TLoadedSet cleared;
    // A fresh set gets only the format copied over before the move-assign, so every other field
    // returns to its default.
    PutFormat(cleared, FormatOf(LoadedSet));
    LoadedSet = std::move(cleared);
    // The session keeps the user's choices: profile indexes and options.
    Session.Profiles.clear();
    // Any SaveProfile index stays, but with Profiles empty it is out of range, so SaveProfileType
    // then gives 0.
    Session.TheSaveDir.clear();
}
