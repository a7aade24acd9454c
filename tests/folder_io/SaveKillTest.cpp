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

#include "settings/FolderExchange.h"
#include "settings/SaveStaging.h"

#include <gtest/gtest.h>

#include <csignal>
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
    static bool SaveAndDieAt(const fs::path& dir, int version, int killAt)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            TSaveStaging::StepHook = [killAt](int step) {
                if (step == killAt)
                    ::raise(SIGKILL);
            };
            SaveFolder(dir, version);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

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

} // namespace

// Saves a real receiver's set (bouquet files ED00, ED01, ...) over the v4
// fixture (dbe00, dbe01) undisturbed, then once per step killed there; reads
// each killed box as a receiver would before anything recovers it, then
// loads it as the next start of the program does.
static TKillRun KillAtEveryStep(SaveKill& t, const fs::path& tmpRoot, bool exchange)
{
    TKillRun run;
    TSaveStaging::RefuseExchange = !exchange;
    auto copy = [&](const fs::path& from, const std::string& name) {
        fs::path dir = tmpRoot / name;
        CopyTree(from, dir);
        return dir;
    };
    const fs::path old = copy(Fixture("v4"), "old");
    const auto oldFiles = FolderContents(old);
    TRecordingUi ui;
    EXPECT_TRUE(LoadFolder(old));
    const TModelState oldModel = CurrentModel();

    EXPECT_TRUE(LoadFolder(copy(RealSet("enigma2-v4-astra-bouquets"), "in")));
    fs::path ref = copy(old, "reference");
    const std::string refFolder = EntryId(ref);
    int steps = 0;
    TSaveStaging::StepHook = [&steps](int) { ++steps; };
    const bool saved = SaveFolder(ref, 4);
    TSaveStaging::StepHook = nullptr;
    const auto newFiles = FolderContents(ref);
    run.steps = steps;
    run.folderExchanged = EntryId(ref) != refFolder;
    EXPECT_TRUE(saved);
    EXPECT_NE(newFiles, oldFiles);

    std::vector<fs::path> boxes;
    for (int k = 1; k <= steps; ++k) {
        boxes.push_back(copy(old, "box" + std::to_string(k)));
        EXPECT_TRUE(t.SaveAndDieAt(boxes.back(), 4, k)) << "step " << k;
    }
    EXPECT_FALSE(t.SaveAndDieAt(copy(old, "whole"), 4, steps + 1));

    // A receiver reads every file it knows; a copy tool every file there
    // is: the folder as a whole must be one of the two sets.
    for (int k = 1; k <= steps; ++k) {
        const auto files = FolderContents(boxes[static_cast<size_t>(k - 1)]);
        if (files == oldFiles)
            ++run.oldBeforeRecovery;
        else if (files == newFiles)
            ++run.newBeforeRecovery;
        else
            ++run.mixedBeforeRecovery;
    }

    ResetModel();
    EXPECT_TRUE(LoadFolder(ref));
    const TModelState newModel = CurrentModel();

    bool sawNew = false;
    for (int k = 1; k <= steps; ++k) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        const fs::path& box = boxes[static_cast<size_t>(k - 1)];
        ResetModel();
        ui.dialogs.errors.clear();
        EXPECT_TRUE(LoadFolder(box));
        const int told = SaveKill::CountInterrupted(ui.dialogs.errors);
        const auto files = FolderContents(box);
        const TModelState model = CurrentModel();
        if (files == oldFiles) {
            ++run.oldAfter;
            EXPECT_FALSE(sawNew) << "once a kill leaves the new set, every later one must";
            EXPECT_TRUE(model == oldModel);
        } else {
            ++run.newAfter;
            sawNew = true;
            EXPECT_EQ(files, newFiles);
            EXPECT_TRUE(model == newModel);
        }
        // Told once when the save was finished for it, never otherwise; a
        // save killed while removing what was left of it had finished.
        EXPECT_EQ(told, sawNew && k != steps ? 1 : 0) << (ui.dialogs.errors.empty() ? "" : ui.dialogs.errors[0]);
        SaveKill::ExpectNoStaging(box);
        ui.dialogs.errors.clear();
        ResetModel();
        EXPECT_TRUE(LoadFolder(box));
        EXPECT_EQ(SaveKill::CountInterrupted(ui.dialogs.errors), 0);
        EXPECT_EQ(FolderContents(box), files);
    }
    return run;
}

TEST_F(SaveKill, KilledAtEveryStepOfTheExchangeTheFolderIsAlwaysOneWholeSet)
{
    const TKillRun run = KillAtEveryStep(*this, tmp.path(), true);
    EXPECT_TRUE(run.folderExchanged);
    // Carrying the kept files over, writing the journal, the exchange,
    // dropping the journal, removing the staging area.
    EXPECT_EQ(run.steps, 5);
    EXPECT_EQ(run.mixedBeforeRecovery, 0);
    // Up to the exchange the folder is the old one; from it on, the new.
    EXPECT_EQ(run.oldBeforeRecovery, 3);
    EXPECT_EQ(run.newBeforeRecovery, 2);
    // Once its journal is written the save is completed by the next load.
    EXPECT_EQ(run.oldAfter, 2);
    EXPECT_EQ(run.newAfter, 3);
}

TEST_F(SaveKill, KilledAtEveryStepOfAFileByFileSwapTheNextLoadFindsTheOldOrTheNewSet)
{
    // A file system that refuses the exchange: the swap goes file by file.
    const TKillRun run = KillAtEveryStep(*this, tmp.path(), false);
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
        TheLoadDir = box.string();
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
