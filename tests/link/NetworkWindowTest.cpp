/*
 * Drives the network window through simulated clicks and keys against the simulated receiver. The
 * checks cover captions, the profile list, the log memo, the messages shown to the user, and what
 * a read or write leaves on the receiver and in the shared model. Tests that open the window with
 * ShowModal queue their actions on a zero-delay timer, which runs once the modal loop has started,
 * and CloseModalsAfter puts a limit on the run. Other tests call show and click directly.
 * Questions and errors go to a StubUi handed to the form, or to the scoped message service when
 * none is handed over.
 */
#include "LinkFixture.h"
#include "common/Dvbs2Set.h"
#include "link/Unit_Network.h"
#include "settings/ServicesFile.h"

#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfLabel.h"
#include "controls/ScriptedMessages.h"
#include "controls_panels/DialogTestHelpers.h"
#include "controls_panels/SyntheticInput.h"
#include "platform/Memo.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

using namespace cf;

namespace {

// On the check box's square, where a click always toggles.
void ClickBox(TCfCheckBox& c)
{
    // Aims at the middle of the box's rectangle; for example, Left 10 and Right 24 give 17.
    const TRect box = c.BoxRect();
    Click(c, QPointF((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2));
}

} // namespace

class LinkNetworkWindow : public LinkTestBase {
protected:
    // A minimal receiver tree: a lamedb so reads succeed, and a user bouquet that a write should
    // remove as unused.
    void FillEnigma2(const Receiver& r)
    {
        WriteText(r.root / "etc/enigma2/lamedb", "eDVB services /4/\n");
        WriteText(r.root / "etc/enigma2/userbouquet.old.tv", "#NAME Old\n");
    }
    // Two profiles; the second is the receiver, the first points nowhere.
    void TwoProfiles(const Receiver& r)
    {
        // Profile 1 with port 1, so connecting to it fails.
        TY_PROFILES nowhere = r.Profile(1);
        nowhere.Name = "Box 600";
        nowhere.FtpPort = 1;
        Session.Profiles = {nowhere, r.Profile(3)};
        // Selects the second entry, the working receiver.
        Session.SelectedProfile = 1;
    }
};

TEST_F(LinkNetworkWindow, ShowsProfilesAndReadsWithTheChosenOne)
{
    Receiver r;
    FillEnigma2(r);
    TwoProfiles(r);
    StubUi messages;
    TForm_Network form(host, &messages);
    EXPECT_EQ(form.Caption(), "Chanforge - Network");
    EXPECT_TRUE(form.CfCb_Reload->Checked());
    EXPECT_EQ(form.CfCb_Reload->Caption(), "Reload settings");
    EXPECT_EQ(form.Label_Profile->Caption(), "Network operation will use  profile");
    EXPECT_EQ(form.BitBtn_FTP_Read->Caption(), "Read");
    EXPECT_EQ(form.BitBtn_FTP_Write->Caption(), "Write");
    EXPECT_EQ(form.BitBtn_Exit->Caption(), "Exit");

    bool shownRight = false;
    // A zero-delay timer fires only after ShowModal's loop is running, so the window is up when
    // the lambda checks it and clicks Read.
    QTimer::singleShot(0, [&] {
        ActivateModal();
        shownRight = form.CB_Profile->Items() == std::vector<std::string>{"Box 600", r.Profile(3).Name} &&
                     form.CB_Profile->ItemIndex() == 1 && QString::fromStdString(form.Memo1->Text()).isEmpty();
        Click(*form.BitBtn_FTP_Read);
    });
    CloseModalsAfter(10000);
    // A successful read closes the window and returns mrOk.
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(shownRight);
    EXPECT_FALSE(form.isVisible());
    const QString log = QString::fromStdString(form.Memo1->Text());
    EXPECT_TRUE(log.contains("Receiver response: Login successful.")) << log.toStdString();
    EXPECT_TRUE(log.contains("/etc/enigma2/lamedb"));
    EXPECT_TRUE(fs::exists(fs::path(form.Link().TempDir) / "lamedb"));
    // The wait cursor has to be gone once the read returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LinkNetworkWindow, FailedReadKeepsTheWindowOpenWithTheMessage)
{
    Receiver r;
    TwoProfiles(r);
    StubUi messages;
    TForm_Network form(host, &messages);
    bool stillOpen = false;
    QString log;
    QTimer::singleShot(0, [&] {
        ActivateModal();
        // Moves the selection from index 1 to index 0, the profile that cannot connect.
        Key(form.CB_Profile, Qt::Key_Up); // the profile that points nowhere
        Click(*form.BitBtn_FTP_Read);
        // Taken right after the click, while the window should still be waiting for another try.
        stillOpen = form.isVisible();
        log = QString::fromStdString(form.Memo1->Text());
        Click(*form.BitBtn_Exit);
    });
    CloseModalsAfter(10000);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(log.contains(
        "Could not connect to receiver. Check IP Address,network settings and status of receiver"))
        << log.toStdString();
}

// Whatever ends a read early, the user is told why in plain words; the
// window stays open for another try and the editor keeps its set.
TEST_F(LinkNetworkWindow, EveryFailedReadEndsInAMessageNamingItsCause)
{
    // Every error is built from this opening, a cause, and the closing line below.
    const std::string failed = "The settings could not be read from your receiver.\n";
    const std::string unchanged = "\nThe settings in the editor are unchanged.";
    struct Case {
        const char* what;
        ReceiverOptions options;
        bool refusedPort;
        bool withLamedb;
        std::string cause;
    };
    const std::vector<Case> cases{
        {"nobody listens", {}, true, true,
         "Could not connect to receiver. Check IP Address,network settings and status of receiver"},
        {"wrong password", ReceiverOptions().ProfilePassword("guess"), false, true,
         "Could not login to receiver. Check username and password"},
        {"listing refused", ReceiverOptions().Ftp({"--fail", "NLST"}), false, true,
         "The receiver would not list its folder /etc/enigma2: 550 Listing refused."},
        {"connection lost", ReceiverOptions().Ftp({"--die-at-retr", "lamedb"}), false, true,
         "The connection to the receiver was lost while /etc/enigma2/lamedb was read: Connection closed gracefully."},
        {"receiver stops answering", ReceiverOptions().Ftp({"--hang-retr-of", "lamedb"}), false, true,
         "The receiver stopped answering while /etc/enigma2/lamedb was read: nothing came for 0.3 seconds."},
        {"no lamedb", {}, false, false, "The receiver holds no lamedb in /etc/enigma2: there is no set to load."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Receiver r(c.options);
        if (c.withLamedb)
            FillEnigma2(r);
        TY_PROFILES p = r.Profile(3);
        // Gives a port that nobody is listening on, for the case where nothing answers.
        RefusedPort refused;
        if (c.refusedPort)
            p.FtpPort = refused.port();
        Session.Profiles = {p};
        Session.SelectedProfile = 0;
        // One service and version 4 stand for the editor's set; after each failure both must be
        // unchanged.
        LoadedSet.Services.resize(1);
        SetEnigmaVer(4);
        StubUi messages;
        TForm_Network form(host, &messages);
        // Transfer folders go under program.path(), so the leftover check below can see them.
        form.Link().TransferSpace = program.path().string();
        // A 300 ms read timeout, matching the "0.3 seconds" in the hanging-receiver cause.
        form.Link().Timeouts.FtpRead = 300;
        form.show();
        Click(*form.BitBtn_FTP_Read);
        EXPECT_EQ(messages.Errors, std::vector<std::string>{failed + c.cause + unchanged});
        EXPECT_TRUE(form.isVisible()) << "the window stays open for another try";
        // An empty opened folder means the main window loaded nothing.
        EXPECT_EQ(host.OpenedDir, "");
        EXPECT_EQ(LoadedSet.Services.size(), 1u);
        EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
        EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        form.Close();
    }
}

TEST_F(LinkNetworkWindow, WriteWithoutReloadWhenUnchecked)
{
    Receiver r;
    FillEnigma2(r);
    TwoProfiles(r);
    LoadedSet.Services.resize(1);
    SetEnigmaVer(4);
    // The set has a TV list: the receiver's TV bouquets it does not name go.
    host.SaveFiles = {{"lamedb", "new"}, {"bouquets.tv", "#NAME tv\n"}};
    StubUi messages;
    TForm_Network form(host, &messages);
    form.show();
    // A click on the caption toggles the check box, as a click on the box does.
    Click(*form.CfCb_Reload); // on the caption
    EXPECT_FALSE(form.CfCb_Reload->Checked());
    ClickBox(*form.CfCb_Reload);
    EXPECT_TRUE(form.CfCb_Reload->Checked());
    Click(*form.CfCb_Reload);
    EXPECT_FALSE(form.CfCb_Reload->Checked());
    Click(*form.BitBtn_FTP_Write);
    // A write leaves the window open, but a successful read closes it.
    EXPECT_TRUE(form.isVisible()); // the window stays open after a write
    EXPECT_TRUE(messages.Errors.empty());
    // With reload unchecked, the receiver gets no web requests.
    EXPECT_TRUE(r.WebRequests().empty());
    EXPECT_FALSE(fs::exists(r.root / "etc/enigma2/userbouquet.old.tv"));
    EXPECT_TRUE(QString::fromStdString(form.Memo1->Text()).contains("userbouquet.old.tv -> Unused bouquet removed"));
    form.Close();
}

// A Write to an Enigma 1 profile converts the set: it asks what the Save
// button asks, with what the format loses, before the receiver is reached.
TEST_F(LinkNetworkWindow, WriteThatConvertsAsksWhatIsLostBeforeSending)
{
    Receiver r;
    const fs::path remote = r.root / "var/tuxbox/config/enigma/services";
    WriteText(remote, "old services");
    cftest::ScratchDir set;
    cftest::WriteDvbs2Set(set.path());
    // Loads a DVB-S2 set, whose version 4 the Enigma 1 profile has to convert.
    LoadTp(LoadedSet, (set / "lamedb").string());
    LoadChannel(LoadedSet, true, (set / "lamedb").string());
    ASSERT_EQ(LoadedSet.EnigmaVersion, 4);
    Session.Profiles = {r.Profile(1)};
    Session.SelectedProfile = 0;
    host.SaveFiles = {{"services", "new services"}};
    StubUi messages;
    TForm_Network form(host, &messages);
    form.show();
    // Reload is turned off so only the upload itself is checked.
    Click(*form.CfCb_Reload);
    ASSERT_FALSE(form.CfCb_Reload->Checked());

    // Declining the conversion question stops everything before a save or a connection.
    messages.Answer = false;
    Click(*form.BitBtn_FTP_Write);
    EXPECT_EQ(messages.Questions, std::vector<std::string>{cftest::Dvbs2SetToEnigma1Question});
    EXPECT_EQ(host.Saves, 0);
    EXPECT_TRUE(QString::fromStdString(form.Memo1->Text()).isEmpty()) << "never connected";
    EXPECT_EQ(ReadText(remote), "old services");

    messages.Answer = true;
    Click(*form.BitBtn_FTP_Write);
    // Agreeing asks once more and then saves once, at version 2.
    EXPECT_EQ(messages.Questions.size(), 2u);
    EXPECT_EQ(host.Saves, 1);
    EXPECT_EQ(host.SavedVersion, 2);
    EXPECT_EQ(ReadText(remote), "new services");
    EXPECT_TRUE(messages.Errors.empty());
    // The editor's set keeps version 4 after it was written in the Enigma 1 format.
    EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
    form.Close();
}

TEST_F(LinkNetworkWindow, QuestionsAndErrorsGoThroughTheMessageService)
{
    ReceiverOptions o;
    // A read-only bouquet folder, so the upload of lamedb is refused.
    o.ftpArgs = {"--readonly", "etc/enigma2"};
    Receiver r(o);
    FillEnigma2(r);
    TwoProfiles(r);
    LoadedSet.Services.resize(1);
    SetEnigmaVer(4);
    LoadedSet.Modified = true;
    host.SaveFiles = {{"lamedb", "new"}};
    TScriptedMessages scripted;
    // Any message that was not scripted fails the test, so only the two expected messages may
    // appear.
    scripted.Unscripted = TScriptedMessages::TUnscripted::Fail;
    TMessageServiceScope scope(scripted);
    TForm_Network form(host); // no messages of its own: the service answers
    form.show();

    // Answers "no" to the unsaved-changes question, so the read stops without connecting.
    scripted.Answer(mrNo);
    Click(*form.BitBtn_FTP_Read);
    ASSERT_EQ(scripted.Log().size(), 1u);
    EXPECT_EQ(scripted.Log()[0].Text, "Your changes have not been saved : Proceeed anyway ?");
    EXPECT_EQ(scripted.Log()[0].Type, mtConfirmation);
    EXPECT_TRUE(QString::fromStdString(form.Memo1->Text()).isEmpty()) << "never connected";

    // Answers the next message, the upload error, with Enter.
    scripted.PressEnter();
    Click(*form.BitBtn_FTP_Write);
    ASSERT_EQ(scripted.Log().size(), 2u);
    EXPECT_EQ(scripted.Log()[1].Text, "Please retry sending settings to your receiver\nYour receiver still holds its "
                                      "previous settings.\nThe receiver refused lamedb: 550 Not enough privileges.");
    EXPECT_EQ(scripted.Log()[1].Type, mtError);
    EXPECT_EQ(scripted.Log()[1].Buttons, TMsgDlgButtons{mbOK});
    // A failed write leaves the set marked as changed.
    EXPECT_TRUE(LoadedSet.Modified);
    form.Close();
}

TEST_F(LinkNetworkWindow, EscIsExit)
{
    Receiver r;
    TwoProfiles(r);
    StubUi messages;
    TForm_Network form(host, &messages);
    // Escape acts as Exit: the window closes with mrCancel and nothing is logged.
    PressKeysLater({Qt::Key_Escape});
    CloseModalsAfter(5000);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(QString::fromStdString(form.Memo1->Text()).isEmpty()) << "nothing was started";
}
