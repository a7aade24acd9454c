// A send killed part way (the sending program itself, with SIGKILL) leaves
// its lock, its journal and whatever it had set aside. The next Read settles
// that first, as the next Write does, and loads one set whole, never the
// half-sent one; the Write after it sends whole; and the question before a
// Write about files the set lacks compares with the receiver as it stands
// once settled.

#include "SendFixture.h"
#include "link/TransferFolder.h"

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class LinkSettleFirst : public SendTestBase {
protected:
    // A receiver whose server swallows the command `hangAt` ("RNTO:86":
    // rename 87) and says so in the mark file.
    ReceiverOptions HangingAt(const std::string& hangAt) const
    {
        return ReceiverOptions().Ftp({"--hang-at", hangAt, "--hang-mark", Mark().string()});
    }
    fs::path Mark() const { return program / "hung"; }

    // A Write in a program of its own, killed while the receiver holds the
    // command it waits for. Gives the killed program's process id.
    pid_t KillSendWhereItHangs(const Receiver& r)
    {
        fs::remove(Mark());
        const pid_t child = fork();
        if (child == 0) {
            auto link = Link(r);
            link->Write();
            _exit(0);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(Mark()) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(fs::exists(Mark())) << "the send never reached the point";
        return child;
    }

    static std::string SettledLine(pid_t killed)
    {
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        return "A send of " + std::string(host) + ", process " + std::to_string(killed) +
               " to your receiver was cut short and left its lock: what it left is settled now";
    }
};

} // namespace

TEST_F(LinkSettleFirst, ASendKilledAnywhereIsSettledByTheNextReadAndTheWriteAfterIt)
{
    // Of the 83 files: killed while the eleventh goes up; with bouquets.tv
    // set aside and the new one not yet in its place (rename 87); with
    // lamedb set aside (rename 89); and with every file in its place, while
    // the old copies are removed (the first removal).
    struct Point {
        const char* what;
        const char* hangAt;
        bool newSetStands;
    };
    for (const Point& p : {Point{"while uploading", "STOR:10", false},
                           Point{"bouquets.tv set aside", "RNTO:86", false},
                           Point{"lamedb set aside", "RNTO:88", false},
                           Point{"every file in its place", "DELE:0", true}}) {
        SCOPED_TRACE(p.what);
        Receiver r(HangingAt(p.hangAt));
        FillOld(r);
        const pid_t killed = KillSendWhereItHangs(r);
        ASSERT_TRUE(fs::is_directory(r.root / "etc/enigma2/.chanforge-lock"));
        if (std::string(p.hangAt) == "RNTO:86") {
            ASSERT_FALSE(fs::exists(r.root / "etc/enigma2/bouquets.tv"));
        }

        // The Read settles first and loads one set whole.
        ui.Errors.clear();
        host.OpenedFiles.clear();
        LoadedSet.Modified = false; // nothing to ask before the read
        auto reader = Link(r);
        ASSERT_TRUE(reader->Read()) << ui.Errors.front();
        EXPECT_TRUE(ui.Errors.empty());
        EXPECT_TRUE(Logged(*reader, SettledLine(killed)));
        // The receiver as it reads it: the old set, or the new one with the
        // old bouquet files it no longer names (the dead send did not get
        // to remove them).
        TFiles stands = oldFiles;
        if (p.newSetStands)
            for (const auto& [name, text] : newFiles)
                stands[name] = text;
        EXPECT_TRUE(Same(ReceiverFiles(r), stands));
        ExpectReadable(r);
        OpenTransferFolder(host, reader->TempDir);
        std::vector<std::string> names;
        for (const auto& [path, text] : stands)
            names.push_back(fs::path(path).filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(host.OpenedFiles, names);
        EXPECT_EQ(host.OpenedLamedb, stands.at("etc/enigma2/lamedb"));

        // The Write after it sends the new set whole.
        LoadedSet.Modified = true;
        auto writer = Link(r);
        EXPECT_TRUE(writer->Write());
        EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
        EXPECT_TRUE(ui.Questions.empty());
        EXPECT_TRUE(Same(ReceiverFiles(r), newFiles));
    }
}

TEST_F(LinkSettleFirst, TheQuestionBeforeAWriteComparesWithTheReceiverAsSettled)
{
    // The dead send had set the receiver's bouquets.tv aside; the set in the
    // editor was loaded without a TV list. Settled, the receiver has its
    // bouquets.tv again, which the set would replace with nothing.
    Receiver r(HangingAt("RNTO:86"));
    FillOld(r);
    KillSendWhereItHangs(r);
    ASSERT_FALSE(fs::exists(r.root / "etc/enigma2/bouquets.tv"));
    LoadedSet.FolderLoaded = true;
    LoadedSet.LoadedFiles.TvList = false;
    LoadedSet.LoadedFiles.RadioList = LoadedSet.LoadedFiles.BlackList = LoadedSet.LoadedFiles.WhiteList = true;
    ui.Answer = false;
    auto link = Link(r);
    EXPECT_FALSE(link->Write());
    EXPECT_EQ(ui.Questions,
              std::vector<std::string>{"These files were missing or could not be read when the settings were loaded:"
                                       "\nbouquets.tv (missing)\nWhat they hold is not in the settings you are "
                                       "sending, which replace those of your receiver. Send anyway ?"});
    EXPECT_TRUE(ui.Errors.empty());
    // Nothing was sent; the receiver holds its own set, settled and whole,
    // and no lock.
    EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
}

TEST_F(LinkSettleFirst, AReadRefusesAReceiverItCannotSettleOrThatAnotherSendHolds)
{
    const std::string failed = "The settings could not be read from your receiver.\n";
    const std::string unchanged = "\nThe settings in the editor are unchanged.";
    {
        SCOPED_TRACE("the old bouquets.tv cannot be put back");
        Receiver r(HangingAt("RNTO:86"));
        FillOld(r);
        KillSendWhereItHangs(r);
        // The receiver comes back refusing to rename or give the kept copy.
        r.ftp = std::make_unique<cftest::Peer>(
            "ftp_peer.py", std::vector<std::string>{"--root", r.root.path().string(), "--user", "root", "--password",
                                                    "secret", "--deny", "RNFR:bouquets.tv.chanforge-old-*", "--deny",
                                                    "RETR:bouquets.tv.chanforge-old-*"});
        LoadedSet.Modified = false;
        auto link = Link(r);
        EXPECT_FALSE(link->Read());
        ASSERT_EQ(ui.Errors.size(), 1u);
        const std::string prefix = failed + "A send to your receiver was cut short, and what it left could not be put "
                                            "back in order. Its previous files are kept on it as:\n"
                                            "/etc/enigma2/bouquets.tv.chanforge-old-";
        EXPECT_EQ(ui.Errors[0].rfind(prefix, 0), 0u) << ui.Errors[0];
        EXPECT_TRUE(ui.Errors[0].ends_with(unchanged)) << ui.Errors[0];
        EXPECT_EQ(host.OpenedDir, "") << "nothing was loaded";
        // What the receiver holds: its lists and lamedb as they were but for
        // bouquets.tv, which stands aside under its kept name.
        TFiles after = WithoutTemporaries(ReceiverFiles(r));
        EXPECT_FALSE(after.count("etc/enigma2/bouquets.tv"));
        EXPECT_EQ(after.at("etc/enigma2/lamedb"), oldFiles.at("etc/enigma2/lamedb"));
        EXPECT_EQ(after.at("etc/enigma2/bouquets.radio"), oldFiles.at("etc/enigma2/bouquets.radio"));
    }
    {
        SCOPED_TRACE("another send is alive");
        ui.Errors.clear();
        Receiver r;
        FillOld(r);
        const fs::path lock = r.root / "etc/enigma2/.chanforge-lock";
        std::atomic<bool> stop{false};
        std::thread alive([&] {
            for (long beat = 1; !stop; ++beat) {
                WriteText(lock / "journal.part", "Chanforge send\nid a1b2c3d4\nholder other-host, process 42\nbeat " +
                                                     std::to_string(beat) + "\nphase upload\n");
                fs::rename(lock / "journal.part", lock / "journal");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        WriteText(lock / "owner-a1b2c3d4", "");
        auto link = Link(r);
        link->LockTimes.MaxWait = 1500;
        EXPECT_FALSE(link->Read());
        stop = true;
        alive.join();
        EXPECT_EQ(ui.Errors, std::vector<std::string>{failed + "Another program is sending settings to your receiver "
                                                               "(other-host, process 42): please retry when it has "
                                                               "finished." + unchanged});
        TFiles expected = oldFiles;
        expected["etc/enigma2/.chanforge-lock"] = "<folder>";
        EXPECT_TRUE(Same(ReceiverFiles(r), expected)) << "the other send's lock and the receiver's set stay";
        EXPECT_EQ(host.OpenedDir, "");
    }
}
