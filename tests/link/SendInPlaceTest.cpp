// A receiver that renames nothing: the files go over their old names. The
// send first frees the receiver's disk of its temporaries, keeps a copy of
// each receiver file it overwrites on this computer, and puts them back
// when a file fails part way; the message says "previous settings" only
// when every byte of them is back.

#include "SendFixture.h"

namespace {

const std::vector<std::string> NoRenames{"--deny", "RNFR:*"};

std::vector<std::string> With(std::vector<std::string> more)
{
    std::vector<std::string> args = NoRenames;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::size_t Bytes(const TFiles& files)
{
    std::size_t n = 0;
    for (const auto& [name, text] : files)
        n += text.size();
    return n;
}

} // namespace

using LinkSendInPlace = SendTestBase;

TEST_F(LinkSendInPlace, TheTemporariesGoBeforeAnyFileIsOverwritten)
{
    // The disk holds the old set and the new set's temporaries, with little
    // room to spare: overwriting the old files while the temporaries still
    // filled it would run out of room.
    Receiver probe;
    FillOld(probe);
    TFiles sent = newFiles;
    sent.erase("etc/tuxbox/terrestrial.xml"); // the set has none to send
    const std::size_t quota = Bytes(oldFiles) + Bytes(sent) + 16 * 1024;
    Receiver r(ReceiverOptions().Ftp(With({"--quota", std::to_string(quota)})));
    FillOld(r);
    auto link = Link(r);
    EXPECT_TRUE(link->Write());
    EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
    EXPECT_TRUE(Logged(*link, "The receiver does not rename files (550 Permission denied.): each file is sent over "
                              "its old one instead"));
    EXPECT_TRUE(Same(ReceiverFiles(r), newFiles));
}

TEST_F(LinkSendInPlace, AConnectionLostInsideAFilePutsEveryOverwrittenFileBack)
{
    // 83 uploads under temporary names, then the same 83 over the old
    // names: the connection drops inside userbouquet.favourites.radio (the
    // first the receiver has), satellites.xml or lamedb (the last).
    for (int n : {75, 77, 82}) {
        SCOPED_TRACE(SentAt(n));
        Receiver r(ReceiverOptions().Ftp(With({"--drop-inside-stor", std::to_string(83 + n)})));
        FillOld(r);
        ui.Errors.clear();
        auto link = Link(r);
        EXPECT_FALSE(link->Write());
        ASSERT_EQ(ui.Errors.size(), 1u);
        EXPECT_EQ(ui.Errors[0].rfind(StillOld + LostWhile + SentAt(n) + ": ", 0), 0u) << ui.Errors[0];
        EXPECT_TRUE(Logged(*link, SentAt(n) + " -> previous file put back"));
        EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
        EXPECT_TRUE(LoadedSet.Modified);
    }
}

TEST_F(LinkSendInPlace, AFileTheReceiverWillNotGiveIsNotOverwritten)
{
    Receiver r(ReceiverOptions().Ftp(With({"--deny", "RETR:lamedb"})));
    FillOld(r);
    auto link = Link(r);
    EXPECT_FALSE(link->Write());
    EXPECT_EQ(ui.Errors, std::vector<std::string>{StillOld + "\nThe receiver would not give lamedb, so no copy of it "
                                                             "could be kept before it is overwritten: 550 Permission "
                                                             "denied."});
    EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
}

TEST_F(LinkSendInPlace, AReceiverThatDiesInsideAFileLeavesItsFilesOnThisComputer)
{
    // The server dies inside lamedb, the last file: every file of the
    // receiver that was overwritten before it is kept here, with lamedb.
    Receiver r(ReceiverOptions().Ftp(With({"--die-inside-stor", std::to_string(83 + 82)})));
    FillOld(r);
    auto link = Link(r);
    EXPECT_FALSE(link->Write());
    std::vector<std::string> copies;
    for (const auto& name : FileNames(program.path()))
        if (name.rfind("chanforge-receiver-copy-", 0) == 0)
            copies.push_back(name);
    ASSERT_EQ(copies.size(), 1u);
    const fs::path kept = program / copies[0];
    ASSERT_EQ(ui.Errors.size(), 1u);
    EXPECT_EQ(ui.Errors[0].rfind(Retry + "\nYour receiver holds neither set whole. Copies of its previous files are "
                                         "kept on this computer in " +
                                     kept.string() + LostWhile + "lamedb: ",
                                 0),
              0u)
        << ui.Errors[0];
    // The receiver's files the set replaces: the two favourites, the XML
    // list, both bouquet lists and lamedb.
    const TFiles expected{
        {"bouquets.radio", oldFiles.at("etc/enigma2/bouquets.radio")},
        {"bouquets.tv", oldFiles.at("etc/enigma2/bouquets.tv")},
        {"lamedb", oldFiles.at("etc/enigma2/lamedb")},
        {"satellites.xml", oldFiles.at("etc/tuxbox/satellites.xml")},
        {"userbouquet.favourites.radio", oldFiles.at("etc/enigma2/userbouquet.favourites.radio")},
        {"userbouquet.favourites.tv", oldFiles.at("etc/enigma2/userbouquet.favourites.tv")},
    };
    EXPECT_TRUE(Same(cftest::ReadSet(kept), expected));
}
