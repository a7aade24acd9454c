// A send replaces what the receiver has only of what the set holds: bouquet
// files go only of a kind whose list is sent, and a set loaded without some
// of its files asks first, naming those the receiver would lose.

#include "LinkFixture.h"
#include "settings/BouquetFiles.h"
#include "settings/LoadedFiles.h"

namespace {

// The receiver's TV list names userbouquet.old.tv and its radio list names userbouquet.fav.radio,
// so each kind starts with one list and the one bouquet file it names.
const std::string TvList = "#NAME User - bouquets (TV)\n#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET "
                           "\"userbouquet.old.tv\" ORDER BY bouquet\n";
const std::string RadioList = "#NAME User - bouquets (Radio)\n#SERVICE 1:7:2:0:0:0:0:0:0:0:FROM BOUQUET "
                              "\"userbouquet.fav.radio\" ORDER BY bouquet\n";

class LinkSendGaps : public LinkTestBase {
protected:
    // The editor holds a modified format 4 set with one service, and the load state is reset.
    // Tests that want the question set FolderLoaded and LoadedFiles themselves.
    void SetUp() override
    {
        LinkTestBase::SetUp();
        LoadedSet.UnreadBouquetFiles.clear();
        LoadedSet.FolderLoaded = false;
        LoadedSet.Services.resize(1);
        SetEnigmaVer(4);
        LoadedSet.Modified = true;
    }
    // Clears the load state these tests change before the base teardown runs.
    void TearDown() override
    {
        LoadedSet.UnreadBouquetFiles.clear();
        LoadedSet.FolderLoaded = false;
        LinkTestBase::TearDown();
    }

    // A small receiver: lamedb, both bouquet lists, and the one bouquet file each list names.
    static void FillReceiver(const Receiver& r)
    {
        const fs::path s = r.root / "etc/enigma2";
        WriteText(s / "lamedb", "eDVB services /4/\nold\n");
        WriteText(s / "bouquets.tv", TvList);
        WriteText(s / "userbouquet.old.tv", "#NAME Old\n");
        WriteText(s / "bouquets.radio", RadioList);
        WriteText(s / "userbouquet.fav.radio", "#NAME Fav\n");
    }

    // ReloadAfterWrite is off, so Write returns after the upload alone.
    std::unique_ptr<TNetworkLink> Link(const Receiver& r)
    {
        auto link = MakeLink(r.Profile(3));
        link->ReloadAfterWrite = false;
        return link;
    }
};

const std::string Question = "These files were missing or could not be read when the settings were loaded:";
const std::string QuestionEnd =
    "\nWhat they hold is not in the settings you are sending, which replace those of your receiver. Send anyway ?";

} // namespace

// A set with only one list replaces only bouquets of that kind. The receiver's bouquet of that
// kind is removed and logged, and the other kind's list and bouquet stay byte for byte.
TEST_F(LinkSendGaps, BouquetFilesGoOnlyOfAKindWhoseListIsSent)
{
    struct Case {
        const char* list;     // the one list the set has
        const char* sent;     // its bouquet file
        const char* gone;     // the receiver's bouquet of that kind
        const char* kept;     // the receiver's bouquet of the other kind
        const char* keptList; // and the list that names it
    };
    // For example, the first case sends bouquets.tv with userbouquet.dbe00.tv: userbouquet.old.tv
    // goes, while bouquets.radio and userbouquet.fav.radio stay.
    for (const auto& c : {Case{"bouquets.tv", "userbouquet.dbe00.tv", "userbouquet.old.tv", "userbouquet.fav.radio",
                               "bouquets.radio"},
                          Case{"bouquets.radio", "userbouquet.dbe00.radio", "userbouquet.fav.radio",
                               "userbouquet.old.tv", "bouquets.tv"}}) {
        SCOPED_TRACE(c.list);
        Receiver r;
        FillReceiver(r);
        const fs::path s = r.root / "etc/enigma2";
        // Read before the send, so the checks after it compare against the receiver's own bytes.
        const std::string keptList = ReadText(s / c.keptList), kept = ReadText(s / c.kept);
        host.SaveFiles = {{"lamedb", "eDVB services /4/\nnew\n"},
                          {c.list, std::string("#NAME New\n#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"") + c.sent +
                                       "\" ORDER BY bouquet\n"},
                          {c.sent, "#NAME New\n"}};
        auto link = Link(r);
        EXPECT_TRUE(link->Write());
        EXPECT_TRUE(ui.Errors.empty());
        EXPECT_FALSE(fs::exists(s / c.gone));
        EXPECT_TRUE(Logged(*link, std::string(c.gone) + " -> Unused bouquet removed"));
        EXPECT_EQ(ReadText(s / c.keptList), keptList);
        EXPECT_EQ(ReadText(s / c.kept), kept);
        EXPECT_EQ(ReadText(s / c.sent), "#NAME New\n");
    }
}

// A list the load missed is named only when the receiver has that file. A bouquet file the load
// could not read is named whatever the receiver holds.
TEST_F(LinkSendGaps, ASetLoadedWithoutFilesTheReceiverHasAsksNamingThem)
{
    struct Case {
        const char* what;
        bool tv, radio, black, white;       // lists the load read
        std::vector<std::string> unread;    // files the load could not read
        std::vector<std::string> receiver;  // files the receiver has besides lamedb and the lists
        std::string names;                  // named in the question; empty: no question
    };
    // For example, "no lock lists, the receiver has both" writes blacklist and whitelist on the
    // receiver, so both are named as missing. With none on the receiver, nothing is asked.
    const std::vector<Case> cases{
        {"every file read", true, true, true, true, {}, {"blacklist", "whitelist"}, ""},
        {"no TV list, the receiver has one", false, true, true, true, {}, {}, "\nbouquets.tv (missing)"},
        {"no lock lists, the receiver has none", true, true, false, false, {}, {}, ""},
        {"no lock lists, the receiver has both",
         true,
         true,
         false,
         false,
         {},
         {"blacklist", "whitelist"},
         "\nblacklist (missing)\nwhitelist (missing)"},
        {"an unreadable TV list",
         false,
         true,
         true,
         true,
         {"bouquets.tv"},
         {},
         "\nbouquets.tv (could not be read)"},
        {"an unreadable bouquet file, whatever the receiver has",
         true,
         true,
         true,
         true,
         {"userbouquet.dbe05.tv"},
         {},
         "\nuserbouquet.dbe05.tv (could not be read)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Receiver r;
        FillReceiver(r);
        // These files sit on the receiver beside what FillReceiver wrote.
        for (const auto& f : c.receiver)
            WriteText(r.root / "etc/enigma2" / f, "1:0:1:6d66:437:1:c00000:0:0:0:\n");
        // FolderLoaded makes the LoadedFiles flags and UnreadBouquetFiles count as the load's
        // record.
        LoadedSet.FolderLoaded = true;
        LoadedSet.LoadedFiles.TvList = c.tv;
        LoadedSet.LoadedFiles.RadioList = c.radio;
        LoadedSet.LoadedFiles.BlackList = c.black;
        LoadedSet.LoadedFiles.WhiteList = c.white;
        LoadedSet.UnreadBouquetFiles = c.unread;
        host.SaveFiles = {{"lamedb", "eDVB services /4/\nnew\n"}};
        ui.Questions.clear();
        auto link = Link(r);
        // Each case ends in a successful send, whether or not a question was asked.
        EXPECT_TRUE(link->Write());
        if (c.names.empty())
            EXPECT_TRUE(ui.Questions.empty()) << ui.Questions.front();
        else
            EXPECT_EQ(ui.Questions, std::vector<std::string>{Question + c.names + QuestionEnd});
    }
}

// Answering no ends the send before anything reaches the receiver. No error is reported, the set
// stays modified, and no transfer folder is left on this computer.
TEST_F(LinkSendGaps, NoToTheQuestionSendsNothing)
{
    Receiver r;
    FillReceiver(r);
    const fs::path s = r.root / "etc/enigma2";
    const auto before = FileNames(s);
    const std::string lamedb = ReadText(s / "lamedb");
    LoadedSet.FolderLoaded = true;
    // Only the TV list is unread, and FillReceiver put a bouquets.tv on the receiver, so exactly
    // that one file is named.
    LoadedSet.LoadedFiles.RadioList = LoadedSet.LoadedFiles.BlackList = LoadedSet.LoadedFiles.WhiteList = true;
    LoadedSet.LoadedFiles.TvList = false;
    host.SaveFiles = {{"lamedb", "eDVB services /4/\nnew\n"}, {"bouquets.radio", RadioList}};
    ui.Answer = false;
    auto link = Link(r);
    EXPECT_FALSE(link->Write());
    EXPECT_EQ(ui.Questions, std::vector<std::string>{Question + "\nbouquets.tv (missing)" + QuestionEnd});
    EXPECT_TRUE(ui.Errors.empty());
    EXPECT_EQ(FileNames(s), before);
    EXPECT_EQ(ReadText(s / "lamedb"), lamedb);
    EXPECT_TRUE(LoadedSet.Modified);
    EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
}
