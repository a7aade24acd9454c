// The Options window: receiver profiles and options end to end through the
// configuration file, the checks before anything is stored, and switching the
// interface language of every window from a language module.

#include "app/startup/AppForms.h"
#include "app/options/Configuration.h"
#include "app/language/LcUnit.h"
#include "app/options/OptionProfiles.h"
#include "app/language/PeWriter.h"
#include "app/language/ChooseLanguage.h"
#include "app/main/Unit_Main.h"
#include "app/options/Unit_Option.h"
#include "app/folders/Unit_SelDir.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfLabel.h"
#include "controls/CfNativeEdit.h"
#include "controls/CfNotebook.h"
#include "controls/CfPageControl.h"
#include "controls/CfPanel.h"
#include "controls/CfPopupControl.h"
#include "controls/ScriptedMessages.h"
#include "grid/CfGrid.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "settings/MessageTexts.h"
#include "settings/Unit_lib.h"

#include "common/TestData.h"
#include "common/OwnConfigTest.h"
#include "controls_panels/SyntheticInput.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace cf;

namespace {

// Drives the Options window with synthetic clicks and typing, and reads the configuration file
// back through a new registry object, as a restart would.
class Options : public cftest::OwnConfigTest {
protected:
    void TearDown() override
    {
        // Drops any language module that a case chose before the base class tears down its
        // configuration.
        DropLanguage();
        OwnConfigTest::TearDown();
    }

    // A fresh registry object on the configuration file, as a restart reads it.
    static std::map<std::string, std::string> Stored()
    {
        TRegistry reg;
        // false: the key is only opened, not created.
        reg.OpenKey(ConfigurationKey, false);
        std::map<std::string, std::string> values;
        for (const std::string& name : reg.GetValueNames())
            values[name] = reg.GetDataType(name) == TRegDataType::rdString ? reg.ReadString(name)
                                                                           : std::to_string(reg.ReadInteger(name));
        return values;
    }

    static void Open(TForm_Option& o)
    {
        o.Show();
        // Lets the window lay out and paint before a case computes click positions.
        QApplication::processEvents();
    }

    static void ClickRow(TCfGrid& grid, int row)
    {
        // A row that is scrolled out of view has an empty cell rectangle, which the assertion
        // below turns into a failure.
        grid.ScrollToRow(row);
        QApplication::processEvents();
        const TRect r = grid.CellRect(0, row);
        ASSERT_FALSE(r.IsEmpty()) << row;
        const TPoint o = grid.ClientOffset();
        // 5 px into the first cell, at its vertical middle, moved by the client offset into widget
        // coordinates.
        Click(grid, QPointF(r.Left + 5 + o.X, (r.Top + r.Bottom) / 2 + o.Y));
    }

    // A click on a tab of the page control's strip.
    static void ClickTab(TForm_Option& o, int page)
    {
        for (const TTabPlace& place : o.PageControl_Opt->TabPlaces()) {
            if (place.Page != o.PageControl_Opt->Pages(page))
                continue;
            const TPoint off = o.PageControl_Opt->ClientOffset();
            // Clicks the middle of the tab's width, 10 px down into the strip.
            Click(*o.PageControl_Opt, QPointF(place.Left + place.Width / 2 + off.X, 10 + off.Y));
            QApplication::processEvents();
            return;
        }
        // Reached only when no tab place belongs to that page.
        ADD_FAILURE() << "no tab for page " << page;
    }

    // A click on the box of a check box (the caption beside it is no target).
    static void Tick(TControl& box) { Click(box, QPointF(7, box.height() / 2)); }

    static void Retype(TCfEdit& edit, const std::string& text)
    {
        // Emptied first, then typed into the native edit so the edit sees key input as it would
        // from a user.
        edit.SetText("");
        Type(edit.NativeEdit(), text);
    }
};

TEST_F(Options, ProfilesAndOptionsReachTheConfigurationAndComeBackAfterARestart)
{
    {
        TAppForms forms;
        TForm_Option& o = forms.Option();
        Open(o);
        // The six built-in profiles of a first start.
        ASSERT_EQ(o.GV_Profiles->RowCount(), 6);
        EXPECT_EQ(o.BitBtn_Save->Caption(), "Save current profile");

        Click(*o.CfBu_Profile_new);
        ASSERT_EQ(o.GV_Profiles->RowCount(), 7);
        // New appends a row with the default name and selects it, so row 6 is the new profile.
        EXPECT_EQ(o.GV_Profiles->SelectedRow(), 6);
        EXPECT_EQ(o.TX_Name->Text(), "Enigma 1");
        Retype(*o.TX_Name, "Living room");
        // Item index 2 is stored as type 3 (see the check of 06_PRO_Type): the stored type is the
        // index plus one.
        o.CB_Type->SetItemIndex(2);
        Retype(*o.Tx_Ip, "192.168.1.20");
        Retype(*o.Tx_UserName, "admin");
        Retype(*o.Tx_Password, "secret");
        Retype(*o.TX_Http_Port, "8080");
        Retype(*o.Tx_Ftp_Port, "2121");
        // Ticking passive makes the stored 06_PRO_Passive "1".
        Tick(*o.rb_passive);
        Retype(*o.TX_Remote_ser, "/etc/enigma2");
        Retype(*o.TX_Remote_Xml, "/etc/tuxbox");
        Click(*o.BitBtn_Save);
        EXPECT_EQ(o.GV_Profiles->Cells(0, 6), "Living room");

        Click(*o.CfBu_Profile_new); // 07
        // Going back to row 6 reloads the fields from the saved profile, which shows that the save
        // reached memory.
        ClickRow(*o.GV_Profiles, 6);
        EXPECT_EQ(o.TX_Name->Text(), "Living room");
        EXPECT_EQ(o.TX_Http_Port->Text(), "8080");
        Click(*o.CfBu_Profile_new); // 08: now 8 + 1 = 9? no: 6 built in + 3
        ASSERT_EQ(o.GV_Profiles->RowCount(), 9);
        // Delete profile 7 of 9, then 7 of 8, leaving the one saved above.
        ClickRow(*o.GV_Profiles, 7);
        Click(*o.CfBu_Profile_del);
        ASSERT_EQ(o.GV_Profiles->RowCount(), 8);
        ClickRow(*o.GV_Profiles, 7);
        Click(*o.CfBu_Profile_del);
        ASSERT_EQ(o.GV_Profiles->RowCount(), 7);
        // Neither delete of an added profile showed a message.
        EXPECT_TRUE(messages.Log().empty());

        ClickRow(*o.GV_Profiles, 6);
        // The default button changes only the selection in memory; the following Save on the
        // profile page stores it as SelectedProfile 6.
        Click(*o.CfBu_profile_def);
        EXPECT_EQ(Session.SelectedProfile, 6);
        ClickRow(*o.GV_Profiles, 6);
        Click(*o.BitBtn_Save);

        // The second page changes the Save button's caption and what Save stores.
        ClickTab(o, 1);
        EXPECT_EQ(o.BitBtn_Save->Caption(), "Save options");
        EXPECT_EQ(o.ActivePageIndex(), 1);
        // Each tick toggles a stored option: RememberW off → on, ShowGrid off → on, ReadNew on →
        // off.
        Tick(*o.CB_RememberWind);
        Tick(*o.CB_ShowGrid);
        Tick(*o.CB_ReadNew);
        Click(*o.BitBtn_Save);
        EXPECT_TRUE(ShowGrid);
        // The main window's service grid shows grid lines as soon as the options are saved.
        EXPECT_TRUE(forms.Main().LV_Serv->Options() & goGrid);
        o.Hide();
    }
    // Read after the forms are destroyed, so only what reached the file counts.
    const auto stored = Stored();
    EXPECT_EQ(stored.at("NoOfProfiles"), "7");
    EXPECT_EQ(stored.at("SelectedProfile"), "6");
    EXPECT_EQ(stored.at("06_PRO_Name"), "Living room");
    EXPECT_EQ(stored.at("06_PRO_Type"), "3");
    EXPECT_EQ(stored.at("06_PRO_Address"), "192.168.1.20");
    EXPECT_EQ(stored.at("06_PRO_User"), "admin");
    EXPECT_EQ(stored.at("06_PRO_Pwd"), "secret");
    EXPECT_EQ(stored.at("06_PRO_Http_Port"), "8080");
    EXPECT_EQ(stored.at("06_PRO_Ftp_Port"), "2121");
    EXPECT_EQ(stored.at("06_PRO_Passive"), "1");
    EXPECT_EQ(stored.at("06_PRO_Sdir"), "/etc/enigma2");
    EXPECT_EQ(stored.at("06_PRO_Xdir"), "/etc/tuxbox");
    EXPECT_EQ(stored.at("RememberW"), "1");
    EXPECT_EQ(stored.at("ShowGrid"), "1");
    EXPECT_EQ(stored.at("ReadNew"), "0");
    EXPECT_EQ(stored.at("ShowSplash"), "1");
    EXPECT_EQ(stored.at("Dec_Format"), "0");
    // The two deleted profiles must leave no value under 07_ or 08_.
    for (const auto& [name, value] : stored)
        EXPECT_NE(name.substr(0, 3), "07_") << name;
    EXPECT_EQ(stored.count("08_PRO_Name"), 0u);

    // A restart reads the same back.
    ClearModel();
    TRegistry reg;
    const auto report = GetConfiguration(reg);
    EXPECT_TRUE(report.SkippedProfiles.empty());
    ASSERT_EQ(Session.Profiles.size(), 7u);
    EXPECT_EQ(Session.Profiles[6].Name, "Living room");
    EXPECT_EQ(Session.Profiles[6].HttpPort, 8080);
    EXPECT_TRUE(Session.Profiles[6].Passive);
    EXPECT_EQ(Session.Profiles[5].Name, "Box 600");
    EXPECT_EQ(Session.SelectedProfile, 6);
    EXPECT_TRUE(RememberW);
    EXPECT_FALSE(Session.ReadNew);
}

// The receiver's password is shown as a password field shows it: one
// character per letter, never the letters; what the user types into it is
// still what is stored, as it always was.
TEST_F(Options, ThePasswordIsHiddenAndStoredAsTyped)
{
    {
        TRegistry reg;
        GetConfiguration(reg);
        // The password is stored before the window opens, so the window must load it from the key.
        Session.Profiles[2].Password = "root pw 7";
        WriteProfile(reg, 2, Session.Profiles[2]);
        reg.Flush();
    }
    ClearModel();
    TAppForms forms;
    TForm_Option& o = forms.Option();
    Open(o);
    ClickRow(*o.GV_Profiles, 2);
    const QLineEdit& shown = *o.Tx_Password->NativeEdit();
    EXPECT_EQ(shown.echoMode(), QLineEdit::Password);
    EXPECT_EQ(o.Tx_Password->Text(), "root pw 7");
    // Nine characters are shown as nine asterisks.
    EXPECT_EQ(shown.displayText().toStdString(), "*********");
    // The other fields of the profile stay readable.
    EXPECT_EQ(o.Tx_UserName->NativeEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(o.Tx_Ip->NativeEdit()->echoMode(), QLineEdit::Normal);

    Retype(*o.Tx_Password, "new:Secret");
    // Ten typed characters show as ten asterisks; the stored value below is the typed text.
    EXPECT_EQ(shown.displayText().toStdString(), "**********");
    Click(*o.BitBtn_Save);
    o.Hide();
    EXPECT_EQ(Stored().at("02_PRO_Pwd"), "new:Secret");
    EXPECT_EQ(Session.Profiles[2].Password, "new:Secret");
}

TEST_F(Options, DeletingSixOfEightLeavesStoredValuesMatchingTheList)
{
    TRegistry reg;
    GetConfiguration(reg);
    // AddProfile appends profiles 6 and 7; each then gets a name so the shift after the delete can
    // be seen.
    AddProfile(reg);
    Session.Profiles[6].Name = "six";
    WriteProfile(reg, 6, Session.Profiles[6]);
    AddProfile(reg);
    Session.Profiles[7].Name = "seven";
    WriteProfile(reg, 7, Session.Profiles[7]);
    reg.Flush();
    // Deleting 06 moves "seven" down to 06, lowers the count to 7 and leaves no 07_ value behind.
    ASSERT_EQ(DeleteProfile(reg, 6), TDeleteProfile::Deleted);
    const auto stored = Stored();
    EXPECT_EQ(stored.at("NoOfProfiles"), "7");
    EXPECT_EQ(stored.at("06_PRO_Name"), "seven");
    for (const auto& [name, value] : stored)
        EXPECT_NE(name.substr(0, 3), "07_") << name;
    ClearModel();
    TRegistry again;
    GetConfiguration(again);
    ASSERT_EQ(Session.Profiles.size(), 7u);
    EXPECT_EQ(Session.Profiles[6].Name, "seven");
}

TEST_F(Options, DeletingKeepsTheDefaultProfileOnTheSameProfile)
{
    struct Case {
        int selected;
        int deleted;
        int after;
    };
    // Each case is {default, deleted, default after}: a default after the deleted one moves down
    // by one (7, 6 → 6), a default before it stays (2 → 2), and deleting the default itself resets
    // it to 0.
    for (const Case& c : std::vector<Case>{{7, 6, 6}, {6, 6, 0}, {2, 6, 2}, {7, 7, 0}}) {
        ClearModel();
        // Each case starts from a first start's six profiles, plus the two that AddProfile adds.
        fs::remove(tmp / "config.ini");
        TRegistry reg;
        GetConfiguration(reg);
        AddProfile(reg);
        AddProfile(reg);
        Session.SelectedProfile = c.selected;
        ASSERT_EQ(DeleteProfile(reg, c.deleted), TDeleteProfile::Deleted);
        EXPECT_EQ(Session.SelectedProfile, c.after) << c.selected << " " << c.deleted;
        EXPECT_EQ(Stored().at("SelectedProfile"), std::to_string(c.after));
        // The default always stays within the shortened list.
        EXPECT_LT(Session.SelectedProfile, int(Session.Profiles.size()));
    }
}

TEST_F(Options, BuiltInProfilesAreNotDeleted)
{
    TAppForms forms;
    TForm_Option& o = forms.Option();
    Open(o);
    // Rows 0 and 5 are the first and last built-in profiles; each delete shows one error that is
    // answered OK.
    for (int row : {0, 5}) {
        messages.Answer(mrOk);
        ClickRow(*o.GV_Profiles, row);
        Click(*o.CfBu_Profile_del);
    }
    ASSERT_EQ(messages.Log().size(), 2u);
    EXPECT_EQ(messages.Log()[0].Text, "This profile is one of the default ones and cannot be delete ");
    EXPECT_EQ(messages.Log()[0].Type, mtError);
    // Both refusals leave the six profiles in memory and in the file.
    EXPECT_EQ(Session.Profiles.size(), 6u);
    EXPECT_EQ(Stored().at("NoOfProfiles"), "6");
    o.Hide();
}

TEST_F(Options, PortsAreCheckedBeforeAnythingIsStored)
{
    struct Case {
        const char* http;
        const char* ftp;
        bool stored;
    };
    // Each case is {http, ftp, stored}: surrounding spaces are accepted, 1 to 65535 is the range,
    // and an empty text, a sign, a letter or a value too large for the range is refused.
    const std::vector<Case> cases{
        {"8080", "2121", true},  {" 80 ", "21", true},   {"65535", "1", true}, {"", "21", false},
        {"0", "21", false},      {"65536", "21", false}, {"80", "2l", false},  {"-1", "21", false},
        {"80", "99999999999", false}, {"80", "+21", false},
    };
    TAppForms forms;
    TForm_Option& o = forms.Option();
    Open(o);
    for (const Case& c : cases) {
        ClickRow(*o.GV_Profiles, 3);
        Retype(*o.TX_Name, "changed");
        Retype(*o.TX_Http_Port, c.http);
        Retype(*o.Tx_Ftp_Port, c.ftp);
        // A refused save shows a message, which is answered OK.
        if (!c.stored)
            messages.Answer(mrOk);
        // Taken before the click so the check can demand exactly one new message for a refusal and
        // none for a save.
        const std::size_t before = messages.Log().size();
        Click(*o.BitBtn_Save);
        const auto stored = Stored();
        EXPECT_EQ(stored.at("03_PRO_Name") == "changed", c.stored) << c.http << " / " << c.ftp;
        EXPECT_EQ(Session.Profiles[3].Name == "changed", c.stored) << c.http << " / " << c.ftp;
        EXPECT_EQ(messages.Log().size() - before, c.stored ? 0u : 1u) << c.http << " / " << c.ftp;
        if (!c.stored) {
            // The message begins with this fixed text (rfind at position 0).
            EXPECT_EQ(messages.Log().back().Text.rfind("The port must be a whole number from 1 to 65535 : ", 0), 0u);
        }
        // Put it back for the next case.
        Session.Profiles[3].Name = "Enigma 2.3 (Box 7025)";
        TRegistry reg;
        reg.OpenKey(ConfigurationKey, false);
        WriteProfile(reg, 3, Session.Profiles[3]);
    }
    EXPECT_EQ(ParsePort("8080"), 8080);
    // A fraction is refused as well, not cut down to 8080.
    EXPECT_FALSE(ParsePort("8080.5"));
    o.Hide();
}

TEST_F(Options, SavingWithoutASelectedProfileWritesNothing)
{
    TAppForms forms;
    TForm_Option& o = forms.Option();
    Open(o);
    const auto before = Stored();
    // -1 leaves no row selected, so Save has no profile to write and the file must stay as it was.
    o.GV_Profiles->SetSelectedRow(-1);
    Retype(*o.TX_Name, "nowhere");
    Click(*o.BitBtn_Save);
    EXPECT_EQ(Stored(), before);
    o.Hide();
}

TEST_F(Options, DefaultRowIsPaintedRedAndKeptUntilTheProgramEnds)
{
    TAppForms forms;
    TForm_Option& o = forms.Option();
    Open(o);
    ClickRow(*o.GV_Profiles, 3);
    Click(*o.CfBu_profile_def);
    EXPECT_EQ(Session.SelectedProfile, 3);
    ClickRow(*o.GV_Profiles, 1);
    // Rendered into the back buffer so the pixels can be read without a display.
    o.GV_Profiles->Render();
    const QImage& img = o.GV_Profiles->BackBuffer();
    auto redPixels = [&](int row) {
        const TRect r = o.GV_Profiles->CellRect(0, row);
        const TPoint off = o.GV_Profiles->ClientOffset();
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
            {
                // Text edges are smoothed: count the clearly red pixels.
                const QColor c = img.pixelColor(x + off.X, y + off.Y);
                // Only clearly red pixels count; a red that is mixed into the smoothed edges of
                // the text falls below these limits.
                n += c.red() > 160 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    };
    EXPECT_GT(redPixels(3), 10);
    // Row 0 is not the default and row 1 is only selected, so neither shows red.
    EXPECT_EQ(redPixels(0), 0);
    EXPECT_EQ(redPixels(1), 0);
    // Left with Exit: in memory until the end, not stored.
    Click(*o.BitBtn_Exit);
    EXPECT_EQ(Session.SelectedProfile, 3);
    // Exit keeps the new default in memory, while the file keeps the 0 of the first start.
    EXPECT_EQ(Stored().at("SelectedProfile"), "0");
}

// Profile 03 damaged (a number of it missing) and left out at start-up:
// Save, New and Delete go by the stored numbers, so no profile is written
// over another and 03 keeps what it holds.
TEST_F(Options, AfterADamagedProfileWasLeftOutEveryProfileKeepsItsNumber)
{
    {
        TRegistry reg;
        GetConfiguration(reg);
        for (const char* name : {"six", "seven"}) {
            const int i = AddProfile(reg);
            Session.Profiles[static_cast<std::size_t>(i)].Name = name;
            WriteProfile(reg, i, Session.Profiles[static_cast<std::size_t>(i)]);
        }
        // The default is stored as number 6, the profile named "six".
        reg.WriteInteger("SelectedProfile", 6);
        // Without its type, profile 03 is expected to be left out at start-up with a message.
        reg.DeleteValue("03_PRO_Type");
        reg.Flush();
    }
    ClearModel();
    const auto damaged = [] {
        std::map<std::string, std::string> values;
        for (const auto& [name, value] : Stored())
            if (name.rfind("03_", 0) == 0)
                values[name] = value;
        return values;
    }();
    // Ten values per profile minus the deleted type leaves nine.
    ASSERT_EQ(damaged.size(), 9u);
    messages.PressEnter(); // profile 03 left out
    {
        TAppForms forms;
        TForm_Option& o = forms.Option();
        Open(o);
        // Eight stored profiles minus the skipped 03 make seven rows, so row 5 holds stored number
        // 06.
        ASSERT_EQ(o.GV_Profiles->RowCount(), 7);
        EXPECT_EQ(o.GV_Profiles->Cells(0, 5), "six");
        // The default is still "six", now in row 5.
        EXPECT_EQ(Session.SelectedProfile, 5);
        ClickRow(*o.GV_Profiles, 5);
        Retype(*o.TX_Name, "six saved");
        Click(*o.BitBtn_Save);
        auto stored = Stored();
        // Saving row 5 writes number 06 and leaves 05 untouched; the default is stored by number
        // (6), not by row (5).
        EXPECT_EQ(stored.at("06_PRO_Name"), "six saved");
        EXPECT_EQ(stored.at("05_PRO_Name"), "Box 600");
        EXPECT_EQ(stored.at("NoOfProfiles"), "8");
        EXPECT_EQ(stored.at("SelectedProfile"), "6");

        // New appends under the next stored number, 08, with the default name, so the count
        // becomes 9.
        Click(*o.CfBu_Profile_new);
        stored = Stored();
        EXPECT_EQ(stored.at("NoOfProfiles"), "9");
        EXPECT_EQ(stored.at("07_PRO_Name"), "seven");
        EXPECT_EQ(stored.at("08_PRO_Name"), "Enigma 1");

        // Row 5 is number 06: deleting it moves 07 and 08 down to 06 and 07 and removes the 08
        // values.
        ClickRow(*o.GV_Profiles, 5);
        Click(*o.CfBu_Profile_del);
        stored = Stored();
        EXPECT_EQ(stored.at("NoOfProfiles"), "8");
        EXPECT_EQ(stored.at("05_PRO_Name"), "Box 600");
        EXPECT_EQ(stored.at("06_PRO_Name"), "seven");
        EXPECT_EQ(stored.at("07_PRO_Name"), "Enigma 1");
        EXPECT_EQ(stored.count("08_PRO_Name"), 0u);
        o.Hide();
    }
    std::map<std::string, std::string> still;
    for (const auto& [name, value] : Stored())
        if (name.rfind("03_", 0) == 0)
            still[name] = value;
    // All nine values of the damaged profile survive Save, New and Delete unchanged.
    EXPECT_EQ(still, damaged);

    // A restart finds every profile but the damaged one.
    ClearModel();
    messages.PressEnter();
    TRegistry reg;
    // The report names the skipped profile by its prefix.
    EXPECT_EQ(GetConfiguration(reg).SkippedProfiles, std::vector<std::string>{"03_"});
    std::vector<std::string> names;
    for (const TY_PROFILES& p : Session.Profiles)
        names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Enigma 2.4 (Qbox-HD)", "Enigma 1 (Qbox-One)", "Enigma 1 (Box 7000)",
                                               "Enigma 2.4 (Box 800)", "Box 600", "seven", "Enigma 1"}));
}

// The close button a page control has by default would free a page of the
// window for good: the Options pages have none.
TEST_F(Options, NoPageIsClosedFromTheTabStrip)
{
    TAppForms forms;
    TForm_Option& o = forms.Option();
    for (const int page : {0, 1}) {
        Open(o);
        ClickTab(o, page);
        TCfPageControl& pc = *o.PageControl_Opt;
        const TPoint off = pc.ClientOffset();
        // The middle of that button: 20 px from the right edge, 16 wide, on
        // the strip that starts 3 px down and is 17 high.
        Click(pc, QPointF(pc.ClientWidth() - 12 + off.X, 3 + 17 / 2 + off.Y));
        QApplication::processEvents();
        // Both pages must remain after the click on either page.
        ASSERT_EQ(pc.PageCount(), 2) << page;
        o.Hide();
    }
    Open(o);
    ClickTab(o, 1);
    EXPECT_EQ(o.ActivePageIndex(), 1);
    EXPECT_EQ(o.BitBtn_Save->Caption(), "Save options");
    ClickTab(o, 0);
    EXPECT_EQ(o.ActivePageIndex(), 0);
    o.Hide();
}

// What a control shows on the screen, and what it shows drawn afresh.
QImage Shown(QWidget& w)
{
    // Handles pending paints first, so the grab shows the current state.
    QApplication::processEvents();
    return w.grab().toImage();
}
QImage Redrawn(TControl& c)
{
    // Invalidated so the grab shows a full repaint; comparing this with Shown finds any stale
    // drawing of the closed box.
    c.Invalidate();
    return Shown(c);
}

// "Settings type" shows the type of the profile selected, and after a
// choice with the keyboard and Enter the closed box shows that choice.
TEST_F(Options, SettingsTypeShowsItsItem)
{
    TAppForms forms;
    TForm_Option& o = forms.Option();
    Open(o);
    ClickRow(*o.GV_Profiles, 0);
    ASSERT_EQ(o.CB_Type->Text(), "Enigma 2.4");
    const QImage enigma24 = Shown(*o.CB_Type);
    ClickRow(*o.GV_Profiles, 2);
    ASSERT_EQ(o.CB_Type->Text(), "Enigma 1");
    const QImage enigma1 = Shown(*o.CB_Type);
    // Different items must look different when the box is closed.
    EXPECT_NE(enigma1, enigma24);
    EXPECT_EQ(enigma1, Redrawn(*o.CB_Type));

    Click(*o.CB_Type);
    ASSERT_TRUE(o.CB_Type->Dropped());
    Shown(*o.CB_Type);
    Key(o.CB_Type, Qt::Key_Down);
    Key(o.CB_Type, Qt::Key_Down);
    // Return is sent with its text, which closes the list and takes the highlighted item.
    Key(o.CB_Type, Qt::Key_Return, "\r");
    EXPECT_FALSE(o.CB_Type->Dropped());
    EXPECT_EQ(o.CB_Type->ItemIndex(), 2);
    // After the choice the closed box shows the same as a full repaint does.
    EXPECT_EQ(Shown(*o.CB_Type), Redrawn(*o.CB_Type));
    o.Hide();
}

// While Options runs modally, the list dropped from "Settings type" takes
// the mouse: a modal window lets input through only to the windows that
// descend from it, and on a real display a list outside that line sees no
// click at all.
TEST_F(Options, TheListOfAModalDialogsComboBoxIsPartOfTheDialog)
{
    TAppForms forms;
    TForm_Option& o = forms.Option();
    bool ran = false;
    // A zero timer runs inside ShowModal's event loop, while the window is modal.
    QTimer::singleShot(0, [&] {
        ran = true;
        Click(*o.CB_Type);
        TCfPopupList* list = o.CB_Type->List();
        EXPECT_TRUE(list->isVisible());
        ASSERT_TRUE(o.windowHandle() && list->windowHandle());
        // IncludeTransients counts the popup list as a window that descends from the dialog.
        EXPECT_TRUE(o.windowHandle()->isAncestorOf(list->windowHandle(), QWindow::IncludeTransients));
        o.CB_Type->SetDropped(false);
        // Closes the list and ends the modal loop, so ShowModal returns.
        o.SetModalResult(mrCancel);
    });
    o.ShowModal();
    // Shows that the checks above ran inside the modal loop and were not skipped.
    EXPECT_TRUE(ran);
}

// ---- languages

class Languages : public Options {
protected:
    std::string Module()
    {
        const std::string path = (tmp / "chanforge.lcf").string();
        // A module with a header that lists two language ids, two message texts looked up by
        // resource id, and per-form entries named "control-property" that give one text for each
        // language.
        const pe::TBytes bytes = pe::Module({
            {"LCHEADER", pe::Header(1, {1033, 1040})},
            {std::to_string(rs::HaltQuestion.Id),
             pe::Strings({"Program will be halted : Are you sure ?", "Program will be halted : Are you sure ?",
                          "Il programma verrà chiuso : sei sicuro ?"})},
            {std::to_string(rs::SaveProfileCaption.Id),
             pe::Strings({"Save current profile", "Save current profile", "Salva profilo corrente"})},
            {"TFORM_MAIN", pe::Form({{"BitBtn_Open-Caption", {"Open", "Apri"}},
                                     {"BitBtn_Option-Caption", {"Options", "Opzioni"}},
                                     {"LV_Serv-Columns<4>.Header.Caption", {"Service", "Servizio"}},
                                     {"Pop_Ch_Insert-Caption", {"Insert service", "Inserisci servizio"}}})},
            {"TFORM_OPTION", pe::Form({{"Form_Option-Caption", {"Chanforge - Options", "Chanforge - Opzioni"}},
                                       {"Tab_Sheet_pro-Caption", {"Profiles", "Profili"}},
                                       {"CfBu_Profile_new-Caption", {"New", "Nuovo"}},
                                       {"Label_Name-Caption", {"Profile name", "Nome profilo"}},
                                       {"CB_Type-Items(3)", {"Enigma 1 QB-One", "Enigma 1 QB-One (Qbox)"}}})},
            {"TFORM_SELDIR", pe::Form({{"Label_Dir-Caption", {"Directory Name", "Nome cartella"}},
                                       {"PopCreateDir-Caption", {"Create Dir", "Crea cartella"}}})},
        });
        pe::WriteFile(path, bytes);
        return path;
    }
};

TEST_F(Languages, ModuleBesideTheProgramIsNamedAfterIt)
{
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    // /proc/self/exe names the running test binary, so the expected module sits in the program
    // folder under that name plus ".lcf".
    EXPECT_EQ(LanguageModulePath(), (fs::path(ProgramFileDir()) / (exe.filename().string() + ".lcf")).string());
}

TEST_F(Languages, ChoosingItalianTranslatesEveryWindowAndEnglishPutsItBack)
{
    TAppForms forms;
    TForm_Main& m = forms.Main();
    TForm_Option& o = forms.Option();
    o.ModulePath = Module();
    // FormCreate reads the module named by ModulePath and fills the language list from it.
    o.FormCreate();
    ASSERT_EQ(o.CB_Languages->Items(), (std::vector<std::string>{"English (United States)", "Italian (Italy)"}));
    // First start: the stored name is empty and English stays chosen.
    EXPECT_EQ(o.CB_Languages->Text(), "English (United States)");
    EXPECT_EQ(m.BitBtn_Open->Caption(), "Open");

    SetEnigmaVer(5);
    // With a set version and a loaded folder, the version panel is also rewritten when the
    // language changes.
    LoadedSet.FolderLoaded = true; // as after loading a set
    cftest::ChooseLanguage(o, "Italian (Italy)");
    EXPECT_EQ(m.BitBtn_Open->Caption(), "Apri");
    EXPECT_EQ(m.BitBtn_Option->Caption(), "Opzioni");
    EXPECT_EQ(m.LV_Serv->Columns().Item(4)->Header().Caption(), "Servizio");
    // Popup menu items are translated as well, found by their names.
    EXPECT_EQ(m.Pop_Lv_Serv.FindItem("Pop_Ch_Insert")->Caption, "Inserisci servizio");
    EXPECT_EQ(o.Caption(), "Chanforge - Opzioni");
    EXPECT_EQ(o.Tab_Sheet_pro->Caption(), "Profili");
    EXPECT_EQ(o.CfBu_Profile_new->Caption(), "Nuovo");
    EXPECT_EQ(o.BitBtn_Save->Caption(), "Salva profilo corrente");
    EXPECT_EQ(o.CB_Type->Items()[3], "Enigma 1 QB-One (Qbox)");
    // A window other than Main and Options is translated by the same choice.
    EXPECT_EQ(Form_SelDir->Label_Dir->Caption(), "Nome cartella");
    EXPECT_EQ(Form_SelDir->PopupMenu_dir->FindItem("PopCreateDir")->Caption, "Crea cartella");
    EXPECT_EQ(m.Panel_Version->Caption(), "ENIGMA QB-ONE");

    // Answered No, so the close query both refuses to close and logs the translated question.
    messages.Answer(mrNo);
    bool canClose = true;
    m.FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(messages.Log().back().Text, "Il programma verrà chiuso : sei sicuro ?");

    cftest::ChooseLanguage(o, "English (United States)");
    EXPECT_EQ(m.BitBtn_Open->Caption(), "Open");
    EXPECT_EQ(m.LV_Serv->Columns().Item(4)->Header().Caption(), "Service");
    EXPECT_EQ(o.BitBtn_Save->Caption(), "Save current profile");
    EXPECT_EQ(Form_SelDir->Label_Dir->Caption(), "Directory Name");
    messages.Answer(mrNo);
    m.FormCloseQuery(canClose);
    EXPECT_EQ(messages.Log().back().Text, "Program will be halted : Are you sure ?");

    // Saved on the Various page, the choice is the next start's language.
    cftest::ChooseLanguage(o, "Italian (Italy)");
    // The language is stored only by a Save on page 1.
    o.ShowPage(1);
    Click(*o.BitBtn_Save);
    EXPECT_EQ(Stored().at("Languages"), "Italian (Italy)");
}

TEST_F(Languages, StoredLanguageIsAppliedWhenTheWindowIsMade)
{
    TAppForms forms;
    // Set before the window is made, as a start reads it from the configuration.
    LanguageName = "Italian (Italy)";
    TForm_Option& o = forms.Option();
    o.ModulePath = Module();
    o.FormCreate();
    EXPECT_EQ(o.CB_Languages->Text(), "Italian (Italy)");
    // The stored language reaches the main window as soon as the Options window is created.
    EXPECT_EQ(forms.Main().BitBtn_Open->Caption(), "Apri");
}

// The mode box names the version of a loaded set and nothing before one is
// loaded: not at a start with a stored language, nor when a language is
// chosen in the Options window.
TEST_F(Languages, VersionBoxReadsNoneUntilAFolderIsLoaded)
{
    TAppForms forms;
    TForm_Main& m = forms.Main();
    TForm_Option& o = forms.Option();
    LanguageName = "Italian (Italy)";
    o.ModulePath = Module();
    o.FormCreate();
    ASSERT_EQ(o.CB_Languages->Text(), "Italian (Italy)");
    EXPECT_EQ(m.Panel_Version->Caption(), "NONE") << "at start";

    o.Show();
    QWidget* list = o.CB_Languages->NativeEdit();
    // Up moves the language list one item, from Italian back to English.
    Key(list, Qt::Key_Up);
    ASSERT_EQ(o.CB_Languages->Text(), "English (United States)");
    EXPECT_EQ(m.Panel_Version->Caption(), "NONE") << "after a choice";

    const fs::path set = tmp / "set";
    cftest::CopyTree(cftest::RealSet("enigma2-v4-multisat"), set);
    messages.Unscripted = TScriptedMessages::TUnscripted::PressEnter;
    LoadedSet.TheLoadDir = set.string();
    // Loading a set gives the panel the set's version name.
    ASSERT_TRUE(VerFile() && OpenFile());
    EXPECT_EQ(m.Panel_Version->Caption(), "ENIGMA 2.4");
    // Down moves back to Italian, and the panel keeps the loaded set's name.
    Key(list, Qt::Key_Down);
    ASSERT_EQ(o.CB_Languages->Text(), "Italian (Italy)");
    EXPECT_EQ(m.Panel_Version->Caption(), "ENIGMA 2.4") << "a loaded set keeps its name";
    o.Hide();
}

TEST_F(Languages, NoModuleOrALanguageItLacksLeavesTheTexts)
{
    TAppForms forms;
    TForm_Option& o = forms.Option();
    o.ModulePath = (tmp / "absent.lcf").string();
    o.FormCreate();
    // A missing module gives an empty language list and leaves the built-in texts.
    EXPECT_TRUE(o.CB_Languages->Items().empty());
    EXPECT_EQ(forms.Main().BitBtn_Open->Caption(), "Open");
    EXPECT_FALSE(LanguageActive());

    // A module without the chosen language: the windows keep the texts of
    // the previous choice, message texts are no longer translated.
    o.ModulePath = Module();
    o.FormCreate();
    cftest::ChooseLanguage(o, "Italian (Italy)");
    ASSERT_EQ(forms.Main().BitBtn_Open->Caption(), "Apri");
    o.LanguageIds[0] = 1031; // the module has no German
    o.CB_Languages->SetItemIndex(0);
    // The change handler finds no German in the module: no language stays active, yet the windows
    // keep the Italian texts.
    o.CB_LanguagesChange();
    EXPECT_FALSE(LanguageActive());
    EXPECT_EQ(forms.Main().BitBtn_Open->Caption(), "Apri");
    // Message texts fall back to the built-in text once no language is active.
    EXPECT_EQ(LoadRs(rs::HaltQuestion), "Program will be halted : Are you sure ?");
}

} // namespace
