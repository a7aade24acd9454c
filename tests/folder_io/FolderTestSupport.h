#pragma once

#include "settings/FolderIO.h"
#include "settings/Unit_lib.h"

#include "common/TestData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include <sys/wait.h>
#include <unistd.h>

namespace cftest {

inline std::filesystem::path Fixture(const std::string& name)
{
    if (const char* src = std::getenv("CHANFORGE_SOURCE"))
        return std::filesystem::path(src) / "tests/folder_io/fixtures" / name;
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

inline std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& text)
{
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// Every entry of a folder, name -> bytes ("<dir>" for a folder).
inline std::map<std::string, std::string> FolderContents(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> m;
    for (auto& e : std::filesystem::directory_iterator(dir))
        m[e.path().filename().string()] = e.is_directory() ? "<dir>" : ReadBytes(e.path());
    return m;
}

// The receiver profiles the tests save with: profile i writes version i + 2.
inline void SetTestProfiles()
{
    Session.Profiles.clear();
    const char* sdirs[] = {"/var/tuxbox/config/enigma", "/etc/enigma2", "/etc/enigma2", "/var/tuxbox/config/enigma"};
    for (int t = 1; t <= 4; ++t) {
        TY_PROFILES p;
        p.Name = "Profile " + std::to_string(t);
        p.Type = t;
        p.Address = "127.0.0.1";
        p.PRO_Sdir = sdirs[t - 1];
        p.PRO_Xdir = "/etc/tuxbox";
        Session.Profiles.push_back(p);
    }
}

// A fresh model for each test.
inline void ResetModel()
{
    ClearModel();
    SetTestProfiles();
    LoadedSet.SatListHeld = false;
    LoadedSet.TerListHeld = false;
    Session.ReadNew = false;
    LoadedSet.Modified = false;
    LoadedSet.FolderLoaded = false;
    Session.VersionText = "Ver.1.3.7";
}

// What two loads of the same settings give alike, whatever folder they
// read: the records, the version and the list names.
inline auto Records(const TLoadedSet& set)
{
    return std::tie(set.Transponders, set.Services, set.Providers, set.TvBouquets, set.RadioBouquets,
                    set.Satellites, set.Terrestrials, set.EnigmaVersion, set.TvListName, set.RadioListName);
}

// The Open button without its dialog: version check, then the load.
inline bool LoadFolder(const std::filesystem::path& dir)
{
    LoadedSet.TheLoadDir = dir.string();
    return VerFile() && OpenFile();
}

// The Save button without its dialogs: the profile's version, then the save.
inline bool SaveFolder(const std::filesystem::path& dir, int version)
{
    Session.SaveProfile = version - 2;
    if (version != 5)
        SetEnigmaVer(version);
    Session.TheSaveDir = dir.string();
    return SaveFile();
}

// Runs `body` as an ordinary user when the tests run as root (root reads
// every file, so an unreadable one needs someone else); gives what `body`
// gave: empty for success, else what went wrong.
inline std::string AsOrdinaryUser(const std::filesystem::path& scratch, const std::function<std::string()>& body)
{
    if (geteuid() != 0)
        return body();
    const std::filesystem::path result = scratch / "result.txt";
    std::filesystem::permissions(scratch, std::filesystem::perms::all, std::filesystem::perm_options::add);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        // Nothing may leave the child but its answer: an exception caught by
        // the test framework would run the test's clean-up here too.
        std::string failure;
        try {
            failure = body();
        } catch (const std::exception& e) {
            failure = std::string("exception: ") + e.what();
        }
        std::ofstream(result) << (failure.empty() ? "ok" : failure);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the ordinary user's process failed";
    return ReadBytes(result) == "ok" ? std::string() : ReadBytes(result);
}

} // namespace cftest
