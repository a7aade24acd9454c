/*
 * Tests the folder dialog in load mode (Tag 0) and save mode (Tag 1), first by calling its
 * handlers straight after FormShow and then by sending synthetic mouse and key events to the shown
 * form. The fixture sets up three profiles and a scratch tree, points the load and save folders
 * into that tree, and sends every message box to a scripted service that logs each box. Each box
 * must be scripted with Answer, AnswerQuery, PressEnter or CancelQuery before the call that shows
 * it. Modal tests queue their actions with a zero-delay QTimer, which then runs inside ShowModal's
 * loop, and call CloseModalsAfter first so a stuck modal cannot hang the run.
 */
#include "app/folders/DirListing.h"
#include "app/folders/Unit_SelDir.h"

#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfLabel.h"
#include "controls/CfNativeEdit.h"
#include "controls/CfPanel.h"
#include "controls/MessDlgs.h"
#include "controls/ScriptedMessages.h"
#include "platform/Menus.h"
#include "settings/Unit_lib.h"

#include "common/TestData.h"
#include "controls_panels/DialogTestHelpers.h"
#include "controls_panels/SyntheticInput.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace cf;

namespace {

using TKind = TScriptedMessages::TKind;

// Each test gets a fresh form, scratch folder and message log, because gtest builds a new fixture
// for every test.
class SelDir : public ::testing::Test {
protected:
    cftest::ScratchDir tmp;
    TForm_SelDir form;
    TScriptedMessages messages;
    // Declared after messages because members are built in declaration order: the scope needs
    // messages to exist, and it is destroyed before messages.
    TMessageServiceScope scope{messages};

    void SetUp() override
    {
        // The model is cleared first so Session.Profiles holds exactly these three names: index 1
        // is the one chosen for loading, and index 0 is the save profile.
        ClearModel();
        for (const char* n : {"Enigma 2.4 (Qbox-HD)", "Enigma 1 (Qbox-One)", "Enigma 1 (Box 7000)"}) {
            TY_PROFILES p;
            p.Name = n;
            Session.Profiles.push_back(p);
        }
        Session.SelectedProfile = 1;
        Session.SaveProfile = 0;
        // The box folder holds two folders and two files, so load mode lists exactly Backup,
        // enigma2, bouquets.tv and lamedb, and the save folder enigma2 starts empty.
        fs::create_directories(tmp / "box" / "enigma2");
        fs::create_directories(tmp / "box" / "Backup");
        std::ofstream(tmp / "box" / "lamedb") << "x";
        std::ofstream(tmp / "box" / "bouquets.tv") << "x";
        LoadedSet.TheLoadDir = (tmp / "box").string();
        Session.TheSaveDir = (tmp / "box" / "enigma2").string();
        // With Fail, a box the test did not script counts as a failure, so a test that scripts
        // nothing also shows that no box appeared.
        messages.Unscripted = TScriptedMessages::TUnscripted::Fail;
    }
    // Clearing again keeps this test's profiles and folders out of the next test.
    void TearDown() override { ClearModel(); }

    std::string Edir() const { return form.Edir->Text(); }
    // The texts of the error boxes shown, in order.
    std::vector<std::string> Errors() const
    {
        // Only message boxes of type mtError count here; queries and confirmations are left out.
        std::vector<std::string> r;
        for (const auto& e : messages.Log())
            if (e.Kind == TKind::Message && e.Type == mtError)
                r.push_back(e.Text);
        return r;
    }
    std::vector<std::string> Questions() const
    {
        // Confirmations only, such as the delete warning and the format question; errors and
        // queries are left out.
        std::vector<std::string> r;
        for (const auto& e : messages.Log())
            if (e.Kind == TKind::Message && e.Type == mtConfirmation)
                r.push_back(e.Text);
        return r;
    }
};

void DoubleClickRow(TFileListBase& list, int row)
{
    // Aims 2 px into the row, counted from the first visible row; for example row 5, TopIndex 3,
    // RowHeight 16 and offset Y 2 give y = 2 + 32 + 2 = 36.
    const int y = list.ClientOffset().Y + (row - list.TopIndex()) * list.RowHeight() + 2;
    const QPointF at(list.ClientOffset().X + 10, y);
    // Press, release and then double click are sent in the order a real mouse gives them.
    QMouseEvent press(QEvent::MouseButtonPress, at, list.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&list, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&list, &release);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, list.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&list, &dbl);
}

int RowOf(const TFileListBase& list, const std::string& text)
{
    // A linear search by shown text that gives -1 when no row matches.
    for (int i = 0; i < list.Count(); ++i)
        if (list.Item(i) == text)
            return i;
    return -1;
}

} // namespace

TEST_F(SelDir, LoadModeStartsAtTheLoadFolder)
{
    // Tag 0 is load mode: the folder list starts at LoadedSet.TheLoadDir and the combo shows
    // Session.SelectedProfile.
    form.Tag = 0;
    form.FormShow();
    EXPECT_EQ(form.Caption(), "Chanforge - Select Directory");
    ASSERT_EQ(form.CB_Profile->Items().size(), 3u);
    EXPECT_EQ(form.CB_Profile->Items()[2], "Enigma 1 (Box 7000)");
    EXPECT_EQ(form.CB_Profile->ItemIndex(), 1);
    EXPECT_EQ(form.CB_Profile->Text(), "Enigma 1 (Qbox-One)");
    EXPECT_EQ(form.dlb->Directory(), (tmp / "box").string());
    EXPECT_EQ(Edir(), (tmp / "box").string());
    EXPECT_FALSE(form.PanelVer->isEnabled());
    EXPECT_EQ(form.dlb->PopupMenu, nullptr);
    EXPECT_FALSE(form.dlb->ShowHint);
    // The folder list: the chain down to the folder, then its folders.
    const auto& items = form.dlb->Items();
    // The root comes first, then the chain down to box, then the subfolders of box; Backup sorts
    // before enigma2.
    EXPECT_EQ(items.front(), "/");
    EXPECT_EQ(items[form.dlb->ItemIndex()], "box");
    EXPECT_EQ(std::vector<std::string>(items.end() - 2, items.end()), (std::vector<std::string>{"Backup", "enigma2"}));
    EXPECT_EQ(form.flb->Items(), (std::vector<std::string>{"bouquets.tv", "lamedb"}));
    EXPECT_EQ(form.dcb->Drive(), DriveOf((tmp / "box").string(), form.dcb->Drives()));
}

TEST_F(SelDir, SaveModeOffersTheProfilesAndTheCreateMenu)
{
    // In save mode the list starts at Session.TheSaveDir and gets the right-click menu used to
    // create a folder.
    form.Tag = 1;
    form.FormShow();
    EXPECT_EQ(form.dlb->Directory(), (tmp / "box" / "enigma2").string());
    EXPECT_TRUE(form.PanelVer->isEnabled());
    EXPECT_EQ(form.dlb->PopupMenu, form.PopupMenu_dir);
    EXPECT_TRUE(form.dlb->ShowHint);
    EXPECT_EQ(form.dlb->Hint, "Right click to create dir");
    EXPECT_EQ(form.PopCreateDir->Caption, "Create Dir");
}

TEST_F(SelDir, AGoneFolderShowsItsNearestParent)
{
    // Two levels are missing, so the dialog climbs up to box, the nearest folder that exists.
    LoadedSet.TheLoadDir = (tmp / "box" / "gone" / "deeper").string();
    form.Tag = 0;
    form.FormShow();
    EXPECT_EQ(form.dlb->Directory(), (tmp / "box").string());
    EXPECT_EQ(Edir(), (tmp / "box").string());
    // A drive-letter path is not a folder here, so this only checks that some existing folder is
    // shown.
    LoadedSet.TheLoadDir = "C:\\";
    form.FormShow();
    EXPECT_TRUE(fs::is_directory(form.dlb->Directory()));
}

TEST_F(SelDir, BrowsingMovesTheEditAndTheFiles)
{
    form.Tag = 0;
    form.FormShow();
    // A fixed size puts the clicked row on screen.
    form.resize(456, 392);
    DoubleClickRow(*form.dlb, RowOf(*form.dlb, "enigma2"));
    EXPECT_EQ(form.dlb->Directory(), (tmp / "box" / "enigma2").string());
    EXPECT_EQ(Edir(), (tmp / "box" / "enigma2").string());
    EXPECT_TRUE(form.flb->Items().empty());
    // Up again through the chain, by keyboard.
    form.dlb->SetItemIndex(RowOf(*form.dlb, "box"));
    uint16_t enter = VK_RETURN;
    // Enter on a row of the chain opens it, which moves back up to box and its two files.
    form.dlb->KeyDown(enter, 0);
    EXPECT_EQ(Edir(), (tmp / "box").string());
    EXPECT_EQ(form.flb->Count(), 2);
    // The root drive.
    form.dcb->SetDrive("/");
    EXPECT_EQ(form.dlb->Directory(), "/");
    EXPECT_EQ(Edir(), "/");
}

TEST_F(SelDir, OkInLoadModeTakesTheTypedFolder)
{
    form.Tag = 0;
    form.FormShow();
    form.Edir->SetText("/some/folder/never/shown");
    form.bOKClick();
    // Load mode takes the typed text without checking that the folder exists, and shows no box.
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(LoadedSet.TheLoadDir, "/some/folder/never/shown");
    EXPECT_TRUE(messages.Log().empty());
}

TEST_F(SelDir, OkInSaveModeWarnsFirst)
{
    form.Tag = 1;
    form.FormShow();
    form.CB_Profile->SetItemIndex(2);
    const std::string warning = "All settings file in the target directory will be deleted : Are you sure ? ";

    // No on the delete warning cancels and leaves the save folder and profile as they were.
    messages.Answer(mrNo);
    form.bOKClick();
    EXPECT_EQ(Questions(), std::vector<std::string>{warning});
    EXPECT_EQ(messages.Log()[0].Buttons, (TMsgDlgButtons{mbYes, mbNo}));
    EXPECT_EQ(form.ModalResult(), mrCancel);
    EXPECT_EQ(Session.TheSaveDir, (tmp / "box" / "enigma2").string());
    EXPECT_EQ(Session.SaveProfile, 0);

    // The previous OK left the result at mrCancel, so it is reset before the second try.
    form.SetModalResult(mrNone);
    form.Edir->SetText((tmp / "box").string());
    messages.Answer(mrYes);
    form.bOKClick();
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(Session.TheSaveDir, (tmp / "box").string());
    // Yes stores the edit's text and the combo's index, here 2.
    EXPECT_EQ(Session.SaveProfile, 2);
}

TEST_F(SelDir, ASaveFolderThatIsNotThereIsRefusedBeforeAnyQuestion)
{
    form.Tag = 1;
    form.FormShow();
    form.Edir->SetText((tmp / "nowhere").string());
    // PressEnter closes the error box; the refusal comes before the delete warning, and the folder
    // is not created.
    messages.PressEnter();
    form.bOKClick();
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(Errors(), std::vector<std::string>{"The folder " + (tmp / "nowhere").string() + " does not exist"});
    EXPECT_EQ(form.ModalResult(), mrNone) << "the dialog stays open";
    EXPECT_EQ(Session.TheSaveDir, (tmp / "box" / "enigma2").string());
    EXPECT_FALSE(fs::exists(tmp / "nowhere"));
}

TEST_F(SelDir, CreateDirChecksTheName)
{
    form.Tag = 1;
    form.FormShow();
    const fs::path here = tmp / "box" / "enigma2";

    // A name with a space is allowed; the dialog moves into the new folder and the edit follows.
    messages.AnswerQuery("backup 2024");
    form.PopCreateDirClick();
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_EQ(messages.Log()[0].Kind, TKind::Query);
    EXPECT_EQ(messages.Log()[0].Caption, "Create Dir");
    EXPECT_EQ(messages.Log()[0].Text, "Insert name for new dir");
    EXPECT_EQ(messages.Log()[0].Offered, "");
    EXPECT_TRUE(fs::is_directory(here / "backup 2024"));
    EXPECT_EQ(form.dlb->Directory(), (here / "backup 2024").string());
    EXPECT_EQ(Edir(), (here / "backup 2024").string());

    // Creation moved the list into the new folder, so it is set back to the starting folder.
    form.dlb->SetDirectory(here.string());
    // Names holding a separator, and the dot names, are refused with an error box, and the list
    // stays put.
    for (const std::string bad : {"../escape", "a/b", "..", "."}) {
        messages.Clear();
        messages.AnswerQuery(bad).PressEnter();
        form.PopCreateDirClick();
        EXPECT_EQ(Errors(), std::vector<std::string>{"\"" + bad + "\" cannot be the name of a folder"}) << bad;
        EXPECT_EQ(form.dlb->Directory(), here.string()) << bad;
    }
    EXPECT_FALSE(fs::exists(tmp / "box" / "escape"));
    EXPECT_FALSE(fs::exists(here / "a"));

    messages.Clear();
    // An empty answer, a cancelled query and Escape all end quietly; ScriptDone shows that all
    // three scripted answers were used.
    messages.AnswerQuery(""); // an empty answer creates nothing, says nothing
    form.PopCreateDirClick();
    messages.CancelQuery();
    form.PopCreateDirClick();
    messages.PressEscape();
    form.PopCreateDirClick();
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(messages.ScriptDone());
    // Only the backup 2024 folder exists, so none of the refused or empty names created anything.
    EXPECT_EQ(std::distance(fs::directory_iterator(here), fs::directory_iterator()), 1);
}

TEST_F(SelDir, AFileInTheWayIsReported)
{
    form.Tag = 1;
    form.FormShow();
    const fs::path here = tmp / "box" / "enigma2";
    std::ofstream(here / "taken") << "x";
    messages.AnswerQuery("taken").PressEnter();
    form.PopCreateDirClick();
    ASSERT_EQ(Errors().size(), 1u);
    // rfind from position 0 checks that the text starts with this prefix; the reason the file
    // system gives follows it and varies.
    EXPECT_EQ(Errors()[0].rfind("Cannot create the folder " + (here / "taken").string() + " : ", 0), 0u) << Errors()[0];
    EXPECT_EQ(form.dlb->Directory(), here.string());
}

TEST_F(SelDir, CreateDirReportsWhatTheFileSystemRefuses)
{
    // Each refusal is one error box, and the dialog stays where it was.
    form.Tag = 1;
    form.FormShow();
    const fs::path here = tmp / "box" / "enigma2";
    // The relative target resolves to the link itself, so creating a folder through it fails.
    fs::create_directory_symlink("loop", here / "loop"); // a link that leads to itself
    struct Case {
        std::string name;
        std::function<void()> arrange, undo;
    };
    std::vector<Case> cases = {{"loop", [] {}, [] {}}};
    if (geteuid() != 0) // root enters any folder
        cases.push_back({"inside", [&] { fs::permissions(here, fs::perms::owner_read); },
                         [&] { fs::permissions(here, fs::perms::owner_all); }});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        c.arrange();
        messages.AnswerQuery(c.name).PressEnter();
        // The refusal must come as an error box, not as an exception escaping the handler.
        EXPECT_NO_THROW(form.PopCreateDirClick());
        // The permissions are restored before the assertions, so a failing ASSERT cannot leave the
        // folder locked for cleanup.
        c.undo();
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Errors()[0].rfind("Cannot create the folder " + (here / c.name).string() + " : ", 0), 0u)
            << Errors()[0];
        EXPECT_EQ(form.dlb->Directory(), here.string());
    }
}

TEST_F(SelDir, OkWithoutAFolderNameIsRefused)
{
    // An empty name would mean the working folder.
    const std::string loadBefore = LoadedSet.TheLoadDir, saveBefore = Session.TheSaveDir;
    // Both modes are checked; the same form is reused, so the result is reset to mrNone on each
    // pass.
    for (int tag : {0, 1}) {
        SCOPED_TRACE(tag);
        messages.Clear();
        form.Tag = tag;
        form.FormShow();
        form.SetModalResult(mrNone);
        form.Edir->SetText("");
        messages.PressEnter();
        form.bOKClick();
        EXPECT_EQ(Errors(), std::vector<std::string>{"Enter the name of a folder"});
        EXPECT_TRUE(Questions().empty());
        EXPECT_EQ(form.ModalResult(), mrNone) << "the dialog stays open";
        EXPECT_EQ(LoadedSet.TheLoadDir, loadBefore);
        EXPECT_EQ(Session.TheSaveDir, saveBefore);
    }
}

// ---------------------------------------------------------------- the controls, by synthetic events

TEST_F(SelDir, TheControlsAreTheProgramsOwn)
{
    EXPECT_EQ(form.Label_Dir->Caption(), "Directory Name");
    EXPECT_EQ(form.Label_Profile->Caption(), "Save with  format");
    EXPECT_EQ(form.BitBtn1->Caption(), "OK");
    EXPECT_EQ(form.BitBtn2->Caption(), "Cancel");
    EXPECT_TRUE(form.BitBtn1->Default());
    EXPECT_TRUE(form.BitBtn2->Cancel);
    // A drop-down list allows no typed text, so only the listed profiles can be picked.
    EXPECT_EQ(form.CB_Profile->Style(), TDropDownStyle::dsDropDownList) << "only the listed profiles";
    EXPECT_EQ(form.CB_Profile->parentWidget(), form.PanelVer);
}

TEST_F(SelDir, ATypedFolderAndAClickOnOkLoadFromIt)
{
    form.Tag = 0;
    form.FormShow();
    // Synthetic typing and clicks need the form shown; the edit is cleared because FormShow filled
    // it with the load folder.
    form.show();
    form.Edir->SetText("");
    Type(form.Edir->NativeEdit(), "/typed/by/hand");
    EXPECT_EQ(Edir(), "/typed/by/hand");
    Click(*form.BitBtn1);
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(LoadedSet.TheLoadDir, "/typed/by/hand");
    form.hide();
}

TEST_F(SelDir, TheProfileChosenByKeyboardIsTheOneSaved)
{
    form.Tag = 1;
    form.FormShow();
    form.show();
    // The combo opens at index 1 here as well, so one Down reaches Box 7000 at index 2; Yes then
    // answers the delete warning.
    Key(form.CB_Profile, Qt::Key_Down);
    EXPECT_EQ(form.CB_Profile->ItemIndex(), 2);
    messages.Answer(mrYes);
    Click(*form.BitBtn1);
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(Session.SaveProfile, 2);
    form.hide();
}

TEST_F(SelDir, CancelAndEscLeaveEverythingAsItWas)
{
    form.Tag = 1;
    // The timer fires inside ShowModal's loop and clicks Cancel on the active modal.
    QTimer::singleShot(0, [this] {
        ActivateModal();
        Click(*form.BitBtn2);
    });
    CloseModalsAfter(3000);
    EXPECT_EQ(form.ShowModal(), mrCancel);

    PressKeysLater({Qt::Key_Escape});
    CloseModalsAfter(3000);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(Session.TheSaveDir, (tmp / "box" / "enigma2").string());
    EXPECT_EQ(Session.SaveProfile, 0);
    // Neither way out asked anything or changed the save folder or profile.
    EXPECT_TRUE(messages.Log().empty());
}

TEST_F(SelDir, CreateDirAsksThroughTheRealInputQuery)
{
    TDialogMessages real;
    // Created after the fixture's scope, so the real dialogs serve the boxes while it lives.
    TMessageServiceScope realScope(real);
    form.Tag = 1;
    form.FormShow();
    const fs::path here = tmp / "box" / "enigma2";

    std::string caption;
    QTimer::singleShot(0, [&caption] {
        ActivateModal();
        caption = QApplication::activeModalWidget()->windowTitle().toStdString();
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // An ASSERT inside the lambda leaves only the lambda; the guard then closes the dialog.
        ASSERT_NE(e, nullptr);
        e->insert("from the dialog");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(e, &press);
    });
    CloseModalsAfter(3000);
    form.PopCreateDirClick();
    EXPECT_EQ(caption, "Create Dir");
    EXPECT_TRUE(fs::is_directory(here / "from the dialog"));
    EXPECT_EQ(Edir(), (here / "from the dialog").string());

    // Esc in the dialog creates nothing.
    form.dlb->SetDirectory(here.string());
    // X is typed before Escape, so a non-empty answer is thrown away.
    PressKeysLater({Qt::Key_X, Qt::Key_Escape});
    CloseModalsAfter(3000);
    form.PopCreateDirClick();
    EXPECT_EQ(form.dlb->Directory(), here.string());
    // Only the folder made from the dialog exists.
    EXPECT_EQ(std::distance(fs::directory_iterator(here), fs::directory_iterator()), 1);
}

TEST_F(SelDir, EnterInTheFolderEditIsOk)
{
    form.Tag = 0;
    QTimer::singleShot(0, [this] {
        ActivateModal();
        form.Edir->SetText("");
        form.Edir->SetFocus();
        Type(form.Edir->NativeEdit(), "/by/keyboard");
        // Return in the edit ends the modal with mrOk, as the OK button does.
        Key(form.Edir->NativeEdit(), Qt::Key_Return, "\r");
    });
    CloseModalsAfter(3000);
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(LoadedSet.TheLoadDir, "/by/keyboard");
}

TEST_F(SelDir, ARightClickOnTheFoldersOffersCreateDir)
{
    form.Tag = 1;
    form.FormShow();
    form.show();
    const QPointF at(20, 20);
    // A right press and release on the folder list opens the menu.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, form.dlb->mapToGlobal(at), Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.dlb, &e);
    }
    QMenu* shown = form.PopupMenu_dir->Menu();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    auto* create = shown->findChild<QAction*>("PopCreateDir");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->text(), "Create Dir");

    messages.AnswerQuery("new");
    // The action is triggered straight away, and the menu, still open, is hidden after it.
    create->trigger();
    shown->hide();
    EXPECT_TRUE(fs::is_directory(tmp / "box" / "enigma2" / "new"));
    EXPECT_EQ(form.dlb->Directory(), (tmp / "box" / "enigma2" / "new").string());
}

// A click on a window scroll bar's arrow, as the mouse gives it.
static void ClickBarArrow(QWidget* bar, bool down)
{
    // The centre of the bar, 4 px from its top or bottom end, where the arrows sit.
    const QPointF at(bar->width() / 2, down ? bar->height() - 4 : 4);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    }
}

TEST_F(SelDir, LongListsScrollByTheirBars)
{
    // A folder deep in the tree, with more folders and files than fit.
    fs::path deep = tmp.path();
    // Twenty nested levels, a to t, then 30 folders and 30 files, so both lists hold more rows
    // than they show.
    for (char c = 'a'; c <= 't'; ++c)
        deep /= std::string(1, c);
    for (int i = 0; i < 30; ++i) {
        fs::create_directories(deep / ("sub" + std::to_string(100 + i)));
        std::ofstream(deep / ("file" + std::to_string(100 + i))) << "x";
    }
    LoadedSet.TheLoadDir = deep.string();
    form.Tag = 0;
    form.show();
    form.FormShow();

    QWidget* dirBar = form.dlb->WindowScrollBar(1);
    QWidget* fileBar = form.flb->WindowScrollBar(1);
    ASSERT_NE(dirBar, nullptr);
    ASSERT_TRUE(dirBar->isVisible()) << "the folder list holds more rows than it shows";
    ASSERT_TRUE(fileBar->isVisible());
    // The list scrolls to show the current folder, which pushes the root above the top.
    EXPECT_GT(form.dlb->TopIndex(), 0) << "the current folder is shown, so the root is above the top";
    EXPECT_LE(dirBar->x() + dirBar->width(), form.dlb->width());

    // The root and the first folders are reached by the bar's up arrow.
    const int top = form.dlb->TopIndex();
    ClickBarArrow(dirBar, false);
    EXPECT_EQ(form.dlb->TopIndex(), top - 1);
    // Each click on the up arrow moves TopIndex up by one, until the root is the top row.
    while (form.dlb->TopIndex() > 0)
        ClickBarArrow(dirBar, false);
    EXPECT_EQ(form.dlb->Item(form.dlb->TopIndex()), "/");

    // The files past the bottom are reached by the down arrow, and no further
    // than the last one.
    EXPECT_EQ(form.flb->TopIndex(), 0);
    ClickBarArrow(fileBar, true);
    EXPECT_EQ(form.flb->TopIndex(), 1);
    // Forty clicks is more than the 30 files, so the top stops at the last full page: Count minus
    // VisibleRows.
    for (int i = 0; i < 40; ++i)
        ClickBarArrow(fileBar, true);
    EXPECT_EQ(form.flb->TopIndex(), form.flb->Count() - form.flb->VisibleRows());

    // A folder whose rows fit shows no bar.
    form.dlb->SetDirectory((tmp / "box" / "enigma2").string());
    // In a small folder both bars hide and the list goes back to its top.
    EXPECT_FALSE(dirBar->isVisible());
    EXPECT_FALSE(fileBar->isVisible());
    EXPECT_EQ(form.dlb->TopIndex(), 0);
}

// A folder deep enough that the tree scrolls: the chain down to it does not
// fit the list.
static fs::path DeepFolder(const fs::path& under)
{
    // Twenty levels make the chain longer than the list; three subfolders give rows below it.
    fs::path deep = under;
    for (char c = 'a'; c <= 't'; ++c)
        deep /= std::string(1, c);
    for (int i = 0; i < 3; ++i)
        fs::create_directories(deep / ("sub" + std::to_string(i)));
    return deep;
}

// After a double click the highlighted row, the edit and the files all name
// the folder opened, though the rows moved under the mouse.
TEST_F(SelDir, ADoubleClickHighlightsTheFolderItOpens)
{
    LoadedSet.TheLoadDir = DeepFolder(tmp.path()).string();
    form.Tag = 0;
    form.show();
    form.FormShow();
    ASSERT_GT(form.dlb->TopIndex(), 0) << "the tree is scrolled";
    // Row 2 and then row 0 of the visible part; the row is worked out again on each pass, because
    // opening a folder scrolls the list.
    for (int pick : {2, 0}) {
        SCOPED_TRACE(pick);
        const int row = form.dlb->TopIndex() + pick;
        // The path is read before the click, while the row still names it.
        const std::string opened = form.dlb->PathOfRow(row);
        DoubleClickRow(*form.dlb, row);
        EXPECT_EQ(form.dlb->Directory(), opened);
        EXPECT_EQ(Edir(), opened);
        EXPECT_EQ(form.dlb->PathOfRow(form.dlb->ItemIndex()), opened) << "the highlight is on "
                                                                      << form.dlb->PathOfRow(form.dlb->ItemIndex());
    }
    form.hide();
}

// A path typed into the edit moves the tree and the files to it before OK
// is pressed, so the delete warning stands under the folder it is about; a
// name that is no folder leaves no folder looking chosen.
TEST_F(SelDir, ATypedPathIsTheFolderShown)
{
    form.Tag = 1;
    form.show();
    form.FormShow();
    ASSERT_EQ(form.dlb->Directory(), (tmp / "box" / "enigma2").string());
    ASSERT_TRUE(form.flb->Items().empty());

    QWidget* edit = form.Edir->NativeEdit();
    form.Edir->SetFocus();
    form.Edir->SelectAll();
    Key(edit, Qt::Key_Delete);
    // The trailing slash is kept in the edit, but the tree resolves it to box.
    Type(edit, (tmp / "box").string() + "/");
    EXPECT_EQ(Edir(), (tmp / "box").string() + "/") << "the typed text stays as typed";
    EXPECT_EQ(form.dlb->Directory(), (tmp / "box").string());
    EXPECT_EQ(form.dlb->PathOfRow(form.dlb->ItemIndex()), (tmp / "box").string());
    EXPECT_EQ(form.flb->Items(), (std::vector<std::string>{"bouquets.tv", "lamedb"}));

    messages.Answer(mrNo);
    Click(*form.BitBtn1);
    EXPECT_EQ(Questions().size(), 1u);
    EXPECT_EQ(form.dlb->Directory(), (tmp / "box").string());

    // Appended to the box path this names no folder, so nothing is highlighted and no files are
    // listed.
    Type(edit, "nothing-here");
    EXPECT_EQ(form.dlb->ItemIndex(), -1);
    EXPECT_TRUE(form.flb->Items().empty());
    // Twelve backspaces remove exactly the twelve characters of nothing-here, back to the box
    // path.
    for (int i = 0; i < 12; ++i)
        Key(edit, Qt::Key_Backspace);
    EXPECT_EQ(form.dlb->PathOfRow(form.dlb->ItemIndex()), (tmp / "box").string());
    EXPECT_EQ(form.flb->Count(), 2);
    form.hide();
}

// The edit has the focus when the dialog opens, its text selected: what the
// user types replaces it.
TEST_F(SelDir, TypingAtOnceNamesTheFolder)
{
    form.Tag = 0;
    QWidget* focused = nullptr;
    QTimer::singleShot(0, [&] {
        ActivateModal();
        focused = QApplication::focusWidget();
        // With no focus the lambda stops early; the guard closes the modal and the assertions
        // below fail.
        if (!focused)
            return;
        // The load folder was selected in the edit, so the typed text replaces it rather than
        // adding to it.
        Type(focused, "/typed/first");
        Key(QApplication::focusWidget(), Qt::Key_Return, "\r");
    });
    CloseModalsAfter(3000);
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(focused, form.Edir->NativeEdit());
    EXPECT_EQ(LoadedSet.TheLoadDir, "/typed/first");
}
