// What a load cannot take from a folder is named in what the user is told:
// a services file cut off before its final "end", a folder or a file without
// read permission standing where a settings file should be, a folder without
// the files a set needs, damaged lines and the services, satellites and
// channels they cost. Each case is a small folder written by hand with one
// fault; the test checks the exact text shown, the bytes a save then writes
// and that a reload of the saved folder gives the same settings with nothing
// more to report than what the save kept as read.

#include "FolderRecorders.h"
#include "FolderTestSupport.h"

#include "settings/BouquetFiles.h"
#include "settings/FolderExchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace fs = std::filesystem;
using namespace cftest;

namespace {

// Stands for a folder created under a file's name.
const std::string kFolder = "<folder>";
// Appended to a file's text: the file is written without read permission.
const std::string kUnreadable = "<unreadable>";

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
// The third service, Bayern 3 on transponder 0002, is the only service in the radio bouquet
// (1:0:2:3:...). It is kept apart so a case can cut the file just before it, replace its SID or
// put new services after it.
const std::string kLamedbLast = "0003:00C00000:0002:0001:2:202\n"
                                "Bayern 3\n"
                                "p:ARD\n";
// Closes the services section, and the line after it follows the final end. Cases that cut lamedb
// add kLamedbEnd back in the lamedb they expect the save to write, so the save writes this ending
// even when the file read had none.
const std::string kLamedbEnd = "end\n"
                               "Powered by Kestro - www.chanforge.org\n";
const std::string kLamedb = kLamedbHead + kLamedbLast + kLamedbEnd;

// The folder every case starts from: a case's changes replace or remove these entries. The TV
// bouquet holds SIDs 1 and 2 around a 1:64 marker with its description, and the radio bouquet
// holds SID 3. There is no satellites.xml, so each load that gets that far reports kNoSatList
// unless the case writes one.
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

// Copied exactly as the loader writes it, because reports are compared as whole strings.
const std::string kNoSatList = "- File <satellites.xml> not found : only the sat in settings willl be used";
// kAllFixed ends a report whose lines were all repaired. kNotAll ends one where something was
// dropped. Each Case picks between them with allFixed.
const std::string kAllFixed = " All errors were fixed";
const std::string kNotAll = " Not everything could be loaded : the settings shown lack what the lines above name";

// Builds the full text of the one error dialog a load shows. Report({"a"}, kAllFixed) gives "
// Error report\n\n\na\n\n All errors were fixed": a blank line after the title, each line behind
// its own newline, then a blank line and the closing.
std::string Report(const std::vector<std::string>& lines, const std::string& closing)
{
    std::string r = " Error report\n\n";
    for (const auto& l : lines)
        r += "\n" + l;
    return r + "\n\n" + closing;
}

// The only dialog shown when a folder cannot be loaded at all. Its tail always says "it is a
// folder", so only cases where a folder stands in for a required file fill refusedUnreadable.
std::string Refusal(const fs::path& dir, const std::string& missing, const std::string& unreadable)
{
    return "File(s) not found : cannot proceed\nFolder : " + dir.string() +
           "\nFiles looked for : lamedb, or services and bouquets\nNot found : " + missing + "\n" + unreadable +
           " is there but cannot be read : it is a folder";
}

// One fault and everything it should lead to. kCases fills it by aggregate order: what, changes,
// lines, allFixed, refusedMissing, refusedUnreadable, lamedb, contains, absent and optionally
// reload.
struct Case {
    const char* what;
    std::map<std::string, std::string> changes; // file -> its text, kFolder, or "" to leave it out
    // The text shown; a refused folder is given by its missing and unreadable
    // files, a loaded one by its report lines (none: no report).
    std::vector<std::string> lines;
    // Picks the closing of the first report: kAllFixed when true, kNotAll when false.
    bool allFixed = true;
    // A non-empty refusedUnreadable makes LoadSaveReload expect the load to fail with Refusal's
    // text, and nothing is saved. refusedMissing fills the "Not found" part of that text.
    std::string refusedMissing, refusedUnreadable;
    // Written by the save: the whole lamedb, text inside other files, files
    // not written.
    std::string lamedb;
    // Each pair is a file in the saved folder and a substring it must hold. One file may appear in
    // several pairs.
    std::vector<std::pair<std::string, std::string>> contains;
    // Files the save must not have written at all.
    std::vector<std::string> absent;
    // The report of the reload of the saved folder.
    std::vector<std::string> reload = {"- File <satellites.xml> not found : only the sat in settings willl be used"};
    // Set by the test: the file without read permission.
    std::string unreadable = {};
};

// GoogleTest calls this to print a parameter in failure messages, so a failure shows the case's
// description rather than its megabyte-long file texts.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// The head plus the first 14 characters of Bayern 3's reference line ("0003:" is 5 and "00C00000:"
// is 9). The file therefore ends inside a line with no newline and no end.
const std::string kCutInLine = kLamedbHead + kLamedbLast.substr(0, 14); // "0003:00C00000:"

// The TV bouquet with ZDF's line (line 5) as given.
std::string FavWith(const std::string& zdfLine)
{
    return "#NAME Favourites\n"
           "#SERVICE 1:0:1:1:1:1:C00000:0:0:0:\n"
           "#SERVICE 1:64:1:0:0:0:0:0:0:0:\n"
           "#DESCRIPTION \xC2\x86News\xC2\x87 and more\n" +
           zdfLine + "\n";
}

// A std::string built from a literal stops at its first NUL, so the NUL cases splice this one-byte
// string in to keep the byte inside the line.
const std::string kNul(1, '\0');
// The bouquet entry of a service the load left out stays, as read.
const std::string kFavKept =
    "- Tv Bouquet <Favourites> : 1 channel not in lamedb : kept as read, listed by their reference";
// The same for the radio bouquet, whose single entry is Bayern 3. Every case that loses SID 3
// expects it.
const std::string kRadioKept =
    "- Radio Bouquet <Radio Favourites> : 1 channel not in lamedb : kept as read, listed by their reference";

// A set whose lamedb gives each service in `refs` (reference line, name)
// on transponder 0009, which it does not have.
std::string LamedbWithLost(int count)
{
    // Appends count services after Bayern 3, with SIDs from 0x11 on, all on transponder 0009. For
    // i = 1 the entry is "0011:00C00000:0009:0001:1:0\nLost 1\np:X\n"; for i = 10 the SID is 001A.
    // With 12 services the report names ten and adds "and 2 more".
    std::string lost;
    for (int i = 1; i <= count; ++i) {
        // The longest reference written is 28 characters plus the newline, so 40 leaves room for
        // the terminating NUL.
        char ref[40];
        std::snprintf(ref, sizeof ref, "%04X:00C00000:0009:0001:1:0\n", 0x10 + i);
        lost += ref + std::string("Lost ") + std::to_string(i) + "\np:X\n";
    }
    return kLamedbHead + kLamedbLast + lost + kLamedbEnd;
}

// The second transponder's symbol_rate value lacks its closing quote, so the loader can keep
// 11778000 but names 11817000 as not loaded. The save then writes only the first.
const std::string kSatXml = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                            "<satellites>\n"
                            "\t<sat name=\"Astra 19.2E\" flags=\"0\" position=\"192\">\n"
                            "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" polarization=\"1\" "
                            "fec_inner=\"3\"/>\n"
                            "\t\t<transponder frequency=\"11817000\" symbol_rate=\"27500000 polarization=\"1\" "
                            "fec_inner=\"3\"/>\n"
                            "\t</sat>\n"
                            "</satellites>\n";
// The second transponder has no closing "/>", which makes Berlin's 482000000 the channel the
// report names.
const std::string kTerXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<locations>\n"
                            "\t<terrestrial name=\"Berlin\" flags=\"5\">\n"
                            "\t\t<transponder centre_frequency=\"474000000\" bandwidth=\"0\" constellation=\"3\"/>\n"
                            "\t\t<transponder centre_frequency=\"482000000\" bandwidth=\"0\" constellation=\"3\"\n"
                            "\t</terrestrial>\n"
                            "</locations>\n";
// The end of the report line for a file the process may not open. The part in brackets is the
// system's error text for a refused permission.
const std::string kUnreadableLine = "cannot be read : not loaded (Permission denied)";

// kLamedb with one more transponder (key, data and "/" lines) after the
// others, and more services after the others.
std::string LamedbWith(const std::string& transponder, const std::string& services)
{
    const std::size_t end = kLamedbHead.find("end\nservices\n");
    return kLamedbHead.substr(0, end) + transponder + kLamedbHead.substr(end) + kLamedbLast + services + kLamedbEnd;
}

// A case appends the rejected key and its line. Its service is then reported as having no
// transponder, and the saved lamedb equals kLamedb because both are dropped.
const std::string kLongKeys = "- Transponders in lamedb not loaded (namespace, TSID or ONID negative or longer than "
                              "8, 4 and 4 hex digits) : ";
// The TV bouquet with a marker whose "#SERVICE" separator is a stray byte.
const std::string kFavStraySeparator = "#NAME Favourites\n"
                                       "#SERVICE 1:0:1:1:1:1:C00000:0:0:0:\n"
                                       "#SERVICE!1:64:1:0:0:0:0:0:0:0:\n"
                                       "#DESCRIPTION \xC2\x86News\xC2\x87 and more\n"
                                       "#SERVICE 1:0:1:2:1:1:C00000:0:0:0:\n";
// Two transponders whose frequency attribute lost a quote.
const std::string kSatXmlLostQuotes = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
                                      "<satellites>\n"
                                      "\t<sat name=\"Astra 19.2E\" flags=\"0\" position=\"192\">\n"
                                      "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" "
                                      "polarization=\"1\" fec_inner=\"3\"/>\n"
                                      "\t\t<transponder frequency=11817000 symbol_rate=\"27500000\" "
                                      "polarization=\"1\" fec_inner=\"3\"/>\n"
                                      "\t\t<transponder frequency=\"12188000 symbol_rate=\"27500000\" "
                                      "polarization=\"0\" fec_inner=\"3\"/>\n"
                                      "\t</sat>\n"
                                      "</satellites>\n";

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
    {"a #SERVICE line with a semicolon for a colon: kept as read, as receivers keep it",
     {{"userbouquet.fav.tv", FavWith("#SERVICE 1:0:1:2;1:1:C00000:0:0:0:")}},
     {"- Tv Bouquet <Favourites> in userbouquet.fav.tv : damaged line 5 kept as read", kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {{"userbouquet.ED00.tv", "#DESCRIPTION: \xC2\x86News\xC2\x87 and more\n#SERVICE 1:0:1:2;1:1:C00000:0:0:0:\n"}},
     {},
     {"- Tv Bouquet <Favourites> in userbouquet.ED00.tv : damaged line 5 kept as read", kNoSatList}},
    {"a #SERVICE line with a NUL byte: kept as read",
     {{"userbouquet.fav.tv", FavWith("#SERVICE 1:0:1:2:1:1:C0" + kNul + "0000:0:0:0:")}},
     {"- Tv Bouquet <Favourites> in userbouquet.fav.tv : damaged line 5 kept as read", kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {{"userbouquet.ED00.tv", "#SERVICE 1:0:1:2:1:1:C0" + kNul + "0000:0:0:0:\n"}},
     {},
     {"- Tv Bouquet <Favourites> in userbouquet.ED00.tv : damaged line 5 kept as read", kNoSatList}},
    {"a #SERVICE line with a stray byte in its word: no receiver reads it",
     {{"userbouquet.fav.tv", FavWith("#SERV" + kNul + "ICE 1:0:1:2:1:1:C00000:0:0:0:")}},
     {"- Tv Bouquet <Favourites> in userbouquet.fav.tv : damaged line 5 not loaded", kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {{"userbouquet.ED00.tv", "and more\n"}},
     {}},
    {"a bouquet list whose name line ran into its first reference",
     {{"bouquets.tv", "#NAME User - bouquets (TV)#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.fav.tv\" "
                      "ORDER BY bouquet\n"}},
     {"- File <bouquets.tv> : line 1 runs its #NAME line into a #SERVICE line : read as the two lines", kNoSatList},
     true,
     {},
     {},
     kLamedb,
     {{"bouquets.tv", "#NAME User - bouquets (TV)\n#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED00.tv\n"},
      {"userbouquet.ED00.tv", "#NAME Favourites\n"}},
     {}},
    {"a negative service id",
     {{"lamedb", kLamedb.substr(0, kLamedb.find("0002:00C00000")) + "-0002" +
                     kLamedb.substr(kLamedb.find("0002:00C00000") + 4)}},
     {"- Channels in lamedb not loaded (service id negative or longer than eight hex digits) : ZDF (SID -0002, "
      "line 14)",
      kFavKept, kNoSatList},
     false,
     {},
     {},
     kLamedb.substr(0, kLamedb.find("0002:00C00000")) + "0003:00C00000:0002:0001:2:201\nBayern 3\np:ARD\n" +
         kLamedbEnd,
     {},
     {}},
    {"a service id of nine hex digits",
     {{"lamedb", kLamedbHead + "100000003" + kLamedbLast.substr(4) + kLamedbEnd}},
     {"- Channels in lamedb not loaded (service id negative or longer than eight hex digits) : Bayern 3 (SID "
      "100000003, line 17)",
      kRadioKept, kNoSatList},
     false,
     {},
     {},
     kLamedbHead + kLamedbEnd,
     {},
     {}},
    {"services on a transponder the file lacks: the first ten named",
     {{"lamedb", LamedbWithLost(12)}},
     {"- Some channels in services not loaded (no tp reference) : Lost 1 (SID 0011), Lost 2 (SID 0012), Lost 3 "
      "(SID 0013), Lost 4 (SID 0014), Lost 5 (SID 0015), Lost 6 (SID 0016), Lost 7 (SID 0017), Lost 8 (SID 0018), "
      "Lost 9 (SID 0019), Lost 10 (SID 001A) and 2 more",
      kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {},
     {}},
    {"a service without its data line takes the next service's",
     {{"lamedb", kLamedbHead.substr(0, kLamedbHead.rfind("p:ZDF\n")) + kLamedbLast + kLamedbEnd}},
     {"- Error(s) in services file : not loaded : Bayern 3 (SID 0003)", kRadioKept, kNoSatList},
     false,
     {},
     {},
     kLamedbHead.substr(0, kLamedbHead.rfind("p:ZDF\n")) + "p:ARD\n" + kLamedbEnd,
     {},
     {}},
    {"a satellites.xml with a malformed transponder",
     {{"satellites.xml", kSatXml}},
     {"- Error(s) in satellites.xml : not loaded : <Astra 19.2E> 11817000"},
     false,
     {},
     {},
     kLamedb,
     {{"satellites.xml", "frequency=\"11778000\""}},
     {},
     {}},
    {"a transponder key with a TSID beyond four hex digits: left out, not cut to its last four",
     {{"lamedb", LamedbWith("00c00000:-2147483648:0001\n\ts 12188000:27500000:0:3:0192:2:\n/\n",
                            "0004:00c00000:-2147483648:0001:1:0\nTelesat\np:X\n")}},
     {kLongKeys + "00c00000:-2147483648:0001 (line 9)",
      "- Some channels in services not loaded (no tp reference) : Telesat (SID 0004)", kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {},
     {}},
    {"a transponder key with an ONID beyond four hex digits: not taken for the transponder of its last four",
     {{"lamedb", LamedbWith("00C00000:0002:10001\n\ts 12188000:27500000:0:3:0192:2:\n/\n",
                            "0004:00C00000:0002:10001:1:0\nLost ONID\np:X\n")}},
     {kLongKeys + "00C00000:0002:10001 (line 9)",
      "- Some channels in services not loaded (no tp reference) : Lost ONID (SID 0004)", kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {},
     {}},
    {"a polarisation and an inversion of two digits: kept as read",
     {{"lamedb", "eDVB services /4/\ntransponders\n00C00000:0001:0001\n\ts 11778000:27500000:1:3:0192:21:\n/\n"
                 "00C00000:0002:0001\n\ts 11817000:27500000:12:3:0192:2:\n/\n" +
                     kLamedbHead.substr(kLamedbHead.find("end\nservices\n")) + kLamedbLast + kLamedbEnd}},
     {"- Transponders in lamedb kept as read (polarisation or inversion of more than one digit) : "
      "00C00000:0001:0001 (line 3), 00C00000:0002:0001 (line 6)",
      kNoSatList},
     false,
     {},
     {},
     "eDVB services /4/\ntransponders\n00C00000:0001:0001\n\ts 11778000:27500000:1:3:0192:21:\n/\n"
     "00C00000:0002:0001\n\ts 11817000:27500000:12:3:0192:2:\n/\n" +
         kLamedbHead.substr(kLamedbHead.find("end\nservices\n")) + kLamedbLast + kLamedbEnd,
     {},
     {},
     {"- Transponders in lamedb kept as read (polarisation or inversion of more than one digit) : "
      "00C00000:0001:0001 (line 3), 00C00000:0002:0001 (line 6)",
      kNoSatList}},
    {"a user bouquet whose #NAME is not its first line keeps its name",
     {{"userbouquet.fav.tv", "#SERVICE 1:0:1:1:1:1:C00000:0:0:0:\n"
                             "#NAME Favourites\n"
                             "#SERVICE 1:64:1:0:0:0:0:0:0:0:\n"
                             "#DESCRIPTION \xC2\x86News\xC2\x87 and more\n"
                             "#SERVICE 1:0:1:2:1:1:C00000:0:0:0:\n"}},
     {kNoSatList},
     true,
     {},
     {},
     kLamedb,
     {{"userbouquet.ED00.tv", "#NAME Favourites\n#SERVICE: 1:0:01:0001:0001:0001:00C00000:0:0:0:\n#SERVICE: 1:64:001:"}},
     {}},
    {"a bouquet list whose #NAME is not its first line keeps its name",
     {{"bouquets.tv", "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.fav.tv\" ORDER BY bouquet\n"
                      "#NAME User - bouquets (TV)\n"}},
     {kNoSatList},
     true,
     {},
     {},
     kLamedb,
     {{"bouquets.tv", "#NAME User - bouquets (TV)\n#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED00.tv\n"},
      {"userbouquet.ED00.tv", "#NAME Favourites\n"}},
     {}},
    {"a #SERVICE line whose separator is a stray byte: kept as read with its description",
     {{"userbouquet.fav.tv", kFavStraySeparator}},
     {"- Tv Bouquet <Favourites> in userbouquet.fav.tv : damaged line 3 kept as read", kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {{"userbouquet.ED00.tv", "#NAME Favourites\n#SERVICE: 1:0:01:0001:0001:0001:00C00000:0:0:0:\n"
                              "#SERVICE!1:64:1:0:0:0:0:0:0:0:\n#DESCRIPTION \xC2\x86News\xC2\x87 and more\n"
                              "#SERVICE: 1:0:01:0002:0001:0001:00C00000:0:0:0:\n"}},
     {},
     {"- Tv Bouquet <Favourites> in userbouquet.ED00.tv : damaged line 3 kept as read", kNoSatList}},
    {"a satellites.xml whose transponders lost a quote of their frequency: named by the frequency",
     {{"satellites.xml", kSatXmlLostQuotes}},
     {"- Error(s) in satellites.xml : not loaded : <Astra 19.2E> 11817000, <Astra 19.2E> 12188000"},
     false,
     {},
     {},
     kLamedb,
     {{"satellites.xml", "frequency=\"11778000\""}},
     {},
     {}},
    {"a line of a megabyte of junk before a service: the service is named",
     {{"lamedb", kLamedbHead + std::string(1 << 20, 'x') + "\n" + kLamedbLast + kLamedbEnd}},
     {"- Error(s) in services file : not loaded : Bayern 3 (SID 0003)",
      "- Channel <" + std::string(60, 'x') + "> in services file not loaded (bad number)", kRadioKept, kNoSatList},
     false,
     {},
     {},
     kLamedbHead + kLamedbEnd,
     {},
     {}},
    {"a bouquet list naming a file that is missing: named as the list writes it",
     {{"bouquets.tv", kSet.at("bouquets.tv") +
                          "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.telesat.tv\" ORDER BY bouquet\n"}},
     {"- Tv Bouquet file <userbouquet.telesat.tv> not found : bouquet not loaded", kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {{"bouquets.tv", "userbouquet.ED00.tv"}},
     {"userbouquet.ED01.tv"}},
    {"a terrestrial.xml with a malformed channel",
     {{"terrestrial.xml", kTerXml}},
     {kNoSatList, "- Error(s) in terrestrial.xml : not loaded : <Berlin> 482000000"},
     false,
     {},
     {},
     kLamedb,
     {{"terrestrial.xml", "centre_frequency=\"474000000\""}},
     {}},
    {"an unreadable satellites.xml",
     {{"satellites.xml", kSatXml + kUnreadable}},
     {"- File <satellites.xml> " + kUnreadableLine},
     false,
     {},
     {},
     kLamedb,
     {},
     {"satellites.xml"}},
    {"an unreadable terrestrial.xml",
     {{"terrestrial.xml", kTerXml + kUnreadable}},
     {kNoSatList, "- File <terrestrial.xml> " + kUnreadableLine},
     false,
     {},
     {},
     kLamedb,
     {},
     {"terrestrial.xml"}},
    {"an unreadable bouquets.tv",
     {{"bouquets.tv", kSet.at("bouquets.tv") + kUnreadable}},
     {"- File <bouquets.tv> " + kUnreadableLine, kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {{"bouquets.radio", "userbouquet.ED00.radio"}},
     {"bouquets.tv", "userbouquet.ED00.tv"}},
    {"an unreadable bouquets.radio",
     {{"bouquets.radio", kSet.at("bouquets.radio") + kUnreadable}},
     {"- File <bouquets.radio> " + kUnreadableLine, kNoSatList},
     false,
     {},
     {},
     kLamedb,
     {{"bouquets.tv", "userbouquet.ED00.tv"}},
     {"bouquets.radio", "userbouquet.ED00.radio"}},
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

// Load and save work on shared state such as LoadedSet, so each case starts from ResetModel and
// ends with ClearModel, and never sees the settings of the case before it. tmp gives each case its
// own scratch folder holding "in" and "out".
class LoadLoss : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { ResetModel(); }
    void TearDown() override { ClearModel(); }
    ScratchDir tmp;
};

} // namespace

namespace {

// Returns an empty string when the two containers are equal. Otherwise it lists every element of
// both in brackets, one per line, so stray spaces and newlines inside a dialog text show up. Any
// container of strings that compares with == will do.
template <typename T>
std::string Mismatch(const std::string& what, const T& got, const T& want)
{
    // An empty result is what LoadSaveReload treats as "no failure", so equal inputs must add
    // nothing.
    if (got == want)
        return {};
    std::string text = what + ":\n  got:";
    for (const auto& l : got)
        text += "\n    [" + l + "]";
    text += "\n  want:";
    for (const auto& l : want)
        text += "\n    [" + l + "]";
    return text + "\n";
}

// The case's load, save and reload; what went wrong, or empty. Run apart
// from the test's own process when files must be unreadable to it.
std::string LoadSaveReload(const Case& c, const fs::path& in, const fs::path& out)
{
    // Records every dialog the load shows in ui.dialogs.errors, and the reports are read from
    // there. It lives for the whole load, save and reload.
    TRecordingUi ui;
    // A refused folder must fail to load, and must show exactly one dialog with Refusal's text.
    // There is nothing to save or reload.
    if (!c.refusedUnreadable.empty()) {
        if (LoadFolder(in))
            return "the folder was loaded";
        return Mismatch("refusal", ui.dialogs.errors,
                        std::vector<std::string>{Refusal(in, c.refusedMissing, c.refusedUnreadable)});
    }
    // Any other case must load. When it fails, the last dialog is added to the message to say why.
    if (!LoadFolder(in))
        return "load failed: " + (ui.dialogs.errors.empty() ? "" : ui.dialogs.errors.back());
    // The report is compared as one single dialog. Its lines must match the case's order exactly,
    // and the closing must match allFixed.
    std::string failure =
        Mismatch("report", ui.dialogs.errors, std::vector<std::string>{Report(c.lines, c.allFixed ? kAllFixed : kNotAll)});

    // The output folder must exist before SaveFolder writes into it.
    fs::create_directories(out);
    if (!SaveFolder(out, 4))
        return failure + "save failed";
    // The whole lamedb is compared byte for byte, ending included, and the written text is shown
    // when it differs.
    if (ReadBytes(out / "lamedb") != c.lamedb)
        failure += "lamedb written:\n" + ReadBytes(out / "lamedb") + "\n";
    // Other files are checked only for substrings, since their full text, such as the renamed
    // bouquet files, is not fixed by the case.
    for (const auto& [name, text] : c.contains)
        if (ReadBytes(out / name).find(text) == std::string::npos)
            failure += name + " lacks " + text + "\n";
    for (const auto& name : c.absent)
        if (fs::exists(out / name))
            failure += name + " was written\n";
    // LoadedSet is copied before the reload replaces it, so the settings that were saved can be
    // compared with the settings read back.
    const TLoadedSet saved = LoadedSet;

    // The saved folder is whole: it loads with nothing to report beyond the
    // missing satellite list, what was kept as read and the bouquet entries
    // still kept without their service, and gives the same settings.
    ui.dialogs.errors.clear();
    if (!LoadFolder(out))
        return failure + "reload failed";
    // Kept bouquet entries are still in the saved bouquet files, so their lines are expected
    // again, followed by the case's reload lines. For the cut lamedb this gives {kRadioKept,
    // kNoSatList}, and onlyFixes closes it with kAllFixed.
    std::vector<std::string> again;
    for (const auto& line : c.lines)
        if (IsBouquetKeptEntriesLine(line))
            again.push_back(line);
    again.insert(again.end(), c.reload.begin(), c.reload.end());
    // The closing is kAllFixed only when every expected line is the missing satellite list or a
    // kept bouquet entry. Any "kept as read" damage line gives kNotAll.
    const bool onlyFixes = std::all_of(again.begin(), again.end(), [](const std::string& line) {
        return line == kNoSatList || IsBouquetKeptEntriesLine(line);
    });
    // An empty list means no dialog at all. The satellites.xml cases get this, because their saved
    // folder has a satellite list and their reload list is empty.
    failure += Mismatch("reload report", ui.dialogs.errors,
                        again.empty() ? std::vector<std::string>{}
                                      : std::vector<std::string>{Report(again, onlyFixes ? kAllFixed : kNotAll)});
    // Records compares the two loaded sets. A save that changed any setting, and not just its
    // layout, fails here.
    if (!(Records(LoadedSet) == Records(saved)))
        failure += "the reload gives other settings\n";

    // A save into the folder itself leaves a file it could not read there.
    if (!c.unreadable.empty()) {
        const std::string folderBefore = EntryId(in);
        if (!LoadFolder(in) || !SaveFolder(in, 4))
            return failure + "load and save in place failed";
        if (!fs::exists(in / c.unreadable))
            failure += c.unreadable + " was removed by a save in place\n";
        // The file the user cannot read is no reason to give up the exchange
        // of the whole folder.
        if (EntryId(in) == folderBefore)
            failure += "the save in place went file by file\n";
    }
    // Empty when the load, the save, the reload and any save in place all matched.
    return failure;
}

} // namespace

// Writes the case's folder, runs LoadSaveReload on it and expects an empty result. A case with an
// unreadable file is run through AsOrdinaryUser, and afterwards that file's text is checked to be
// unchanged.
TEST_P(LoadLoss, IsNamedAndTheSaveAndReloadKeepWhatWasRead)
{
    const Case& c = GetParam();
    // Each case writes into "in" and saves into "out" under its own scratch folder, so no case
    // reads another's files.
    const fs::path in = tmp / "in";
    fs::create_directories(in);
    // Starts from kSet, and each change replaces the file's text. An empty text keeps the name in
    // the map but no file is written.
    std::map<std::string, std::string> files = kSet;
    for (const auto& [name, text] : c.changes)
        files[name] = text;
    std::vector<std::pair<std::string, std::string>> unreadable;
    for (auto& [name, text] : files) {
        // A folder created under the file's name, with a subfolder inside so it is not empty.
        if (text == kFolder) {
            fs::create_directories(in / name / "inside");
        } else if (text.ends_with(kUnreadable)) {
            text.resize(text.size() - kUnreadable.size());
            WriteBytes(in / name, text);
            fs::permissions(in / name, fs::perms::none);
            unreadable.emplace_back(name, text);
        } else if (!text.empty()) {
            WriteBytes(in / name, text);
        }
    }
    // Without an unreadable file the test process runs everything itself.
    if (unreadable.empty()) {
        EXPECT_EQ(LoadSaveReload(c, in, tmp / "out"), "");
        return;
    }
    // Root reads every file: the load runs as an ordinary user.
    for (const auto& e : fs::recursive_directory_iterator(tmp.path()))
        if (e.path().filename() != unreadable[0].first)
            fs::permissions(e.path(), fs::perms::all, fs::perm_options::add);
    // The folder is the user's own; the file he cannot read is root's.
    if (geteuid() == 0)
        EXPECT_EQ(::chown(in.c_str(), 65534, 65534), 0);
    // A copy of the case, because GetParam's case is const and only this run must check the save
    // in place.
    Case inPlace = c;
    inPlace.unreadable = unreadable[0].first;
    // LoadSaveReload runs inside AsOrdinaryUser, and its result string comes back here. Only the
    // first unreadable file is named; each case in kCases has at most one.
    EXPECT_EQ(AsOrdinaryUser(tmp.path(), [&] { return LoadSaveReload(inPlace, in, tmp / "out"); }), "");
    // Read permission is given back to the owner so the test can read the file. Its bytes must
    // equal what was written before the permissions were removed.
    fs::permissions(in / unreadable[0].first, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(in / unreadable[0].first), unreadable[0].second) << "the unreadable file outlives the save";
}

// Names each instance from its description up to the first colon, with every character that is not
// a letter or digit turned into '_'. For example, "the whole set: names ..." becomes
// "the_whole_set". GoogleTest accepts only such characters, and the names must differ from case to
// case.
INSTANTIATE_TEST_SUITE_P(Faults, LoadLoss, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (const char* p = info.param.what; *p && *p != ':'; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});
