// A folder loaded and saved without an edit keeps what a receiver acts on.
// Each case is a small folder written by hand around one thing that used to
// change or vanish on the way; the test checks the bytes written and what a
// reload of the saved folder gives.

#include "FolderRecorders.h"
#include "FolderTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;
using namespace cftest;

namespace {

using Files = std::map<std::string, std::string>;

// One Astra transponder with one HD service (type 25, hex 19).
const std::string kLamedbHd = "eDVB services /4/\n"
                              "transponders\n"
                              "00c00000:0001:0001\n"
                              "\ts 11778000:27500000:1:3:192:2:\n"
                              "/\n"
                              "end\n"
                              "services\n"
                              "283d:00c00000:0001:0001:25:0\n"
                              "Das Erste HD\n"
                              "p:ARD\n"
                              "end\n";

const std::string kTvList = "#NAME Bouquets (TV)\n"
                            "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.a.tv\" ORDER BY bouquet\n";

// One expectation on a file of the saved folder. With `present` false, an empty `text` means the
// file must not exist, and any other `text` must not appear in it. With `whole` true the file must
// equal `text` byte for byte; otherwise `text` only has to occur somewhere in it.
struct Written {
    std::string file;
    std::string text; // expected inside the file, or the whole file with `whole`
    bool present = true;
    bool whole = false;
};

// One hand-written folder, how it is saved, and what the saved bytes and the reloaded model must
// show.
struct Case {
    // Used as the SCOPED_TRACE label, so a failure names the case by its number and subject.
    const char* fault;
    Files folder;
    // Passed to SaveFolder as the generation to write; only the Enigma 1 case uses 2.
    int saveVersion = 4;
    bool saveInPlace = true;       // over the loaded folder, else into an empty one
    // Loaded first, so that anything it leaves in the model would show up in the save of `folder`;
    // case 9 relies on this.
    Files loadedBefore;            // a folder loaded before this one, when not empty
    std::vector<Written> written;
    // Runs after the model is reset and the saved folder is loaded again, so it sees only what the
    // save wrote.
    std::function<void()> reload;  // checks on the model read back from the saved folder
};

// Returns the single TV bouquet of the reloaded set. If there is not exactly one, the EXPECT
// fails. On an empty list it returns a static default-built bouquet, so the caller's checks fail
// on its values instead of indexing an empty vector. With more than one bouquet, the first is
// returned.
const TY_ENIG_UB& OnlyTvBouquet()
{
    EXPECT_EQ(LoadedSet.TvBouquets.size(), 1u);
    static const TY_ENIG_UB none;
    return LoadedSet.TvBouquets.empty() ? none : LoadedSet.TvBouquets[0];
}

// Builds the case list anew on each call. Every case is saved with version 4 except the Enigma 1
// case, which saves with 2.
std::vector<Case> Cases()
{
    std::vector<Case> cases;

    // Type 19 in the lock line is 25 in hexadecimal, which is the lamedb service type. So the lock
    // must land on the service, and the save rewrites the reference with padded ids: 1 becomes
    // 0001 and C00000 becomes 00C00000.
    cases.push_back({"1 lock list type is hexadecimal",
                     {{"lamedb", kLamedbHd}, {"blacklist", "1:0:19:283D:1:1:C00000:0:0:0:\n"}},
                     4, true, {},
                     {{"blacklist", "1:0:19:283D:0001:0001:00C00000:0:0:0:\n", true, true}},
                     [] {
                         ASSERT_EQ(LoadedSet.Services.size(), 1u);
                         // A Black of 1 after the reload shows the rewritten line still matched
                         // the service.
                         EXPECT_EQ(LoadedSet.Services[0].Black, 1);
                     }});

    // An Enigma 1 folder whose bouquet references type 19, again the hexadecimal form of service
    // type 25. The save renames the bouquet file to userbouquet.ED00.tv and writes the reference
    // with capitals, padded ids and the `#SERVICE:` prefix.
    cases.push_back({"2 Enigma 1 bouquet type is hexadecimal",
                     {{"services", "eDVB services /2/\ntransponders\n00c00000:0001:0001\n"
                                   "\ts 11778000:27500000:1:3:192:2:\n/\nend\nservices\n"
                                   "283d:00c00000:0001:0001:25:0\nDas Erste HD\np:ARD\nend\n"},
                      {"bouquets", "eDVB bouquets /2/\nbouquets\nend\n"},
                      {"userbouquets.tv.epl",
                       "#NAME User - bouquets (TV)\n"
                       "#SERVICE: 4097:7:0:ed00:0:0:0:0:0:0:/var/tuxbox/config/enigma/userbouquet.ed00.tv\n"
                       "#TYPE 16385\n/var/tuxbox/config/enigma/userbouquet.ed00.tv\n"},
                      {"userbouquet.ed00.tv", "#NAME HD\n#SERVICE: 1:0:19:283d:1:1:c00000:0:0:0:\n"}},
                     2, true, {},
                     {{"userbouquet.ED00.tv", "#NAME HD\n#SERVICE: 1:0:19:283D:0001:0001:00C00000:0:0:0:\n", true,
                       true}},
                     [] {
                         const TY_ENIG_UB& ub = OnlyTvBouquet();
                         // The one entry comes back as an S row. Case 4 shows that this is the
                         // form taken by a reference found in the services file.
                         EXPECT_EQ(ub.Entries, (ARR_ARR_OF_STRING{{"S", "200", ""}}));
                     }});

    cases.push_back({"3 fifth field of cable and terrestrial lines",
                     {{"lamedb", "eDVB services /4/\ntransponders\n"
                                 "ffff0000:0005:0085\n\tc 346000000:6900000:2:3:0:0:0\n/\n"
                                 "eeee0000:0400:2174\n\tt 474000000:0:2:2:2:1:4:4:2:0:1:0\n/\n"
                                 // An empty fifth field is given back empty, not as the
                                 // default of a transponder made in the editor.
                                 "eeee0000:0401:2174\n\tt 482000000:69:2:0::0:\n/\n"
                                 "end\nservices\n"
                                 "0001:ffff0000:0005:0085:1:0\nKabel Eins\np:K\n"
                                 "0002:eeee0000:0400:2174:1:0\nT Eins\np:T\nend\n"}},
                     4, true, {},
                     {{"lamedb", "\tc 346000000:6900000:2:3:0:0:0\n"},
                      {"lamedb", "\tt 474000000:0:2:2:2:1:4:4:2:0:1:0\n"},
                      {"lamedb", "\tt 482000000:69:2:0::0:\n"}},
                     [] {
                         // The transponders reload in file order, so indexes 0 to 2 match the
                         // three lines as written.
                         ASSERT_EQ(LoadedSet.Transponders.size(), 3u);
                         EXPECT_EQ(LoadedSet.Transponders[0].PositionField, "0");
                         EXPECT_EQ(LoadedSet.Transponders[1].PositionField, "2");
                         EXPECT_EQ(LoadedSet.Transponders[2].PositionField, "");
                     }});

    // Saved into an empty folder. In the renamed bouquet file, the stream, the sub-bouquet line,
    // the 1:832 line and the line with its own name stay exactly as read, descriptions included.
    // Only the last plain reference, which matches lamedb, is rewritten in the padded `#SERVICE:`
    // form.
    cases.push_back({"4 streams, sub-bouquets, spacers and own names stay in their place",
                     {{"lamedb", kLamedbHd},
                      {"bouquets.tv", kTvList},
                      {"userbouquet.a.tv",
                       "#NAME Mixed\n"
                       "#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//example.org/live.m3u8:Stream One\n"
                       "#DESCRIPTION Stream One\n"
                       "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"subbouquet.sub.tv\" ORDER BY bouquet\n"
                       "#DESCRIPTION Sub\n"
                       "#SERVICE 1:832:D:0:0:0:0:0:0:0:\n"
                       "#SERVICE 1:0:19:283D:1:1:C00000:0:0:0::ARD custom name\n"
                       "#SERVICE 1:0:19:283D:1:1:C00000:0:0:0:\n"},
                      {"subbouquet.sub.tv", "#NAME Sub\n#SERVICE 1:0:19:283D:1:1:C00000:0:0:0:\n"}},
                     4, false, {},
                     {{"userbouquet.ED00.tv",
                       "#NAME Mixed\n"
                       "#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//example.org/live.m3u8:Stream One\n"
                       "#DESCRIPTION Stream One\n"
                       "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"subbouquet.sub.tv\" ORDER BY bouquet\n"
                       "#DESCRIPTION Sub\n"
                       "#SERVICE 1:832:D:0:0:0:0:0:0:0:\n"
                       "#SERVICE 1:0:19:283D:1:1:C00000:0:0:0::ARD custom name\n"
                       "#SERVICE: 1:0:19:283D:0001:0001:00C00000:0:0:0:\n",
                       true, true},
                      {"subbouquet.sub.tv", "#NAME Sub\n#SERVICE 1:0:19:283D:1:1:C00000:0:0:0:\n", true, true}},
                     [] {
                         // Four R rows keep the read reference text and its description. The found
                         // service is the single S row.
                         const TY_ENIG_UB& ub = OnlyTvBouquet();
                         EXPECT_EQ(ub.Entries,
                                   (ARR_ARR_OF_STRING{
                                       {"R", "4097:0:1:0:0:0:0:0:0:0:http%3a//example.org/live.m3u8:Stream One",
                                        "Stream One"},
                                       {"R", "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"subbouquet.sub.tv\" ORDER BY bouquet",
                                        "Sub"},
                                       {"R", "1:832:D:0:0:0:0:0:0:0:", ""},
                                       {"R", "1:0:19:283D:1:1:C00000:0:0:0::ARD custom name", ""},
                                       {"S", "200", ""}}));
                         // Only the entry resolved against lamedb counts as a service; the four R
                         // rows do not.
                         EXPECT_EQ(ub.ServiceCount, 1);
                     }});

    // The shared head of satellites.xml for cases 5 and 8; each case appends its own transponder
    // lines and closing tags.
    const std::string satHead = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<satellites>\n"
                                "\t<sat name=\"Astra\" flags=\"1\" position=\"192\">\n";
    // The first transponder has only four attributes, and the second adds modulation and system.
    // Both lines must come back with exactly those attributes, and the word inversion must appear
    // nowhere in the saved file.
    cases.push_back({"5 absent satellites.xml attributes stay absent",
                     {{"lamedb", kLamedbHd},
                      {"satellites.xml",
                       satHead +
                           "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" polarization=\"1\" "
                           "fec_inner=\"3\"/>\n"
                           "\t\t<transponder frequency=\"10744000\" symbol_rate=\"22000000\" polarization=\"0\" "
                           "fec_inner=\"4\" modulation=\"2\" system=\"1\"/>\n"
                           "\t</sat>\n</satellites>\n"}},
                     4, true, {},
                     {{"satellites.xml", "<transponder frequency=\"11778000\" symbol_rate=\"27500000\" "
                                         "polarization=\"1\" fec_inner=\"3\"/>\n"},
                      {"satellites.xml", "<transponder frequency=\"10744000\" symbol_rate=\"22000000\" "
                                         "polarization=\"0\" fec_inner=\"4\" modulation=\"2\" system=\"1\"/>\n"},
                      {"satellites.xml", "inversion", false}},
                     [] {
                         ASSERT_EQ(LoadedSet.Satellites.size(), 1u);
                         ASSERT_EQ(LoadedSet.Satellites[0].Transponders.size(), 2u);
                         // The transponder with the four attributes reloads with a Present mask of
                         // 0xF. The second must carry the SAT_MODULATION and SAT_SYSTEM bits on
                         // top of that.
                         EXPECT_EQ(LoadedSet.Satellites[0].Transponders[0].Present, 0xFu);
                         EXPECT_EQ(LoadedSet.Satellites[0].Transponders[1].Present,
                                   0xFu | 1u << SAT_MODULATION | 1u << SAT_SYSTEM);
                     }});

    // Transponder 0002 has no service but must still be written. The save puts the namespace in
    // capitals and pads the position from 192 to 0192.
    cases.push_back({"6 a transponder without services is kept",
                     {{"lamedb", "eDVB services /4/\ntransponders\n"
                                 "00c00000:0001:0001\n\ts 11778000:27500000:1:3:192:2:\n/\n"
                                 "00c00000:0002:0001\n\ts 12000000:27500000:0:5:192:2:\n/\n"
                                 "end\nservices\n283d:00c00000:0001:0001:25:0\nDas Erste HD\np:ARD\nend\n"}},
                     4, true, {},
                     {{"lamedb", "00C00000:0002:0001\n\ts 12000000:27500000:0:5:0192:2:\n/\n"}},
                     [] {
                         ASSERT_EQ(LoadedSet.Transponders.size(), 2u);
                         // The empty transponder keeps its place after the one that has a service.
                         EXPECT_EQ(LoadedSet.Transponders[1].Tsid, "0002");
                     }});

    // userbouquet.unlisted.tv is not named in bouquets.tv, so it must be left byte for byte.
    // bouquets.radio, holding only its name line, must also stay whole. Because the save is in
    // place, the listed userbouquet.a.tv is replaced by userbouquet.ED00.tv.
    cases.push_back({"7 unlisted bouquets and an empty radio list stay",
                     {{"lamedb", kLamedbHd},
                      {"bouquets.tv", kTvList},
                      {"bouquets.radio", "#NAME Bouquets (Radio)\n"},
                      {"userbouquet.a.tv", "#NAME A\n#SERVICE 1:0:19:283D:1:1:C00000:0:0:0:\n"},
                      {"userbouquet.unlisted.tv", "#NAME Unlisted\n#SERVICE 1:0:19:283D:1:1:C00000:0:0:0:\n"}},
                     4, true, {},
                     {{"userbouquet.unlisted.tv", "#NAME Unlisted\n#SERVICE 1:0:19:283D:1:1:C00000:0:0:0:\n", true,
                       true},
                      {"bouquets.radio", "#NAME Bouquets (Radio)\n", true, true},
                      {"userbouquet.a.tv", "", false},
                      {"userbouquet.ED00.tv", "#NAME A\n"}},
                     [] {
                         // Only the listed bouquet is loaded, so the unlisted file does not add a
                         // second TV bouquet.
                         EXPECT_EQ(OnlyTvBouquet().Name, "A");
                         EXPECT_TRUE(LoadedSet.RadioBouquets.empty());
                         // The radio list name survives even though the list holds no bouquets.
                         EXPECT_EQ(LoadedSet.RadioListName, "Bouquets (Radio)");
                     }});

    // Two satellite transponders differ only in is_id, and two terrestrial ones only in system.
    // Each expected text spans the end of one line and the whole next line, so the two lines must
    // be written next to each other, in order, each with its own value.
    cases.push_back({"8 alike transponders keep their own attributes",
                     {{"lamedb", kLamedbHd},
                      {"satellites.xml",
                       satHead +
                           "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" polarization=\"1\" "
                           "fec_inner=\"3\" is_id=\"1\"/>\n"
                           "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" polarization=\"1\" "
                           "fec_inner=\"3\" is_id=\"2\"/>\n"
                           "\t</sat>\n</satellites>\n"},
                      {"terrestrial.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<locations>\n"
                       "\t<terrestrial name=\"Here\" flags=\"5\">\n"
                       "\t\t<transponder centre_frequency=\"474000000\" bandwidth=\"0\" constellation=\"3\" "
                       "system=\"0\"/>\n"
                       "\t\t<transponder centre_frequency=\"474000000\" bandwidth=\"0\" constellation=\"3\" "
                       "system=\"1\"/>\n"
                       "\t</terrestrial>\n</locations>\n"}},
                     4, true, {},
                     {{"satellites.xml", "fec_inner=\"3\" is_id=\"1\"/>\n\t\t<transponder frequency=\"11778000\" "
                                         "symbol_rate=\"27500000\" polarization=\"1\" fec_inner=\"3\" is_id=\"2\"/>\n"},
                      {"terrestrial.xml", "constellation=\"3\" system=\"0\"/>\n\t\t<transponder "
                                          "centre_frequency=\"474000000\" bandwidth=\"0\" constellation=\"3\" "
                                          "system=\"1\"/>\n"}},
                     [] {
                         ASSERT_EQ(LoadedSet.Satellites.size(), 1u);
                         ASSERT_EQ(LoadedSet.Satellites[0].Transponders.size(), 2u);
                         // Kept holds the attribute that sets each alike transponder apart. For
                         // terrestrial, only the second transponder's value is checked.
                         EXPECT_EQ(LoadedSet.Satellites[0].Transponders[0].Kept, (XmlAttributes{{"is_id", "1"}}));
                         EXPECT_EQ(LoadedSet.Satellites[0].Transponders[1].Kept, (XmlAttributes{{"is_id", "2"}}));
                         ASSERT_EQ(LoadedSet.Terrestrials.size(), 1u);
                         ASSERT_EQ(LoadedSet.Terrestrials[0].Transponders.size(), 2u);
                         EXPECT_EQ(LoadedSet.Terrestrials[0].Transponders[1].Kept, (XmlAttributes{{"system", "1"}}));
                     }});

    // The earlier folder has a terrestrial.xml and this one does not. After loading both in turn,
    // the save into an empty folder must write no terrestrial.xml, and the reload must find no
    // terrestrial locations.
    cases.push_back({"9 a folder without terrestrial.xml saves none of an earlier one",
                     {{"lamedb", kLamedbHd}},
                     4, false,
                     {{"lamedb", kLamedbHd},
                      {"terrestrial.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<locations>\n"
                                          "\t<terrestrial name=\"Elsewhere\" flags=\"5\">\n"
                                          "\t\t<transponder centre_frequency=\"474000000\" bandwidth=\"0\" "
                                          "constellation=\"3\"/>\n\t</terrestrial>\n</locations>\n"}},
                     {{"terrestrial.xml", "", false}},
                     [] { EXPECT_TRUE(LoadedSet.Terrestrials.empty()); }});

    // A version 3 lamedb saved as version 4. The header becomes /4/, and the transponder line goes
    // from nine fields to eleven, with the position padded to 0192. The reload must give System 1
    // and Pilot 2.
    cases.push_back({"10 version 3 to 4 keeps the pilot at Auto",
                     {{"lamedb", "eDVB services /3/\ntransponders\n"
                                 "00c00000:0441:0001\n\ts 12515000:22000000:0:4:192:2:1:2:0\n/\n"
                                 "end\nservices\n0001:00c00000:0441:0001:25:0\nHD\np:P\nend\n"}},
                     4, false, {},
                     {{"lamedb", "eDVB services /4/\n"},
                      {"lamedb", "\ts 12515000:22000000:0:4:0192:2:0:1:2:0:2\n"}},
                     [] {
                         ASSERT_EQ(LoadedSet.Transponders.size(), 1u);
                         EXPECT_EQ(LoadedSet.Transponders[0].System, 1);
                         EXPECT_EQ(LoadedSet.Transponders[0].Pilot, 2);
                     }});
    return cases;
}

// Resets the model before the test, clears it afterwards, and gives the test a scratch directory.
class LosslessSave : public ::testing::Test {
protected:
    void SetUp() override { ResetModel(); }
    void TearDown() override { ClearModel(); }
    ScratchDir tmp;

    // Creates tmp/name and writes each file into it. An empty map gives an empty directory, which
    // the cases that do not save in place use as the target.
    fs::path MakeFolder(const std::string& name, const Files& files)
    {
        fs::path dir = tmp / name;
        fs::create_directories(dir);
        for (const auto& [file, text] : files)
            WriteBytes(dir / file, text);
        return dir;
    }
};

} // namespace

// All cases run inside this one test. Each case gets its own numbered folders, so no case sees
// another's files.
TEST_F(LosslessSave, EachMendedFaultKeepsWhatTheReceiverReads)
{
    int n = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.fault);
        // The fixture resets the model only once per test, so each case resets it again here
        // before loading.
        ResetModel();
        // Its recorded error dialogs supply the message shown when a save fails.
        TRecordingUi ui;
        const std::string tag = std::to_string(++n);
        if (!c.loadedBefore.empty()) {
            ASSERT_TRUE(LoadFolder(MakeFolder(tag + "-before", c.loadedBefore)));
        }
        const fs::path in = MakeFolder(tag + "-in", c.folder);
        ASSERT_TRUE(LoadFolder(in));
        // When saving in place, the save overwrites the files just loaded; otherwise it fills a
        // fresh empty folder.
        const fs::path out = c.saveInPlace ? in : MakeFolder(tag + "-out", {});
        ASSERT_TRUE(SaveFolder(out, c.saveVersion)) << (ui.dialogs.errors.empty() ? "" : ui.dialogs.errors.back());

        for (const Written& w : c.written) {
            SCOPED_TRACE(w.file + " : " + w.text);
            // An absent expectation either checks that the file does not exist (empty text) or
            // that the text is missing from the file.
            if (!w.present) {
                if (w.text.empty())
                    EXPECT_FALSE(fs::exists(out / w.file));
                else
                    EXPECT_EQ(ReadBytes(out / w.file).find(w.text), std::string::npos);
                continue;
            }
            // A missing file fails here with ASSERT, so the reads below never see a file that is
            // not there.
            ASSERT_TRUE(fs::exists(out / w.file));
            if (w.whole)
                EXPECT_EQ(ReadBytes(out / w.file), w.text);
            else
                EXPECT_NE(ReadBytes(out / w.file).find(w.text), std::string::npos) << ReadBytes(out / w.file);
        }

        // The reload starts from an empty model, so the check sees only what the save wrote and
        // nothing kept from the first load.
        ResetModel();
        ASSERT_TRUE(LoadFolder(out));
        c.reload();
    }
}
