// Saving a settings folder: round trips for every version, identical bytes on
// a second save, all-or-nothing on failure, and what a save leaves alone.

#include "FolderRecorders.h"
#include "FolderTestSupport.h"

#include "settings/BouquetFiles.h"
#include "settings/Errors.h"
#include "settings/LoadedFiles.h"
#include "settings/SettingsDir.h"
#include "platform/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace cftest;

namespace {

// Each test starts from ResetModel and clears the model at the end. Every folder a test makes sits
// under tmp, so a scan of tmp.path() after a save sees anything the save left beside the target.
class FolderSave : public ::testing::Test {
protected:
    void SetUp() override { ResetModel(); }
    void TearDown() override { ClearModel(); }
    cftest::ScratchDir tmp;

    // Loads and saves work on a copy under tmp, so the fixtures themselves are never written.
    fs::path Copy(const fs::path& from, const std::string& name)
    {
        fs::path dir = tmp / name;
        CopyTree(from, dir);
        return dir;
    }
    fs::path NewDir(const std::string& name)
    {
        fs::path dir = tmp / name;
        fs::create_directories(dir);
        return dir;
    }
    // Gives the TV bouquets' file ids, then the radio ones, in model order. The failed-save checks
    // take this before and after a save, so a renumbering that was not undone shows as a
    // difference.
    std::vector<std::string> FileIds() const
    {
        std::vector<std::string> ids;
        for (const auto& b : LoadedSet.TvBouquets)
            ids.push_back(b.FileId);
        for (const auto& b : LoadedSet.RadioBouquets)
            ids.push_back(b.FileId);
        return ids;
    }
};

// The version is passed to SaveFolder, which picks profile version - 2 and so the format the set
// is written in.
struct SetCase {
    std::string name;
    fs::path source;
    int version;
};

// One small fixture for each of versions 2 to 5, and two real receiver sets, both written as
// version 4.
std::vector<SetCase> AllSets()
{
    return {
        {"v2", Fixture("v2"), 2},
        {"v3", Fixture("v3"), 3},
        {"v4", Fixture("v4"), 4},
        {"v5", Fixture("v5"), 5},
        {"multisat", RealSet("enigma2-v4-multisat"), 4},
        {"astra", RealSet("enigma2-v4-astra-bouquets"), 4},
    };
}

// The task lines the progress window shows for a save, in step order. Step n's line is the n-th
// entry, so the white list's step 7 is "Processing WhiteList".
const std::vector<std::string> kSaveLines = {
    "Processing transponders and services", "Processing bouquets",   "Processing user bouquet list",
    "Processing User Bouquet",              "Processing Radio User Bouquet", "Processing BlackList",
    "Processing WhiteList",                 "Processing XML files",
};

} // namespace

TEST_F(FolderSave, LoadSaveLoadGivesTheSameModelAndASecondSaveTheSameBytes)
{
    for (const auto& set : AllSets()) {
        SCOPED_TRACE(set.name);
        // The fixture's SetUp runs once for the whole loop, so each set needs a fresh model here.
        ResetModel();
        TRecordingUi ui;
        ASSERT_TRUE(LoadFolder(Copy(set.source, set.name + "-in")));
        fs::path out1 = NewDir(set.name + "-out1");
        // If the save fails, the last error dialog's text is added to the failure message so the
        // cause is visible.
        ASSERT_TRUE(SaveFolder(out1, set.version)) << (ui.dialogs.errors.empty() ? "" : ui.dialogs.errors.back());
        // The copy is taken after the save because the save renumbers the bouquets. The reload is
        // therefore compared with the renumbered model, not with what the first load read.
        const TLoadedSet saved = LoadedSet; // bouquets renumbered by the save

        ResetModel();
        ASSERT_TRUE(LoadFolder(out1));
        // Records ties all the compared fields in one comparison. The field-by-field checks that
        // follow only show which field differs when this one fails.
        EXPECT_TRUE(Records(LoadedSet) == Records(saved)) << "reloaded model differs";
        EXPECT_EQ(LoadedSet.Services, saved.Services);
        EXPECT_EQ(LoadedSet.Transponders, saved.Transponders);
        EXPECT_EQ(LoadedSet.TvBouquets, saved.TvBouquets);
        EXPECT_EQ(LoadedSet.RadioBouquets, saved.RadioBouquets);
        EXPECT_EQ(LoadedSet.Providers, saved.Providers);
        EXPECT_EQ(LoadedSet.Satellites, saved.Satellites);

        // The reloaded model saved again into a fresh folder must give every file byte for byte as
        // the first save did. FolderContents maps each name to its bytes.
        fs::path out2 = NewDir(set.name + "-out2");
        ASSERT_TRUE(SaveFolder(out2, set.version));
        EXPECT_EQ(FolderContents(out1), FolderContents(out2));
    }
}

TEST_F(FolderSave, StepsProgressAndCaption)
{
    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(Copy(Fixture("v3"), "in")));
    // The flag is set by hand so that the final check shows the save clears it.
    LoadedSet.Modified = true;
    fs::path out = NewDir("out");
    // The load's own window and progress calls are dropped, so the log holds only the save's
    // calls.
    ui.log.calls.clear();
    ASSERT_TRUE(SaveFolder(out, 3));
    // The order matters: the window is disabled only after progress starts, and enabled again
    // before the save reports it has finished. Step 5 is not in the list for a version 3 save,
    // although its line is in kSaveLines.
    const std::vector<std::string> want = {
        "window:save-starting", "progress:start",  "window:disable",  "progress:step 1",
        "progress:step 2",      "progress:step 3", "progress:step 4", "progress:step 6",
        "progress:step 7",      "progress:step 8", "progress:finish", "window:enable",
        "window:save-finished",
    };
    EXPECT_EQ(ui.log.calls, want);
    // The progress caption is the target folder as given.
    EXPECT_EQ(ui.progress.caption, out.string());
    EXPECT_EQ(ui.progress.title, "Chanforge is performing following tasks ");
    EXPECT_EQ(ui.progress.lines, kSaveLines);
    // The caption joins the program name, the Session.VersionText that ResetModel sets to
    // "Ver.1.3.7", and the target folder.
    EXPECT_EQ(ui.window.caption, "Chanforge Ver.1.3.7 - " + out.string());
    EXPECT_FALSE(LoadedSet.Modified);

    // Enigma 1 writes no white list: its step is not shown.
    ui.log.calls.clear();
    // Version 2 leaves out step 7 as well as step 5. Only the progress-step entries are compared,
    // through ui.log.Only.
    ASSERT_TRUE(SaveFolder(NewDir("out-e1"), 2));
    EXPECT_EQ(ui.log.Only("progress:step"),
              (std::vector<std::string>{"progress:step 1", "progress:step 2", "progress:step 3", "progress:step 4",
                                        "progress:step 6", "progress:step 8"}));
}

TEST_F(FolderSave, WhatEachVersionWritesAndWhatItRemoves)
{
    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(Copy(Fixture("v3"), "in")));
    fs::path out = NewDir("out");
    // Another generation's files and the user's own files in the target.
    for (const char* f : {"services", "userbouquets.tv.epl", "userbouquet.ed05.tv", "Lamedb", "whitelist",
                          "readme.txt", "holiday.tv.txt", "notes.epl", "my.radio.stations", "settings"})
        WriteBytes(out / f, std::string("old ") + f + "\n");
    // A directory named like a TV list must come through the save as a directory.
    fs::create_directory(out / "backup.tv");

    ASSERT_TRUE(SaveFolder(out, 3));
    auto files = FolderContents(out);
    // A version 3 save removes the other generation's files, and matches the lamedb name whatever
    // its case.
    for (const char* gone : {"services", "userbouquets.tv.epl", "Lamedb"})
        EXPECT_EQ(files.count(gone), 0u) << gone;
    // A user-bouquet file the load did not read is not the save's to remove.
    for (const char* kept :
         {"readme.txt", "holiday.tv.txt", "notes.epl", "my.radio.stations", "settings", "userbouquet.ed05.tv"})
        EXPECT_EQ(files[kept], std::string("old ") + kept + "\n") << kept;
    EXPECT_EQ(files["backup.tv"], "<dir>");
    // The v3 fixture has two TV bouquets and one radio bouquet. The save writes their files
    // numbered from ED00, in upper case, beside the lowercase ed05 file it keeps.
    for (const char* written : {"lamedb", "bouquets", "bouquets.tv", "bouquets.radio", "userbouquet.ED00.tv",
                                "userbouquet.ED01.tv", "userbouquet.ED00.radio", "blacklist", "whitelist",
                                "satellites.xml", "terrestrial.xml"})
        EXPECT_EQ(files.count(written), 1u) << written;
    // The white list is written fresh, not left as the old file.
    EXPECT_NE(files["whitelist"], "old whitelist\n");

    // Enigma 1: no white list is written and the old one goes.
    ASSERT_TRUE(SaveFolder(out, 2));
    files = FolderContents(out);
    EXPECT_EQ(files.count("whitelist"), 0u);
    // Switching to version 2 also removes the version 3 lamedb written by the save above.
    EXPECT_EQ(files.count("lamedb"), 0u);
    for (const char* written : {"services", "bouquets", "userbouquets.tv.epl", "userbouquets.radio.epl",
                                "services.locked", "userbouquet.ED00.tv"})
        EXPECT_EQ(files.count(written), 1u) << written;
    // The user's own file is still untouched after the second save.
    EXPECT_EQ(files["readme.txt"], "old readme.txt\n");

    // Nothing of the staging area is left anywhere.
    for (auto& e : fs::directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().filename().string().find("chanforge-save"), std::string::npos) << e.path();
}

// The removed names show that matching ignores case (Lamedb, BOUQUETS.RADIO) and takes a
// userbouquet file with any id ending in .tv or .radio. The kept names show that an extra suffix,
// an empty or missing id, or a bare extension is left alone.
TEST_F(FolderSave, CleanSettingsDirRemovesOnlyWhatTheProgramWrites)
{
    fs::path dir = NewDir("d");
    const std::vector<std::string> removed = {
        "lamedb", "Lamedb", "services", "bouquets", "bouquets.tv", "BOUQUETS.RADIO", "userbouquets.tv.epl",
        "userbouquets.radio.epl", "blacklist", "whitelist", "services.locked", "satellites.xml", "terrestrial.xml",
        "userbouquet.favourites.tv", "userbouquet.ED00.radio", "userbouquet.dbe01.tv"};
    const std::vector<std::string> kept = {
        "readme.txt", "settings", "holiday.tv.txt", "notes.epl", "tv", "x.radio", "my.tv", "userbouquet.tv",
        "userbouquet..txt", "userbouquet.ed00.tv.bak", "lamedb.bak", "satellites.xml.orig"};
    for (const auto& f : removed)
        WriteBytes(dir / f, "x");
    for (const auto& f : kept)
        WriteBytes(dir / f, "x");
    CleanSettingsDir(dir.string());
    for (const auto& f : removed)
        EXPECT_FALSE(fs::exists(dir / f)) << f;
    for (const auto& f : kept)
        EXPECT_TRUE(fs::exists(dir / f)) << f;
}

// The two XML lists follow held flags. A list the load did not read is not written, so the
// receiver's own copy stays. An empty target gets neither list.
TEST_F(FolderSave, XmlListsAreWrittenOnlyWhenTheModelHoldsThem)
{
    TRecordingUi ui;
    fs::path in = Copy(Fixture("v4"), "in");
    // With both lists removed, the load holds neither list, and both held flags stay false.
    fs::remove(in / "satellites.xml");
    fs::remove(in / "terrestrial.xml");
    ASSERT_TRUE(LoadFolder(in));
    EXPECT_FALSE(LoadedSet.SatListHeld);
    EXPECT_FALSE(LoadedSet.TerListHeld);

    fs::path out = NewDir("out");
    // These bytes must survive a save whose model holds no XML list.
    WriteBytes(out / "satellites.xml", "the receiver's own list\n");
    WriteBytes(out / "terrestrial.xml", "the receiver's terrestrial list\n");
    ASSERT_TRUE(SaveFolder(out, 4));
    EXPECT_EQ(ReadBytes(out / "satellites.xml"), "the receiver's own list\n");
    EXPECT_EQ(ReadBytes(out / "terrestrial.xml"), "the receiver's terrestrial list\n");
    fs::path empty = NewDir("empty");
    ASSERT_TRUE(SaveFolder(empty, 4));
    EXPECT_FALSE(fs::exists(empty / "satellites.xml"));
    EXPECT_FALSE(fs::exists(empty / "terrestrial.xml"));

    // An edited list is written (the list editor marks it held).
    LoadedSet.Satellites.push_back(TY_ENIG_SAT{"Astra 19.2E", 1, "019.2E", 192, {}});
    ASSERT_TRUE(SaveFolder(out, 4));
    EXPECT_NE(ReadBytes(out / "satellites.xml").find("Astra 19.2E"), std::string::npos);
    // The terrestrial list is still not held, so the receiver's file is left as it was.
    EXPECT_EQ(ReadBytes(out / "terrestrial.xml"), "the receiver's terrestrial list\n");

    // A list read with the folder is written even when emptied by the user.
    ResetModel();
    ASSERT_TRUE(LoadFolder(Copy(Fixture("v4"), "in2")));
    // The list was read with the folder, so emptying it still writes it. The written file then has
    // no "<sat " element, while the untouched terrestrial list keeps its entries.
    LoadedSet.Satellites.clear();
    ASSERT_TRUE(SaveFolder(out, 4));
    EXPECT_EQ(ReadBytes(out / "satellites.xml").find("<sat "), std::string::npos);
    EXPECT_NE(ReadBytes(out / "terrestrial.xml").find("<terrestrial "), std::string::npos);
}

// The checks every failed save must pass: the target as it was, the model's
// bouquet numbering as it was, the windows restored and the user told.
#define EXPECT_FAILED_SAVE(ui, target, before, ids, text)                                   \
    do {                                                                                    \
        EXPECT_EQ(FolderContents(target), before);                                          \
        EXPECT_EQ(FileIds(), ids);                                                          \
        EXPECT_TRUE(LoadedSet.Modified) << "a failed save leaves the changes unsaved";                \
        EXPECT_TRUE((ui).window.enabled);                                                   \
        EXPECT_FALSE((ui).progress.visible);                                                \
        ASSERT_EQ((ui).dialogs.errors.size(), 1u);                                          \
        EXPECT_NE((ui).dialogs.errors[0].find(text), std::string::npos) << (ui).dialogs.errors[0]; \
        EXPECT_TRUE((ui).log.Only("window:save-finished").empty());                         \
    } while (0)

// A directory standing at bouquets.radio cannot be replaced by the list file. The whole save must
// then be undone and the directory left with its content.
TEST_F(FolderSave, AFileThatCannotBeReplacedLeavesTheFolderAsItWas)
{
    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(Copy(Fixture("v3"), "in")));
    // The target is a version 2 folder, whose files differ from what a version 3 save writes. Any
    // file replaced before the failure would therefore show in the comparison with before.
    fs::path out = Copy(Fixture("v2"), "out");
    // A folder stands where the radio list must go.
    fs::create_directory(out / "bouquets.radio");
    WriteBytes(out / "bouquets.radio" / "keep", "keep");
    const auto before = FolderContents(out);
    const auto ids = FileIds();
    LoadedSet.Modified = true;
    ui.log.calls.clear();
    // The load's report is cleared so the macro's check for exactly one error counts only the
    // save's.
    ui.dialogs.errors.clear(); // the load's report
    EXPECT_FALSE(SaveFolder(out, 3));
    // The error names the file by its canonical path under the target.
    EXPECT_FAILED_SAVE(ui, out, before, ids, "Cannot save " + (fs::canonical(out) / "bouquets.radio").string());
    EXPECT_NE(ui.dialogs.errors[0].find("was left as it was"), std::string::npos);
    EXPECT_EQ(ReadBytes(out / "bouquets.radio" / "keep"), "keep");
    for (auto& e : fs::directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().filename().string().find("chanforge-save"), std::string::npos) << e.path();
}

TEST_F(FolderSave, AWriterFailingPartWayLeavesTheFolderAsItWas)
{
    // The save is made to fail at its first step, a middle one and its last, so a rollback is
    // checked with none, some and nearly all of the files written.
    for (int failAt : {1, 4, 8}) {
        SCOPED_TRACE(failAt);
        ResetModel();
        TRecordingUi ui;
        ASSERT_TRUE(LoadFolder(Copy(Fixture("v4"), "in" + std::to_string(failAt))));
        fs::path out = Copy(Fixture("v3"), "out" + std::to_string(failAt));
        const auto before = FolderContents(out);
        const auto ids = FileIds();
        LoadedSet.Modified = true;
        // Throwing EInOutError from the progress hook when step failAt starts fails the save at
        // that point.
        ui.progress.onStep = [failAt](int n) {
            if (n == failAt)
                throw EInOutError("No space left on device");
        };
        EXPECT_FALSE(SaveFolder(out, 4));
        EXPECT_FAILED_SAVE(ui, out, before, ids, "No space left on device");
        // Here the message names the folder as it was given, not canonicalised, and ends by saying
        // the folder was left as it was.
        EXPECT_EQ(ui.dialogs.errors[0],
                  "Cannot save into the folder " + out.string() + " : No space left on device\nThe folder " +
                      out.string() + " was left as it was.");
    }
}

TEST_F(FolderSave, AFullDiskLeavesTheFolderAsItWas)
{
    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(Copy(RealSet("enigma2-v4-multisat"), "in")));
    fs::path out = Copy(Fixture("v4"), "out");
    const auto before = FolderContents(out);
    const auto ids = FileIds();
    LoadedSet.Modified = true;
    // Files above 64 KiB cannot be written (the lamedb is larger), as on a
    // full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // The soft limit is lowered only around SaveFolder and restored before any check. The test
    // framework's output and later tests therefore write with the old limit.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = SaveFolder(out, 4);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_FAILED_SAVE(ui, out, before, ids, "Cannot save into the folder " + out.string() + " : ");
    // The file is named as the user knows it, not by the staging area.
    EXPECT_NE(ui.dialogs.errors[0].find((out / "lamedb").string()), std::string::npos) << ui.dialogs.errors[0];
    EXPECT_EQ(ui.dialogs.errors[0].find("chanforge-save"), std::string::npos) << ui.dialogs.errors[0];
}

TEST_F(FolderSave, AFileSizeLimitFailsTheSaveInsteadOfKillingTheProgram)
{
    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(Copy(RealSet("enigma2-v4-multisat"), "in")));
    fs::path out = Copy(Fixture("v4"), "out");
    const auto before = FolderContents(out);
    LoadedSet.Modified = true;
    ui.dialogs.errors.clear();
    // In a child: the signal as a fresh process has it, then what the
    // program does at its start, then a limit the lamedb (above 64 KiB)
    // runs into. The child tells by its exit code how the save ended.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        // This is called after SIGXFSZ is reset to its default, as the program does at its start.
        // The save is only expected to fail, not end the process, once this has run.
        cf::LetWritesFailAtFileSizeLimit();
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool saved = SaveFolder(out, 4);
        // The exit code carries the child's result: 0 when the save failed as wanted, otherwise
        // the codes explained in the parent's message. _exit skips atexit handlers and static
        // destructors, so the child runs none of the test framework's clean-up.
        int code = 0;
        if (saved)
            code = 1;
        else if (ui.dialogs.errors.size() != 1 ||
                 ui.dialogs.errors[0].find("File too large") == std::string::npos ||
                 ui.dialogs.errors[0].find((out / "lamedb").string()) == std::string::npos ||
                 ui.dialogs.errors[0].find("was left as it was") == std::string::npos)
            code = 2;
        else if (!LoadedSet.Modified)
            code = 3;
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child ended by SIGXFSZ is signalled, not exited, and its signal number is reported.
    EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved, 2: not told \"File too large\" for lamedb, 3: edits marked saved";
    // The folder is compared in the parent, because the child's own checks never reach the
    // parent's results.
    EXPECT_EQ(FolderContents(out), before);
    for (auto& e : fs::directory_iterator(tmp.path()))
        EXPECT_EQ(e.path().filename().string().find("chanforge-save"), std::string::npos) << e.path();
}

TEST_F(FolderSave, AReadOnlyFolderIsRefusedUntouched)
{
    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(Copy(Fixture("v4"), "in")));
    fs::path out = Copy(Fixture("v3"), "out");
    const auto before = FolderContents(out);
    const auto ids = FileIds();
    LoadedSet.Modified = true;
    // Removing every write bit refuses a non-root user. Root ignores these bits, hence the child
    // below.
    fs::permissions(out, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (geteuid() != 0) {
        EXPECT_FALSE(SaveFolder(out, 4));
    } else {
        // Root writes anywhere: save as an ordinary user in a child process.
        fs::permissions(tmp.path(), fs::perms::others_exec, fs::perm_options::add);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // If dropping to the other user fails, the child exits 3, which the parent counts as a
            // failure.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
            const bool ok = SaveFolder(out, 4);
            const bool told = ui.dialogs.errors.size() == 1 &&
                              ui.dialogs.errors[0].find("cannot be written") != std::string::npos;
            // The child passes only when the save failed, one "cannot be written" error was shown,
            // and the window was enabled again.
            _exit(!ok && told && ui.window.enabled ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // Write permission comes back before the folder is read, so later clean-up can remove it.
        fs::permissions(out, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(FolderContents(out), before);
        return;
    }
    // Permission is restored before the macro, because an ASSERT inside it returns early.
    fs::permissions(out, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_FAILED_SAVE(ui, out, before, ids, "cannot be written");
}

TEST_F(FolderSave, AMissingFolderIsRefusedWithoutCreatingIt)
{
    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(Copy(Fixture("v3"), "in")));
    LoadedSet.Modified = true;
    ui.dialogs.errors.clear(); // the load's report
    // The target does not exist, so the save must fail without creating it. Unlike other failures,
    // the message says nothing was saved.
    EXPECT_FALSE(SaveFolder(tmp / "gone", 3));
    EXPECT_FALSE(fs::exists(tmp / "gone"));
    ASSERT_EQ(ui.dialogs.errors.size(), 1u);
    EXPECT_EQ(ui.dialogs.errors[0], "The folder " + (tmp / "gone").string() + " does not exist : nothing was saved");
    EXPECT_TRUE(ui.window.enabled);
    EXPECT_TRUE(LoadedSet.Modified);
}

// With SetTestProfiles, profile p writes version p + 2. A profile of the loaded version asks
// nothing. A different one asks the question, and the answer decides, e.g. loaded 4 with profile 0
// asks. Profiles -1 and 9 lie outside the four test profiles, so the loaded format is written
// without a question.
TEST_F(FolderSave, ConfirmSaveFormat)
{
    struct Case {
        int loaded, profile;
        bool asks;
        std::string question;
    };
    const std::string nbsp = "\xC2\xA0";
    const Case cases[] = {
        {2, 0, false, ""},
        {3, 1, false, ""},
        {4, 2, false, ""},
        {5, 3, false, ""},
        {4, 0, true, "Loaded file is ENIGMA 2.4" + nbsp + "but you are saving ENIGMA.Are you sure ?"},
        {2, 2, true, "Loaded file is ENIGMA" + nbsp + "but you are saving ENIGMA 2.4.Are you sure ?"},
        {3, 3, true, "Loaded file is ENIGMA 2.3" + nbsp + "but you are saving ENIGMA QB-ONE.Are you sure ?"},
        // No profile chosen (an empty profile list): the loaded format is written.
        {4, -1, false, ""},
        {4, 9, false, ""},
    };
    for (const auto& c : cases) {
        // Each case runs with both answers. A case that asks must return the answer, and one that
        // does not ask must return true either way.
        for (bool yes : {true, false}) {
            TRecordingUi ui;
            ui.dialogs.answer = yes;
            SetEnigmaVer(c.loaded);
            const bool go = ConfirmSaveFormat(c.profile);
            if (c.asks) {
                EXPECT_EQ(ui.dialogs.questions, std::vector<std::string>{c.question});
                EXPECT_EQ(go, yes);
            } else {
                EXPECT_TRUE(ui.dialogs.questions.empty());
                EXPECT_TRUE(go);
            }
        }
    }
}

// An attribute the editor does not hold is kept with the list it was read from. Once a later load
// drops that list, re-entering the same satellite by hand must not bring the attribute back.
TEST_F(FolderSave, KeptXmlAttributesNeverPassToTheListOfALaterLoad)
{
    TRecordingUi ui;
    fs::path first = Copy(Fixture("v4"), "first");
    // The attribute text goes right after the first match of after. The ASSERT_NE ends only the
    // lambda, so the caller's ASSERT_TRUE on the load is what stops the test.
    const auto addAttribute = [](const fs::path& file, const std::string& after, const std::string& attribute) {
        std::string text = ReadBytes(file);
        const std::size_t at = text.find(after);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + after.size(), attribute);
        WriteBytes(file, text);
    };
    addAttribute(first / "satellites.xml", "fec_inner=\"3\" inversion=\"2\" modulation=\"1\" system=\"0\"",
                 " is_id=\"7\"");
    addAttribute(first / "terrestrial.xml", "constellation=\"3\"", " system=\"1\"");
    ASSERT_TRUE(LoadFolder(first));

    // The second folder has no tuning lists: both go with the first folder.
    fs::path second = Copy(Fixture("v4"), "second");
    fs::remove(second / "satellites.xml");
    fs::remove(second / "terrestrial.xml");
    ASSERT_TRUE(LoadFolder(second));
    EXPECT_TRUE(LoadedSet.Satellites.empty());
    EXPECT_TRUE(LoadedSet.Terrestrials.empty());

    // The user enters the same satellite again by hand.
    TY_ENIG_SAT astra;
    astra.Name = "Astra 19.2E";
    astra.Flags = 1;
    astra.PositionText = "019.2E";
    astra.Position = 192;
    astra.Transponders.push_back({11778000, 27500000, 1, 3, 2, 1, 0, 0, 0});
    LoadedSet.Satellites.push_back(astra);
    LoadedSet.SatListHeld = true;

    fs::path out = NewDir("out");
    ASSERT_TRUE(SaveFolder(out, 4));
    const std::string sat = ReadBytes(out / "satellites.xml");
    EXPECT_NE(sat.find("frequency=\"11778000\""), std::string::npos);
    EXPECT_EQ(sat.find("is_id"), std::string::npos);
    // The terrestrial list went with the first folder and is not held, so no terrestrial.xml is
    // written.
    EXPECT_FALSE(fs::exists(out / "terrestrial.xml"));
}

namespace {

// The bouquet files in a folder, and the bouquet files its two lists name
// (in either form a list names them), as sorted names.
std::set<std::string> BouquetFilesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (const std::string n = e.path().filename().string(); n.rfind("userbouquet.", 0) == 0)
            names.insert(n);
    return names;
}

std::set<std::string> BouquetFilesListedIn(const fs::path& dir)
{
    std::set<std::string> names;
    // A name runs from "userbouquet." to a quote, space or line end. The quoted FROM BOUQUET form
    // and the bare form at the end of a service line therefore give the same name.
    static const std::regex file(R"(userbouquet\.[^" \r\n]+)");
    for (const char* list : {"bouquets.tv", "bouquets.radio"}) {
        // A missing list adds no names.
        if (!fs::exists(dir / list))
            continue;
        const std::string text = ReadBytes(dir / list);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), file); it != std::sregex_iterator(); ++it)
            names.insert(it->str());
    }
    return names;
}

// Gives the file names the ids from UserBouquetId for 0 to count - 1 would have, for the given
// kind.
std::set<std::string> Names(const std::string& kind, int count)
{
    std::set<std::string> names;
    for (int i = 0; i < count; ++i)
        names.insert("userbouquet." + UserBouquetId(i) + "." + kind);
    return names;
}

// a is taken by value, so the caller's set is left unchanged.
std::set<std::string> Union(std::set<std::string> a, const std::set<std::string>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

} // namespace

// A real receiver's set (six TV bouquets, one radio bouquet, each file named
// as the receiver named it) loaded once and saved into its own folder three
// times, edited in between: after each save the folder holds exactly the
// bouquet files its lists name, numbered from ED00, and nothing of the
// earlier saves.
TEST_F(FolderSave, EachSaveIntoTheLoadedFolderLeavesExactlyTheBouquetFilesItsListsName)
{
    TRecordingUi ui;
    const fs::path dir = Copy(RealSet("enigma2-v4-astra-bouquets"), "astra");
    ASSERT_TRUE(LoadFolder(dir));
    ASSERT_EQ(LoadedSet.TvBouquets.size(), 6u);
    ASSERT_EQ(LoadedSet.RadioBouquets.size(), 1u);
    // These are the receiver's own file names. After the third save none of them may remain.
    const std::set<std::string> loaded = BouquetFilesIn(dir);

    ASSERT_TRUE(SaveFolder(dir, 4));
    EXPECT_EQ(BouquetFilesListedIn(dir), BouquetFilesIn(dir));
    EXPECT_EQ(BouquetFilesIn(dir), Union(Names("tv", 6), Names("radio", 1)));

    // A new TV bouquet at the end.
    TY_ENIG_UB kids;
    kids.Name = "Kids";
    // at throws if the first bouquet has no entries, instead of reading past the end.
    kids.Entries.push_back(LoadedSet.TvBouquets[0].Entries.at(0));
    kids.ServiceCount = 1;
    LoadedSet.TvBouquets.push_back(kids);
    LoadedSet.Modified = true;
    ASSERT_TRUE(SaveFolder(dir, 4));
    EXPECT_EQ(BouquetFilesListedIn(dir), BouquetFilesIn(dir));
    EXPECT_EQ(BouquetFilesIn(dir), Union(Names("tv", 7), Names("radio", 1)));

    // The first two TV bouquets and the radio bouquet deleted.
    LoadedSet.TvBouquets.erase(LoadedSet.TvBouquets.begin(), LoadedSet.TvBouquets.begin() + 2);
    LoadedSet.RadioBouquets.clear();
    LoadedSet.Modified = true;
    // Only the names of this copy are compared with the reload, because the save renumbers the
    // files.
    const TLoadedSet edited = LoadedSet;
    ASSERT_TRUE(SaveFolder(dir, 4));
    EXPECT_EQ(BouquetFilesListedIn(dir), BouquetFilesIn(dir));
    EXPECT_EQ(BouquetFilesIn(dir), Names("tv", 5));
    for (const auto& name : loaded)
        EXPECT_FALSE(fs::exists(dir / name)) << name;

    // The folder reads back as the set that was saved.
    std::vector<std::string> savedNames, readNames;
    for (const auto& b : edited.TvBouquets)
        savedNames.push_back(b.Name);
    ResetModel();
    ASSERT_TRUE(LoadFolder(dir));
    for (const auto& b : LoadedSet.TvBouquets)
        readNames.push_back(b.Name);
    EXPECT_EQ(readNames, savedNames);
    EXPECT_TRUE(LoadedSet.RadioBouquets.empty());
}

// A save that fails leaves the set's record of its own files as it was:
// the next save into the folder still replaces the files the load read.
TEST_F(FolderSave, AFailedSaveLeavesTheSetsOwnFilesToTheNextSave)
{
    TRecordingUi ui;
    const fs::path dir = Copy(RealSet("enigma2-v4-astra-bouquets"), "astra");
    ASSERT_TRUE(LoadFolder(dir));
    const TY_LOADED_FILES files = LoadedSet.LoadedFiles;
    // The save fails at step 4, after earlier steps have run.
    ui.progress.onStep = [](int step) {
        if (step == 4)
            throw EInOutError("No space left on device");
    };
    ASSERT_FALSE(SaveFolder(dir, 4));
    // The hook is removed so the second save can complete.
    ui.progress.onStep = nullptr;
    EXPECT_TRUE(LoadedSet.LoadedFiles == files);
    // The failed save kept the record of the files the load read, so this save still replaces
    // them. The folder ends up with exactly the renumbered files.
    ASSERT_TRUE(SaveFolder(dir, 4));
    EXPECT_EQ(BouquetFilesListedIn(dir), BouquetFilesIn(dir));
    EXPECT_EQ(BouquetFilesIn(dir), Union(Names("tv", 6), Names("radio", 1)));
}
