/*
 * Tests of how the receiver link fails: a refused port, a rejected password, a silent or hanging
 * server, a refused listing or upload, a failing save, a web interface that refuses the password,
 * and a file this computer cannot store. A test loads a small set, starts a Receiver whose FTP or
 * web side is told how to misbehave, and builds a link with MakeLink. It then runs Read or Write
 * and expects false. It checks what was logged or put in ui.Errors, and, test by test, that no
 * transfer folder is left and that the set in the editor, with its Enigma version, is as before.
 */
#include "LinkFixture.h"

#include <chrono>

namespace {

// Gives the receiver an Enigma 2.4 lamedb, a TV list and two user bouquet files. A read then has
// several files to download, and a failed upload can be shown to leave the old bouquet files in
// place.
void FillWithTwoBouquets(const Receiver& r)
{
    WriteText(r.root / "etc/enigma2/lamedb", "eDVB services /4/\n");
    WriteText(r.root / "etc/enigma2/bouquets.tv", "#NAME tv\n");
    WriteText(r.root / "etc/enigma2/userbouquet.dbe00.tv", "#NAME Sport\n");
    WriteText(r.root / "etc/enigma2/userbouquet.dbe01.tv", "#NAME News\n");
}

// Connection failures log ConnectMsg; a rejected login logs LoginMsg. WrongPassword checks that
// the second is logged without the first.
const char* const ConnectMsg =
    "Could not connect to receiver. Check IP Address,network settings and status of receiver";
const char* const LoginMsg = "Could not login to receiver. Check username and password";

} // namespace

class LinkFaults : public LinkTestBase {
protected:
    // Whatever the user had loaded stays as it was.
    void ExpectSetUntouched()
    {
        // An empty OpenedDir shows the host was never asked to open a transfer folder. Version 4
        // and one service are exactly what LoadSomething sets, so any load would change them.
        EXPECT_EQ(host.OpenedDir, "");
        EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
        EXPECT_EQ(LoadedSet.Services.size(), 1u);
    }
    // Called before the link runs, so that ExpectSetUntouched can tell a load from a failure that
    // left the editor alone.
    void LoadSomething()
    {
        LoadedSet.Services.resize(1);
        SetEnigmaVer(4);
    }
};

TEST_F(LinkFaults, RefusedPort)
{
    LoadSomething();
    Receiver r;
    TY_PROFILES p = r.Profile(3);
    RefusedPort refused;
    // Both Read and Write fail at the connection. Saves staying 0 shows that Write gives up before
    // asking the host to save the set.
    p.FtpPort = refused.port();
    auto link = MakeLink(p);
    EXPECT_FALSE(link->Read());
    EXPECT_TRUE(Logged(*link, ConnectMsg));
    EXPECT_FALSE(link->Write());
    EXPECT_EQ(host.Saves, 0);
    EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
    ExpectSetUntouched();
}

TEST_F(LinkFaults, WrongPassword)
{
    LoadSomething();
    ReceiverOptions o;
    o.profilePassword = "guess";
    Receiver r(o);
    auto link = MakeLink(r.Profile(3));
    EXPECT_FALSE(link->Read());
    EXPECT_TRUE(Logged(*link, LoginMsg));
    EXPECT_FALSE(Logged(*link, ConnectMsg));
    // After a refused login the FTP connection must not stay open for the Write that follows.
    EXPECT_FALSE(link->FTP.Connected());
    EXPECT_FALSE(link->Write());
    EXPECT_EQ(host.Saves, 0);
    ExpectSetUntouched();
}

TEST_F(LinkFaults, ServerThatNeverAnswersIsBoundedByTheTimeout)
{
    LoadSomething();
    Receiver r;
    TY_PROFILES p = r.Profile(3);
    SilentListener silent;
    p.FtpPort = silent.port();
    auto link = MakeLink(p);
    // With a short read timeout, a server that accepts the connection but never answers must end
    // the read well within the 5 second bound checked below.
    link->Timeouts.FtpRead = 300;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(link->Read());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
    EXPECT_TRUE(Logged(*link, ConnectMsg));
    ExpectSetUntouched();
}

TEST_F(LinkFaults, ServerThatStopsAnsweringDuringTheReadFailsTheRead)
{
    LoadSomething();
    ReceiverOptions o;
    // The server goes silent on every file download, so the read stops at the timeout and logs
    // "Read timed out".
    o.ftpArgs = {"--hang", "RETR"};
    Receiver r(o);
    FillWithTwoBouquets(r);
    auto link = MakeLink(r.Profile(3));
    link->Timeouts.FtpRead = 300;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(link->Read());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
    EXPECT_TRUE(Logged(*link, "Read timed out"));
    EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
    EXPECT_EQ(host.OpenedDir, "");
    EXPECT_EQ(LoadedSet.Services.size(), 1u);
}

TEST_F(LinkFaults, FailedListingKeepsTheDialogOpen)
{
    LoadSomething();
    ReceiverOptions o;
    // Only the listing fails. The log still names lamedb, which shows the other entries were
    // fetched before the read was failed and the folder removed.
    o.ftpArgs = {"--fail", "NLST"};
    Receiver r(o);
    FillWithTwoBouquets(r);
    auto link = MakeLink(r.Profile(3));
    EXPECT_FALSE(link->Read());
    EXPECT_TRUE(Logged(*link, "550 Listing refused."));
    // The other entries were still fetched (and then cleaned up).
    EXPECT_TRUE(Logged(*link, "/etc/enigma2/lamedb"));
    EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
    EXPECT_EQ(LoadedSet.Services.size(), 1u);
}

TEST_F(LinkFaults, FailedUploadKeepsTheReceiversBouquetsAndTheUnsavedMark)
{
    ReceiverOptions o;
    // satellites.xml is sent to etc/tuxbox, which is read-only here, so its upload is refused
    // while the other files may go through.
    o.ftpArgs = {"--readonly", "etc/tuxbox"};
    Receiver r(o);
    FillWithTwoBouquets(r);
    LoadedSet.Services.resize(1);
    SetEnigmaVer(4);
    LoadedSet.Modified = true;
    // The files the host's save writes into the transfer folder; the satellites.xml entry is the
    // one the receiver will refuse.
    host.SaveFiles = {{"lamedb", "new"}, {"bouquets.tv", "#NAME tv\n"}, {"satellites.xml", "<satellites/>"}};
    auto link = MakeLink(r.Profile(3));
    EXPECT_FALSE(link->Write());
    EXPECT_EQ(ui.Errors, std::vector<std::string>{"Please retry sending settings to your receiver\nYour receiver still "
                                                  "holds its previous settings.\nThe receiver refused satellites.xml: "
                                                  "550 Not enough privileges."});
    EXPECT_TRUE(Logged(*link, "satellites.xml -> errore sending file to your receiver"));
    // The old bouquets are still there; no reload was asked for.
    EXPECT_TRUE(fs::exists(r.root / "etc/enigma2/userbouquet.dbe00.tv"));
    EXPECT_TRUE(fs::exists(r.root / "etc/enigma2/userbouquet.dbe01.tv"));
    // No web request means no reload was sent after the failed upload, and Modified stays true
    // because the send did not stand.
    EXPECT_TRUE(r.WebRequests().empty());
    EXPECT_TRUE(LoadedSet.Modified);
    EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
    EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
}

TEST_F(LinkFaults, SaveFailureUploadsNothing)
{
    Receiver r;
    FillWithTwoBouquets(r);
    LoadedSet.Services.resize(1);
    SetEnigmaVer(4);
    LoadedSet.Modified = true;
    // The host's save throws with "Disk full". Nothing reaches the receiver, whose lamedb keeps
    // its old text.
    host.SaveThrows = true;
    auto link = MakeLink(r.Profile(3));
    EXPECT_FALSE(link->Write());
    EXPECT_TRUE(Logged(*link, "Disk full"));
    EXPECT_EQ(ui.Errors, std::vector<std::string>{"Please retry sending settings to your receiver\nYour receiver still "
                                                  "holds its previous settings.\nThe settings could not be written "
                                                  "for sending: Disk full"});
    EXPECT_EQ(ReadText(r.root / "etc/enigma2/lamedb"), "eDVB services /4/\n");
    EXPECT_TRUE(fs::exists(r.root / "etc/enigma2/userbouquet.dbe00.tv"));
    EXPECT_TRUE(LoadedSet.Modified);
}

TEST_F(LinkFaults, WebInterfaceRefusingThePasswordEndsInTheReloadMessage)
{
    // FTP takes the password, the web interface does not (HTTP 401).
    ReceiverOptions o;
    Receiver r(o);
    LoadedSet.Services.resize(1);
    SetEnigmaVer(2);
    host.SaveFiles = {{"services", "x"}, {"bouquets", "y"}};
    // A second receiver, with a different password, is used only for its web port. The files go by
    // FTP to r, which takes the password, while the message and reload go to web401, which answers
    // 401.
    Receiver web401(ReceiverOptions().Password("other"));
    TY_PROFILES p = r.Profile(1);
    p.HttpPort = web401.web->port();
    auto link = MakeLink(p);
    EXPECT_FALSE(link->Write());
    EXPECT_EQ(ui.Errors, std::vector<std::string>{"Some errors occours sending reload command : reboot the receiver"});
    // The message before was refused, so no reload request followed.
    auto req = web401.WebRequests();
    ASSERT_EQ(req.size(), 1u);
    // Only the message request was made, and it starts with /cgi-bin/xmessage?.
    EXPECT_EQ(req[0].rfind("/cgi-bin/xmessage?", 0), 0u);
    // The files did arrive: the set is saved on the receiver.
    EXPECT_EQ(ReadText(r.root / "var/tuxbox/config/enigma/services"), "x");
    // The files reached the receiver, so the set counts as saved even though the reload failed.
    EXPECT_FALSE(LoadedSet.Modified);
}

TEST_F(LinkFaults, FailedReadKeepsTheVersionOfTheLoadedSet)
{
    LoadSomething(); // an Enigma 2.4 set is loaded
    Receiver r(ReceiverOptions().Ftp({"--fail", "NLST"}));
    WriteText(r.root / "var/tuxbox/config/enigma/services", "s");
    WriteText(r.root / "var/tuxbox/config/enigma/bouquets", "b");
    // Reading an Enigma 1 receiver would switch the format. Because the read fails, the loaded set
    // keeps version 4 and the lamedb file name.
    auto link = MakeLink(r.Profile(1)); // reading an Enigma 1 receiver
    EXPECT_FALSE(link->Read());
    EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
    EXPECT_EQ(LoadedSet.ServicesFileName, "lamedb");
}

TEST_F(LinkFaults, ReceiverLostAtTheLastDownloadFailsTheRead)
{
    LoadSomething();
    // The server hangs only on the download of the last bouquet file, after every other file has
    // arrived.
    Receiver r(ReceiverOptions().Ftp({"--hang-retr-of", "userbouquet.dbe01.tv"}));
    FillWithTwoBouquets(r);
    auto link = MakeLink(r.Profile(3));
    link->Timeouts.FtpRead = 300;
    EXPECT_FALSE(link->Read());
    // Everything before it arrived; the read still counts as failed.
    EXPECT_TRUE(Logged(*link, "/etc/enigma2/userbouquet.dbe01.tv"));
    // The last log line is not about that file, so the failure comes after its entry.
    EXPECT_EQ(link->LogLines().back().find("/etc/enigma2/userbouquet.dbe01.tv"), std::string::npos);
    EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
    EXPECT_EQ(host.OpenedDir, "");
}

TEST_F(LinkFaults, AFileThisComputerCannotStoreFailsTheReadAndTheRestStillComes)
{
    // The transfer folder cannot take lamedb (a folder stands where its
    // partial download goes); the receiver did nothing wrong.
    LoadSomething();
    Receiver r;
    FillWithTwoBouquets(r);
    auto link = MakeLink(r.Profile(3));
    std::string folder;
    // Runs while the link processes messages. The first time TempDir is set, it puts a directory
    // where lamedb's partial download would go, so that file alone cannot be created locally.
    ui.OnProcessMessages = [&] {
        if (folder.empty() && !link->TempDir.empty()) {
            folder = link->TempDir;
            fs::create_directory(fs::path(folder) / "lamedb.cfpart");
        }
    };
    EXPECT_FALSE(link->Read());
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(ui.Errors, std::vector<std::string>{"The settings could not be read from your receiver.\n"
                                                  "/etc/enigma2/lamedb could not be stored on this computer: "
                                                  "Cannot create " + folder + "/lamedb\n"
                                                  "The settings in the editor are unchanged."});
    // The conversation stayed in step: the files after it still came.
    EXPECT_TRUE(Logged(*link, "/etc/enigma2/userbouquet.dbe01.tv"));
    EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
    ExpectSetUntouched();
}
