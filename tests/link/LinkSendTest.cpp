// Sending a real set to a receiver whose FTP server dies part way: after an
// upload, inside a file, during the renames; that refuses renames; whose disk
// is full; that stalls. Afterwards the receiver's folders hold the old set or
// the new set byte for byte, and the message says which.

#include "SendFixture.h"

using LinkSend = SendTestBase;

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
        LoadedSet.Modified = true;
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
        EXPECT_TRUE(LoadedSet.Modified);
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
        const std::string keptName = path + ".chanforge-old-";
        const auto kept = std::find_if(got.begin(), got.end(),
                                       [&](const auto& f) { return f.first.rfind(keptName, 0) == 0; });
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
    EXPECT_TRUE(LoadedSet.Modified);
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

// Whether the receiver holds a file is asked of the file: a listing that
// leaves names out, answers in "ls -l" form or adds blanks decides nothing.
// Each of these servers refuses the rename of lamedb, the last file, so the
// send puts back every file it replaced.
TEST_F(LinkSend, AFaultyListingLosesNoFileWhenTheSendIsUndone)
{
    const std::vector<std::vector<std::string>> listings{
        {"--hide", "lamedb", "--hide", "bouquets.tv", "--hide", "userbouquet.favourites.tv"},
        {"--list-form", "long"},
        {"--list-form", "blanks"},
    };
    for (const auto& listing : listings) {
        SCOPED_TRACE(listing[0] + " " + listing[1]);
        std::vector<std::string> args = listing;
        args.insert(args.end(), {"--deny", "RNTO:lamedb"});
        Receiver r(ReceiverOptions().Ftp(args));
        FillOld(r);
        ui.Errors.clear();
        auto link = Link(r);
        EXPECT_FALSE(link->Write());
        EXPECT_EQ(ui.Errors, std::vector<std::string>{
                                 StillOld + "\nThe receiver refused to rename lamedb: 550 Permission denied."});
        EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
    }
}

// The same servers taking the set: it stands whole, and the old set's
// bouquet files its lists do not name go, as far as the listing shows them.
TEST_F(LinkSend, AFaultyListingStillGivesTheNewSetWhole)
{
    const std::vector<std::vector<std::string>> listings{
        {"--list-form", "long"},
        {"--list-form", "blanks"},
        {"--hide", "userbouquet.bbc.tv", "--hide", "lamedb"},
    };
    for (const auto& listing : listings) {
        SCOPED_TRACE(listing[0] + " " + listing[1]);
        Receiver r(ReceiverOptions().Ftp(listing));
        FillOld(r);
        ui.Errors.clear();
        auto link = Link(r);
        EXPECT_TRUE(link->Write());
        EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
        TFiles expected = newFiles;
        // A file the listing never shows cannot be found unused; no list
        // names it, so the receiver does not read it either.
        if (listing[0] == "--hide")
            expected["etc/enigma2/userbouquet.bbc.tv"] = oldFiles.at("etc/enigma2/userbouquet.bbc.tv");
        EXPECT_TRUE(Same(ReceiverFiles(r), expected));
    }
}

// A send cut short between the two renames of lamedb leaves lamedb aside;
// the next send, even one that then fails (the disk is full), first puts
// the receiver's old set back whole: no file of the cut send is left, no
// old copy aside.
TEST_F(LinkSend, TheNextSendUndoesACutOneEvenWhenItFailsItself)
{
    Receiver r(ReceiverOptions().Ftp({"--die-after-rnto", "88"}));
    FillOld(r);
    auto link = Link(r);
    EXPECT_FALSE(link->Write());
    ASSERT_FALSE(fs::exists(r.root / "etc/enigma2/lamedb"));
    r.ftp = std::make_unique<cftest::Peer>(
        "ftp_peer.py", std::vector<std::string>{"--root", r.root.path().string(), "--user", "root", "--password",
                                                "secret", "--full-after", "0"});
    ui.Errors.clear();
    auto next = Link(r);
    EXPECT_FALSE(next->Write());
    EXPECT_EQ(ui.Errors, std::vector<std::string>{StillOld + "\nThe receiver has no room left for the new files: 552 "
                                                             "Requested file action aborted. Exceeded storage "
                                                             "allocation."});
    EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
    EXPECT_TRUE(Logged(*next, "lamedb -> previous file put back"));
    EXPECT_TRUE(Logged(*next, "userbouquet.dbe00.radio -> left by an interrupted send, removed"));
}

// Leftovers of the program's earlier sends, named without a send's id and
// with no journal: a temporary still there says the send was cut before
// its last file took its place, so every old copy takes its name back.
TEST_F(LinkSend, LeftoversOfAnEarlierProgramAreUndoneWhole)
{
    Receiver r(ReceiverOptions().Ftp({"--full-after", "0"}));
    FillOld(r);
    const fs::path s = r.root / "etc/enigma2";
    fs::rename(s / "lamedb", s / "lamedb.chanforge-old");
    fs::rename(s / "bouquets.tv", s / "bouquets.tv.chanforge-old");
    WriteText(s / "bouquets.tv", "#NAME half sent\n#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET "
                                 "\"userbouquet.new.tv\" ORDER BY bouquet\n");
    WriteText(s / "userbouquet.new.tv", "#NAME New\n");
    WriteText(s / "userbouquet.next.tv.chanforge-new", "#NAME Next\n");
    auto link = Link(r);
    EXPECT_FALSE(link->Write());
    TFiles expected = oldFiles;
    // A file the cut send made: nothing tells, so it stays; no list names it.
    expected["etc/enigma2/userbouquet.new.tv"] = "#NAME New\n";
    EXPECT_TRUE(Same(ReceiverFiles(r), expected));
}

// An undo that cannot put bouquets.tv back leaves the new one standing: the
// bouquet files this send made stay with it, so the receiver still finds
// every file its lists name; the next send puts the old set back whole.
TEST_F(LinkSend, AListThatCannotBePutBackKeepsTheFilesItNames)
{
    Receiver r(ReceiverOptions().Ftp({"--deny", "RNTO:lamedb", "--deny", "RNFR:bouquets.tv.chanforge-old-*",
                                      "--deny", "RETR:bouquets.tv.chanforge-old-*"}));
    FillOld(r);
    auto link = Link(r);
    EXPECT_FALSE(link->Write());
    ASSERT_EQ(ui.Errors.size(), 1u);
    EXPECT_EQ(ui.Errors[0].rfind(Retry + "\nYour receiver holds neither set whole. Its previous files that could not "
                                         "be put back are kept on it as:\n/etc/enigma2/bouquets.tv.chanforge-old-",
                                 0),
              0u)
        << ui.Errors[0];
    EXPECT_EQ(ReadText(r.root / "etc/enigma2/bouquets.tv"), newFiles.at("etc/enigma2/bouquets.tv"));
    ExpectReadable(r);

    r.ftp = std::make_unique<cftest::Peer>(
        "ftp_peer.py", std::vector<std::string>{"--root", r.root.path().string(), "--user", "root", "--password",
                                                "secret", "--full-after", "0"});
    auto next = Link(r);
    EXPECT_FALSE(next->Write());
    EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
}
