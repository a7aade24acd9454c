// Loading a settings folder: the version check, the order of the steps, the
// model that results and the error report the user sees.

#include "FolderRecorders.h"
#include "FolderTestSupport.h"
#include "settings/FolderExchange.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace cftest;

namespace {

class FolderLoad : public ::testing::Test {
protected:
    // Each test starts from a reset model and clears it afterwards, so the global LoadedSet and
    // Session state never carry over from one test to the next.
    void SetUp() override { ResetModel(); }
    void TearDown() override { ClearModel(); }
    cftest::ScratchDir tmp;

    // Copies the named fixture tree to tmp/<fixture> and returns that path. Where a loop copies
    // the same fixture again, the earlier copy is removed first (see the remove_all calls), so
    // each copy lands in an empty place.
    fs::path Copy(const std::string& fixture)
    {
        fs::path dir = tmp / fixture;
        CopyTree(Fixture(fixture), dir);
        return dir;
    }
};

// These are the ten task lines the progress window is expected to list, one per progress step. A
// successful load logs "progress:step 1" to "progress:step 10" in step with them.
const std::vector<std::string> kLoadLines = {
    "Processing transponder",        "Processing services",          "Processing bouquets",
    "Processing TV User Bouquet",    "Processing Radio User Bouquet", "Processing BlackList",
    "Processing WhiteList",          "Processing satellite XML file", "Processing terrestrial XML file",
    "Filling List",
};

// What every successful load does, in this order.
const std::vector<std::string> kLoadCalls = {
    "window:load-starting", "progress:start", "window:disable",
    "progress:step 1",      "progress:step 2", "progress:serve",
    "progress:step 3",      "progress:step 4", "progress:step 5",
    "progress:step 6",      "progress:step 7", "progress:step 8",
    "progress:step 9",      "progress:step 10", "window:fillsat",
    "window:filllists",     "progress:finish", "window:enable",
    "window:load-finished",
};

} // namespace

// VerFile reads only LoadedSet.TheLoadDir. It returns whether the folder can be loaded and sets
// EnigmaVersion from which files are present. On refusal it raises exactly one error dialog.
TEST_F(FolderLoad, VerFileDecidesTheGenerationFromTheFilesPresent)
{
    struct Case {
        std::vector<std::string> files;
        bool ok;
        int version;
        std::string missing; // the files the refusal names as not found
    };
    // lamedb alone gives 3, and services with bouquets gives 2. When all three are present, 2
    // wins. The missing list keeps the order lamedb, services, bouquets and names only the absent
    // ones. For example, {"services"} reports "lamedb, bouquets". bouquets.tv does not stand in
    // for bouquets.
    const Case cases[] = {
        {{"services", "bouquets"}, true, 2, ""},
        {{"lamedb"}, true, 3, ""},
        {{"lamedb", "bouquets.tv"}, true, 3, ""},
        {{"services", "bouquets", "lamedb"}, true, 2, ""}, // Enigma 1 first; the header decides later
        {{"SERVICES", "Bouquets"}, true, 2, ""},           // names in any case
        {{"LameDB"}, true, 3, ""},
        {{"services"}, false, 0, "lamedb, bouquets"},
        {{"bouquets"}, false, 0, "lamedb, services"},
        {{"services", "bouquets.tv"}, false, 0, "lamedb, bouquets"},
        {{}, false, 0, "lamedb, services, bouquets"},
    };
    // The counter gives each case its own folder (case0, case1, …), so files from one case never
    // satisfy the next.
    int n = 0;
    for (const auto& c : cases) {
        TRecordingUi ui;
        fs::path dir = tmp / ("case" + std::to_string(n++));
        fs::create_directory(dir);
        for (const auto& f : c.files)
            WriteBytes(dir / f, "x\n");
        // The version is set to 0 before each call, so a case can pass only if VerFile itself sets
        // the expected generation, not by inheriting the previous case's value.
        LoadedSet.EnigmaVersion = 0;
        LoadedSet.TheLoadDir = dir.string();
        EXPECT_EQ(VerFile(), c.ok) << dir;
        if (c.ok) {
            EXPECT_EQ(LoadedSet.EnigmaVersion, c.version);
            EXPECT_TRUE(ui.dialogs.errors.empty());
        } else {
            // The refusal text is compared whole: the folder path, the fixed "Files looked for"
            // line, then the missing names from the case.
            EXPECT_EQ(ui.dialogs.errors, std::vector<std::string>{"File(s) not found : cannot proceed\nFolder : " +
                                                                  dir.string() +
                                                                  "\nFiles looked for : lamedb, or services and "
                                                                  "bouquets\nNot found : " +
                                                                  c.missing});
        }
    }
    // A folder in place of a file does not count.
    TRecordingUi ui;
    // A directory named lamedb sits where the file would be. VerFile must still refuse, so
    // presence means a regular file, not any directory entry.
    fs::create_directory(tmp / "dirs");
    fs::create_directory(tmp / "dirs" / "lamedb");
    LoadedSet.TheLoadDir = (tmp / "dirs").string();
    EXPECT_FALSE(VerFile());
}

// A folder holding lamedb5 but no lamedb gets its own refusal text, which says why instead of
// listing missing files.
TEST_F(FolderLoad, AFolderWithItsServicesInLamedb5OnlyIsRefusedSayingSo)
{
    struct Case {
        std::vector<std::string> files;
        bool ok;
    };
    // lamedb5 is refused in any letter case. Once lamedb is also present, the folder is accepted.
    const Case cases[] = {
        {{"lamedb5", "bouquets.tv", "userbouquet.favourites.tv"}, false},
        {{"LAMEDB5"}, false},
        {{"lamedb5", "lamedb"}, true}, // lamedb is read, as the receiver writes both
    };
    int n = 0;
    for (const auto& c : cases) {
        TRecordingUi ui;
        fs::path dir = tmp / ("l5case" + std::to_string(n++));
        fs::create_directory(dir);
        for (const auto& f : c.files)
            WriteBytes(dir / f, "x\n");
        LoadedSet.TheLoadDir = dir.string();
        EXPECT_EQ(VerFile(), c.ok) << dir;
        if (c.ok) {
            EXPECT_TRUE(ui.dialogs.errors.empty());
            // An accepted case has no message to check.
            continue;
        }
        // This message differs from the plain refusal: it has no "Not found" line. The lamedb5
        // explanation takes its place.
        EXPECT_EQ(ui.dialogs.errors,
                  std::vector<std::string>{"File(s) not found : cannot proceed\nFolder : " + dir.string() +
                                           "\nFiles looked for : lamedb, or services and bouquets"
                                           "\nThe folder holds its services in lamedb5, which this program does "
                                           "not read : it reads lamedb (Enigma 2) and services (Enigma 1)"});
    }
}

// Loads the Enigma 1 fixture through LoadFolder and checks the call order, the progress window
// texts, the report and the resulting model.
TEST_F(FolderLoad, Enigma1FolderInStepOrderWithReport)
{
    TRecordingUi ui;
    fs::path dir = Copy("v2");
    ASSERT_TRUE(LoadFolder(dir));

    // The expected calls are the standard sequence plus a trailing dialog:error. This fixture
    // produces an error report, and it is shown only after window:load-finished.
    EXPECT_EQ(ui.log.calls, [] {
        auto c = kLoadCalls;
        c.push_back("dialog:error");
        return c;
    }());
    // The progress caption and the window caption both carry the loaded folder's path.
    EXPECT_EQ(ui.progress.caption, dir.string());
    EXPECT_EQ(ui.progress.title, "Chanforge is performing following tasks ");
    EXPECT_EQ(ui.progress.lines, kLoadLines);
    // At least one position update must arrive during the services step.
    EXPECT_GT(ui.progress.positions, 0) << "the services step drives the bar";
    EXPECT_EQ(ui.window.caption, "Chanforge Ver.1.3.7 - " + dir.string());

    // The report layout is a header, a blank line, one "- " line per problem, then a closing
    // sentence. Here the one problem is a service with no transponder reference, named with its
    // SID.
    const std::string report = " Error report\n\n"
                               "\n- Some channels in services not loaded (no tp reference) : Lost Channel (SID 0c00)"
                               "\n\n Not everything could be loaded : the settings shown lack what the lines above name";
    EXPECT_EQ(ui.dialogs.errors, std::vector<std::string>{report});
    // The same text shown in the dialog is kept in ErrorReport.
    EXPECT_EQ(LoadedSet.ErrorReport, report);

    EXPECT_EQ(LoadedSet.EnigmaVersion, 2);
    EXPECT_EQ(LoadedSet.ServicesFileName, "services");
    EXPECT_TRUE(LoadedSet.FolderLoaded);
    // A fresh load is not counted as a modification.
    EXPECT_FALSE(LoadedSet.Modified);
    ASSERT_EQ(LoadedSet.Transponders.size(), 2u);
    ASSERT_EQ(LoadedSet.Services.size(), 3u);
    EXPECT_EQ(LoadedSet.Services[0].Key, "0A1F00C00000000100011");
    EXPECT_EQ(LoadedSet.Services[0].Name, "Das Erste");
    EXPECT_EQ(LoadedSet.Services[0].Pids[PID_VIDEO], "0065");
    EXPECT_EQ(LoadedSet.Services[0].Pids[PID_AUDIO], "006e") << "PIDs stay as written";
    EXPECT_EQ(LoadedSet.Services[0].Flags, 1);
    EXPECT_EQ(LoadedSet.Services[2].Name, ".");
    EXPECT_EQ(LoadedSet.Services[2].Number, 202);
    EXPECT_EQ(LoadedSet.Services[2].Black, 1) << "services.locked";
    // In this fixture 202 is the highest service number, and the counter stands one above it at
    // 203.
    EXPECT_EQ(LoadedSet.ServiceCounter, 203);
    ASSERT_EQ(LoadedSet.Providers.size(), 1u);
    EXPECT_EQ(LoadedSet.Providers[0].Members, (ARR_OF_INTEGER{200, 201}));
    ASSERT_EQ(LoadedSet.TvBouquets.size(), 1u);
    EXPECT_EQ(LoadedSet.TvBouquets[0].Name, "Favourites");
    EXPECT_EQ(LoadedSet.TvBouquets[0].FileId, "ED00");
    ASSERT_EQ(LoadedSet.TvBouquets[0].Entries.size(), 2u);
    EXPECT_EQ(LoadedSet.TvBouquets[0].Entries[1][1], "202");
    // An Enigma 1 folder yields no radio bouquets and no satellite list, and SatListHeld stays
    // false.
    EXPECT_TRUE(LoadedSet.RadioBouquets.empty());
    EXPECT_TRUE(LoadedSet.Satellites.empty());
    EXPECT_FALSE(LoadedSet.SatListHeld);
}

// Loads the Enigma 2 version 3 fixture, which has every list, and checks the two-line report it
// yields.
TEST_F(FolderLoad, Enigma23FolderWithEveryListAndReport)
{
    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(Copy("v3")));
    // All ten steps run even though problems are reported. Problems go into the report and do not
    // cut the load short.
    EXPECT_EQ(ui.log.Only("progress:step").size(), 10u);
    const std::string report =
        " Error report\n\n"
        "\n- Some providers not loaded (no channel reference)"
        "\n- Radio Bouquet <Favourites (Radio)> : 1 channel not in lamedb : kept as read, listed by their reference"
        "\n\n Not everything could be loaded : the settings shown lack what the lines above name";
    EXPECT_EQ(ui.dialogs.errors, std::vector<std::string>{report});

    EXPECT_EQ(LoadedSet.EnigmaVersion, 3);
    ASSERT_EQ(LoadedSet.Transponders.size(), 2u);
    EXPECT_EQ(LoadedSet.Transponders[1].System, 1);
    EXPECT_EQ(LoadedSet.Transponders[1].Modulation, 2);
    ASSERT_EQ(LoadedSet.Services.size(), 3u);
    EXPECT_EQ(LoadedSet.Services[2].Key, "2B6600C000000002000125");
    EXPECT_EQ(LoadedSet.Services[2].Black, 1);
    EXPECT_EQ(LoadedSet.Services[1].White, 1);
    ASSERT_EQ(LoadedSet.Providers.size(), 2u);
    EXPECT_EQ(LoadedSet.Providers[1].Name, "ARTE");
    EXPECT_EQ(LoadedSet.Providers[1].Members, ARR_OF_INTEGER{202});
    ASSERT_EQ(LoadedSet.TvBouquets.size(), 2u);
    EXPECT_EQ(LoadedSet.TvBouquets[0].Name, "Favourites (TV)");
    // Each entry is a triple of kind, reference and optional name. "S" entries carry a service
    // number, and "D" entries carry divider text. The third field holds a name given in the
    // bouquet, as "Arte in HD".
    ARR_ARR_OF_STRING fav = {{"S", "200", ""}, {"D", "--- Culture ---", ""}, {"S", "202", "Arte in HD"}};
    EXPECT_EQ(LoadedSet.TvBouquets[0].Entries, fav);
    // ServiceCount counts only the service entries. The divider is not counted, so there are two
    // of the three entries.
    EXPECT_EQ(LoadedSet.TvBouquets[0].ServiceCount, 2);
    EXPECT_EQ(LoadedSet.TvBouquets[1].Name, "News");
    EXPECT_EQ(LoadedSet.TvBouquets[1].Black, 1);
    // The one radio service missing from lamedb stays in the bouquet as an "R" entry holding its
    // raw reference, and it still counts in ServiceCount.
    ASSERT_EQ(LoadedSet.RadioBouquets.size(), 1u);
    EXPECT_EQ(LoadedSet.RadioBouquets[0].ServiceCount, 1);
    EXPECT_EQ(LoadedSet.RadioBouquets[0].Entries[1], (TY_TEXT_TRIPLE{"R", "1:0:2:DEAD:1:1:C00000:0:0:0:", ""}))
        << "a service lamedb lacks is kept as read";
    ASSERT_EQ(LoadedSet.Satellites.size(), 2u);
    EXPECT_EQ(LoadedSet.Satellites[0].PositionText, "019.2E") << "sorted East first";
    EXPECT_EQ(LoadedSet.Satellites[1].PositionText, "013.0E");
    ASSERT_EQ(LoadedSet.Terrestrials.size(), 1u);
    EXPECT_EQ(LoadedSet.Terrestrials[0].Flags, 5);
    // Both XML lists were read, so both held flags are set.
    EXPECT_TRUE(LoadedSet.SatListHeld);
    EXPECT_TRUE(LoadedSet.TerListHeld);
}

// With no problems, the call log is exactly kLoadCalls with no dialog:error. ErrorReport stays
// empty.
TEST_F(FolderLoad, Enigma24FolderWithoutProblemsShowsNoReport)
{
    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(Copy("v4")));
    EXPECT_EQ(ui.log.calls, kLoadCalls);
    EXPECT_TRUE(ui.dialogs.errors.empty());
    EXPECT_TRUE(LoadedSet.ErrorReport.empty());
    EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
    ASSERT_EQ(LoadedSet.Transponders.size(), 3u);
    EXPECT_EQ(LoadedSet.Transponders[2].Key, "00820000000301" "3E");
    EXPECT_EQ(LoadedSet.Transponders[2].RollOff, 3);
    EXPECT_EQ(LoadedSet.Transponders[2].Pilot, 1);
    ASSERT_EQ(LoadedSet.Services.size(), 4u);
    EXPECT_EQ(LoadedSet.Services[3].Black, 1);
    ASSERT_EQ(LoadedSet.Providers.size(), 2u);
    EXPECT_EQ(LoadedSet.Providers[1].Id, 5);
    EXPECT_EQ(LoadedSet.Providers[1].Black, 1);
    ASSERT_EQ(LoadedSet.TvBouquets.size(), 2u);
    EXPECT_EQ(LoadedSet.TvBouquets[1].Entries, (ARR_ARR_OF_STRING{{"S", "203", ""}}));
    ASSERT_EQ(LoadedSet.RadioBouquets.size(), 1u);
    EXPECT_EQ(LoadedSet.RadioBouquets[0].White, 1);
}

// The v5 fixture passes VerFile as a lamedb folder. The final version comes from the file header,
// and a terrestrial transponder keeps its frequency text as written.
TEST_F(FolderLoad, QboneFolderTakesItsVersionFromTheHeader)
{
    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(Copy("v5")));
    EXPECT_EQ(ui.log.calls, kLoadCalls);
    EXPECT_EQ(LoadedSet.EnigmaVersion, 5);
    ASSERT_EQ(LoadedSet.Transponders.size(), 2u);
    EXPECT_EQ(LoadedSet.Transponders[1].Kind, "t");
    EXPECT_EQ(LoadedSet.Transponders[1].Position, "Terrestrial");
    EXPECT_EQ(LoadedSet.Transponders[1].Frequency, "474000000");
    ASSERT_EQ(LoadedSet.Services.size(), 2u);
    EXPECT_EQ(LoadedSet.Services[1].Name, "DVB-T Eins");
}

// Each real version 4 set must load fully. Every "S" entry in its TV bouquets must resolve through
// FindServiceIndexById to an existing service.
TEST_F(FolderLoad, RealSetsLoad)
{
    for (const char* name : {"enigma2-v4-multisat", "enigma2-v4-astra-bouquets"}) {
        // The model is reset for each set, so services from the first set cannot satisfy lookups
        // for the second.
        ResetModel();
        TRecordingUi ui;
        fs::path dir = tmp / name;
        CopyTree(RealSet(name), dir);
        ASSERT_TRUE(LoadFolder(dir)) << name;
        EXPECT_EQ(ui.log.Only("progress:step").size(), 10u);
        EXPECT_TRUE(ui.window.enabled);
        EXPECT_EQ(LoadedSet.EnigmaVersion, 4) << name;
        EXPECT_GT(LoadedSet.Services.size(), 1000u) << name;
        EXPECT_FALSE(LoadedSet.TvBouquets.empty()) << name;
        for (const auto& b : LoadedSet.TvBouquets) {
            for (const auto& e : b.Entries) {
                if (e[0] == "S") {
                    EXPECT_GE(FindServiceIndexById(std::stoi(e[1])), 0) << name << " " << b.Name;
                }
            }
        }
    }
    // The Enigma 1 set holds bouquet files only: there is nothing to load.
    ResetModel();
    TRecordingUi ui;
    fs::path dir = tmp / "e1";
    CopyTree(RealSet("enigma1-bouquets"), dir);
    // The refusal comes from the version check, before the progress window is ever started. That
    // is why no "progress:" call is logged.
    EXPECT_FALSE(LoadFolder(dir));
    EXPECT_EQ(ui.dialogs.errors, std::vector<std::string>{"File(s) not found : cannot proceed\nFolder : " +
                                                          dir.string() +
                                                          "\nFiles looked for : lamedb, or services and bouquets"
                                                          "\nNot found : lamedb, services, bouquets"});
    EXPECT_TRUE(ui.log.Only("progress:").empty());
}

// A load that throws part-way must restore the previously loaded set, unsaved edits included, and
// leave the window usable. The program must also still be able to load later.
TEST_F(FolderLoad, AFailedLoadPutsTheEarlierModelBackAndFreesTheWindow)
{
    // Any error thrown part-way (here made by the progress window at a given
    // step) stops the load.
    struct Case {
        std::string what;
        int failAt;
    };
    const Case cases[] = {{"step 1", 1}, {"step 5", 5}, {"step 9", 9}, {"step 10", 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetModel();
        TRecordingUi ui;
        // A good v4 set is loaded and then edited, so the state to be restored holds an unsaved
        // change and Modified set.
        ASSERT_TRUE(LoadFolder(Copy("v4")));
        LoadedSet.Services[0].Name = "edited, not saved";
        LoadedSet.Modified = true;
        const TLoadedSet before = LoadedSet;
        const std::string loadDirBefore = LoadedSet.TheLoadDir;

        fs::path bad = tmp / ("bad" + std::to_string(c.failAt));
        CopyTree(Fixture("v3"), bad);
        // The progress hook throws when the load reaches step failAt. This simulates a read error
        // at different points, including the last step.
        ui.progress.onStep = [&](int n) {
            if (n == c.failAt)
                throw EInOutError("Cannot read file");
        };
        // The logs are cleared, so the tail and dialog checks see only the failing load.
        ui.log.calls.clear();
        ui.dialogs.errors.clear();
        EXPECT_FALSE(LoadFolder(bad));

        EXPECT_TRUE(Records(LoadedSet) == Records(before));
        EXPECT_EQ(LoadedSet.Services[0].Name, "edited, not saved");
        EXPECT_TRUE(LoadedSet.Modified);
        EXPECT_TRUE(LoadedSet.FolderLoaded);
        // Version, file names, counter and the held flags all stay those of the v4 set.
        // ErrorReport stays empty although v3 would have produced a report.
        EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
        EXPECT_EQ(LoadedSet.ServicesFileName, "lamedb");
        EXPECT_EQ(LoadedSet.LockedFileName, "blacklist");
        EXPECT_EQ(LoadedSet.ServiceCounter, 204);
        EXPECT_TRUE(LoadedSet.SatListHeld);
        EXPECT_TRUE(LoadedSet.ErrorReport.empty());

        EXPECT_TRUE(ui.window.enabled);
        EXPECT_FALSE(ui.progress.visible);
        // The last four calls show the order of cleanup: progress finished, window enabled,
        // load-failed, then the error dialog.
        const auto tail = std::vector<std::string>(ui.log.calls.end() - 4, ui.log.calls.end());
        EXPECT_EQ(tail, (std::vector<std::string>{"progress:finish", "window:enable", "window:load-failed",
                                                  "dialog:error"}));
        ASSERT_EQ(ui.dialogs.errors.size(), 1u);
        // rfind with position 0 returning 0 is a prefix test: the message must start with the
        // folder path.
        EXPECT_EQ(ui.dialogs.errors[0].rfind("Cannot load the folder " + bad.string() + " : ", 0), 0u)
            << ui.dialogs.errors[0];
        EXPECT_NE(ui.dialogs.errors[0].find("\nThe settings shown before are kept."), std::string::npos);

        // The program goes on: the next load works.
        ui.progress.onStep = nullptr;
        ASSERT_TRUE(LoadFolder(Copy("v3")));
        EXPECT_EQ(LoadedSet.EnigmaVersion, 3);
        // The v3 copy is removed, so the next iteration's Copy("v3") starts from an empty target.
        fs::remove_all(tmp / "v3");
    }
}

// VerFile and OpenFile are called directly. The check covers the whole set, not just its records.
TEST_F(FolderLoad, AFailedLoadLeavesTheWholeSetAsItWas)
{
    // Whatever the load had read or changed when it failed (the version of
    // the other folder, its records, its report, the files it could not
    // read), the set is the one it was before, edits and all.
    for (const int failAt : {1, 2, 5, 8, 9, 10}) {
        SCOPED_TRACE("failing at step " + std::to_string(failAt));
        ResetModel();
        TRecordingUi ui;
        ASSERT_TRUE(LoadFolder(Copy("v4")));
        LoadedSet.Services[0].Name = "edited, not saved";
        LoadedSet.Modified = true;
        const fs::path bad = tmp / ("bad" + std::to_string(failAt));
        CopyTree(Fixture("v3"), bad);
        // TheLoadDir is set before the snapshot, so the saved "before" already holds the bad path.
        // Operator== then compares every field, including the version VerFile changes to 3 before
        // OpenFile fails.
        LoadedSet.TheLoadDir = bad.string();
        const TLoadedSet before = LoadedSet;

        ui.progress.onStep = [&](int n) {
            if (n == failAt)
                throw EInOutError("Cannot read file");
        };
        // OpenFile runs only if VerFile accepts the v3 folder. The failure then comes from the
        // throwing hook inside OpenFile.
        EXPECT_FALSE(VerFile() && OpenFile());
        EXPECT_TRUE(LoadedSet == before);
        EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
    }
}

// Services are flagged as new only from the list passed to OpenFile, not from NewChannels left in
// memory, and only when Session.ReadNew is on.
TEST_F(FolderLoad, NewServicesAreMarkedOnlyFromTheListReadForThisLoad)
{
    // These fields match the v4 service with SID 2B66. The copy with SID 7777 matches no service.
    TY_ENIG_NEW_CH arte;
    arte.Sid = "2B66";
    arte.ServiceType = 25;
    arte.Namespace = "00C00000";
    arte.Tsid = "0002";
    arte.Onid = "0001";
    TY_ENIG_NEW_CH unknown = arte;
    unknown.Sid = "7777";
    const ARR_ENIG_NEW_CH fromReceiver = {arte, unknown, arte};

    // Each call resets the model, seeds NewChannels with the stale list, loads a fresh v4 copy
    // with the given list pointer, and returns each service's Flags in order.
    auto flagsAfter = [&](bool readNew, const ARR_ENIG_NEW_CH* list) {
        ResetModel();
        TRecordingUi ui;
        Session.ReadNew = readNew;
        LoadedSet.NewChannels = fromReceiver; // an earlier read of the receiver, still in memory
        LoadedSet.TheLoadDir = Copy("v4").string();
        EXPECT_TRUE(VerFile());
        EXPECT_TRUE(OpenFile(list));
        std::vector<std::int32_t> flags;
        for (const auto& s : LoadedSet.Services)
            flags.push_back(s.Flags);
        fs::remove_all(tmp / "v4");
        return flags;
    };
    // Services: 0A1F flags 1, 0A20 0, 2B66 4, 3201 0.
    EXPECT_EQ(flagsAfter(true, nullptr), (std::vector<std::int32_t>{1, 0, 4, 0})) << "a plain folder load";
    // With the list given, only 2B66 gains 0x80, so its flags go from 4 to 0x84. The duplicate
    // entry adds nothing, and 7777 marks nothing.
    EXPECT_EQ(flagsAfter(true, &fromReceiver), (std::vector<std::int32_t>{1, 0, 4 | 0x80, 0}))
        << "listed twice, marked once";
    EXPECT_EQ(flagsAfter(false, &fromReceiver), (std::vector<std::int32_t>{1, 0, 4, 0})) << "ReadNew off";
}

// An unreadable services file must fail the whole load, like a thrown error does. The earlier set
// and its Modified flag are kept.
TEST_F(FolderLoad, AnUnreadableFileStopsTheLoadAndKeepsTheEarlierModel)
{
    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(Copy("v4")));
    LoadedSet.Modified = true;
    const TLoadedSet before = LoadedSet;
    fs::path bad = Copy("v3");
    // The services file is the one file a set cannot do without.
    fs::permissions(bad / "lamedb", fs::perms::none);
    ui.dialogs.errors.clear();
    ui.log.calls.clear();
    // All the outcomes are folded into one bool, so the same check can run in-process or in a
    // child process and report through its exit status.
    auto check = [&]() {
        const bool ok = LoadFolder(bad);
        return !ok && Records(LoadedSet) == Records(before) && LoadedSet.Modified && ui.window.enabled &&
               !ui.progress.visible && ui.dialogs.errors.size() == 1 &&
               ui.dialogs.errors[0].rfind("Cannot load the folder " + bad.string() + " : ", 0) == 0 &&
               ui.log.Only("window:load-failed").size() == 1;
    };
    // Permission bits stop only a non-root user, so an ordinary user runs the check directly.
    if (geteuid() != 0) {
        EXPECT_TRUE(check()) << (ui.dialogs.errors.empty() ? "" : ui.dialogs.errors[0]);
        return;
    }
    // Root reads anything: load as an ordinary user in a child process.
    fs::permissions(tmp.path(), fs::perms::others_exec, fs::perm_options::add);
    // The child drops the group before the user, because once the user ID changes it can no longer
    // change its group. Exit 3 means the switch failed, and 1 means the check failed. The parent
    // requires a normal exit with status 0.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FolderLoad, FileNamesInAnyCaseLoadAsTheUsualNames)
{
    // As copied from a Windows share or a receiver's FAT stick.
    const std::map<std::string, std::map<std::string, std::string>> renames = {
        {"v2", {{"services", "SERVICES"}, {"bouquets", "Bouquets"}, {"services.locked", "Services.Locked"},
                {"userbouquets.tv.epl", "USERBOUQUETS.TV.EPL"}, {"userbouquet.ed00.tv", "UserBouquet.ED00.tv"}}},
        {"v3", {{"lamedb", "LAMEDB"}, {"bouquets", "Bouquets"}, {"bouquets.tv", "BOUQUETS.TV"},
                {"bouquets.radio", "Bouquets.Radio"}, {"blacklist", "BlackList"}, {"whitelist", "WHITELIST"},
                {"satellites.xml", "Satellites.XML"}, {"terrestrial.xml", "TERRESTRIAL.xml"},
                {"userbouquet.news.tv", "USERBOUQUET.NEWS.TV"}}},
    };
    // For each fixture, a load under the usual names gives the reference model, report and call
    // log. A renamed copy must then reproduce all three.
    for (const auto& [fixture, names] : renames) {
        SCOPED_TRACE(fixture);
        ResetModel();
        TRecordingUi usualUi;
        ASSERT_TRUE(LoadFolder(Copy(fixture)));
        const TLoadedSet usual = LoadedSet;
        const std::string usualReport = LoadedSet.ErrorReport;

        const fs::path dir = tmp / (fixture + "-case");
        CopyTree(Fixture(fixture), dir);
        // Only the letter case of the file names changes, never their content.
        for (const auto& [from, to] : names)
            fs::rename(dir / from, dir / to);
        ResetModel();
        TRecordingUi ui;
        // Calling VerFile and OpenFile directly covers detection as well as reading under renamed
        // files.
        LoadedSet.TheLoadDir = dir.string();
        ASSERT_TRUE(VerFile());
        ASSERT_TRUE(OpenFile());
        EXPECT_TRUE(Records(LoadedSet) == Records(usual));
        EXPECT_EQ(LoadedSet.ErrorReport, usualReport);
        // The calls are compared too, so renamed files must not add, skip or reorder steps.
        EXPECT_EQ(ui.log.calls, usualUi.log.calls);
    }
}


// A load must name in its report every bouquet, sub-bouquet or line it drops. A later save must
// still carry over the files it could not read.
TEST_F(FolderLoad, EveryBouquetOrLineALoadLeavesOutIsNamedAndAnUnreadFileOutlivesASave)
{
    TRecordingUi ui;
    const fs::path dir = Copy("v4");
    // The TV list names a file that is not there; one bouquet file cannot
    // be read; another has two lines no reader takes.
    WriteBytes(dir / "bouquets.tv",
               ReadBytes(dir / "bouquets.tv") +
                   "#SERVICE: 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.gone.tv\" ORDER BY bouquet\n");
    // Adds to this bouquet a plain reference line, a blank line, a line of control bytes, and a
    // "#SERVICE" line without its colon that names a sub-bouquet. The report lists the dropped
    // lines by number.
    WriteBytes(dir / "userbouquet.dbe00.tv", ReadBytes(dir / "userbouquet.dbe00.tv") +
                                                 "1:0:1:A1F:1:1:C00000:0:0:0:\n\n  \x01\x02garbage\n"
                                                 "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"subbouquet.sub.tv\" "
                                                 "ORDER BY bouquet\n");
    // The sub-bouquet it names cannot be read either.
    const std::string unreadableSub = "#NAME Sub\n#SERVICE 1:0:1:A1F:1:1:C00000:0:0:0:\n";
    // The named sub-bouquet exists but is made unreadable, so it is reported as unreadable rather
    // than missing.
    WriteBytes(dir / "subbouquet.sub.tv", unreadableSub);
    fs::permissions(dir / "subbouquet.sub.tv", fs::perms::none);
    // The bytes are kept so that, after the save, the file can be checked to still hold exactly
    // them.
    const std::string unreadable = ReadBytes(dir / "userbouquet.dbe01.tv");
    fs::permissions(dir / "userbouquet.dbe01.tv", fs::perms::none);
    // Every other entry gets full permissions, so the ordinary user running the load and save can
    // read and replace it.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "userbouquet.dbe01.tv" && e.path().filename() != "subbouquet.sub.tv")
            fs::permissions(e.path(), fs::perms::all, fs::perm_options::add);
    fs::permissions(dir, fs::perms::all, fs::perm_options::add);
    // The folder is the user's own; the files he cannot read are root's.
    if (geteuid() == 0)
        ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);

    // The lambda returns an empty string when every check passes, or else a text naming the first
    // check that failed. The EXPECT below then prints that text.
    const std::string failure = AsOrdinaryUser(tmp.path(), [&]() -> std::string {
        if (!LoadFolder(dir))
            return "load failed";
        // The report lists problems in the order the load meets them: the missing TV file, the
        // damaged lines, the unreadable sub-bouquet, then the unreadable bouquet file, each with
        // the system error text.
        const std::string want =
            " Error report\n\n"
            "\n- Tv Bouquet file <userbouquet.gone.tv> not found : bouquet not loaded"
            "\n- Tv Bouquet <Germany> in userbouquet.dbe00.tv : damaged lines 4, 6 not loaded"
            "\n- Sub-bouquet file <subbouquet.sub.tv> cannot be read : not loaded (Cannot open file \"" +
            (dir / "subbouquet.sub.tv").string() +
            "\": Permission denied)"
            "\n- Tv Bouquet file <userbouquet.dbe01.tv> cannot be read : bouquet not loaded (Cannot open file \"" +
            (dir / "userbouquet.dbe01.tv").string() +
            "\": Permission denied)"
            "\n\n Not everything could be loaded : the settings shown lack what the lines above name";
        if (LoadedSet.ErrorReport != want)
            return "report:\n" + LoadedSet.ErrorReport;
        // Only the readable Germany bouquet survives, with its two services intact.
        if (LoadedSet.TvBouquets.size() != 1 || LoadedSet.TvBouquets[0].Name != "Germany" ||
            LoadedSet.TvBouquets[0].ServiceCount != 2)
            return "the readable bouquet was not loaded whole";
        // The folder's identity is recorded, so a changed identity after saving shows the folder
        // was replaced as a whole.
        const std::string folderBefore = EntryId(dir);
        if (!SaveFolder(dir, 4))
            return "save failed";
        // The saved bouquet is written under a new name (userbouquet.ED00.tv), and the file that
        // was read is gone.
        if (fs::exists(dir / "userbouquet.dbe00.tv") || !fs::exists(dir / "userbouquet.ED00.tv"))
            return "the bouquet that was read was not replaced";
        // Files the user cannot read are no reason to give up the exchange.
        if (EntryId(dir) == folderBefore)
            return "the save went file by file";
        return {};
    });
    EXPECT_EQ(failure, "");
    // Read permission is restored only to compare contents. Both unreadable files must come
    // through the save byte for byte.
    fs::permissions(dir / "userbouquet.dbe01.tv", fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(dir / "userbouquet.dbe01.tv"), unreadable);
    fs::permissions(dir / "subbouquet.sub.tv", fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(dir / "subbouquet.sub.tv"), unreadableSub);
}
