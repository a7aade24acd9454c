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
        LoadedSet.TheLoadDir = (tmp / "dvbs2").string();
        ASSERT_TRUE(VerFile() && OpenFile());
        ASSERT_EQ(LoadedSet.EnigmaVersion, 4);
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

    // Every file the save left in `folder`, one text.
    static std::string AllFiles(const fs::path& folder)
    {
        std::string all;
        for (const auto& f : fs::directory_iterator(folder))
            all += f.path().filename().string() + "\n" + Read(f.path()) + "\n";
        return all;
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
        // Enigma 2.3 writes system, modulation and roll-off, and every FEC,
        // but no pilot: 0004's On is left to the receiver (0001 and 0002
        // have Auto, which is what a receiver takes for none).
        {"Enigma 2.3 (Box 7025)",
         "Loaded file is ENIGMA 2.4" + nbsp + "but you are saving ENIGMA 2.3.Are you sure ?\n\n"
         "ENIGMA 2.3 cannot hold all of this set:\n"
         "- DVB-S2 transponders written without their pilot (On or Off), left to the receiver : 1",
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
        EXPECT_EQ(LoadedSet.EnigmaVersion, c.written && std::string(c.written) == "services" ? 2 : 4) << c.profile;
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

// An Enigma 2.4 set with what neither older format holds whole, worked out
// by hand:
//
//   tsid  system  FEC   scan  pilot  further    lost in 2.3            lost in Enigma 1
//   0001  DVB-S2  9/10  0     On     -          pilot                  system...; FEC
//   0002  DVB-S2  3/4   1     Off    -          pilot; scan flags      system...; scan flags
//   0003  DVB-S   7/8   1     -      -          scan flags             scan flags
//   0004  DVB-S2  2/3   0     Auto   171:0:1    further fields         system...; further fields
//   0005  DVB-S   2/3   -     -      -          nothing                nothing
//
// and a white list of two entries (a service and a bouquet), and a bouquet
// holding two Enigma 2 streams beside a service.
void WriteLossSet(const fs::path& folder)
{
    fs::create_directories(folder);
    std::ofstream(folder / "lamedb", std::ios::binary) << "eDVB services /4/\n"
                                                          "transponders\n"
                                                          "00c00000:0001:0001\n"
                                                          "\ts 11778000:27500000:1:9:192:2:0:1:2:0:1\n"
                                                          "/\n"
                                                          "00c00000:0002:0001\n"
                                                          "\ts 11817000:27500000:1:3:192:2:1:1:1:0:0\n"
                                                          "/\n"
                                                          "00c00000:0003:0001\n"
                                                          "\ts 11856000:22000000:0:5:192:2:1\n"
                                                          "/\n"
                                                          "00c00000:0004:0001\n"
                                                          "\ts 11895000:27500000:0:2:192:2:0:1:2:0:2:171:0:1\n"
                                                          "/\n"
                                                          "00c00000:0005:0001\n"
                                                          "\ts 12012000:27500000:1:2:192:2:\n"
                                                          "/\n"
                                                          "end\n"
                                                          "services\n"
                                                          "0101:00c00000:0001:0001:25:0\n"
                                                          "One HD\n"
                                                          "p:Test\n"
                                                          "0102:00c00000:0002:0001:25:0\n"
                                                          "Two HD\n"
                                                          "p:Test\n"
                                                          "0103:00c00000:0003:0001:1:0\n"
                                                          "Three\n"
                                                          "p:Test\n"
                                                          "0104:00c00000:0004:0001:25:0\n"
                                                          "Four HD\n"
                                                          "p:Test\n"
                                                          "0105:00c00000:0005:0001:1:0\n"
                                                          "Five\n"
                                                          "p:Test\n"
                                                          "end\n";
    std::ofstream(folder / "bouquets.tv", std::ios::binary)
        << "#NAME User - bouquets (TV)\n"
           "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.web.tv\" ORDER BY bouquet\n";
    std::ofstream(folder / "userbouquet.web.tv", std::ios::binary)
        << "#NAME Web\n"
           "#SERVICE 1:0:19:101:1:1:C00000:0:0:0:\n"
           "#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//one.example/live.m3u8:Stream One\n"
           "#DESCRIPTION Stream One\n"
           "#SERVICE 5001:0:1:0:0:0:0:0:0:0:http%3a//two.example/live.m3u8:Stream Two\n"
           "#DESCRIPTION Stream Two\n";
    std::ofstream(folder / "satellites.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<satellites>\n"
           "\t<sat name=\"Astra 1 (19.2E)\" flags=\"0\" position=\"192\">\n"
           "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" polarization=\"1\" fec_inner=\"9\" />\n"
           "\t</sat>\n"
           "</satellites>\n";
    std::ofstream(folder / "whitelist", std::ios::binary)
        << "1:0:1:103:3:1:C00000:0:0:0:\n"
           "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.web.tv\" ORDER BY bouquet\n";
}

TEST_F(SaveFormatLoss, TheWhiteListPilotScanFlagsFurtherFieldsAndStreamsAreNamed)
{
    WriteLossSet(tmp / "loss");
    LoadedSet.TheLoadDir = (tmp / "loss").string();
    ASSERT_TRUE(VerFile() && OpenFile());
    ASSERT_EQ(LoadedSet.EnigmaVersion, 4);
    messages.Clear();
    const std::string nbsp = "\xC2\xA0";
    struct Case {
        std::string profile;
        std::string question;
        const char* services;       // the services file written on Yes
        std::vector<std::string> lines; // in it
        bool whiteList;             // a white list written
        bool streams;               // the stream entries written
    };
    const Case cases[] = {
        {"Enigma 2.3 (Box 7025)",
         "Loaded file is ENIGMA 2.4" + nbsp + "but you are saving ENIGMA 2.3.Are you sure ?\n\n"
         "ENIGMA 2.3 cannot hold all of this set:\n"
         "- DVB-S2 transponders written without their pilot (On or Off), left to the receiver : 2\n"
         "- Transponders written without their scan flags : 2\n"
         "- Transponders written without their further fields (stream id, PLS and the like) : 1",
         "lamedb",
         {"\ts 11778000:27500000:1:9:0192:2:1:2:0", "\ts 11817000:27500000:1:3:0192:2:1:1:0",
          "\ts 11856000:22000000:0:5:0192:2:", "\ts 11895000:27500000:0:2:0192:2:1:2:0",
          "\ts 12012000:27500000:1:2:0192:2:"},
         true, true},
        {"Enigma 1 (Box 7000)",
         "Loaded file is ENIGMA 2.4" + nbsp + "but you are saving ENIGMA.Are you sure ?\n\n"
         "ENIGMA cannot hold all of this set:\n"
         "- White list entries, not written as ENIGMA has no white list : 2\n"
         "- DVB-S2 transponders written as DVB-S, without their system, modulation, roll-off and pilot : 3\n"
         "- FECs that ENIGMA cannot write, written as Auto : 1\n"
         "- Transponders written without their scan flags : 2\n"
         "- Transponders written without their further fields (stream id, PLS and the like) : 1\n"
         "- Stream entries left out of the bouquets, as ENIGMA plays no Enigma 2 stream : 2",
         "services",
         {"\ts 11778000:27500000:1:0:0192:2:", "\ts 11817000:27500000:1:3:0192:2:",
          "\ts 11856000:22000000:0:5:0192:2:", "\ts 11895000:27500000:0:2:0192:2:",
          "\ts 12012000:27500000:1:2:0192:2:"},
         false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        // No first: nothing is written; then Yes.
        for (const bool yes : {false, true}) {
            const fs::path folder = tmp / ("loss" + std::to_string(n++));
            fs::create_directories(folder);
            messages.Clear();
            messages.Answer(mrYes); // all settings files in the folder will be deleted
            messages.Answer(yes ? mrYes : mrNo);
            SaveWith(folder, c.profile);
            ASSERT_EQ(messages.Log().size(), 2u);
            EXPECT_EQ(messages.Log()[1].Text, c.question);
            if (!yes) {
                EXPECT_TRUE(fs::is_empty(folder));
                continue;
            }
            const std::vector<std::string> written = Lines(folder / c.services);
            for (const std::string& l : c.lines)
                EXPECT_NE(std::find(written.begin(), written.end(), l), written.end()) << l;
            EXPECT_EQ(fs::exists(folder / "whitelist"), c.whiteList);
            const std::string all = AllFiles(folder);
            EXPECT_EQ(all.find("http%3a//one.example") != std::string::npos, c.streams);
            EXPECT_EQ(all.find("http%3a//two.example") != std::string::npos, c.streams);
            EXPECT_NE(all.find("1:0:19:0101:0001:0001:00C00000:0:0:0:"), std::string::npos) << "the service entry stays";
        }
        // The next profile is asked about the set as loaded.
        LoadedSet.TheLoadDir = (tmp / "loss").string();
        ASSERT_TRUE(VerFile() && OpenFile());
        messages.Clear();
    }
}

} // namespace
