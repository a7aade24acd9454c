/*
 * Tests how GetConfiguration fills the in-memory model (Session, LoadedSet, MainGeometry,
 * RememberW, LanguageName) from the configuration key and writes defaults where values are absent
 * or unusable. SetUp points the configuration path variable and HOME into the case's scratch
 * folder and clears the model, so every case starts from no file at all. StoredCases runs a first
 * start, then edits the key through Store, clears the model and starts again. It hands the re-read
 * key and the logged message texts to each case's check. Profile values are named by
 * ProfilePrefix(i) followed by one of the ProfileSuffixes.
 */
#include "app/options/Configuration.h"

#include "controls/ScriptedMessages.h"
#include "platform/Registry.h"
#include "settings/Unit_lib.h"

#include "common/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

namespace fs = std::filesystem;
using namespace cf;

namespace {

// The sixteen names outside the profiles that a first start must write; together with 60 profile
// values they are expected to be the key's whole contents.
const std::vector<std::string> ProgramValues = {
    "TheLoadDir", "TheSaveDir", "RememberW", "MainW_Height", "MainW_Width", "MainW_Top", "MainW_Left",
    "PanelDX_Width", "PanelDX_T_Height", "Dec_Format", "ShowGrid", "ShowSplash", "ReadNew", "Languages",
    "SelectedProfile", "NoOfProfiles"};
// Profile i stores one value per suffix under its prefix, e.g. 03_PRO_Http_Port, so six profiles
// give 6 × 10 = 60 values.
const std::vector<std::string> ProfileSuffixes = {"PRO_Name", "PRO_Type", "PRO_Address", "PRO_User",
                                                  "PRO_Pwd", "PRO_Http_Port", "PRO_Ftp_Port", "PRO_Passive",
                                                  "PRO_Sdir", "PRO_Xdir"};

// Each case gets its own configuration file in its own scratch folder (the
// cases of this binary run in parallel).
class Configuration : public ::testing::Test {
protected:
    cftest::ScratchDir tmp;
    TScriptedMessages messages;
    // Declared after messages, so it is built after and destroyed before the service it installs.
    TMessageServiceScope scope{messages};
    // The scratch home folder, which every folder setting is expected to fall back to.
    std::string home;

    void SetUp() override
    {
        // Set before anything reads the configuration, so no case touches another case's file or
        // the user's file.
        setenv("CHANFORGE_CONFIG", (tmp / "config.ini").c_str(), 1);
        fs::create_directories(tmp / "home");
        home = (tmp / "home").string();
        setenv("HOME", home.c_str(), 1);
        ClearModel();
        // A message that no case scripted is answered with Enter instead of waiting for input.
        messages.Unscripted = TScriptedMessages::TUnscripted::PressEnter;
    }
    // Clears the model so values read here do not leak into the next case run in the same process.
    void TearDown() override { ClearModel(); }

    // Writes straight into the key, as an earlier run or an outside edit did.
    void Store(const std::function<void(TRegistry&)>& f)
    {
        TRegistry r;
        // true creates the key when a case stores into a file that does not have it yet.
        r.OpenKey(ConfigurationKey, true);
        f(r);
        // Flushed so that a registry object opened later reads these edits from the file.
        r.Flush();
    }
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> r;
        for (const auto& e : messages.Log())
            r.push_back(e.Text);
        return r;
    }
};

// Derives every field from i so that two profiles never compare equal; for i = 10 this gives Type
// 1 + 10 % 4 = 3, HttpPort 8010, FtpPort 2110 and Passive true.
TY_PROFILES NumberedProfile(int i)
{
    TY_PROFILES p;
    p.Name = "Box " + std::to_string(i);
    p.Type = 1 + i % 4;
    p.Address = "10.0.0." + std::to_string(i);
    p.User = "u" + std::to_string(i);
    p.Password = "p" + std::to_string(i);
    p.HttpPort = 8000 + i;
    p.FtpPort = 2100 + i;
    p.Passive = i % 2 == 0;
    p.PRO_Sdir = "/s" + std::to_string(i);
    p.PRO_Xdir = "/x" + std::to_string(i);
    return p;
}

TEST_F(Configuration, FirstStartWritesEveryValueAndTheSixProfiles)
{
    TRegistry reg;
    const auto report = GetConfiguration(reg);
    // After the call the registry is left open on the program's key path.
    EXPECT_EQ(reg.CurrentPath(), "Software\\Chanforge");
    reg.Flush();

    TRegistry check;
    ASSERT_TRUE(check.KeyExists(ConfigurationKey));
    check.OpenKey(ConfigurationKey, false);
    std::set<std::string> names;
    for (const auto& n : check.GetValueNames())
        names.insert(n);
    for (const auto& v : ProgramValues)
        EXPECT_TRUE(names.count(v)) << v;
    int profileValues = 0;
    for (int i = 0; i < 6; ++i)
        for (const auto& s : ProfileSuffixes)
            profileValues += names.count("0" + std::to_string(i) + "_" + s) ? 1 : 0;
    // 6 profiles × 10 suffixes; the next check makes sure no value beyond these and the program
    // values was written.
    EXPECT_EQ(profileValues, 60);
    EXPECT_EQ(names.size(), ProgramValues.size() + 60);
    EXPECT_EQ(check.ReadInteger("NoOfProfiles"), 6);
    EXPECT_EQ(check.ReadInteger("01_PRO_Type"), 4);
    EXPECT_EQ(check.ReadString("05_PRO_Sdir"), "/etc/enigma");
    EXPECT_TRUE(check.ReadBool("ShowSplash"));
    EXPECT_EQ(check.ReadString("Languages"), "English (United States)");
    EXPECT_EQ(check.ReadInteger("MainW_Width"), 1070);

    // In memory: the defaults of the table; the folders are the home folder.
    ASSERT_EQ(Session.Profiles.size(), 6u);
    EXPECT_EQ(Session.Profiles[0].Name, "Enigma 2.4 (Qbox-HD)");
    EXPECT_EQ(Session.Profiles[0].Password, "fenrak");
    EXPECT_EQ(Session.Profiles[1].Type, 4);
    EXPECT_EQ(Session.Profiles[1].PRO_Xdir, "/var/etc");
    EXPECT_EQ(Session.Profiles[3].Name, "Enigma 2.3 (Box 7025)");
    EXPECT_EQ(Session.Profiles[3].Type, 2);
    for (const auto& p : Session.Profiles) {
        EXPECT_EQ(p.Address, "127.0.0.1");
        EXPECT_EQ(p.User, "root");
        EXPECT_EQ(p.HttpPort, 80);
        EXPECT_EQ(p.FtpPort, 21);
        EXPECT_TRUE(p.Passive);
    }
    // No folder is stored yet, so both folders are expected to be the HOME set in SetUp.
    EXPECT_EQ(LoadedSet.TheLoadDir, home);
    EXPECT_EQ(Session.TheSaveDir, home);
    EXPECT_FALSE(RememberW);
    EXPECT_TRUE(Session.ReadNew);
    // The stored language is the default name, yet in memory the name stays empty on a first
    // start.
    EXPECT_TRUE(LanguageName.empty());
    EXPECT_EQ(MainGeometry, TMainGeometry{});
    EXPECT_TRUE(Errors().empty());
    // One entry per program value; the sixty profile values are not counted in this report.
    EXPECT_EQ(report.DefaultsWritten.size(), ProgramValues.size());
}

// The configuration cases after a first start: what is stored before, what
// memory and the key hold after.
struct StoredCase {
    const char* name;
    std::function<void(TRegistry&, const fs::path& tmp)> store;
    std::function<void(TRegistry& after, const std::vector<std::string>& messages, const std::string& home)> check;
};

const StoredCase StoredCases[] = {
    {"deleted load folder",
     [](TRegistry& r, const fs::path& tmp) {
         // Only "kept" is created, so the load folder points at a folder that does not exist and
         // is expected to be replaced by home and written back, while the save folder is kept.
         fs::create_directories(tmp / "kept");
         r.WriteString("TheLoadDir", (tmp / "gone").string());
         r.WriteString("TheSaveDir", (tmp / "kept").string());
     },
     [](TRegistry& r, const auto& msgs, const std::string& home) {
         EXPECT_EQ(LoadedSet.TheLoadDir, home);
         EXPECT_EQ(r.ReadString("TheLoadDir"), home);
         EXPECT_EQ(fs::path(Session.TheSaveDir).filename(), "kept");
         EXPECT_TRUE(msgs.empty());
     }},
    {"windows folder of an old configuration",
     [](TRegistry& r, const fs::path&) { r.WriteString("TheSaveDir", "C:\\"); },
     [](TRegistry& r, const auto&, const std::string& home) {
         // A drive-letter path is not taken as a folder here and is replaced by home in memory and
         // in the key.
         EXPECT_EQ(Session.TheSaveDir, home);
         EXPECT_EQ(r.ReadString("TheSaveDir"), home);
     }},
    {"eleven profiles",
     [](TRegistry& r, const fs::path&) {
         r.WriteInteger("NoOfProfiles", 11);
         for (int i = 0; i < 11; ++i)
             WriteProfile(r, i, NumberedProfile(i));
     },
     [](TRegistry& r, const auto& msgs, const std::string&) {
         ASSERT_EQ(Session.Profiles.size(), 11u);
         EXPECT_EQ(Session.Profiles[10], NumberedProfile(10));
         // Index 10 gets the hex prefix 0A_, so no value may appear under a decimal 10_.
         EXPECT_EQ(r.ReadString("0A_PRO_Name"), "Box 10");
         EXPECT_FALSE(r.ValueExists("10_PRO_Name"));
         EXPECT_TRUE(msgs.empty());
     }},
    {"no profiles",
     [](TRegistry& r, const fs::path&) { r.WriteInteger("NoOfProfiles", 0); },
     [](TRegistry& r, const auto& msgs, const std::string&) {
         // A count of zero gives an empty list; the count stays 0 and the six defaults are not
         // written again.
         EXPECT_TRUE(Session.Profiles.empty());
         EXPECT_EQ(r.ReadInteger("NoOfProfiles"), 0);
         EXPECT_TRUE(msgs.empty());
     }},
    {"stored options are kept",
     [](TRegistry& r, const fs::path&) {
         r.WriteBool("RememberW", true);
         r.WriteInteger("MainW_Width", 800);
         r.WriteInteger("PanelDX_T_Height", 222);
         r.WriteBool("ReadNew", false);
         r.WriteString("Languages", "Deutsch");
         r.WriteInteger("SelectedProfile", 3);
     },
     [](TRegistry&, const auto&, const std::string&) {
         EXPECT_TRUE(RememberW);
         EXPECT_EQ(MainGeometry.Width, 800);
         EXPECT_EQ(MainGeometry.PanelDX_T_Height, 222);
         EXPECT_FALSE(Session.ReadNew);
         EXPECT_EQ(LanguageName, "Deutsch");
         EXPECT_EQ(Session.SelectedProfile, 3);
     }},
    {"damaged values read as their defaults and are written back",
     [](TRegistry& r, const fs::path&) {
         // Each of these values has the wrong type for its name, which the check expects to be
         // read as the default and rewritten.
         r.WriteString("MainW_Width", "wide");
         r.WriteString("RememberW", "yes");
         r.WriteInteger("TheLoadDir", 5);
         r.WriteInteger("Languages", 1);
     },
     [](TRegistry& r, const auto& msgs, const std::string& home) {
         EXPECT_EQ(MainGeometry.Width, 1070);
         EXPECT_EQ(r.ReadInteger("MainW_Width"), 1070);
         EXPECT_FALSE(RememberW);
         EXPECT_FALSE(r.ReadBool("RememberW"));
         EXPECT_EQ(LoadedSet.TheLoadDir, home);
         EXPECT_EQ(r.ReadString("TheLoadDir"), home);
         EXPECT_EQ(r.ReadString("Languages"), "English (United States)");
         EXPECT_TRUE(msgs.empty());
     }},
    {"negative profile count counts as none",
     [](TRegistry& r, const fs::path&) { r.WriteInteger("NoOfProfiles", -4); },
     [](TRegistry&, const auto& msgs, const std::string&) {
         EXPECT_TRUE(Session.Profiles.empty());
         EXPECT_TRUE(msgs.empty());
     }},
    {"a count beyond the stored profiles reads only those",
     [](TRegistry& r, const fs::path&) { r.WriteInteger("NoOfProfiles", 2000000000); },
     [](TRegistry&, const auto& msgs, const std::string&) {
         // Only the six profiles of the first start exist, so the huge count is expected to yield
         // those six without any message.
         ASSERT_EQ(Session.Profiles.size(), 6u);
         EXPECT_EQ(Session.Profiles[5].Name, "Box 600");
         EXPECT_TRUE(msgs.empty());
     }},
    {"a profile with a missing number is skipped with one message",
     [](TRegistry& r, const fs::path&) {
         // A missing number in 03 and a text where a flag belongs in 04 make both profiles
         // unreadable; a missing name in 01 does not.
         r.DeleteValue("03_PRO_Ftp_Port");
         r.WriteString("04_PRO_Passive", "true");
         r.DeleteValue("01_PRO_Name"); // a missing text reads as empty
     },
     [](TRegistry&, const auto& msgs, const std::string&) {
         // Profiles 03 and 04 are left out, so 6 − 2 = 4 remain, and one message names both
         // prefixes.
         ASSERT_EQ(Session.Profiles.size(), 4u);
         EXPECT_EQ(Session.Profiles[0].Name, "Enigma 2.4 (Qbox-HD)");
         EXPECT_EQ(Session.Profiles[1].Name, "");
         EXPECT_EQ(Session.Profiles[1].Type, 4);
         EXPECT_EQ(Session.Profiles[2].Name, "Enigma 1 (Box 7000)");
         EXPECT_EQ(Session.Profiles[3].Name, "Box 600");
         ASSERT_EQ(msgs.size(), 1u);
         EXPECT_NE(msgs[0].find("03, 04"), std::string::npos) << msgs[0];
     }},
};

TEST_F(Configuration, StoredCases)
{
    for (const auto& c : StoredCases) {
        SCOPED_TRACE(c.name);
        // Removing the file first makes each case's first start write every default afresh.
        fs::remove(tmp / "config.ini");
        messages.Clear();
        {
            // The braces end the first registry's life before Store opens the key again.
            TRegistry first; // a first start, then the case's own edits
            GetConfiguration(first);
        }
        // The first start's messages are dropped so that a check only sees the restart's.
        messages.Clear();
        Store([&](TRegistry& r) { c.store(r, tmp.path()); });
        // Cleared so the restart fills memory from the stored key alone.
        ClearModel();
        TRegistry reg;
        GetConfiguration(reg);
        reg.Flush();
        c.check(reg, Errors(), home);
    }
}

TEST_F(Configuration, ProfilePrefixesAreTwoUpperCaseHexDigits)
{
    // Two upper-case hex digits and an underscore: 9 → 09_, 10 → 0A_, 255 → FF_.
    const std::pair<int, const char*> cases[] = {{0, "00_"}, {9, "09_"}, {10, "0A_"}, {15, "0F_"},
                                                 {16, "10_"}, {255, "FF_"}};
    for (const auto& [i, want] : cases)
        EXPECT_EQ(ProfilePrefix(i), want) << i;
}

} // namespace
