#include "settings/SaveStaging.h"

#include "settings/FolderExchange.h"

#include "common/TestData.h"
#include "TestMounts.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <grp.h>
#include <sys/mount.h>
#include <thread>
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
        // Said, not passed over in silence: what this run could not check.
        if (!root)
            std::printf("[ SKIPPED  ] %s: not root, so no folder or file of another owner is checked\n", way.name);
        if (!attributes)
            std::printf("[ SKIPPED  ] %s: this file system keeps no user attributes (%s), so none is checked\n",
                        way.name, std::strerror(errno));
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

namespace {

// Saves `files` into `target` in a child process, with `hook` called at each
// step there (it may kill the child); the child's exit: 0 saved, 2 refused,
// -1 killed.
int SaveInChild(const fs::path& target, const std::map<std::string, std::string>& files,
                const std::function<void(int)>& hook)
{
    const pid_t pid = fork();
    if (pid == 0) {
        TSaveStaging::StepHook = hook;
        try {
            TSaveStaging s(target);
            for (const auto& [name, text] : files)
                Write(s.Dir() / name, text);
            s.Commit(IsSettings);
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another program's way of writing a file: a temporary file renamed over it.
void ReplaceByRename(const fs::path& file, const std::string& text)
{
    Write(file.parent_path() / ".readme.txt.swp", text);
    fs::rename(file.parent_path() / ".readme.txt.swp", file);
}

} // namespace

TEST_F(SaveStagingWays, WhatAnotherProgramDoesToAFileTheSaveDoesNotWriteIsNeverUndone)
{
    // The save carries readme.txt and notes.txt into the new folder as the
    // same files. Another program replaces readme.txt by a rename and
    // removes notes.txt: at a step of the save, or after the save died and
    // before the next start. Steps: 1 carry, 2 journal, 3 exchange, 4 after
    // it.
    struct Case {
        const char* name;
        int changeAt; // 0: after the save died
        int killAt;   // 0: not killed
    };
    const Case cases[] = {
        {"changed while the journal is written", 2, 0},
        {"changed right before the exchange", 3, 0},
        {"changed right before the exchange, killed after it", 3, 4},
        {"killed before the exchange, changed before the next start", 0, 3},
        {"killed after the exchange, changed before the next start", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cftest::ScratchDir tmp;
        const fs::path target = tmp / "box";
        fs::create_directory(target);
        Write(target / "lamedb", "old lamedb");
        Write(target / "readme.txt", "mine");
        Write(target / "notes.txt", "notes");
        auto change = [&] {
            ReplaceByRename(target / "readme.txt", "theirs, newer");
            fs::remove(target / "notes.txt");
        };
        const int result = SaveInChild(target, {{"lamedb", "new lamedb"}}, [&](int step) {
            if (step == c.changeAt)
                change();
            if (step == c.killAt)
                ::raise(SIGKILL);
        });
        ASSERT_EQ(result, c.killAt ? -1 : 0);
        if (c.changeAt == 0)
            change();
        if (c.killAt)
            EXPECT_NE(RecoverInterruptedSaves(target).find("It has now been completed"), std::string::npos);
        const std::map<std::string, std::string> want = {{"lamedb", "new lamedb"}, {"readme.txt", "theirs, newer"}};
        EXPECT_EQ(Contents(target), want);
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
    }
}

TEST_F(SaveStagingWays, ALamedbCopiedBackByHandAfterASaveDiedIsKept)
{
    // The save died with its journal written, before the exchange; before
    // the program starts again the user puts his lamedb back: written over
    // the one there, or copied beside and renamed.
    for (const bool byRename : {false, true}) {
        SCOPED_TRACE(byRename ? "by rename" : "written over");
        cftest::ScratchDir tmp;
        const fs::path target = tmp / "box";
        fs::create_directory(target);
        Write(target / "lamedb", "old lamedb");
        Write(target / "readme.txt", "mine");
        ASSERT_EQ(SaveInChild(target, {{"lamedb", "new lamedb"}, {"bouquets.tv", "new list"}},
                              [](int step) {
                                  if (step == 3)
                                      ::raise(SIGKILL);
                              }),
                  -1);
        if (byRename) {
            Write(tmp / "copy", "the user's lamedb");
            fs::rename(tmp / "copy", target / "lamedb");
        } else {
            Write(target / "lamedb", "the user's lamedb");
        }
        const std::string told = RecoverInterruptedSaves(target);
        EXPECT_EQ(told, "A save into the folder " + fs::canonical(target).string() +
                            " was interrupted. It has been undone, as lamedb changed in the folder after it: the "
                            "folder holds what it holds now.");
        const std::map<std::string, std::string> want = {{"lamedb", "the user's lamedb"}, {"readme.txt", "mine"}};
        EXPECT_EQ(Contents(target), want);
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
    }
}

namespace {

// A default access list in the system's binary form: owner rwx, owning
// group rwx, the group `extra` rw-, mask rwx, others r-x.
std::string DefaultAcl(std::uint32_t extra)
{
    std::string acl;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            acl += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        acl += static_cast<char>(tag & 0xFF);
        acl += static_cast<char>(tag >> 8);
        acl += static_cast<char>(perm & 0xFF);
        acl += static_cast<char>(perm >> 8);
        put32(id);
    };
    put32(2);
    entry(0x01, 7, 0xFFFFFFFF); // owner
    entry(0x04, 7, 0xFFFFFFFF); // owning group
    entry(0x08, 6, extra);      // a named group
    entry(0x10, 7, 0xFFFFFFFF); // mask
    entry(0x20, 5, 0xFFFFFFFF); // others
    return acl;
}

std::string AttributeBytes(const fs::path& p, const char* name)
{
    char value[256] = {};
    const ssize_t n = ::lgetxattr(p.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("<none>") : std::string(value, static_cast<std::size_t>(n));
}

} // namespace

TEST_F(SaveStagingWays, SavedFilesGetTheGroupAndAccessListOfANewFileInTheFolder)
{
    // A folder shared by a group: setgid, so that new files take its group,
    // and a default access list that lets a second group write them. The
    // save runs as root and as a member of the group who does not own the
    // folder; by exchange and file by file.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the folder a group and the saving user that group";
    const gid_t shared = 4323, writers = 4324;
    struct Case {
        const char* name;
        bool exchange, asMember;
    };
    const Case cases[] = {{"exchange, root", true, false},
                          {"file by file, root", false, false},
                          {"a member of the group, not the owner", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cftest::ScratchDir tmp;
        fs::permissions(tmp.path(), fs::perms::all);
        const fs::path target = tmp / "shared";
        fs::create_directory(target);
        ASSERT_EQ(::chown(target.c_str(), 0, shared), 0);
        ASSERT_EQ(::chmod(target.c_str(), 02775), 0);
        const std::string acl = DefaultAcl(writers);
        if (::setxattr(target.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0) {
            std::printf("[ SKIPPED  ] %s: this file system keeps no access lists (%s)\n", c.name, std::strerror(errno));
            continue;
        }
        Write(target / "lamedb", "old lamedb");
        // What the system gives a file made in the folder.
        {
            std::FILE* f = std::fopen((target / "probe").c_str(), "wbx");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
        const struct stat probe = StatOf(target / "probe");
        const std::string probeAcl = AttributeBytes(target / "probe", "system.posix_acl_access");
        fs::remove(target / "probe");
        EXPECT_EQ(probe.st_gid, shared);
        EXPECT_NE(probeAcl, "<none>");

        TSaveStaging::RefuseExchange = !c.exchange;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (c.asMember) {
                const gid_t groups[] = {shared};
                if (::setgroups(1, groups) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                    _exit(3);
            }
            try {
                TSaveStaging s(target);
                Write(s.Dir() / "lamedb", "new lamedb");
                Write(s.Dir() / "bouquets.tv", "new list");
                s.Commit(IsSettings);
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
        for (const char* name : {"lamedb", "bouquets.tv"}) {
            SCOPED_TRACE(name);
            const struct stat st = StatOf(target / name);
            EXPECT_EQ(st.st_gid, shared);
            EXPECT_EQ(st.st_mode & 07777, probe.st_mode & 07777);
            EXPECT_EQ(AttributeBytes(target / name, "system.posix_acl_access"), probeAcl);
        }
        EXPECT_EQ(Read(target / "lamedb"), "new lamedb");
        const struct stat folder = StatOf(target);
        EXPECT_EQ(folder.st_mode & 07777, 02775u);
        EXPECT_EQ(folder.st_gid, shared);
        EXPECT_EQ(AttributeBytes(target, "system.posix_acl_default"), acl);
    }
}

TEST_F(SaveStagingWays, TwoSavesIntoOneFolderAtOnceEndAsOneWholeSet)
{
    // The first save is held at its first step; the second starts meanwhile.
    // It gives up with a message when the first takes longer than it waits,
    // and goes after it otherwise. The bouquet files differ, so a mix shows.
    auto isSettings = [](const std::string& n) { return n == "lamedb" || n.rfind("userbouquet.", 0) == 0; };
    for (const bool waitsLongEnough : {false, true}) {
        SCOPED_TRACE(waitsLongEnough ? "the second waits" : "the second gives up");
        cftest::ScratchDir tmp;
        const fs::path target = tmp / "box";
        fs::create_directory(target);
        Write(target / "lamedb", "old lamedb");
        Write(target / "userbouquet.old.tv", "old");
        const fs::path holding = tmp / "first-holds", release = tmp / "release";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TSaveStaging::StepHook = [&](int step) {
                if (step != 1)
                    return;
                Write(holding, "");
                for (int i = 0; i < 1000 && !fs::exists(release); ++i)
                    ::usleep(10000);
            };
            try {
                TSaveStaging s(target);
                Write(s.Dir() / "lamedb", "first lamedb");
                Write(s.Dir() / "userbouquet.first.tv", "first");
                s.Commit([&](const std::string& n) { return n == "lamedb" || n.rfind("userbouquet.", 0) == 0; });
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
        for (int i = 0; i < 1000 && !fs::exists(holding); ++i)
            ::usleep(10000);
        ASSERT_TRUE(fs::exists(holding));
        std::thread releaser;
        if (waitsLongEnough) {
            TSaveStaging::WaitForOtherSaveMs = 10000;
            releaser = std::thread([&] {
                ::usleep(300000);
                Write(release, "");
            });
        } else {
            TSaveStaging::WaitForOtherSaveMs = 200;
        }
        std::string refused;
        try {
            TSaveStaging s(target);
            Write(s.Dir() / "lamedb", "second lamedb");
            Write(s.Dir() / "userbouquet.second.tv", "second");
            s.Commit(isSettings);
        } catch (const ESaveError& e) {
            refused = e.what();
        }
        if (releaser.joinable())
            releaser.join();
        Write(release, "");
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        TSaveStaging::WaitForOtherSaveMs = 5000;
        fs::remove(holding);
        fs::remove(release);
        std::map<std::string, std::string> want;
        if (waitsLongEnough) {
            EXPECT_EQ(refused, "");
            want = {{"lamedb", "second lamedb"}, {"userbouquet.second.tv", "second"}};
        } else {
            EXPECT_EQ(refused, "Another save into the folder " + fs::canonical(target).string() +
                                   " is still running : nothing was saved. Save again when it has finished.");
            want = {{"lamedb", "first lamedb"}, {"userbouquet.first.tv", "first"}};
        }
        EXPECT_EQ(Contents(target), want);
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
    }
}

TEST_F(SaveStagingWays, AFolderThatIsABindMountPointIsSaved)
{
    cftest::ScratchDir tmp;
    const fs::path real = tmp / "real", point = tmp / "point";
    fs::create_directory(real);
    fs::create_directory(point);
    Write(real / "lamedb", "old lamedb");
    Write(real / "readme.txt", "mine");
    if (::mount(real.c_str(), point.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "this machine cannot bind-mount a folder here: " << std::strerror(errno);
    std::string failure;
    try {
        TSaveStaging s(point);
        Write(s.Dir() / "lamedb", "new lamedb");
        s.Commit(IsSettings);
    } catch (const ESaveError& e) {
        failure = e.what();
    }
    const auto seen = Contents(point);
    ::umount2(point.c_str(), MNT_DETACH);
    EXPECT_EQ(failure, "");
    const std::map<std::string, std::string> want = {{"lamedb", "new lamedb"}, {"readme.txt", "mine"}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(Contents(real), want);
    EXPECT_TRUE(Contents(point).empty()) << "unmounted";
}

namespace {

// The area a save of `target` left beside it (there is one at most here).
fs::path AreaBeside(const fs::path& target)
{
    const std::vector<fs::path> areas = StagingAreasOf(target);
    return areas.size() == 1 ? areas[0] : fs::path();
}

} // namespace

TEST_F(SaveStagingWays, ASwapOfSingleFilesKilledAtAnyStepKeepsASettingsFilePutBackByHand)
{
    // Where the folders cannot be exchanged, the save moves the old files
    // aside and the new ones in, one by one. Killed at any step of that,
    // then the user puts his lamedb back into the folder by hand (written
    // over the one there, or copied beside and renamed) before the program
    // starts again: his file stays, byte for byte, and the rest of the folder
    // is one whole set. With the journal in place the save is undone around
    // his file, and he is told so.
    TSaveStaging::RefuseExchange = true;
    const std::map<std::string, std::string> oldSet = {{"lamedb", "old lamedb"},
                                                       {"bouquets.tv", "old list"},
                                                       {"userbouquet.a.tv", "old bouquet"},
                                                       {"readme.txt", "mine"}};
    const std::map<std::string, std::string> newFiles = {
        {"lamedb", "new lamedb"}, {"bouquets.tv", "new list"}, {"userbouquet.b.tv", "new bouquet"}};
    auto replaced = [](const std::string& n) { return n == "lamedb" || n == "bouquets.tv" || n == "userbouquet.a.tv"; };
    const std::string mine = "the user's lamedb, from his backup";
    std::map<std::string, std::string> oldWithMine = oldSet, newWithMine = newFiles;
    oldWithMine["lamedb"] = mine;
    newWithMine["lamedb"] = mine;
    newWithMine["readme.txt"] = "mine";

    auto fill = [&](const fs::path& target) {
        fs::create_directory(target);
        for (const auto& [name, text] : oldSet)
            Write(target / name, text);
    };
    auto save = [&](const fs::path& target) {
        TSaveStaging s(target);
        for (const auto& [name, text] : newFiles)
            Write(s.Dir() / name, text);
        s.Commit(replaced);
    };
    int steps = 0;
    {
        cftest::ScratchDir tmp;
        fill(tmp / "box");
        TSaveStaging::StepHook = [&steps](int) { ++steps; };
        save(tmp / "box");
        TSaveStaging::StepHook = nullptr;
    }
    // The journal, three old files aside, three new ones in, dropping the
    // journal, removing the staging area.
    ASSERT_EQ(steps, 9);

    for (int k = 1; k <= steps; ++k) {
        for (const bool byRename : {false, true}) {
            SCOPED_TRACE("killed at step " + std::to_string(k) + (byRename ? ", put back by rename" : ", written over"));
            cftest::ScratchDir tmp;
            const fs::path target = tmp / "box";
            fill(target);
            const pid_t pid = fork();
            if (pid == 0) {
                TSaveStaging::StepHook = [k](int step) {
                    if (step == k)
                        ::raise(SIGKILL);
                };
                try {
                    save(target);
                } catch (...) {
                }
                _exit(0);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status));
            if (byRename) {
                Write(tmp / "copy", mine);
                fs::rename(tmp / "copy", target / "lamedb");
            } else {
                Write(target / "lamedb", mine);
            }
            const std::string told = RecoverInterruptedSaves(target);
            // Before its journal is in place the save never touched the
            // folder; once the journal is gone, the swap was complete.
            const bool journal = k > 1 && k < steps;
            EXPECT_EQ(told, journal ? "A save into the folder " + fs::canonical(target).string() +
                                          " was interrupted. It has been undone, as lamedb changed in the folder "
                                          "after it: the folder holds what it holds now."
                                    : "");
            EXPECT_EQ(Contents(target), k == steps ? newWithMine : oldWithMine);
            EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1)
                << "no staging area";
        }
    }
}

TEST_F(SaveStagingWays, AFolderMountedAfterASaveDiedIsNeitherMovedNorEntered)
{
    // The save died with its journal written, right before it moved the
    // folder's sub-folder into the new folder and exchanged the two; before
    // the program starts again, a USB stick is mounted on that sub-folder
    // (or another folder bind-mounted there). Nothing moves a mount point:
    // the save is undone, and every file on the stick stays.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount";
    for (const bool bind : {false, true}) {
        SCOPED_TRACE(bind ? "bind mount" : "memory file system");
        cftest::ScratchDir tmp;
        cftest::TTestMounts mounts(fs::canonical(tmp.path()));
        const fs::path target = tmp / "box", outside = tmp / "outside";
        fs::create_directory(target);
        Write(target / "lamedb", "old lamedb");
        Write(target / "readme.txt", "mine");
        fs::create_directory(target / "usb");
        ASSERT_EQ(SaveInChild(target, {{"lamedb", "new lamedb"}},
                              [](int step) {
                                  if (step == 3)
                                      ::raise(SIGKILL);
                              }),
                  -1);
        ASSERT_FALSE(AreaBeside(target).empty());
        if (bind) {
            fs::create_directory(outside);
            Write(outside / "photo.jpg", "jpg");
            if (!mounts.Bind(outside, target / "usb"))
                GTEST_SKIP() << mounts.Why;
        } else {
            if (!mounts.Tmpfs(target / "usb"))
                GTEST_SKIP() << mounts.Why;
            Write(target / "usb" / "photo.jpg", "jpg");
        }
        EXPECT_EQ(RecoverInterruptedSaves(target), "A save into the folder " + fs::canonical(target).string() +
                                                       " was interrupted. It has been undone: the folder holds the "
                                                       "settings it had before.");
        EXPECT_TRUE(IsMountRoot(target / "usb"));
        EXPECT_EQ(Read(target / "usb" / "photo.jpg"), "jpg");
        const std::map<std::string, std::string> want = {{"lamedb", "old lamedb"}, {"readme.txt", "mine"}, {"usb", "<dir>"}};
        EXPECT_EQ(Contents(target), want);
        EXPECT_TRUE(StagingAreasOf(target).empty());
        if (bind) {
            mounts.Unmount(target / "usb");
            EXPECT_EQ(Contents(outside), (std::map<std::string, std::string>{{"photo.jpg", "jpg"}}));
        }
    }
}

TEST_F(SaveStagingWays, AFolderThatCannotGoBackIntoTheFolderStaysWithTheJournalAndTheUserIsToldWhere)
{
    // A folder made in the settings folder while the save ran (after it
    // looked at what to carry over) is in the old folder when the two are
    // exchanged; the save died right then. Before the next start a stick is
    // mounted on it there. The recovery completes the save but cannot move
    // that folder back: it leaves it, and the staging area with its journal,
    // where they are and says where; once the stick is out, the next start
    // moves the folder back and removes the rest.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount";
    cftest::ScratchDir tmp;
    cftest::TTestMounts mounts(fs::canonical(tmp.path()));
    const fs::path target = tmp / "box";
    fs::create_directory(target);
    Write(target / "lamedb", "old lamedb");
    Write(target / "readme.txt", "mine");
    ASSERT_EQ(SaveInChild(target, {{"lamedb", "new lamedb"}},
                          [&](int step) {
                              if (step == 3) {
                                  fs::create_directory(target / "late");
                                  Write(target / "late" / "note", "late");
                              }
                              if (step == 4)
                                  ::raise(SIGKILL);
                          }),
              -1);
    const fs::path area = AreaBeside(target);
    ASSERT_FALSE(area.empty());
    const fs::path stuck = area / "new" / "late";
    ASSERT_TRUE(fs::is_directory(stuck)) << "the old folder, exchanged, holds it";
    if (!mounts.Tmpfs(stuck))
        GTEST_SKIP() << mounts.Why;
    Write(stuck / "photo.jpg", "jpg");

    const std::string completed = "A save into the folder " + fs::canonical(target).string() +
                                  " was interrupted. It has now been completed: the folder holds the settings that "
                                  "were being saved.";
    EXPECT_EQ(RecoverInterruptedSaves(target),
              completed + "\nA save into the folder " + fs::canonical(target).string() +
                  " left entries behind that were not its own to remove (a mount point, a folder that cannot be "
                  "moved back) : they are kept where they are:\n" +
                  stuck.string());
    EXPECT_EQ(Read(stuck / "photo.jpg"), "jpg");
    EXPECT_TRUE(fs::exists(area / "exchange")) << "the journal stays while the folder is there";
    EXPECT_EQ(Contents(target), (std::map<std::string, std::string>{{"lamedb", "new lamedb"}, {"readme.txt", "mine"}}));

    mounts.Unmount(stuck);
    EXPECT_EQ(RecoverInterruptedSaves(target), completed);
    EXPECT_EQ(Contents(target), (std::map<std::string, std::string>{
                                    {"lamedb", "new lamedb"}, {"readme.txt", "mine"}, {"late", "<dir>"}}));
    EXPECT_EQ(Read(target / "late" / "note"), "late");
    EXPECT_TRUE(StagingAreasOf(target).empty());
}
