// The receiver link's questions and error boxes through the program's
// message dialogs, answered from a script as a user would.

#include "LinkFixture.h"

#include "controls/ScriptedMessages.h"
#include "link/NetworkMessages.h"

using cf::TScriptedMessages;

namespace {

// Writes a minimal lamedb and one bouquet into etc/enigma2, the folder a type 3 profile reads
// from.
void FillWithOneBouquet(const Receiver& r)
{
    WriteText(r.root / "etc/enigma2/lamedb", "eDVB services /4/\n");
    WriteText(r.root / "etc/enigma2/userbouquet.dbe00.tv", "#NAME Sport\n");
}

class LinkMessages : public LinkTestBase {
protected:
    void SetUp() override
    {
        LinkTestBase::SetUp();
        // Set to Fail for any dialog the test did not script, so an unexpected question or box
        // makes the test fail rather than being answered.
        messages.Unscripted = TScriptedMessages::TUnscripted::Fail;
    }
    static bool IsErrorBox(const TScriptedMessages::TEntry& e, const std::string& text)
    {
        return e.Kind == TScriptedMessages::TKind::Message && e.Type == cf::mtError &&
               e.Buttons == cf::TMsgDlgButtons{cf::mbOK} && e.Text == text;
    }

    TMessageNetworkUi dialogs;
    TScriptedMessages messages;
    // Declared after messages, so it is built after messages and destroyed before it.
    cf::TMessageServiceScope scope{messages};
};

} // namespace

TEST_F(LinkMessages, NoToTheUnsavedChangesQuestionReadsNothing)
{
    Receiver r;
    FillWithOneBouquet(r);
    auto link = MakeLink(r.Profile(3), nullptr, &dialogs);
    LoadedSet.Modified = true;

    // Answer 7 makes Read return false before any connection is made; the log checks show this
    // question was the only dialog.
    messages.Answer(7);
    EXPECT_FALSE(link->Read());
    ASSERT_EQ(messages.Log().size(), 1u);
    const auto& q = messages.Log()[0];
    EXPECT_EQ(q.Text, "Your changes have not been saved : Proceeed anyway ?");
    EXPECT_EQ(q.Type, cf::mtConfirmation);
    EXPECT_EQ(q.Buttons, (cf::TMsgDlgButtons{cf::mbYes, cf::mbNo}));
    EXPECT_TRUE(link->LogLines().empty()) << "never connected";
    EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";

    messages.PressEscape(); // Esc answers No
    EXPECT_FALSE(link->Read());
    EXPECT_TRUE(link->LogLines().empty());

    // Answered with 6, the same question lets Read go on and fetch lamedb into TempDir; ScriptDone
    // shows every scripted answer was used.
    messages.Answer(6);
    EXPECT_TRUE(link->Read());
    EXPECT_TRUE(fs::exists(fs::path(link->TempDir) / "lamedb"));
    EXPECT_TRUE(messages.ScriptDone());
}

TEST_F(LinkMessages, AFailedUploadEndsInTheRetryErrorBox)
{
    ReceiverOptions o;
    // etc/tuxbox is read-only, so the satellites.xml upload fails with 550 while the etc/enigma2
    // files could still go up.
    o.ftpArgs = {"--readonly", "etc/tuxbox"};
    Receiver r(o);
    FillWithOneBouquet(r);
    LoadedSet.Services.resize(1);
    SetEnigmaVer(4);
    host.SaveFiles = {{"lamedb", "new"}, {"satellites.xml", "<satellites/>"}};
    auto link = MakeLink(r.Profile(3), nullptr, &dialogs);
    // Enter closes the one dialog Write shows, the error box checked below.
    messages.PressEnter();
    EXPECT_FALSE(link->Write());
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_TRUE(IsErrorBox(messages.Log()[0], "Please retry sending settings to your receiver\nYour receiver still "
                                              "holds its previous settings.\nThe receiver refused satellites.xml: 550 "
                                              "Not enough privileges."))
        << messages.Log()[0].Text;
}

TEST_F(LinkMessages, ARefusedReloadEndsInTheRebootErrorBox)
{
    Receiver r;
    LoadedSet.Services.resize(1);
    SetEnigmaVer(2);
    host.SaveFiles = {{"services", "x"}, {"bouquets", "y"}};
    // A second receiver whose web peer expects another password: HTTP goes there while FTP stays
    // on r, so the upload succeeds and only the reload is refused.
    Receiver web401(ReceiverOptions().Password("other"));
    TY_PROFILES p = r.Profile(1);
    p.HttpPort = web401.web->port();
    auto link = MakeLink(p, nullptr, &dialogs);
    messages.PressEnter();
    EXPECT_FALSE(link->Write());
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_TRUE(IsErrorBox(messages.Log()[0], "Some errors occours sending reload command : reboot the receiver"))
        << messages.Log()[0].Text;
}
