// The folder drivers' questions and errors as the user meets them in the
// message dialogs: each answer scripted the way a user would give it, and
// what the drivers then do.

#include "folder_io/FolderTestSupport.h"

#include "controls/ScriptedMessages.h"
#include "app/folders/FolderMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace fs = std::filesystem;
using namespace cftest;
using cf::TScriptedMessages;

namespace {

class FolderMessages : public ::testing::Test {
protected:
    // Each test starts from a reset model with only the message-dialog driver installed, so loads
    // and saves ask and report through the scripted messages.
    void SetUp() override
    {
        ResetModel();
        SetFolderUi({nullptr, &dialogs, nullptr});
        // Any message not scripted beforehand fails the test, so each test scripts exactly the
        // answers it expects to be asked for.
        messages.Unscripted = TScriptedMessages::TUnscripted::Fail;
    }
    void TearDown() override
    {
        // Undoes SetUp so no driver or loaded set leaks into the next test.
        SetFolderUi({});
        ClearModel();
    }
    // Copies a fixture set into the scratch folder under name and returns the copy, so tests never
    // change the fixtures themselves.
    fs::path Copy(const std::string& fixture, const std::string& name)
    {
        fs::path dir = tmp / name;
        CopyTree(Fixture(fixture), dir);
        return dir;
    }
    // True for an error box offering only OK, the box used for refusals and error reports.
    static bool IsErrorBox(const TScriptedMessages::TEntry& e)
    {
        return e.Kind == TScriptedMessages::TKind::Message && e.Type == cf::mtError &&
               e.Buttons == cf::TMsgDlgButtons{cf::mbOK};
    }
    static bool IsYesNoQuestion(const TScriptedMessages::TEntry& e)
    {
        // True for a confirmation offering Yes and No, the shape of each question these drivers
        // ask.
        return e.Kind == TScriptedMessages::TKind::Message && e.Type == cf::mtConfirmation &&
               e.Buttons == (cf::TMsgDlgButtons{cf::mbYes, cf::mbNo});
    }

    cftest::ScratchDir tmp;
    TMessageFolderDialogs dialogs;
    TScriptedMessages messages;
    // Declared after messages, so it is destroyed first and the scripted service is never left
    // installed after it is gone.
    cf::TMessageServiceScope scope{messages};
};

} // namespace

TEST_F(FolderMessages, AFolderWithoutSettingsIsRefusedInTheErrorBox)
{
    fs::create_directory(tmp / "empty");
    // The folder holds only a services file: with neither bouquets nor lamedb the check names both
    // as not found.
    WriteBytes(tmp / "empty" / "services", "x\n"); // no bouquets, no lamedb
    LoadedSet.TheLoadDir = (tmp / "empty").string();
    // One Enter, for the one error box the check raises.
    messages.PressEnter();
    EXPECT_FALSE(VerFile());
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_EQ(messages.Log()[0].Text, "File(s) not found : cannot proceed\nFolder : " + (tmp / "empty").string() +
                                          "\nFiles looked for : lamedb, or services and bouquets"
                                          "\nNot found : lamedb, bouquets");
    EXPECT_TRUE(IsErrorBox(messages.Log()[0]));
    // Every scripted answer was used up.
    EXPECT_TRUE(messages.ScriptDone());
}

TEST_F(FolderMessages, TheErrorReportIsShownOnceWithItsExactText)
{
    messages.PressEnter();
    // The v2 set loses one service without a transponder; its report comes in one error box after
    // a successful load.
    ASSERT_TRUE(LoadFolder(Copy("v2", "in")));
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_TRUE(IsErrorBox(messages.Log()[0]));
    EXPECT_EQ(messages.Log()[0].Text, " Error report\n\n"
                                      "\n- Some channels in services not loaded (no tp reference) : Lost Channel (SID 0c00)"
                                      "\n\n Not everything could be loaded : the settings shown lack what "
                                      "the lines above name");
}

// The report's box tells at a glance whether anything is missing: the error
// box when the load lost part of the folder, the information box when it
// only names what was put right or what is usual, and no box for an
// Enigma 1 set without satellites.xml (Enigma 1 sets never hold one).
TEST_F(FolderMessages, TheReportIsAnErrorOnlyWhenSomethingWasLost)
{
    // One load per case: the fixture, a change to its copy, the expected box type and the report
    // text.
    struct Case {
        const char* what;
        std::string fixture;
        std::function<void(const fs::path&)> change;
        std::optional<cf::TMsgDlgType> box; // nullopt: no report
        std::string text;
    };
    // Builds a change that deletes one named file from the copied set.
    const auto without = [](const char* file) { return [file](const fs::path& d) { fs::remove(d / file); }; };
    const Case cases[] = {
        {"Enigma 1, a service lost", "v2", [](const fs::path&) {}, cf::mtError,
         " Error report\n\n\n- Some channels in services not loaded (no tp reference) : Lost Channel (SID 0c00)"
         "\n\n Not everything could be loaded : the settings shown lack what the lines above name"},
        {"Enigma 1, nothing lost", "v2",
         [](const fs::path& d) {
             std::string text = ReadBytes(d / "services");
             // Removes the Lost Channel record, its three lines, so every service has a
             // transponder and nothing is left to report.
             text.erase(text.find("0c00:"), std::string("0c00:00c00000:0009:0001:1:0\nLost Channel\np:Nobody\n").size());
             WriteBytes(d / "services", text);
         },
         std::nullopt, ""},
        {"Enigma 2 without satellites.xml", "v4", without("satellites.xml"), cf::mtInformation,
         " Error report\n\n\n- File <satellites.xml> not found : only the sat in settings willl be used"
         "\n\n All errors were fixed"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case copies into its own folder, in0, in1, in2, so earlier changes never leak into
        // later cases.
        const fs::path dir = Copy(c.fixture, "in" + std::to_string(n++));
        c.change(dir);
        messages.Clear();
        // Enter is scripted only when a box is expected; with unscripted messages failing, a
        // report in the no-box case fails the test.
        if (c.box)
            messages.PressEnter();
        // The load itself succeeds whatever the report says.
        ASSERT_TRUE(LoadFolder(dir));
        if (!c.box) {
            EXPECT_TRUE(messages.Log().empty());
            continue;
        }
        // Exactly one box, with OK only, of the expected type and text.
        ASSERT_EQ(messages.Log().size(), 1u);
        EXPECT_EQ(messages.Log()[0].Type, *c.box);
        EXPECT_EQ(messages.Log()[0].Buttons, cf::TMsgDlgButtons{cf::mbOK});
        EXPECT_EQ(messages.Log()[0].Text, c.text);
    }
}

TEST_F(FolderMessages, ACleanLoadShowsNothing)
{
    // The v4 fixture has every file and no fault: any message would fail the script.
    ASSERT_TRUE(LoadFolder(Copy("v4", "in")));
    EXPECT_TRUE(messages.Log().empty());
}

TEST_F(FolderMessages, NoToTheFormatQuestionWritesNothing)
{
    ASSERT_TRUE(LoadFolder(Copy("v4", "in")));
    fs::path out = Copy("v2", "out");
    const auto before = FolderContents(out);
    LoadedSet.Modified = true;
    Session.TheSaveDir = out.string();
    Session.SaveProfile = 0; // an Enigma 1 receiver, while an Enigma 2.4 set is loaded

    // The first reply, the No answer as the comments below show, refuses the format change:
    // nothing is written, and the loaded set keeps version 4 and its unsaved mark.
    messages.Answer(7);
    EXPECT_FALSE(SaveForProfile());
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_TRUE(IsYesNoQuestion(messages.Log()[0]));
    // Beneath the question, what the fixture has that an Enigma 1 set
    // cannot hold: its white list (one radio bouquet); transponders 0002
    // and 0003 are DVB-S2, 0002 has FEC 9/10.
    EXPECT_EQ(messages.Log()[0].Text, "Loaded file is ENIGMA 2.4\xC2\xA0" "but you are saving ENIGMA.Are you sure ?\n\n"
                                      "ENIGMA cannot hold all of this set:\n"
                                      "- White list entries, not written as ENIGMA has no white list : 1\n"
                                      "- DVB-S2 transponders written as DVB-S, without their system, modulation, "
                                      "roll-off and pilot : 2\n"
                                      "- FECs that ENIGMA cannot write, written as Auto : 1");
    EXPECT_EQ(FolderContents(out), before);
    EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
    EXPECT_TRUE(LoadedSet.Modified);

    // Esc on the question is No as well.
    messages.PressEscape();
    EXPECT_FALSE(SaveForProfile());
    EXPECT_EQ(FolderContents(out), before);

    // Yes writes the receiver's format.
    messages.Answer(6);
    EXPECT_TRUE(SaveForProfile());
    // After Yes the set takes the receiver's version 2 and counts as saved, with Enigma 1's
    // services file in place of lamedb.
    EXPECT_EQ(LoadedSet.EnigmaVersion, 2);
    EXPECT_FALSE(LoadedSet.Modified);
    EXPECT_TRUE(fs::exists(out / "services"));
    EXPECT_FALSE(fs::exists(out / "lamedb"));
    EXPECT_TRUE(messages.ScriptDone());
}

TEST_F(FolderMessages, SavingForTheLoadedFormatAsksNothing)
{
    const struct {
        int profile, loaded, written;
        const char* servicesFile;
    } cases[] = {
        {2, 4, 4, "lamedb"}, // Enigma 2.4 receiver
        {3, 5, 5, "services"}, // a type 4 receiver keeps the loaded version (QB-One, Enigma 1 names)
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh model, with the dialogs driver set again, and loads the
        // fixture matching its loaded version.
        ResetModel();
        SetFolderUi({nullptr, &dialogs, nullptr});
        ASSERT_TRUE(LoadFolder(Copy("v" + std::to_string(c.loaded), "in" + std::to_string(c.profile))));
        fs::path out = tmp / ("out" + std::to_string(c.profile));
        fs::create_directory(out);
        Session.TheSaveDir = out.string();
        Session.SaveProfile = c.profile;
        EXPECT_TRUE(SaveForProfile());
        EXPECT_EQ(LoadedSet.EnigmaVersion, c.written);
        EXPECT_TRUE(fs::exists(out / c.servicesFile));
    }
    // Across both cases no question or report was raised.
    EXPECT_TRUE(messages.Log().empty());
}

TEST_F(FolderMessages, NothingToSaveWithoutServices)
{
    fs::path out = tmp / "out";
    fs::create_directory(out);
    Session.TheSaveDir = out.string();
    Session.SaveProfile = 0;
    // A version is set but nothing is loaded: with no services the save stops before writing and
    // says nothing.
    SetEnigmaVer(4);
    EXPECT_FALSE(SaveForProfile());
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_TRUE(messages.Log().empty());
}

TEST_F(FolderMessages, AFailedSaveIsReportedAndTheVersionKept)
{
    ASSERT_TRUE(LoadFolder(Copy("v4", "in")));
    Session.TheSaveDir = (tmp / "gone").string();
    Session.SaveProfile = 1; // Enigma 2.3: the version would change for the save
    // Two replies in order: Yes to the format question, then Enter on the error box for the
    // missing folder.
    messages.Answer(6).PressEnter();
    EXPECT_FALSE(SaveForProfile());
    ASSERT_EQ(messages.Log().size(), 2u);
    EXPECT_TRUE(IsErrorBox(messages.Log()[1]));
    EXPECT_EQ(messages.Log()[1].Text, "The folder " + (tmp / "gone").string() + " does not exist : nothing was saved");
    // The failed save leaves the loaded version and its services file name as they were.
    EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
    EXPECT_EQ(LoadedSet.ServicesFileName, "lamedb");
}

TEST_F(FolderMessages, UnsavedChangesAreConfirmedBeforeTheyAreLost)
{
    // Nothing to lose: no question.
    LoadedSet.Modified = false;
    EXPECT_TRUE(ConfirmLosingChanges());
    EXPECT_TRUE(messages.Log().empty());

    LoadedSet.Modified = true;
    // Three replies consumed one per call: No and Esc both refuse, Yes accepts.
    messages.Answer(7).PressEscape().Answer(6);
    EXPECT_FALSE(ConfirmLosingChanges());
    EXPECT_FALSE(ConfirmLosingChanges());
    EXPECT_TRUE(ConfirmLosingChanges());
    ASSERT_EQ(messages.Log().size(), 3u);
    for (const auto& e : messages.Log()) {
        EXPECT_EQ(e.Text, "Your changes have not been saved : Proceeed anyway ?");
        EXPECT_TRUE(IsYesNoQuestion(e));
    }
    EXPECT_TRUE(LoadedSet.Modified) << "asking changes nothing";
}

TEST_F(FolderMessages, WithoutDialogsNothingIsAskedAndNothingLost)
{
    // With no dialogs installed, both confirmations refuse without asking.
    SetFolderUi({});
    LoadedSet.Modified = true;
    EXPECT_FALSE(ConfirmLosingChanges());
    SetEnigmaVer(4);
    EXPECT_FALSE(ConfirmSaveFormat(0));
    EXPECT_TRUE(messages.Log().empty());
}
