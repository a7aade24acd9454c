// One send at a time per receiver: two programs sending at once never break
// it, a live send makes the other wait (and at length refuse), a lock a dead
// send left is taken over once it has been still for the stale time (at once
// when it was this program's own), and a send whose lock was taken from it
// never reports success.

#include "SendFixture.h"

#include <atomic>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

double SecondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A lock of another program on the receiver, as its journal stands.
void WriteForeignLock(const Receiver& r, const std::string& id, long beat, const std::string& phase,
                      const std::vector<std::string>& files)
{
    const fs::path lock = r.root / "etc/enigma2/.chanforge-lock";
    fs::create_directories(lock);
    std::string journal = "Chanforge send\nid " + id + "\nholder other-host, process 42\nbeat " +
                          std::to_string(beat) + "\nphase " + phase + "\n";
    for (const auto& f : files)
        journal += "file " + f + "\n";
    // Written aside and renamed, as an FTP server puts a whole file.
    WriteText(lock / "journal.part", journal);
    fs::rename(lock / "journal.part", lock / "journal");
    WriteText(lock / ("owner-" + id), "");
}

class LinkSendLock : public SendTestBase {};

} // namespace

TEST_F(LinkSendLock, TwoSendsStartedTogetherLeaveOneWholeSet)
{
    // Two programs, each with a set of its own: the multisat set (A) and the
    // receiver's own set with a lamedb and satellites.xml of its own (B).
    TFiles setB = ReadSet(cftest::RealSet("enigma2-v4-astra-bouquets"));
    setB["lamedb"] += "# sent by B\n";
    setB["satellites.xml"] = "<satellites b=\"1\"/>\n";
    setB["blacklist"] = setB["whitelist"] = ""; // as a save writes them for this format
    TFiles receiverB;
    for (const auto& [name, text] : setB)
        receiverB[(name == "satellites.xml" ? "etc/tuxbox/" : "etc/enigma2/") + name] = text;
    receiverB["etc/tuxbox/terrestrial.xml"] = "<locations old=\"1\"/>\n";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A slow receiver: each send takes long enough that the two meet.
        Receiver r(ReceiverOptions().Ftp({"--slow-stor", "15"}));
        FillOld(r);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (int who = 0; who < 2; ++who) {
            children[who] = fork();
            if (children[who] == 0) {
                close(go[1]);
                char c;
                if (read(go[0], &c, 1) != 1)
                    _exit(3);
                host.SaveFiles = who == 0 ? host.SaveFiles : setB;
                auto link = Link(r);
                const bool ok = link->Write();
                const auto end = std::chrono::steady_clock::now().time_since_epoch().count();
                std::ofstream out(program / ("result-" + std::to_string(who)));
                out << (ok ? "ok" : "failed") << "\n" << end << "\n";
                for (const auto& e : ui.Errors)
                    out << e << "\n";
                for (const auto& line : link->LogLines())
                    out << line << "\n";
                out.close();
                _exit(0);
            }
        }
        close(go[0]);
        ASSERT_EQ(write(go[1], "go", 2), 2);
        close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::vector<std::string> result[2];
        for (int who = 0; who < 2; ++who)
            result[who] = cftest::ReadLines(program / ("result-" + std::to_string(who)));
        ASSERT_GE(result[0].size(), 2u);
        ASSERT_GE(result[1].size(), 2u);
        // The second waited for the first, then sent: both succeed and the
        // receiver holds the set of the one that finished last, whole.
        EXPECT_EQ(result[0][0], "ok") << result[0][2];
        EXPECT_EQ(result[1][0], "ok") << result[1][2];
        const bool aLast = std::stoll(result[0][1]) > std::stoll(result[1][1]);
        EXPECT_TRUE(Same(ReceiverFiles(r), aLast ? newFiles : receiverB));
        const auto waited = [&](int who) {
            return std::find_if(result[who].begin(), result[who].end(), [](const std::string& l) {
                       return l.rfind("Another program is sending settings to your receiver (", 0) == 0 &&
                              l.ends_with("): waiting for it to finish");
                   }) != result[who].end();
        };
        EXPECT_TRUE(waited(aLast ? 0 : 1));
        EXPECT_FALSE(waited(aLast ? 1 : 0));
        // Neither removed the other's files as left by an interrupted send.
        for (int who = 0; who < 2; ++who)
            for (const auto& line : result[who])
                EXPECT_EQ(line.find("left by an interrupted send"), std::string::npos) << line;
    }
}

TEST_F(LinkSendLock, ASendThatStaysAliveMakesTheOtherWaitAndThenRefuse)
{
    Receiver r;
    FillOld(r);
    WriteForeignLock(r, "a1b2c3d4", 1, "upload", {"/etc/enigma2/lamedb"});
    std::atomic<bool> stop{false};
    std::thread alive([&] {
        for (long beat = 2; !stop; ++beat) {
            WriteForeignLock(r, "a1b2c3d4", beat, "upload", {"/etc/enigma2/lamedb"});
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    auto link = Link(r);
    link->LockTimes.MaxWait = 2500;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(link->Write());
    const double waited = SecondsSince(t0);
    stop = true;
    alive.join();
    EXPECT_GE(waited, 2.5);
    EXPECT_EQ(ui.Errors, std::vector<std::string>{"Another program is sending settings to your receiver "
                                                  "(other-host, process 42). Nothing was sent: please retry when "
                                                  "it has finished."});
    // The other send's lock and the receiver's set are as they were.
    TFiles expected = oldFiles;
    expected["etc/enigma2/.chanforge-lock"] = "<folder>";
    EXPECT_TRUE(Same(ReceiverFiles(r), expected));
    EXPECT_TRUE(fs::exists(r.root / "etc/enigma2/.chanforge-lock/owner-a1b2c3d4"));
    EXPECT_TRUE(LoadedSet.Modified);
}

TEST_F(LinkSendLock, ALockADeadSendLeftIsTakenOverOnceItHasBeenStill)
{
    // A send that died while uploading (its journal names its files and one
    // of its temporaries is there), and one that died before it wrote any
    // journal at all.
    for (bool journal : {true, false}) {
        SCOPED_TRACE(journal ? "with a journal" : "an empty lock folder");
        Receiver r;
        FillOld(r);
        if (journal) {
            WriteForeignLock(r, "dead0001", 7, "upload", {"/etc/enigma2/userbouquet.x.tv", "/etc/enigma2/lamedb"});
            WriteText(r.root / "etc/enigma2/lamedb.chanforge-new-dead0001", "half a lamedb");
        } else {
            fs::create_directories(r.root / "etc/enigma2/.chanforge-lock");
        }
        ui.Errors.clear();
        auto link = Link(r);
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_TRUE(link->Write());
        EXPECT_GE(SecondsSince(t0), 1.5); // the stale time of these tests
        EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
        EXPECT_TRUE(Logged(*link, std::string("A send of ") +
                                      (journal ? "other-host, process 42" : "a program that did not say who it is") +
                                      " to your receiver was cut short and left its lock: what it left is settled "
                                      "now"));
        EXPECT_TRUE(Same(ReceiverFiles(r), newFiles));
    }
}

TEST_F(LinkSendLock, ALockThisProgramLeftIsTakenOverAtOnce)
{
    // The receiver dies between the renames; when it is back, the same
    // window sends again and does not wait the stale time for its own lock.
    Receiver r(ReceiverOptions().Ftp({"--die-after-rnto", "40"}));
    FillOld(r);
    auto link = Link(r);
    link->LockTimes.StaleAfter = 60000;
    EXPECT_FALSE(link->Write());
    ASSERT_TRUE(fs::is_directory(r.root / "etc/enigma2/.chanforge-lock"));
    Restart(r);
    Session.Profiles[0] = r.Profile(3); // it came back on another port
    ui.Errors.clear();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(link->Write());
    EXPECT_LT(SecondsSince(t0), 20.0);
    EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
    EXPECT_TRUE(Same(ReceiverFiles(r), newFiles));
}

TEST_F(LinkSendLock, ASendWhoseLockIsTakenFromItNeverReportsSuccess)
{
    // While the files take their places, another program takes the lock as
    // stale (it renames the lock folder away and makes its own).
    Receiver r;
    FillOld(r);
    int served = 0;
    ui.OnProcessMessages = [&] {
        // 83 uploads, 83 sizes asked, then the renames: ten files in.
        if (++served != 83 + 83 + 10)
            return;
        const fs::path s = r.root / "etc/enigma2";
        fs::rename(s / ".chanforge-lock", s / ".chanforge-lock.stale-other");
        WriteForeignLock(r, "0the4send", 1, "upload", {});
    };
    auto link = Link(r);
    EXPECT_FALSE(link->Write());
    EXPECT_EQ(ui.Errors, std::vector<std::string>{Retry + "\nAnother program took the receiver over during this "
                                                          "send: it settles what this send left."});
    EXPECT_TRUE(LoadedSet.Modified);
    // The other program's lock is its own still.
    EXPECT_TRUE(fs::exists(r.root / "etc/enigma2/.chanforge-lock/owner-0the4send"));
}

TEST_F(LinkSendLock, AReadLongerThanTheStaleTimeKeepsTheReceiverFromASend)
{
    // A slow receiver: the Read of its 12 files takes about 5 s, more than
    // three times the stale time of these tests.
    Receiver r(ReceiverOptions().Ftp({"--slow-retr", "400"}));
    FillOld(r);
    const fs::path lockFolder = r.root / "etc/enigma2/.chanforge-lock";
    const auto runChild = [&](bool reads) {
        const pid_t child = fork();
        if (child == 0) {
            LoadedSet.Modified = !reads; // nothing to ask before the read
            auto link = Link(r);
            const bool ok = reads ? link->Read() : link->Write();
            const auto end = std::chrono::steady_clock::now().time_since_epoch().count();
            if (reads && ok)
                fs::copy(link->TempDir, program / "read-got", fs::copy_options::recursive);
            std::ofstream out(program / (reads ? "result-read" : "result-write"));
            out << (ok ? "ok" : "failed") << "\n" << end << "\n";
            for (const auto& e : ui.Errors)
                out << e << "\n";
            for (const auto& line : link->LogLines())
                out << line << "\n";
            out.close();
            _exit(0);
        }
        return child;
    };
    const pid_t reader = runChild(true);
    // The send starts once the Read holds the receiver.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::is_directory(lockFolder) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool readHeld = fs::is_directory(lockFolder);
    const pid_t writer = runChild(false);
    for (pid_t child : {reader, writer}) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_TRUE(readHeld) << "the Read never took the receiver";
    const auto read = cftest::ReadLines(program / "result-read");
    const auto write = cftest::ReadLines(program / "result-write");
    ASSERT_GE(read.size(), 2u);
    ASSERT_GE(write.size(), 2u);
    EXPECT_EQ(read[0], "ok") << read[2];
    EXPECT_EQ(write[0], "ok") << write[2];
    // The Read loaded the receiver's old set whole, none of the sent one.
    TFiles oldByName;
    for (const auto& [path, text] : oldFiles)
        oldByName[fs::path(path).filename().string()] = text;
    EXPECT_TRUE(Same(ReadSet(program / "read-got"), oldByName));
    // The send waited for the Read, did not take its lock over as a dead
    // send's, and ended after it with the new set whole on the receiver.
    const auto logged = [&](const std::string& start, const std::string& end) {
        return std::find_if(write.begin(), write.end(), [&](const std::string& l) {
                   return l.rfind(start, 0) == 0 && l.ends_with(end);
               }) != write.end();
    };
    EXPECT_TRUE(logged("Another program is sending settings to your receiver (", "): waiting for it to finish"));
    EXPECT_FALSE(logged("A send of ", "was cut short and left its lock: what it left is settled now"));
    EXPECT_GT(std::stoll(write[1]), std::stoll(read[1]));
    EXPECT_TRUE(Same(ReceiverFiles(r), newFiles));
}
