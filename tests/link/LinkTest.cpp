/*
 * Tests the network link's read and write of receiver settings against a simulated receiver whose
 * file tree each test fills in. A test fills a Receiver's root with an Enigma 1 or Enigma 2
 * layout, builds a link from one of that receiver's profiles with MakeLink, calls Read or Write,
 * and then checks the log, the transfer folder, the receiver's files and the loaded set.
 * DownloadedPaths rebuilds the download order from the log lines. The fixture's shared objects
 * (LoadedSet, host, ui, Session, program) carry state between the link and the checks, so loops
 * reset or rebuild what they need on each pass.
 */
#include "LinkFixture.h"
#include "link/FilePlan.h"
#include "link/TransferFolder.h"

namespace {

// Remote paths the log shows before each download, in order (the lines
// starting with "/" after "Receiver response: ").
std::vector<std::string> DownloadedPaths(const TNetworkLink& link, bool skipUpfrontList)
{
    std::vector<std::string> out;
    // Becomes true at the first line that starts with "Receiver response: " and then stays true,
    // so "/" lines logged before that are never collected.
    bool started = false;
    std::size_t skip = 0;
    const auto& log = link.LogLines();
    for (std::size_t i = 0; i < log.size(); ++i) {
        // rfind with a start position of 0 only matches at the front, so this is a prefix test.
        if (log[i].rfind("Receiver response: ", 0) == 0) {
            started = true;
            continue;
        }
        // The empty check has to come before reading [0], because a blank log line has no first
        // character.
        if (started && !log[i].empty() && log[i][0] == '/')
            out.push_back(log[i]);
    }
    // Used when the whole list was logged once before the downloads. The first half is dropped, so
    // 24 collected paths leave the last 12; with an odd count the larger half is kept.
    if (skipUpfrontList) {
        skip = out.size() / 2;
        out.erase(out.begin(), out.begin() + static_cast<long>(skip));
    }
    return out;
}

// Writes a minimal Enigma 2 tree. The blacklist is created empty, and an empty file still has to
// download and show up in the transfer folder.
void FillEnigma2(const Receiver& r)
{
    WriteText(r.root / "etc/enigma2/lamedb", "eDVB services /4/\n");
    WriteText(r.root / "etc/enigma2/bouquets.tv", "#NAME User - bouquets (TV)\n");
    WriteText(r.root / "etc/enigma2/bouquets.radio", "#NAME User - bouquets (Radio)\n");
    WriteText(r.root / "etc/enigma2/userbouquet.dbe00.tv", "#NAME Sport\n");
    WriteText(r.root / "etc/enigma2/userbouquet.favourites.radio", "#NAME Fav\n");
    WriteText(r.root / "etc/enigma2/blacklist", "");
    WriteText(r.root / "etc/tuxbox/satellites.xml", "<satellites/>\n");
    WriteText(r.root / "etc/tuxbox/terrestrial.xml", "<locations/>\n");
    // The receiver's own configuration, which every Enigma 2 receiver has.
    WriteText(r.root / "etc/enigma2/settings", "config.misc.firstrun=false\n");
    // no "whitelist": an optional file the receiver lacks
}

// Writes a minimal Enigma 1 tree: services and bouquet lists go under var/tuxbox/config/enigma,
// and the satellite list goes under var/etc.
void FillEnigma1(const Receiver& r)
{
    const fs::path s = r.root / "var/tuxbox/config/enigma";
    WriteText(s / "services", "eDVB services /3/\n");
    WriteText(s / "bouquets", "eDVB bouquets /3/\n");
    WriteText(s / "userbouquets.tv.epl", "#NAME User - bouquets (TV)\n");
    WriteText(s / "userbouquets.radio.epl", "#NAME User - bouquets (Radio)\n");
    WriteText(s / "userbouquet.ed00.tv", "#NAME News\n");
    WriteText(r.root / "var/etc/satellites.xml", "<satellites/>\n");
    // no services.locked, no terrestrial.xml
}

} // namespace

// Gives the read tests a group name and adds nothing to LinkTestBase.
class LinkRead : public LinkTestBase {};

TEST_F(LinkRead, Enigma2ProfilesDownloadTheirFilesInOrder)
{
    // Profile type -> version set before the download.
    for (auto [type, version] : {std::pair{2, 3}, std::pair{3, 4}}) {
        // Makes a failure report which profile type was running.
        SCOPED_TRACE(type);
        // A new receiver on each pass, so files from one profile type never reach the next.
        Receiver r;
        FillEnigma2(r);
        auto link = MakeLink(r.Profile(type));
        ASSERT_TRUE(link->Read());
        EXPECT_EQ(LoadedSet.EnigmaVersion, version);
        EXPECT_TRUE(Logged(*link, "Receiver response: Login successful."));
        // bouquets.tv and bouquets.radio each appear twice in this list: once in the main order,
        // and again just before the user bouquet files under them.
        const std::vector<std::string> expected{
            "/etc/enigma2/settings",       "/etc/enigma2/lamedb",        "/etc/tuxbox/satellites.xml",
            "/etc/tuxbox/terrestrial.xml", "/etc/enigma2/blacklist",     "/etc/enigma2/whitelist",
            "/etc/enigma2/bouquets.radio", "/etc/enigma2/bouquets.tv",   "/etc/enigma2/bouquets.tv",
            "/etc/enigma2/userbouquet.dbe00.tv", "/etc/enigma2/bouquets.radio",
            "/etc/enigma2/userbouquet.favourites.radio"};
        // Enigma 2 logs the whole list once, then each path before its download.
        auto all = DownloadedPaths(*link, false);
        // 12 expected paths, logged once as a list and once more before each download, give 24
        // collected lines.
        ASSERT_EQ(all.size(), 2 * expected.size());
        EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 12), expected);
        EXPECT_EQ(std::vector<std::string>(all.begin() + 12, all.end()), expected);
        // whitelist was asked for but is missing from the folder, because the receiver has no such
        // file and the read went on without it.
        EXPECT_EQ(FileNames(link->TempDir),
                  (std::vector<std::string>{"blacklist", "bouquets.radio", "bouquets.tv", "lamedb", "satellites.xml",
                                            "settings", "terrestrial.xml", "userbouquet.dbe00.tv",
                                            "userbouquet.favourites.radio"}));
        EXPECT_EQ(ReadText(fs::path(link->TempDir) / "lamedb"), "eDVB services /4/\n");
        // The read has to close its FTP connection before it returns.
        EXPECT_FALSE(link->FTP.Connected());
        // The host's debug log and the link's own log must stay identical.
        EXPECT_EQ(host.DebugLog, link->LogText());
        // Every busy indicator the read turned on must have been turned off again.
        EXPECT_EQ(ui.BusyDepth, 0);
    }
}

TEST_F(LinkRead, Enigma1ProfilesDownloadTheirFilesInOrder)
{
    // Type 1 reads as Enigma 1 and should set version 2. Type 4 should set version 4, but only
    // when the read succeeds.
    for (auto [type, version] : {std::pair{1, 2}, std::pair{4, 4}}) {
        SCOPED_TRACE(type);
        Receiver r;
        FillEnigma1(r);
        // Type 4 also gets an Enigma 2 tree, which it still cannot find, because it looks in the
        // Enigma 1 folders.
        if (type == 4) // a QB-One profile reads like Enigma 2 from its folders
            FillEnigma2(r);
        TY_PROFILES p = r.Profile(type);
        auto link = MakeLink(p);
        // Saved before the read so the failed branch can check that the version was left alone.
        const int before = LoadedSet.EnigmaVersion;
        bool ok = link->Read();
        // A failed read leaves the version of the set still in memory.
        EXPECT_EQ(LoadedSet.EnigmaVersion, ok ? version : before);
        if (type == 1) {
            ASSERT_TRUE(ok);
            const std::string s = "/var/tuxbox/config/enigma";
            // services.locked and terrestrial.xml are asked for even though the receiver lacks
            // them; the folder check below shows they were skipped.
            EXPECT_EQ(DownloadedPaths(*link, false),
                      (std::vector<std::string>{s + "/services", s + "/bouquets", s + "/services.locked",
                                                "/var/etc/satellites.xml", "/var/etc/terrestrial.xml",
                                                s + "/userbouquets.tv.epl", s + "/userbouquets.radio.epl",
                                                s + "/userbouquet.ed00.tv"}));
            EXPECT_EQ(FileNames(link->TempDir),
                      (std::vector<std::string>{"bouquets", "satellites.xml", "services", "userbouquet.ed00.tv",
                                                "userbouquets.radio.epl", "userbouquets.tv.epl"}));
        } else {
            // Type 4 asks for the lamedb file set in the profile's folders,
            // which here hold Enigma 1 files only: nothing loadable came.
            EXPECT_FALSE(ok);
            // The lamedb path sits inside the Enigma 1 folder, which shows that type 4 follows the
            // profile's folders and not the Enigma 2 ones.
            EXPECT_TRUE(Logged(*link, "/var/tuxbox/config/enigma/lamedb"));
            EXPECT_TRUE(Logged(*link, "File(s) not found : cannot proceed"));
        }
    }
}

// When the XML folder lacks a list, the read tries the receiver's share folder for it.
TEST_F(LinkRead, XmlListsMissingInTheXmlFolderComeFromShare)
{
    Receiver r;
    FillEnigma2(r);
    // Both lists are removed, but only satellites.xml is put under share, so each outcome of the
    // fallback gets tested.
    fs::remove(r.root / "etc/tuxbox/satellites.xml");
    fs::remove(r.root / "etc/tuxbox/terrestrial.xml");
    WriteText(r.root / "share/satellites.xml", "<satellites from=\"share\"/>\n");
    auto link = MakeLink(r.Profile(3));
    ASSERT_TRUE(link->Read());
    EXPECT_EQ(ReadText(fs::path(link->TempDir) / "satellites.xml"), "<satellites from=\"share\"/>\n");
    // Not under /share either: skipped without harm.
    EXPECT_FALSE(fs::exists(fs::path(link->TempDir) / "terrestrial.xml"));
}

// With unsaved changes the read asks first. A "no" has to stop it before any connection is made or
// any folder is created.
TEST_F(LinkRead, UnsavedChangesAreConfirmedFirst)
{
    Receiver r;
    FillEnigma2(r);
    auto link = MakeLink(r.Profile(3));
    // Marks the loaded set as changed, so the confirmation question is asked.
    LoadedSet.Modified = true;
    ui.Answer = false;
    EXPECT_FALSE(link->Read());
    EXPECT_EQ(ui.Questions, std::vector<std::string>{"Your changes have not been saved : Proceeed anyway ?"});
    EXPECT_TRUE(link->LogLines().empty()); // never connected
    // program.path() is where transfer folders are made, so an empty listing there means none was
    // created.
    EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";

    // The same link succeeds once the user agrees, so the refusal left nothing behind that blocks
    // a later read.
    ui.Answer = true;
    EXPECT_TRUE(link->Read());
}

TEST_F(LinkRead, EachReadHasAFreshTransferFolder)
{
    // An Enigma 1 set left behind would make the folder look like Enigma 1.
    Receiver r;
    // Only Enigma 2 files are on the receiver; any Enigma 1 name in the new folder could only come
    // from the old one.
    FillEnigma2(r);
    auto link = MakeLink(r.Profile(3));
    ASSERT_TRUE(link->Read());
    const std::string first = link->TempDir;
    // These Enigma 1 names are planted in the first folder after the first read.
    WriteText(fs::path(first) / "services", "old");
    WriteText(fs::path(first) / "bouquets", "old");
    WriteText(fs::path(first) / "userbouquet.old.tv", "old");
    ASSERT_TRUE(link->Read());
    // A second read has to make a new folder and not reuse the first.
    EXPECT_NE(link->TempDir, first);
    EXPECT_FALSE(fs::exists(first)) << "the earlier folder went";
    auto names = FileNames(link->TempDir);
    EXPECT_EQ(std::count(names.begin(), names.end(), "services"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "bouquets"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "userbouquet.old.tv"), 0);
    // Exactly one lamedb, so the new folder holds just this read's download and no copy carried
    // over.
    EXPECT_EQ(std::count(names.begin(), names.end(), "lamedb"), 1);
}

// A receiver listing can contain names with backslashes. These must not be downloaded under those
// names, but the rest of the read must still succeed.
TEST_F(LinkRead, ListedNamesThatAreNoPlainFileNamesAreRefused)
{
    Receiver r;
    FillEnigma2(r);
    // A legal name on the receiver that would climb out of the transfer
    // folder on a system that takes "\" as a separator.
    WriteText(r.root / "etc/enigma2/up\\..\\..\\evil.tv", "x");
    auto link = MakeLink(r.Profile(3));
    ASSERT_TRUE(link->Read());
    // The log names the refused file, and the read still returns true.
    EXPECT_TRUE(Logged(*link, "up\\..\\..\\evil.tv -> file name refused"));
    // No file in the transfer folder may carry a backslash.
    for (const auto& n : FileNames(link->TempDir))
        EXPECT_EQ(n.find('\\'), std::string::npos) << n;
    // program.path() holding only the transfer folder shows that nothing was written one or more
    // levels above it.
    EXPECT_TRUE(FileNames(program.path()) ==
                std::vector<std::string>{fs::path(link->TempDir).filename().string()});
}

// Checks the name helpers directly, without a receiver.
TEST(LinkFilePlan, NameChecks)
{
    struct Case {
        const char* name;
        bool safe;
    };
    // Empty, "." and "..", a slash, a backslash and a newline are refused. "name..tv" is accepted,
    // because two dots inside a name do not make a path step.
    for (auto c : {Case{"userbouquet.dbe00.tv", true}, Case{"", false}, Case{".", false}, Case{"..", false},
                   Case{"a/b.tv", false}, Case{"..\\x.tv", false}, Case{"a\nb.tv", false},
                   Case{"name..tv", true}})
        EXPECT_EQ(IsSafeFileName(c.name), c.safe) << c.name;
    // A listing entry with a path keeps only its last part.
    EXPECT_EQ(BaseName("../../etc/passwd"), "passwd");
    // BaseName keeps only what follows the last "/".
    EXPECT_EQ(BaseName("/etc/enigma2/userbouquet.a.tv"), "userbouquet.a.tv");
    // The helper ignores letter case, takes tv or radio as the last extension and nothing after
    // it, and rejects the plural "userbouquets." prefix used by Enigma 1 lists.
    EXPECT_TRUE(IsUserBouquetFileName("userbouquet.favourites.tv"));
    EXPECT_TRUE(IsUserBouquetFileName("UserBouquet.Sport.RADIO"));
    EXPECT_FALSE(IsUserBouquetFileName("bouquets.tv"));
    EXPECT_FALSE(IsUserBouquetFileName("userbouquet.dbe00.tv.bak"));
    EXPECT_FALSE(IsUserBouquetFileName("userbouquets.tv.epl"));
}

// Loading the transfer folder opens each settings file in it once, leaves the set's own load
// folder as it was, and deletes the transfer folder afterwards.
TEST_F(LinkRead, MainWindowLoadsTheTransferFolderThenRemovesIt)
{
    Receiver r;
    FillEnigma2(r);
    auto link = MakeLink(r.Profile(3));
    ASSERT_TRUE(link->Read());
    // Set beforehand to prove that loading from the transfer folder does not overwrite it.
    LoadedSet.TheLoadDir = "/home/user/settings";
    OpenTransferFolder(host, link->TempDir);
    EXPECT_EQ(host.OpenedDir, link->TempDir);
    EXPECT_EQ(std::count(host.OpenedFiles.begin(), host.OpenedFiles.end(), "lamedb"), 1);
    EXPECT_EQ(std::count(host.OpenedFiles.begin(), host.OpenedFiles.end(), "settings"), 1);
    EXPECT_EQ(LoadedSet.TheLoadDir, "/home/user/settings");
    EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
}

TEST_F(LinkRead, TransferFolderIsRemovedWhateverItHolds)
{
    // The transfer folder is the program's own: after each transfer it is
    // gone, even when it holds files that are no settings files (the
    // receiver's "settings", or anything put there meanwhile).
    enum class Step { ReadThenLoad, FailedRead, Write };
    // Each step ends a transfer in a different way. Every one of them has to leave no transfer
    // folder behind.
    for (Step step : {Step::ReadThenLoad, Step::FailedRead, Step::Write}) {
        SCOPED_TRACE(static_cast<int>(step));
        Receiver r;
        FillEnigma2(r);
        auto link = MakeLink(r.Profile(3));
        // Keeps the Write step from making the web reload requests.
        link->ReloadAfterWrite = false;
        switch (step) {
        case Step::ReadThenLoad:
            ASSERT_TRUE(link->Read());
            // A file dropped in that no settings loader knows; it must not stop the folder from
            // being removed.
            WriteText(fs::path(link->TempDir) / "notes.txt", "dropped in meanwhile");
            OpenTransferFolder(host, link->TempDir);
            break;
        case Step::FailedRead:
            fs::remove(r.root / "etc/enigma2/lamedb"); // nothing loadable comes
            ASSERT_FALSE(link->Read());
            break;
        case Step::Write:
            LoadedSet.Services.resize(1);
            // "settings" in the saved files puts a file in the folder that the settings writers do
            // not produce.
            host.SaveFiles = {{"lamedb", "x"}, {"settings", "not written by the settings writers"}};
            ASSERT_TRUE(link->Write());
            break;
        }
        // If the folder is still there, the message shows how many files were left in it.
        EXPECT_FALSE(fs::exists(link->TempDir)) << FileNames(link->TempDir).size() << " files left";
    }
}

// ---- write -------------------------------------------------------------

class LinkWrite : public LinkTestBase {
protected:
    // One service and a changed flag make a set that Write will send.
    // NothingHappensWithoutServices shows that a set with no services sends nothing.
    void SetUpSet()
    {
        LoadedSet.Services.resize(1);
        LoadedSet.Modified = true;
    }
};

TEST_F(LinkWrite, Enigma2UploadReplacesBouquetsAndReloads)
{
    // Both Enigma 2 profile types get the same upload checks; the version they save differs.
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        Receiver r;
        FillEnigma2(r);
        WriteText(r.root / "etc/enigma2/userbouquet.old.tv", "#NAME Deleted in the editor\n");
        // A file that is not a bouquet. The upload has to leave it in place while it removes
        // unused bouquets.
        WriteText(r.root / "etc/enigma2/readme.txt", "keep me");
        SetUpSet();
        // The loaded set is at version 2, yet the save must use the version the profile decides.
        SetEnigmaVer(2); // an Enigma 1 set is loaded; the profile decides
        // The saved files name only userbouquet.dbe00.tv, so the receiver's other user bouquets
        // count as unused.
        host.SaveFiles = {{"lamedb", "eDVB services /4/\nnew\n"},
                          {"bouquets.tv", "#NAME tv\n"},
                          {"bouquets.radio", "#NAME radio\n"},
                          {"userbouquet.dbe00.tv", "#NAME New Sport\n"},
                          {"blacklist", ""},
                          {"whitelist", ""},
                          {"satellites.xml", "<satellites new=\"1\"/>\n"},
                          {"terrestrial.xml", "<locations new=\"1\"/>\n"}};
        auto link = MakeLink(r.Profile(type));
        ASSERT_TRUE(link->Write());
        // Type 2 saves version 3 and type 3 saves version 4, matching what reading these profiles
        // sets.
        EXPECT_EQ(host.SavedVersion, type + 1);
        EXPECT_EQ(host.SavedProfile, 0);
        const fs::path s = r.root / "etc/enigma2";
        EXPECT_EQ(ReadText(s / "lamedb"), "eDVB services /4/\nnew\n");
        EXPECT_EQ(ReadText(s / "userbouquet.dbe00.tv"), "#NAME New Sport\n");
        EXPECT_TRUE(fs::exists(s / "whitelist"));
        // Both user bouquets that are missing from the saved files are deleted on the receiver.
        EXPECT_FALSE(fs::exists(s / "userbouquet.old.tv"));
        EXPECT_FALSE(fs::exists(s / "userbouquet.favourites.radio"));
        EXPECT_TRUE(fs::exists(s / "readme.txt"));
        // The XML lists go to etc/tuxbox, where the read takes them from, and not into the bouquet
        // folder.
        EXPECT_FALSE(fs::exists(s / "satellites.xml"));
        EXPECT_EQ(ReadText(r.root / "etc/tuxbox/satellites.xml"), "<satellites new=\"1\"/>\n");
        EXPECT_EQ(ReadText(r.root / "etc/tuxbox/terrestrial.xml"), "<locations new=\"1\"/>\n");
        EXPECT_TRUE(Logged(*link, "lamedb -> sending file to your receiver"));
        EXPECT_TRUE(Logged(*link, "userbouquet.dbe00.tv -> sending file to your receiver"));
        EXPECT_TRUE(Logged(*link, "userbouquet.old.tv -> Unused bouquet removed"));
        EXPECT_TRUE(Logged(*link, "userbouquet.favourites.radio -> Unused bouquet removed"));
        EXPECT_FALSE(Logged(*link, "userbouquet.dbe00.tv -> Unused bouquet removed"));
        // Reload over the Enigma 2 web interface.
        auto req = r.WebRequests();
        // Exactly three web requests; the middle one is the service list reload.
        ASSERT_EQ(req.size(), 3u);
        EXPECT_EQ(req[1], "/web/servicelistreload?mode=0");
        EXPECT_TRUE(ui.Errors.empty());
        EXPECT_TRUE(FileNames(program.path()).empty()) << "no transfer folder is left";
        // After the write, the loaded set is back at its own version and counts as saved.
        EXPECT_EQ(LoadedSet.EnigmaVersion, 2);
        EXPECT_FALSE(LoadedSet.Modified);
        // Shared state is reset so the next profile type starts the same way the first did.
        ClearModel();
        Session.VersionText = "Ver.1.3.7";
    }
}

TEST_F(LinkWrite, Enigma1UploadPutsFilesIntoTheProfilesFolders)
{
    Receiver r;
    FillEnigma1(r);
    WriteText(r.root / "var/tuxbox/config/enigma/userbouquet.dbe07.radio", "#NAME old radio\n");
    SetUpSet();
    SetEnigmaVer(4);
    host.SaveFiles = {{"services", "new services"},
                      {"bouquets", "new bouquets"},
                      {"userbouquets.tv.epl", "tv list"},
                      {"userbouquets.radio.epl", "radio list"},
                      {"userbouquet.ed00.tv", "#NAME News"},
                      {"services.locked", ""},
                      {"satellites.xml", "<satellites/>"},
                      {"terrestrial.xml", "<locations/>"}};
    auto link = MakeLink(r.Profile(1));
    ASSERT_TRUE(link->Write());
    // Profile 1 saves version 2, even though a version 4 set is loaded.
    EXPECT_EQ(host.SavedVersion, 2);
    const fs::path s = r.root / "var/tuxbox/config/enigma";
    EXPECT_EQ(ReadText(s / "services"), "new services");
    EXPECT_EQ(ReadText(s / "userbouquet.ed00.tv"), "#NAME News");
    // userbouquet.dbe07.radio is not in the saved files, so it is removed like an unused Enigma 2
    // bouquet.
    EXPECT_FALSE(fs::exists(s / "userbouquet.dbe07.radio"));
    EXPECT_EQ(ReadText(r.root / "var/etc/terrestrial.xml"), "<locations/>");
    // Enigma 1 reloads through four requests in this order: a message on screen, a settings
    // reload, a bouquet reload, then a closing message.
    EXPECT_EQ(r.WebRequests(),
              (std::vector<std::string>{
                  "/cgi-bin/xmessage?timeout=4&caption=Chanforge%20Ver.1.3.7&body=Reloading%20your%20settings%20...",
                  "/cgi-bin/reloadSettings", "/cgi-bin/reloadUserBouquets",
                  "/cgi-bin/xmessage?timeout=4&caption=Chanforge%20Ver.1.3.7&body=Setting%20reload%20succesfully"}));
    EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
}

// A type 4 profile writes whatever version is loaded, here 5, instead of a version of its own.
TEST_F(LinkWrite, QbOneProfileWritesTheLoadedVersion)
{
    Receiver r;
    FillEnigma1(r);
    SetUpSet();
    SetEnigmaVer(5);
    host.SaveFiles = {{"services", "x"}, {"bouquets", "y"}};
    auto link = MakeLink(r.Profile(4));
    link->ReloadAfterWrite = false;
    ASSERT_TRUE(link->Write());
    EXPECT_EQ(host.SavedVersion, 5);
    EXPECT_TRUE(r.WebRequests().empty()); // "Reload settings" unchecked
}

// A set with no services is never saved or sent, and the link logs nothing.
TEST_F(LinkWrite, NothingHappensWithoutServices)
{
    Receiver r;
    auto link = MakeLink(r.Profile(3));
    EXPECT_FALSE(link->Write());
    EXPECT_EQ(host.Saves, 0);
    EXPECT_TRUE(link->LogLines().empty());
}

// Write makes its own folder, so a file left in an earlier read's folder never reaches the
// receiver.
TEST_F(LinkWrite, LeftoversInTheTransferFolderAreNotUploaded)
{
    Receiver r;
    FillEnigma2(r);
    SetUpSet();
    host.SaveFiles = {{"lamedb", "x"}};
    auto link = MakeLink(r.Profile(3));
    // A read whose folder was never loaded left it behind.
    ASSERT_TRUE(link->Read());
    // A stale user bouquet planted after the read; if it were uploaded it would show up on the
    // receiver.
    WriteText(fs::path(link->TempDir) / "userbouquet.stale.tv", "from an earlier receiver");
    ASSERT_TRUE(link->Write());
    EXPECT_FALSE(fs::exists(r.root / "etc/enigma2/userbouquet.stale.tv"));
}

// With Passive off, both directions still move files.
TEST_F(LinkRead, ActiveModeProfileReadsAndWrites)
{
    Receiver r;
    FillEnigma2(r);
    TY_PROFILES p = r.Profile(3);
    p.Passive = false;
    auto link = MakeLink(p);
    ASSERT_TRUE(link->Read());
    EXPECT_EQ(ReadText(fs::path(link->TempDir) / "userbouquet.dbe00.tv"), "#NAME Sport\n");

    LoadedSet.Services.resize(1);
    host.SaveFiles = {{"lamedb", "written actively"}};
    link->ReloadAfterWrite = false;
    ASSERT_TRUE(link->Write());
    EXPECT_EQ(ReadText(r.root / "etc/enigma2/lamedb"), "written actively");
}

TEST_F(LinkRead, RealEnigma2SetArrivesByteForByte)
{
    Receiver r;
    // Copies a real settings set into the receiver, so the read can be checked against files that
    // did not come from these tests.
    cftest::CopyTree(cftest::RealSet("enigma2-v4-multisat"), r.root / "etc/enigma2");
    // Moves satellites.xml to etc/tuxbox, where Enigma 2 reads look for it.
    fs::rename(r.root / "etc/enigma2/satellites.xml", r.root / "etc/tuxbox/satellites.xml");
    auto link = MakeLink(r.Profile(3));
    ASSERT_TRUE(link->Read());
    std::size_t compared = 0;
    // Each file of the real set has to arrive, and its content has to match exactly.
    for (const auto& e : fs::directory_iterator(cftest::RealSet("enigma2-v4-multisat"))) {
        std::string name = e.path().filename().string();
        fs::path got = fs::path(link->TempDir) / name;
        ASSERT_TRUE(fs::exists(got)) << name;
        EXPECT_EQ(ReadText(got), ReadText(e.path())) << name;
        ++compared;
    }
    // The counts match, so the folder holds no files beyond the set.
    EXPECT_EQ(FileNames(link->TempDir).size(), compared);
}
