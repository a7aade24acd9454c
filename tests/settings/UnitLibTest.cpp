/*
 * Tests of the global settings model. SetEnigmaVer chooses the file names and reports to the
 * attached view, Reset2Load empties the lists a load refills, the sort helpers keep input order on
 * ties, CleanSettingsDir removes only settings files, and the error report gathers problems. A
 * RecordingView, attached through SetSettingsView, logs each notification as a string, so a test
 * can compare the exact sequence of calls. Every test derives from ModelTest and starts from an
 * empty model at version 3 with no view.
 */
#include "SettingsTestUtil.h"

#include "settings/SatellitesXml.h"

#include "settings/XmlExtras.h"

using namespace cftest;

namespace {

// Only VersionChanged and ModelReset are overridden; each call is stored as text, such as "4
// ENIGMA 2.4 show" or "reset".
struct RecordingView : TSettingsView {
    std::vector<std::string> calls;
    void VersionChanged(std::int32_t v, const std::string& name, TListControl lc) override
    {
        // Any TListControl value other than Hide and Show is logged as "keep".
        const char* l = lc == TListControl::Hide ? "hide" : lc == TListControl::Show ? "show" : "keep";
        calls.push_back(std::to_string(v) + " " + name + " " + l);
    }
    void ModelReset() override { calls.push_back("reset"); }
};

} // namespace

TEST_F(ModelTest, SetEnigmaVerSetsFileNamesAndTellsTheView)
{
    RecordingView view;
    SetSettingsView(&view);
    struct Case {
        int version;
        const char *services, *tv, *radio, *locked, *call;
    };
    // The rows run in order, and each starts from the state the previous row left. Version 5 comes
    // once after 2 and once after 4: it keeps whichever file names were set before (the "services"
    // set, then the "lamedb" set). Versions 2 and 4 each set their own names. The control word
    // belongs to the version: 2 gives hide, 4 gives show, 3 and 5 give keep.
    const Case cases[] = {
        {2, "services", "userbouquets.tv.epl", "userbouquets.radio.epl", "services.locked", "2 ENIGMA hide"},
        {5, "services", "userbouquets.tv.epl", "userbouquets.radio.epl", "services.locked", "5 ENIGMA QB-ONE keep"},
        {4, "lamedb", "bouquets.tv", "bouquets.radio", "blacklist", "4 ENIGMA 2.4 show"},
        {5, "lamedb", "bouquets.tv", "bouquets.radio", "blacklist", "5 ENIGMA QB-ONE keep"},
        {3, "lamedb", "bouquets.tv", "bouquets.radio", "blacklist", "3 ENIGMA 2.3 keep"},
    };
    for (const Case& c : cases) {
        view.calls.clear();
        EXPECT_TRUE(SetEnigmaVer(c.version));
        EXPECT_EQ(LoadedSet.EnigmaVersion, c.version);
        EXPECT_EQ(LoadedSet.ServicesFileName, c.services);
        EXPECT_EQ(LoadedSet.TvListFileName, c.tv);
        EXPECT_EQ(LoadedSet.RadioListFileName, c.radio);
        EXPECT_EQ(LoadedSet.LockedFileName, c.locked);
        EXPECT_EQ(view.calls, std::vector<std::string>{c.call});
    }
    view.calls.clear();
    // A rejected version returns false, leaves the version at the last accepted one (3) and must
    // not notify the view at all.
    for (int bad : {0, 1, 6, -3, 9}) {
        EXPECT_FALSE(SetEnigmaVer(bad));
        EXPECT_EQ(LoadedSet.EnigmaVersion, 3);
    }
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(ModelTest, Reset2LoadEmptiesWhatALoadRefills)
{
    RecordingView view;
    SetSettingsView(&view);
    // Every list is made non-empty, so that emptying can be seen; Terrestrials and
    // Session.Profiles are filled to show that Reset2Load leaves them alone.
    LoadedSet.Transponders.resize(2);
    LoadedSet.Services.resize(3);
    LoadedSet.Providers.resize(1);
    LoadedSet.TvBouquets.resize(1);
    LoadedSet.RadioBouquets.resize(1);
    LoadedSet.Satellites.resize(1);
    LoadedSet.Terrestrials.resize(1);
    Session.Profiles.resize(2);
    Reset2Load();
    EXPECT_TRUE(LoadedSet.Transponders.empty());
    EXPECT_TRUE(LoadedSet.Services.empty());
    EXPECT_TRUE(LoadedSet.Providers.empty());
    EXPECT_TRUE(LoadedSet.TvBouquets.empty());
    EXPECT_TRUE(LoadedSet.RadioBouquets.empty());
    EXPECT_TRUE(LoadedSet.Satellites.empty());
    EXPECT_EQ(LoadedSet.Terrestrials.size(), 1u); // replaced by its own reader
    EXPECT_EQ(Session.Profiles.size(), 2u);
    // Reset2Load tells the view exactly once.
    EXPECT_EQ(view.calls, std::vector<std::string>{"reset"});
}

TEST_F(ModelTest, SortsPickTheFirstOnTies)
{
    // "013.0e" and "013.0E" tie, so the comparison ignores case; plain byte order would put "E"
    // (0x45) before "e" (0x65). They come out in their input order, so ties keep their order.
    ARR_OF_STRING positions = {"019.2E", "013.0e", "030.0W", "013.0E", "005.0W"};
    SortStringArray(positions);
    EXPECT_EQ(positions, (ARR_OF_STRING{"005.0W", "013.0e", "013.0E", "019.2E", "030.0W"}));

    auto sat = [](const char* name, int pos) {
        TY_ENIG_SAT s;
        s.Name = name;
        s.Position = pos;
        return s;
    };
    // The result runs from the highest position to the lowest (192, 192, 130, -8, -300). The two
    // satellites at 192 stay in input order, "Astra 1" before "Astra 1 bis".
    LoadedSet.Satellites = {sat("Astra 1", 192), sat("Thor", -8), sat("Hotbird", 130), sat("Astra 1 bis", 192),
                  sat("Hispasat", -300)};
    SortSatellitesByPosition(LoadedSet.Satellites);
    std::vector<std::string> names;
    for (const auto& s : LoadedSet.Satellites)
        names.push_back(s.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Astra 1", "Astra 1 bis", "Hotbird", "Thor", "Hispasat"}));
}

TEST_F(ModelTest, CleanSettingsDirDeletesOnlySettingsFiles)
{
    cftest::ScratchDir dir;
    // "Lamedb" is capitalised, so matching a settings file name ignores case.
    const char* doomed[] = {"Lamedb", "services", "bouquets", "blacklist", "whitelist",
                            "services.locked", "satellites.xml", "Terrestrial.xml", "userbouquet.favourites.tv",
                            "userbouquet.dbe00.radio", "userbouquets.tv.epl", "bouquets.tv"};
    // The receiver's "settings" is not written by the program: a user's copy
    // in the folder stays, as do names that merely contain ".tv" or ".epl".
    const char* kept[] = {"readme.txt", "lamedb.bak2", "picon.png", "settings", "holiday.tv.txt", "notes.epl"};
    for (const char* n : doomed)
        WriteBytes(dir / n, "x");
    for (const char* n : kept)
        WriteBytes(dir / n, "x");
    // A folder whose name ends like a bouquet file is not removed.
    std::filesystem::create_directory(dir / "sub.tv");
    CleanSettingsDir(dir.path().string());
    for (const char* n : doomed)
        EXPECT_FALSE(std::filesystem::exists(dir / n)) << n;
    for (const char* n : kept)
        EXPECT_TRUE(std::filesystem::exists(dir / n)) << n;
    EXPECT_TRUE(std::filesystem::exists(dir / "sub.tv"));
    CleanSettingsDir((dir / "nothing-here").string()); // a missing folder is no error
}

TEST_F(ModelTest, ErrorReportCollectsOneLinePerProblem)
{
    // Each line is added with a leading "\n", so a non-empty report always starts with a newline.
    AddToErrorReport(LoadedSet, "- one");
    AddToErrorReport(LoadedSet, "- two");
    EXPECT_EQ(LoadedSet.ErrorReport, "\n- one\n- two");
}

TEST_F(ModelTest, Reset2LoadDropsTheKeptXmlAttributesWithTheSatellitesItEmpties)
{
    // A satellite the user adds after a load without satellites.xml, alike
    // in every field to one of the earlier list, must not pick up that
    // list's stream id.
    TY_ENIG_SAT sat;
    sat.Name = "Astra";
    sat.Position = 192;
    sat.PositionText = "019.2E";
    TY_ENIG_SAT_DATA tp{};
    tp[SAT_FREQUENCY] = 11778000;
    tp[SAT_SYMBOLRATE] = 27500000;
    tp[SAT_POLARISATION] = 1;
    // Kept holds XML attributes that the model has no field for, here a stream id.
    tp.Kept = {{"is_id", "7"}};
    sat.Transponders = {tp};
    LoadedSet.Satellites = {sat};
    TY_ENIG_TER location;
    location.Name = "Europe";
    location.Kept = {{"region", "eu"}};
    LoadedSet.Terrestrials = {location};
    Reset2Load();
    EXPECT_TRUE(LoadedSet.Satellites.empty());
    // The terrestrial list stays until a load replaces it, and so does
    // what it carries.
    ASSERT_EQ(LoadedSet.Terrestrials.size(), 1u);
    EXPECT_EQ(LoadedSet.Terrestrials[0].Kept, (XmlAttributes{{"region", "eu"}}));

    // The local copy stands for a new satellite the user adds, with no attributes of its own. Any
    // "is_id" in the output could only come from something held over from the list that Reset2Load
    // emptied.
    sat.Transponders[0].Kept.clear();
    LoadedSet.Satellites = {sat};
    EXPECT_EQ(FormatSatellitesXml(LoadedSet.Satellites).find("is_id"), std::string::npos);
}
