// The satellite and terrestrial list editor: the .ini import read as the
// untrusted text it is, the stores and deletes of the lists, and the dialog
// on a real set through the main window's XML button.

#include "app/DialogFixture.h"

#include "app/dialog_parts/DialogBuild.h"
#include "app/transponders/TransponderEdit.h"
#include "app/xml_lists/Unit_Xml.h"
#include "app/xml_lists/XmlListEdit.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfPageControl.h"
#include "controls/CfPanel.h"
#include "controls_panels/SyntheticInput.h"

namespace fs = std::filesystem;
using namespace cf;
using cftest::DialogFixture;

namespace {

// Looking a transponder up by this column finds the row of a given array element however the grid
// is sorted, as the cross-tab test does for element 0.
constexpr int SatTpIndexColumn = 9; // the transponder grid's hidden array index

class IniImport : public ::testing::Test {
protected:
    // Wraps a satellite position line in an otherwise complete .ini: a [SATTYPE] section naming
    // the bird "Test Bird", then a [DVB] section to which the caller's transponder lines are
    // appended as given.
    static std::string Ini(const std::string& position, const std::string& lines)
    {
        return "[SATTYPE]\r\n" + position + "\r\n2=Test Bird\r\n[DVB]\r\n0=3\r\n" + lines;
    }
};

TEST_F(IniImport, PositionLines)
{
    struct Case {
        const char* line;
        bool ok;
        const char* text;
        std::int32_t tenths;
    };
    // Positions are tenths of a degree, and values above 1800 count westward from 3600. For
    // example, 3300 gives 3600 - 3300 = 300, shown as 030.0W and stored as -300; 1801 gives -1799
    // (179.9W). 1800 itself stays 180.0E. Values past 3600, non-digits, a missing value, a missing
    // '=' and a sign all reject the whole file.
    const Case cases[] = {{"1=0192", true, "019.2E", 192}, {"1=3300", true, "030.0W", -300},
                          {"1=0130", true, "013.0E", 130}, {"1=1800", true, "180.0E", 1800},
                          {"1=1801", true, "179.9W", -1799}, {"1=3601", false, "", 0},
                          {"1=abcd", false, "", 0},        {"1=", false, "", 0},
                          {"1", false, "", 0},             {"1=-192", false, "", 0}};
    for (const Case& c : cases) {
        TXmlLists lists;
        const TIniImport r = ImportIniText(lists, Ini(c.line, ""));
        EXPECT_EQ(r.FormatOk, c.ok) << c.line;
        // A rejected position must leave the lists untouched, not add a satellite without a
        // position.
        if (!c.ok) {
            EXPECT_TRUE(lists.Satellites.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(lists.Satellites.size(), 1u);
        EXPECT_EQ(lists.Satellites[0].PositionText, c.text) << c.line;
        EXPECT_EQ(lists.Satellites[0].Position, c.tenths) << c.line;
        // The imported name carries the position text in brackets, so two imports of differently
        // placed birds with the same name stay apart.
        EXPECT_EQ(lists.Satellites[0].Name, std::string("Test Bird (") + c.text + ")");
        EXPECT_EQ(lists.Satellites[0].Flags, SATFLAG_NETWORK_SCAN);
    }
    TXmlLists lists;
    // The section header must match exactly: a trailing space after [SATTYPE], no header at all,
    // or a header with nothing after it each fail the format check.
    EXPECT_FALSE(ImportIniText(lists, "[SATTYPE] \n1=0192\n").FormatOk);
    EXPECT_FALSE(ImportIniText(lists, "1=0192\n2=No header\n").FormatOk);
    EXPECT_FALSE(ImportIniText(lists, "[SATTYPE]").FormatOk);
}

TEST_F(IniImport, TransponderLines)
{
    struct Case {
        const char* line;
        bool read;
        std::array<std::int32_t, SAT_FIELDS> values; // frequency .. roll-off
    };
    // Frequency and symbol rate are read in thousands and stored multiplied by 1000. V gives 1,
    // while H and L both give 0. FEC codes map 23 to 2, 56 to 4, 910 to 9 and 35 to 7. An empty,
    // missing or unknown code such as 99 gives 0. Only the bare "S2" suffix sets the three later
    // fields to 2, 1, 2; "DVB-S2" leaves them 0.
    const Case cases[] = {
        {"1=11343,V,22000,23,S2", true, {11343000, 22000000, 1, 2, 0, 2, 1, 2, 0}},
        {"1=10714,H,22000,56", true, {10714000, 22000000, 0, 4, 0, 0, 0, 0, 0}},
        {"1=10714,H,22000,910,DVB-S2", true, {10714000, 22000000, 0, 9, 0, 0, 0, 0, 0}},
        {"1=12000,L,27500,", true, {12000000, 27500000, 0, 0, 0, 0, 0, 0, 0}},
        {"1=12000,V,27500", true, {12000000, 27500000, 1, 0, 0, 0, 0, 0, 0}},
        {"1=12000,V,27500,35,S2", true, {12000000, 27500000, 1, 7, 0, 2, 1, 2, 0}},
        {"1=12000,V,27500,99", true, {12000000, 27500000, 1, 0, 0, 0, 0, 0, 0}},
        {"1=x,H,22000,56", false, {}},
        {"1=9999999,H,22000,56", false, {}},
        {"1=11343,V", false, {}},
        {"1=11343,V,-22000,23", false, {}},
        {"no equals sign", false, {}},
    };
    for (const Case& c : cases) {
        TXmlLists lists;
        // Each case is followed by a comment line and a blank line. The exact counts of 1 and 0
        // prove that neither of these is counted as inserted or skipped.
        const TIniImport r = ImportIniText(lists, Ini("1=0192", std::string(c.line) + "\r\n;comment\r\n\r\n"));
        ASSERT_TRUE(r.FormatOk);
        EXPECT_EQ(r.Inserted, c.read ? 1 : 0) << c.line;
        EXPECT_EQ(r.Skipped, c.read ? 0 : 1) << c.line;
        if (!c.read)
            continue;
        ASSERT_EQ(lists.Satellites[0].Transponders.size(), 1u);
        const TY_ENIG_SAT_DATA& tp = lists.Satellites[0].Transponders[0];
        for (int f = 0; f < SAT_FIELDS; ++f)
            EXPECT_EQ(tp[static_cast<std::size_t>(f)], c.values[static_cast<std::size_t>(f)]) << c.line << " field " << f;
    }
}

TEST_F(IniImport, TheSameFileTwiceAddsNothingTheSecondTime)
{
    const std::string ini = Ini("1=0192", "1=11343,V,22000,23,S2\n2=10714,H,22000,56\n");
    TXmlLists lists;
    const TIniImport first = ImportIniText(lists, ini);
    // The first import reports the new satellite by name and its two transponders.
    EXPECT_EQ(IniReport(first), "Report\n\nSatellite inserted is : Test Bird (019.2E)\nTransponder inserted  : 2");
    EXPECT_TRUE(lists.SatChanged);
    const TIniImport second = ImportIniText(lists, ini);
    // On the second import the satellite is found already present, so its name field in the report
    // is empty and no transponder is added. The counts stay at one satellite and two transponders.
    EXPECT_EQ(IniReport(second), "Report\n\nSatellite inserted is : \nTransponder inserted  : 0");
    ASSERT_EQ(lists.Satellites.size(), 1u);
    EXPECT_EQ(lists.Satellites[0].Transponders.size(), 2u);
}

TEST(XmlLists, DeletesGoByIndexWhateverTheOrder)
{
    // Each order leaves "B" alone. Deletes are by original index, so deleting 0 first does not
    // shift 2 onto a missing element, and a repeated index deletes nothing more.
    for (const std::vector<std::int32_t>& order : {std::vector<std::int32_t>{0, 2}, {2, 0}, {2, 0, 2}}) {
        TXmlLists lists;
        for (const char* n : {"A", "B", "C"}) {
            TY_ENIG_SAT s;
            s.Name = n;
            lists.Satellites.push_back(s);
        }
        DeleteSatellites(lists, order);
        ASSERT_EQ(lists.Satellites.size(), 1u);
        EXPECT_EQ(lists.Satellites[0].Name, "B");
    }
}

TEST(XmlLists, ASatellitePositionIsStoredInItsSixCharacterForm)
{
    TXmlLists lists;
    AppendSatellite(lists);
    // Position text is normalised: a lowercase hemisphere and a missing leading zero become
    // "007.0E", 70 tenths.
    EXPECT_EQ(StoreSatellite(lists, 0, "Eutelsat 7", "7.0e", 5), std::nullopt);
    EXPECT_EQ(lists.Satellites[0].PositionText, "007.0E");
    EXPECT_EQ(lists.Satellites[0].Position, 70);
    EXPECT_EQ(lists.Satellites[0].Flags, 5);
    // An unreadable position returns an error text and leaves the whole record unchanged, name
    // included.
    EXPECT_TRUE(StoreSatellite(lists, 0, "Broken", "seven east", 0).has_value());
    EXPECT_EQ(lists.Satellites[0].Name, "Eutelsat 7");
    // A west position is stored negative: 30.0W becomes -300 tenths.
    EXPECT_EQ(StoreSatellite(lists, 0, "Hispasat", "30.0W", 0), std::nullopt);
    EXPECT_EQ(lists.Satellites[0].Position, -300);
}

class XmlDialog : public DialogFixture {
protected:
    TForm_Xml& x() { return *Form_Xml; }
    // Opens a tab of the editor with a click on it.
    static void ClickTab(TCfPageControl& pages, int index)
    {
        // The strip is probed in 4-pixel steps along its vertical middle. The click lands 6 pixels
        // past the first probe that hits the tab, inside its caption rather than on its edge.
        const TRect strip = pages.TabsRect();
        for (int x = strip.Left; x < strip.Right; x += 4)
            if (pages.TabAt(x, (strip.Top + strip.Bottom) / 2) == index) {
                ClickAt(pages, QPoint(x + 6, (strip.Top + strip.Bottom) / 2));
                return;
            }
        ADD_FAILURE() << "no tab " << index;
    }
    // Four locations whose entries are told apart by frequency: location L,
    // entry E has L * 1000 + E.
    static void FourLocations()
    {
        // Location l, entry e gets frequency 100000000 + l * 1000 + e. For example, location 2,
        // entry 3 is 100002003, so every entry is unique across all four locations.
        for (int l = 0; l < 4; ++l) {
            TY_ENIG_TER loc;
            loc.Name = "Location " + std::to_string(l);
            for (int e = 1; e <= 3; ++e)
                loc.Transponders.push_back({100000000 + l * 1000 + e, 0, 2});
            LoadedSet.Terrestrials.push_back(loc);
        }
    }
    static std::vector<std::int32_t> Frequencies(const TY_ENIG_TER& loc)
    {
        std::vector<std::int32_t> f;
        for (const TY_ENIG_TER_DATA& t : loc.Transponders)
            f.push_back(t[TER_FREQUENCY]);
        return f;
    }
    static std::vector<std::int32_t> Frequencies(const TY_ENIG_SAT& sat)
    {
        std::vector<std::int32_t> f;
        for (const TY_ENIG_SAT_DATA& t : sat.Transponders)
            f.push_back(t[SAT_FREQUENCY]);
        return f;
    }
    // The row of `grid` whose cell in `column` holds `text`.
    static int RowOf(TCfGrid& grid, int column, const std::string& text)
    {
        // A missing text fails the test here, but the row is still returned as -1, so callers
        // should not rely on it being valid.
        const int row = dlg::FindRow(grid, column, text);
        EXPECT_GE(row, 0) << text;
        return row;
    }
};

// Opened on a set without terrestrial.xml, the transponder commands of the
// satellite tab act on the satellite shown beside them.
TEST_F(XmlDialog, TransponderCommandsWorkRightAfterOpeningWithoutLocations)
{
    // The fixture's set has no terrestrial list. This case checks that the satellite tab's
    // commands work without one.
    ASSERT_TRUE(LoadedSet.Terrestrials.empty());
    ASSERT_GE(LoadedSet.Satellites[0].Transponders.size(), 2u);
    const std::vector<std::int32_t> before = Frequencies(LoadedSet.Satellites[0]);
    // Only one answer is queued: the delete question. Any further question would find no answer,
    // and the log size checked below would grow.
    messages.Answer(mrYes); // delete the transponder?
    WhileModal(x(), [&] { Click(*m->BitBtn_XML); }, [&] {
        TCfGrid& tps = *x().LV_SatDataXML;
        const std::string first = tps.Cells(0, 0);
        RightClick(tps, 0);
        // The trailing space in "Delete " is part of the menu caption being matched.
        ChooseMenuItem(x().Pop_SatXML, "Delete ");
        RightClick(tps, 0);
        ChooseMenuItem(x().Pop_SatXML, "Insert");
        RightClick(tps, tps.SelectedRow());
        ChooseMenuItem(x().Pop_SatXML, "Edit");
        EXPECT_TRUE(x().CfPanel_DataSat->Visible());
        TypeInto(*x().Tx_XML_Freq, "11111000");
        Click(*x().Butt_SatXML_Save);
        // One row deleted and one inserted leaves the count equal to the original.
        EXPECT_EQ(tps.RowCount(), static_cast<int>(before.size()));
        EXPECT_EQ(dlg::FindRow(tps, 0, first), -1);
        EXPECT_GE(dlg::FindRow(tps, 0, "11111000"), 0);
        Click(*x().Butt_XML_Exit);
    });
    EXPECT_EQ(messages.Log().size(), 1u);
    // The expected list is the original minus its first transponder, with the new one appended at
    // the end, so insert adds after the existing transponders.
    std::vector<std::int32_t> expected(before.begin() + 1, before.end());
    expected.push_back(11111000);
    EXPECT_EQ(Frequencies(LoadedSet.Satellites[0]), expected);
}

// Each tab keeps its own selection: a satellite chosen on the first tab
// does not steer a delete or an edit on the second, and the other way round.
TEST_F(XmlDialog, EachTabActsOnTheListShownBesideIt)
{
    FourLocations();
    ASSERT_GE(LoadedSet.Satellites.size(), 4u);
    const std::vector<std::int32_t> sat1 = Frequencies(LoadedSet.Satellites[1]),
                                    sat3 = Frequencies(LoadedSet.Satellites[3]);
    ASSERT_FALSE(sat3.empty());
    messages.Answer(mrYes); // delete location 0's first entry?
    WhileModal(x(), [&] { Click(*m->BitBtn_XML); }, [&] {
        // Satellite 3 is chosen on the first tab before switching. The later edit on that tab must
        // still act on satellite 3, even though location 1 has been chosen meanwhile.
        ClickRow(*x().LV_SatXML, RowOf(*x().LV_SatXML, 0, "3"));
        ClickTab(*x().CfPageControl1, 1);
        ASSERT_EQ(x().CfPageControl1->ActivePageIndex(), 1);
        // Switching tabs keeps the terrestrial tab's own selection, location 0, rather than
        // carrying over the satellite row.
        ASSERT_EQ(x().LV_TerXML->Cells(0, x().LV_TerXML->SelectedRow()), "0");
        TCfGrid& entries = *x().LV_TerDataXML;
        ClickRow(entries, RowOf(entries, 0, "100000001"));
        RightClick(entries, entries.SelectedRow());
        ChooseMenuItem(x().Pop_TerXML, "Delete ");
        ClickRow(entries, RowOf(entries, 0, "100000002"));
        RightClick(entries, entries.SelectedRow());
        ChooseMenuItem(x().Pop_TerXML, "Edit");
        ASSERT_TRUE(x().CfPanel_DataTer->Visible());
        TypeInto(*x().Tx_XML_TerFreq, "474000000");
        Click(*x().Butt_TerXML_Save);
        // Location 1 chosen here, then an edit of satellite 3's first
        // transponder on the first tab.
        ClickRow(*x().LV_TerXML, RowOf(*x().LV_TerXML, 0, "1"));
        ClickTab(*x().CfPageControl1, 0);
        TCfGrid& tps = *x().LV_SatDataXML;
        // Element 0 is found by its hidden index, not by row 0, because the grid's row order need
        // not follow the array.
        const int tp0 = RowOf(tps, SatTpIndexColumn, "0");
        ClickRow(tps, tp0);
        RightClick(tps, tp0);
        ChooseMenuItem(x().Pop_SatXML, "Edit");
        ASSERT_TRUE(x().CfPanel_DataSat->Visible());
        EXPECT_EQ(x().Tx_XML_Freq->Text(), std::to_string(sat3[0]));
        TypeInto(*x().Tx_XML_Freq, "12222000");
        Click(*x().Butt_SatXML_Save);
        Click(*x().Butt_XML_Exit);
    });
    // Location 0 lost entry 1 and had entry 2 rewritten to 474000000. The other locations must be
    // untouched, which shows that the delete and edit used location 0 and not satellite 3's row.
    EXPECT_EQ(Frequencies(LoadedSet.Terrestrials[0]), (std::vector<std::int32_t>{474000000, 100000003}));
    for (int l = 1; l < 4; ++l)
        EXPECT_EQ(Frequencies(LoadedSet.Terrestrials[static_cast<std::size_t>(l)]),
                  (std::vector<std::int32_t>{100000001 + l * 1000, 100000002 + l * 1000, 100000003 + l * 1000}))
            << l;
    std::vector<std::int32_t> edited = sat3;
    edited[0] = 12222000;
    EXPECT_EQ(Frequencies(LoadedSet.Satellites[3]), edited);
    EXPECT_EQ(Frequencies(LoadedSet.Satellites[1]), sat1);
}

// Esc leaves the edit panel as Cancel does and the window as Exit does;
// "not saved" is asked only after a change, and closing the window while
// editing is a Cancel too.
TEST_F(XmlDialog, EscCancelsTheEditAndThenClosesAskingOnlyAfterAChange)
{
    const TY_ENIG_SAT first = LoadedSet.Satellites[0];
    // Three answers are consumed in order: No to the first cancel question, then Yes to it, then
    // Yes to the close while editing.
    messages.Answer(mrNo).Answer(mrYes).Answer(mrYes);
    WhileModal(x(), [&] { Click(*m->BitBtn_XML); }, [&] {
        TCfGrid& tps = *x().LV_SatDataXML;
        RightClick(tps, 0);
        ChooseMenuItem(x().Pop_SatXML, "Edit");
        ASSERT_TRUE(x().CfPanel_DataSat->Visible());
        // With nothing typed, Esc closes the panel without asking, as the empty log confirms.
        KeyTo(Focused(), Qt::Key_Escape);
        EXPECT_FALSE(x().CfPanel_DataSat->Visible());
        EXPECT_TRUE(messages.Log().empty());
        // Changed: the question, No keeps the panel, Yes leaves it.
        RightClick(tps, 0);
        ChooseMenuItem(x().Pop_SatXML, "Edit");
        TypeInto(*x().Tx_XML_Freq, "12345000");
        KeyTo(Focused(), Qt::Key_Escape);
        EXPECT_TRUE(x().CfPanel_DataSat->Visible());
        KeyTo(Focused(), Qt::Key_Escape);
        EXPECT_FALSE(x().CfPanel_DataSat->Visible());
        // Closed by the window's own button while a change is open.
        RightClick(tps, 0);
        ChooseMenuItem(x().Pop_SatXML, "Edit");
        TypeInto(*x().Tx_XML_Freq, "12346000");
        // Closing the window during an edit asks the same cancel question. The queued Yes discards
        // the change, so the transponders below match the copy taken before opening.
        x().close();
    });
    ASSERT_EQ(messages.Log().size(), 3u);
    for (const auto& asked : messages.Log())
        EXPECT_EQ(asked.Text, XmlCancelQuestion);
    EXPECT_FALSE(x().isVisible());
    EXPECT_EQ(LoadedSet.Satellites[0].Transponders, first.Transponders);
}

TEST_F(XmlDialog, EscClosesTheEditorWhenNothingIsEdited)
{
    ASSERT_TRUE(LoadedSet.Terrestrials.empty());
    ASSERT_FALSE(LoadedSet.TerListHeld);
    WhileModal(x(), [&] { Click(*m->BitBtn_XML); }, [&] {
        ClickRow(*x().LV_SatXML, 1);
        KeyTo(Focused(), Qt::Key_Escape);
        // Esc with no edit open ends the modal loop with mrCancel rather than asking anything.
        EXPECT_EQ(x().ModalResult(), mrCancel);
    });
    EXPECT_TRUE(messages.Log().empty());
    // Looked at only: the set has no unsaved change, and the terrestrial
    // list the folder did not have is not written by the next save.
    EXPECT_FALSE(LoadedSet.Modified);
    EXPECT_FALSE(LoadedSet.TerListHeld);
}

TEST_F(XmlDialog, InsertEditImportAndDeleteThenTheSavedListCarriesThem)
{
    const std::size_t sats = LoadedSet.Satellites.size();
    ASSERT_GT(sats, 2u);
    const fs::path ini = tmp / "hotbird.ini";
    std::ofstream(ini) << "; test\n[SATTYPE]\n1=0050\n2=Astra 4A\n[DVB]\n0=2\n1=11034,V,27500,34\n"
                          "2=11623,V,27500,23,S2\n3=broken line,,\n";
    // The queued path answers the file dialog opened by the import command.
    files.Answers.push_back(ini.string());
    // The report is dismissed with Enter. The two Yes answers serve the questions that follow.
    messages.PressEnter(); // the report
    messages.Answer(mrYes).Answer(mrYes);
    const std::string removed = LoadedSet.Satellites[0].Name;
    WhileModal(x(), [&] { Click(*m->BitBtn_XML); }, [&] {
        EXPECT_EQ(x().CfPageControl1->ActivePageIndex(), 0);
        EXPECT_EQ(x().LV_SatXML->RowCount(), static_cast<int>(sats));
        // Insert a satellite: it is selected with no transponders.
        x().Pop_SatXMLPopup(true);
        x().pop_sat_insertClick();
        EXPECT_EQ(x().LV_SatDataXML->RowCount(), 0);
        // A new satellite is appended, so its array index equals the former count.
        EXPECT_EQ(x().SelectedSatellite(), static_cast<std::int32_t>(sats));
        x().pop_sat_modifyClick();
        EXPECT_TRUE(x().CfPanel_DataSat->Visible());
        x().Tx_Xml_SatName->SetText("Eutelsat 7");
        x().Tx_XML_SatPos->SetText("7.0E");
        Click(*x().Butt_SatXML_Save);
        EXPECT_FALSE(x().CfPanel_DataSat->Visible());
        EXPECT_EQ(x().LV_SatXML->Cells(1, x().LV_SatXML->SelectedRow()), "Eutelsat 7 - 007.0E");
        // A transponder on it.
        x().Pop_SatXMLPopup(false);
        x().pop_sat_insertClick();
        x().pop_sat_modifyClick();
        x().Tx_XML_Freq->SetText("11493000");
        Click(*x().Butt_SatXML_Save);
        // The .ini import.
        x().Pop_SatXMLPopup(true);
        x().Pop_Sat_ImportClick();
        // Re-sorted by name, the first array element is deleted by its index.
        x().LV_SatXML->SortColumn(1, false);
        // Column 0 holds each satellite's array index. After re-sorting, the row reading "0" is
        // still the set's first satellite, whose name is recorded in `removed`.
        dlg::SelectRow(*x().LV_SatXML, dlg::FindRow(*x().LV_SatXML, 0, "0"));
        x().Pop_SatXMLPopup(true);
        x().Pop_sat_deleteClick();
        // The terrestrial tab.
        x().CfPageControl1->SetActivePageIndex(1);
        x().Pop_TerXMLPopup(true);
        x().pop_ter_insertClick();
        EXPECT_EQ(x().LV_TerXML->Cells(1, x().LV_TerXML->SelectedRow()), "New Location");
        Click(*x().Butt_XML_Exit);
    });
    ASSERT_EQ(messages.Log().size(), 3u);
    EXPECT_EQ(messages.Log()[0].Text, "Report\n\nSatellite inserted is : Astra 4A (005.0E)\n"
                                      "Transponder inserted  : 2\nLines not understood  : 1");
    EXPECT_EQ(messages.Log()[1].Text, XmlSatDeleteQuestion);
    // Both list flags are set. The terrestrial one is set because a location was inserted, which
    // causes terrestrial.xml to be written on save.
    EXPECT_TRUE(LoadedSet.SatListHeld);
    EXPECT_TRUE(LoadedSet.TerListHeld);

    const fs::path saved = SaveAndReload("saved");
    const std::string xml = Read(saved / "satellites.xml");
    EXPECT_NE(xml.find("Eutelsat 7"), std::string::npos);
    EXPECT_NE(xml.find("11493000"), std::string::npos);
    EXPECT_NE(xml.find("Astra 4A (005.0E)"), std::string::npos);
    // The removed name is searched in quotes, so a longer name containing it does not count as a
    // match.
    EXPECT_EQ(xml.find("\"" + removed + "\""), std::string::npos);
    // The count is the original minus one deleted, plus Eutelsat 7 and the imported Astra 4A: sats
    // + 1.
    EXPECT_EQ(LoadedSet.Satellites.size(), sats + 1);
    bool found = false;
    for (const TY_ENIG_SAT& s : LoadedSet.Satellites)
        if (s.Name == "Eutelsat 7") {
            found = true;
            EXPECT_EQ(s.Position, 70);
            EXPECT_EQ(s.Transponders.size(), 1u);
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(fs::exists(saved / "terrestrial.xml"));
}

TEST_F(XmlDialog, ContextMenuStatesAndTheFecListByVersion)
{
    WhileModal(x(), [&] { Click(*m->BitBtn_XML); }, [&] {
        x().Pop_SatXMLPopup(true);
        // Opening the menu on the satellite list clears TransponderMode. Opening it on the
        // transponder list sets it, and the header caption and Import availability follow that
        // mode.
        EXPECT_FALSE(x().TransponderMode);
        EXPECT_EQ(x().Pop_SatXML.FindItem("pop_sat_header")->Caption, "<<SATELLITE>>");
        EXPECT_TRUE(x().Pop_SatXML.FindItem("Pop_Sat_Import")->Enabled);
        x().Pop_SatXMLPopup(false);
        EXPECT_TRUE(x().TransponderMode);
        EXPECT_EQ(x().Pop_SatXML.FindItem("pop_sat_header")->Caption, "<<TRANSPONDER>>");
        EXPECT_FALSE(x().Pop_SatXML.FindItem("Pop_Sat_Import")->Enabled);
        x().Pop_TerXMLPopup(true);
        EXPECT_EQ(x().Pop_TerXML.FindItem("pop_ter_header")->Caption, "<<LOCATION>>");
        // With the default Enigma version the FEC box lists 11 codes. Under VER_ENIGMA1 the second
        // opening finds it empty.
        EXPECT_EQ(x().TCB_XML_FEC->Items().size(), 11u);
        // A DVB-S transponder shows no pilot and roll-off.
        for (int r = 0; r < x().LV_SatDataXML->RowCount(); ++r)
            if (x().LV_SatDataXML->Cells(6, r) == "DVB-S") {
                // Columns 7 and 8 hold pilot and roll-off, which are left blank for DVB-S rows.
                EXPECT_EQ(x().LV_SatDataXML->Cells(7, r), "");
                EXPECT_EQ(x().LV_SatDataXML->Cells(8, r), "");
            }
        Click(*x().Butt_XML_Exit);
    });
    SetEnigmaVer(VER_ENIGMA1);
    WhileModal(x(), [&] { Click(*m->BitBtn_XML); }, [&] {
        EXPECT_TRUE(x().TCB_XML_FEC->Items().empty());
        Click(*x().Butt_XML_Exit);
    });
}

} // namespace
