#include "settings/SaveStaging.h"

#include "settings/FolderExchange.h"

#include "common/TestData.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& text)
{
    std::ofstream f(p, std::ios::binary);
    f << text;
}

std::string Read(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Name -> contents of every entry of a folder ("<dir>" for folders).
std::map<std::string, std::string> Contents(const fs::path& dir)
{
    std::map<std::string, std::string> m;
    for (auto& e : fs::directory_iterator(dir))
        m[e.path().filename().string()] = e.is_directory() ? "<dir>" : Read(e.path());
    return m;
}

bool IsSettings(const std::string& n) { return n == "lamedb" || n == "services" || n == "bouquets.tv"; }

} // namespace

TEST(SaveStaging, SwapsNewFilesInAndKeepsOtherFiles)
{
    cftest::ScratchDir tmp;
    fs::path target = tmp / "box";
    fs::create_directory(target);
    Write(target / "services", "old enigma 1 services");
    Write(target / "lamedb", "old lamedb");
    Write(target / "readme.txt", "mine");
    {
        TSaveStaging s(target);
        EXPECT_NE(s.Dir().parent_path().parent_path(), target) << "staging lies beside the target";
        Write(s.Dir() / "lamedb", "new lamedb");
        Write(s.Dir() / "bouquets.tv", "new list");
        s.Commit(IsSettings);
    }
    std::map<std::string, std::string> want = {
        {"lamedb", "new lamedb"}, {"bouquets.tv", "new list"}, {"readme.txt", "mine"}};
    EXPECT_EQ(Contents(target), want);
    // Nothing of the staging area is left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

TEST(SaveStaging, FailedSwapPutsEverythingBack)
{
    cftest::ScratchDir tmp;
    fs::path target = tmp / "box";
    fs::create_directory(target);
    Write(target / "services", "old services");
    Write(target / "lamedb", "old lamedb");
    // A folder where a new file must go: the swap cannot finish.
    fs::create_directory(target / "bouquets.tv");
    Write(target / "bouquets.tv" / "x", "x");
    auto before = Contents(target);
    std::string message;
    {
        TSaveStaging s(target);
        Write(s.Dir() / "lamedb", "new lamedb");
        Write(s.Dir() / "services", "new services");
        Write(s.Dir() / "bouquets.tv", "new list");
        try {
            s.Commit(IsSettings);
            ADD_FAILURE() << "commit should fail";
        } catch (const ESaveError& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(Contents(target), before);
    EXPECT_NE(message.find((fs::canonical(target) / "bouquets.tv").string()), std::string::npos) << message;
    EXPECT_NE(message.find("was left as it was"), std::string::npos) << message;
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

TEST(SaveStaging, NothingHappensWithoutCommit)
{
    cftest::ScratchDir tmp;
    fs::path target = tmp / "box";
    fs::create_directory(target);
    Write(target / "lamedb", "old");
    {
        TSaveStaging s(target);
        Write(s.Dir() / "lamedb", "half");
    }
    EXPECT_EQ(Read(target / "lamedb"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

TEST(SaveStaging, MissingTargetIsRefused)
{
    cftest::ScratchDir tmp;
    try {
        TSaveStaging s(tmp / "gone");
        ADD_FAILURE();
    } catch (const ESaveError& e) {
        EXPECT_NE(std::string(e.what()).find("does not exist"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(tmp / "gone"));
}

namespace {

struct TSwapWay {
    const char* name;
    bool exchange;
};
const TSwapWay kSwapWays[] = {{"exchange", true}, {"file by file", false}};

std::string Attribute(const fs::path& p, const char* name)
{
    char value[64] = {};
    const ssize_t n = ::lgetxattr(p.c_str(), name, value, sizeof value - 1);
    return n < 0 ? std::string("<none>") : std::string(value, static_cast<std::size_t>(n));
}

struct stat StatOf(const fs::path& p)
{
    struct stat st{};
    ::lstat(p.c_str(), &st);
    return st;
}

class SaveStagingWays : public ::testing::Test {
protected:
    void TearDown() override
    {
        TSaveStaging::RefuseExchange = false;
        TSaveStaging::StepHook = nullptr;
    }
};

} // namespace

TEST_F(SaveStagingWays, TheFolderKeepsItsLookAndTheFilesTheSaveDoesNotWrite)
{
    for (const TSwapWay& way : kSwapWays) {
        SCOPED_TRACE(way.name);
        TSaveStaging::RefuseExchange = !way.exchange;
        cftest::ScratchDir tmp;
        const fs::path target = tmp / "box";
        fs::create_directory(target);
        Write(target / "services", "old services");
        Write(target / "readme.txt", "mine");
        fs::create_symlink("readme.txt", target / "link");
        const bool root = ::geteuid() == 0;
        if (root) {
            // Someone else's file, and a folder of another owner and group.
            Write(target / "theirs", "theirs");
            ASSERT_EQ(::chown((target / "theirs").c_str(), 4321, 4321), 0);
            ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
        }
        ASSERT_EQ(::chmod(target.c_str(), 0751), 0);
        const bool attributes = ::lsetxattr(target.c_str(), "user.note", "keep", 4, 0) == 0;
        // The user refers to the folder by another path.
        fs::create_directory_symlink("box", tmp / "alias");

        const std::string folderBefore = EntryId(target);
        const struct stat readmeBefore = StatOf(target / "readme.txt");
        {
            TSaveStaging s(tmp / "alias");
            Write(s.Dir() / "lamedb", "new lamedb");
            s.Commit(IsSettings);
        }
        EXPECT_EQ(EntryId(target) != folderBefore, way.exchange) << "the way the save went";
        std::map<std::string, std::string> want = {
            {"lamedb", "new lamedb"}, {"readme.txt", "mine"}, {"link", "mine"}};
        if (root)
            want["theirs"] = "theirs";
        EXPECT_EQ(Contents(target), want);
        EXPECT_TRUE(fs::is_symlink(tmp / "alias"));
        EXPECT_EQ(fs::read_symlink(tmp / "alias"), "box");
        EXPECT_TRUE(fs::is_symlink(target / "link"));
        EXPECT_EQ(fs::read_symlink(target / "link"), "readme.txt");
        // The very same file, not a copy of it.
        EXPECT_EQ(StatOf(target / "readme.txt").st_ino, readmeBefore.st_ino);
        const struct stat folder = StatOf(target);
        EXPECT_EQ(folder.st_mode & 07777, 0751u);
        if (root) {
            EXPECT_EQ(folder.st_uid, 4321u);
            EXPECT_EQ(folder.st_gid, 4322u);
            EXPECT_EQ(StatOf(target / "theirs").st_uid, 4321u);
        }
        if (attributes) {
            EXPECT_EQ(Attribute(target, "user.note"), "keep");
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 2);
    }
}

TEST_F(SaveStagingWays, AFileWrittenIntoTheFolderDuringTheSaveIsKept)
{
    // Another program writes a file into the folder just before the exchange;
    // in one case the save is then killed, and the next start settles it.
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed after the exchange" : "undisturbed");
        cftest::ScratchDir tmp;
        const fs::path target = tmp / "box";
        fs::create_directory(target);
        Write(target / "lamedb", "old lamedb");
        const std::string folderBefore = EntryId(target);
        {
            // Carry over, journal, exchange: the third step.
            TSaveStaging::StepHook = [&](int step) {
                if (step == 3)
                    Write(target / "late.txt", "late");
                if (killed && step == 4)
                    ::raise(SIGKILL);
            };
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                try {
                    TSaveStaging s(target);
                    Write(s.Dir() / "lamedb", "new lamedb");
                    s.Commit(IsSettings);
                } catch (...) {
                    _exit(2);
                }
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_EQ(killed, WIFSIGNALED(status));
            if (!killed) {
                ASSERT_EQ(WEXITSTATUS(status), 0);
            }
        }
        EXPECT_NE(EntryId(target), folderBefore);
        EXPECT_EQ(Read(target / "lamedb"), "new lamedb");
        if (killed) {
            EXPECT_NE(RecoverInterruptedSaves(target).find("was interrupted"), std::string::npos);
            EXPECT_EQ(Read(target / "lamedb"), "new lamedb");
        }
        std::map<std::string, std::string> want = {{"lamedb", "new lamedb"}, {"late.txt", "late"}};
        EXPECT_EQ(Contents(target), want);
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
    }
}

TEST_F(SaveStagingWays, WhatCannotBeCarriedOverAsItIsIsMovedIntoTheExchange)
{
    // A folder inside the target cannot be carried over as the same files;
    // neither can a file of another user that this user may not link (the
    // system's protection of hard links) and must not copy. Both go into the
    // new folder as they are, and the folders are still exchanged.
    struct Case {
        const char* name;
        const char* entry;
        std::function<void(const fs::path&)> add;
        bool asUser;
    };
    const Case cases[] = {
        {"folder inside", "picons",
         [](const fs::path& t) {
             fs::create_directory(t / "picons");
             Write(t / "picons" / "1.png", "png");
         },
         false},
        {"file that may not be linked", "theirs",
         [](const fs::path& t) {
             Write(t / "theirs", "theirs");
             ::chmod((t / "theirs").c_str(), 0644); // readable, not writable: no link
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asUser && ::geteuid() != 0) {
            std::printf("[ SKIPPED  ] %s: needs root to make a file of another user\n", c.name);
            continue;
        }
        if (c.asUser && Read("/proc/sys/fs/protected_hardlinks").rfind('1', 0) != 0) {
            std::printf("[ SKIPPED  ] %s: the system lets anyone link any file here\n", c.name);
            continue;
        }
        cftest::ScratchDir tmp;
        const fs::path target = tmp / "box";
        fs::create_directory(target);
        Write(target / "lamedb", "old lamedb");
        c.add(target);
        auto before = Contents(target);
        const std::string folderBefore = EntryId(target);
        const std::string entryBefore = EntryId(target / c.entry);
        auto save = [&] {
            TSaveStaging s(target);
            Write(s.Dir() / "lamedb", "new lamedb");
            s.Commit(IsSettings);
        };
        if (c.asUser) {
            // The folder and the save belong to an ordinary user; the file
            // stays root's (in the user's group, so only its owner stands in
            // the way of a copy).
            ASSERT_EQ(::chown((target / "theirs").c_str(), 0, 65534), 0);
            ASSERT_EQ(::chown(tmp.path().c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chown((target / "lamedb").c_str(), 65534, 65534), 0);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    _exit(3);
                // Proof that this user cannot link it.
                if (::link((target / "theirs").c_str(), (tmp / "probe").c_str()) == 0)
                    _exit(4);
                try {
                    save();
                } catch (...) {
                    _exit(2);
                }
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0) << "2: the save failed, 4: the user could link the file";
            EXPECT_EQ(StatOf(target / "theirs").st_uid, 0u);
        } else {
            save();
        }
        EXPECT_NE(EntryId(target), folderBefore) << "the folders were exchanged";
        EXPECT_EQ(EntryId(target / c.entry), entryBefore) << "the very same entry, moved";
        before["lamedb"] = "new lamedb";
        EXPECT_EQ(Contents(target), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
    }
}
