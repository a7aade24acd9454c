// A read is whole or it fails: a real set on the FTP server, whose listings
// come back empty or leave files out, and whose downloads are refused or cut
// short while the server still says "226". A read that succeeds loads exactly
// what the receiver holds; one that fails says which file and why, loads
// nothing, and the editor keeps its set. The receiver is looked at afterwards
// as a receiver reads it.

#include "FolderLinkFixture.h"
#include "folder_io/FolderTestSupport.h"
#include "link/NamedFiles.h"
#include "link/TransferFolder.h"
#include "settings/FolderIO.h"

namespace {

using TFiles = std::map<std::string, std::string>;

// Every file under `root`, by its path below it.
TFiles Tree(const fs::path& root)
{
    TFiles files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files[fs::relative(e.path(), root).string()] = ReadText(e.path());
    return files;
}

// The set in memory as far as a user sees it: services, transponders, each
// bouquet's name and entries.
std::string SetShape()
{
    std::string s = std::to_string(LoadedSet.Services.size()) + " services, " +
                    std::to_string(LoadedSet.Transponders.size()) + " transponders\n";
    for (const auto* list : {&LoadedSet.TvBouquets, &LoadedSet.RadioBouquets})
        for (const auto& b : *list) {
            s += b.Name + ":";
            for (const auto& e : b.Entries)
                s += " " + e[0].str() + "/" + e[1].str();
            s += "\n";
        }
    return s;
}

std::size_t BouquetCount()
{
    return LoadedSet.TvBouquets.size() + LoadedSet.RadioBouquets.size();
}

const char* const Failed = "The settings could not be read from your receiver.\n";
const char* const Unchanged = "\nThe settings in the editor are unchanged.";
const char* const NotWhole = "These files did not arrive whole:\n";

} // namespace

class LinkReadWhole : public FolderLinkTestBase {
protected:
    std::unique_ptr<TNetworkLink> MakeLink(const TY_PROFILES& p)
    {
        auto link = FolderLinkTestBase::MakeLink(p);
        link->ReloadAfterWrite = false;
        return link;
    }

    // The editor holds another real set before the read.
    std::string LoadEditorSet()
    {
        ClearModel();
        Session.VersionText = "Ver.1.3.7";
        cftest::CopyTree(cftest::RealSet("enigma2-v4-astra-bouquets"), editorSet.path());
        LoadFolder(editorSet.path());
        LoadedSet.Modified = false;
        return SetShape();
    }

    // The receiver's settings as the editor loads them from a folder.
    std::string ShapeOfFolder(const fs::path& dir)
    {
        ClearModel();
        Session.VersionText = "Ver.1.3.7";
        cftest::ScratchDir copy;
        cftest::CopyTree(dir, copy.path());
        LoadFolder(copy.path());
        return SetShape();
    }

    cftest::ScratchDir editorSet;
};

TEST_F(LinkReadWhole, AReadIsWholeOrFailsNamingTheFile)
{
    const fs::path real = cftest::RealSet("enigma2-v4-multisat");
    const auto sizeOf = [&](const char* name) { return std::to_string(fs::file_size(real / name)); };
    const std::string dbe05 = "/etc/enigma2/userbouquet.dbe05.tv";
    const std::string refused = dbe05 + " : refused by the receiver (550 Permission denied.)";
    struct Case {
        const char* what;
        std::vector<std::string> ftp;
        std::string notWhole; // empty: the read is whole
    };
    const std::vector<Case> cases{
        {"listing answered empty", {"--empty-listing"}, ""},
        {"receiver tells no sizes", {"--refuse", "SIZE"}, ""},
        {"listing leaves named files out", {"--hide", "userbouquet.dbe05.tv", "--hide", "userbouquet.dbe03.radio"}, ""},
        {"listing empty, a named file refused", {"--empty-listing", "--deny", "RETR:userbouquet.dbe05.tv"}, refused},
        {"listing leaves out a file it refuses",
         {"--hide", "userbouquet.dbe05.tv", "--deny", "RETR:userbouquet.dbe05.tv"},
         refused},
        {"bouquet file cut short",
         {"--cut-retr", "userbouquet.dbe05.tv:1000"},
         dbe05 + " : cut short: 1000 of its " + sizeOf("userbouquet.dbe05.tv") + " bytes arrived"},
        {"listing empty, bouquet file cut short",
         {"--empty-listing", "--cut-retr", "userbouquet.dbe05.tv:1000"},
         dbe05 + " : cut short: 1000 of its " + sizeOf("userbouquet.dbe05.tv") + " bytes arrived"},
        {"lamedb cut short",
         {"--cut-retr", "lamedb:4096"},
         "/etc/enigma2/lamedb : cut short: 4096 of its " + sizeOf("lamedb") + " bytes arrived"},
        {"bouquet list cut short",
         {"--cut-retr", "bouquets.tv:200"},
         "/etc/enigma2/bouquets.tv : cut short: 200 of its " + sizeOf("bouquets.tv") + " bytes arrived"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Receiver r(ReceiverOptions().Ftp(c.ftp));
        const fs::path s = r.root / "etc/enigma2";
        cftest::CopyTree(real, s);
        fs::rename(s / "satellites.xml", r.root / "etc/tuxbox/satellites.xml");
        const TFiles receiverBefore = Tree(r.root.path());
        const std::string receiverShape = ShapeOfFolder(s);
        ASSERT_GT(BouquetCount(), 70u);

        const std::string editorShape = LoadEditorSet();
        ui.Errors.clear();
        auto link = MakeLink(r.Profile(3));
        const bool read = link->Read();
        EXPECT_EQ(read, c.notWhole.empty());
        const auto& log = link->LogLines();
        const bool sizesUntold = c.ftp == std::vector<std::string>{"--refuse", "SIZE"};
        // Each file taken unchecked is named: every file of the set.
        std::set<std::string> unchecked;
        for (const auto& l : log)
            if (l.ends_with(" -> its length could not be learnt from your receiver: taken as it came"))
                unchecked.insert(l);
        EXPECT_EQ(unchecked.size(), sizesUntold ? receiverBefore.size() : 0u);
        if (read) {
            EXPECT_TRUE(ui.Errors.empty()) << ui.Errors.front();
            OpenTransferFolder(host, link->TempDir);
            ASSERT_TRUE(host.LastOpenSucceeded);
            EXPECT_EQ(SetShape(), receiverShape) << "the editor holds the receiver's set whole";
        } else {
            EXPECT_EQ(ui.Errors, std::vector<std::string>{Failed + std::string(NotWhole) + c.notWhole + Unchanged});
            EXPECT_EQ(SetShape(), editorShape) << "the editor keeps its set";
            EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
            EXPECT_EQ(host.LastOpenSucceeded, false);
        }
        EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
        // A read takes nothing away from the receiver.
        EXPECT_EQ(Tree(r.root.path()), receiverBefore);
        host.LastOpenSucceeded = false;
    }
}

TEST_F(LinkReadWhole, ANamedFileTheReceiverDoesNotHaveIsNoFaultAndTheWriteAfterKeepsEveryOther)
{
    // The receiver's list names a bouquet file it does not have (as receivers
    // keep naming a "last scanned" bouquet that was never made), and its
    // listing is poor as well.
    Receiver r(ReceiverOptions().Ftp({"--hide", "userbouquet.dbe07.tv"}));
    const fs::path s = r.root / "etc/enigma2";
    cftest::CopyTree(cftest::RealSet("enigma2-v4-multisat"), s);
    fs::rename(s / "satellites.xml", r.root / "etc/tuxbox/satellites.xml");
    fs::remove(s / "userbouquet.dbe05.tv");
    const std::string receiverShape = ShapeOfFolder(s);

    LoadEditorSet();
    auto link = MakeLink(r.Profile(3));
    ASSERT_TRUE(link->Read());
    EXPECT_TRUE(ui.Errors.empty());
    const auto& log = link->LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "/etc/enigma2/userbouquet.dbe05.tv -> named in bouquets.tv, but not on your receiver"),
              log.end());
    EXPECT_TRUE(fs::exists(fs::path(link->TempDir) / "userbouquet.dbe07.tv")) << "fetched by its name";
    OpenTransferFolder(host, link->TempDir);
    ASSERT_TRUE(host.LastOpenSucceeded);
    EXPECT_EQ(SetShape(), receiverShape);
    const std::string readShape = SetShape();

    // The road a user takes: the set goes back to the receiver, which then
    // holds every bouquet it had.
    LoadedSet.Modified = true;
    ASSERT_TRUE(link->Write());
    EXPECT_EQ(ShapeOfFolder(s), readShape);
}

TEST_F(LinkReadWhole, Enigma1ListsAndSubBouquetsAreFetchedByName)
{
    // An Enigma 1 receiver whose listings are empty: its lists name the
    // files by full path. An Enigma 2 receiver whose bouquet file takes in a
    // sub-bouquet that no list names and the listing leaves out.
    cftest::ScratchDir e1;
    {
        Receiver r(ReceiverOptions().Ftp({"--empty-listing"}));
        const fs::path s = r.root / "var/tuxbox/config/enigma";
        cftest::CopyTree(cftest::RealSet("enigma1-bouquets"), s);
        WriteText(s / "services", "eDVB services /3/\n");
        WriteText(s / "bouquets", "eDVB bouquets /3/\n");
        ASSERT_EQ(FilesNamedByList(ReadText(s / "userbouquets.tv.epl"), 2),
                  std::vector<std::string>{"userbouquet.dbe00.tv"});
        auto link = MakeLink(r.Profile(1));
        ASSERT_TRUE(link->Read()) << (ui.Errors.empty() ? "" : ui.Errors.front());
        EXPECT_EQ(ReadText(fs::path(link->TempDir) / "userbouquet.dbe00.tv"), ReadText(s / "userbouquet.dbe00.tv"));
    }
    {
        Receiver r(ReceiverOptions().Ftp({"--hide", "userbouquet.sub.tv"}));
        const fs::path s = r.root / "etc/enigma2";
        WriteText(s / "lamedb", "eDVB services /4/\ntransponders\nend\nservices\nend\n");
        WriteText(s / "bouquets.tv", "#NAME Bouquets (TV)\n"
                                     "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.main.tv\" ORDER BY bouquet\n");
        WriteText(s / "userbouquet.main.tv",
                  "#NAME Main\n#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.sub.tv\" ORDER BY bouquet\n");
        WriteText(s / "userbouquet.sub.tv", "#NAME Sub\n");
        auto link = MakeLink(r.Profile(3));
        ASSERT_TRUE(link->Read());
        EXPECT_EQ(ReadText(fs::path(link->TempDir) / "userbouquet.sub.tv"), "#NAME Sub\n");
    }
}
