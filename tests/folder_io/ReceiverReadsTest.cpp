// Parental locks and bouquet entries in the forms the receivers themselves
// write them, and as they read them: a bouquet lock stored by the
// receiver's protect command (flags 0), service locks on services that
// differ only in type, the Enigma 1 lock list's first line, entries whose
// service the services file lacks, and a sub-bouquet file named like the
// files a save numbers. Each case is a small folder written here; it is
// loaded, saved into an empty folder (the written bytes checked), and the
// saved folder loaded again to the same settings and saved to the same
// bytes.

#include "FolderRecorders.h"
#include "FolderTestSupport.h"

#include "settings/BouquetFiles.h"
#include "settings/LoadedFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace fs = std::filesystem;
using namespace cftest;

namespace {

// The problem lines of the error box a load showed; empty without a box.
std::vector<std::string> ReportLines(const std::vector<std::string>& boxes)
{
    // Returns no lines when no error box was shown.
    if (boxes.empty())
        return {};
    // Exactly one box is expected; only the first is read.
    EXPECT_EQ(boxes.size(), 1u);
    std::vector<std::string> lines;
    std::string line;
    const std::string& box = boxes.front();
    // The problem lines end at the last blank line of the box. Anything after it is not returned.
    const std::size_t end = box.rfind("\n\n");
    // Starts just past the fixed header, whose length is taken from the literal. For a box " Error
    // report\n\n- A\n- B\n\nend", this yields "- A" and "- B".
    for (std::size_t i = std::string(" Error report\n\n").size(); i < end; ++i) {
        if (box[i] != '\n') {
            line += box[i];
            continue;
        }
        // Empty lines are dropped, so blank separators between problem lines never become entries.
        if (!line.empty())
            lines.push_back(line);
        line.clear();
    }
    // A last line with no newline before `end` is still returned.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// One satellite with one transponder whose frequency and symbol rate match the lamedb transponder
// of both base sets.
const char* const kSatellites = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                                "<satellites>\n"
                                "\t<sat name=\"Astra 19.2E\" flags=\"1\" position=\"192\">\n"
                                "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" "
                                "polarization=\"1\" fec_inner=\"3\"/>\n"
                                "\t</sat>\n"
                                "</satellites>\n";

// Enigma 2: one transponder whose SID 0A1F is there three times, as type 1,
// 25 and 31 (SD, HD and UHD of one channel), and a radio service; two TV
// bouquets, the second in the receivers' own file name form.
const std::map<std::string, std::string> kEnigma2 = {
    {"lamedb", "eDVB services /4/\n"
               "transponders\n"
               "00c00000:0001:0001\n"
               "\ts 11778000:27500000:1:3:192:2:\n"
               "/\n"
               "end\n"
               "services\n"
               "0a1f:00c00000:0001:0001:1:0\n"
               "Cinema\n"
               "p:Sky\n"
               "0a1f:00c00000:0001:0001:25:0\n"
               "Cinema HD\n"
               "p:Sky\n"
               "0a1f:00c00000:0001:0001:31:0\n"
               "Cinema UHD\n"
               "p:Sky\n"
               "0b00:00c00000:0001:0001:2:0\n"
               "Radio One\n"
               "p:Sky\n"
               "end\n"},
    {"bouquets.tv", "#NAME Bouquets (TV)\n"
                    "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.favourites.tv\" ORDER BY bouquet\n"
                    "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.dbe0d.tv\" ORDER BY bouquet\n"},
    {"userbouquet.favourites.tv", "#NAME Favourites\n"
                                  "#SERVICE 1:0:1:A1F:1:1:C00000:0:0:0:\n"},
    {"userbouquet.dbe0d.tv", "#NAME Late night\n"
                             "#SERVICE 1:0:19:A1F:1:1:C00000:0:0:0:\n"},
    {"blacklist", ""},
    {"whitelist", ""},
    {"satellites.xml", kSatellites},
};

// Enigma 1: the same channel as type 1 only, one bouquet.
const std::map<std::string, std::string> kEnigma1 = {
    {"services", "eDVB services /2/\n"
                 "transponders\n"
                 "00c00000:0001:0001\n"
                 "\ts 11778000:27500000:1:3:192:2:\n"
                 "/\n"
                 "end\n"
                 "services\n"
                 "0a1f:00c00000:0001:0001:1:0\n"
                 "Cinema\n"
                 "p:Sky\n"
                 "end\n"},
    {"bouquets", "eDVB bouquets /2/\nbouquets\nend\n"},
    {"userbouquets.tv.epl", "#NAME User - bouquets (TV)\n"
                            "#SERVICE: 4097:7:0:dbe00:0:0:0:0:0:0:/var/tuxbox/config/enigma/userbouquet.dbe00.tv\n"
                            "#TYPE 16385\n"
                            "/var/tuxbox/config/enigma/userbouquet.dbe00.tv\n"},
    {"userbouquet.dbe00.tv", "#NAME Canal\n"
                             "#SERVICE: 1:0:1:a1f:1:1:c00000:0:0:0:\n"},
    {"services.locked", "Parentallocked Services\n"},
    {"satellites.xml", kSatellites},
};

// One receiver-written form: a base folder with some files replaced, the generation to save, and
// what the load reports and the save writes.
struct TCase {
    const char* name;
    // Points at kEnigma2 or kEnigma1. The map is copied for each run, so the base itself is never
    // changed.
    const std::map<std::string, std::string>* base;
    std::map<std::string, std::string> files;   // written over the base
    int version;                                // the save's
    std::vector<std::string> report;            // the load's problem lines
    // Each named file must equal its bytes after both the first and the second save; files not
    // named here are not checked.
    std::map<std::string, std::string> written; // files of the saved folder, byte for byte
    // Called after the first load and again after the reload of the saved folder, so its checks
    // must hold for both.
    std::function<void()> loaded = [] {};       // what each load must have set
};

// The saved blacklist line for the lock on the second TV bouquet, once the save has renamed that
// bouquet's file userbouquet.ED01.tv.
const std::string kLockED01 = "1:0:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED01.tv\" ORDER BY bouquet\n";

std::vector<TCase> Cases()
{
    // The cases run in this order. The test numbers their folders by position, not by name.
    return {
        {"a bouquet lock with flags 0, as the receiver's protect command stores it",
         &kEnigma2,
         {{"blacklist", "1:0:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.dbe0d.tv\" ORDER BY bouquet\n"}},
         4,
         {},
         {{"blacklist", kLockED01},
          {"bouquets.tv", "#NAME Bouquets (TV)\n"
                          "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED00.tv\n"
                          "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED01.tv\n"},
          {"userbouquet.ED01.tv", "#NAME Late night\n#SERVICE: 1:0:19:0A1F:0001:0001:00C00000:0:0:0:\n"}},
         [] {
             // The lock matched through the bouquet file name lands on the second bouquet only.
             ASSERT_EQ(LoadedSet.TvBouquets.size(), 2u);
             EXPECT_EQ(LoadedSet.TvBouquets[0].Black, 0);
             EXPECT_EQ(LoadedSet.TvBouquets[1].Black, 1);
             // An empty BlackListKept shows that no lock line was left over unmatched.
             EXPECT_TRUE(LoadedSet.LoadedFiles.BlackListKept.empty());
         }},
        {"service locks on services that differ only in type",
         &kEnigma2,
         {{"blacklist", "1:0:19:A1F:1:1:C00000:0:0:0:\n"
                        "1:0:16:A1F:1:1:C00000:0:0:0:\n"
                        "1:0:1f:a1f:1:1:c00000:0:0:0:\n"},
          {"whitelist", "1:0:1:A1F:1:1:C00000:0:0:0:\n"}},
         4,
         {},
         // Each lock stays on its own service; type 22 names none of them and
         // is kept as read.
         {{"blacklist", "1:0:19:0A1F:0001:0001:00C00000:0:0:0:\n"
                        "1:0:1F:0A1F:0001:0001:00C00000:0:0:0:\n"
                        "1:0:16:A1F:1:1:C00000:0:0:0:\n"},
          {"whitelist", "1:0:1:0A1F:0001:0001:00C00000:0:0:0:\n"}},
         [] {
             ASSERT_EQ(LoadedSet.Services.size(), 4u);
             EXPECT_EQ(LoadedSet.Services[0].Black, 0);
             EXPECT_EQ(LoadedSet.Services[1].Black, 1);
             EXPECT_EQ(LoadedSet.Services[2].Black, 1);
             EXPECT_EQ(LoadedSet.Services[0].White, 1);
             // The sum checks that neither the HD nor the UHD service took the whitelist mark.
             EXPECT_EQ(LoadedSet.Services[1].White + LoadedSet.Services[2].White, 0);
         }},
        {"the Enigma 1 lock list's first line, which the receiver skips",
         &kEnigma1,
         {{"services.locked", "Parentallocked Services\n"
                              "1:0:1:a1f:1:1:c00000:0:0:0:\n"
                              "4097:7:0:dbe00:0:0:0:0:0:0:/var/tuxbox/config/enigma/userbouquet.dbe00.tv\n"}},
         2,
         {},
         {{"services.locked", "Parentallocked Services\n"
                              "1:0:1:0A1F:0001:0001:00C00000:0:0:0:\n"
                              "4097:7:0:ED00:0:0:0:0:0:0:/var/tuxbox/config/enigma/userbouquet.ED00.tv\n"}},
         [] {
             // The header line is not read as a lock, so only the service line and the bouquet
             // line count.
             ASSERT_EQ(LoadedSet.Services.size(), 1u);
             EXPECT_EQ(LoadedSet.Services[0].Black, 1);
             // The 4097 line naming userbouquet.dbe00.tv locks the bouquet. The save writes it
             // with the renamed userbouquet.ED00.tv.
             EXPECT_EQ(LoadedSet.TvBouquets[0].Black, 1);
             EXPECT_TRUE(LoadedSet.LoadedFiles.BlackListKept.empty());
         }},
        {"an Enigma 2 set saved for Enigma 1 gets the lock list's first line",
         &kEnigma2,
         {{"blacklist", "1:0:1:A1F:1:1:C00000:0:0:0:\n"}},
         2,
         {},
         {{"services.locked", "Parentallocked Services\n1:0:1:0A1F:0001:0001:00C00000:0:0:0:\n"}},
         [] { EXPECT_EQ(LoadedSet.Services[0].Black, 1); }},
        {"bouquet entries whose service lamedb lacks",
         &kEnigma2,
         {{"userbouquet.favourites.tv", "#NAME Favourites\n"
                                        "#SERVICE 1:0:1:1234:5:85:C00000:0:0:0:\n"
                                        "#DESCRIPTION Local news\n"
                                        "#SERVICE 1:0:1:A1F:1:1:C00000:0:0:0:\n"
                                        "#SERVICE 1:0:19:A1F:1:1:C00000:0:0:0:\n"
                                        "#SERVICE 1:0:2:B00:7:1:C00000:0:0:0:\n"}},
         4,
         {"- Tv Bouquet <Favourites> : 2 channels not in lamedb : kept as read, listed by their reference"},
         {{"userbouquet.ED00.tv", "#NAME Favourites\n"
                                  "#SERVICE 1:0:1:1234:5:85:C00000:0:0:0:\n"
                                  "#DESCRIPTION Local news\n"
                                  "#SERVICE: 1:0:01:0A1F:0001:0001:00C00000:0:0:0:\n"
                                  "#SERVICE: 1:0:19:0A1F:0001:0001:00C00000:0:0:0:\n"
                                  "#SERVICE 1:0:2:B00:7:1:C00000:0:0:0:\n"}},
         [] {
             // The entries on 1234 and B00 are not in lamedb and are kept as R rows with their
             // reference text. The two found entries become S rows 200 and 201.
             ASSERT_EQ(LoadedSet.TvBouquets.size(), 2u);
             EXPECT_EQ(LoadedSet.TvBouquets[0].Entries,
                       (ARR_ARR_OF_STRING{{"R", "1:0:1:1234:5:85:C00000:0:0:0:", "Local news"},
                                          {"S", "200", ""},
                                          {"S", "201", ""},
                                          {"R", "1:0:2:B00:7:1:C00000:0:0:0:", ""}}));
             // Matches the report's count: of four entries, two resolve to services.
             EXPECT_EQ(LoadedSet.TvBouquets[0].ServiceCount, 2);
         }},
        {"Enigma 1 bouquet entries whose service the services file lacks",
         &kEnigma1,
         {{"userbouquet.dbe00.tv", "#NAME Canal\n"
                                   "#SERVICE: 1:64:0:0:0:0:0:0:0:0:\n"
                                   "#SERVICE: 1:0:1:2206:44c:1:c00000:0:0:0:\n"
                                   "#SERVICE: 1:0:1:a1f:1:1:c00000:0:0:0:\n"
                                   "#SERVICE: 1:0:1:2011:430:1:c00000:0:0:0:\n"}},
         2,
         {"- Tv Bouquet <Canal> : 2 channels not in services : kept as read, listed by their reference"},
         {{"userbouquet.ED00.tv", "#NAME Canal\n"
                                  "#SERVICE: 1:64:001:0:0:0:0:0:0:0:\n"
                                  "#DESCRIPTION: \n"
                                  "#SERVICE: 1:0:1:2206:44c:1:c00000:0:0:0:\n"
                                  "#SERVICE: 1:0:1:0A1F:0001:0001:00C00000:0:0:0:\n"
                                  "#SERVICE: 1:0:1:2011:430:1:c00000:0:0:0:\n"}},
         [] {
             // All four entries are kept, and the report names the 2206 and 2011 ones as missing.
             // With ServiceCount at 1, the 1:64 entry counts neither as a missing channel nor as a
             // service.
             ASSERT_EQ(LoadedSet.TvBouquets.size(), 1u);
             EXPECT_EQ(LoadedSet.TvBouquets[0].Entries.size(), 4u);
             EXPECT_EQ(LoadedSet.TvBouquets[0].ServiceCount, 1);
         }},
        // The sub-bouquet is named in small letters, its file in capitals.
        {"a sub-bouquet file named like a file the save numbers",
         &kEnigma2,
         {{"userbouquet.favourites.tv",
           "#NAME Favourites\n"
           "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ed01.tv\" ORDER BY bouquet\n"
           "#SERVICE 1:0:1:A1F:1:1:C00000:0:0:0:\n"},
          {"userbouquet.ED01.tv", "#NAME Nested\n#SERVICE 1:0:2:B00:1:1:C00000:0:0:0:\n"},
          {"blacklist", "1:0:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.dbe0d.tv\" ORDER BY bouquet\n"}},
         4,
         {},
         {{"bouquets.tv", "#NAME Bouquets (TV)\n"
                          "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED00.tv\n"
                          "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED02.tv\n"},
          {"userbouquet.ED01.tv", "#NAME Nested\n#SERVICE 1:0:2:B00:1:1:C00000:0:0:0:\n"},
          {"userbouquet.ED02.tv", "#NAME Late night\n#SERVICE: 1:0:19:0A1F:0001:0001:00C00000:0:0:0:\n"},
          {"blacklist", "1:0:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED02.tv\" ORDER BY bouquet\n"}},
         [] {
             // A file userbouquet.ED01.tv already exists as a sub-bouquet. The save therefore
             // numbers the second listed bouquet ED02 instead, and the blacklist line follows it
             // to that name.
             ASSERT_EQ(LoadedSet.TvBouquets.size(), 2u);
             EXPECT_EQ(LoadedSet.TvBouquets[1].Name, "Late night");
             EXPECT_EQ(LoadedSet.TvBouquets[1].Black, 1);
             // The nested file is loaded once, as a sub-bouquet, and not as a third top-level
             // bouquet.
             ASSERT_EQ(LoadedSet.LoadedFiles.SubBouquets.size(), 1u);
         }},
    };
}

// Resets the model before the test, clears it afterwards, and gives the test a scratch directory.
class ReceiverReads : public ::testing::Test {
protected:
    void SetUp() override { ResetModel(); }
    void TearDown() override { ClearModel(); }
    ScratchDir tmp;
};

} // namespace

// For each case: load, save into an empty folder, load that folder again, and save it a second
// time. Both saves must give the same bytes for the listed files.
TEST_F(ReceiverReads, LocksAndEntriesKeepTheirPlaceThroughSaveAndReload)
{
    int n = 0;
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ResetModel();
        TRecordingUi ui;
        // Three folders per case, numbered so that cases never share a directory.
        const fs::path in = tmp / ("in" + std::to_string(n));
        const fs::path out = tmp / ("out" + std::to_string(n));
        const fs::path again = tmp / ("again" + std::to_string(n));
        ++n;
        fs::create_directories(in);
        fs::create_directories(out);
        fs::create_directories(again);
        // The case's files replace base files of the same name or are added to them; every other
        // base file is written unchanged.
        std::map<std::string, std::string> files = *c.base;
        for (const auto& [name, text] : c.files)
            files[name] = text;
        for (const auto& [name, text] : files)
            WriteBytes(in / name, text);

        ASSERT_TRUE(LoadFolder(in));
        // The load must report exactly the case's problem lines; an empty list means no error box.
        EXPECT_EQ(ReportLines(ui.dialogs.errors), c.report);
        c.loaded();
        // True when the folder is saved in the other generation than the one it was loaded from,
        // as when an Enigma 2 set is saved for Enigma 1.
        const bool converts = LoadedSet.EnigmaVersion != c.version;

        ASSERT_TRUE(SaveFolder(out, c.version));
        for (const auto& [name, bytes] : c.written)
            EXPECT_EQ(ReadBytes(out / name), bytes) << name;
        // A copy of the model after the first save, to compare with what the reload of the saved
        // folder gives.
        const TLoadedSet saved = LoadedSet;

        // The saved folder reads back to the same set (one saved in the
        // other generation only to the same marks), telling only of the
        // entries still kept without their service, and saves to the same
        // bytes.
        ResetModel();
        // Cleared so that the report checked next comes only from the reload.
        ui.dialogs.errors.clear();
        ASSERT_TRUE(LoadFolder(out));
        EXPECT_EQ(ReportLines(ui.dialogs.errors), c.report);
        // Full records are compared only within one generation; a converted set is checked just
        // through the case's own `loaded` checks.
        if (!converts)
            EXPECT_TRUE(Records(LoadedSet) == Records(saved));
        c.loaded();
        // A second save of the reloaded set must reproduce the first save's bytes, so the round
        // trip is stable.
        ASSERT_TRUE(SaveFolder(again, c.version));
        for (const auto& [name, bytes] : c.written)
            EXPECT_EQ(ReadBytes(again / name), bytes) << name << " saved a second time";
    }
}
