/*
 * Tests the terrestrial.xml reader and writer, through ReadTerrXML and SaveTerXml on files and
 * ParseTerrestrialXml and FormatTerrestrialXml on text. Each channel holds frequency, bandwidth
 * and constellation plus a Present mask with one bit per attribute in that order. Unknown
 * attributes of locations and channels are kept and written back. The tests check golden input and
 * output, escaping, the reports for damaged channels and stray transponders, attributes that stay
 * absent until edited, and that a second read replaces the list.
 */
#include "ListsTestSupport.h"

#include "settings/TerrestrialXml.h"

using namespace lists_test;

namespace {

class TerrestrialXmlTest : public ListsTest {};

// A channel as read from a file that held all three attributes.
TY_ENIG_TER_DATA Read(std::int32_t frequency, std::int32_t bandwidth, std::int32_t constellation)
{
    TY_ENIG_TER_DATA tp{frequency, bandwidth, constellation};
    // 7 sets all three bits: frequency, bandwidth and constellation.
    tp.Present = 7;
    return tp;
}

TEST_F(TerrestrialXmlTest, ReadsLocationsAndChannels)
{
    LoadedSet.TheLoadDir = (GoldenDir() / "ter-in").string();
    ReadTerrXML(LoadedSet);
    EXPECT_EQ(LoadedSet.ErrorReport, "");
    ASSERT_EQ(LoadedSet.Terrestrials.size(), 2u);
    EXPECT_EQ(LoadedSet.Terrestrials[0].Name, "Deutschland, alle Regionen");
    EXPECT_EQ(LoadedSet.Terrestrials[0].Flags, 5);
    ASSERT_EQ(LoadedSet.Terrestrials[0].Transponders.size(), 2u);
    // countrycode has no model field, so it is kept as an attribute and written back.
    EXPECT_EQ(LoadedSet.Terrestrials[0].Kept, (XmlAttributes{{"countrycode", "DEU"}}));
    TY_ENIG_TER_DATA first = Read(474000000, 0, 3);
    first.Kept = {{"code_rate_hp", "5"}, {"guard_interval", "4"}};
    EXPECT_EQ(LoadedSet.Terrestrials[0].Transponders[0], first);
    EXPECT_EQ(LoadedSet.Terrestrials[0].Transponders[1], Read(482000000, 0, 2));
    EXPECT_EQ(LoadedSet.Terrestrials[1].Name, "\xC3\x96sterreich <DVB-T2>");
    EXPECT_EQ(LoadedSet.Terrestrials[1].Flags, 1);
    ASSERT_EQ(LoadedSet.Terrestrials[1].Transponders.size(), 1u);
    TY_ENIG_TER_DATA t2 = Read(490000000, 1, 3);
    t2.Kept = {{"system", "1"}, {"plp_id", "0"}};
    EXPECT_EQ(LoadedSet.Terrestrials[1].Transponders[0], t2);
}

TEST_F(TerrestrialXmlTest, WritesTheExactLayoutKeepingUnknownAttributes)
{
    LoadedSet.TheLoadDir = (GoldenDir() / "ter-in").string();
    ReadTerrXML(LoadedSet);
    Session.TheSaveDir = temp.path().string();
    SaveTerXml(LoadedSet, Session.TheSaveDir);
    // Must match the golden output byte for byte, including the kept location and channel
    // attributes.
    EXPECT_EQ(FileText(temp / "terrestrial.xml"), FileText(GoldenDir() / "ter-out/terrestrial.xml"));
}

TEST_F(TerrestrialXmlTest, WritesFromTheModelWithoutExtras)
{
    TY_ENIG_TER loc;
    loc.Name = "A & B";
    loc.Flags = 0;
    loc.Transponders = {{177500000, 1, 3}};
    // The channel is built in the model, so all three attributes are written with no kept extras,
    // tab indentation, LF line ends and an escaped ampersand.
    EXPECT_EQ(FormatTerrestrialXml({loc}), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                               "<locations>\n"
                                               "\t<terrestrial name=\"A &amp; B\" flags=\"0\">\n"
                                               "\t\t<transponder centre_frequency=\"177500000\" bandwidth=\"1\" "
                                               "constellation=\"3\"/>\n"
                                               "\t</terrestrial>\n"
                                               "</locations>\n");
}

TEST_F(TerrestrialXmlTest, BadInputIsSkippedAndReported)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<locations>\n"
                       "<transponder centre_frequency=\"1\" bandwidth=\"0\" constellation=\"0\"/>\n"
                       "<terrestrial name=\"A\" flags=\"0\">\n"
                       "<transponder centre_frequency=\"oops\" bandwidth=\"0\" constellation=\"0\"/>\n"
                       "<transponder centre_frequency=\"2\" bandwidth=\"0\"/>\n"
                       "<transponder centre_frequency=\"3\" bandwidth=\"1\" constellation=\"2\"/>\n"
                       "</terrestrial>\n</locations>\n";
    ARR_ENIG_TER locations;
    std::vector<std::string> problems;
    ParseTerrestrialXml(text, locations, problems);
    // The damaged channel is reported first; the transponder outside any location is reported
    // last.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "- Location <A> in terrestrial.xml : channel oops not loaded (damaged values)",
                            TerXmlNoLocationText}));
    ASSERT_EQ(locations.size(), 1u);
    // The channel without constellation is the receiver's too: kept.
    ASSERT_EQ(locations[0].Transponders.size(), 2u);
    // Present 3 marks frequency and bandwidth only; the missing constellation holds
    // TER_ABSENT_VALUE.
    TY_ENIG_TER_DATA noConstellation{2, 0, TER_ABSENT_VALUE};
    noConstellation.Present = 3;
    EXPECT_EQ(locations[0].Transponders[0], noConstellation);
    EXPECT_EQ(locations[0].Transponders[1], Read(3, 1, 2));
}

// An attribute the file left out stays out until an edit gives it a value
// other than the one that stood for it; then the edit is written.
TEST_F(TerrestrialXmlTest, AbsentAttributesStayAbsentUntilEdited)
{
    const std::string text = "<locations>\n"
                             "<terrestrial name=\"Auckland\" countrycode=\"NZL\">\n"
                             "<transponder centre_frequency=\"530000000\" bandwidth=\"0\" />\n"
                             "<transponder centre_frequency=\"562000000\" />\n"
                             "</terrestrial>\n</locations>\n";
    ARR_ENIG_TER locations;
    std::vector<std::string> problems;
    ParseTerrestrialXml(text, locations, problems);
    EXPECT_TRUE(problems.empty());
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<locations>\n";
    // Flags and the missing channel attributes were absent in the file, so none of them is
    // written.
    EXPECT_EQ(FormatTerrestrialXml(locations),
              head + "\t<terrestrial name=\"Auckland\" countrycode=\"NZL\">\n"
                     "\t\t<transponder centre_frequency=\"530000000\" bandwidth=\"0\"/>\n"
                     "\t\t<transponder centre_frequency=\"562000000\"/>\n"
                     "\t</terrestrial>\n</locations>\n");
    // These edits give flags, constellation and bandwidth values, so each is now written, with
    // flags placed before the kept countrycode.
    locations[0].Flags = 4;
    locations[0].Transponders[0][TER_CONSTELLATION] = 2;
    locations[0].Transponders[1][TER_BANDWIDTH] = 1;
    EXPECT_EQ(FormatTerrestrialXml(locations),
              head + "\t<terrestrial name=\"Auckland\" flags=\"4\" countrycode=\"NZL\">\n"
                     "\t\t<transponder centre_frequency=\"530000000\" bandwidth=\"0\" constellation=\"2\"/>\n"
                     "\t\t<transponder centre_frequency=\"562000000\" bandwidth=\"1\"/>\n"
                     "\t</terrestrial>\n</locations>\n");
}

TEST_F(TerrestrialXmlTest, EachReadReplacesTheList)
{
    LoadedSet.TheLoadDir = (GoldenDir() / "ter-in").string();
    ReadTerrXML(LoadedSet);
    // The second read of the same file must replace the list, not append to it.
    ReadTerrXML(LoadedSet);
    EXPECT_EQ(LoadedSet.Terrestrials.size(), 2u);
}

} // namespace
