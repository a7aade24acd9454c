#include "ListsTestSupport.h"

#include "settings/BouquetFiles.h"
#include "settings/LockLists.h"
#include "settings/ProvidersFile.h"

using namespace lists_test;

namespace {

class LockListsTest : public ListsTest {
protected:
    void LoadSet(const char* folder)
    {
        LoadServicesOf(GoldenDir() / folder);
        LoadPr(LoadedSet);
        Load_UB_Tv(LoadedSet);
        Load_UB_Radio(LoadedSet);
        LoadLockedAllowed(LoadedSet, 'B');
        if (LoadedSet.EnigmaVersion != 2)
            LoadLockedAllowed(LoadedSet, 'W');
    }
    const TY_ENIG_CH& Ch(const char* sid) { return LoadedSet.Services[static_cast<size_t>(NumberOfSid(sid) - 200)]; }
};

TEST_F(LockListsTest, ReadsEnigma2BlackAndWhiteLists)
{
    LoadSet("e2-in");
    // Black: provider -3 (fffffffd), TV bouquet dbe01 in lower case; not
    // SID 0x64, as the list gives type 19 and the service has type 1 (the
    // receiver compares the whole reference).
    EXPECT_EQ(Ch("0064").Black, 0);
    EXPECT_EQ(Ch("0999").Black, 0);
    EXPECT_EQ(Ch("1234").Black, 0);
    EXPECT_EQ(LoadedSet.Providers[1].Black, 1);
    EXPECT_EQ(LoadedSet.Providers[0].Black, 0);
    EXPECT_EQ(LoadedSet.TvBouquets[1].Black, 1);
    EXPECT_EQ(LoadedSet.TvBouquets[0].Black, 0);
    // White: provider 1, the radio bouquet DBE00; not 999 on 998, whose
    // type is 25 where the list gives 1.
    EXPECT_EQ(Ch("0999").White, 0);
    EXPECT_EQ(Ch("0064").White, 0);
    EXPECT_EQ(LoadedSet.Providers[0].White, 1);
    EXPECT_EQ(LoadedSet.RadioBouquets[0].White, 1);
    EXPECT_EQ(LoadedSet.TvBouquets[0].White + LoadedSet.TvBouquets[1].White, 0);
}

TEST_F(LockListsTest, WritesBothListsFollowingTheNewBouquetIds)
{
    LoadSet("e2-in");
    UseSaveProfile("/etc/enigma2", 3);
    Session.TheSaveDir = temp.path().string();
    // Renumbers the bouquets first, as the folder save does.
    SaveUbList(LoadedSet, Session.TheSaveDir, SaveProfileSdir());
    SaveLockedAllowed(LoadedSet, 'B', Session.TheSaveDir, SaveProfileSdir());
    SaveLockedAllowed(LoadedSet, 'W', Session.TheSaveDir, SaveProfileSdir());
    EXPECT_EQ(FileText(temp / "blacklist"), FileText(GoldenDir() / "e2-out/blacklist"));
    EXPECT_EQ(FileText(temp / "whitelist"), FileText(GoldenDir() / "e2-out/whitelist"));
    // Saving again without changes gives the same lists.
    SaveUbList(LoadedSet, Session.TheSaveDir, SaveProfileSdir());
    SaveLockedAllowed(LoadedSet, 'B', Session.TheSaveDir, SaveProfileSdir());
    EXPECT_EQ(FileText(temp / "blacklist"), FileText(GoldenDir() / "e2-out/blacklist"));
}

TEST_F(LockListsTest, Enigma1UsesServicesLocked)
{
    LoadSet("e1-in");
    EXPECT_EQ(LoadedSet.LockedFileName, "services.locked");
    EXPECT_EQ(Ch("1234").Black, 1);
    EXPECT_EQ(LoadedSet.TvBouquets[0].Black, 1);
    UseSaveProfile("/var/tuxbox/config/enigma", 1);
    Session.TheSaveDir = temp.path().string();
    SaveUbList(LoadedSet, Session.TheSaveDir, SaveProfileSdir());
    SaveLockedAllowed(LoadedSet, 'B', Session.TheSaveDir, SaveProfileSdir());
    EXPECT_EQ(FileText(temp / "services.locked"), FileText(GoldenDir() / "e1-out/services.locked"));
    EXPECT_FALSE(std::filesystem::exists(temp / "whitelist"));
}

TEST_F(LockListsTest, EmptyListsAreWrittenEmpty)
{
    Session.TheSaveDir = temp.path().string();
    SaveLockedAllowed(LoadedSet, 'B', Session.TheSaveDir, SaveProfileSdir());
    SaveLockedAllowed(LoadedSet, 'W', Session.TheSaveDir, SaveProfileSdir());
    EXPECT_EQ(FileText(temp / "blacklist"), "");
    EXPECT_EQ(FileText(temp / "whitelist"), "");
}

TEST_F(LockListsTest, JunkLinesAreIgnoredAndMarksNeverCleared)
{
    LoadServicesOf(GoldenDir() / "e2-in");
    LoadedSet.Services[0].Black = 1;
    ApplyLockList("\n:::\n1\n1:15\n1:15:x:12:zz:\n4097\n4097:7:0:\nrandom text\n1:0:1:64:437", 'B', LoadedSet.Services,
                  LoadedSet.Transponders, LoadedSet.Providers, LoadedSet.TvBouquets, LoadedSet.RadioBouquets);
    EXPECT_EQ(LoadedSet.Services[0].Black, 1);
    for (size_t i = 1; i < LoadedSet.Services.size(); ++i)
        EXPECT_EQ(LoadedSet.Services[i].Black, 0);
}

// Which line marks which bouquet, and which lines are kept as read because
// they mark nothing (TV bouquets FAVOURITES and DBE01, radio bouquet DBE00).
TEST_F(LockListsTest, BouquetLocksInEitherFormAndKeptLines)
{
    struct Case {
        const char* line;
        int tv;    // index of the TV bouquet marked, -1 none
        int radio; // index of the radio bouquet marked, -1 none
    };
    const Case cases[] = {
        {"1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.favourites.tv\" ORDER BY bouquet", 0, -1},
        {"1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"USERBOUQUET.DBE01.TV\" ORDER BY bouquet", 1, -1},
        {"1:7:2:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.dbe00.radio\" ORDER BY bouquet", -1, 0},
        {"1:7:1:0:0:0:0:0:0:0:userbouquet.dbe01.tv", 1, -1},
        // Flags 0, as the receiver's own protect command writes it.
        {"1:0:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.dbe01.tv\" ORDER BY bouquet", 1, -1},
        {"1:0:2:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.dbe00.radio\" ORDER BY bouquet", -1, 0},
        {"4097:7:0:dbe00:0:0:0:0:0:0:/etc/enigma2/userbouquet.dbe00.Radio", -1, 0},
        // Marks nothing: kept.
        {"1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.dbe00.tv\" ORDER BY bouquet", -1, -1},
        {"1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"subbouquet.news.tv\" ORDER BY bouquet", -1, -1},
        {"1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.dbe01\" ORDER BY bouquet", -1, -1},
        {"1:0:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.gone.tv\" ORDER BY bouquet", -1, -1},
        // A stream whose SID reads like a bouquet id is no bouquet.
        {"4097:0:1:DBE01:1:1:C00000:0:0:0:http%3a//127.0.0.1/x:Camera", -1, -1},
        {"4097:7:0:DBE09:0:0:0:0:0:0:/etc/enigma2/userbouquet.dbe09.tv", -1, -1},
    };
    LoadServicesOf(GoldenDir() / "e2-in");
    LoadPr(LoadedSet);
    Load_UB_Tv(LoadedSet);
    Load_UB_Radio(LoadedSet);
    ASSERT_EQ(LoadedSet.TvBouquets.size(), 2u);
    ASSERT_EQ(LoadedSet.RadioBouquets.size(), 1u);
    for (const auto& c : cases) {
        for (auto& ub : LoadedSet.TvBouquets)
            ub.Black = 0;
        LoadedSet.RadioBouquets[0].Black = 0;
        std::vector<std::string> kept;
        ApplyLockList(c.line, 'B', LoadedSet.Services, LoadedSet.Transponders, LoadedSet.Providers,
                      LoadedSet.TvBouquets, LoadedSet.RadioBouquets, &kept);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(LoadedSet.TvBouquets[static_cast<size_t>(i)].Black, i == c.tv ? 1 : 0) << c.line;
        EXPECT_EQ(LoadedSet.RadioBouquets[0].Black, c.radio == 0 ? 1 : 0) << c.line;
        const bool marks = c.tv >= 0 || c.radio >= 0;
        EXPECT_EQ(kept, marks ? std::vector<std::string>{} : std::vector<std::string>{c.line}) << c.line;
    }
}

// Enigma 2 applies a bouquet lock only from a line that names the
// bouquet's file after FROM BOUQUET: every bouquet mark is written so, with
// the file's name after the renumbering, whether it was set in the editor,
// read in that form, or read in a form the receiver ignores (by path, by
// id); a form of its own that names the file so (flags 0) is kept. Enigma 1
// takes the form by id, whose path its bouquet list gives.
TEST_F(LockListsTest, BouquetLockFormFollowsTheLineRead)
{
    LoadServicesOf(GoldenDir() / "e2-in");
    Load_UB_Tv(LoadedSet);
    Load_UB_Radio(LoadedSet);
    ApplyLockList("1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.dbe01.tv\" ORDER BY bouquet\n"
                  "1:7:2:0:0:0:0:0:0:0:userbouquet.dbe00.radio\n",
                  'W', LoadedSet.Services, LoadedSet.Transponders, LoadedSet.Providers, LoadedSet.TvBouquets,
                  LoadedSet.RadioBouquets);
    ApplyLockList("1:0:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.dbe01.tv\" ORDER BY bouquet\n"
                  "4097:7:0:dbe00:0:0:0:0:0:0:/etc/enigma2/userbouquet.dbe00.radio\n",
                  'B', LoadedSet.Services, LoadedSet.Transponders, LoadedSet.Providers, LoadedSet.TvBouquets,
                  LoadedSet.RadioBouquets);
    LoadedSet.TvBouquets[0].White = 1;
    for (size_t i = 0; i < LoadedSet.TvBouquets.size(); ++i)
        LoadedSet.TvBouquets[i].FileId = UserBouquetId(static_cast<std::int32_t>(i));
    LoadedSet.RadioBouquets[0].FileId = UserBouquetId(0);
    EXPECT_EQ(FormatLockList('W', LoadedSet.Services, LoadedSet.Transponders, LoadedSet.Providers, LoadedSet.TvBouquets,
                             LoadedSet.RadioBouquets, "/etc/enigma2", 4, {"1:0:1:dead:beef:1:c00000:0:0:0:"}),
              "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED00.tv\" ORDER BY bouquet\n"
              "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED01.tv\" ORDER BY bouquet\n"
              "1:7:2:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED00.radio\" ORDER BY bouquet\n"
              "1:0:1:dead:beef:1:c00000:0:0:0:\n");
    EXPECT_EQ(FormatLockList('B', LoadedSet.Services, LoadedSet.Transponders, LoadedSet.Providers, LoadedSet.TvBouquets,
                             LoadedSet.RadioBouquets, "/etc/enigma2", 3, {}),
              "1:0:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED01.tv\" ORDER BY bouquet\n"
              "1:7:2:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED00.radio\" ORDER BY bouquet\n");
    EXPECT_EQ(FormatLockList('W', LoadedSet.Services, LoadedSet.Transponders, LoadedSet.Providers, LoadedSet.TvBouquets,
                             LoadedSet.RadioBouquets, "/var/tuxbox/config/enigma", 2, {}),
              "4097:7:0:ED00:0:0:0:0:0:0:/var/tuxbox/config/enigma/userbouquet.ED00.tv\n"
              "4097:7:0:ED01:0:0:0:0:0:0:/var/tuxbox/config/enigma/userbouquet.ED01.tv\n"
              "4097:7:0:ED00:0:0:0:0:0:0:/var/tuxbox/config/enigma/userbouquet.ED00.radio\n");
}

TEST_F(LockListsTest, MissingListRaisesIoError)
{
    LoadedSet.TheLoadDir = temp.path().string();
    EXPECT_THROW(LoadLockedAllowed(LoadedSet, 'W'), EInOutError);
}

} // namespace
