/*
 * Runs whole receiver setting folders through every reader and writer, then checks counts and
 * round trips. LoadFolder calls each reader only when its file exists, after LoadServicesOf has
 * filled the services and transponders that providers, bouquets and lock lists resolve against.
 * SaveFolder writes every file in a fixed order into a directory that it also sets as
 * Session.TheSaveDir. ReferenceLines counts service and marker lines straight from the bouquet
 * text, giving a figure that does not depend on the parser. The round-trip tests save, reset the
 * model, reload and compare, then save a second time and compare the files byte for byte.
 */
#include "ListsTestSupport.h"

#include "settings/BouquetFiles.h"
#include "settings/ListFileIo.h"
#include "settings/LockLists.h"
#include "settings/ProvidersFile.h"
#include "settings/SatellitesXml.h"
#include "settings/TerrestrialXml.h"

using namespace lists_test;

namespace {

namespace fs = std::filesystem;

class RealSetsTest : public ListsTest {
protected:
    // Every reader the folder loader runs, each when its file is there.
    void LoadFolder(const fs::path& dir)
    {
        // Services and transponders come first because the later readers look references up in
        // them.
        LoadServicesOf(dir);
        if (fs::exists(dir / ProvidersFileName))
            LoadPr(LoadedSet);
        if (fs::exists(dir / LoadedSet.TvListFileName))
            Load_UB_Tv(LoadedSet);
        if (fs::exists(dir / LoadedSet.RadioListFileName))
            Load_UB_Radio(LoadedSet);
        if (fs::exists(dir / LoadedSet.LockedFileName))
            LoadLockedAllowed(LoadedSet, 'B');
        if (fs::exists(dir / WhiteListFileName))
            LoadLockedAllowed(LoadedSet, 'W');
        if (fs::exists(dir / SatellitesFileName))
            ReadSatXML(LoadedSet);
        if (fs::exists(dir / TerrestrialFileName))
            ReadTerrXML(LoadedSet);
    }
    void SaveFolder(const fs::path& dir)
    {
        Session.TheSaveDir = dir.string();
        SaveService(LoadedSet, Session.TheSaveDir, SaveProfileType());
        SavePr(LoadedSet, Session.TheSaveDir);
        SaveUbList(LoadedSet, Session.TheSaveDir, SaveProfileSdir());
        SaveUbBouquet(LoadedSet, Session.TheSaveDir);
        SaveLockedAllowed(LoadedSet, 'B', Session.TheSaveDir, SaveProfileSdir());
        // The lock list is always written, but the white list only when the set's Enigma version
        // is not 2.
        if (LoadedSet.EnigmaVersion != 2)
            SaveLockedAllowed(LoadedSet, 'W', Session.TheSaveDir, SaveProfileSdir());
        SaveSatXml(LoadedSet, Session.TheSaveDir);
        SaveTerXml(LoadedSet, Session.TheSaveDir);
    }
    // Service lines of a bouquet file, and those of them that are markers,
    // counted from the raw text.
    static std::pair<size_t, size_t> ReferenceLines(const fs::path& file)
    {
        std::istringstream in(FileText(file));
        std::string line;
        size_t refs = 0, markers = 0;
        while (std::getline(in, line)) {
            // rfind at position 0 is a prefix test, so only lines that begin with #SERVICE are
            // counted.
            if (line.rfind("#SERVICE", 0) != 0)
                continue;
            ++refs;
            // A marker has "1:64:" right after the nine-character "#SERVICE " prefix, or one
            // character later; for example "#SERVICE 1:64:..." counts as a marker.
            if (line.find("1:64:") == 9 || line.find("1:64:") == 10)
                ++markers;
        }
        return {refs, markers};
    }
};

TEST_F(RealSetsTest, MultisatSetLoadsEveryBouquetEntryAndSatellite)
{
    const fs::path real = cftest::RealSet("enigma2-v4-multisat");
    LoadFolder(real);
    EXPECT_EQ(LoadedSet.ErrorReport, "");
    ASSERT_EQ(LoadedSet.TvBouquets.size(), 56u);
    ASSERT_EQ(LoadedSet.RadioBouquets.size(), 21u);
    size_t entries = 0;
    for (bool radio : {false, true}) {
        const ARR_ARR_OF_STRING& list = radio ? LoadedSet.RadioListEntries : LoadedSet.TvListEntries;
        const ARR_ENIG_UB& bouquets = radio ? LoadedSet.RadioBouquets : LoadedSet.TvBouquets;
        for (size_t i = 0; i < bouquets.size(); ++i) {
            // The list entry's first field is the file name with a leading character that
            // substr(1) drops; FindFileNoCase finds the file whatever its case on disk.
            fs::path file = FindFileNoCase(real.string(), list[i][0].substr(1));
            auto [refs, markers] = ReferenceLines(file);
            EXPECT_EQ(bouquets[i].Entries.size(), refs) << file;
            // ServiceCount leaves markers out: a file with 10 #SERVICE lines, 2 of them markers,
            // must give 10 entries and a ServiceCount of 8.
            EXPECT_EQ(static_cast<size_t>(bouquets[i].ServiceCount), refs - markers) << file;
            for (const auto& e : bouquets[i].Entries) {
                if (e[0] == "S") {
                    // Every resolved entry (type S) must hold a number that FindServiceIndexById
                    // finds.
                    EXPECT_GE(FindServiceIndexById(std::stoi(e[1])), 0);
                }
            }
            entries += refs;
        }
    }
    // Guards against a read that silently stops early, since the whole set holds more than 14000
    // references.
    EXPECT_GT(entries, 14000u);
    EXPECT_EQ(LoadedSet.TvBouquets[1].Name, "    CanalDigitaal HD");
    ASSERT_EQ(LoadedSet.Satellites.size(), 45u);
    size_t transponders = 0;
    for (const auto& s : LoadedSet.Satellites)
        transponders += s.Transponders.size();
    // The sum over all 45 satellites' transponder lists.
    EXPECT_EQ(transponders, 1156u);
    EXPECT_EQ(LoadedSet.Satellites.front().Name, "ABS-1 (75.0\xC2\xB0" "E)");
    EXPECT_EQ(LoadedSet.Satellites.front().PositionText, "075.0E");
}

TEST_F(RealSetsTest, MultisatSetSavesAndReloadsEqual)
{
    const fs::path real = cftest::RealSet("enigma2-v4-multisat");
    LoadFolder(real);
    UseSaveProfile("/etc/enigma2", 3);
    SaveFolder(temp.path());
    // Copies taken before ResetModel are the reference that the reloaded model is compared with.
    ARR_ENIG_TP tps = LoadedSet.Transponders;
    ARR_ENIG_CH chs = LoadedSet.Services;
    ARR_ENIG_PR prs = LoadedSet.Providers;
    ARR_ENIG_UB tv = LoadedSet.TvBouquets, radio = LoadedSet.RadioBouquets;
    ARR_ENIG_SAT sats = LoadedSet.Satellites;
    std::string tvName = LoadedSet.TvListName, radioName = LoadedSet.RadioListName;

    ResetModel();
    // The profile is set again after the reset, so the reload and second save use it as the first
    // save did.
    UseSaveProfile("/etc/enigma2", 3);
    LoadFolder(temp.path());
    EXPECT_EQ(LoadedSet.ErrorReport, "");
    EXPECT_EQ(LoadedSet.Services, chs);
    EXPECT_EQ(LoadedSet.Providers, prs);
    EXPECT_EQ(LoadedSet.TvBouquets, tv);
    EXPECT_EQ(LoadedSet.RadioBouquets, radio);
    EXPECT_EQ(LoadedSet.Satellites, sats);
    EXPECT_EQ(LoadedSet.TvListName, tvName);
    EXPECT_EQ(LoadedSet.RadioListName, radioName);

    // A second save of the reloaded set gives the same files.
    cftest::ScratchDir again;
    SaveFolder(again.path());
    for (const auto& e : fs::directory_iterator(temp.path())) {
        std::string name = e.path().filename().string();
        // lamedb is skipped; every other written file must be identical on the second save and
        // must contain no carriage return.
        if (name == "lamedb")
            continue; // its footer and order are the services file's business
        EXPECT_EQ(FileText(again / name), FileText(e.path())) << name;
        EXPECT_EQ(FileText(e.path()).find('\r'), std::string::npos) << name;
    }
}

TEST_F(RealSetsTest, AstraSetLoadsAndRoundTrips)
{
    const fs::path real = cftest::RealSet("enigma2-v4-astra-bouquets");
    LoadFolder(real);
    EXPECT_GE(LoadedSet.TvBouquets.size(), 6u); // LastScanned is named but absent
    ASSERT_FALSE(LoadedSet.TvBouquets.empty());
    UseSaveProfile("/etc/enigma2", 3);
    SaveFolder(temp.path());
    ARR_ENIG_UB tv = LoadedSet.TvBouquets, radio = LoadedSet.RadioBouquets;
    ResetModel();
    LoadFolder(temp.path());
    EXPECT_EQ(LoadedSet.ErrorReport, "");
    EXPECT_EQ(LoadedSet.TvBouquets, tv);
    EXPECT_EQ(LoadedSet.RadioBouquets, radio);
}

TEST_F(RealSetsTest, Enigma1ListAndBouquetAreRead)
{
    const fs::path real = cftest::RealSet("enigma1-bouquets");
    SetEnigmaVer(2);
    // The set has a bouquet list but no services file, so the model is filled by hand below before
    // Load_UB_Tv runs.
    LoadedSet.TheLoadDir = real.string();
    // The set has no services file: give it three of the services its
    // bouquet names (SID 2206 on TSID 044C, 2011 and 2010 on 0430, Astra
    // 19.2E namespace 00C00000).
    LoadedSet.Transponders.resize(2);
    for (auto [i, tsid] : {std::pair{0, "044C"}, std::pair{1, "0430"}}) {
        TY_ENIG_TP& tp = LoadedSet.Transponders[static_cast<size_t>(i)];
        tp.Namespace = "00C00000";
        tp.Tsid = tsid;
        tp.Onid = "0001";
        // The transponder key is namespace + TSID + ONID, for example 00C00000 + 044C + 0001.
        tp.Key = tp.Namespace + tp.Tsid + tp.Onid;
    }
    for (auto [sid, tp] : {std::pair{"2206", 0}, std::pair{"2011", 1}, std::pair{"2010", 1}}) {
        TY_ENIG_CH ch;
        ch.Sid = sid;
        ch.TpIndex = tp;
        ch.ServiceType = 1;
        // Gives the numbers 200, 201 and 202 in push order, which the S entries below expect.
        ch.Number = 200 + static_cast<std::int32_t>(LoadedSet.Services.size());
        // The service key is SID + transponder key + type, for example 2206 + 00C00000044C0001 +
        // 1.
        ch.Key = ch.Sid + LoadedSet.Transponders[static_cast<size_t>(tp)].Key + "1";
        LoadedSet.Services.push_back(ch);
    }
    Load_UB_Tv(LoadedSet);
    EXPECT_EQ(LoadedSet.TvListName, "User - bouquets (TV)");
    EXPECT_EQ(LoadedSet.TvListEntries, (ARR_ARR_OF_STRING{{"/USERBOUQUET.DBE00.TV", "DBE00", ""}}));
    ASSERT_EQ(LoadedSet.TvBouquets.size(), 1u);
    const TY_ENIG_UB& ub = LoadedSet.TvBouquets[0];
    EXPECT_EQ(ub.Name, "Canal Sat (19.2\xC2\xB0)");
    EXPECT_EQ(ub.FileId, "DBE00");
    // Two markers and 126 service references, of which the set has three.
    ASSERT_EQ(ub.Entries.size(), 128u);
    EXPECT_EQ(ub.Entries[0], (TY_TEXT_TRIPLE{"D", "", ""}));
    EXPECT_EQ(ub.Entries[1], (TY_TEXT_TRIPLE{"S", "200", ""}));
    EXPECT_EQ(ub.Entries[2], (TY_TEXT_TRIPLE{"S", "201", ""}));
    EXPECT_EQ(ub.Entries[3], (TY_TEXT_TRIPLE{"S", "202", ""}));
    // The other references name services this set does not have: the
    // receiver keeps them, and so does the editor, as read.
    EXPECT_EQ(ub.Entries[4], (TY_TEXT_TRIPLE{"R", "1:0:1:2200:44c:1:c00000:0:0:0:", ""}));
    EXPECT_EQ(ub.Entries[127], (TY_TEXT_TRIPLE{"D", "--- built on 2014-11-30 ---", ""}));
    // Only three references resolve, so ServiceCount is 3 and the report counts the other 126 - 3
    // = 123.
    EXPECT_EQ(ub.ServiceCount, 3);
    EXPECT_EQ(LoadedSet.ErrorReport,
              "\n- Tv Bouquet <Canal Sat (19.2\xC2\xB0)> : 123 channels not in services : kept as read, "
              "listed by their reference");
}

} // namespace
