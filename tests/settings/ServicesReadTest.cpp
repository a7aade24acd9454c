// Reading services files as receivers and other tools write them, and
// damaged ones.

#include "SettingsTestUtil.h"

#include "settings/ServicesFile.h"
#include "settings/TextFile.h"

#include <functional>

using namespace cftest;

namespace {

class ServicesRead : public ModelTest {
protected:
    // Writes `text` as the services file and loads it into the globals.
    void Load(const std::string& text, const std::string& name = "lamedb")
    {
        path_ = (dir_ / name).string();
        WriteBytes(path_, text);
        LoadTp(LoadedSet, path_);
        LoadChannel(LoadedSet, true, path_);
    }
    std::string SaveAndRead()
    {
        Session.TheSaveDir = (dir_ / "out").string();
        std::filesystem::create_directories(Session.TheSaveDir);
        SaveService(LoadedSet, Session.TheSaveDir, SaveProfileType());
        return ReadBytes(std::filesystem::path(Session.TheSaveDir) / LoadedSet.ServicesFileName);
    }
    cftest::ScratchDir dir_;
    std::string path_;
};

const std::string kReceiverV4 =
    "eDVB services /4/\n"
    "transponders\n"
    "011a0000:07d1:0002\n"
    "\ts 11719000:29500000:0:3:282:2:0:1:1:1\n"
    "/\n"
    "011a0000:07d4:0002\n"
    "\ts 11778000:27500000:1:2:282:2:0\n"
    "/\n"
    "00c00000:0441:0001\n"
    "\ts 12515000:22000000:0:4:192:2:0:1:2:0:2:-1:0:1\n"
    "/\n"
    "end\n"
    "services\n"
    "0ede:011a0000:07d1:0002:25:0\n"
    "MTV Live HD\n"
    "p:BSkyB,c:000202,c:030202,c:040296,c:050001\n"
    "0009:011a0000:07d4:0002:1:0:0\n"
    "Nickelodeon\n"
    "p:Cyfrowy Polsat S.A.,C:0000,f:40\n"
    "0109:00c00000:0441:0001:1:0\n"
    "\xC2\x86" "България\xC2\x87 24\n"
    "p:VIVACOM\n"
    "end\n"
    "Editor:SomeOtherTool\n";

} // namespace

TEST_F(ServicesRead, ReceiverLinesAreReadAndWrittenBackAsRead)
{
    Load(kReceiverV4);
    ASSERT_EQ(LoadedSet.Transponders.size(), 3u);
    const auto& t0 = LoadedSet.Transponders[0];
    EXPECT_EQ(t0.Key, "011A000007D10002");
    EXPECT_EQ(t0.Position, "028.2E");
    EXPECT_EQ(t0.Inversion, 2);
    EXPECT_EQ(t0.ScanFlags, 0);
    EXPECT_EQ(t0.System, 1);
    EXPECT_EQ(t0.Modulation, 1);
    EXPECT_EQ(t0.RollOff, 1);
    EXPECT_EQ(t0.Pilot, 0);
    EXPECT_EQ(LoadedSet.Transponders[2].Pilot, 2);
    EXPECT_EQ(LoadedSet.Transponders[2].ExtraFields, "-1:0:1");

    ASSERT_EQ(LoadedSet.Services.size(), 3u);
    EXPECT_EQ(LoadedSet.Services[0].Key, "0EDE011A000007D1000225");
    EXPECT_EQ(LoadedSet.Services[0].Pids, (decltype(TY_ENIG_CH::Pids){"0202", "", "", "0202", "0296"}));
    EXPECT_EQ(LoadedSet.Services[0].ExtraData, ARR_OF_STRING{"c:050001"});
    EXPECT_EQ(LoadedSet.Services[1].Provider, "Cyfrowy Polsat S.A.");
    EXPECT_EQ(LoadedSet.Services[1].Flags, 0x40);
    EXPECT_EQ(LoadedSet.Services[1].ExtraData, ARR_OF_STRING{"C:0000"});
    EXPECT_EQ(LoadedSet.Services[2].Name, "\xC2\x86" "България\xC2\x87 24"); // bytes as read, emphasis codes included
    EXPECT_EQ(LoadedSet.ServiceCounter, 203);

    // Unknown transponder fields, the v4 scan flags of a DVB-S transponder,
    // a DVB-S2 line without pilot and unknown service fields all survive.
    const std::string expected =
        "eDVB services /4/\n"
        "transponders\n"
        "011A0000:07D1:0002\n"
        "\ts 11719000:29500000:0:3:0282:2:0:1:1:1\n"
        "/\n"
        "011A0000:07D4:0002\n"
        "\ts 11778000:27500000:1:2:0282:2:0\n"
        "/\n"
        "00C00000:0441:0001\n"
        "\ts 12515000:22000000:0:4:0192:2:0:1:2:0:2:-1:0:1\n"
        "/\n"
        "end\n"
        "services\n"
        "0EDE:011A0000:07D1:0002:25:200\n"
        "MTV Live HD\n"
        "p:BSkyB,c:000202,c:030202,c:040296,c:050001\n"
        "0009:011A0000:07D4:0002:1:0:0\n" // a field after the number, which the receiver passes over
        "Nickelodeon\n"
        "p:Cyfrowy Polsat S.A.,C:0000,f:0040\n"
        "0109:00C00000:0441:0001:1:202\n"
        "\xC2\x86" "България\xC2\x87 24\n"
        "p:VIVACOM\n"
        "end\n"
        "Powered by Kestro - www.chanforge.org\n";
    EXPECT_EQ(SaveAndRead(), expected);
}

TEST_F(ServicesRead, EmptyTrailingFieldsSurvive)
{
    Load("eDVB services /4/\ntransponders\n00c00000:0441:0001\n\ts 12515000:22000000:0:4:192:2:0:1:2:0:2:7::\n/\n"
         "end\nservices\n0001:00c00000:0441:0001:1:0\nA\np:P\nend\n");
    ASSERT_EQ(LoadedSet.Transponders.size(), 1u);
    EXPECT_EQ(LoadedSet.Transponders[0].ExtraFields, "7:");
    EXPECT_NE(SaveAndRead().find("\ts 12515000:22000000:0:4:0192:2:0:1:2:0:2:7::\n"), std::string::npos);
}

TEST_F(ServicesRead, ControlBytesAtTheEndOfKeptFieldsComeBack)
{
    // The unknown fields after the five known ones, as read from the line,
    // and the line's end as written: closed with ":" whenever the field's
    // last byte would otherwise be trimmed off the line on reading.
    struct Case {
        std::string written, kept, saved;
    };
    const Case cases[] = {
        {"X\x05:", "X\x05", "X\x05:"},
        {"-1:\x01\x02:", "-1:\x01\x02", "-1:\x01\x02:"},
        {"\x7f" "A\x1f:", "\x7f" "A\x1f", "\x7f" "A\x1f:"},
        {"\x05X", "\x05X", "\x05X"},
        {"Y\t:", "Y\t", "Y\t:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        ClearModel();
        SetEnigmaVer(4);
        Load("eDVB services /4/\ntransponders\n00c00000:0441:0001\n\ts 12515000:22000000:0:4:192:2:0:1:2:0:2:" +
             c.written + "\n/\nend\nservices\n0001:00c00000:0441:0001:1:0\nA\np:P\nend\n");
        ASSERT_EQ(LoadedSet.Transponders.size(), 1u);
        EXPECT_EQ(LoadedSet.Transponders[0].ExtraFields, c.kept);
        const std::string saved = SaveAndRead();
        EXPECT_NE(saved.find("\ts 12515000:22000000:0:4:0192:2:0:1:2:0:2:" + c.saved + "\n"), std::string::npos)
            << saved;
        // And read back, the field is the same.
        ClearModel();
        Load(saved);
        ASSERT_EQ(LoadedSet.Transponders.size(), 1u);
        EXPECT_EQ(LoadedSet.Transponders[0].ExtraFields, c.kept);
    }
}

TEST_F(ServicesRead, EditedExtrasFollowTheVersionRule)
{
    Load(kReceiverV4);
    LoadedSet.Transponders[1].System = 1;  // DVB-S made DVB-S2: all five fields
    LoadedSet.Transponders[0].Pilot = 1;   // a field the line lacked is now needed
    const std::string out = SaveAndRead();
    EXPECT_NE(out.find("\ts 11778000:27500000:1:2:0282:2:0:1:0:0:0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\ts 11719000:29500000:0:3:0282:2:0:1:1:1:1\n"), std::string::npos) << out;
}

TEST_F(ServicesRead, ExtrasOfAnotherVersionAreNotCarriedOver)
{
    Load(kReceiverV4);
    SetEnigmaVer(3);
    const std::string out = SaveAndRead();
    EXPECT_NE(out.find("\ts 11719000:29500000:0:3:0282:2:1:1:1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\ts 11778000:27500000:1:2:0282:2:\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\ts 12515000:22000000:0:4:0192:2:1:2:0\n"), std::string::npos) << out;
}

TEST_F(ServicesRead, CrLfLinesAreAccepted)
{
    std::string crlf;
    for (char c : kReceiverV4) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    Load(crlf);
    EXPECT_EQ(LoadedSet.Transponders.size(), 3u);
    ASSERT_EQ(LoadedSet.Services.size(), 3u);
    EXPECT_EQ(LoadedSet.Services[0].Name, "MTV Live HD");
    EXPECT_EQ(LoadedSet.Services[1].Flags, 0x40);
    EXPECT_EQ(LoadedSet.Transponders[2].ExtraFields, "-1:0:1");
    EXPECT_EQ(LoadedSet.ErrorReport, "");
    EXPECT_EQ(SaveAndRead().find('\r'), std::string::npos);

    // A file converted to CR LF twice still reads the same.
    ClearModel();
    std::string twice;
    for (char c : crlf) {
        if (c == '\n')
            twice += '\r';
        twice += c;
    }
    Load(twice);
    ASSERT_EQ(LoadedSet.Services.size(), 3u);
    EXPECT_EQ(LoadedSet.Services[2].Provider, "VIVACOM");
    EXPECT_EQ(LoadedSet.Services[0].Name, "MTV Live HD");
}

// Transponder entries as receivers write them and in the odd forms other
// tools and hand edits leave: each is read by the same rules (fields
// zero-padded or cut to their width and upper-cased, blanks and line ends
// trimmed, a leading ":" dropped, the last four position digits kept).
TEST_F(ServicesRead, TransponderEntriesInOddFormsAreReadByTheSameRules)
{
    struct Case {
        std::string entry;
        std::string key, kind, frequency, polarisation, position, positionField;
        std::int32_t inversion, system, extrasRead;
        std::string extraFields;
    };
    const Case cases[] = {
        {"00C00000:0001:0001\n\ts 11778000:27500000:1:3:192:2:0:1:2:0:2\n/\n", "00C0000000010001", "S", "11778000",
         "1", "019.2E", "", 2, 1, 5, ""},
        {"00c0abcd:0a0b:00ff\n\tS 11778000:27500000:0:2:-300:0\n/\n", "00C0ABCD0A0B00FF", "S", "11778000", "0",
         "030.0W", "", 0, 0, 0, ""},
        {"c00000:8:1\n\ts 11778000:27500000:1:3:192:2:0\n/\n", "00C0000000080001", "S", "11778000", "1", "019.2E",
         "", 2, 0, 1, ""},
        {"0000c00000:00008:00001\n\ts 11778000:27500000:1:3:192:2:0\n/\n", "00C0000000080001", "S", "11778000", "1",
         "019.2E", "", 2, 0, 1, ""},
        {"00c00000:0002:0001\r\n\ts 11778000:27500000:1:3:192:2:0\r\n/\r\n", "00C0000000020001", "S", "11778000", "1",
         "019.2E", "", 2, 0, 1, ""},
        {"00c00000:0003:0001\n  s  11778000:27500000:1:3:192:2:  \n/\n", "00C0000000030001", "S", "11778000", "1",
         "019.2E", "", 2, 0, 0, ""},
        {"00c00000:0004:0001\n\ts11778000:27500000:1:3:192:2\n/\n", "00C0000000040001", "S", "11778000", "1",
         "019.2E", "", 2, 0, 0, ""},
        {"00c00000:0005:0001\n\ts 011778000:027500000:01:03:00192:02:00:01\n/\n", "00C0000000050001", "S",
         "011778000", "1", "019.2E", "", 2, 1, 2, ""},
        // The receiver's scan stops at once at a ":" where a number should
        // be: nothing is read, and the line is kept as read.
        {"00c00000:0006:0001\n\ts :11778000:27500000:1:3:12345:2:0\n/\n", "00C0000000060001", "S", "", "",
         "000.0E", "", 0, 0, 0, ""},
        {"ffff0000:0007:0001\n\tc 346000000:6900000:0:3:4:2:0\n/\n", "FFFF000000070001", "C", "346000000", "0",
         "Cable", "4", 2, 0, 1, ""},
        {"eeee0000:0008:0001\n\tt 474000000:0:5:5:3:1:4:4:2:0:1:0\n/\n", "EEEE000000080001", "T", "474000000", "5",
         "Terrestrial", "3", 1, 4, 5, "0"},
        // A sign without its digits: the scan stops after the FEC.
        {"00c00000:0009:0001\n\ts 11778000:27500000:1:3:- 192:2:0:1:2:0:2:X:\n/\n", "00C0000000090001", "S",
         "11778000", "1", "000.0E", "", 0, 0, 0, ""},
        // Data lines of 64 and 65 characters.
        {"00c00000:000a:0001\n\ts 11778000:27500000:1:3:192:2:0:1:2:0:2:" + std::string(24, 'X') + "\n/\n",
         "00C00000000A0001", "S", "11778000", "1", "019.2E", "", 2, 1, 5, std::string(24, 'X')},
        {"00c00000:000b:0001\n\ts 11778000:27500000:1:3:192:2:0:1:2:0:2:" + std::string(25, 'X') + "\n/\n",
         "00C00000000B0001", "S", "11778000", "1", "019.2E", "", 2, 1, 5, std::string(25, 'X')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ClearModel();
        SetEnigmaVer(4);
        Load("eDVB services /4/\ntransponders\n" + c.entry + "end\nservices\nend\n");
        EXPECT_EQ(LoadedSet.ErrorReport, "");
        ASSERT_EQ(LoadedSet.Transponders.size(), 1u);
        const TY_ENIG_TP& tp = LoadedSet.Transponders[0];
        EXPECT_EQ(tp.Key, c.key);
        EXPECT_EQ(tp.Namespace + tp.Tsid + tp.Onid, c.key);
        EXPECT_EQ(tp.Kind, c.kind);
        EXPECT_EQ(tp.Frequency, c.frequency);
        EXPECT_EQ(tp.Polarisation, c.polarisation);
        EXPECT_EQ(tp.Position, c.position);
        EXPECT_EQ(tp.PositionField, c.positionField);
        EXPECT_EQ(tp.Inversion, c.inversion);
        EXPECT_EQ(tp.System, c.system);
        EXPECT_EQ(tp.ExtrasVersion, 4);
        EXPECT_EQ(tp.ExtrasRead, c.extrasRead);
        EXPECT_EQ(tp.ExtraFields, c.extraFields);
    }
}

TEST_F(ServicesRead, ANameOfEmphasisCodesOnlyIsKeptAsRead)
{
    // U+0086 is the DVB emphasis-on code: a name, not a nameless service.
    Load("eDVB services /4/\ntransponders\n00c00000:0441:0001\n\ts 12515000:22000000:0:4:192:2:0\n/\nend\n"
         "services\n0109:00c00000:0441:0001:1:0\n\xC2\x86\np:P\nend\n");
    ASSERT_EQ(LoadedSet.Services.size(), 1u);
    EXPECT_FALSE(LoadedSet.Services[0].Unnamed);
    EXPECT_EQ(LoadedSet.Services[0].Name, "\xC2\x86");
    EXPECT_NE(SaveAndRead().find("0109:00C00000:0441:0001:1:200\n\xC2\x86\np:P\n"), std::string::npos);
}

TEST_F(ServicesRead, TagsCountOnlyAtTheStartOfAField)
{
    Load("eDVB services /3/\ntransponders\n00c00000:0001:0001\n\ts 11778000:27500000:1:3:192:2:\n/\nend\n"
         "services\n0001:00c00000:0001:0001:2:0\nRap c:01 Radio\np:Top f:zz c:0199 p:x,c:010044\nend\n");
    ASSERT_EQ(LoadedSet.Services.size(), 1u);
    EXPECT_EQ(LoadedSet.Services[0].Provider, "Top f:zz c:0199 p:x");
    EXPECT_EQ(LoadedSet.Services[0].Pids[PID_AUDIO], "0044");
    EXPECT_EQ(LoadedSet.Services[0].Flags, 0);
    EXPECT_EQ(LoadedSet.ErrorReport, "");
}

TEST_F(ServicesRead, SymbolRate800000IsTerrestrialOnlyForQbOne)
{
    const std::string body = "transponders\n00c00000:0001:0001\n\ts 486000000:800000:0:0:3:0:\n/\nend\n"
                             "services\n0001:00c00000:0001:0001:1:0\nT1\np:\nend\n";
    Load("eDVB services /4/\n" + body);
    ASSERT_EQ(LoadedSet.Transponders.size(), 1u);
    EXPECT_EQ(LoadedSet.Transponders[0].Kind, "S");
    EXPECT_EQ(LoadedSet.Transponders[0].Frequency, "486000000");
    EXPECT_EQ(LoadedSet.Transponders[0].Position, "000.3E");

    LoadedSet.Transponders.clear();
    LoadedSet.Services.clear();
    SetEnigmaVer(2);
    Load("eDVB services /5/\n" + body, "services");
    ASSERT_EQ(LoadedSet.Transponders.size(), 1u);
    EXPECT_EQ(LoadedSet.Transponders[0].Kind, "t");
    EXPECT_EQ(LoadedSet.Transponders[0].Frequency, "474000000");
    EXPECT_EQ(LoadedSet.Transponders[0].Position, "Terrestrial");
}

// The key fields of a reference line as the settings splitter reads them:
// short fields zero-padded, leading zeros past the width dropped, a service
// id longer than four digits cut to its rightmost four, any case; the
// service's key is made of what was read. A TSID longer than four digits
// is no transponder's of the file: cut, it would be another's.
TEST_F(ServicesRead, ReferenceFieldsArePaddedCutAndUpperCased)
{
    Load("eDVB services /4/\ntransponders\n011a0000:07d1:0002\n\ts 11719000:29500000:0:3:282:2:0\n/\nend\n"
         "services\n"
         "ede:11a0000:7d1:2:25:0\nA\np:P\n"
         "10ede:0011a0000:007d1:00002:1:0\nB\np:P\n"
         ":0EDE:011A0000:07D1:0002:2\nC\np:P\n"
         "0ede:011a0000:07d1:0x02:1:0\nD\np:P\n"
         "0ede:011a0000:07d1:0002:2147483647:0\nE\np:P\n"
         "0ede:011a0000:07d1:0002:-2147483648:0\nF\np:P\n"
         "aBcF:011a0000:07d1:0002:1:0\nG\np:P\n"
         "0ede:011a0000:107d1:0002:1:0\nH\np:P\n"
         "end\n");
    ASSERT_EQ(LoadedSet.Services.size(), 6u);
    EXPECT_EQ(LoadedSet.Services[0].Sid, "0EDE");
    EXPECT_EQ(LoadedSet.Services[0].Key, "0EDE011A000007D1000225");
    EXPECT_EQ(LoadedSet.Services[1].Key, "0EDE011A000007D100021");
    EXPECT_EQ(LoadedSet.Services[2].Key, "0EDE011A000007D100022");
    // The widest types: the key is never cut.
    EXPECT_EQ(LoadedSet.Services[3].Key, "0EDE011A000007D100022147483647");
    EXPECT_EQ(LoadedSet.Services[4].Key, "0EDE011A000007D10002-2147483648");
    EXPECT_EQ(LoadedSet.Services[4].ServiceType, INT32_MIN);
    EXPECT_EQ(LoadedSet.Services[3].Sid, "0EDE");
    EXPECT_EQ(LoadedSet.Services[5].Sid, "ABCF");
    EXPECT_EQ(LoadedSet.Services[5].Key, "ABCF011A000007D100021");
    for (const auto& s : LoadedSet.Services)
        EXPECT_EQ(s.TpIndex, 0);
    EXPECT_EQ(LoadedSet.ErrorReport,
              "\n- Channel <0ede:011a0000:07d1:0x02:1:0> in services file not loaded (bad number)"
              "\n- Some channels in services not loaded (no tp reference) : H (SID 0ede)");
}

TEST_F(ServicesRead, TypesAndFlagsAreReadInEveryFormTheNumberRulesAccept)
{
    Load("eDVB services /4/\ntransponders\n011a0000:07d1:0002\n\ts 11719000:29500000:0:3:282:2:0\n/\nend\n"
         "services\n"
         "0001:011a0000:07d1:0002:0025:0\nA\np:P,f:000000040\n"
         "0002:011a0000:07d1:0002:+25:0\nB\np:P,f: 40 \n"
         "0003:011a0000:07d1:0002:12345:0\nC\np:P,f:FFFFFFFF\n"
         "0004:011a0000:07d1:0002:7\nD\np:P,f:a\n"
         "0005:011a0000:07d1:0002: 25:0\nE\np:P\n"      // a blank: no number
         "0006:011a0000:07d1:0002:25:0\nF\np:P,f:1FFFFFFFF\n" // more than 32 bits
         "0007:011a0000:07d1:0002:25:0\nG\np:P,f:\n"    // no digits
         "end\n");
    struct Expected {
        const char* name;
        std::int32_t type;
        std::int32_t flags;
    };
    // As the receiver reads them: a type after a blank is a number ("%d"),
    // flags the hex digits a field begins with ("%x", more than 32 bits cut
    // to their low 32), none from a field without digits.
    const Expected expected[] = {{"A", 25, 0x40}, {"B", 25, 0x40}, {"C", 12345, -1}, {"D", 7, 0xA},
                                 {"E", 25, 0},    {"F", 25, -1},   {"G", 25, 0}};
    ASSERT_EQ(LoadedSet.Services.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(LoadedSet.Services[i].Name, expected[i].name);
        EXPECT_EQ(LoadedSet.Services[i].ServiceType, expected[i].type) << expected[i].name;
        EXPECT_EQ(LoadedSet.Services[i].Flags, expected[i].flags) << expected[i].name;
    }
    EXPECT_EQ(LoadedSet.Services[2].Key, "0003011A000007D1000212345");
    // Flags of other text stay as read beside the number read from them.
    EXPECT_EQ(LoadedSet.Services[5].ExtraData.Joined(), "f:1FFFFFFFF");
    EXPECT_EQ(LoadedSet.Services[6].ExtraData.Joined(), "f:");
    EXPECT_EQ(LoadedSet.ErrorReport, "");
}

TEST_F(ServicesRead, AServiceWithADamagedDataLineLeavesNothingInTheNext)
{
    // The first service's provider and PIDs are read before its PID of
    // other text is found, which stays as read; none of them may reach the
    // service loaded after it.
    Load("eDVB services /4/\ntransponders\n011a0000:07d1:0002\n\ts 11719000:29500000:0:3:282:2:0\n/\nend\n"
         "services\n"
         "0001:011a0000:07d1:0002:1:0\nBad\np:Old,c:000100,c:010200,C:0d05,f:4,c:03zz\n"
         "0002:011a0000:07d1:0002:1:0\nGood\np:,c:020300\n"
         "end\n");
    ASSERT_EQ(LoadedSet.Services.size(), 2u);
    EXPECT_EQ(LoadedSet.Services[0].Pids[3], "");
    EXPECT_EQ(LoadedSet.Services[0].ExtraData.Joined(), "C:0d05,c:03zz");
    const TY_ENIG_CH& ch = LoadedSet.Services[1];
    EXPECT_EQ(ch.Name, "Good");
    EXPECT_EQ(ch.Provider, "");
    EXPECT_EQ(ch.Pids[0], "");
    EXPECT_EQ(ch.Pids[1], "");
    EXPECT_EQ(ch.Pids[2], "0300");
    EXPECT_EQ(ch.Flags, 0);
    EXPECT_TRUE(ch.ExtraData.empty());
    EXPECT_EQ(ch.Number, 201);
}

// Services of several transponders in any order, data lines longer than
// one scanned block, fields the editor does not read between those it does.
TEST_F(ServicesRead, FieldsAreSortedOutWhereverTheyStand)
{
    Load("eDVB services /4/\ntransponders\n"
         "011a0000:07d1:0002\n\ts 11719000:29500000:0:3:282:2:0\n/\n"
         "00c00000:0441:0001\n\ts 12515000:22000000:0:4:192:2:0\n/\n"
         "end\nservices\n"
         "0001:011a0000:07d1:0002:1:0\nA\n"
         "p:P,c:000100,X:1,c:010200,,Y:2,c:050001,C:0d05,C:1830,C:0500,C:0600,C:0700,f:4\n"
         "0002:00c00000:0441:0001:1:0\nB\nc:030300,Z:9,p:Q\n"
         "0003:011a0000:07d1:0002:1:0\nC\np:R,Z:1,Z:2\n"
         "end\n");
    ASSERT_EQ(LoadedSet.Services.size(), 3u);
    EXPECT_EQ(LoadedSet.Services[0].TpIndex, 0);
    EXPECT_EQ(LoadedSet.Services[0].Pids[PID_VIDEO], "0100");
    EXPECT_EQ(LoadedSet.Services[0].Pids[PID_AUDIO], "0200");
    EXPECT_EQ(LoadedSet.Services[0].Flags, 4);
    EXPECT_EQ(LoadedSet.Services[0].ExtraData.Joined(), "X:1,Y:2,c:050001,C:0d05,C:1830,C:0500,C:0600,C:0700");
    EXPECT_EQ(LoadedSet.Services[1].TpIndex, 1);
    EXPECT_EQ(LoadedSet.Services[1].Provider, "Q");
    EXPECT_EQ(LoadedSet.Services[1].Pids[PID_PCR], "0300");
    EXPECT_EQ(LoadedSet.Services[1].ExtraData.Joined(), "Z:9");
    EXPECT_EQ(LoadedSet.Services[2].TpIndex, 0);
    EXPECT_EQ(LoadedSet.Services[2].ExtraData.Joined(), "Z:1,Z:2");
    // Written back in the writer's order (provider, PIDs, kept fields, flags)
    // and its upper-case references.
    const std::string saved = SaveAndRead();
    EXPECT_EQ(saved.substr(saved.find("services\n")),
              "services\n"
              "0001:011A0000:07D1:0002:1:200\nA\n"
              "p:P,c:000100,c:010200,X:1,Y:2,c:050001,C:0d05,C:1830,C:0500,C:0600,C:0700,f:0004\n"
              "0002:00C00000:0441:0001:1:201\nB\np:Q,c:030300,Z:9\n"
              "0003:011A0000:07D1:0002:1:202\nC\np:R,Z:1,Z:2\n"
              "end\n" + ServicesFooter + "\n");
}

// A data line gives the same service whether it stands among others or
// is the last of the file: lines of the receivers' shape and lines of
// every other shape, each read once before further services and once at
// the end of the section.
TEST_F(ServicesRead, DataLinesReadTheSameBeforeFurtherServicesAndAtTheEnd)
{
    struct Case {
        const char* line;
        bool loads;
        const char* provider;
        const char* pids[PID_COUNT];
        std::int32_t flags;
        const char* extras;
    };
    const std::string longProvider = "A provider name longer than any kept in place";
    const std::string longExtras = "X:" + std::string(40, 'x');
    const std::string lineLongProvider = "p:" + longProvider + ",c:000100";
    const std::string lineLongExtras = "p:P," + longExtras + ",f:4";
    const Case cases[] = {
        {"p:BSkyB,c:000202,c:030202,c:040296,c:050001", true, "BSkyB", {"0202", "", "", "0202", "0296"}, 0,
         "c:050001"},
        {"p:Cyfrowy Polsat S.A.,C:0000,f:40", true, "Cyfrowy Polsat S.A.", {}, 0x40, "C:0000"},
        {"p:P,c:000100,X:1,c:010200,,Y:2,c:050001,C:0d05,f:4", true, "P", {"0100", "0200"}, 4,
         "X:1,Y:2,c:050001,C:0d05"},
        {"p:,c:020300", true, "", {"", "", "0300"}, 0, ""},
        {"p:Top f:zz c:0199 p:x,c:010044", true, "Top f:zz c:0199 p:x", {"", "0044"}, 0, ""},
        {"p:P,f:40,C:0d05", true, "P", {}, 0x40, "C:0d05"},
        // More digits than four: kept as read, the receiver reads them all.
        {"p:P,c:0001,c:01123456", true, "P", {"01"}, 0, "c:01123456"},
        {"p:P,c:000100,c:000200", true, "P", {"0200"}, 0, ""},
        {"p:P,C:0d05,c:000100", true, "P", {"0100"}, 0, "C:0d05"},
        {"p:P,", true, "P", {}, 0, ""},
        {"p:P,X:1,,Y:2", true, "P", {}, 0, "X:1,Y:2"},
        {"p:P,c:04abcd,f:ffffffff", true, "P", {"", "", "", "", "abcd"}, -1, ""},
        {"p:P,c:00010,f:4", true, "P", {"010"}, 4, ""},
        {"c:000100,p:Q", true, "Q", {"0100"}, 0, ""},
        {"p:P,p:Q", true, "Q", {}, 0, ""},
        {"p:P,f:4,f:8", true, "P", {}, 8, ""},
        {"p:P,c:05,c:1", true, "P", {}, 0, "c:05,c:1"},
        {lineLongProvider.c_str(), true, longProvider.c_str(), {"0100"}, 0, ""},
        {lineLongExtras.c_str(), true, "P", {}, 4, longExtras.c_str()},
        // Other text where a number should be: kept as read, the flags
        // the receiver takes from it read.
        {"p:P,c:00zz00", true, "P", {}, 0, "c:00zz00"},
        {"p:P,X:1,Y:2,f:zz", true, "P", {}, 0, "X:1,Y:2,f:zz"},
        {"p:P,c:000100,f:", true, "P", {"0100"}, 0, "f:"},
        {"p:P,f:1z", true, "P", {}, 1, "f:1z"},
    };
    const std::string head = "eDVB services /4/\ntransponders\n"
                             "011a0000:07d1:0002\n\ts 11719000:29500000:0:3:282:2:0\n/\nend\nservices\n";
    std::string others;
    for (int i = 2; i <= 4; ++i)
        others += "000" + std::to_string(i) +
                  ":011a0000:07d1:0002:1:0\nOther service with a name\np:Other,c:000100,c:010200,f:4\n";
    for (const Case& c : cases) {
        const std::string entry = "0001:011a0000:07d1:0002:1:0\nName\n" + std::string(c.line) + "\n";
        for (const bool last : {false, true}) {
            SCOPED_TRACE(std::string(c.line) + (last ? " (last)" : " (first)"));
            ClearModel();
            Load(head + (last ? others + entry : entry + others) + "end\n");
            ASSERT_EQ(LoadedSet.Services.size(), c.loads ? 4u : 3u);
            for (std::size_t i = 0; i < LoadedSet.Services.size(); ++i)
                if (LoadedSet.Services[i].Sid != "0001") {
                    EXPECT_EQ(LoadedSet.Services[i].Provider, "Other");
                    EXPECT_EQ(LoadedSet.Services[i].Pids[PID_VIDEO], "0100");
                    EXPECT_EQ(LoadedSet.Services[i].Pids[PID_AUDIO], "0200");
                    EXPECT_EQ(LoadedSet.Services[i].Flags, 4);
                    EXPECT_TRUE(LoadedSet.Services[i].ExtraData.empty());
                }
            if (!c.loads) {
                EXPECT_NE(LoadedSet.ErrorReport.find("<0001:011a0000:07d1:0002:1:0> in services file not loaded"),
                          std::string::npos);
                continue;
            }
            const TY_ENIG_CH& ch = LoadedSet.Services[last ? 3 : 0];
            EXPECT_EQ(ch.Sid, "0001");
            EXPECT_EQ(ch.Provider, c.provider);
            for (int k = 0; k < PID_COUNT; ++k)
                EXPECT_EQ(ch.Pids[static_cast<std::size_t>(k)], c.pids[k] ? c.pids[k] : "") << k;
            EXPECT_EQ(ch.Flags, c.flags);
            EXPECT_EQ(ch.ExtraData.Joined(), c.extras);
            EXPECT_EQ(ch.Name, "Name");
        }
    }
}

TEST_F(ServicesRead, ABadNumberSkipsOnlyThatItem)
{
    Load("eDVB services /4/\ntransponders\n"
         "00c00000:0001:0001\n\ts 11778000:27500000:1:3:192:2:\n/\n"
         "00c00000:0002:0001\n\ts 11778000:27500000:1:3:192:x:\n/\n"       // inversion
         "00c00000:0003:0001\n\ts 11778000:27500000:1:3:192:2:0:q:1:1:1\n/\n" // system
         "00zz0000:0004:0001\n\ts 11778000:27500000:1:3:192:2:\n/\n"       // namespace
         "00c00000:0005:0001\n\ts 11778000:27500000:1:3:19x:2:\n/\n"       // position
         "00c00000:0006:0001\n\ts 11778000:27500000:1:3:192:2:\n/\n"
         "00c00000:0007:0001\n\ts 117x8000:27500000:1:3:192:2:\n/\n"    // frequency
         "00c00000:0008:0001\n\ts 11778000:27500000:1:3/4:192:2:\n/\n"  // FEC
         "00c00000:0009:0001\n\t/ 11778000:27500000:1:3:192:2:\n/\n"    // kind
         "end\nservices\n"
         "0001:00c00000:0001:0001:1:0\nA\np:P\n"
         "0002:00c00000:0001:0001:tv:0\nB\np:P\n"        // type
         "0003:00c00000:0001:0001:1:0\nC\np:P,f:zz\n"    // flags
         "00g4:00c00000:0001:0001:1:0\nD\np:P\n"         // SID
         "0006:00c00000:0001:0001:1:0\nF\np:P,c:01x1\n"   // PID
         "0005:00c00000:0006:0001:1:0\nE\np:P,f:1\n"
         "end\n");
    // A key or kind no receiver reads, and a type or SID that is no number,
    // cost their own item; a data field the receiver's scan stops at is no
    // loss (the line is kept as read), nor is other text in a data line.
    std::vector<std::string> tsids;
    for (const auto& tp : LoadedSet.Transponders)
        tsids.push_back(tp.Tsid.str());
    EXPECT_EQ(tsids, (std::vector<std::string>{"0001", "0002", "0003", "0005", "0006", "0007", "0008"}));
    ASSERT_EQ(LoadedSet.Services.size(), 4u);
    EXPECT_EQ(LoadedSet.Services[0].Name, "A");
    EXPECT_EQ(LoadedSet.Services[1].Name, "C");
    EXPECT_EQ(LoadedSet.Services[2].Name, "F");
    EXPECT_EQ(LoadedSet.Services[3].Name, "E");
    EXPECT_EQ(LoadedSet.Services[3].TpIndex, 4);
    EXPECT_EQ(LoadedSet.Services[3].Number, 203);
    EXPECT_EQ(LoadedSet.Services[3].Flags, 1);
    // One report line per skipped item.
    EXPECT_EQ(CountOccurrences("\n- Transponder <", LoadedSet.ErrorReport), 2u) << LoadedSet.ErrorReport;
    EXPECT_EQ(CountOccurrences("\n- Channel <", LoadedSet.ErrorReport), 2u) << LoadedSet.ErrorReport;
    EXPECT_NE(LoadedSet.ErrorReport.find("- Transponder <00zz0000:0004:0001> in services file not loaded (bad number)"),
              std::string::npos);
}

TEST_F(ServicesRead, AMissingLineCostsOnlyItsOwnTransponder)
{
    Load("eDVB services /4/\ntransponders\n"
         "00c00000:0001:0001\n/\n"                                              // no data line
         "00c00000:0002:0001\n\ts 11778000:27500000:1:3:192:2:\n"               // no "/"
         "00c00000:0003:0001\n\ts 12000000:27500000:1:3:192:2:\n/\n"
         "end\nservices\nend\n");
    ASSERT_EQ(LoadedSet.Transponders.size(), 2u);
    EXPECT_EQ(LoadedSet.Transponders[0].Tsid, "0002");
    EXPECT_EQ(LoadedSet.Transponders[1].Tsid, "0003");
    EXPECT_EQ(LoadedSet.Transponders[1].Frequency, "12000000");
    EXPECT_EQ(CountOccurrences("\n- Transponder <", LoadedSet.ErrorReport), 1u) << LoadedSet.ErrorReport;
}

TEST_F(ServicesRead, ServicesOnUnknownTranspondersAreDroppedAndReported)
{
    Load("eDVB services /3/\ntransponders\n00c00000:0001:0001\n\ts 11778000:27500000:1:3:192:2:\n/\nend\n"
         "services\n0001:00c00000:0001:0001:1:0\nA\np:P\n0002:00c00000:0009:0001:1:0\nB\np:P\n"
         "0003:00c00000:0001:0001:1:0\nC\np:P\nend\n");
    ASSERT_EQ(LoadedSet.Services.size(), 2u);
    EXPECT_EQ(LoadedSet.Services[1].Name, "C");
    EXPECT_EQ(LoadedSet.Services[1].Number, 201);
    EXPECT_EQ(LoadedSet.ErrorReport, "\n- Some channels in services not loaded (no tp reference) : B (SID 0002)");
    EXPECT_EQ(LoadedSet.ServiceCounter, 202);
}

TEST_F(ServicesRead, DamagedServicesSectionIsRepairedInMemoryOnly)
{
    const std::string text =
        "eDVB services /4/\ntransponders\n00c00000:0001:0001\n\ts 11778000:27500000:1:3:192:2:\n/\nend\n"
        "services\n"
        "0001:00c00000:0001:0001:1:0\nBroken\nname line\nmore\np:P1,c:000100\n"
        "0002:00c00000:0001:0001:1:0\nWeekend\np:P2\n"
        "end\ntrailer\n";
    cftest::ScratchDir dir;
    const std::string path = (dir / "lamedb").string();
    WriteBytes(path, text);
    EXPECT_EQ(CountServices(LoadedSet, path), 2);
    EXPECT_EQ(LoadedSet.ErrorReport, "\n- Error(s) in services file");
    LoadedSet.ErrorReport.clear();

    LoadTp(LoadedSet, path);
    LoadChannel(LoadedSet, true, path);
    ASSERT_EQ(LoadedSet.Services.size(), 2u);
    EXPECT_EQ(LoadedSet.Services[0].Name, "Broken");
    EXPECT_EQ(LoadedSet.Services[0].Provider, "P1");
    EXPECT_EQ(LoadedSet.Services[0].Pids[PID_VIDEO], "0100");
    EXPECT_EQ(LoadedSet.Services[1].Name, "Weekend");
    // Lines 10 and 11 went in the repair.
    EXPECT_EQ(LoadedSet.ErrorReport, "\n- Error(s) in services file : not loaded : line 10, line 11");
    // The user's file is untouched and no copy was made beside it.
    EXPECT_EQ(ReadBytes(path), text);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(ServicesRead, HeaderVersionOutsideTwoToFiveIsReported)
{
    for (const std::string header : {"eDVB services /7/", "eDVB services /x/", "eDVB services /", "junk", "",
                                     "eDVB services /1/"}) {
        SCOPED_TRACE(header);
        ClearModel();
        SetEnigmaVer(4);
        Load(header + "\ntransponders\n00c00000:0001:0001\n\ts 11778000:27500000:1:3:192:2:0\n/\nend\n"
                      "services\n0001:00c00000:0001:0001:1:0\nA\np:P\nend\n");
        EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
        EXPECT_EQ(LoadedSet.ErrorReport, "\n- Bad version in services file header : read as ENIGMA 2.4");
        EXPECT_EQ(LoadedSet.Transponders.size(), 1u);
        EXPECT_EQ(LoadedSet.Services.size(), 1u);
    }
}

TEST_F(ServicesRead, MissingSectionsAndTruncatedFilesLoadWhatIsThere)
{
    struct Case {
        std::string text;
        std::size_t tps, chs;
    };
    const std::string full = "eDVB services /4/\ntransponders\n00c00000:0001:0001\n\ts 11778000:27500000:1:3:192:2:\n/\n"
                             "00c00000:0002:0001\n\ts 11778000:27500000:1:3:192:2:\n/\nend\n"
                             "services\n0001:00c00000:0001:0001:1:0\nA\np:P\n0002:00c00000:0002:0001:1:0\nB\np:Q\nend\n";
    const Case cases[] = {
        {"", 0, 0},
        {"eDVB services /4/\n", 0, 0},
        {"eDVB services /4/\nservices\n0001:00c00000:0001:0001:1:0\nA\np:P\nend\n", 0, 0},
        // No "end" after the transponders: the services line still ends them.
        {"eDVB services /4/\ntransponders\n00c00000:0001:0001\n\ts 11778000:27500000:1:3:192:2:\n/\n"
         "services\n0001:00c00000:0001:0001:1:0\nA\np:P\nend\n", 1, 1},
        {full.substr(0, full.find("0002:00c00000:0002")), 2, 1},
        {full.substr(0, full.find("p:Q")), 2, 2},
        // Cut after a whole reference line: a service without a name or
        // data is still one. Cut inside it, the line may be only part of
        // the reference: the service is not taken.
        {full.substr(0, full.find("B\np:Q")), 2, 2},
        {full.substr(0, full.find("\nB\np:Q")), 2, 1},
        {full.substr(0, full.find("\ts 11778000", 60)), 1, 0},
        {full.substr(0, full.size() - 4), 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ClearModel();
        Load(c.text);
        EXPECT_EQ(LoadedSet.Transponders.size(), c.tps);
        EXPECT_EQ(LoadedSet.Services.size(), c.chs);
    }
}

TEST_F(ServicesRead, MissingFileRaises)
{
    cftest::ScratchDir dir;
    TLoadedSet read;
    EXPECT_THROW(LoadTp(read, (dir / "lamedb").string()), EInOutError);
    EXPECT_THROW(LoadChannel(read, true, (dir / "lamedb").string()), EInOutError);
}

TEST_F(ServicesRead, CompareSetLeavesTheCounterAlone)
{
    cftest::ScratchDir dir;
    const auto golden = GoldenDir() / "services_v4";
    LoadedSet.ServiceCounter = 777;
    TLoadedSet compared;
    compared.ServiceCounter = 777;
    LoadTp(compared, golden.string());
    LoadChannel(compared, false, golden.string());
    EXPECT_EQ(compared.Services.size(), 6u);
    EXPECT_EQ(compared.ServiceCounter, 777);
    EXPECT_EQ(LoadedSet.ServiceCounter, 777);
    EXPECT_TRUE(LoadedSet.Services.empty());
}

TEST_F(ServicesRead, ProgressGoesFromZeroToTheCount)
{
    struct View : TSettingsView {
        int min = -1, max = -1, last = -1, calls = 0;
        void ProgressStart(std::int32_t a, std::int32_t b) override { min = a, max = b; }
        void ProgressPosition(std::int32_t p) override { last = p, ++calls; }
    } view;
    SetSettingsView(&view);
    Load(kReceiverV4);
    EXPECT_EQ(view.min, 0);
    EXPECT_EQ(view.max, 3);
    EXPECT_EQ(view.last, 3);
    EXPECT_EQ(view.calls, 3);
}

// The range is counted from the lines before the read; a repaired file has
// fewer entries than lines / 3, and the bar still ends full.
TEST_F(ServicesRead, ProgressOfARepairedFileEndsAtItsEntries)
{
    struct View : TSettingsView {
        int max = -1, last = -1;
        void ProgressStart(std::int32_t, std::int32_t b) override { max = b; }
        void ProgressPosition(std::int32_t p) override { last = p; }
    } view;
    SetSettingsView(&view);
    Load("eDVB services /4/\ntransponders\n00c00000:0001:0001\n\ts 11778000:27500000:1:3:192:2:\n/\nend\n"
         "services\n"
         "0001:00c00000:0001:0001:1:0\nBroken\nname line\nmore\np:P1,c:000100\n"
         "0002:00c00000:0001:0001:1:0\nWeekend\np:P2\n"
         "end\ntrailer\n");
    SetSettingsView(nullptr);
    EXPECT_EQ(LoadedSet.Services.size(), 2u);
    EXPECT_EQ(view.max, 2);
    EXPECT_EQ(view.last, 2);
}

TEST_F(ServicesRead, BinaryJunkNeverCrashes)
{
    std::string junk;
    std::uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        junk += static_cast<char>(x >> 24);
    }
    Load(junk);
    Load("eDVB services /4/\ntransponders\n" + junk);
    Load(kReceiverV4.substr(0, 300) + junk);
    SUCCEED();
}

TEST_F(ServicesRead, ServicesReadAfterTheFileChangedComeFromTheNewFile)
{
    // LoadChannel may reuse the text LoadTp read, but never once the file
    // was replaced, rewritten or removed in between.
    const std::string head = "eDVB services /4/\ntransponders\n00c00000:0001:0001\n\ts 11778000:27500000:1:3:192:2:0\n"
                             "/\nend\nservices\n";
    const std::string first = head + "0001:00c00000:0001:0001:1:0\nFirst\np:P\nend\n";
    const std::string other = head + "0001:00c00000:0001:0001:1:0\nOther\np:P\nend\n"; // same size
    const std::string longer = head + "0001:00c00000:0001:0001:1:0\nLonger one\np:P\nend\n";
    cftest::ScratchDir dir;
    const std::string path = (dir / "lamedb").string();
    const auto loadAfter = [&](const std::function<void()>& change) {
        ClearModel();
        WriteBytes(path, first);
        LoadTp(LoadedSet, path);
        change();
        LoadChannel(LoadedSet, true, path);
    };

    loadAfter([] {});
    ASSERT_EQ(LoadedSet.Services.size(), 1u);
    EXPECT_EQ(LoadedSet.Services[0].Name, "First");
    // A second read of the same file reads it again.
    TLoadedSet again;
    again.Transponders = LoadedSet.Transponders;
    LoadChannel(again, false, path);
    ASSERT_EQ(again.Services.size(), 1u);
    EXPECT_EQ(again.Services[0].Name, "First");

    loadAfter([&] { WriteFileReplacing(path, other); });
    ASSERT_EQ(LoadedSet.Services.size(), 1u);
    EXPECT_EQ(LoadedSet.Services[0].Name, "Other");

    loadAfter([&] { WriteBytes(path, longer); });
    ASSERT_EQ(LoadedSet.Services.size(), 1u);
    EXPECT_EQ(LoadedSet.Services[0].Name, "Longer one");

    EXPECT_THROW(loadAfter([&] { std::filesystem::remove(path); }), EInOutError);

    // Another file between the two reads does not take the text either.
    const std::string second = (dir / "services").string();
    WriteBytes(second, other);
    ClearModel();
    WriteBytes(path, first);
    LoadTp(LoadedSet, path);
    LoadChannel(LoadedSet, true, second);
    ASSERT_EQ(LoadedSet.Services.size(), 1u);
    EXPECT_EQ(LoadedSet.Services[0].Name, "Other");
}
