// The transfer folder: every transfer has one of its own, made new in the
// user's temporary space and removed after it, so two running copies of the
// program never take each other's files.

#include "LinkFixture.h"
#include "link/TransferFolder.h"
#include "platform/TempSpace.h"

#include <cstdlib>

namespace {

// Copies the named real set into the receiver's etc/enigma2, then moves the set's satellites.xml,
// when it has one, over to etc/tuxbox.
void FillEnigma2(const Receiver& r, const std::string& set)
{
    cftest::CopyTree(cftest::RealSet(set), r.root / "etc/enigma2");
    if (fs::exists(r.root / "etc/enigma2/satellites.xml"))
        fs::rename(r.root / "etc/enigma2/satellites.xml", r.root / "etc/tuxbox/satellites.xml");
}

// Counts the names that begin with "userbouquet."; rfind from position 0 is a prefix test, so
// {"userbouquet.a.tv", "bouquets.tv"} gives 1.
std::size_t UserBouquets(const std::vector<std::string>& names)
{
    return static_cast<std::size_t>(std::count_if(names.begin(), names.end(), [](const std::string& n) {
        return n.rfind("userbouquet.", 0) == 0;
    }));
}

class TransferFolder : public LinkTestBase {};

} // namespace

TEST_F(TransferFolder, TwoLinksAtOnceEachLoadWhatTheirOwnReceiverHolds)
{
    // Two running copies, each with its receiver: while the first reads, the
    // second reads, loads and sends.
    Receiver ra, rb;
    FillEnigma2(ra, "enigma2-v4-multisat");
    FillEnigma2(rb, "enigma2-v4-astra-bouquets");
    const std::string lamedbA = ReadText(ra.root / "etc/enigma2/lamedb");
    const std::string lamedbB = ReadText(rb.root / "etc/enigma2/lamedb");
    ASSERT_NE(lamedbA, lamedbB);

    auto a = MakeLink(ra.Profile(3));
    // b reads and sends rb through ProfileIndex 1, the second of the two profiles set here.
    Session.Profiles = {ra.Profile(3), rb.Profile(3)};
    cftest::StubHost hostB;
    StubUi uiB;
    TNetworkLink b(hostB, uiB);
    b.ProfileIndex = 1;
    // Because both copies share this parent folder, the later checks mean something: the two
    // TempDirs must differ, and the parent must end empty.
    b.TransferSpace = program.path().string(); // the same user, the same temporary space
    b.ReloadAfterWrite = false;
    hostB.SaveFiles = {{"lamedb", "eDVB services /4/\nsent by the second copy\n"}};

    int served = 0;
    // Runs each time a's read processes messages. Only on the third call does b do a whole read,
    // load and write, nested inside a's read.
    ui.OnProcessMessages = [&] {
        if (++served != 3) // a few of the first one's files are in
            return;
        ASSERT_TRUE(b.Read());
        EXPECT_NE(b.TempDir, a->TempDir);
        OpenTransferFolder(hostB, b.TempDir);
        LoadedSet.Services.resize(1);
        ASSERT_TRUE(b.Write());
    };
    ASSERT_TRUE(a->Read());
    // More than three calls shows that a's read went on after b's nested transfer had finished.
    ASSERT_GT(served, 3);
    OpenTransferFolder(host, a->TempDir);

    EXPECT_EQ(host.OpenedLamedb, lamedbA);
    EXPECT_EQ(UserBouquets(host.OpenedFiles), UserBouquets(FileNames(ra.root / "etc/enigma2")));
    EXPECT_EQ(hostB.OpenedLamedb, lamedbB);
    EXPECT_EQ(UserBouquets(hostB.OpenedFiles), 7u);
    // b sent hostB's lamedb to rb, while ra still holds what it had.
    EXPECT_EQ(ReadText(rb.root / "etc/enigma2/lamedb"), "eDVB services /4/\nsent by the second copy\n");
    EXPECT_EQ(ReadText(ra.root / "etc/enigma2/lamedb"), lamedbA);
    EXPECT_TRUE(FileNames(program.path()).empty()) << "both folders went";
}

TEST_F(TransferFolder, AFolderThatCannotBeMadeIsSaidAndNothingMoves)
{
    Receiver r;
    FillEnigma2(r, "enigma2-v4-astra-bouquets");
    const std::string lamedb = ReadText(r.root / "etc/enigma2/lamedb");
    const fs::path nowhere = program / "missing";
    const std::string message = "No transfer folder can be made in " + nowhere.string() +
                                " : No such file or directory\nNothing was read from or sent to your receiver.";
    LoadedSet.Services.resize(3);
    SetEnigmaVer(4);
    host.SaveFiles = {{"lamedb", "new"}};
    // The read runs first, then the write. Each failure must leave everything as it was: nothing
    // saved, no folder opened, the loaded set unchanged, no FTP connection and the receiver's
    // lamedb intact.
    for (bool write : {false, true}) {
        SCOPED_TRACE(write ? "write" : "read");
        ui.Errors.clear();
        auto link = MakeLink(r.Profile(3));
        link->TransferSpace = nowhere.string();
        EXPECT_FALSE(write ? link->Write() : link->Read());
        EXPECT_EQ(ui.Errors, std::vector<std::string>{message});
        EXPECT_TRUE(Logged(*link, message));
        EXPECT_EQ(host.Saves, 0);
        EXPECT_EQ(host.OpenedDir, "");
        EXPECT_EQ(LoadedSet.Services.size(), 3u);
        EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
        EXPECT_FALSE(link->FTP.Connected());
        EXPECT_EQ(ReadText(r.root / "etc/enigma2/lamedb"), lamedb);
        // The link does not make the missing parent folder itself.
        EXPECT_FALSE(fs::exists(nowhere));
    }
}

TEST_F(TransferFolder, WithoutAPlaceGivenTheUsersTemporarySpaceHoldsIt)
{
    Receiver r;
    FillEnigma2(r, "enigma2-v4-astra-bouquets");
    auto link = MakeLink(r.Profile(3));
    // With no TransferSpace given, the folder is made under TMPDIR.
    link->TransferSpace.clear();
    // The user names his temporary space as every program reads it.
    const fs::path space = program / "users-temp";
    fs::create_directory(space);
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    setenv("TMPDIR", space.c_str(), 1);
    // TMPDIR is put back before the ASSERT below, which would otherwise return early and leave it
    // changed for later tests.
    const bool read = link->Read();
    if (before)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_TRUE(read);
    const fs::path folder = link->TempDir;
    EXPECT_EQ(folder.parent_path(), space);
    EXPECT_TRUE(fs::exists(folder / "lamedb"));
    // Only the user may look into it.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    OpenTransferFolder(host, link->TempDir);
    // Opening the folder's files removes the folder.
    EXPECT_FALSE(fs::exists(folder));
}
