// What a save leaves as it stands: the files its load could not read, in
// the folder they were read from (the others are named to the user); the
// lock lines the set keeps for files it does not hold, through a save that
// fails and one into another folder; bouquet files of the target that the
// set does not own, which no renumbered bouquet may take.
//
// Each case is a small folder written by hand; files without read
// permission are read by an ordinary user (the tests run as root, who reads
// everything), in a child process, and their bytes compared afterwards.

#include "FolderRecorders.h"
#include "FolderTestSupport.h"

#include "link/LoadGaps.h"
#include "settings/Errors.h"
#include "settings/LoadedFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace fs = std::filesystem;
using namespace cftest;

namespace {

const std::string kLamedb = "eDVB services /4/\n"
                            "transponders\n"
                            "00c00000:0001:0001\n"
                            "\ts 11778000:27500000:1:3:192:2:0\n"
                            "/\n"
                            "end\n"
                            "services\n"
                            "0001:00c00000:0001:0001:1:0\n"
                            "Das Erste\n"
                            "p:ARD\n"
                            "0002:00c00000:0001:0001:1:0\n"
                            "ZDF\n"
                            "p:ZDF\n"
                            "0003:00c00000:0001:0001:2:0\n"
                            "Bayern 3\n"
                            "p:ARD\n"
                            "end\n";

// Two TV bouquets and one radio bouquet, each file named as another editor
// or the receiver itself named it.
const std::map<std::string, std::string> kEnigma2 = {
    {"lamedb", kLamedb},
    {"bouquets.tv", "#NAME User - bouquets (TV)\n"
                    "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.fav.tv\" ORDER BY bouquet\n"
                    "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.sport.tv\" ORDER BY bouquet\n"},
    {"userbouquet.fav.tv", "#NAME Favourites\n#SERVICE 1:0:1:1:1:1:C00000:0:0:0:\n"},
    {"userbouquet.sport.tv", "#NAME Sport\n#SERVICE 1:0:1:2:1:1:C00000:0:0:0:\n"},
    {"bouquets.radio", "#NAME User - bouquets (Radio)\n"
                       "#SERVICE 1:7:2:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.fav.radio\" ORDER BY bouquet\n"},
    {"userbouquet.fav.radio", "#NAME Radio\n#SERVICE 1:0:2:3:1:1:C00000:0:0:0:\n"},
    {"blacklist", "1:0:1:1:1:1:C00000:0:0:0:\n"},
    {"whitelist", "1:0:2:3:1:1:C00000:0:0:0:\n"},
};

// The same services for Enigma 1, with a provider.
const std::map<std::string, std::string> kEnigma1 = {
    {"services", "eDVB services /2/\n"
                 "transponders\n"
                 "00c00000:0001:0001\n"
                 "\ts 11778000:27500000:1:3:192:2:\n"
                 "/\n"
                 "end\n"
                 "services\n"
                 "0001:00c00000:0001:0001:1:0\n"
                 "Das Erste\n"
                 "p:ARD\n"
                 "0002:00c00000:0001:0001:1:0\n"
                 "ZDF\n"
                 "p:ZDF\n"
                 "end\n"},
    {"bouquets", "eDVB bouquets /2/\nbouquets\n1\nARD\n0001:00c00000:0001:0001:1\n/\nend\n"},
    {"userbouquets.tv.epl", "#NAME User - bouquets (TV)\n"
                            "#SERVICE: 4097:7:0:ed00:0:0:0:0:0:0:/var/tuxbox/config/enigma/userbouquet.ed00.tv\n"
                            "#TYPE 16385\n"
                            "/var/tuxbox/config/enigma/userbouquet.ed00.tv\n"},
    {"userbouquet.ed00.tv", "#NAME Favourites\n#SERVICE: 1:0:1:1:1:1:c00000:0:0:0:\n"},
    {"services.locked", "Parentallocked Services\n1:0:1:1:1:1:c00000:0:0:0:\n"},
};

void WriteSet(const fs::path& dir, const std::map<std::string, std::string>& files)
{
    fs::create_directories(dir);
    for (const auto& [name, text] : files)
        WriteBytes(dir / name, text);
}

// Every file and folder below `root` open to the ordinary user, then the
// given files closed to everyone but root.
void CloseToOthers(const fs::path& root, const fs::path& dir, const std::vector<std::string>& closed)
{
    fs::permissions(root, fs::perms::all, fs::perm_options::add);
    for (const auto& e : fs::recursive_directory_iterator(root))
        fs::permissions(e.path(), fs::perms::all, fs::perm_options::add);
    for (const auto& name : closed)
        fs::permissions(dir / name, fs::perms::none);
}

// The saved folder's file of that name, or "<none>".
std::string Bytes(const fs::path& dir, const std::string& name)
{
    if (!fs::exists(dir / name))
        return "<none>";
    fs::permissions(dir / name, fs::perms::owner_read, fs::perm_options::add);
    return ReadBytes(dir / name);
}

std::string Mismatch(const std::string& what, const std::string& got, const std::string& want)
{
    return got == want ? std::string() : what + ":\n  got:  [" + got + "]\n  want: [" + want + "]\n";
}

class SaveKeeps : public ::testing::Test {
protected:
    void SetUp() override { ResetModel(); }
    void TearDown() override { ClearModel(); }
    ScratchDir tmp;
};

struct TUnreadCase {
    const char* name;
    const std::map<std::string, std::string>* set;
    std::vector<std::string> unreadable;
    int profile;                 // the profile the Save button saves with
    std::string editedLock;      // the list the lock set in the editor goes to
    // The profile's format writes lists of other names than the folder's:
    // those no longer name the files, so the save in place tells what
    // another folder's would ("... what they hold is not in <folder> : ").
    bool otherLists;
    std::string noticeInPlace;   // the files the save in place names, after its text
    std::string noticeElsewhere; // after "... what they hold is not in <other> : "
};

} // namespace

// The parental lock lists and the Enigma 1 providers file of a folder that
// the user cannot read stay byte for byte through a save into that folder,
// even after a lock set in the editor (the user is told it was not
// written); the rest of the set is written. A save into another folder
// names the files it did not carry, and so does a save in place whose
// lists no longer name them.
TEST_F(SaveKeeps, FilesTheLoadCouldNotReadStayAsTheyStand)
{
    const TUnreadCase cases[] = {
        {"Enigma 2 black and white lists", &kEnigma2, {"blacklist", "whitelist"}, 2, "blacklist", false,
         "blacklist", "blacklist, whitelist"},
        {"Enigma 1 lock list and providers", &kEnigma1, {"bouquets", "services.locked"}, 0, "services.locked", false,
         "services.locked", "bouquets, services.locked"},
        {"Enigma 2 bouquet file, saved as Enigma 1", &kEnigma2, {"userbouquet.sport.tv"}, 0, "services.locked", true,
         "userbouquet.sport.tv", "userbouquet.sport.tv"},
    };
    int n = 0;
    for (const TUnreadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModel();
        const fs::path root = tmp / ("case" + std::to_string(n++));
        const fs::path in = root / "in", other = root / "other";
        WriteSet(in, *c.set);
        fs::create_directories(other);
        CloseToOthers(root, in, c.unreadable);

        const std::string failure = AsOrdinaryUser(root, [&]() -> std::string {
            TRecordingUi ui;
            ui.dialogs.answer = true; // yes to a save in another format
            if (!LoadFolder(in))
                return "the load failed";
            // A lock set in the editor on the first service.
            LoadedSet.Services[0].Black = 1;
            LoadedSet.Modified = true;
            ui.dialogs.errors.clear();
            std::string failure;
            Session.SaveProfile = c.profile;
            Session.TheSaveDir = in.string();
            if (!SaveForProfile())
                return "the save in place failed: " + (ui.dialogs.errors.empty() ? "" : ui.dialogs.errors.back());
            failure += Mismatch("told after the save in place", ui.dialogs.errors.empty() ? "" : ui.dialogs.errors[0],
                                "These files could not be read when " + in.string() +
                                    (c.otherLists ? " was loaded : what they hold is not in " + in.string() + " : "
                                                  : " was loaded and were left as they stand, without the changes "
                                                    "made to them here : ") +
                                    c.noticeInPlace);
            ui.dialogs.errors.clear();
            Session.TheSaveDir = other.string();
            if (!SaveForProfile())
                return failure + "the save into another folder failed";
            failure += Mismatch("told after the save into another folder",
                                ui.dialogs.errors.empty() ? "" : ui.dialogs.errors[0],
                                "These files could not be read when " + in.string() +
                                    " was loaded : what they hold is not in " + other.string() + " : " +
                                    c.noticeElsewhere);
            return failure;
        });
        EXPECT_EQ(failure, "");
        for (const auto& name : c.unreadable) {
            EXPECT_EQ(fs::status(in / name).permissions() & fs::perms::all, fs::perms::none) << name;
            EXPECT_EQ(Bytes(in, name), c.set->at(name)) << name;
        }
        // The rest of the set was written: its bouquets renumbered.
        EXPECT_TRUE(fs::exists(in / "userbouquet.ED00.tv"));
        EXPECT_NE(Bytes(other, c.editedLock).find("1:0:1:0001:0001:0001:00C00000:0:0:0:"), std::string::npos)
            << "the lock set in the editor is saved into the other folder";
    }
}

namespace {

// The set of a user who keeps a bouquet that no list names, and locks it.
std::map<std::string, std::string> WithHiddenLockedBouquet()
{
    std::map<std::string, std::string> set = kEnigma2;
    set["userbouquet.ED01.tv"] = "#NAME My hidden bouquet\n#SERVICE 1:0:1:2:1:1:C00000:0:0:0:\n";
    set["blacklist"] = "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED01.tv\" ORDER BY bouquet\n";
    return set;
}

const std::string kHiddenLock = "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED01.tv\" ORDER BY bouquet\n";

} // namespace

// A save that fails, and a save into another folder where the kept lock
// line would lock another bouquet, leave the set as it was: the next save
// into the set's own folder still writes the lock of the hidden bouquet,
// whose file keeps its bytes.
TEST_F(SaveKeeps, AFailedSaveLeavesTheKeptLockLinesToTheNextSave)
{
    struct TCase {
        const char* name;
        std::function<void(const fs::path& other, TRecordingUi& ui)> arrange;
        bool fails;
    };
    const TCase cases[] = {
        {"a writer failing part-way (disk full)",
         [](const fs::path&, TRecordingUi& ui) {
             ui.progress.onStep = [](int step) {
                 if (step == 8)
                     throw EInOutError("No space left on device");
             };
         },
         true},
        {"a file of the target that cannot be replaced",
         [](const fs::path& other, TRecordingUi&) { fs::create_directories(other / "bouquets.radio" / "keep"); },
         true},
        {"a save into another folder that succeeds", [](const fs::path&, TRecordingUi&) {}, false},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModel();
        TRecordingUi ui;
        const fs::path in = tmp / ("in" + std::to_string(n)), other = tmp / ("other" + std::to_string(n));
        ++n;
        WriteSet(in, WithHiddenLockedBouquet());
        fs::create_directories(other);
        ASSERT_TRUE(LoadFolder(in));
        ASSERT_EQ(LoadedSet.LoadedFiles.BlackListKept,
                  std::vector<std::string>{kHiddenLock.substr(0, kHiddenLock.size() - 1)});
        const TLoadedSet model = LoadedSet;
        const TY_LOADED_FILES files = LoadedSet.LoadedFiles;

        c.arrange(other, ui);
        EXPECT_EQ(SaveFolder(other, 4), !c.fails);
        ui.progress.onStep = nullptr;
        EXPECT_TRUE(LoadedSet.LoadedFiles == files) << "the set's kept lines after the save into another folder";
        if (c.fails)
            EXPECT_TRUE(Records(LoadedSet) == Records(model)) << "the set after the failed save";
        else
            EXPECT_EQ(ReadBytes(other / "blacklist"), "") << "in that folder the line would lock Sport";

        ASSERT_TRUE(SaveFolder(in, 4));
        EXPECT_EQ(ReadBytes(in / "blacklist"), kHiddenLock);
        EXPECT_EQ(ReadBytes(in / "userbouquet.ED01.tv"), WithHiddenLockedBouquet().at("userbouquet.ED01.tv"));
    }
}

// Renumbering on save passes over the names the target folder holds for
// bouquet files the set does not own: one that no list names, one listed
// that the load could not read (which its own folder's list goes on
// naming), and, in another folder, a bouquet file no list there names.
// Each keeps its bytes; a listed file of the set that another folder's save
// replaces is the set's to write over.
TEST_F(SaveKeeps, BouquetFilesTheSetDoesNotOwnKeepTheirBytes)
{
    const fs::path root = tmp / "root";
    const fs::path in = root / "in", other = root / "other";
    std::map<std::string, std::string> set = kEnigma2;
    set["userbouquet.ED01.tv"] = "#NAME My hidden bouquet\n#SERVICE 1:0:1:2:1:1:C00000:0:0:0:\n";
    set["userbouquet.ED02.tv"] = "#NAME Kids\n#SERVICE 1:0:1:1:1:1:C00000:0:0:0:\n";
    set["bouquets.tv"] = "#NAME User - bouquets (TV)\n"
                         "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.fav.tv\" ORDER BY bouquet\n"
                         "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED02.tv\" ORDER BY bouquet\n"
                         "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.sport.tv\" ORDER BY bouquet\n";
    WriteSet(in, set);
    // Another set's folder: its list names ED00; ED01 is its user's own, and
    // so is a file named as one the load read.
    const std::map<std::string, std::string> otherSet = {
        {"bouquets.tv", "#NAME User - bouquets (TV)\n#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED00.tv\n"},
        {"userbouquet.ED00.tv", "#NAME Old favourites\n"},
        {"userbouquet.ED01.tv", "#NAME Their hidden bouquet\n"},
        {"userbouquet.sport.tv", "#NAME Their own sport\n"},
    };
    WriteSet(other, otherSet);
    CloseToOthers(root, in, {"userbouquet.ED02.tv"});

    const std::string failure = AsOrdinaryUser(root, [&]() -> std::string {
        TRecordingUi ui;
        if (!LoadFolder(in))
            return "the load failed";
        if (LoadedSet.TvBouquets.size() != 2)
            return "two TV bouquets loaded, not " + std::to_string(LoadedSet.TvBouquets.size());
        std::string failure;
        if (!SaveFolder(in, 4))
            return "the save in place failed";
        // The list still names the bouquet it could not read, at its place.
        failure += Mismatch("bouquets.tv in place", ReadBytes(in / "bouquets.tv"),
                            "#NAME User - bouquets (TV)\n"
                            "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED00.tv\n"
                            "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.ED02.tv\" ORDER BY bouquet\n"
                            "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED03.tv\n");
        failure += Mismatch("Sport's file", ReadBytes(in / "userbouquet.ED03.tv"),
                            "#NAME Sport\n#SERVICE: 1:0:01:0002:0001:0001:00C00000:0:0:0:\n");
        if (fs::exists(in / "userbouquet.sport.tv") || fs::exists(in / "userbouquet.fav.tv"))
            failure += "the files the load read and the save renamed are still there\n";
        if (!SaveFolder(other, 4))
            return failure + "the save into another folder failed";
        failure += Mismatch("bouquets.tv in the other folder", ReadBytes(other / "bouquets.tv"),
                            "#NAME User - bouquets (TV)\n"
                            "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED00.tv\n"
                            "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED02.tv\n");
        failure += Mismatch("the replaced set's bouquet file", ReadBytes(other / "userbouquet.ED00.tv"),
                            "#NAME Favourites\n#SERVICE: 1:0:01:0001:0001:0001:00C00000:0:0:0:\n");
        for (const char* own : {"userbouquet.ED01.tv", "userbouquet.sport.tv"})
            failure += Mismatch(std::string("the other folder's own ") + own,
                                fs::exists(other / own) ? ReadBytes(other / own) : "<none>", otherSet.at(own));
        return failure;
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(Bytes(in, "userbouquet.ED01.tv"), set.at("userbouquet.ED01.tv"));
    EXPECT_EQ(Bytes(in, "userbouquet.ED02.tv"), set.at("userbouquet.ED02.tv"));
}

// A sub-bouquet file the set keeps is not written over a file of that name
// that another folder holds for itself; the user is told which.
TEST_F(SaveKeeps, ASubBouquetIsNotWrittenOverAnotherFolderFileOfItsName)
{
    TRecordingUi ui;
    const fs::path in = tmp / "in", other = tmp / "other";
    std::map<std::string, std::string> set = kEnigma2;
    set["userbouquet.fav.tv"] = "#NAME Favourites\n#SERVICE 1:0:1:1:1:1:C00000:0:0:0:\n"
                                "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"subbouquet.news.tv\" ORDER BY bouquet\n";
    set["subbouquet.news.tv"] = "#NAME News\n#SERVICE 1:0:1:2:1:1:C00000:0:0:0:\n";
    WriteSet(in, set);
    WriteSet(other, {{"subbouquet.news.tv", "#NAME Their news\n"}});
    ASSERT_TRUE(LoadFolder(in));
    ui.dialogs.errors.clear();
    Session.SaveProfile = 2;
    Session.TheSaveDir = other.string();
    ASSERT_TRUE(SaveForProfile());
    EXPECT_EQ(ui.dialogs.errors, std::vector<std::string>{"These files of the set were not saved : " + other.string() +
                                                          " holds files of those names that are not the set's, left "
                                                          "as they stand : subbouquet.news.tv"});
    EXPECT_EQ(ReadBytes(other / "subbouquet.news.tv"), "#NAME Their news\n");
    // Its own folder takes it back as read.
    ui.dialogs.errors.clear();
    Session.TheSaveDir = in.string();
    ASSERT_TRUE(SaveForProfile());
    EXPECT_EQ(ui.dialogs.errors, std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(in / "subbouquet.news.tv"), set.at("subbouquet.news.tv"));
}

namespace {

// What stands under the name of a listed bouquet file that the load cannot
// read: a file closed to the user, a link into a disk that is not mounted,
// a folder.
struct TUnreadEntryCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    std::function<std::string(const fs::path& file)> look; // what must stay as it stands
};

const std::string kSportList = "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.sport.tv\" ORDER BY bouquet\n";

} // namespace

// A bouquet file its list names that the load could not read, for whatever
// cause, stays as it stands and keeps its place in the list over every
// save into the folder, with an edit in between; the files of the other
// bouquets are the save's own each time, and a send would ask about it.
TEST_F(SaveKeeps, AListedBouquetTheLoadCouldNotReadKeepsItsPlaceOverEverySave)
{
    const std::string sportText = kEnigma2.at("userbouquet.sport.tv");
    const TUnreadEntryCase cases[] = {
        {"a file the user may not read",
         [&](const fs::path& f) {
             WriteBytes(f, sportText);
             fs::permissions(f, fs::perms::none);
         },
         [](const fs::path& f) { return ReadBytes(f); }},
        {"a link into a disk that is not mounted",
         [](const fs::path& f) { fs::create_symlink("/media/hdd-not-mounted/userbouquet.sport.tv", f); },
         [](const fs::path& f) { return fs::is_symlink(f) ? fs::read_symlink(f).string() : "<not a link>"; }},
        {"a folder",
         [&](const fs::path& f) {
             fs::create_directory(f);
             WriteBytes(f / "note", "mine");
         },
         [](const fs::path& f) { return fs::is_directory(f) ? ReadBytes(f / "note") : "<not a folder>"; }},
    };
    int n = 0;
    for (const TUnreadEntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModel();
        const fs::path root = tmp / ("unread" + std::to_string(n++));
        const fs::path in = root / "in";
        std::map<std::string, std::string> set = kEnigma2;
        set.erase("userbouquet.sport.tv");
        set["userbouquet.kids.tv"] = "#NAME Kids\n#SERVICE 1:0:1:2:1:1:C00000:0:0:0:\n";
        set["bouquets.tv"] = "#NAME User - bouquets (TV)\n"
                             "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.fav.tv\" ORDER BY bouquet\n" +
                             kSportList +
                             "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.kids.tv\" ORDER BY bouquet\n";
        WriteSet(in, set);
        CloseToOthers(root, in, {});
        const fs::path sport = in / "userbouquet.sport.tv";
        c.make(sport);
        const std::string before = c.look(sport);

        const std::string failure = AsOrdinaryUser(root, [&]() -> std::string {
            TRecordingUi ui;
            if (!LoadFolder(in))
                return "the load failed";
            std::string failure;
            if (LoadedSet.TvBouquets.size() != 2)
                failure += "two TV bouquets loaded, not " + std::to_string(LoadedSet.TvBouquets.size()) + "\n";
            // What a Write asks before it replaces the receiver's set.
            const std::vector<TLoadGap> gaps = LoadGaps();
            if (gaps.size() != 1 || !gaps[0].Unreadable ||
                LoadGapsQuestion(gaps).find("\nuserbouquet.sport.tv (could not be read)\n") == std::string::npos)
                failure += "a Write does not ask about userbouquet.sport.tv\n";
            const std::string list = "#NAME User - bouquets (TV)\n"
                                     "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED00.tv\n" +
                                     kSportList + "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet.ED01.tv\n";
            const std::set<std::string> files = {"userbouquet.ED00.radio", "userbouquet.ED00.tv", "userbouquet.ED01.tv",
                                                 "userbouquet.sport.tv"};
            for (int save = 1; save <= 2; ++save) {
                const std::string which = save == 1 ? "the first save" : "the second save";
                if (save == 2) {
                    LoadedSet.TvBouquets[1].Name = "Children";
                    LoadedSet.Modified = true;
                }
                if (!SaveFolder(in, 4))
                    return failure + which + " failed";
                failure += Mismatch("bouquets.tv after " + which, ReadBytes(in / "bouquets.tv"), list);
                std::set<std::string> there;
                for (const auto& e : fs::directory_iterator(in))
                    if (e.path().filename().string().rfind("userbouquet.", 0) == 0)
                        there.insert(e.path().filename().string());
                if (there != files)
                    failure += "the bouquet files after " + which + " are not the listed ones\n";
            }
            failure += Mismatch("Children's file", ReadBytes(in / "userbouquet.ED01.tv"),
                                "#NAME Children\n#SERVICE: 1:0:01:0002:0001:0001:00C00000:0:0:0:\n");
            return failure;
        });
        EXPECT_EQ(failure, "");
        EXPECT_EQ(c.look(sport), before);
    }
}
