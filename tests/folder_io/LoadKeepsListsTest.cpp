// What a receiver reads of its tuning lists and lock lists survives a load
// and a save: terrestrial.xml as the receivers ship it, satellites.xml
// transponders that leave attributes out, lock-list lines that name nothing
// the editor holds, and Enigma 2 bouquet locks. What truly cannot be kept is
// named in the load's report. Each case is a small folder; it is loaded,
// saved into an empty folder, and the saved folder loaded again.

#include "FolderRecorders.h"
#include "FolderTestSupport.h"

#include "settings/LoadedFiles.h"
#include "settings/LockLists.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace fs = std::filesystem;
using namespace cftest;

namespace {

// The problem lines of the error box a load showed, without the box's
// heading and closing line; empty when no box was shown.
std::vector<std::string> ReportLines(const std::vector<std::string>& boxes)
{
    // No box means no problem lines. Otherwise exactly one box is expected, starting with the
    // heading. end is the last blank line, just before the closing line. The text between is split
    // at each newline, and empty lines are dropped. For example, " Error report\n\n- a\n- b\n\nOK"
    // gives "- a" and "- b".
    if (boxes.empty())
        return {};
    EXPECT_EQ(boxes.size(), 1u);
    const std::string& box = boxes.front();
    const std::string heading = " Error report\n\n";
    EXPECT_EQ(box.rfind(heading, 0), 0u) << box;
    const std::size_t end = box.rfind("\n\n");
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = heading.size(); i < end; ++i) {
        if (box[i] != '\n') {
            line += box[i];
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// loaded runs after the first load and again after the saved folder is reloaded, so its checks
// must hold for both.
struct TCase {
    const char* name;
    std::map<std::string, std::string> files;    // written over the base folder
    std::vector<std::string> report;             // the load's problem lines
    std::map<std::string, std::string> written;  // files of the saved folder, byte for byte
    std::function<void()> loaded = [] {};        // what the load must have set
};

// The expected bytes show that each list is written back under the head it was read with.
const char* const XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const char* const SatHead = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n";

// The black and white lists the base folder's load writes back: the marks
// first, then the lines that name nothing loaded, as read.
const std::string BaseBlackList =
    "1:0:19:2B66:0002:0001:00C00000:0:0:0:\n"
    "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED01.tv\" ORDER BY bouquet\n"
    "4097:0:1:0:0:0:0:0:0:0:http%3a//192.168.1.20%3a8001/1%3a0%3a19%3a6dca%3a44d%3a1%3ac00000%3a0%3a0%3a0%3a:"
    "Late night stream\n"
    "1:0:19:6DCA:44D:1:C00000:0:0:0:\n";

// Each case copies the shipped-lists fixture and writes its files over it. A case with no files
// checks the base folder itself.
std::vector<TCase> Cases()
{
    return {
        {"terrestrial.xml as the receivers ship it",
         {{"terrestrial.xml",
           std::string(XmlHead) +
               "<!--\n"
               "\tconstellation: 0 = QPSK, 1 = 16-QAM, 2 = 64-QAM, 3 = Auto\n"
               "\t\tleft out, the default (16-QAM or Auto) applies\n"
               "-->\n"
               "<locations>\n"
               "\t<terrestrial name=\"New Zealand, Auckland\" countrycode=\"NZL\">\n"
               "\t\t<transponder centre_frequency=\"530000000\" bandwidth=\"0\" />\n"
               "\t\t<transponder centre_frequency=\"562000000\" bandwidth=\"0\" constellation=\"3\" />\n"
               "\t</terrestrial>\n"
               "\t<terrestrial name=\"Australia, Sydney\" flags=\"0\" countrycode=\"AUS\">\n"
               "\t\t<transponder centre_frequency=\"177500000\" />\n"
               "\t</terrestrial>\n"
               "</locations>\n"}},
         {},
         {{"terrestrial.xml", std::string(XmlHead) +
                                  "<locations>\n"
                                  "\t<terrestrial name=\"New Zealand, Auckland\" countrycode=\"NZL\">\n"
                                  "\t\t<transponder centre_frequency=\"530000000\" bandwidth=\"0\"/>\n"
                                  "\t\t<transponder centre_frequency=\"562000000\" bandwidth=\"0\" "
                                  "constellation=\"3\"/>\n"
                                  "\t</terrestrial>\n"
                                  "\t<terrestrial name=\"Australia, Sydney\" flags=\"0\" countrycode=\"AUS\">\n"
                                  "\t\t<transponder centre_frequency=\"177500000\"/>\n"
                                  "\t</terrestrial>\n"
                                  "</locations>\n"}},
         [] {
             // The written bytes drop the comment and the space before "/>", but add no attribute
             // that was left out.
             ASSERT_EQ(LoadedSet.Terrestrials.size(), 2u);
             EXPECT_EQ(LoadedSet.Terrestrials[0].Transponders.size(), 2u);
             // Shown as Auto, the receiver's own choice.
             EXPECT_EQ(LoadedSet.Terrestrials[0].Transponders[0][TER_CONSTELLATION], 3);
             // The Sydney channel has no bandwidth attribute, and is held with 3 in TER_BANDWIDTH.
             EXPECT_EQ(LoadedSet.Terrestrials[1].Transponders[0][TER_BANDWIDTH], 3);
         }},
        {"terrestrial.xml with damaged channels and a location without name",
         {{"terrestrial.xml", std::string(XmlHead) +
                                  "<locations>\n"
                                  "\t<terrestrial name=\"Auckland\" countrycode=\"NZL\">\n"
                                  "\t\t<transponder centre_frequency=\"53O000000\" bandwidth=\"0\" />\n"
                                  "\t\t<transponder bandwidth=\"0\" />\n"
                                  "\t\t<transponder centre_frequency=\"562000000\" bandwidth=\"eight\" />\n"
                                  "\t\t<transponder centre_frequency=\"594000000\" bandwidth=\"0\" />\n"
                                  "\t</terrestrial>\n"
                                  "\t<terrestrial flags=\"5\">\n"
                                  "\t\t<transponder centre_frequency=\"474000000\" bandwidth=\"0\" />\n"
                                  "\t\t<transponder centre_frequency=\"482000000\" bandwidth=\"0\" />\n"
                                  "\t</terrestrial>\n"
                                  "\t<terrestrial name=\"Sydney\" flags=\"many\">\n"
                                  "\t\t<transponder centre_frequency=\"177500000\" bandwidth=\"1\" />\n"
                                  "\t</terrestrial>\n"
                                  "</locations>\n"}},
         {"- Location <Auckland> in terrestrial.xml : channels 53O000000, no. 2, 562000000 not loaded "
          "(damaged values)",
          "- Location no. 2 (no name) in terrestrial.xml not loaded (damaged values), with its 2 channels",
          "- Location <Sydney> in terrestrial.xml not loaded (damaged values), with its 1 channel"},
         {{"terrestrial.xml", std::string(XmlHead) +
                                  "<locations>\n"
                                  "\t<terrestrial name=\"Auckland\" countrycode=\"NZL\">\n"
                                  "\t\t<transponder centre_frequency=\"594000000\" bandwidth=\"0\"/>\n"
                                  "\t</terrestrial>\n"
                                  "</locations>\n"}}},
        {"satellites.xml transponders without symbol rate, polarisation or FEC",
         {{"satellites.xml", std::string(SatHead) +
                                 "<satellites>\n"
                                 "\t<sat name=\"Astra 19.2E\" flags=\"1\" position=\"192\">\n"
                                 "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" "
                                 "polarization=\"1\"/>\n"
                                 "\t\t<transponder frequency=\"12603500\" polarization=\"L\" fec_inner=\"3\"/>\n"
                                 "\t\t<transponder frequency=\"10773250\" symbol_rate=\"22000000\" "
                                 "fec_inner=\"4\" system=\"1\"/>\n"
                                 "\t</sat>\n"
                                 "</satellites>\n"}},
         {},
         {{"satellites.xml", std::string(SatHead) +
                                 "<satellites>\n"
                                 "\t<sat name=\"Astra 19.2E\" flags=\"1\" position=\"0192\">\n"
                                 "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" "
                                 "polarization=\"1\"/>\n"
                                 "\t\t<transponder frequency=\"12603500\" polarization=\"2\" fec_inner=\"3\"/>\n"
                                 "\t\t<transponder frequency=\"10773250\" symbol_rate=\"22000000\" "
                                 "fec_inner=\"4\" system=\"1\"/>\n"
                                 "\t</sat>\n"
                                 "</satellites>\n"}},
         [] {
             // The saved text writes the position as "0192" and the letter polarisation as a
             // number. Symbol rate and FEC that were left out stay out.
             ASSERT_EQ(LoadedSet.Satellites.size(), 1u);
             EXPECT_EQ(LoadedSet.Satellites[0].Transponders.size(), 3u);
         }},
        {"satellites.xml transponders that cannot be kept",
         {{"satellites.xml", std::string(SatHead) +
                                 "<satellites>\n"
                                 "\t<sat name=\"Astra 19.2E\" flags=\"1\" position=\"192\">\n"
                                 "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" "
                                 "polarization=\"1\" fec_inner=\"3/4\"/>\n"
                                 "\t\t<transponder symbol_rate=\"27500000\" polarization=\"1\" fec_inner=\"3\"/>\n"
                                 "\t\t<transponder frequency=\"11836000\" symbol_rate=\"27500000\" "
                                 "polarization=\"0\" fec_inner=\"3\"/>\n"
                                 "\t</sat>\n"
                                 "</satellites>\n"}},
         {"- Satellite <Astra 19.2E> in satellites.xml : transponders 11778000, no. 2 not loaded "
          "(damaged values)"},
         {{"satellites.xml", std::string(SatHead) + "<satellites>\n"
                                                    "\t<sat name=\"Astra 19.2E\" flags=\"1\" position=\"0192\">\n"
                                                    "\t\t<transponder frequency=\"11836000\" symbol_rate=\"27500000\" "
                                                    "polarization=\"0\" fec_inner=\"3\"/>\n"
                                                    "\t</sat>\n"
                                                    "</satellites>\n"}}},
        {"lock-list lines that name nothing loaded",
         {{"blacklist", "1:0:19:2B66:2:1:C00000:0:0:0:\n"
                        "4097:0:1:0:0:0:0:0:0:0:http%3a//192.168.1.20%3a8001/x:Stream\n"
                        "1:0:19:6DCA:44D:1:C00000:0:0:0:\n"
                        "1:15:fffffffd:12:77:ffffffff:0:0:0:0:\r\n"
                        "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.gone.tv\" ORDER BY bouquet\n"
                        "4097:7:0:DBE07:0:0:0:0:0:0:/etc/enigma2/userbouquet.dbe07.tv\n"
                        "\n"},
          {"whitelist", "1:0:2:1234:5:85:C00000:0:0:0:\n"}},
         {},
         {{"blacklist", "1:0:19:2B66:0002:0001:00C00000:0:0:0:\n"
                        "4097:0:1:0:0:0:0:0:0:0:http%3a//192.168.1.20%3a8001/x:Stream\n"
                        "1:0:19:6DCA:44D:1:C00000:0:0:0:\n"
                        "1:15:fffffffd:12:77:ffffffff:0:0:0:0:\n"
                        "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.gone.tv\" ORDER BY bouquet\n"
                        "4097:7:0:DBE07:0:0:0:0:0:0:/etc/enigma2/userbouquet.dbe07.tv\n"},
          {"whitelist", "1:0:2:1234:5:85:C00000:0:0:0:\n"}},
         [] {
             // Short hex fields are written padded and a CRLF line end as LF. The empty line is
             // dropped, and lines naming nothing loaded are written back as read. The two bouquet
             // lines name files the load did not read, so no loaded bouquet is locked.
             EXPECT_EQ(LoadedSet.Services[2].Black, 1);
             EXPECT_EQ(LoadedSet.TvBouquets[0].Black + LoadedSet.TvBouquets[1].Black + LoadedSet.RadioBouquets[0].Black,
                       0);
         }},
        // The save names the bouquets' files anew: a kept lock of a file
        // that the save now writes for another bouquet must not lock it.
        {"kept bouquet locks of files the save replaces",
         {{"blacklist", "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED01.tv\" ORDER BY bouquet\n"
                        "4097:7:0:ED00:0:0:0:0:0:0:/etc/enigma2/userbouquet.ED00.radio\n"
                        "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED05.tv\" ORDER BY bouquet\n"}},
         {},
         {{"blacklist", "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED05.tv\" ORDER BY bouquet\n"}},
         [] {
             // The base folder has two TV bouquets and one radio bouquet, so the save writes ED00
             // and ED01 .tv and ED00 .radio. The locks naming ED01.tv and ED00.radio are therefore
             // dropped. The one naming ED05.tv names no file the save writes, so it is kept.
             EXPECT_EQ(LoadedSet.TvBouquets[0].Black + LoadedSet.TvBouquets[1].Black + LoadedSet.RadioBouquets[0].Black,
                       0);
         }},
        {"Enigma 2 bouquet locks that name the bouquet's file",
         {},
         {},
         {{"blacklist", BaseBlackList},
          {"whitelist", "1:0:1:0A1F:0001:0001:00C00000:0:0:0:\n"
                        "1:7:2:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED00.radio\" ORDER BY bouquet\n"},
          {"bouquets.tv", "#NAME Bouquets (TV)\n"
                          "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED00.tv\n"
                          "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED01.tv\n"}},
         [] {
             // In the base folder, the second TV bouquet is black-locked and the radio bouquet
             // white-locked, both by their file names.
             ASSERT_EQ(LoadedSet.TvBouquets.size(), 2u);
             EXPECT_EQ(LoadedSet.TvBouquets[0].Black, 0);
             EXPECT_EQ(LoadedSet.TvBouquets[1].Name, "Late night");
             EXPECT_EQ(LoadedSet.TvBouquets[1].Black, 1);
             ASSERT_EQ(LoadedSet.RadioBouquets.size(), 1u);
             EXPECT_EQ(LoadedSet.RadioBouquets[0].White, 1);
             EXPECT_EQ(LoadedSet.RadioBouquets[0].Black, 0);
         }},
    };
}

// Each test starts from ResetModel and clears the model at the end. tmp holds each case's folders.
class LoadKeepsLists : public ::testing::Test {
protected:
    void SetUp() override { ResetModel(); }
    void TearDown() override { ClearModel(); }
    ScratchDir tmp;
};

} // namespace

TEST_F(LoadKeepsLists, EveryListLineTheReceiverReadsIsKeptOrNamed)
{
    int n = 0;
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ResetModel();
        TRecordingUi ui;
        const fs::path in = tmp / ("in" + std::to_string(n));
        const fs::path out = tmp / ("out" + std::to_string(n));
        const fs::path again = tmp / ("again" + std::to_string(n));
        // Each case gets its own in, out and again folders, so no case sees another's files.
        ++n;
        CopyTree(Fixture("shipped-lists"), in);
        for (const auto& [name, text] : c.files)
            WriteBytes(in / name, text);
        fs::create_directories(out);
        fs::create_directories(again);

        ASSERT_TRUE(LoadFolder(in));
        EXPECT_EQ(ReportLines(ui.dialogs.errors), c.report);
        c.loaded();

        // The save must leave the record of what the load read unchanged. The comparison after
        // SaveFolder checks this.
        const TY_LOADED_FILES loadedFiles = LoadedSet.LoadedFiles;
        ASSERT_TRUE(SaveFolder(out, 4));
        for (const auto& [name, bytes] : c.written)
            EXPECT_EQ(ReadBytes(out / name), bytes) << name;
        const TLoadedSet saved = LoadedSet;
        // The set keeps every line it read, also those this save left out
        // (a later save into another folder may need them).
        EXPECT_EQ(LoadedSet.LoadedFiles, loadedFiles);
        // A reload of the saved folder should keep the lines read, minus the locks of files the
        // save replaced. This applies the same rule to a copy to get the expected kept lines.
        TY_LOADED_FILES savedFiles = LoadedSet.LoadedFiles;
        ForgetLocksOfReplacedFiles(savedFiles.BlackListKept, LoadedSet.TvBouquets, LoadedSet.RadioBouquets);
        ForgetLocksOfReplacedFiles(savedFiles.WhiteListKept, LoadedSet.TvBouquets, LoadedSet.RadioBouquets);

        // The saved folder reads back to the same set, with nothing to report,
        // and saves to the same bytes.
        ResetModel();
        ui.dialogs.errors.clear();
        ASSERT_TRUE(LoadFolder(out));
        // A folder the save wrote must load without any report.
        EXPECT_EQ(ui.dialogs.errors, std::vector<std::string>{});
        EXPECT_TRUE(Records(LoadedSet) == Records(saved));
        EXPECT_EQ(LoadedSet.LoadedFiles.BlackListKept, savedFiles.BlackListKept);
        EXPECT_EQ(LoadedSet.LoadedFiles.WhiteListKept, savedFiles.WhiteListKept);
        c.loaded();
        // A second save of the reloaded set must give the same bytes as the first.
        ASSERT_TRUE(SaveFolder(again, 4));
        for (const auto& [name, bytes] : c.written)
            EXPECT_EQ(ReadBytes(again / name), bytes) << name << " saved a second time";
    }
}

// An Enigma 1 receiver knows a bouquet lock only by the bouquet's id: a set
// saved for it writes that form, whatever form the lock was read in.
TEST_F(LoadKeepsLists, Enigma1SaveWritesBouquetLocksById)
{
    TRecordingUi ui;
    const fs::path in = tmp / "in";
    CopyTree(Fixture("shipped-lists"), in);
    ASSERT_TRUE(LoadFolder(in));
    const fs::path out = tmp / "out";
    fs::create_directories(out);
    // Version 2 selects profile 0, whose PRO_Sdir "/var/tuxbox/config/enigma" is the path written
    // into the bouquet lock line below.
    ASSERT_TRUE(SaveFolder(out, 2));
    const std::string locked = ReadBytes(out / "services.locked");
    EXPECT_NE(locked.find("4097:7:0:ED01:0:0:0:0:0:0:/var/tuxbox/config/enigma/userbouquet.ED01.tv\n"),
              std::string::npos)
        << locked;
    // The lock is written only by id. The FROM BOUQUET form it may have been read in must not
    // appear.
    EXPECT_EQ(locked.find("FROM BOUQUET \"userbouquet.ED01.tv\""), std::string::npos) << locked;
}
