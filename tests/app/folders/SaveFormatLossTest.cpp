// Saving a set in another format than it was loaded in, through the Save
// button and the folder dialog: the question names what the written format
// cannot hold, and only Yes writes.

#include "app/DialogFixture.h"

#include "app/folders/Unit_SelDir.h"
#include "common/Dvbs2Set.h"

namespace fs = std::filesystem;
using namespace cf;
using cftest::DialogFixture;

namespace {

class SaveFormatLoss : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        cftest::WriteDvbs2Set(tmp / "dvbs2");
        TheLoadDir = (tmp / "dvbs2").string();
        ASSERT_TRUE(VerFile() && OpenFile());
        ASSERT_EQ(EnigmaVersion, 4);
        messages.Clear();
    }

    // The Save button; the folder dialog gets `folder` typed and `profile`
    // chosen with the arrow keys, then OK.
    void SaveWith(const fs::path& folder, const std::string& profile)
    {
        QTimer::singleShot(0, [&] {
            ActivateModal();
            TForm_SelDir& f = *Form_SelDir;
            f.Edir->SetText("");
            Type(f.Edir->NativeEdit(), folder.string());
            const auto& items = f.CB_Profile->Items();
            const auto at = std::find(items.begin(), items.end(), profile);
            ASSERT_NE(at, items.end()) << profile;
            f.CB_Profile->SetFocus();
            for (std::size_t i = 0; i < items.size(); ++i)
                Key(f.CB_Profile, Qt::Key_Up);
            for (auto i = items.begin(); i != at; ++i)
                Key(f.CB_Profile, Qt::Key_Down);
            EXPECT_EQ(f.CB_Profile->Text(), profile);
            Click(*f.BitBtn1);
        });
        Click(*m->BitBtn_Save);
    }

    static std::vector<std::string> Lines(const fs::path& file)
    {
        std::vector<std::string> lines;
        std::istringstream in(Read(file));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
            lines.push_back(l);
        }
        return lines;
    }
};

TEST_F(SaveFormatLoss, TheQuestionTellsWhatTheWrittenFormatLoses)
{
    const std::string nbsp = "\xC2\xA0";
    struct Case {
        std::string profile;
        std::string question; // "" for none
        bool yes;
        const char* written;  // the services file then in the folder, or nullptr
    };
    const Case cases[] = {
        {"Enigma 1 (Box 7000)", cftest::Dvbs2SetToEnigma1Question, false, nullptr},
        {"Enigma 1 (Box 7000)", cftest::Dvbs2SetToEnigma1Question, true, "services"},
        // Enigma 2.3 writes system, modulation and roll-off, and every FEC.
        {"Enigma 2.3 (Box 7025)", "Loaded file is ENIGMA 2.4" + nbsp + "but you are saving ENIGMA 2.3.Are you sure ?",
         false, nullptr},
        // The QB-One profile writes the loaded format: nothing is lost.
        {"Enigma 1 (Qbox-One)", "Loaded file is ENIGMA 2.4" + nbsp + "but you are saving ENIGMA QB-ONE.Are you sure ?",
         false, nullptr},
        {"Enigma 2.4 (Box 800)", "", false, "lamedb"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path folder = tmp / ("out" + std::to_string(n++));
        fs::create_directories(folder);
        messages.Clear();
        messages.Answer(mrYes); // all settings files in the folder will be deleted
        if (!c.question.empty())
            messages.Answer(c.yes ? mrYes : mrNo);
        SaveWith(folder, c.profile);
        std::vector<std::string> asked;
        for (const auto& e : messages.Log())
            asked.push_back(e.Text);
        std::vector<std::string> expected{"All settings file in the target directory will be deleted : Are you sure ? "};
        if (!c.question.empty())
            expected.push_back(c.question);
        EXPECT_EQ(asked, expected) << c.profile;
        EXPECT_EQ(fs::exists(folder / "services"), c.written && std::string(c.written) == "services") << c.profile;
        EXPECT_EQ(fs::exists(folder / "lamedb"), c.written && std::string(c.written) == "lamedb") << c.profile;
        EXPECT_EQ(EnigmaVersion, c.written && std::string(c.written) == "services" ? 2 : 4) << c.profile;
        SetEnigmaVer(4);
    }

    // What was told is what the Enigma 1 file holds: the three DVB-S2
    // transponders without their extras, 9/10 and 3/5 as Auto (0).
    const std::vector<std::string> services = Lines(tmp / "out1" / "services");
    const std::vector<std::string> lines = {
        "\ts 11778000:27500000:1:0:0192:2:", "\ts 11817000:27500000:1:3:0192:2:", "\ts 11856000:22000000:0:5:0192:2:",
        "\ts 11895000:27500000:0:0:0192:2:", "\ts 12012000:27500000:1:2:0192:2:"};
    for (const std::string& l : lines)
        EXPECT_NE(std::find(services.begin(), services.end(), l), services.end()) << l;
}

} // namespace
