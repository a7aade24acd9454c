// Sending a real set to a receiver whose FTP server dies part way: after an
// upload, inside a file, during the renames; that refuses renames; whose disk
// is full; that stalls. Afterwards the receiver's folders hold the old set or
// the new set byte for byte, and the message says which.

#include "LinkFixture.h"

#include <chrono>
#include <cstring>

namespace {

using TFiles = std::map<std::string, std::string>;

const std::string Retry = "Please retry sending settings to your receiver";
const std::string StillOld = Retry + "\nYour receiver still holds its previous settings.";
const std::string MaybePart =
    Retry + "\nYour receiver may hold only part of the new settings: send them again before restarting it.";
const char* const TempSuffix = ".chanforge-new";
const std::string LostWhile = "\nThe connection to the receiver was lost while sending ";

// The order a set goes up and takes its place on the receiver: bouquet
// files (by name), satellites.xml, the lock lists, the bouquet lists,
// lamedb last. The real multisat set has 77 bouquet files.
std::string SentAt(int n)
{
    static const std::vector<std::string> tail{"satellites.xml", "blacklist", "whitelist", "bouquets.radio",
                                               "bouquets.tv", "lamedb"};
    if (n >= 77)
        return tail.at(static_cast<std::size_t>(n - 77));
    std::vector<std::string> bouquets;
    for (const auto& e : fs::directory_iterator(cftest::RealSet("enigma2-v4-multisat")))
        if (e.path().filename().string().rfind("userbouquet.", 0) == 0)
            bouquets.push_back(e.path().filename().string());
    std::sort(bouquets.begin(), bouquets.end());
    return bouquets.at(static_cast<std::size_t>(n));
}

// The files of a folder; a folder in it (a send's lock) as "<folder>".
TFiles ReadSet(const fs::path& dir)
{
    TFiles files;
    for (auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = e.is_directory() ? "<folder>" : ReadText(e.path());
    return files;
}

// Both folders a send writes to, as "folder/name" -> bytes.
TFiles ReceiverFiles(const Receiver& r)
{
    TFiles all;
    for (const char* dir : {"etc/enigma2", "etc/tuxbox"})
        for (const auto& [name, text] : ReadSet(r.root / dir))
            all[std::string(dir) + "/" + name] = text;
    return all;
}

// A file on its way under a send's temporary name ("<name>.chanforge-new-<id>").
bool IsTemporary(const std::string& path)
{
    return path.find(TempSuffix) != std::string::npos;
}

// What a receiver reads: no file on its way, no lock folder of a send that
// died.
TFiles WithoutTemporaries(TFiles files)
{
    std::erase_if(files, [](const auto& f) { return IsTemporary(f.first) || f.second == "<folder>"; });
    return files;
}

// Equal sets, or the names that differ (the files are too large to print).
::testing::AssertionResult Same(const TFiles& got, const TFiles& want)
{
    std::string diff;
    for (const auto& [name, text] : got)
        if (!want.count(name))
            diff += " extra:" + name;
        else if (want.at(name) != text)
            diff += " differs:" + name + "(" + std::to_string(text.size()) + " bytes)";
    for (const auto& [name, text] : want)
        if (!got.count(name))
            diff += " missing:" + name;
    if (diff.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

class LinkSend : public LinkTestBase {
protected:
    // The receiver holds a real set (the old one); the editor sends another
    // real set (the new one, which has a satellites.xml for the XML folder).
    void SetUp() override
    {
        LinkTestBase::SetUp();
        Services.resize(1);
        SetEnigmaVer(4);
        Modified = true;
        host.SaveFiles = ReadSet(cftest::RealSet("enigma2-v4-multisat"));
        for (const auto& [name, text] : host.SaveFiles)
            newFiles[(name == "satellites.xml" ? "etc/tuxbox/" : "etc/enigma2/") + name] = text;
        newFiles["etc/tuxbox/terrestrial.xml"] = "<locations old=\"1\"/>\n";
    }

    void FillOld(const Receiver& r)
    {
        cftest::CopyTree(cftest::RealSet("enigma2-v4-astra-bouquets"), r.root / "etc/enigma2");
        WriteText(r.root / "etc/tuxbox/satellites.xml", "<satellites old=\"1\"/>\n");
        WriteText(r.root / "etc/tuxbox/terrestrial.xml", "<locations old=\"1\"/>\n");
        oldFiles = ReceiverFiles(r);
    }

    // The receiver comes back (same folders, a fresh server).
    static void Restart(Receiver& r)
    {
        r.ftp = std::make_unique<cftest::Peer>(
            "ftp_peer.py",
            std::vector<std::string>{"--root", r.root.path().string(), "--user", "root", "--password", "secret"});
    }

    std::unique_ptr<TNetworkLink> Link(const Receiver& r)
    {
        auto link = MakeLink(r.Profile(3));
        link->ReloadAfterWrite = false;
        link->Timeouts.FtpConnect = 1000;
        link->Timeouts.FtpRead = 1000;
        return link;
    }

    // A send after the receiver came back completes the new set and leaves
    // nothing of the broken one.
    void ExpectASecondSendCompletes(Receiver& r)
    {
        Restart(r);
        ui.Errors.clear();
        auto again = Link(r);
        EXPECT_TRUE(again->Write());
        EXPECT_TRUE(ui.Errors.empty());
        EXPECT_TRUE(Same(ReceiverFiles(r), newFiles));
        EXPECT_FALSE(Modified);
    }

    // The receiver's folder as the receiver reads it: lamedb whole (the old
    // one or the new one), and every file its bouquet lists name there.
    void ExpectReadable(const Receiver& r)
    {
        const fs::path s = r.root / "etc/enigma2";
        const std::string lamedb = ReadText(s / "lamedb");
        EXPECT_TRUE(lamedb == oldFiles.at("etc/enigma2/lamedb") || lamedb == newFiles.at("etc/enigma2/lamedb"))
            << lamedb.size() << " bytes";
        // (The old set's bouquets.tv names one file the real receiver
        // never had: userbouquet.LastScanned.tv.)
        for (const auto& named : cftest::NamedBouquetFiles(s)) {
            const std::string file = named.substr(named.find(": ") + 2);
            const bool inASet = oldFiles.count("etc/enigma2/" + file) || newFiles.count("etc/enigma2/" + file);
            EXPECT_TRUE(fs::exists(s / file) || !inASet) << named;
        }
    }

    TFiles oldFiles, newFiles;
};

} // namespace

TEST_F(LinkSend, AnUndisturbedSendLeavesExactlyTheNewSet)
{
    Receiver r;
    FillOld(r);
    ASSERT_FALSE(Same(oldFiles, newFiles));
    auto link = Link(r);
    EXPECT_TRUE(link->Write());
    EXPECT_TRUE(ui.Errors.empty());
    // The old set's bouquets are gone, no temporary file is left.
    EXPECT_TRUE(Same(ReceiverFiles(r), newFiles));
    EXPECT_TRUE(Logged(*link, "userbouquet.bbc.tv -> Unused bouquet removed"));
}

TEST_F(LinkSend, AServerThatDiesAfterSomeUploadsKeepsTheOldSet)
{
    // 83 files go up: the 77 bouquet files, satellites.xml, blacklist,
    // whitelist, bouquets.radio, bouquets.tv, lamedb.
    for (int n : {0, 1, 40, 77, 82}) {
        SCOPED_TRACE("dies after upload " + std::to_string(n));
        Receiver r(ReceiverOptions().Ftp({"--die-after-stor", std::to_string(n)}));
        FillOld(r);
        Modified = true;
        ui.Errors.clear();
        auto link = Link(r);
        EXPECT_FALSE(link->Write());
        EXPECT_EQ(ui.Errors, std::vector<std::string>{StillOld + LostWhile + SentAt(n) +
                                                      ": Connection closed gracefully."});
        // Only unfinished files under temporary names are there besides the
        // old set, which the receiver never reads, and the send's lock.
        EXPECT_TRUE(Same(WithoutTemporaries(ReceiverFiles(r)), oldFiles));
        EXPECT_EQ(ReceiverFiles(r).size() - oldFiles.size(), static_cast<size_t>(n) + 1);
        EXPECT_TRUE(fs::is_directory(r.root / "etc/enigma2/.chanforge-lock"));
        EXPECT_TRUE(Modified);
        ExpectASecondSendCompletes(r);
    }
}

TEST_F(LinkSend, AServerThatDiesInsideAFileKeepsTheOldSet)
{
    // A bouquet file, satellites.xml (160 KB), lamedb (300 KB, the last one).
    for (int n : {0, 77, 82}) {
        SCOPED_TRACE("dies inside upload " + std::to_string(n + 1));
        Receiver r(ReceiverOptions().Ftp({"--die-inside-stor", std::to_string(n)}));
        FillOld(r);
        ui.Errors.clear();
        auto link = Link(r);
        EXPECT_FALSE(link->Write());
        ASSERT_EQ(ui.Errors.size(), 1u);
        EXPECT_EQ(ui.Errors[0].rfind(StillOld + LostWhile + SentAt(n) + ": ", 0), 0u) << ui.Errors[0];
        EXPECT_TRUE(Same(WithoutTemporaries(ReceiverFiles(r)), oldFiles));
        ExpectASecondSendCompletes(r);
    }
}

TEST_F(LinkSend, AConnectionLostWhileTheServerLivesLeavesNoTemporaryFile)
{
    // The server swallows the first upload command: the client gives up,
    // connects again and removes what it had put.
    Receiver r(ReceiverOptions().Ftp({"--hang", "STOR"}));
    FillOld(r);
    auto link = Link(r);
    link->Timeouts.FtpRead = 300;
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(link->Write());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
    // Every upload hangs, the lock's own files too: the send goes on
    // without a lock, and its first file never arrives.
    EXPECT_EQ(ui.Errors, std::vector<std::string>{StillOld + "\nThe receiver stopped answering while sending " +
                                                  SentAt(0) + ": Read timed out"});
    EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
}

TEST_F(LinkSend, AFullReceiverDiskIsNamedAndTheOldSetStays)
{
    Receiver r(ReceiverOptions().Ftp({"--full-after", "5"}));
    FillOld(r);
    auto link = Link(r);
    EXPECT_FALSE(link->Write());
    EXPECT_EQ(ui.Errors,
              std::vector<std::string>{StillOld + "\nThe receiver has no room left for the new files: 552 Requested "
                                                  "file action aborted. Exceeded storage allocation."});
    // The five that arrived were taken away again.
    EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
    EXPECT_TRUE(Logged(*link, SentAt(5) + " -> errore sending file to your receiver"));
}

TEST_F(LinkSend, AServerThatDiesDuringTheRenamesIsToldAndASecondSendCompletes)
{
    // A file the receiver does not have takes one rename, one it has two
    // (aside, then in place): the 75 new bouquet files and the two
    // favourites take 79, satellites.xml 2, blacklist and whitelist 1 each,
    // bouquets.radio 84 and 85, bouquets.tv 86 and 87, lamedb 88 and 89.
    // Dying at the first, the eighth (userbouquet.dbe03.tv) or between the
    // two of bouquets.radio leaves a receiver that reads its lists whole;
    // dying between the two of lamedb leaves lamedb aside, which the next
    // send puts back before it begins.
    for (int n : {0, 7, 84, 88}) {
        SCOPED_TRACE("dies at rename " + std::to_string(n + 1));
        Receiver r(ReceiverOptions().Ftp({"--die-after-rnto", std::to_string(n)}));
        FillOld(r);
        ui.Errors.clear();
        auto link = Link(r);
        EXPECT_FALSE(link->Write());
        ASSERT_EQ(ui.Errors.size(), 1u);
        EXPECT_EQ(ui.Errors[0].rfind(MaybePart + LostWhile, 0), 0u) << ui.Errors[0];
        if (n == 84)
            EXPECT_FALSE(fs::exists(r.root / "etc/enigma2/bouquets.radio"));
        if (n != 88) {
            ExpectReadable(r);
        } else {
            EXPECT_FALSE(fs::exists(r.root / "etc/enigma2/lamedb"));
            bool keptAside = false;
            for (const auto& [path, text] : ReceiverFiles(r))
                keptAside = keptAside || (path.rfind("etc/enigma2/lamedb.chanforge-old-", 0) == 0 &&
                                          text == oldFiles.at("etc/enigma2/lamedb"));
            EXPECT_TRUE(keptAside);
        }
        ExpectASecondSendCompletes(r);
    }
}

TEST_F(LinkSend, AServerThatRefusesRenamesGetsTheFilesOverTheOldOnes)
{
    Receiver r(ReceiverOptions().Ftp({"--refuse", "RNFR"}));
    FillOld(r);
    auto link = Link(r);
    EXPECT_TRUE(link->Write());
    EXPECT_TRUE(ui.Errors.empty());
    EXPECT_TRUE(Logged(*link, "The receiver does not rename files (502 Command not implemented.): each file is sent "
                              "over its old one instead"));
    EXPECT_TRUE(Same(ReceiverFiles(r), newFiles));
}

TEST_F(LinkSend, UnusedBouquetsThatCannotBeRemovedAreReported)
{
    Receiver r(ReceiverOptions().Ftp({"--fail", "DELE"}));
    FillOld(r);
    auto link = Link(r);
    EXPECT_TRUE(link->Write());
    // The new set stands (with its own favourites); the old set's five
    // other bouquet files could not go.
    ASSERT_EQ(ui.Errors.size(), 1u);
    EXPECT_EQ(ui.Errors[0],
              "These unused bouquet files could not be removed from your receiver:\nuserbouquet.bbc.tv\n"
              "userbouquet.hdplus.tv\nuserbouquet.orf.tv\nuserbouquet.rai.tv\nuserbouquet.srg.tv");
    EXPECT_TRUE(Logged(*link, "userbouquet.bbc.tv -> unused bouquet could not be removed: 550 Listing refused."));
    TFiles expected = newFiles;
    for (const auto& [path, text] : oldFiles)
        if (path.find("userbouquet.") != std::string::npos && !newFiles.count(path))
            expected[path] = text;
    // The copies of the replaced files, kept aside during the send, cannot
    // go either, nor can the send's lock; the receiver reads neither.
    TFiles got = ReceiverFiles(r);
    for (const auto& [path, text] : oldFiles) {
        if (!newFiles.count(path) || path == "etc/tuxbox/terrestrial.xml") // not sent
            continue;
        const auto kept = std::find_if(got.begin(), got.end(), [&](const auto& f) {
            return f.first.rfind(path + ".chanforge-old-", 0) == 0;
        });
        ASSERT_NE(kept, got.end()) << path;
        EXPECT_EQ(kept->second, text) << path;
        got.erase(kept);
    }
    EXPECT_EQ(got.erase("etc/enigma2/.chanforge-lock"), 1u);
    EXPECT_TRUE(Same(got, expected));
}

TEST_F(LinkSend, ARenameRefusedHalfWayPutsTheOldSetBack)
{
    // Every other file takes its place before lamedb, whose rename the
    // server refuses: they go back, and lamedb comes back too.
    Receiver r(ReceiverOptions().Ftp({"--deny", "RNTO:lamedb"}));
    FillOld(r);
    auto link = Link(r);
    EXPECT_FALSE(link->Write());
    EXPECT_EQ(ui.Errors, std::vector<std::string>{
                             StillOld + "\nThe receiver refused to rename lamedb: 550 Permission denied."});
    EXPECT_TRUE(Logged(*link, "bouquets.tv -> previous file put back"));
    EXPECT_TRUE(Logged(*link, "lamedb -> previous file put back"));
    // Byte for byte the old set: no new file, no temporary, no kept copy.
    EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
    EXPECT_TRUE(Modified);
    ExpectASecondSendCompletes(r);
}

TEST_F(LinkSend, AnOldFileThatCannotBePutBackIsNamedWhereItIsKept)
{
    // Neither a rename nor an upload may give lamedb its name again.
    Receiver r(ReceiverOptions().Ftp({"--deny", "RNTO:lamedb", "--deny", "STOR:lamedb"}));
    FillOld(r);
    auto link = Link(r);
    EXPECT_FALSE(link->Write());
    TFiles got = ReceiverFiles(r);
    const auto kept = std::find_if(got.begin(), got.end(), [](const auto& f) {
        return f.first.rfind("etc/enigma2/lamedb.chanforge-old-", 0) == 0;
    });
    ASSERT_NE(kept, got.end());
    EXPECT_EQ(ui.Errors, std::vector<std::string>{Retry + "\nYour receiver holds neither set whole. Its previous "
                                                          "files that could not be put back are kept on it as:\n/" +
                                                  kept->first +
                                                  "\nThe receiver refused to rename lamedb: 550 Permission denied."});
    TFiles expected = oldFiles;
    expected[kept->first] = oldFiles.at("etc/enigma2/lamedb");
    expected.erase("etc/enigma2/lamedb");
    // The lock stays: its journal tells the next send what to undo.
    expected["etc/enigma2/.chanforge-lock"] = "<folder>";
    EXPECT_TRUE(Same(got, expected));
    // The next send, to a server that takes it, starts by giving lamedb its
    // name back and ends with the new set alone.
    ExpectASecondSendCompletes(r);
}
