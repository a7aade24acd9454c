#include "settings/FolderIO.h"
#include "settings/KeptBouquetIds.h"

#include "settings/SaveStaging.h"
#include "settings/SaveTarget.h"
#include "settings/ServiceRefIndex.h"
#include "settings/BouquetFiles.h"
#include "settings/Fields.h"
#include "settings/FileLook.h"
#include "settings/FormatLoss.h"
#include "settings/ListFileIo.h"
#include "settings/LoadedFiles.h"
#include "settings/LockLists.h"
#include "settings/MessageTexts.h"
#include "settings/ProvidersFile.h"
#include "settings/SatellitesXml.h"
#include "settings/ServicesFile.h"
#include "settings/SettingsDir.h"
#include "settings/TerrestrialXml.h"
#include "settings/Unit_lib.h"

#include "platform/LargeMemory.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>


const std::vector<std::string> LoadStepLines = {
    "Processing transponder",         "Processing services",
    "Processing bouquets",            "Processing TV User Bouquet",
    "Processing Radio User Bouquet",  "Processing BlackList",
    "Processing WhiteList",           "Processing satellite XML file",
    "Processing terrestrial XML file", "Filling List",
};

const std::vector<std::string> SaveStepLines = {
    "Processing transponders and services", "Processing bouquets",
    "Processing user bouquet list",         "Processing User Bouquet",
    "Processing Radio User Bouquet",        "Processing BlackList",
    "Processing WhiteList",                 "Processing XML files",
};

namespace {

TFolderUi g_ui;

bool SameFolder(const std::string& a, const std::string& b)
{
    std::error_code ec1;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec1) && !ec1;
}

} // namespace

void RememberVersionBeforeLoad()
{
    LoadedSet.VersionBefore = FormatOf(LoadedSet);
}

namespace {

// The driver's own steps (1-based lines of the lists above).
enum LoadStep {
    L_TRANSPONDERS = 1, L_SERVICES, L_PROVIDERS, L_TV, L_RADIO, L_BLACK, L_WHITE, L_SATXML, L_TERXML, L_FILL
};
enum SaveStep { S_SERVICES = 1, S_PROVIDERS, S_LIST, S_BOUQUETS, S_RADIO, S_BLACK, S_WHITE, S_XML };

// Receivers and Windows do not care about the case of file names; Linux does.
bool FileThere(const std::string& name) { return !FindFileNoCase(LoadedSet.TheLoadDir, name).empty(); }

// Names a file the load could not read; a save into the folder leaves it
// where it is unless it writes one of that name.
void NotReadHere(const TFileFound& f)
{
    AddToErrorReport(LoadedSet, LoadRsFmt(rs::FileNotLoaded, {f.Name, f.Why}));
    LoadedSet.UnreadBouquetFiles.push_back(f.Name);
}

// Whether a step of the load reads `name`: one that is there but is no file
// to read is named in the report, so its data is not silently gone.
bool ReadableHere(const std::string& name)
{
    const TFileFound f = LookForFile(LoadedSet.TheLoadDir, name);
    if (f.Look == TFileLook::Unreadable)
        NotReadHere(f);
    return f.Look == TFileLook::Readable;
}

// Whether every line of a load's report tells of something put right, with
// nothing of the folder left out: a missing satellite list (the settings'
// own satellites stand in), a header read as a version, bouquet entries
// kept without their service, or a list's name line read apart from the
// reference run on into it.
bool OnlyFixesIn(const std::string& report)
{
    for (std::size_t start = 0; start < report.size();) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos)
            end = report.size();
        const std::string_view line(report.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line != NoSatellitesXmlText && !line.starts_with(BadVersionTextStart) &&
            !IsBouquetKeptEntriesLine(line) && !line.ends_with(" : read as the two lines"))
            return false;
    }
    return true;
}

// Passes the readers' bar positions to the progress window and everything
// else to the main window's view, for the length of one run.
class TProgressRelay : public TSettingsView {
public:
    TProgressRelay(TFolderProgress* progress) : progress_(progress), previous_(SettingsView())
    {
        SetSettingsView(this);
    }
    ~TProgressRelay() override { SetSettingsView(previous_); }
    void VersionChanged(std::int32_t version, const std::string& name, TListControl lc) override
    {
        if (previous_)
            previous_->VersionChanged(version, name, lc);
    }
    void ModelReset() override
    {
        if (previous_)
            previous_->ModelReset();
    }
    void ProgressStart(std::int32_t min, std::int32_t max) override
    {
        if (progress_)
            progress_->Range(min, max);
    }
    void ProgressPosition(std::int32_t pos) override
    {
        if (progress_)
            progress_->Position(pos);
    }

private:
    TFolderProgress* progress_;
    TSettingsView* previous_;
};

// Shows the progress window and disables the main window for one run; whatever
// way the run ends, the window goes away and the main window is usable again.
class TRunGuard {
public:
    TRunGuard(const TFolderUi& ui, const std::string& caption, const std::vector<std::string>& lines)
        : ui_(ui), relay_(ui.Progress)
    {
        if (ui_.Progress)
            ui_.Progress->Start(caption, ProgressTitle, lines);
        if (ui_.Window)
            ui_.Window->SetMainEnabled(false);
    }
    ~TRunGuard()
    {
        if (ui_.Progress)
            ui_.Progress->Finish();
        if (ui_.Window)
            ui_.Window->SetMainEnabled(true);
    }
    void Step(int n)
    {
        if (ui_.Progress)
            ui_.Progress->Step(n);
    }
    void ServeMessages()
    {
        if (ui_.Progress)
            ui_.Progress->ServeMessages();
    }

private:
    const TFolderUi& ui_;
    TProgressRelay relay_;
};

// What a load of `now`'s folder starts from: the format VerFile or the
// receiver read chose, the folder, the receiver's running list, the list
// names and the numbering as they stand; none of the records, nothing of
// what the last load read or could not read.
TLoadedSet LoadStart(const TLoadedSet& now)
{
    TLoadedSet start;
    PutFormat(start, FormatOf(now));
    start.TheLoadDir = now.TheLoadDir;
    start.NewChannels = now.NewChannels;
    start.TvListName = now.TvListName;
    start.RadioListName = now.RadioListName;
    start.TvListEntries = now.TvListEntries;
    start.RadioListEntries = now.RadioListEntries;
    start.Modified = now.Modified;
    start.FolderLoaded = now.FolderLoaded;
    start.SatListHeld = now.SatListHeld;
    start.TerListHeld = now.TerListHeld;
    start.ServiceCounter = now.ServiceCounter;
    start.ProviderCounter = now.ProviderCounter;
    start.TvBouquetCounter = now.TvBouquetCounter;
    start.RadioBouquetCounter = now.RadioBouquetCounter;
    // What this load cannot read belongs to its folder.
    start.UnreadFolder = now.TheLoadDir;
    return start;
}

// Takes the set out for a load: LoadedSet becomes what the load starts from
// and the result is the set as it stood before the version was chosen for the
// load, to be put back when the load fails.
TLoadedSet TakeForLoad()
{
    if (!LoadedSet.VersionBefore.Valid)
        RememberVersionBeforeLoad();
    TLoadedSet before = std::move(LoadedSet);
    LoadedSet = LoadStart(before);
    const TSetFormat format = before.VersionBefore;
    before.VersionBefore = {};
    PutFormat(before, format);
    return before;
}

std::string MainCaption(const std::string& dir) { return "Chanforge " + Session.VersionText + " - " + dir; }

// What the last successful save did not write, for the user.
std::string g_saveNotice;

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string list;
    for (const auto& n : names)
        list += (list.empty() ? "" : ", ") + n;
    return list;
}

bool AnyMark(char kind)
{
    auto marked = [kind](const auto& items) {
        return std::any_of(items.begin(), items.end(),
                           [kind](const auto& x) { return (kind == 'W' ? x.White : x.Black) == 1; });
    };
    return marked(LoadedSet.Services) || marked(LoadedSet.Providers) || marked(LoadedSet.TvBouquets) ||
           marked(LoadedSet.RadioBouquets);
}

// Whether the set holds anything for the file of that name (lower case)
// that a save would have written: a file the load could not read and the
// save left as it stands then lacks it.
bool SetHoldsSomethingFor(const std::string& name)
{
    if (name == ToLowerAscii(LoadedSet.LockedFileName))
        return AnyMark('B') || !LoadedSet.LoadedFiles.BlackListKept.empty();
    if (name == WhiteListFileName)
        return AnyMark('W') || !LoadedSet.LoadedFiles.WhiteListKept.empty();
    if (name == ProvidersFileName)
        return !LoadedSet.Providers.empty();
    if (name == ToLowerAscii(LoadedSet.TvListFileName))
        return !LoadedSet.TvBouquets.empty();
    if (name == ToLowerAscii(LoadedSet.RadioListFileName))
        return !LoadedSet.RadioBouquets.empty();
    if (name == SatellitesFileName)
        return !LoadedSet.Satellites.empty();
    if (name == TerrestrialFileName)
        return !LoadedSet.Terrestrials.empty();
    return true;
}

// A save into the folder the set was loaded from leaves every file that
// load could not read exactly as it stands: the written file of that name
// is taken out of the staging folder before the swap. Gives the files that
// lost something of the set so, as named in the folder.
std::vector<std::string> KeepUnreadFiles(const std::filesystem::path& staged)
{
    std::vector<std::string> lacking;
    std::error_code ec;
    std::vector<std::filesystem::path> written;
    for (std::filesystem::directory_iterator it(staged, ec), end; !ec && it != end; it.increment(ec))
        written.push_back(it->path());
    if (ec)
        throw ESaveError(LoadRsFmt(rs::NewFilesNotListed, {ec.message()}));
    for (const auto& path : written) {
        const std::string name = ToLowerAscii(path.filename().string());
        const auto unread = std::find_if(LoadedSet.UnreadBouquetFiles.begin(), LoadedSet.UnreadBouquetFiles.end(),
                                         [&](const std::string& u) { return ToLowerAscii(u) == name; });
        if (unread == LoadedSet.UnreadBouquetFiles.end())
            continue;
        if (SetHoldsSomethingFor(name))
            lacking.push_back(*unread);
        std::filesystem::remove(path); // throws: the save fails whole
    }
    return lacking;
}

// Whether a save writes its lists under other names than the lists the load
// read in the set's folder (Enigma 1 and 2; the two Enigma 2 versions share
// theirs).
bool WritesOtherLists(const TLoadedSet& set)
{
    return ToLowerAscii(set.TvListFileName) != ToLowerAscii(set.UnreadTvListFileName) ||
           ToLowerAscii(set.RadioListFileName) != ToLowerAscii(set.UnreadRadioListFileName);
}

const char* const LineBreak = "\n"; // as the readers separate their lines

} // namespace

std::string FilesNotFoundText()
{
    return LoadRs(rs::FilesNotFound);
}

void SetFolderUi(const TFolderUi& ui) { g_ui = ui; }
const TFolderUi& FolderUi() { return g_ui; }

void RecoverFolder(const std::string& folder)
{
    if (folder.empty())
        return;
    const std::string told = RecoverInterruptedSaves(folder);
    if (!told.empty() && g_ui.Dialogs)
        g_ui.Dialogs->Error(told);
}

std::string FolderNotLoadableText(const std::string& folder)
{
    // A list of files not found would send the user looking for them; the
    // services are there, in a form this program does not read.
    if (LookForFile(folder, "lamedb").Look == TFileLook::Absent &&
        LookForFile(folder, "lamedb5").Look != TFileLook::Absent)
        return FilesNotFoundText() + LoadRsFmt(rs::FolderLookedAt, {folder}) + LoadRs(rs::ServicesInLamedb5);
    return FilesNotFoundInText(folder, rs::FolderLookedAt, {"lamedb", "services", "bouquets"});
}

std::string FilesNotFoundInText(const std::string& folder, const cf::TResStringRec& lookedAt,
                                std::initializer_list<const char*> names)
{
    // The user has to find out what is wrong with the folder: which one was
    // looked at, which files it lacks, and which are there but no files to
    // read (a folder under a file's name, say).
    std::string text = FilesNotFoundText() + LoadRsFmt(lookedAt, {folder});
    std::string missing, unreadable;
    for (const char* name : names) {
        const TFileFound f = LookForFile(folder, name);
        if (f.Look == TFileLook::Absent)
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        else if (f.Look == TFileLook::Unreadable)
            unreadable += LoadRsFmt(rs::FileUnreadable, {f.Name, f.Why});
    }
    if (!missing.empty())
        text += LoadRsFmt(rs::FilesMissing, {missing});
    return text + unreadable;
}

bool VerFile()
{
    RecoverFolder(LoadedSet.TheLoadDir);
    RememberVersionBeforeLoad();
    if (FileThere("services") && FileThere("bouquets"))
        return SetEnigmaVer(VER_ENIGMA1);
    if (FileThere("lamedb"))
        return SetEnigmaVer(VER_ENIGMA2_3);
    LoadedSet.VersionBefore.Valid = false;
    if (g_ui.Dialogs)
        g_ui.Dialogs->Error(FolderNotLoadableText(LoadedSet.TheLoadDir));
    return false;
}

void MarkNewServices(const ARR_ENIG_NEW_CH& list)
{
    if (list.empty())
        return;
    TChKeyIndex index(LoadedSet.Services);
    for (const auto& n : list) {
        const std::string key = n.Sid + n.Namespace + n.Tsid + n.Onid + std::to_string(n.ServiceType);
        const std::int32_t i = index.Find(key);
        if (i >= 0)
            LoadedSet.Services[i].Flags |= FLAG_NEW; // a second report must not carry into bit 8
    }
}

bool OpenFile(const ARR_ENIG_NEW_CH* newFromReceiver)
{
    const TFolderUi ui = g_ui;
    std::string failure;

    RecoverFolder(LoadedSet.TheLoadDir);
    TLoadedSet before = TakeForLoad();
    LoadedSet.FolderLoaded = false;
    LoadedSet.Modified = false;
    LoadedSet.ErrorReport.clear();
    if (ui.Window)
        ui.Window->LoadStarting();
    Reset2Load();
    {
        TRunGuard run(ui, LoadedSet.TheLoadDir, LoadStepLines);
        try {
            const std::string servicesPath = PathInFolder(LoadedSet.TheLoadDir, LoadedSet.ServicesFileName);
            // The records of a load take up to eight times the services file;
            // the heap gets the room for them in one go.
            std::error_code sizeError;
            const std::uintmax_t servicesSize = std::filesystem::file_size(servicesPath, sizeError);
            if (!sizeError)
                cf::PrepareHeapFor(static_cast<std::size_t>(
                    std::min<std::uintmax_t>(servicesSize * 8, std::numeric_limits<std::size_t>::max())));
            {
                // The file's text goes once both sections are read: the
                // readers below take its room.
                run.Step(L_TRANSPONDERS);
                const TServicesText servicesText(servicesPath);
                LoadTp(LoadedSet, servicesText);
                run.Step(L_SERVICES);
                run.ServeMessages();
                LoadChannel(LoadedSet, true, servicesText);
            }
            // From here on the services stay as read: the readers below share
            // the indexes over them, each built once and only when needed.
            TLoadIndexScope indexes(LoadedSet.Services, LoadedSet.Transponders);

            run.Step(L_PROVIDERS);
            if (ReadableHere(ProvidersFileName))
                LoadPr(LoadedSet);
            run.Step(L_TV);
            if (ReadableHere(LoadedSet.TvListFileName))
                Load_UB_Tv(LoadedSet);
            run.Step(L_RADIO);
            if (ReadableHere(LoadedSet.RadioListFileName))
                Load_UB_Radio(LoadedSet);
            ReportUnlistedBouquetFiles(LoadedSet);
            // The services file may have changed the version, and with it
            // the lists read: these are the ones that name the folder's files.
            LoadedSet.UnreadTvListFileName = LoadedSet.TvListFileName;
            LoadedSet.UnreadRadioListFileName = LoadedSet.RadioListFileName;
            run.Step(L_BLACK);
            if (ReadableHere(LoadedSet.LockedFileName))
                LoadLockedAllowed(LoadedSet, 'B');
            run.Step(L_WHITE);
            if (ReadableHere(WhiteListFileName))
                LoadLockedAllowed(LoadedSet, 'W');
            run.Step(L_SATXML);
            const TFileFound sat = LookForFile(LoadedSet.TheLoadDir, SatellitesFileName);
            LoadedSet.SatListHeld = sat.Look == TFileLook::Readable;
            if (LoadedSet.SatListHeld)
                ReadSatXML(LoadedSet);
            else if (sat.Look == TFileLook::Unreadable)
                NotReadHere(sat);
            else if (LoadedSet.EnigmaVersion != VER_ENIGMA1 && LoadedSet.EnigmaVersion != VER_QBONE)
                AddToErrorReport(LoadedSet, NoSatellitesXmlText); // an Enigma 1 set never holds one
            run.Step(L_TERXML);
            // The lists belong to the folder: one without them leaves none
            // behind from the folder loaded before, to be saved or sent.
            LoadedSet.TerListHeld = ReadableHere(TerrestrialFileName);
            if (LoadedSet.TerListHeld)
                ReadTerrXML(LoadedSet);

            run.Step(L_FILL);
            if (ui.Window)
                ui.Window->FillSat();
            if (Session.ReadNew && newFromReceiver)
                MarkNewServices(*newFromReceiver);
            LoadedSet.FolderLoaded = true;
            if (ui.Window)
                ui.Window->FillLists();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown error";
        }
        if (!failure.empty()) {
            // The view shows the version put back.
            if (IsValidEnigmaVersion(before.EnigmaVersion))
                SetEnigmaVer(before.EnigmaVersion);
            LoadedSet = std::move(before);
        }
    }

    if (!failure.empty()) {
        if (ui.Window)
            ui.Window->LoadFailed();
        if (ui.Dialogs)
            ui.Dialogs->Error("Cannot load the folder " + LoadedSet.TheLoadDir + " : " + failure +
                              "\nThe settings shown before are kept.");
        return false;
    }

    if (ui.Window)
        ui.Window->LoadFinished(MainCaption(LoadedSet.TheLoadDir));
    if (!LoadedSet.ErrorReport.empty()) {
        // Only a report of repairs alone may say that all was put right.
        const bool lost = !OnlyFixesIn(LoadedSet.ErrorReport);
        const std::string closing = lost ? LoadRs(rs::ReportNotAllLoaded) : " All errors were fixed";
        LoadedSet.ErrorReport = std::string(" Error report") + LineBreak + LineBreak + LoadedSet.ErrorReport +
                                LineBreak + LineBreak + closing;
        if (ui.Dialogs)
            ui.Dialogs->Report(LoadedSet.ErrorReport, lost);
    }
    return true;
}

bool IsReplacedBySave(const std::string& name, bool writesSatXml, bool writesTerXml)
{
    const std::string n = ToLowerAscii(name);
    if (n == SatellitesFileName)
        return writesSatXml;
    if (n == TerrestrialFileName)
        return writesTerXml;
    // Bouquet files go when the set owns them, whatever their names; one
    // that no list names is still the user's (receivers and plug-ins keep
    // such files), and so is one the load could not read.
    if (SaveTargetFiles().Owned.contains(n))
        return true;
    if (n.starts_with("userbouquet.") && !n.starts_with("userbouquets."))
        return false;
    return IsSettingsFileName(name);
}

const std::string& LastSaveNotice() { return g_saveNotice; }

bool SaveFile()
{
    const TFolderUi ui = g_ui;
    std::string failure;
    // A save renumbers the user bouquets; a failed one must not.
    const TKeptBouquetIds ids(LoadedSet);

    RecoverFolder(Session.TheSaveDir);
    g_saveNotice.clear();
    if (ui.Window)
        ui.Window->SaveStarting();
    std::string stagingDir, notice;
    bool loadedHere = false;
    {
        TRunGuard run(ui, Session.TheSaveDir, SaveStepLines);
        try {
            const bool writeSat = LoadedSet.SatListHeld || !LoadedSet.Satellites.empty();
            const bool writeTer = LoadedSet.TerListHeld || !LoadedSet.Terrestrials.empty();
            TSaveStaging staging(Session.TheSaveDir);
            stagingDir = staging.Dir().string();
            // The folder the set was read from holds what its load could not
            // read; any other folder may hold files of another set or the
            // user's own.
            loadedHere = SameFolder(Session.TheSaveDir, LoadedSet.UnreadFolder);
            TSaveTargetScope target(SortTargetFiles(LoadedSet, Session.TheSaveDir, loadedHere));
            {
                // The writers fill the staging folder; the swap below puts
                // its files in place.
                const std::string into = staging.Dir().string();
                const std::string sdir = SaveProfileSdir();
                const TLoadedSet& set = LoadedSet;
                run.Step(S_SERVICES);
                SaveService(set, into, SaveProfileType());
                run.Step(S_PROVIDERS);
                SavePr(set, into);
                run.Step(S_LIST);
                SaveUbList(LoadedSet, into, sdir);
                run.Step(S_BOUQUETS);
                SaveUbBouquet(set, into);
                run.Step(S_BLACK);
                SaveLockedAllowed(set, 'B', into, sdir);
                if (WritesWhiteList(set.EnigmaVersion)) {
                    run.Step(S_WHITE);
                    SaveLockedAllowed(set, 'W', into, sdir);
                }
                run.Step(S_XML);
                if (writeSat)
                    SaveSatXml(set, into);
                if (writeTer)
                    SaveTerXml(set, into);
            }
            std::vector<std::string> heldThere;
            for (const auto& kept : LoadedSet.LoadedFiles.SubBouquets)
                if (NamesNotOwnedBySave().contains(ToLowerAscii(kept.Name)))
                    heldThere.push_back(kept.Name);
            if (loadedHere) {
                const auto lacking = KeepUnreadFiles(staging.Dir());
                if (!LoadedSet.UnreadBouquetFiles.empty() && WritesOtherLists(LoadedSet)) {
                    // The files stay, but the lists written no longer name
                    // them: the receiver shows none of what they hold.
                    notice = LoadRsFmt(rs::UnreadNotSaved, {LoadedSet.UnreadFolder, Session.TheSaveDir,
                                                            JoinNames(LoadedSet.UnreadBouquetFiles)});
                } else if (!lacking.empty()) {
                    notice = LoadRsFmt(rs::UnreadLeftAsTheyStand, {Session.TheSaveDir, JoinNames(lacking)});
                }
            } else if (!LoadedSet.UnreadBouquetFiles.empty()) {
                notice = LoadRsFmt(rs::UnreadNotSaved, {LoadedSet.UnreadFolder, Session.TheSaveDir,
                                                        JoinNames(LoadedSet.UnreadBouquetFiles)});
            }
            if (!heldThere.empty())
                notice += (notice.empty() ? "" : "\n") +
                          LoadRsFmt(rs::NamesHeldInTarget, {Session.TheSaveDir, JoinNames(heldThere)});
            // A file the load could not read is still the user's.
            staging.Commit([&](const std::string& name) {
                if (loadedHere && std::find(LoadedSet.UnreadBouquetFiles.begin(), LoadedSet.UnreadBouquetFiles.end(),
                                            name) != LoadedSet.UnreadBouquetFiles.end())
                    return false;
                return IsReplacedBySave(name, writeSat, writeTer);
            });
        } catch (const ESaveError& e) {
            failure = e.what();
        } catch (const std::exception& e) {
            // The user knows the folder, not our staging area: name the file
            // as it would have stood in the folder.
            std::string why = e.what();
            for (std::size_t at; !stagingDir.empty() && (at = why.find(stagingDir)) != std::string::npos;)
                why.replace(at, stagingDir.size(), Session.TheSaveDir);
            failure = LoadRsFmt(rs::CannotSaveIntoFolder, {Session.TheSaveDir, why}) +
                      LoadRsFmt(rs::FolderLeftAsItWas, {Session.TheSaveDir});
        } catch (...) {
            failure = LoadRsFmt(rs::CannotSaveIntoFolderPlain, {Session.TheSaveDir}) +
                      LoadRsFmt(rs::FolderLeftAsItWas, {Session.TheSaveDir});
        }
        if (!failure.empty())
            ids.PutBack();
    }

    if (!failure.empty()) {
        if (ui.Dialogs)
            ui.Dialogs->Error(failure);
        return false;
    }
    // What this save wrote into the set's own folder is the set's there.
    if (loadedHere)
        OwnWrittenBouquetFiles(LoadedSet);
    if (ui.Window)
        ui.Window->SaveFinished(MainCaption(Session.TheSaveDir));
    LoadedSet.Modified = false;
    g_saveNotice = notice;
    return true;
}

bool ConfirmSaveFormat(std::int32_t profileIndex)
{
    // Without a profile nothing changes the format: the loaded one is written.
    if (profileIndex < 0 || profileIndex >= static_cast<std::int32_t>(Session.Profiles.size()))
        return true;
    const std::int32_t type = Session.Profiles[profileIndex].Type;
    const std::int32_t target = type + 1;
    if (target == LoadedSet.EnigmaVersion)
        return true;
    // What SaveForProfile writes: a QB-One profile keeps the loaded format.
    const std::int32_t written = type >= 1 && type <= 3 ? target : LoadedSet.EnigmaVersion;
    return g_ui.Dialogs && g_ui.Dialogs->Confirm(SaveFormatQuestionText(LoadedSet, target, written));
}

bool SaveForProfile()
{
    if (LoadedSet.Services.empty())
        return false;
    if (!ConfirmSaveFormat(Session.SaveProfile))
        return false;
    const std::int32_t loaded = LoadedSet.EnigmaVersion;
    const std::int32_t type = SaveProfileType();
    if (type >= 1 && type <= 3)
        SetEnigmaVer(type + 1);
    if (SaveFile()) {
        if (!LastSaveNotice().empty() && g_ui.Dialogs)
            g_ui.Dialogs->Error(LastSaveNotice());
        return true;
    }
    if (LoadedSet.EnigmaVersion != loaded)
        SetEnigmaVer(loaded);
    return false;
}
