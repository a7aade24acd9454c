/*
 * Tests reading and writing of the bouquet lists (bouquets.tv/.radio or userbouquets.*.epl) and
 * the user bouquet files they name, in the Enigma 1 and Enigma 2 forms. A load fills the services
 * first with LoadServicesOf; Load_UB_Tv and Load_UB_Radio then resolve each "#SERVICE" line
 * against them. An entry becomes "S" with the channel number, "D" for a marker with its text, or
 * "R" for a reference kept as read, with its description. Saves go through SaveUbList and
 * SaveUbBouquet into a scratch folder and are compared with golden files. ParseUserBouquet and
 * FormatUserBouquet are also driven directly, with a TServiceKeyIndex or TBouquetRefs built from
 * LoadedSet, and ReceiverShows checks what a receiver would display for the written text.
 */
#include "ListsTestSupport.h"

#include "settings/BouquetFiles.h"
#include "settings/Lookups.h"
#include "settings/ProvidersFile.h"

using namespace lists_test;

namespace {

class BouquetFilesTest : public ListsTest {
protected:
    // Services are loaded first because bouquet entries are resolved against them. The report is
    // cleared so that only bouquet problems remain, and the radio list is read only if the folder
    // has one.
    void LoadSet(const char* folder)
    {
        LoadServicesOf(GoldenDir() / folder);
        LoadedSet.ErrorReport.clear();
        Load_UB_Tv(LoadedSet);
        if (std::filesystem::exists(GoldenDir() / folder / LoadedSet.RadioListFileName))
            Load_UB_Radio(LoadedSet);
    }
    // An "S" entry's second field is the channel's Number as decimal text, so expectations are
    // built through the SID lookup.
    std::string Num(const char* sid) { return std::to_string(NumberOfSid(sid)); }
    // Compares the text of each named file in temp with the file of the same name in the golden
    // folder; the file name is printed on mismatch.
    void ExpectSavedLike(const char* golden, std::initializer_list<const char*> files)
    {
        for (const char* f : files)
            EXPECT_EQ(FileText(temp / f), FileText(GoldenDir() / golden / f)) << f;
    }
};

using Entries = ARR_ARR_OF_STRING;

TEST_F(BouquetFilesTest, ReadsEnigma2ListsInBothFormsAndTheirBouquets)
{
    LoadSet("e2-in");
    EXPECT_EQ(LoadedSet.TvListName, "Bouquets (TV)");
    // userbouquet.gone.tv is named but missing: left out, and the report
    // names it.
    EXPECT_EQ(LoadedSet.TvListEntries, (Entries{{"/USERBOUQUET.FAVOURITES.TV", "FAVOURITES", ""},
                                      {"/USERBOUQUET.DBE01.TV", "DBE01", ""}}));
    ASSERT_EQ(LoadedSet.TvBouquets.size(), 2u);
    const TY_ENIG_UB& fav = LoadedSet.TvBouquets[0];
    EXPECT_EQ(fav.Name, "Favoriten");
    EXPECT_EQ(fav.FileId, "FAVOURITES");
    // SID 0x64 (line holds "1:64:") and SID/TSID 999/998 stay services; the
    // marker keeps its place; 4242, which lamedb lacks, stays as read with
    // its description, as the receiver keeps it.
    EXPECT_EQ(fav.Entries, (Entries{{"S", Num("0064"), ""},
                                    {"D", "--- Sport ---", ""},
                                    {"S", Num("0999"), "Zweites"},
                                    {"R", "1:0:1:4242:998:1:c00000:0:0:0:", "belongs to the unknown one"},
                                    {"S", Num("2B66"), ""}}));
    // Only the three "S" entries count; the marker and the reference kept as read do not.
    EXPECT_EQ(fav.ServiceCount, 3);
    EXPECT_EQ(LoadedSet.TvBouquets[1].Name, "Leer");
    EXPECT_TRUE(LoadedSet.TvBouquets[1].Entries.empty());
    EXPECT_EQ(LoadedSet.TvBouquetCounter, 2);

    EXPECT_EQ(LoadedSet.RadioListName, "Bouquets (Radio)");
    ASSERT_EQ(LoadedSet.RadioBouquets.size(), 1u);
    EXPECT_EQ(LoadedSet.RadioBouquets[0].FileId, "DBE00");
    EXPECT_EQ(LoadedSet.RadioBouquets[0].Entries, (Entries{{"D", "Musik", ""}, {"S", Num("1234"), ""}}));
    EXPECT_EQ(LoadedSet.RadioBouquetCounter, 1);

    // Each problem is one report line led by "\n". The missing bouquet file is reported, and so is
    // the count of entries that lamedb lacks.
    EXPECT_EQ(LoadedSet.ErrorReport, "\n- Tv Bouquet file <userbouquet.gone.tv> not found : bouquet not loaded\n"
                           "- Tv Bouquet <Favoriten> : 1 channel not in lamedb : kept as read, listed by their "
                           "reference");
}

TEST_F(BouquetFilesTest, WritesEnigma2ListsAndBouquetsRenumbered)
{
    LoadSet("e2-in");
    UseSaveProfile("/etc/enigma2", 3);
    Session.TheSaveDir = temp.path().string();
    SaveUbList(LoadedSet, Session.TheSaveDir, SaveProfileSdir());
    SaveUbBouquet(LoadedSet, Session.TheSaveDir);
    ExpectSavedLike("e2-out", {"bouquets.tv", "bouquets.radio", "userbouquet.ED00.tv", "userbouquet.ED01.tv",
                               "userbouquet.ED00.radio"});
    // Saving renumbers the bouquets in memory as well. TV and radio each start again at ED00,
    // matching the saved file names.
    EXPECT_EQ(LoadedSet.TvBouquets[0].FileId, "ED00");
    EXPECT_EQ(LoadedSet.TvBouquets[1].FileId, "ED01");
    EXPECT_EQ(LoadedSet.RadioBouquets[0].FileId, "ED00");
}

TEST_F(BouquetFilesTest, ReadsEnigma1ListsAndKeepsAMarkerWithoutText)
{
    LoadSet("e1-in");
    // Loading the Enigma 1 services folder leaves the model at version 2.
    EXPECT_EQ(LoadedSet.EnigmaVersion, 2);
    EXPECT_EQ(LoadedSet.TvListName, "User - bouquets (TV)");
    EXPECT_EQ(LoadedSet.TvListEntries, (Entries{{"/USERBOUQUET.DBE00.TV", "DBE00", ""}}));
    ASSERT_EQ(LoadedSet.TvBouquets.size(), 1u);
    EXPECT_EQ(LoadedSet.TvBouquets[0].Name, "Canal (19.2\xC2\xB0)");
    // A marker line with no text still keeps its place, as a "D" entry with an empty text.
    EXPECT_EQ(LoadedSet.TvBouquets[0].Entries,
              (Entries{{"D", "", ""}, {"S", Num("0064"), ""}, {"D", "--- Ende ---", ""}}));
    ASSERT_EQ(LoadedSet.RadioBouquets.size(), 1u);
    EXPECT_EQ(LoadedSet.RadioBouquets[0].Entries, (Entries{{"S", Num("1234"), ""}}));
    EXPECT_EQ(LoadedSet.ErrorReport, "");
}

TEST_F(BouquetFilesTest, WritesEnigma1ListsWithFullPathsAndDecimalTypes)
{
    LoadSet("e1-in");
    UseSaveProfile("/var/tuxbox/config/enigma", 1);
    Session.TheSaveDir = temp.path().string();
    SaveUbList(LoadedSet, Session.TheSaveDir, SaveProfileSdir());
    SaveUbBouquet(LoadedSet, Session.TheSaveDir);
    ExpectSavedLike("e1-out", {"userbouquets.tv.epl", "userbouquets.radio.epl", "userbouquet.ED00.tv",
                               "userbouquet.ED00.radio"});
}

TEST_F(BouquetFilesTest, SavedSetReadsBackEqualInEveryVersion)
{
    // Version 2 starts from the Enigma 1 folder and every other version from the Enigma 2 folder.
    // Each round saves and reloads in the version it was set to.
    for (std::int32_t version : {2, 3, 4, 5}) {
        ResetModel();
        LoadSet(version == 2 ? "e1-in" : "e2-in");
        // The services stay; the lists are written and read in `version`.
        SetEnigmaVer(version);
        UseSaveProfile("/x", version - 1);
        cftest::ScratchDir out;
        Session.TheSaveDir = out.path().string();
        SaveUbList(LoadedSet, Session.TheSaveDir, SaveProfileSdir());
        SaveUbBouquet(LoadedSet, Session.TheSaveDir);
        // The saved bouquets are copied as the expectation. Their ReadVersion is set to `version`
        // because bouquets read back record the version of their files.
        ARR_ENIG_UB tv = LoadedSet.TvBouquets, radio = LoadedSet.RadioBouquets;
        // Read back, they come from files of `version`.
        for (ARR_ENIG_UB* list : {&tv, &radio})
            for (auto& b : *list)
                b.ReadVersion = version;
        LoadedSet.TvBouquets.clear();
        LoadedSet.RadioBouquets.clear();
        LoadedSet.TheLoadDir = out.path().string();
        LoadedSet.ErrorReport.clear();
        Load_UB_Tv(LoadedSet);
        Load_UB_Radio(LoadedSet);
        // Only the entry lamedb lacks is told of again, still kept.
        EXPECT_EQ(LoadedSet.ErrorReport, version == 2 ? std::string()
                                            : "\n" + BouquetKeptEntriesLine(false, "Favoriten", 1, "lamedb"))
            << version;
        EXPECT_EQ(LoadedSet.TvBouquets, tv) << version;
        EXPECT_EQ(LoadedSet.RadioBouquets, radio) << version;
        // After a reload the counter is one past the highest id. For example, two TV bouquets
        // saved as ED00 and ED01 give 0xED02.
        EXPECT_EQ(LoadedSet.TvBouquetCounter, 0xED00 + static_cast<std::int32_t>(tv.size())) << version;
    }
}

TEST_F(BouquetFilesTest, Version5ReadsHexTypesAndIdsFromTheFileName)
{
    LoadServicesOf(GoldenDir() / "e2-in");
    SetEnigmaVer(5);
    // What the writer gives for version 5: the Enigma 2 list form and
    // hexadecimal types (0x19 = 25).
    WriteText(temp / "bouquets.tv", "#NAME L\n#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED03.tv\n");
    // Type "19" is read as hexadecimal, and SID 0999 on 0998 is found among the loaded services.
    // The bouquet's FileId comes from its file name, ED03.
    WriteText(temp / "userbouquet.ED03.tv", "#NAME B\n#SERVICE: 1:0:19:0999:0998:0001:00C00000:0:0:0:\n");
    LoadedSet.TheLoadDir = temp.path().string();
    LoadedSet.ErrorReport.clear();
    Load_UB_Tv(LoadedSet);
    ASSERT_EQ(LoadedSet.TvBouquets.size(), 1u);
    EXPECT_EQ(LoadedSet.TvBouquets[0].FileId, "ED03");
    EXPECT_EQ(LoadedSet.TvBouquets[0].Entries, (Entries{{"S", Num("0999"), ""}}));
    EXPECT_EQ(LoadedSet.ErrorReport, "");
}

TEST_F(BouquetFilesTest, CounterFollowsTheLargestHexId)
{
    LoadServicesOf(GoldenDir() / "e2-in");
    WriteText(temp / "bouquets.tv", "#NAME L\n#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED00.tv\n"
                                    "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED03.tv\n");
    WriteText(temp / "userbouquet.ED00.tv", "#NAME A\n");
    // The file on disk is lower-case while the list names ED03, yet both bouquets load, so the
    // file is found without regard to case.
    WriteText(temp / "userbouquet.ed03.tv", "#NAME B\n");
    LoadedSet.TheLoadDir = temp.path().string();
    Load_UB_Tv(LoadedSet);
    ASSERT_EQ(LoadedSet.TvBouquets.size(), 2u);
    // The largest id read is ED03, so the counter is 0xED03 + 1 = 0xED04.
    EXPECT_EQ(LoadedSet.TvBouquetCounter, 0xED04);
}

TEST_F(BouquetFilesTest, WritersLeaveOutEntriesWhoseServiceIsGone)
{
    LoadServicesOf(GoldenDir() / "e2-in");
    TY_ENIG_UB ub;
    ub.Name = "N";
    // "424242" and "junk" name no service. Both are dropped when writing, and so is the
    // description "lost" that belongs to the first.
    ub.Entries = {{"S", "424242", "lost"}, {"S", Num("1234"), ""}, {"S", "junk", ""}};
    TY_ENIG_UB none;
    none.Name = "Empty";
    none.Entries = {{"S", "424242", ""}};
    TBouquetRefs refs(LoadedSet.Services, LoadedSet.Transponders, 4);
    // The marker counter is passed by reference and advanced by each written marker; callers reset
    // it to 1 before each comparison.
    std::int32_t marker = 1;
    EXPECT_EQ(FormatUserBouquet(ub, refs, marker),
              "#NAME N\n#SERVICE: 1:0:02:1234:0437:0001:00C00000:0:0:0:\n");
    // A bouquet whose services were all deleted keeps its name line.
    EXPECT_EQ(FormatUserBouquet(none, refs, marker), "#NAME Empty\n");
}

// Enigma 1 plays files and plain addresses of its own, but no Enigma 2
// stream (an address with its colons written "%3a", or the players 5001 and
// 5002): an Enigma 1 bouquet leaves those out, with their descriptions;
// Enigma 2 keeps every one.
TEST_F(BouquetFilesTest, AnEnigma1BouquetLeavesOutEnigma2StreamsAlone)
{
    TY_ENIG_UB ub;
    ub.Name = "W";
    ub.Entries = {{"R", "4097:0:0:0:0:0:0:0:0:0:/hdd/movie/news.ts", ""},
                  {"R", "4097:0:1:0:0:0:0:0:0:0:http%3a//tv.example/live.m3u8:Live", "Live"},
                  {"R", "4097:0:0:0:0:0:0:0:0:0:http://radio.example/stream.mp3", ""},
                  {"R", "5002:0:1:0:0:0:0:0:0:0:http%3A//tv.example/two.m3u8:Two", "Two"}};
    // A TBouquetRefs built for version 2 makes the Enigma 1 form; one built for version 4 makes
    // the Enigma 2 form, with "#SERVICE " and "#DESCRIPTION " lines.
    std::int32_t marker = 1;
    EXPECT_EQ(FormatUserBouquet(ub, TBouquetRefs(LoadedSet.Services, LoadedSet.Transponders, 2), marker),
              "#NAME W\n"
              "#SERVICE: 4097:0:0:0:0:0:0:0:0:0:/hdd/movie/news.ts\n"
              "#SERVICE: 4097:0:0:0:0:0:0:0:0:0:http://radio.example/stream.mp3\n");
    EXPECT_EQ(FormatUserBouquet(ub, TBouquetRefs(LoadedSet.Services, LoadedSet.Transponders, 4), marker),
              "#NAME W\n"
              "#SERVICE 4097:0:0:0:0:0:0:0:0:0:/hdd/movie/news.ts\n"
              "#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//tv.example/live.m3u8:Live\n"
              "#DESCRIPTION Live\n"
              "#SERVICE 4097:0:0:0:0:0:0:0:0:0:http://radio.example/stream.mp3\n"
              "#SERVICE 5002:0:1:0:0:0:0:0:0:0:http%3A//tv.example/two.m3u8:Two\n"
              "#DESCRIPTION Two\n");
}

TEST_F(BouquetFilesTest, MarkerNumbersRunOnAcrossTvAndRadio)
{
    TY_ENIG_UB ub;
    ub.Name = "M";
    ub.Entries = {{"D", "a", ""}, {"D", "b", ""}};
    LoadedSet.TvBouquets = {ub, ub};
    LoadedSet.RadioBouquets = {ub};
    Session.TheSaveDir = temp.path().string();
    SaveUbBouquet(LoadedSet, Session.TheSaveDir);
    // Marker numbers go on from bouquet to bouquet, TV first and then radio. The first TV bouquet
    // takes 001 and 002, the second 003 and 004, and the radio one 005 and 006.
    EXPECT_EQ(FileText(temp / "userbouquet.ED01.tv"),
              "#NAME M\n#SERVICE: 1:64:003:0:0:0:0:0:0:0:\n#DESCRIPTION: a\n"
              "#SERVICE: 1:64:004:0:0:0:0:0:0:0:\n#DESCRIPTION: b\n");
    EXPECT_EQ(FileText(temp / "userbouquet.ED00.radio"),
              "#NAME M\n#SERVICE: 1:64:005:0:0:0:0:0:0:0:\n#DESCRIPTION: a\n"
              "#SERVICE: 1:64:006:0:0:0:0:0:0:0:\n#DESCRIPTION: b\n");
}

// With no bouquets loaded, neither list file is created.
TEST_F(BouquetFilesTest, EmptyBouquetArraysWriteNoListFile)
{
    Session.TheSaveDir = temp.path().string();
    SaveUbList(LoadedSet, Session.TheSaveDir, SaveProfileSdir());
    EXPECT_FALSE(std::filesystem::exists(temp / "bouquets.tv"));
    EXPECT_FALSE(std::filesystem::exists(temp / "bouquets.radio"));
}

TEST_F(BouquetFilesTest, CountUBouquetCountsServicesAndDescriptionsNotMarkers)
{
    // 3 service lines (SID 0x64 among them), 2 markers, 2 descriptions.
    EXPECT_EQ(CountUBouquetText("#NAME x\n#SERVICE 1:0:1:64:437:1:c00000:0:0:0:\n#SERVICE 1:64:1:0:0:0:0:0:0:0:\n"
                                "#DESCRIPTION m\n#SERVICE 1:0:19:999:998:1:c00000:0:0:0:\n"
                                "#SERVICE: 1:64:2:0:0:0:0:0:0:0:\n#DESCRIPTION: n\n#SERVICE 1:0:2:1:2:3:4:0:0:0:\n"),
              5);
    EXPECT_EQ(CountUBouquet((GoldenDir() / "e2-in/USERBOUQUET.FAVOURITES.TV").string()), 7);
    // A file that does not exist counts 0 rather than raising.
    EXPECT_EQ(CountUBouquet((temp / "none").string()), 0);
}

TEST_F(BouquetFilesTest, DamagedBouquetLinesAreKeptAsReadAsReceiversKeepThem)
{
    LoadServicesOf(GoldenDir() / "e2-in");
    TServiceKeyIndex index(LoadedSet.Services);
    struct Case {
        const char* name;
        const char* text;
        Entries entries;
        bool missing;
        // Entries kept because lamedb lacks their service; a damaged line
        // kept as read is named by the load on its own, so not counted.
        std::int32_t unresolved = 0;
    };
    // Each case gives the bouquet text, the entries expected, whether `missing` is set, and how
    // many entries are kept only because lamedb lacks their service.
    std::vector<Case> cases = {
        {"truncated line", "#NAME b\n#SERVICE 1:0:1:64:43\n#SERVICE 1:0:2:1234:437:1:c00000:0:0:0:\n",
         {{"R", "1:0:1:64:43", ""}, {"S", Num("1234"), ""}}, false},
        {"type not hex", "#NAME b\n#SERVICE 1:0:zz:64:437:1:c00000:0:0:0:\n", {{"R", "1:0:zz:64:437:1:c00000:0:0:0:", ""}},
         false},
        {"kind not a number", "#NAME b\n#SERVICE x:0:1:4242:437:1:c00000:0:0:0:\n",
         {{"R", "x:0:1:4242:437:1:c00000:0:0:0:", ""}}, false},
        // Every field there, but a key field empty: nothing to look up, so
        // the entry and its description are dropped.
        {"namespace missing", "#NAME b\n#SERVICE 1:0:1:64:437:1::0:0:0:\n#DESCRIPTION gone\n", {}, true},
        // Whole, but lamedb lacks the service: kept as read.
        {"service lamedb lacks", "#NAME b\n#SERVICE 1:0:1:4242:437:1:c00000:0:0:0:\n#DESCRIPTION mine\n",
         {{"R", "1:0:1:4242:437:1:c00000:0:0:0:", "mine"}}, false, 1},
        {"description first", "#NAME b\n#DESCRIPTION: nobody\n#SERVICE 1:0:2:1234:437:1:c00000:0:0:0:\n",
         {{"S", Num("1234"), ""}}, false},
        // Not damaged: kept as read, with its description.
        {"stream reference", "#NAME b\n#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//x:Name\n#DESCRIPTION Name\n",
         {{"R", "4097:0:1:0:0:0:0:0:0:0:http%3a//x:Name", "Name"}}, false},
        {"no name line", "#SERVICE 1:0:2:1234:437:1:c00000:0:0:0:\n", {{"S", Num("1234"), ""}}, false},
        // A stray byte for the separator after "#SERVICE": the line is kept
        // whole, so a save writes back the bytes a receiver read.
        {"stray separator", "#NAME b\n#SERVICE!1:64:1:0:0:0:0:0:0:0:\n#DESCRIPTION mark\n",
         {{"R", "#SERVICE!1:64:1:0:0:0:0:0:0:0:", "mark"}}, false},
        {"stray byte after the colon", "#NAME b\n#SERVICE:x1:0:2:1234:437:1:c00000:0:0:0:\n",
         {{"R", "#SERVICE:x1:0:2:1234:437:1:c00000:0:0:0:", ""}}, false},
        {"marker at the end", "#NAME b\n#SERVICE 1:64:1:0:0:0:0:0:0:0:", {{"D", "", ""}}, false},
        {"empty file", "", {}, false},
    };
    for (const auto& c : cases) {
        TY_ENIG_UB ub;
        bool missing = false;
        // Starts at -1 so the comparison shows that the parser wrote the count, even when the
        // count is 0.
        std::int32_t unresolved = -1;
        ParseUserBouquet(c.text, 4, index, ub, missing, &unresolved);
        EXPECT_EQ(ub.Entries, c.entries) << c.name;
        EXPECT_EQ(missing, c.missing) << c.name;
        EXPECT_EQ(unresolved, c.unresolved) << c.name;
    }
}

TEST_F(BouquetFilesTest, MissingListRaisesIoError)
{
    LoadedSet.TheLoadDir = temp.path().string();
    // The folder holds no list file at all, so the TV load raises EInOutError.
    EXPECT_THROW(Load_UB_Tv(LoadedSet), EInOutError);
}

TEST_F(BouquetFilesTest, ListLinesThatNameNoFileAreSkipped)
{
    ARR_ARR_OF_STRING entries;
    std::string name;
    // Only the last line gives an entry. The marker line, the truncated line and the line with an
    // unclosed quote are skipped. The entry holds the file name upper-cased with a leading "/" and
    // the id between "userbouquet." and the extension. The predicate passed accepts every name.
    ParseBouquetList("#NAME x\n#SERVICE: 1:64:0:0:0:0:0:0:0:0:\n#DESCRIPTION: sep\n#SERVICE: 1:7:1:0:0:0\n"
                     "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.a.tv\n"
                     "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.b.tv\" ORDER BY bouquet\n",
                     4, false, name, entries, [](const std::string&) { return true; });
    EXPECT_EQ(name, "x");
    EXPECT_EQ(entries, (Entries{{"/USERBOUQUET.B.TV", "B", ""}}));
}

} // namespace

namespace {

// Logs only progress calls, as "start min max" and "at pos".
struct ProgressLog : TSettingsView {
    std::vector<std::string> calls;
    void ProgressStart(std::int32_t min, std::int32_t max) override
    {
        calls.push_back("start " + std::to_string(min) + " " + std::to_string(max));
    }
    void ProgressPosition(std::int32_t pos) override { calls.push_back("at " + std::to_string(pos)); }
};

TEST_F(BouquetFilesTest, ReadersShowTheirProgress)
{
    LoadServicesOf(GoldenDir() / "e2-in");
    ProgressLog log;
    SetSettingsView(&log);
    Load_UB_Tv(LoadedSet);
    LoadPr(LoadedSet);
    SetSettingsView(nullptr);
    // Each reader first announces its range with ProgressStart and then reports each position in
    // turn, here 0 and 1 for a range of 0 to 2.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"start 0 2", "at 0", "at 1", "start 0 2", "at 0", "at 1"}));
}

} // namespace

// Lists in the services' order take a shortcut past the index; whatever the
// order, each reference must still name the first service with its key.
TEST(UserBouquetOrder, EveryOrderGivesTheFirstServiceWithTheKey)
{
    const auto key = [](const char* sid, const char* type) {
        // Keys are SID + namespace + TSID + ONID + decimal type, all padded and upper-case, the
        // order MakeCh uses.
        return std::string(sid) + "00C00000" "0437" "0001" + type;
    };
    ARR_ENIG_CH services;
    // 0002 appears twice (201 and 203); every lookup must give 201, the first. The reference gives
    // type 5's value as hex "11170", which is 70000 in decimal, the text stored in the key.
    const std::pair<std::string, std::int32_t> made[] = {
        {key("0001", "1"), 200}, {key("0002", "1"), 201}, {key("0003", "1"), 202},
        {key("0002", "1"), 203}, // the same key again: never named by a list
        {key("0004", "1"), 204}, {key("0005", "70000"), 205}, // a type looked up by its text
        {key("0006", "1"), 206},
    };
    for (const auto& [k, number] : made) {
        TY_ENIG_CH ch;
        ch.Key = k;
        ch.Number = number;
        services.push_back(ch);
    }
    TServiceKeyIndex index(services);
    // References carry short, lower-case fields ("1", "437", "c00000"), while the keys hold
    // "0001", "0437" and "00C00000". The parser therefore has to pad and upper-case them before
    // looking up.
    const auto ref = [](const char* sid, const char* type = "1") {
        return std::string("#SERVICE 1:0:") + type + ":" + sid + ":437:1:c00000:0:0:0:\n";
    };
    struct Case {
        const char* name;
        std::vector<std::string> refs;
        std::vector<std::int32_t> numbers;
        bool missing;
    };
    const std::vector<Case> cases = {
        {"the services' order, the repeated key among them",
         {ref("1"), ref("2"), ref("3"), ref("2"), ref("4"), ref("5", "11170"), ref("6")},
         {200, 201, 202, 201, 204, 205, 206}, false},
        {"from the middle", {ref("3"), ref("4"), ref("6")}, {202, 204, 206}, false},
        {"backwards", {ref("6"), ref("5", "11170"), ref("4"), ref("3"), ref("2"), ref("1")},
         {206, 205, 204, 202, 201, 200}, false},
        // Kept as read where it stands (-1).
        {"an unknown one in a run", {ref("1"), ref("99"), ref("2"), ref("3")}, {200, -1, 201, 202}, false},
        {"a run broken and taken up again", {ref("4"), ref("1"), ref("6"), ref("2"), ref("3"), ref("4")},
         {204, 200, 206, 201, 202, 204}, false},
        {"the same service twice", {ref("3"), ref("3"), ref("4")}, {202, 202, 204}, false},
    };
    for (const auto& c : cases) {
        std::string text = "#NAME order\n";
        for (const auto& r : c.refs)
            text += r;
        TY_ENIG_UB ub;
        bool missing = false;
        ParseUserBouquet(text, 4, index, ub, missing);
        Entries expected;
        std::int32_t services = 0;
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            // A negative number marks a reference that is expected back as "R": its line without
            // "#SERVICE " and without the trailing newline.
            if (c.numbers[i] < 0) {
                std::string kept = c.refs[i].substr(std::string("#SERVICE ").size());
                kept.pop_back();
                expected.push_back({"R", kept, ""});
                continue;
            }
            expected.push_back({"S", std::to_string(c.numbers[i]), ""});
            ++services;
        }
        EXPECT_EQ(ub.Entries, expected) << c.name;
        EXPECT_EQ(missing, c.missing) << c.name;
        // ServiceCount counts only the "S" entries, not the references kept as read.
        EXPECT_EQ(ub.ServiceCount, services) << c.name;
    }
}

namespace {

// The texts a receiver shows for the entries of a bouquet file: the name a
// reference carries after its path ("%xx" decoded), replaced by the text of
// a "#DESCRIPTION" line that follows it.
std::vector<std::string> ReceiverShows(const std::string& text)
{
    std::vector<std::string> shown;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#SERVICE", 0) == 0) {
            // 8 is the length of "#SERVICE"; an optional ":" and then any spaces after it are
            // dropped, as the parser accepts both forms.
            std::string ref = line.substr(8);
            if (!ref.empty() && ref[0] == ':')
                ref.erase(0, 1);
            while (!ref.empty() && ref[0] == ' ')
                ref.erase(0, 1);
            std::size_t at = 0;
            // Steps past ten colons, so `at` points at the path field. In
            // "1:64:F4:0:0:0:0:0:0:0::Carried" the path is empty, the next colon follows at once,
            // and the name is "Carried". A reference with fewer colons shows an empty name.
            for (int k = 0; k < 10 && at != std::string::npos; ++k)
                at = ref.find(':', at) == std::string::npos ? std::string::npos : ref.find(':', at) + 1;
            const std::size_t nameAt = at == std::string::npos ? at : ref.find(':', at);
            std::string name;
            if (nameAt != std::string::npos) {
                const std::string raw = ref.substr(nameAt + 1);
                for (std::size_t i = 0; i < raw.size(); ++i) {
                    // "%xx" is decoded as one hexadecimal byte; a "%" with fewer than two
                    // characters after it is kept as it is.
                    if (raw[i] == '%' && i + 2 < raw.size()) {
                        name += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
                        i += 2;
                    } else {
                        name += raw[i];
                    }
                }
            }
            shown.push_back(name);
        } else if (line.rfind("#DESCRIPTION", 0) == 0 && !shown.empty()) {
            std::string d = line.substr(12);
            if (!d.empty() && d[0] == ':')
                d.erase(0, 1);
            while (!d.empty() && d[0] == ' ')
                d.erase(0, 1);
            shown.back() = d;
        }
    }
    return shown;
}

} // namespace

TEST_F(BouquetFilesTest, NamesCarriedInReferencesAreReadShownAndWrittenBackAsTheReceiverShowsThem)
{
    const std::string text = "#NAME Names\n"
                             "#SERVICE 1:64:F3:0:0:0:0:0:0:0::%3a%3a T2Mi %3a%3a 11761H T2-MI PLP0 %3a%3a\n"
                             "#SERVICE 1:64:F4:0:0:0:0:0:0:0::Carried\n"
                             "#DESCRIPTION Described\n"
                             "#SERVICE 1:64:F5:0:0:0:0:0:0:0:\n"
                             "#DESCRIPTION Plain marker\n"
                             "#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//example.com/stream:My Stream\n"
                             "#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//example.com/other:Carried name\n"
                             "#DESCRIPTION Its description\n"
                             "#SERVICE 1:0:19:283D:3FB:1:C00000:0:0:0::Service %3a named\n";
    TServiceKeyIndex index(LoadedSet.Services);
    TY_ENIG_UB ub;
    bool missing = false;
    // Parsed as version 4.
    ParseUserBouquet(text, 4, index, ub, missing);
    EXPECT_FALSE(missing);
    // Markers show the name their reference carries unless a description
    // replaces it; the other entries keep their reference as read.
    EXPECT_EQ(ub.Entries,
              (Entries{{"D", ":: T2Mi :: 11761H T2-MI PLP0 ::", ":%3a%3a T2Mi %3a%3a 11761H T2-MI PLP0 %3a%3a"},
                       {"D", "Described", ":Carried"},
                       {"D", "Plain marker", ""},
                       {"R", "4097:0:1:0:0:0:0:0:0:0:http%3a//example.com/stream:My Stream", ""},
                       {"R", "4097:0:1:0:0:0:0:0:0:0:http%3a//example.com/other:Carried name", "Its description"},
                       {"R", "1:0:19:283D:3FB:1:C00000:0:0:0::Service %3a named", ""}}));
    // ReferenceName gives the decoded text after the path: "Service %3a named" becomes "Service :
    // named", and a reference with no name gives an empty text.
    EXPECT_EQ(ReferenceName(ub.Entries[3][1].view()), "My Stream");
    EXPECT_EQ(ReferenceName(ub.Entries[5][1].view()), "Service : named");
    EXPECT_EQ(ReferenceName("1:0:19:283D:3FB:1:C00000:0:0:0:"), "");

    const std::vector<std::string> shown = {":: T2Mi :: 11761H T2-MI PLP0 ::", "Described", "Plain marker",
                                            "My Stream", "Its description", "Service : named"};
    // The text as read must show the expected names first, so that the next check tests the writer
    // and not the helper.
    ASSERT_EQ(ReceiverShows(text), shown);
    TBouquetRefs refs(LoadedSet.Services, LoadedSet.Transponders, 4);
    std::int32_t marker = 1;
    const std::string written = FormatUserBouquet(ub, refs, marker);
    EXPECT_EQ(ReceiverShows(written), shown) << written;
    // A marker that carries its text is written with it, without a
    // description line.
    EXPECT_NE(written.find("#SERVICE: 1:64:001:0:0:0:0:0:0:0::%3a%3a T2Mi %3a%3a 11761H T2-MI PLP0 %3a%3a\n#SERVICE"),
              std::string::npos)
        << written;
    TY_ENIG_UB back;
    // Parsing the written text must give the same entries again, so a save followed by a load
    // changes nothing.
    ParseUserBouquet(written, 4, index, back, missing);
    EXPECT_EQ(back.Entries, ub.Entries);

    // Renamed, a marker gets a description line, which the receiver shows.
    ub.Entries[0][1] = "Renamed";
    // The counter is reset so that the marker numbers match the first write.
    marker = 1;
    std::vector<std::string> renamed = shown;
    renamed[0] = "Renamed";
    EXPECT_EQ(ReceiverShows(FormatUserBouquet(ub, refs, marker)), renamed);
}

TEST_F(BouquetFilesTest, AnEnigma1EntryKeptAsReadIsWrittenBackByTheEnigma1Writer)
{
    const std::string text = "#NAME Streams\n"
                             "#SERVICE: 4097:0:1:0:0:0:0:0:0:0:http%3a//example.com/stream:My Stream\n"
                             "#SERVICE: 5001:0:1:0:0:0:0:0:0:0:http://example.com/x:Other player\n"
                             "#SERVICE: 4097:0:0:0:0:0:0:0:0:0:/hdd/movie/a.ts\n";
    TServiceKeyIndex index(LoadedSet.Services);
    TY_ENIG_UB ub;
    bool missing = false;
    ParseUserBouquet(text, VER_ENIGMA1, index, ub, missing);
    ASSERT_EQ(ub.Entries.size(), 3u);
    TBouquetRefs refs(LoadedSet.Services, LoadedSet.Transponders, VER_ENIGMA1);
    std::int32_t marker = 1;
    // Entries read from an Enigma 1 file come back from the Enigma 1 writer byte for byte,
    // including the 5001 player line and the "%3a" stream.
    EXPECT_EQ(FormatUserBouquet(ub, refs, marker), text);

    // Read from an Enigma 2 file, an Enigma 2 stream is still left out of an
    // Enigma 1 bouquet (the question before such a save names it), and only
    // it.
    TY_ENIG_UB e2;
    ParseUserBouquet(text, VER_ENIGMA2_4, index, e2, missing);
    marker = 1;
    EXPECT_EQ(FormatUserBouquet(e2, refs, marker),
              "#NAME Streams\n#SERVICE: 4097:0:0:0:0:0:0:0:0:0:/hdd/movie/a.ts\n");
}

TEST_F(BouquetFilesTest, AReferenceThatBeginsWithTheWordServiceGoesBackWithItsOwnWordInFront)
{
    // A line that gives "#SERVICE" twice is kept as read; written back
    // without its own word in front it would read as another reference.
    const std::string text = "#NAME Twice\n"
                             "#SERVICE #SERVICE 1:0:1:60::4c40000:000:0:0:0:\n"
                             "#SERVICE: #SERVICE: 1:0:1:61:4:c00000:0:0:0:0:\n";
    TServiceKeyIndex index(LoadedSet.Services);
    TY_ENIG_UB ub;
    bool missing = false;
    ParseUserBouquet(text, 4, index, ub, missing);
    ASSERT_EQ(ub.Entries.size(), 2u);
    TBouquetRefs refs(LoadedSet.Services, LoadedSet.Transponders, 4);
    std::int32_t marker = 1;
    TY_ENIG_UB back;
    // Without the word in front, the written line would read back as a different reference; the
    // second parse must give the same entries.
    ParseUserBouquet(FormatUserBouquet(ub, refs, marker), 4, index, back, missing);
    EXPECT_FALSE(missing);
    EXPECT_EQ(back.Entries, ub.Entries);
}
