// A save killed at any moment: a child process saves a real set over an older
// one and is killed (SIGKILL, no clean-up of any kind) at the Nth step of the
// swap, for every N in turn. Where the folders can be exchanged in one step,
// the folder holds exactly the old set or exactly the new one at every one of
// those moments, before anything is recovered; where the swap goes file by
// file, the next load completes or undoes it. Either way the next load must
// find exactly the old set or exactly the new one, and nothing of the dead
// save may be left behind.

#include "FolderRecorders.h"
#include "FolderTestSupport.h"
#include "TestMounts.h"

#include "settings/FolderExchange.h"
#include "settings/SaveStaging.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace cftest;

namespace {

const char* const Interrupted = "was interrupted";

class SaveKill : public ::testing::Test {
public:
    void SetUp() override { ResetModel(); }
    void TearDown() override
    {
        TSaveStaging::StepHook = nullptr;
        TSaveStaging::RefuseExchange = false;
        ClearModel();
    }
    cftest::ScratchDir tmp;

    fs::path Copy(const fs::path& from, const std::string& name)
    {
        fs::path dir = tmp / name;
        CopyTree(from, dir);
        return dir;
    }

    // How many steps an undisturbed save of the loaded model into a copy of
    // `old` takes, and what it leaves there.
    int CountSteps(const fs::path& old, int version, std::map<std::string, std::string>& after, bool& saved)
    {
        fs::path ref = Copy(old, "reference");
        int steps = 0;
        TSaveStaging::StepHook = [&steps](int) { ++steps; };
        saved = SaveFolder(ref, version);
        TSaveStaging::StepHook = nullptr;
        after = FolderContents(ref);
        return steps;
    }

    // Saves the loaded model into `dir` in a child process that dies at step
    // `killAt`; true when it was killed there (false: it finished first).
    static bool SaveAndDieAt(const fs::path& dir, int version, int killAt);

    // Nothing of a staging area of this folder, beside or inside it.
    static void ExpectNoStaging(const fs::path& dir)
    {
        const std::string mine = "." + dir.filename().string() + ".chanforge-save";
        for (auto& e : fs::directory_iterator(dir.parent_path()))
            EXPECT_NE(e.path().filename().string().rfind(mine, 0), 0u) << e.path();
        for (auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find("chanforge-save"), std::string::npos) << e.path();
    }

    static int CountInterrupted(const std::vector<std::string>& errors)
    {
        int n = 0;
        for (const auto& e : errors)
            n += e.find(Interrupted) != std::string::npos;
        return n;
    }
};

} // namespace

namespace {

// What one way of swapping shows when the save is killed at each step.
struct TKillRun {
    int steps = 0;
    int oldBeforeRecovery = 0, newBeforeRecovery = 0, mixedBeforeRecovery = 0;
    int oldAfter = 0, newAfter = 0;
    bool folderExchanged = false; // the undisturbed save put another folder in place
};

const uid_t User = 65534;

// The folders the save is killed in: what they hold beside the settings,
// and who saves.
struct TFolderKind {
    const char* name = "plain";
    // Adds what the folder holds beside the settings (run on every copy).
    std::function<void(const fs::path&)> add;
    bool asUser = false;         // an ordinary user saves; the folder is his
    bool readOnlyParent = false; // the folder's parent is root's, not his
};

// Every entry below a folder, "sub/name" -> bytes, folders as "<dir>": what a
// copy tool reading the whole folder finds.
std::map<std::string, std::string> TreeContents(const fs::path& dir)
{
    std::map<std::string, std::string> m;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it)
        m[fs::relative(it->path(), dir).string()] = it->is_directory() ? "<dir>" : ReadBytes(it->path());
    return m;
}

// A copy of `from` at tmpRoot/name as the kind of folder wants it.
fs::path MakeBox(const fs::path& tmpRoot, const fs::path& from, const std::string& name, const TFolderKind& kind)
{
    const fs::path parent = kind.readOnlyParent ? tmpRoot / ("ro-" + name) : tmpRoot;
    fs::create_directories(parent);
    const fs::path dir = parent / name;
    CopyTree(from, dir);
    if (kind.add)
        kind.add(dir);
    if (kind.asUser) {
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (e.path().filename() != "theirs")
                EXPECT_EQ(::lchown(e.path().c_str(), User, User), 0) << e.path();
        EXPECT_EQ(::chown(dir.c_str(), User, User), 0);
        // The user may write beside his folder, or (read-only parent) not.
        fs::permissions(tmpRoot, fs::perms::all);
        fs::permissions(parent, kind.readOnlyParent ? fs::perms(0755) : fs::perms::all);
    }
    return dir;
}

// Saves the loaded model into `dir` in a child process (as the ordinary user
// when asked) that dies at step `killAt`; true when it was killed there. The
// steps it went through, when it was not, are written into `stepsFile`.
bool SaveInChild(const fs::path& dir, int version, int killAt, bool asUser, const fs::path& stepsFile = {})
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (asUser && (::setgid(User) != 0 || ::setuid(User) != 0))
            _exit(3);
        int steps = 0;
        TSaveStaging::StepHook = [killAt, &steps](int step) {
            steps = step;
            if (step == killAt)
                ::raise(SIGKILL);
        };
        const bool saved = SaveFolder(dir, version);
        TSaveStaging::StepHook = nullptr;
        if (!stepsFile.empty())
            WriteBytes(stepsFile, std::to_string(steps));
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace

// Loads `dir` as the ordinary user in a child process, as his next start of
// the program does; what he was told (one text for a failed load).
std::vector<std::string> LoadAsUser(const fs::path& dir, const fs::path& scratch)
{
    const fs::path toldFile = scratch / "told";
    fs::remove(toldFile);
    const pid_t pid = fork();
    if (pid == 0) {
        if (::setgid(User) != 0 || ::setuid(User) != 0)
            _exit(3);
        std::string told;
        {
            ResetModel();
            TRecordingUi ui;
            const bool loaded = LoadFolder(dir);
            for (const auto& e : ui.dialogs.errors)
                told += e + '\x1e';
            if (!loaded)
                told += "the load failed\x1e";
        }
        WriteBytes(toldFile, told);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"the user's load did not run"};
    std::vector<std::string> told;
    const std::string all = ReadBytes(toldFile);
    for (std::size_t at = 0, end; (end = all.find('\x1e', at)) != std::string::npos; at = end + 1)
        told.push_back(all.substr(at, end - at));
    return told;
}

// Saves a real receiver's set (bouquet files ED00, ED01, ...) over the v4
// fixture (dbe00, dbe01) undisturbed, then once per step killed there; reads
// each killed box as a receiver would before anything recovers it, then
// loads it as the next start of the program does.
static TKillRun KillAtEveryStep(const fs::path& tmpRoot, bool exchange, const TFolderKind& kind = {})
{
    TKillRun run;
    TSaveStaging::RefuseExchange = !exchange;
    const fs::path old = MakeBox(tmpRoot, Fixture("v4"), "old", kind);
    const auto oldFiles = TreeContents(old);
    TRecordingUi ui;
    EXPECT_TRUE(LoadFolder(old));
    const TLoadedSet oldModel = LoadedSet;

    fs::path in = tmpRoot / "in";
    CopyTree(RealSet("enigma2-v4-astra-bouquets"), in);
    EXPECT_TRUE(LoadFolder(in));
    fs::path ref = MakeBox(tmpRoot, Fixture("v4"), "reference", kind);
    const std::string refFolder = EntryId(ref);
    EXPECT_FALSE(SaveInChild(ref, 4, 0, kind.asUser, tmpRoot / "steps"));
    const int steps = std::atoi(ReadBytes(tmpRoot / "steps").c_str());
    const auto newFiles = TreeContents(ref);
    run.steps = steps;
    run.folderExchanged = EntryId(ref) != refFolder;
    EXPECT_NE(newFiles, oldFiles);
    EXPECT_EQ(newFiles.count("lamedb"), 1u) << "the undisturbed save did not save";

    std::vector<fs::path> boxes;
    for (int k = 1; k <= steps; ++k) {
        boxes.push_back(MakeBox(tmpRoot, Fixture("v4"), "box" + std::to_string(k), kind));
        EXPECT_TRUE(SaveInChild(boxes.back(), 4, k, kind.asUser)) << "step " << k;
    }
    EXPECT_FALSE(SaveInChild(MakeBox(tmpRoot, Fixture("v4"), "whole", kind), 4, steps + 1, kind.asUser));

    // A receiver reads every file it knows; a copy tool every file there
    // is, in the sub-folders too: the folder as a whole must be one of the
    // two sets.
    for (int k = 1; k <= steps; ++k) {
        const auto files = TreeContents(boxes[static_cast<size_t>(k - 1)]);
        if (files == oldFiles)
            ++run.oldBeforeRecovery;
        else if (files == newFiles)
            ++run.newBeforeRecovery;
        else
            ++run.mixedBeforeRecovery;
    }

    ResetModel();
    EXPECT_TRUE(LoadFolder(ref));
    const TLoadedSet newModel = LoadedSet;

    bool sawNew = false;
    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        const fs::path& box = boxes[static_cast<size_t>(k - 1)];
        // The user's next start settles what his save left; root's load
        // after it finds nothing more to do.
        int told = 0;
        if (kind.asUser) {
            const std::vector<std::string> userTold = LoadAsUser(box, tmpRoot);
            told = SaveKill::CountInterrupted(userTold);
            for (const auto& t : userTold)
                EXPECT_TRUE(t.find(Interrupted) != std::string::npos && t.find("could not") == std::string::npos &&
                            t.find("not its own") == std::string::npos)
                    << "the user was told: " << t;
        }
        ResetModel();
        ui.dialogs.errors.clear();
        EXPECT_TRUE(LoadFolder(box));
        if (kind.asUser)
            EXPECT_EQ(ui.dialogs.errors, std::vector<std::string>{}) << "root's load after the user's";
        else
            told = SaveKill::CountInterrupted(ui.dialogs.errors);
        const auto files = TreeContents(box);
        const TLoadedSet model = LoadedSet;
        if (files == oldFiles) {
            ++run.oldAfter;
            EXPECT_FALSE(sawNew) << "once a kill leaves the new set, every later one must";
            EXPECT_TRUE(Records(model) == Records(oldModel));
        } else {
            ++run.newAfter;
            sawNew = true;
            EXPECT_EQ(files, newFiles);
            EXPECT_TRUE(Records(model) == Records(newModel));
        }
        // Told once when the save was finished for it, never otherwise; a
        // save killed while removing what was left of it had finished.
        EXPECT_EQ(told, sawNew && k != steps ? 1 : 0) << (ui.dialogs.errors.empty() ? "" : ui.dialogs.errors[0]);
        SaveKill::ExpectNoStaging(box);
        ui.dialogs.errors.clear();
        ResetModel();
        EXPECT_TRUE(LoadFolder(box));
        EXPECT_EQ(SaveKill::CountInterrupted(ui.dialogs.errors), 0);
        EXPECT_EQ(TreeContents(box), files);
    }
    return run;
}

namespace {

// What users keep beside the settings: the folders of a published set and
// their own backups.
void AddSubFolders(const fs::path& dir)
{
    fs::create_directories(dir / "etc" / "enigma2");
    WriteBytes(dir / "etc" / "enigma2" / "settings", "config.misc.firstrun=false\n");
    fs::create_directories(dir / "tuxbox");
    WriteBytes(dir / "tuxbox" / "satellites.xml", "<satellites/>\n");
    fs::create_directories(dir / "backups" / "2024-05-01");
    WriteBytes(dir / "backups" / "2024-05-01" / "lamedb", "eDVB services /4/\nbackup\n");
}

// A file of root's in the user's folder: he may read it, not link it.
void AddForeignFile(const fs::path& dir)
{
    WriteBytes(dir / "theirs", "root's notes\n");
    fs::permissions(dir / "theirs", fs::perms(0644));
}

} // namespace

// Up to the exchange the folder is the old one; from it on, the new. Once
// its journal is written the save is completed by the next load.
static void ExpectWholeAtEveryStep(const TKillRun& run)
{
    EXPECT_TRUE(run.folderExchanged);
    // Carrying the kept files over, writing the journal, the exchange,
    // dropping the journal, removing the staging area.
    EXPECT_EQ(run.steps, 5);
    EXPECT_EQ(run.mixedBeforeRecovery, 0);
    EXPECT_EQ(run.oldBeforeRecovery, 3);
    EXPECT_EQ(run.newBeforeRecovery, 2);
    EXPECT_EQ(run.oldAfter, 2);
    EXPECT_EQ(run.newAfter, 3);
}

TEST_F(SaveKill, KilledAtEveryStepOfTheExchangeTheFolderIsAlwaysOneWholeSet)
{
    ExpectWholeAtEveryStep(KillAtEveryStep(tmp.path(), true));
}

TEST_F(SaveKill, AFolderWithSubFoldersIsAlwaysOneWholeSet)
{
    TFolderKind kind;
    kind.name = "sub-folders";
    kind.add = AddSubFolders;
    ExpectWholeAtEveryStep(KillAtEveryStep(tmp.path(), true, kind));
}

TEST_F(SaveKill, AnOrdinaryUsersFolderWithAFileOfAnotherUserIsAlwaysOneWholeSet)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder a file of another user";
    if (ReadBytes("/proc/sys/fs/protected_hardlinks").rfind('1', 0) != 0)
        GTEST_SKIP() << "this system lets any user link any file: nothing stands in the way of a link";
    TFolderKind kind;
    kind.name = "foreign file";
    kind.add = [](const fs::path& dir) {
        AddSubFolders(dir);
        AddForeignFile(dir);
    };
    kind.asUser = true;
    ExpectWholeAtEveryStep(KillAtEveryStep(tmp.path(), true, kind));
}

TEST_F(SaveKill, UnderAReadOnlyParentTheSwapGoesFileByFileAndTheNextLoadSettlesIt)
{
    // No save can put another folder in the place of one whose parent it
    // may not change: the files are swapped one by one under the journal.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the ordinary user a folder under a parent of root's";
    TFolderKind kind;
    kind.name = "read-only parent";
    kind.add = AddSubFolders;
    kind.asUser = true;
    kind.readOnlyParent = true;
    const TKillRun run = KillAtEveryStep(tmp.path(), true, kind);
    EXPECT_FALSE(run.folderExchanged);
    ASSERT_GT(run.steps, 10);
    EXPECT_GT(run.mixedBeforeRecovery, 0);
    EXPECT_EQ(run.oldAfter, 1);
    EXPECT_EQ(run.newAfter, run.steps - 1);
}

TEST_F(SaveKill, KilledAtEveryStepOfAFileByFileSwapTheNextLoadFindsTheOldOrTheNewSet)
{
    // A file system that refuses the exchange: the swap goes file by file.
    const TKillRun run = KillAtEveryStep(tmp.path(), false);
    EXPECT_FALSE(run.folderExchanged);
    // Journal, one rename per old and per new file, dropping the journal,
    // removing the staging area.
    ASSERT_GT(run.steps, 10);
    // A reader in between finds parts of both sets; the next load mends it.
    EXPECT_GT(run.mixedBeforeRecovery, 0);
    // Before the journal the folder is untouched; once it is written the
    // swap is completed.
    EXPECT_EQ(run.oldAfter, 1);
    EXPECT_EQ(run.newAfter, run.steps - 1);
}

// A USB stick mounted on a sub-folder, another folder bind-mounted there, a
// folder of root's in the user's settings folder, one of his own he took
// every permission from: no save may move them, so none puts another folder
// in the folder's place; the files go one by one, and every kill, whatever
// the next load (the user's, then root's) makes of it, leaves every file in
// place, the mounted ones included. Each case is a test of its own, since
// each kills a save at every step.
enum class TFixedEntry { TmpfsInUsersFolder, BindMountInUsersFolder, TmpfsInRootsFolder, RootsFolder, ClosedFolder };

class SaveKillFixedEntry : public SaveKill, public ::testing::WithParamInterface<TFixedEntry> {};

TEST_P(SaveKillFixedEntry, AMountPointOrAFolderTheUserMayNotMoveIsNeverLostWhereverTheSaveIsKilled)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount and to give the folder a folder of another user";
    TTestMounts mounts(fs::canonical(tmp.path()));
    {
        const fs::path probe = tmp / "probe";
        fs::create_directories(probe);
        if (!mounts.Tmpfs(probe))
            GTEST_SKIP() << mounts.Why;
        mounts.Unmount(probe);
    }
    auto addTmpfs = [&mounts](const fs::path& dir) {
        fs::create_directories(dir / "usb");
        ASSERT_TRUE(mounts.Tmpfs(dir / "usb")) << mounts.Why;
        fs::create_directories(dir / "usb" / "picons");
        WriteBytes(dir / "usb" / "picons" / "1_0_1.png", "png");
        WriteBytes(dir / "usb" / "lamedb", "eDVB services /4/\nbackup on the stick\n");
    };
    auto addBind = [&mounts](const fs::path& dir) {
        const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside");
        fs::create_directories(outside / "2024");
        WriteBytes(outside / "2024" / "lamedb", "eDVB services /4/\nbackup outside\n");
        fs::create_directories(dir / "backups");
        ASSERT_TRUE(mounts.Bind(outside, dir / "backups")) << mounts.Why;
    };
    auto addRootsFolder = [](const fs::path& dir) {
        fs::create_directories(dir / "theirs");
        WriteBytes(dir / "theirs" / "notes", "root's notes\n");
        fs::permissions(dir / "theirs", fs::perms(0755));
    };
    auto addClosedFolder = [](const fs::path& dir) {
        fs::create_directories(dir / "closed");
        WriteBytes(dir / "closed" / "notes", "his notes\n");
        fs::permissions(dir / "closed", fs::perms::none);
    };
    TFolderKind kind;
    switch (GetParam()) {
    case TFixedEntry::TmpfsInUsersFolder:
        kind = {"a memory file system mounted in the user's folder", addTmpfs, true};
        break;
    case TFixedEntry::BindMountInUsersFolder:
        kind = {"a folder bind-mounted into the user's folder", addBind, true};
        break;
    case TFixedEntry::TmpfsInRootsFolder:
        kind = {"a memory file system mounted in root's folder", addTmpfs, false};
        break;
    case TFixedEntry::RootsFolder:
        kind = {"a folder of root's in the user's folder", addRootsFolder, true};
        break;
    case TFixedEntry::ClosedFolder:
        kind = {"a folder of the user's own without permissions", addClosedFolder, true};
        break;
    }
    SCOPED_TRACE(kind.name);
    ResetModel();
    const fs::path root = tmp / "case";
    fs::create_directories(root);
    const TKillRun run = KillAtEveryStep(root, true, kind);
    EXPECT_FALSE(run.folderExchanged);
    ASSERT_GT(run.steps, 10);
    EXPECT_GT(run.mixedBeforeRecovery, 0);
    // Until its journal is in place the folder is untouched; from then on
    // the swap is completed.
    EXPECT_EQ(run.oldAfter, 2);
    EXPECT_EQ(run.newAfter, run.steps - 2);
}

std::string FixedEntryName(const ::testing::TestParamInfo<TFixedEntry>& info)
{
    static const char* const names[] = {"TmpfsInUsersFolder", "BindMountInUsersFolder", "TmpfsInRootsFolder",
                                        "RootsFolder", "ClosedFolder"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Entries, SaveKillFixedEntry,
                         ::testing::Values(TFixedEntry::TmpfsInUsersFolder, TFixedEntry::BindMountInUsersFolder,
                                           TFixedEntry::TmpfsInRootsFolder, TFixedEntry::RootsFolder,
                                           TFixedEntry::ClosedFolder),
                         FixedEntryName);

bool SaveKill::SaveAndDieAt(const fs::path& dir, int version, int killAt)
{
    return SaveInChild(dir, version, killAt, false);
}

TEST_F(SaveKill, ASwapThatFailsAndIsKilledWhileGoingBackLeavesTheOldSet)
{
    // A folder stands where the new radio list must go: the swap fails there
    // and puts the old files back, step by step.
    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(Copy(Fixture("v3"), "in")));
    const fs::path old = Copy(Fixture("v4"), "old");
    fs::remove(old / "bouquets.radio");
    fs::create_directory(old / "bouquets.radio");
    WriteBytes(old / "bouquets.radio" / "keep", "keep");
    const auto oldFiles = FolderContents(old);

    std::map<std::string, std::string> after;
    bool saved = true;
    const int steps = CountSteps(old, 3, after, saved);
    ASSERT_FALSE(saved);
    ASSERT_EQ(after, oldFiles);

    int told = 0;
    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        const fs::path box = Copy(old, "box" + std::to_string(k));
        ASSERT_TRUE(SaveAndDieAt(box, 3, k));
        ui.dialogs.errors.clear();
        LoadedSet.TheLoadDir = box.string();
        VerFile();
        told += CountInterrupted(ui.dialogs.errors);
        EXPECT_EQ(FolderContents(box), oldFiles);
        EXPECT_EQ(ReadBytes(box / "bouquets.radio" / "keep"), "keep");
        ExpectNoStaging(box);
    }
    EXPECT_GT(told, 0);
}

TEST_F(SaveKill, LeftoversAreSettledWithoutAnyFreeSpace)
{
    // Killed with its journal written (half way through the renames, or
    // just before the exchange), the save leaves its staging area with every
    // new file of the set (the lamedb alone is larger than 64 KiB).
    struct Case {
        const char* name;
        bool exchange;
        int (*killAt)(int steps);
    };
    const Case cases[] = {
        {"file by file", false, [](int steps) { return steps / 2; }},
        {"exchange", true, [](int steps) { return steps - 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSaveStaging::RefuseExchange = !c.exchange;
        ResetModel();
        TRecordingUi ui;
        const fs::path old = Copy(Fixture("v4"), std::string("old-") + c.name);
        ASSERT_TRUE(LoadFolder(Copy(RealSet("enigma2-v4-multisat"), std::string("in-") + c.name)));
        std::map<std::string, std::string> newFiles;
        bool saved = false;
        const int steps = CountSteps(old, 4, newFiles, saved);
        ASSERT_TRUE(saved);
        fs::remove_all(tmp / "reference");

        const fs::path box = Copy(old, std::string("box-") + c.name);
        ASSERT_TRUE(SaveAndDieAt(box, 4, c.killAt(steps)));
        ASSERT_EQ(StagingAreasOf(box).size(), 1u);

        // Not one byte may be written now, as on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit keep{};
        getrlimit(RLIMIT_FSIZE, &keep);
        rlimit none = keep;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        ui.dialogs.errors.clear();
        const bool loaded = LoadFolder(box);
        // A save on the full disk fails and leaves the folder and no staging.
        const bool savedFull = SaveFolder(box, 4);
        setrlimit(RLIMIT_FSIZE, &keep);

        EXPECT_TRUE(loaded);
        EXPECT_FALSE(savedFull);
        EXPECT_EQ(CountInterrupted(ui.dialogs.errors), 1);
        EXPECT_EQ(FolderContents(box), newFiles);
        ExpectNoStaging(box);
    }
}
