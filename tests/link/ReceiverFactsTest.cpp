// What the link could not learn of a receiver file it never takes for
// learnt: a server without SIZE (or one that refuses it) is read and written
// whole, a file whose length cannot be checked is checked by what the
// receiver needs of it and named in the log, a file whose copy cannot be
// kept is not written over, a rename done but answered with an error is
// seen for what it did, and listings in "ls -l" form, names too long for
// this computer and a lock left as a plain file cost nothing.

#include "SendFixture.h"
#include "link/TransferFolder.h"

namespace {

const std::string ReadFailed = "The settings could not be read from your receiver.\n";
const std::string EditorUnchanged = "\nThe settings in the editor are unchanged.";

class LinkReceiverFacts : public SendTestBase {
protected:
    // The file names a Read of `set` brings into the transfer folder.
    static std::vector<std::string> NamesOf(const TFiles& set)
    {
        std::vector<std::string> names;
        for (const auto& [path, text] : set)
            if (text != "<folder>")
                names.push_back(fs::path(path).filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Reads the receiver and loads what came, as the main window does.
    bool ReadAndOpen(TNetworkLink& link)
    {
        host.OpenedFiles.clear();
        host.OpenedLamedb.clear();
        if (!link.Read())
            return false;
        OpenTransferFolder(host, link.TempDir);
        return true;
    }
};

} // namespace

TEST_F(LinkReceiverFacts, AServerWithoutSizesIsWrittenAndReadWhole)
{
    struct Case {
        const char* what;
        std::vector<std::string> ftp;
    };
    for (const Case& c : {Case{"SIZE not offered (502)", {"--refuse", "SIZE"}},
                          Case{"SIZE refused for every file (550)", {"--deny", "SIZE:*"}},
                          Case{"no SIZE, listings in ls -l form", {"--refuse", "SIZE", "--list-form", "long"}}}) {
        SCOPED_TRACE(c.what);
        Receiver r(ReceiverOptions().Ftp(c.ftp));
        FillOld(r);
        ui.Errors.clear();
        auto writer = Link(r);
        EXPECT_TRUE(writer->Write());
        EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
        // No lock, no temporary, no old copy: the new set as the receiver reads it.
        EXPECT_TRUE(Same(ReceiverFiles(r), newFiles));
        EXPECT_TRUE(Logged(*writer, "lamedb -> its length on your receiver could not be learnt: the upload's own "
                                    "reply is trusted"));
        EXPECT_TRUE(Logged(*writer, "userbouquet.bbc.tv -> Unused bouquet removed"));

        auto reader = Link(r);
        ASSERT_TRUE(ReadAndOpen(*reader)) << ui.Errors.front();
        EXPECT_TRUE(ui.Errors.empty());
        EXPECT_EQ(host.OpenedFiles, NamesOf(newFiles));
        EXPECT_EQ(host.OpenedLamedb, newFiles.at("etc/enigma2/lamedb"));
        EXPECT_TRUE(Logged(*reader, "/etc/enigma2/lamedb -> its length could not be learnt from your receiver: "
                                    "taken as it came"));
        EXPECT_TRUE(Same(ReceiverFiles(r), newFiles)) << "a read changes nothing";
    }
}

TEST_F(LinkReceiverFacts, AFileWhoseLengthCannotBeCheckedIsCheckedByWhatTheReceiverNeeds)
{
    // SIZE answered 550 for every file: a lamedb cut in half fails the read
    // (its services never reach their closing "end"); a cut bouquet file has
    // no such mark and is loaded, named in the log as taken unchecked.
    const std::string half = std::to_string(fs::file_size(cftest::RealSet("enigma2-v4-astra-bouquets") / "lamedb") / 2);
    {
        Receiver r(ReceiverOptions().Ftp({"--deny", "SIZE:*", "--cut-retr", "lamedb:" + half}));
        FillOld(r);
        auto link = Link(r);
        EXPECT_FALSE(ReadAndOpen(*link));
        EXPECT_EQ(ui.Errors, std::vector<std::string>{ReadFailed + "These files did not arrive whole:\n"
                                                      "/etc/enigma2/lamedb : cut short: it ends before its closing "
                                                      "lines" + EditorUnchanged});
        EXPECT_EQ(host.OpenedDir, "") << "nothing was loaded";
        EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
    }
    {
        ui.Errors.clear();
        Receiver r(ReceiverOptions().Ftp({"--deny", "SIZE:*", "--cut-retr", "userbouquet.bbc.tv:40"}));
        FillOld(r);
        auto link = Link(r);
        ASSERT_TRUE(ReadAndOpen(*link));
        EXPECT_TRUE(ui.Errors.empty());
        EXPECT_EQ(host.OpenedLamedb, oldFiles.at("etc/enigma2/lamedb"));
        EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles)) << "a read changes nothing";
        for (const auto& [path, text] : oldFiles) {
            if (path.rfind("etc/enigma2/", 0) == 0) {
                EXPECT_TRUE(Logged(*link, "/" + path + " -> its length could not be learnt from your receiver: "
                                                        "taken as it came"))
                    << path;
            }
        }
    }
}

TEST_F(LinkReceiverFacts, NothingIsWrittenOverAFileWhoseCopyCouldNotBeKept)
{
    // The receiver renames nothing, so the files go over the old ones; this
    // computer cannot keep the copy of lamedb (the last one fetched).
    Receiver r(ReceiverOptions().Ftp({"--deny", "RNFR:*"}));
    FillOld(r);
    auto link = Link(r);
    std::string folder;
    ui.OnProcessMessages = [&] {
        if (folder.empty() && !link->TempDir.empty()) {
            folder = link->TempDir;
            fs::create_directory(fs::path(folder) / "82-lamedb.cfpart");
        }
    };
    EXPECT_FALSE(link->Write());
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(ui.Errors, std::vector<std::string>{Retry + "\nYour receiver still holds its previous settings."
                                                          "\nNo copy of lamedb could be kept on this computer, so "
                                                          "nothing was written over it: Cannot create " +
                                                  folder + "/82-lamedb"});
    EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
    EXPECT_TRUE(LoadedSet.Modified);
}

TEST_F(LinkReceiverFacts, ARenameDoneButAnsweredWithAnErrorIsSeenForWhatItDid)
{
    // Setting lamedb aside, or putting the new one in its place: the server
    // renames and answers 550 all the same.
    for (const char* lie : {"lamedb.chanforge-old-*", "lamedb"}) {
        SCOPED_TRACE(lie);
        Receiver r(ReceiverOptions().Ftp({"--lie-rnto", lie}));
        FillOld(r);
        ui.Errors.clear();
        auto link = Link(r);
        EXPECT_TRUE(link->Write());
        EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
        EXPECT_TRUE(Same(ReceiverFiles(r), newFiles));
        const auto& log = link->LogLines();
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) {
                                    return l.ends_with(" -> renamed, though the receiver answered: 550 Rename failed.");
                                }),
                  1);
    }
}

TEST_F(LinkReceiverFacts, LongListingsLongNamesAndAPlainFileLockCostNothing)
{
    {
        SCOPED_TRACE("listings in ls -l form");
        Receiver r(ReceiverOptions().Ftp({"--list-form", "long"}));
        FillOld(r);
        auto link = Link(r);
        ASSERT_TRUE(ReadAndOpen(*link)) << ui.Errors.front();
        EXPECT_TRUE(ui.Errors.empty());
        EXPECT_EQ(host.OpenedFiles, NamesOf(oldFiles));
        EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles)) << "a read changes nothing";
    }
    {
        SCOPED_TRACE("bouquets.tv names a 300-character file the receiver lacks");
        Receiver r;
        FillOld(r);
        const std::string longName = "userbouquet." + std::string(300, 'x') + ".tv";
        const fs::path list = r.root / "etc/enigma2/bouquets.tv";
        WriteText(list, ReadText(list) + "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"" + longName +
                            "\" ORDER BY bouquet\n");
        oldFiles = ReceiverFiles(r);
        auto link = Link(r);
        ASSERT_TRUE(ReadAndOpen(*link)) << ui.Errors.front();
        EXPECT_TRUE(ui.Errors.empty());
        EXPECT_TRUE(Logged(*link, "/etc/enigma2/" + longName + " -> named in bouquets.tv, but not on your receiver"));
        EXPECT_EQ(host.OpenedFiles, NamesOf(oldFiles));
        EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles)) << "a read changes nothing";
    }
    {
        SCOPED_TRACE("a lock left as a plain file");
        Receiver r;
        FillOld(r);
        WriteText(r.root / "etc/enigma2/.chanforge-lock", "left by some program\n");
        ui.Errors.clear();
        auto link = Link(r);
        EXPECT_TRUE(link->Write());
        EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
        EXPECT_TRUE(Same(ReceiverFiles(r), newFiles)) << "no lock, and nothing of it renamed away";
    }
}
