// What a load cannot take from a folder is named in what the user is told:
// a services file cut off before its final "end", a folder standing where a
// settings file should be, a folder without the files a set needs. Each case
// is a small folder written by hand with one fault; the test checks the exact
// text shown, the bytes a save then writes and that a reload of the saved
// folder gives the same settings with nothing more to report.

#include "FolderRecorders.h"
#include "FolderTestSupport.h"

#include "settings/BouquetFiles.h"

#include <gtest/gtest.h>

#include <cctype>

namespace fs = std::filesystem;
using namespace cftest;

namespace {

// Stands for a folder created under a file's name.
const std::string kFolder = "<folder>";

// Written as the editor writes it, so a save of the whole set gives these
// bytes back. The first name carries the DVB emphasis codes around "Das".
const std::string kLamedbHead = "eDVB services /4/\n"
                                "transponders\n"
                                "00C00000:0001:0001\n"
                                "\ts 11778000:27500000:1:3:0192:2:\n"
                                "/\n"
                                "00C00000:0002:0001\n"
                                "\ts 11817000:27500000:1:3:0192:2:\n"
                                "/\n"
                                "end\n"
                                "services\n"
                                "0001:00C00000:0001:0001:1:200\n"
                                "\xC2\x86" "Das\xC2\x87 Erste\n"
                                "p:ARD\n"
                                "0002:00C00000:0001:0001:1:201\n"
                                "ZDF\n"
                                "p:ZDF\n";
const std::string kLamedbLast = "0003:00C00000:0002:0001:2:202\n"
                                "Bayern 3\n"
                                "p:ARD\n";
const std::string kLamedbEnd = "end\n"
                               "Powered by Kestro - www.chanforge.org\n";
const std::string kLamedb = kLamedbHead + kLamedbLast + kLamedbEnd;

const std::map<std::string, std::string> kSet = {
    {"lamedb", kLamedb},
    {"bouquets.tv", "#NAME User - bouquets (TV)\n"
                    "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.fav.tv\" ORDER BY bouquet\n"},
    {"userbouquet.fav.tv", "#NAME Favourites\n"
                           "#SERVICE 1:0:1:1:1:1:C00000:0:0:0:\n"
                           "#SERVICE 1:64:1:0:0:0:0:0:0:0:\n"
                           "#DESCRIPTION \xC2\x86News\xC2\x87 and more\n"
                           "#SERVICE 1:0:1:2:1:1:C00000:0:0:0:\n"},
    {"bouquets.radio", "#NAME User - bouquets (Radio)\n"
                       "#SERVICE 1:7:2:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.fav.radio\" ORDER BY bouquet\n"},
    {"userbouquet.fav.radio", "#NAME Radio Favourites\n"
                              "#SERVICE 1:0:2:3:2:1:C00000:0:0:0:\n"},
};

const std::string kNoSatList = "- File <satellites.xml> not found : only the sat in settings willl be used";
const std::string kAllFixed = " All errors were fixed";
const std::string kNotAll = " Not everything could be loaded : the settings shown lack what the lines above name";

std::string Report(const std::vector<std::string>& lines, const std::string& closing)
{
    std::string r = " Error report\n\n";
    for (const auto& l : lines)
        r += "\n" + l;
    return r + "\n\n" + closing;
}

std::string Refusal(const fs::path& dir, const std::string& missing, const std::string& unreadable)
{
    return "File(s) not found : cannot proceed\nFolder : " + dir.string() +
           "\nFiles looked for : lamedb, or services and bouquets\nNot found : " + missing + "\n" + unreadable +
           " is there but cannot be read : it is a folder";
}

struct Case {
    const char* what;
    std::map<std::string, std::string> changes; // file -> its text, kFolder, or "" to leave it out
    // The text shown; a refused folder is given by its missing and unreadable
    // files, a loaded one by its report lines (none: no report).
    std::vector<std::string> lines;
    bool allFixed = true;
    std::string refusedMissing, refusedUnreadable;
    // Written by the save: the whole lamedb, text inside other files, files
    // not written.
    std::string lamedb;
    std::vector<std::pair<std::string, std::string>> contains;
    std::vector<std::string> absent;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

const std::string kCutInLine = kLamedbHead + kLamedbLast.substr(0, 14); // "0003:00C00000:"

const Case kCases[] = {
    {"the whole set: names and marker texts keep their emphasis codes",
     {},
     {kNoSatList},
     true,
     {},
     {},
     kLamedb,
     {{"userbouquet.ED00.tv", "#DESCRIPTION: \xC2\x86News\xC2\x87 and more\n"}},
     {}},
    {"lamedb cut at a line end before its final end",
     {{"lamedb", kLamedbHead}},
     {"- File <lamedb> ends early (cut off before its final end) : 2 transponders and 2 services read",
      "- Radio Bouquet <Radio Favourites> : 1 channel not in lamedb : kept as read, listed by their reference", kNoSatList},
     false,
     {},
     {},
     kLamedbHead + kLamedbEnd,
     {{"userbouquet.ED00.tv", "#DESCRIPTION: \xC2\x86News\xC2\x87 and more\n"},
      {"userbouquet.ED00.radio", "#NAME Radio Favourites\n#SERVICE 1:0:2:3:2:1:C00000:0:0:0:\n"}},
     {}},
    {"lamedb cut inside a reference line",
     {{"lamedb", kCutInLine}},
     {"- File <lamedb> ends early (cut off before its final end) : 2 transponders and 2 services read",
      "- Radio Bouquet <Radio Favourites> : 1 channel not in lamedb : kept as read, listed by their reference", kNoSatList},
     false,
     {},
     {},
     kLamedbHead + kLamedbEnd,
     {},
     {}},
    {"lamedb cut inside its transponders",
     {{"lamedb", kLamedb.substr(0, kLamedb.find("00C00000:0002"))}},
     {"- No services in services file",
      "- File <lamedb> ends early (cut off before its final end) : 1 transponders and 0 services read",
      "- Tv Bouquet <Favourites> : 2 channels not in lamedb : kept as read, listed by their reference",
      "- Radio Bouquet <Radio Favourites> : 1 channel not in lamedb : kept as read, listed by their reference", kNoSatList},
     false,
     {},
     {},
     kLamedb.substr(0, kLamedb.find("00C00000:0002")) + "end\nservices\n" + kLamedbEnd,
     {{"userbouquet.ED00.tv", "#NAME Favourites\n#SERVICE 1:0:1:1:1:1:C00000:0:0:0:\n#SERVICE: 1:64:001:"},
      {"userbouquet.ED00.tv", "#DESCRIPTION: \xC2\x86News\xC2\x87 and more\n#SERVICE 1:0:1:2:1:1:C00000:0:0:0:\n"}},
     {}},
    {"bouquets.tv cut inside its reference line",
     {{"bouquets.tv", kSet.at("bouquets.tv").substr(0, kSet.at("bouquets.tv").find("fav.tv") + 5)}},
     {"- File <bouquets.tv> : damaged line 2 not loaded", kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {{"bouquets.tv", "#NAME User - bouquets (TV)\n"}, {"bouquets.radio", "userbouquet.ED00.radio"}},
     {"userbouquet.ED00.tv"}},
    {"a folder named bouquets.tv",
     {{"bouquets.tv", kFolder}},
     {"- File <bouquets.tv> cannot be read : not loaded (it is a folder)", kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {{"bouquets.radio", "userbouquet.ED00.radio"}},
     {"bouquets.tv", "userbouquet.ED00.tv"}},
    {"a folder named bouquets.radio",
     {{"bouquets.radio", kFolder}},
     {"- File <bouquets.radio> cannot be read : not loaded (it is a folder)", kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {{"bouquets.tv", "userbouquet.ED00.tv"}},
     {"bouquets.radio", "userbouquet.ED00.radio"}},
    {"a folder named like a user bouquet",
     {{"userbouquet.fav.tv", kFolder}},
     {"- File <userbouquet.fav.tv> cannot be read : not loaded (it is a folder)", kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {{"bouquets.tv", "#NAME User - bouquets (TV)\n"}, {"bouquets.radio", "userbouquet.ED00.radio"}},
     {"userbouquet.ED00.tv"}},
    {"a folder named terrestrial.xml",
     {{"terrestrial.xml", kFolder}},
     {kNoSatList, "- File <terrestrial.xml> cannot be read : not loaded (it is a folder)"},
     false,
     {},
     {},
     kLamedb,
     {},
     {"terrestrial.xml"}},
    {"a folder named satellites.xml",
     {{"satellites.xml", kFolder}},
     {"- File <satellites.xml> cannot be read : not loaded (it is a folder)"},
     false,
     {},
     {},
     kLamedb,
     {},
     {"satellites.xml"}},
    {"a folder named lamedb",
     {{"lamedb", kFolder}},
     {},
     false,
     "services, bouquets",
     "lamedb",
     {},
     {},
     {}},
    {"an Enigma 1 set whose providers file is a folder",
     {{"lamedb", ""}, {"services", "eDVB services /2/\ntransponders\nend\nservices\nend\n"}, {"bouquets", kFolder}},
     {},
     false,
     "lamedb",
     "bouquets",
     {},
     {},
     {}},
};

class LoadLoss : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { ResetModel(); }
    void TearDown() override { ClearModel(); }
    ScratchDir tmp;
};

} // namespace

TEST_P(LoadLoss, IsNamedAndTheSaveAndReloadKeepWhatWasRead)
{
    const Case& c = GetParam();
    const fs::path in = tmp / "in";
    fs::create_directories(in);
    std::map<std::string, std::string> files = kSet;
    for (const auto& [name, text] : c.changes)
        files[name] = text;
    for (const auto& [name, text] : files) {
        if (text == kFolder)
            fs::create_directories(in / name / "inside");
        else if (!text.empty())
            WriteBytes(in / name, text);
    }

    TRecordingUi ui;
    if (!c.refusedUnreadable.empty()) {
        EXPECT_FALSE(LoadFolder(in));
        EXPECT_EQ(ui.dialogs.errors,
                  std::vector<std::string>{Refusal(in, c.refusedMissing, c.refusedUnreadable)});
        return;
    }
    ASSERT_TRUE(LoadFolder(in)) << (ui.dialogs.errors.empty() ? "" : ui.dialogs.errors.back());
    const std::vector<std::string> shown = ui.dialogs.errors;
    EXPECT_EQ(shown, std::vector<std::string>{Report(c.lines, c.allFixed ? kAllFixed : kNotAll)});

    const fs::path out = tmp / "out";
    fs::create_directories(out);
    ASSERT_TRUE(SaveFolder(out, 4));
    EXPECT_EQ(ReadBytes(out / "lamedb"), c.lamedb);
    for (const auto& [name, text] : c.contains)
        EXPECT_NE(ReadBytes(out / name).find(text), std::string::npos) << name << " lacks " << text;
    for (const auto& name : c.absent)
        EXPECT_FALSE(fs::exists(out / name)) << name;
    const TModelState saved = CurrentModel();

    // The saved folder is whole: it loads with nothing to report beyond the
    // missing satellite list and the bouquet entries still kept without
    // their service, and gives the same settings.
    std::vector<std::string> again;
    for (const auto& line : c.lines)
        if (IsBouquetKeptEntriesLine(line))
            again.push_back(line);
    again.push_back(kNoSatList);
    ui.dialogs.errors.clear();
    ASSERT_TRUE(LoadFolder(out));
    EXPECT_EQ(ui.dialogs.errors, std::vector<std::string>{Report(again, kAllFixed)});
    EXPECT_TRUE(CurrentModel() == saved);
}

INSTANTIATE_TEST_SUITE_P(Faults, LoadLoss, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.what; *p && *p != ':'; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});
