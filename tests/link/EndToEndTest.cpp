// The receiver link together with the real folder drivers and readers and
// writers: what comes from the receiver is loaded as the Open button would,
// and what goes to it is exactly what the Save button writes.

#include "FolderLinkFixture.h"
#include "link/TransferFolder.h"
#include "settings/FolderIO.h"
#include "settings/LoadedFiles.h"
#include "folder_io/FolderTestSupport.h"

#include <cstdio>

class LinkEndToEnd : public FolderLinkTestBase {
protected:
    static std::size_t CountNew()
    {
        return static_cast<std::size_t>(std::count_if(LoadedSet.Services.begin(), LoadedSet.Services.end(),
                                                       [](const TY_ENIG_CH& c) { return (c.Flags & 0x80) != 0; }));
    }
};

TEST_F(LinkEndToEnd, ReadLoadsTheReceiversSetAndMarksItsNewServices)
{
    // What the set holds when loaded straight from its folder.
    cftest::ScratchDir local;
    cftest::CopyTree(cftest::RealSet("enigma2-v4-multisat"), local.path());
    LoadFolder(local.path());
    const std::size_t services = LoadedSet.Services.size();
    const std::size_t tvBouquets = LoadedSet.TvBouquets.size();
    ASSERT_GT(services, 100u);
    // The receiver reports one of them as found by its own scan.
    const TY_ENIG_CH pick = LoadedSet.Services[services / 2];
    const TY_ENIG_TP tp = LoadedSet.Transponders[static_cast<std::size_t>(pick.TpIndex)];
    char line[200];
    std::snprintf(line, sizeof line, "1:0:%x:%s:%s:%s:%s:0:0:0:;Found;Prov\n", pick.ServiceType, pick.Sid.c_str(),
                  tp.Tsid.c_str(), tp.Onid.c_str(), tp.Namespace.c_str());
    cftest::ScratchDir work;
    WriteText(work / "tv-services", line);

    Receiver r(ReceiverOptions().Web({"--tv-services", (work / "tv-services").string()}));
    cftest::CopyTree(cftest::RealSet("enigma2-v4-multisat"), r.root / "etc/enigma2");
    fs::rename(r.root / "etc/enigma2/satellites.xml", r.root / "etc/tuxbox/satellites.xml");

    ClearModel();
    Session.VersionText = "Ver.1.3.7";
    Session.ReadNew = true;
    auto link = MakeLink(r.Profile(3));
    ASSERT_TRUE(link->Read());
    ASSERT_EQ(LoadedSet.NewChannels.size(), 2u); // the picked TV service and the radio peer's
    OpenTransferFolder(host, link->TempDir);
    ASSERT_TRUE(host.LastOpenSucceeded);
    EXPECT_EQ(LoadedSet.Services.size(), services);
    EXPECT_EQ(LoadedSet.TvBouquets.size(), tvBouquets);
    EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
    EXPECT_EQ(CountNew(), 1u);
    auto it = std::find_if(LoadedSet.Services.begin(), LoadedSet.Services.end(),
                           [&](const TY_ENIG_CH& c) { return c.Key == pick.Key; });
    ASSERT_NE(it, LoadedSet.Services.end());
    EXPECT_TRUE(it->Flags & 0x80);
    EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
}

TEST_F(LinkEndToEnd, WriteSendsExactlyWhatSaveWrites)
{
    cftest::ScratchDir local;
    cftest::CopyTree(cftest::RealSet("enigma2-v4-astra-bouquets"), local.path());
    LoadFolder(local.path());
    ASSERT_FALSE(LoadedSet.Services.empty());

    Receiver r;
    WriteText(r.root / "etc/enigma2/userbouquet.gone.tv", "#NAME Deleted\n");
    TY_PROFILES profile = r.Profile(3);
    Session.Profiles = {profile};
    // The reference: the same set saved by the Save button's driver.
    cftest::ScratchDir reference;
    Session.TheSaveDir = reference.path().string();
    Session.SaveProfile = 0;
    ASSERT_TRUE(SaveFile());
    LoadedSet.Modified = true;

    auto link = MakeLink(profile);
    ASSERT_TRUE(link->Write());
    EXPECT_TRUE(ui.Errors.empty());
    const fs::path s = r.root / "etc/enigma2";
    for (const auto& name : FileNames(reference.path())) {
        fs::path sent = (name == "satellites.xml" || name == "terrestrial.xml") ? r.root / "etc/tuxbox" / name
                                                                                : s / name;
        ASSERT_TRUE(fs::exists(sent)) << name;
        EXPECT_EQ(ReadText(sent), ReadText(reference / name)) << name;
    }
    EXPECT_FALSE(fs::exists(s / "userbouquet.gone.tv"));
    EXPECT_FALSE(LoadedSet.Modified);
    EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
    EXPECT_EQ(Session.TheSaveDir, reference.path().string());
}

TEST_F(LinkEndToEnd, AFailedSendLeavesTheSetInTheEditorAsItWas)
{
    // The save into the transfer folder gives the bouquets new file names
    // (ED00 on); a send that does not stand must not leave them in the set,
    // whose next save in place owns the files it read, not those names.
    cftest::ScratchDir local;
    cftest::CopyTree(cftest::RealSet("enigma2-v4-astra-bouquets"), local.path());
    LoadFolder(local.path());
    ASSERT_FALSE(LoadedSet.TvBouquets.empty());
    ASSERT_NE(LoadedSet.TvBouquets.front().FileId, "ED00");
    LoadedSet.Modified = true;
    const ARR_ENIG_UB tvBefore = LoadedSet.TvBouquets, radioBefore = LoadedSet.RadioBouquets;
    const ARR_ENIG_CH servicesBefore = LoadedSet.Services;
    const TY_LOADED_FILES filesBefore = LoadedSet.LoadedFiles;

    Receiver r(ReceiverOptions().Ftp({"--full-after", "5"}));
    auto link = MakeLink(r.Profile(3));
    EXPECT_FALSE(link->Write());
    ASSERT_EQ(ui.Errors.size(), 1u);
    EXPECT_NE(ui.Errors[0].find("still holds its previous settings"), std::string::npos) << ui.Errors[0];
    EXPECT_EQ(LoadedSet.TvBouquets, tvBefore);
    EXPECT_EQ(LoadedSet.RadioBouquets, radioBefore);
    EXPECT_EQ(LoadedSet.Services, servicesBefore);
    EXPECT_TRUE(LoadedSet.LoadedFiles == filesBefore);
    EXPECT_TRUE(LoadedSet.Modified);
}

namespace {

// A progress window whose step `failAt` fails, as a file that cannot be read
// makes a load fail part-way.
class FailingProgress : public TFolderProgress {
public:
    explicit FailingProgress(int failAt) : failAt_(failAt) {}
    void Step(int n) override
    {
        if (n == failAt_)
            throw std::runtime_error("Cannot read file");
    }

private:
    int failAt_;
};

} // namespace

TEST_F(LinkEndToEnd, ALoadThatFailsAfterAReadKeepsTheFormatOfTheEarlierSet)
{
    // An Enigma 1 set is loaded; an Enigma 2 receiver is read, which sets the
    // lamedb format for the files to come; then their load fails.
    cftest::ScratchDir local;
    cftest::CopyTree(cftest::Fixture("v2"), local.path());
    LoadFolder(local.path());
    ASSERT_EQ(LoadedSet.EnigmaVersion, 2);
    const std::size_t services = LoadedSet.Services.size();
    ASSERT_GT(services, 0u);

    Receiver r;
    cftest::CopyTree(cftest::Fixture("v4"), r.root / "etc/enigma2");
    auto link = MakeLink(r.Profile(3));
    for (int failAt : {1, 2, 10}) {
        SCOPED_TRACE(failAt);
        ASSERT_TRUE(link->Read());
        ASSERT_EQ(LoadedSet.EnigmaVersion, 4);
        FailingProgress progress(failAt);
        SetFolderUi({&progress, nullptr, nullptr});
        OpenTransferFolder(host, link->TempDir);
        SetFolderUi({});
        EXPECT_FALSE(host.LastOpenSucceeded);
        EXPECT_EQ(LoadedSet.Services.size(), services);
        EXPECT_EQ(LoadedSet.EnigmaVersion, 2);
        EXPECT_EQ(LoadedSet.ServicesFileName, "services");
        EXPECT_EQ(LoadedSet.TvListFileName, "userbouquets.tv.epl");
        EXPECT_EQ(LoadedSet.RadioListFileName, "userbouquets.radio.epl");
        EXPECT_EQ(LoadedSet.LockedFileName, "services.locked");
        EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
    }
}

namespace {

// The user bouquet files a receiver's bouquet lists name, "list: file".
std::vector<std::string> ListedBouquets(const fs::path& settings)
{
    std::vector<std::string> named;
    for (const char* list : {"bouquets.tv", "bouquets.radio"})
        for (const auto& line : cftest::ReadLines(settings / list)) {
            const auto at = line.find("FROM BOUQUET \"");
            const auto ref = line.rfind(':');
            if (line.rfind("#SERVICE", 0) != 0)
                continue;
            std::string file = at != std::string::npos
                                   ? line.substr(at + 14, line.find('"', at + 14) - at - 14)
                                   : line.substr(ref + 1);
            while (!file.empty() && (file.back() == '\r' || file.back() == ' '))
                file.pop_back();
            named.push_back(std::string(list) + ": " + file);
        }
    std::sort(named.begin(), named.end());
    return named;
}

} // namespace

TEST_F(LinkEndToEnd, AFileTheReceiverHasButRefusesFailsTheReadAndItsBouquetsStay)
{
    // What the editor holds before the read.
    cftest::ScratchDir local;
    cftest::CopyTree(cftest::RealSet("enigma2-v4-astra-bouquets"), local.path());
    struct Case {
        const char* file;
        const char* path;
    };
    for (const auto& c : {Case{"bouquets.tv", "/etc/enigma2/bouquets.tv"},
                          Case{"userbouquet.dbe05.tv", "/etc/enigma2/userbouquet.dbe05.tv"}}) {
        SCOPED_TRACE(c.file);
        ClearModel();
        LoadFolder(local.path());
        const std::size_t services = LoadedSet.Services.size();
        const std::size_t tvBouquets = LoadedSet.TvBouquets.size();
        LoadedSet.Modified = false;
        ui.Errors.clear();

        Receiver r(ReceiverOptions().Ftp({"--deny", std::string("RETR:") + c.file}));
        const fs::path s = r.root / "etc/enigma2";
        cftest::CopyTree(cftest::RealSet("enigma2-v4-multisat"), s);
        fs::rename(s / "satellites.xml", r.root / "etc/tuxbox/satellites.xml");
        const auto listedBefore = ListedBouquets(s);
        ASSERT_GT(listedBefore.size(), 50u);

        auto link = MakeLink(r.Profile(3));
        link->ReloadAfterWrite = false;
        if (link->Read()) {
            // The road a user takes after a read that looked successful.
            OpenTransferFolder(host, link->TempDir);
            ASSERT_TRUE(link->Write());
        }
        EXPECT_EQ(ui.Errors, std::vector<std::string>{"The settings could not be read from your receiver.\n"
                                                      "These files did not arrive whole:\n" +
                                                      std::string(c.path) +
                                                      " : refused by the receiver (550 Permission denied.)\n"
                                                      "The settings in the editor are unchanged."});
        const auto& log = link->LogLines();
        EXPECT_NE(std::find(log.begin(), log.end(),
                            std::string(c.path) + " -> could not be read from your receiver: 550 Permission denied."),
                  log.end());
        // The editor keeps its set.
        EXPECT_EQ(LoadedSet.Services.size(), services);
        EXPECT_EQ(LoadedSet.TvBouquets.size(), tvBouquets);
        EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
        // Every bouquet the receiver listed is still there and still listed.
        EXPECT_EQ(ListedBouquets(s), listedBefore);
        for (const auto& named : listedBefore)
            EXPECT_TRUE(fs::exists(s / named.substr(named.find(": ") + 2))) << named;
    }
}

TEST_F(LinkEndToEnd, FilesThatAreNotOnTheReceiverAreNoFault)
{
    // No whitelist, no bouquets.radio, the XML list only under /share.
    Receiver r;
    const fs::path s = r.root / "etc/enigma2";
    cftest::CopyTree(cftest::RealSet("enigma2-v4-astra-bouquets"), s);
    fs::remove(s / "whitelist");
    fs::remove(s / "bouquets.radio");
    fs::create_directories(r.root / "share");
    if (fs::exists(s / "satellites.xml"))
        fs::rename(s / "satellites.xml", r.root / "share/satellites.xml");
    else
        WriteText(r.root / "share/satellites.xml", "<satellites/>\n");
    auto link = MakeLink(r.Profile(3));
    ASSERT_TRUE(link->Read());
    EXPECT_TRUE(ui.Errors.empty());
    EXPECT_TRUE(fs::exists(fs::path(link->TempDir) / "satellites.xml"));
    OpenTransferFolder(host, link->TempDir);
    EXPECT_TRUE(host.LastOpenSucceeded);
}

// The set in the editor was loaded from a real folder without its
// bouquets.tv, with one the user cannot read, or with a listed bouquet file
// the user cannot read (each load runs as an ordinary user); the receiver
// holds another real set. The send asks first, naming the file; after Yes,
// every bouquet the receiver's lists name is there: a set without a TV list
// leaves the receiver's TV list and bouquet files as they were.
TEST_F(LinkEndToEnd, ASendAfterALoadWithoutAFileKeepsEveryBouquetTheReceiversListsName)
{
    struct Case {
        const char* file;
        bool missing; // else unreadable
        const char* named;
        bool tvListSent;
    };
    const std::string question = "These files were missing or could not be read when the settings were loaded:";
    const std::string end = "\nWhat they hold is not in the settings you are sending, which replace those of your "
                            "receiver. Send anyway ?";
    for (const auto& c : {Case{"bouquets.tv", true, "\nbouquets.tv (missing)", false},
                          Case{"bouquets.tv", false, "\nbouquets.tv (could not be read)", false},
                          Case{"userbouquet.dbe05.tv", false, "\nuserbouquet.dbe05.tv (could not be read)", true}}) {
        SCOPED_TRACE(std::string(c.file) + (c.missing ? " missing" : " unreadable"));
        Receiver r;
        const fs::path s = r.root / "etc/enigma2";
        cftest::CopyTree(cftest::RealSet("enigma2-v4-astra-bouquets"), s);
        const std::string tvList = ReadText(s / "bouquets.tv");
        const std::string oldLamedb = ReadText(s / "lamedb");
        std::map<std::string, std::string> tvBouquets;
        for (const auto& named : cftest::NamedBouquetFiles(s))
            if (named.rfind("bouquets.tv: ", 0) == 0 && fs::exists(s / named.substr(13)))
                tvBouquets[named.substr(13)] = ReadText(s / named.substr(13));
        ASSERT_EQ(tvBouquets.size(), 6u);

        cftest::ScratchDir tmp;
        const fs::path local = tmp / "set", space = tmp / "space";
        cftest::CopyTree(cftest::RealSet("enigma2-v4-multisat"), local);
        fs::create_directories(space);
        for (const auto& e : fs::recursive_directory_iterator(tmp.path()))
            fs::permissions(e.path(), fs::perms::all, fs::perm_options::add);
        if (c.missing)
            fs::remove(local / c.file);
        else
            fs::permissions(local / c.file, fs::perms::none);
        const TY_PROFILES profile = r.Profile(3);
        const std::string failure = cftest::AsOrdinaryUser(tmp.path(), [&]() -> std::string {
            ClearModel();
            if (!cftest::LoadFolder(local))
                return "the load failed";
            auto link = MakeLink(profile);
            link->TransferSpace = space.string();
            link->ReloadAfterWrite = false;
            if (!link->Write())
                return "the send failed: " + (ui.Errors.empty() ? std::string() : ui.Errors.front());
            if (ui.Questions != std::vector<std::string>{question + c.named + end})
                return "asked: " + (ui.Questions.empty() ? std::string("nothing") : ui.Questions.front());
            return {};
        });
        EXPECT_EQ(failure, "");
        // (The real receiver's bouquets.tv names one file it never had:
        // userbouquet.LastScanned.tv.)
        for (const auto& named : cftest::NamedBouquetFiles(s))
            EXPECT_TRUE(fs::exists(s / named.substr(named.find(": ") + 2)) ||
                        named == "bouquets.tv: userbouquet.LastScanned.tv")
                << named;
        // The set's own lamedb arrived (as the save writes it).
        EXPECT_TRUE(ReadText(s / "lamedb") != oldLamedb);
        if (!c.tvListSent) {
            EXPECT_EQ(ReadText(s / "bouquets.tv"), tvList);
            for (const auto& [name, text] : tvBouquets)
                EXPECT_EQ(ReadText(s / name), text) << name;
        } else {
            EXPECT_NE(ReadText(s / "bouquets.tv"), tvList);
        }
    }
}
