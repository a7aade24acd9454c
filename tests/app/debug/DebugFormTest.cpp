// The developer form: its layout, its server settings from the
// configuration, the export by its button against a real server on
// 127.0.0.1, and a failure shown as a message without the password.

#include "app/startup/AppForms.h"
#include "app/options/Configuration.h"
#include "app/service_details/Unit_ChDetails.h"
#include "app/debug/Unit_Debug.h"
#include "app/startup/Unit_Lib.h"
#include "app/main/Unit_Main.h"
#include "app/options/Unit_Option.h"
#include "app/folders/Unit_SelDir.h"
#include "app/transponders/Unit_Tp.h"
#include "app/about/Unit_About.h"
#include "app/xml_lists/Unit_Xml.h"
#include "app/compare/Unit_compare.h"
#include "link/Unit_Network.h"
#include "common/TestData.h"
#include "controls/CfButton.h"
#include "controls/ScriptedMessages.h"
#include "dbexport/MariaServer.h"
#include "dbexport/MySQLDataset.h"
#include "dbexport/MySQLServer.h"
#include "platform/Label.h"
#include "platform/Memo.h"
#include "platform/Registry.h"
#include "platform/Screen.h"
#include "settings/SatellitesXml.h"
#include "settings/Unit_lib.h"

#include "controls/MessDlgs.h"
#include "controls_panels/DialogTestHelpers.h"
#include "controls_panels/SyntheticInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <typeindex>
#include <typeinfo>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace cftest;

// The tests of this file run in parallel processes: each gets a
// configuration file of its own, so one test's server settings never reach
// another's form.
void UseOwnConfig()
{
    // The base is read from the environment once per process, before the first override; later
    // calls add the test name to that base, not to an earlier test's name, e.g.
    // "debug-form.LayoutAndDefaults" when the variable is unset.
    static std::string base = std::getenv("CHANFORGE_CONFIG") ? std::getenv("CHANFORGE_CONFIG") : "debug-form";
    const std::string own = base + "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ::setenv("CHANFORGE_CONFIG", own.c_str(), 1);
}

void WriteSettings(const std::string& password, const std::string& db)
{
    cf::TRegistry reg;
    // Creates the key if it is missing; an ASSERT in this helper leaves only the helper, not the
    // calling test.
    ASSERT_TRUE(reg.OpenKey(ConfigurationKey, true));
    reg.WriteString(DebugDbHostValue, "127.0.0.1");
    // The port of the shared MariaDB server that the tests run against.
    reg.WriteInteger(DebugDbPortValue, SharedMaria().port);
    reg.WriteString(DebugDbUserValue, kUserNew);
    reg.WriteString(DebugDbPasswordValue, password);
    reg.WriteString(DebugDbNameValue, db);
}

void ClearSettings()
{
    cf::TRegistry reg;
    // Opens without creating, so there is nothing to delete when the key is not there.
    if (reg.OpenKey(ConfigurationKey, false))
        for (const char* v : {DebugDbHostValue, DebugDbPortValue, DebugDbUserValue, DebugDbPasswordValue, DebugDbNameValue})
            reg.DeleteValue(v);
}

TEST(DebugForm, LayoutAndDefaults)
{
    UseOwnConfig();
    // Cleared so the form shows its built-in defaults and not an earlier test's settings.
    ClearSettings();
    TForm_Debug f;
    EXPECT_EQ(f.Caption(), "Form_Debug");
    EXPECT_EQ(f.ClientWidth(), 690);
    EXPECT_EQ(f.ClientHeight(), 370);
    EXPECT_TRUE(f.StayOnTop());
    // A single fixed border with the system menu only: no minimise button,
    // no resizing.
    EXPECT_EQ(f.BorderStyle(), cf::TFormBorderStyle::bsSingle);
    // Flags and equal minimum and maximum sizes together: no minimise or maximise button, and no
    // resizing.
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_EQ(f.Label1->Caption(), "LOG");
    EXPECT_EQ(f.Label1->Left(), 24);
    EXPECT_EQ(f.Label1->Top(), 12);
    EXPECT_EQ(f.Button1->Left(), 26);
    EXPECT_EQ(f.Button1->Top(), 48);
    EXPECT_EQ(f.Button1->Width(), 75);
    EXPECT_EQ(f.Button1->Height(), 25);
    EXPECT_EQ(f.RE->Left(), 20);
    EXPECT_EQ(f.RE->Top(), 102);
    EXPECT_EQ(f.RE->Width(), 653);
    EXPECT_EQ(f.RE->Height(), 255);
    EXPECT_TRUE(f.RE->ReadOnly());
    // No one's server or password built in.
    EXPECT_EQ(f.MySQLServer1->Host(), "localhost");
    EXPECT_EQ(f.MySQLServer1->Password(), "");
    EXPECT_EQ(f.MySQLServer1->DatabaseName(), "afs");
    EXPECT_EQ(f.MySQLServer1->Port(), 3306);
    // The dataset runs its statements through the form's own server.
    EXPECT_EQ(f.MySQLDataset1->Server(), f.MySQLServer1.get());
    // Each call adds one line to the read-only log.
    f.AddAline("one");
    f.AddAline("two");
    EXPECT_EQ(f.RE->Lines().Count(), 2);
    EXPECT_EQ(f.RE->Lines()[1], "two");
}

TEST(DebugForm, ButtonExportsTheLoadedSatellites)
{
    UseOwnConfig();
    TMySQLServer admin;
    admin.SetHost("127.0.0.1");
    admin.SetPort(static_cast<uint16_t>(SharedMaria().port));
    admin.SetUserName(kUserNew);
    admin.SetPassword(kPassNew);
    // The database is dropped and made again, so rows left by an earlier run are not counted.
    admin.Execute(std::vector<std::string>{
        "drop database if exists cf_form;", "create database cf_form;", "use cf_form;",
        "create table satellites (id int auto_increment primary key, name varchar(100), position varchar(10));",
        "create table transponders (id int auto_increment primary key, sat_id int, frequency int,"
        " polarity varchar(1), symbolrate int, fec varchar(10), inversion varchar(10), system varchar(10),"
        " modulation varchar(10), rolloff varchar(12), pilot varchar(10));"});
    std::ifstream in(RealSet("enigma2-v4-multisat") / "satellites.xml", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // Emptied first, so the count of 45 is this file's satellites alone.
    LoadedSet.Satellites.clear();
    std::vector<std::string> problems;
    ParseSatellitesXml(ss.str(), LoadedSet.Satellites, problems);
    ASSERT_EQ(LoadedSet.Satellites.size(), 45u);

    // The form's server settings come from the configuration, so they are written before the form
    // is made.
    WriteSettings(kPassNew, "cf_form");
    TForm_Debug f;
    cf::TScriptedMessages messages;
    // Any message box is taken by the scripted service, which is unset again right after the
    // click.
    cf::SetMessageService(&messages);
    f.Show();
    // A click on the button as a user makes it.
    const QPointF at(30, 12);
    QMouseEvent press(QEvent::MouseButtonPress, at, f.Button1->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(f.Button1, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, f.Button1->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(f.Button1, &release);
    cf::SetMessageService(nullptr);
    // No message means the export ran without an error.
    EXPECT_TRUE(messages.Texts().empty());
    // One log line per satellite, the first with its position text.
    ASSERT_EQ(f.RE->Lines().Count(), 45);
    EXPECT_EQ(f.RE->Lines()[0], LoadedSet.Satellites[0].PositionText);

    TMySQLDataset check;
    check.SetServer(&admin);
    // One row counts both tables: 45 satellites and the 1156 transponders of the file.
    check.SetSQLText("select (select count(*) from cf_form.satellites), (select count(*) from cf_form.transponders)");
    check.Open();
    EXPECT_EQ(check.Fields[0]->AsInteger(), 45);
    EXPECT_EQ(check.Fields[1]->AsInteger(), 1156);
    check.Close();
    // The database and the loaded satellites go, so no later test sees them.
    admin.Execute("drop database cf_form");
    LoadedSet.Satellites.clear();
}

// The windows with a fixed border ask the window manager for no resizing,
// and so for no maximise button, and for no minimise button. The list
// editor may be resized (its grids scroll), but offers neither button
// either.
TEST(AppStart, FixedBordersOfferNoMinimiseOrMaximise)
{
    UseOwnConfig();
    ClearSettings();
    TAppForms forms;
    // Cast to the common base so the list has one element type.
    for (cf::TForm* f : {static_cast<cf::TForm*>(Form_Option), static_cast<cf::TForm*>(Form_Xml),
                         static_cast<cf::TForm*>(Form_Debug)}) {
        ASSERT_NE(f, nullptr);
        // Each failure names the form it came from.
        SCOPED_TRACE(f->Name);
        f->Show();
        // The list editor alone may be resized; the others must have equal minimum and maximum
        // sizes.
        if (f == Form_Xml)
            EXPECT_NE(f->minimumSize(), f->maximumSize()) << "of a fixed size";
        else
            EXPECT_EQ(f->minimumSize(), f->maximumSize()) << "resizable";
        EXPECT_FALSE(f->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f->windowFlags() & Qt::WindowMaximizeButtonHint);
        f->Hide();
    }
}

// The program's windows are made in their fixed order, the settings
// model's empty form among them.
TEST(AppStart, FormsAreMadeInTheirOrder)
{
    UseOwnConfig();
    ClearSettings();
    TAppForms forms;
    std::vector<std::type_index> made;
    // The dynamic type of each form, in the order the forms were made.
    for (cf::TForm* f : forms.Forms())
        made.emplace_back(typeid(*f));
    const std::vector<std::type_index> want = {
        typeid(TForm_Main), typeid(TForm_SelDir), typeid(TForm_Xml),   typeid(TForm_Debug),
        typeid(TForm_ChDetails), typeid(TForm_Network), typeid(TForm_Tp), typeid(TForm_About),
        typeid(TForm_Lib),  typeid(TForm_Compare), typeid(TForm_Option)};
    // Compared whole first, then by size, so a missing or extra form shows as well.
    EXPECT_TRUE(made == want);
    ASSERT_EQ(made.size(), want.size());
    // Index 8 is TForm_Lib in the order above; it is made but not shown.
    EXPECT_FALSE(forms.Forms()[8]->isVisible());
}

// In the running program the export shows the wait cursor over every
// window while each statement runs, and the default one afterwards.
TEST(DebugForm, ExportShowsTheWaitCursorInTheProgram)
{
    UseOwnConfig();
    TMySQLServer admin;
    admin.SetHost("127.0.0.1");
    admin.SetPort(static_cast<uint16_t>(SharedMaria().port));
    admin.SetUserName(kUserNew);
    admin.SetPassword(kPassNew);
    admin.Execute(std::vector<std::string>{
        "drop database if exists cf_form_cursor;", "create database cf_form_cursor;", "use cf_form_cursor;",
        "create table satellites (id int auto_increment primary key, name varchar(100), position varchar(10));",
        "create table transponders (id int auto_increment primary key, sat_id int, frequency int,"
        " polarity varchar(1), symbolrate int, fec varchar(10), inversion varchar(10), system varchar(10),"
        " modulation varchar(10), rolloff varchar(12), pilot varchar(10));"});
    WriteSettings(kPassNew, "cf_form_cursor");
    // One satellite with one transponder; the hook below sees two statements.
    LoadedSet.Satellites.assign(1, TY_ENIG_SAT{"Astra", 0, "019.2E", 192, {TY_ENIG_SAT_DATA{}}});
    {
        // The forms live in this block, so they are gone before the database is dropped.
        TAppForms forms;
        ASSERT_NE(Form_Debug, nullptr);
        std::vector<int> cursors;
        // Records the screen cursor at each statement the dataset runs.
        Form_Debug->MySQLDataset1->OnExecSQL = [&](TMySQLDatasetBase*, std::string&, bool&) {
            cursors.push_back(cf::ScreenCursor());
        };
        cf::TScriptedMessages messages;
        cf::SetMessageService(&messages);
        Form_Debug->Show();
        const QPointF at(30, 12);
        QMouseEvent press(QEvent::MouseButtonPress, at, Form_Debug->Button1->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form_Debug->Button1, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Form_Debug->Button1->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Form_Debug->Button1, &release);
        cf::SetMessageService(nullptr);
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(cursors, (std::vector<int>{cf::crSQLWait, cf::crSQLWait}));
        // After the export the default cursor is back.
        EXPECT_EQ(cf::ScreenCursor(), cf::crDefault);
    }
    admin.Execute("drop database cf_form_cursor");
    LoadedSet.Satellites.clear();
    ClearSettings();
}

TEST(DebugForm, FailureIsShownWithoutThePassword)
{
    UseOwnConfig();
    // A wrong password for kUserNew, which the server refuses.
    WriteSettings("not-the-secret-123", "cf_db");
    TForm_Debug f;
    LoadedSet.Satellites.assign(1, TY_ENIG_SAT{"Astra", 0, "019.2E", 192, {}});
    cf::TScriptedMessages messages;
    cf::SetMessageService(&messages);
    // The click handler is called directly, without showing the form.
    f.Button1Click();
    cf::SetMessageService(nullptr);
    ASSERT_EQ(messages.Texts().size(), 1u);
    const std::string m = messages.Texts()[0];
    // rfind from 0 checks that the text starts with the server's error number.
    EXPECT_EQ(m.rfind("[1045] ", 0), 0u) << m;
    // The password given must not appear in the message.
    EXPECT_EQ(m.find("not-the-secret-123"), std::string::npos);
    EXPECT_EQ(messages.Log()[0].Type, cf::mtError);
    // No connection is left open after the failure.
    EXPECT_FALSE(f.MySQLServer1->Connected());
    EXPECT_EQ(f.RE->Lines().Count(), 1); // the position line went out before the failure
    LoadedSet.Satellites.clear();
    ClearSettings();
}

// A port on 127.0.0.1 where nothing listens: the export fails at once.
int ClosedPort()
{
    // A socket bound to port zero on the loopback lets the system pick a free port; getsockname
    // reads it, and the close leaves nothing listening on it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    // Turned back into host order for the configuration.
    return ntohs(a.sin_port);
}

// The form stays on top of the program; the error of a failed export is a
// modal box, which must stand above the form rather than behind it, where
// nothing could be clicked until the form was moved.
TEST(DebugForm, TheErrorBoxStandsAboveTheForm)
{
    UseOwnConfig();
    {
        // The key is closed at the end of this block, before the form is made; only the host and
        // port are written.
        cf::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(ConfigurationKey, true));
        reg.WriteString(DebugDbHostValue, "127.0.0.1");
        reg.WriteInteger(DebugDbPortValue, ClosedPort());
    }
    TForm_Debug f;
    LoadedSet.Satellites.assign(1, TY_ENIG_SAT{"Astra", 0, "019.2E", 192, {}});
    cf::TDialogMessages dialogs;
    cf::TMessageServiceScope scope(dialogs);
    f.Show();
    // The form must be the active window so the box has it to stand over.
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &f);

    QWidget* box = nullptr;
    QWidget* boxOwner = nullptr;
    bool onTop = false;
    QWindow* transientFor = nullptr;
    // Runs once the event loop turns inside the modal box; it records the box, its owner, its
    // stay-on-top flag and its transient parent, then presses Return to close it.
    QTimer::singleShot(0, [&] {
        box = QApplication::activeModalWidget();
        if (!box)
            return;
        boxOwner = box->parentWidget();
        onTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
        transientFor = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        PressKeysLater({Qt::Key_Return});
    });
    // Closes any modal still open after 5000, so the test cannot hang if the box never comes.
    CloseModalsAfter(5000);
    // The export fails at the closed port and shows its error box while this click runs.
    Click(*f.Button1);
    ASSERT_NE(box, nullptr) << "no error box";
    EXPECT_NE(box, &f);
    // The box belongs to the form, and its window is transient for the form's window.
    EXPECT_EQ(boxOwner, &f);
    EXPECT_EQ(transientFor, f.windowHandle());
    EXPECT_TRUE(onTop) << "the box stays on top as the form does";
    f.Hide();
    LoadedSet.Satellites.clear();
    ClearSettings();
}

} // namespace
