/*
 * Helpers read and write whole files and list folders, so a test can compare a receiver's disk
 * before and after a transfer. Receiver starts one Peer process per protocol, all serving one
 * scratch root, and Profile turns the peers' ports into a profile. LinkTestBase::MakeLink makes
 * that profile the only one in Session and builds a TNetworkLink wired to StubHost and StubUi,
 * with short time-outs. SetUp and TearDown both call ClearModel around each test. The stubs only
 * record what the link asks of them, for the test to check afterwards.
 */
#pragma once

// A receiver on 127.0.0.1 for the link tests: the real FTP server with the
// receiver's folders in a temporary root, the scripted web interface and,
// when asked, the scripted Telnet dialogue; plus stand-ins for the main
// window (saving and loading the set) and the dialog (questions, messages).

#include "Peer.h"
#include "common/TestData.h"
#include "link/NetworkLink.h"
#include "settings/Unit_lib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace cftest {

namespace fs = std::filesystem;

// Reads in binary mode, so the text comes back byte for byte with no line-end translation; a file
// that cannot be opened gives an empty string.
inline std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Creates the parent folders first, so a test can place a file in a folder the receiver does not
// have yet; binary mode keeps "\n" unchanged for byte-for-byte comparisons.
inline void WriteText(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// getline drops the '\n' but keeps a '\r' from CRLF lines; a missing file gives an empty vector.
inline std::vector<std::string> ReadLines(const fs::path& p)
{
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// Lists only the direct entries, sorted so comparisons do not depend on directory order; a missing
// path or a plain file gives an empty vector instead of throwing.
inline std::vector<std::string> FileNames(const fs::path& dir)
{
    std::vector<std::string> names;
    if (fs::is_directory(dir))
        for (auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The user bouquet files a receiver's bouquet lists name, "list: file".
inline std::vector<std::string> NamedBouquetFiles(const fs::path& settings)
{
    std::vector<std::string> named;
    for (const char* list : {"bouquets.tv", "bouquets.radio"})
        for (const auto& line : ReadLines(settings / list)) {
            // rfind at position 0 is a prefix test: only lines that begin with "#SERVICE" name a
            // bouquet.
            if (line.rfind("#SERVICE", 0) != 0)
                continue;
            const auto at = line.find("FROM BOUQUET \"");
            const auto ref = line.rfind(':');
            // 14 is the length of FROM BOUQUET plus its opening quote, so the name between the
            // quotes is taken. For example, a line ending in FROM BOUQUET "userbouquet.new.tv"
            // ORDER BY bouquet yields userbouquet.new.tv. A line without that phrase yields
            // whatever follows its last colon.
            std::string file = at != std::string::npos ? line.substr(at + 14, line.find('"', at + 14) - at - 14)
                                                       : line.substr(ref + 1);
            // Strips the '\r' and trailing blanks that CRLF or padded lists leave, so names
            // compare equal across line-end styles.
            while (!file.empty() && (file.back() == '\r' || file.back() == ' '))
                file.pop_back();
            // Prefixes the list the line came from, e.g. "bouquets.tv: userbouquet.new.tv", then
            // sorts, so two receivers can be compared as whole vectors.
            named.push_back(std::string(list) + ": " + file);
        }
    std::sort(named.begin(), named.end());
    return named;
}

// The main window as far as a transfer needs it.
class StubHost : public TNetworkHost {
public:
    // Files SaveFile writes into TheSaveDir (name -> content).
    std::map<std::string, std::string> SaveFiles;
    // When set, SaveFile throws after recording its counters but before writing any file, so
    // LoadedSet.Modified stays as it was.
    bool SaveThrows = false;
    int SavedVersion = 0;
    int SavedProfile = -1;
    int Saves = 0;
    std::vector<std::string> OpenedFiles;
    std::string OpenedDir;
    std::string OpenedLamedb; // the services file the load found
    std::string DebugLog;

    // Records the Enigma version and save profile the transfer chose before saving, then writes
    // each SaveFiles entry into Session.TheSaveDir and clears Modified, as a successful save
    // would.
    void SaveFile() override
    {
        ++Saves;
        SavedVersion = LoadedSet.EnigmaVersion;
        SavedProfile = Session.SaveProfile;
        if (SaveThrows)
            throw std::runtime_error("Disk full");
        for (const auto& [name, text] : SaveFiles)
            WriteText(fs::path(Session.TheSaveDir) / name, text);
        LoadedSet.Modified = false;
    }
    // Records what the load folder held at the moment of loading; OpenedLamedb is empty when that
    // folder has no lamedb.
    void OpenFile() override
    {
        OpenedDir = LoadedSet.TheLoadDir;
        OpenedFiles = FileNames(LoadedSet.TheLoadDir);
        OpenedLamedb = ReadText(fs::path(LoadedSet.TheLoadDir) / "lamedb");
    }
    void CopyLogToDebug(const std::string& log) override { DebugLog = log; }
};

class StubUi : public TNetworkUi {
public:
    // Returned for every question, so one test answers all questions alike; Questions keeps their
    // texts in order.
    bool Answer = true;
    std::vector<std::string> Questions;
    std::vector<std::string> Errors;
    int BusyDepth = 0;
    int MaxBusy = 0;
    // Runs each time the transfer serves the message queue.
    std::function<void()> OnProcessMessages;

    bool AskYesNo(const std::string& text) override
    {
        Questions.push_back(text);
        return Answer;
    }
    void ShowError(const std::string& text) override { Errors.push_back(text); }
    void ProcessMessages() override
    {
        if (OnProcessMessages)
            OnProcessMessages();
    }
    // Counts nesting: MaxBusy keeps the deepest level reached, and BusyDepth back at 0 shows each
    // busy call was matched by a non-busy one.
    void SetBusy(bool busy) override
    {
        BusyDepth += busy ? 1 : -1;
        MaxBusy = std::max(MaxBusy, BusyDepth);
    }
};

// Each setter returns *this, so options chain, e.g. ReceiverOptions().Ftp({...}).Telnet().
struct ReceiverOptions {
    std::vector<std::string> ftpArgs;
    std::vector<std::string> webArgs;
    bool telnet = false;
    std::string telnetMode = "shell";
    std::vector<std::string> telnetArgs;
    // Setting this apart from profilePassword makes the receiver reject the login the profile
    // makes.
    std::string password = "secret";     // what the receiver expects
    std::string profilePassword = "secret"; // what the profile holds

    ReceiverOptions& Ftp(std::vector<std::string> a) { ftpArgs = std::move(a); return *this; }
    ReceiverOptions& Web(std::vector<std::string> a) { webArgs = std::move(a); return *this; }
    // Calling this is what turns the telnet peer on; without it Receiver::telnet stays null.
    ReceiverOptions& Telnet(std::string mode = "shell", std::vector<std::string> args = {})
    {
        telnet = true;
        telnetMode = std::move(mode);
        telnetArgs = std::move(args);
        return *this;
    }
    ReceiverOptions& Password(std::string p) { password = std::move(p); return *this; }
    ReceiverOptions& ProfilePassword(std::string p) { profilePassword = std::move(p); return *this; }
};

class Receiver {
public:
    cftest::ScratchDir root;   // the receiver's file system
    cftest::ScratchDir work;   // program folder, logs
    std::unique_ptr<Peer> ftp, web, telnet;

    // Both folder layouts exist before any peer starts, so a profile of either kind finds its
    // folders.
    explicit Receiver(const ReceiverOptions& o = {})
    {
        fs::create_directories(root / "etc/enigma2");
        fs::create_directories(root / "etc/tuxbox");
        fs::create_directories(root / "var/tuxbox/config/enigma");
        fs::create_directories(root / "var/etc");
        // Extra ftpArgs go after the fixed root and login arguments.
        std::vector<std::string> fa{"--root", root.path().string(), "--user", "root", "--password", o.password};
        fa.insert(fa.end(), o.ftpArgs.begin(), o.ftpArgs.end());
        ftp = std::make_unique<Peer>("ftp_peer.py", fa);
        std::vector<std::string> wa{"--user", "root", "--password", o.password, "--log", webLog()};
        wa.insert(wa.end(), o.webArgs.begin(), o.webArgs.end());
        web = std::make_unique<Peer>("web_peer.py", wa);
        if (o.telnet) {
            std::vector<std::string> ta{"--mode", o.telnetMode, "--user", "root", "--password", o.password,
                                        "--log", telnetLog()};
            ta.insert(ta.end(), o.telnetArgs.begin(), o.telnetArgs.end());
            telnet = std::make_unique<Peer>("telnet_peer.py", ta);
        }
        // Kept for Profile, which gives the link this password while the peers check o.password.
        profilePassword = o.profilePassword;
    }

    std::string webLog() const { return (work / "web.log").string(); }
    std::string telnetLog() const { return (work / "telnet.log").string(); }
    std::vector<std::string> WebRequests() const { return ReadLines(webLog()); }
    std::vector<std::string> TelnetLines() const { return ReadLines(telnetLog()); }

    // A profile of `type` pointing at this receiver; folders as the built-in
    // profiles have them.
    TY_PROFILES Profile(int type) const
    {
        TY_PROFILES p;
        p.Name = "Test receiver";
        p.Type = type;
        p.Address = "127.0.0.1";
        p.User = "root";
        p.Password = profilePassword;
        // The web and FTP peers are always started, so their ports are always available here.
        p.HttpPort = web->port();
        p.FtpPort = ftp->port();
        p.Passive = true;
        // Types 1 and 4 get the /var/tuxbox layout; every other type gets the /etc/enigma2 one.
        if (type == 1 || type == 4) {
            p.PRO_Sdir = "/var/tuxbox/config/enigma";
            p.PRO_Xdir = "/var/etc";
        } else {
            p.PRO_Sdir = "/etc/enigma2";
            p.PRO_Xdir = "/etc/tuxbox";
        }
        return p;
    }

    std::string profilePassword;
};

// Model state for one test, reset before and after.
class LinkTestBase : public ::testing::Test {
protected:
    cftest::ScratchDir program;
    StubHost host;
    StubUi ui;

    void SetUp() override
    {
        ClearModel();
        Session.VersionText = "Ver.1.3.7";
        Session.ReadNew = false;
        LoadedSet.Modified = false;
    }
    void TearDown() override { ClearModel(); }

    // A link to profile 0, which is `profile`; short time-outs. Questions and
    // errors go to `ui`, or to `messages` when given.
    std::unique_ptr<TNetworkLink> MakeLink(const TY_PROFILES& profile, const Receiver* r = nullptr,
                                           TNetworkUi* messages = nullptr)
    {
        Session.Profiles = {profile};
        Session.SelectedProfile = 0;
        // The cast gives both branches of the conditional the same type, TNetworkUi&.
        auto link = std::make_unique<TNetworkLink>(host, messages ? *messages : static_cast<TNetworkUi&>(ui));
        link->ProfileIndex = 0;
        // Transfer folders go under the test's own scratch folder, so a test can check afterwards
        // that none was left.
        link->TransferSpace = program.path().string();
        link->Timeouts.FtpConnect = 2000;
        link->Timeouts.FtpRead = 2000;
        link->Timeouts.HttpConnect = 2000;
        link->Timeouts.HttpRead = 2000;
        link->Timeouts.TelnetConnect = 2000;
        link->Timeouts.TelnetSettle = 200;
        link->Timeouts.TelnetDialogue = 3000;
        // A lock a dead send left is taken over after a short while here.
        link->LockTimes = ShortLockTimes();
        // TelnetPort is set only when a receiver running a telnet peer is passed.
        if (r && r->telnet)
            link->TelnetPort = r->telnet->port();
        return link;
    }

    static TLockTimes ShortLockTimes()
    {
        TLockTimes t;
        t.StaleAfter = 1500;
        t.MaxWait = 20000;
        t.Poll = 50;
        t.Grace = 300;
        return t;
    }

    // Matches a whole log line exactly; a line that only contains the text does not count.
    static bool Logged(const TNetworkLink& link, const std::string& line)
    {
        const auto& l = link.LogLines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

} // namespace cftest

// The names every link test uses without the namespace.
using cftest::FileNames;
using cftest::LinkTestBase;
using cftest::ReadText;
using cftest::Receiver;
using cftest::ReceiverOptions;
using cftest::RefusedPort;
using cftest::SilentListener;
using cftest::StubUi;
using cftest::WriteText;
namespace fs = std::filesystem;
