#include "link/NetworkLink.h"

#include "link/FilePlan.h"
#include "link/LoadGaps.h"
#include "link/SetSend.h"
#include "link/TransferFolder.h"
#include "settings/FolderIO.h"
#include "settings/FormatLoss.h"
#include "settings/MessageTexts.h"
#include "settings/UnsavedChanges.h"
#include "settings/Unit_lib.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const TY_PROFILES EmptyProfile{};

} // namespace

TNetworkLink::TNetworkLink(TNetworkHost& host, TNetworkUi& ui) : host_(host), ui_(ui)
{
    FTP.Passive = true;
    FTP.OnStatus = [this](const std::string& s) { Log(s); };
}

TNetworkLink::~TNetworkLink()
{
    RemoveTransferFolder(TempDir);
}

void TNetworkLink::Log(const std::string& line)
{
    log_.push_back(line);
    if (OnLog)
        OnLog(line);
}

std::string TNetworkLink::LogText() const
{
    std::string s;
    for (const auto& l : log_)
        s += l + "\r\n";
    return s;
}

const TY_PROFILES& TNetworkLink::Profile() const
{
    std::int32_t i = ProfileIndex >= 0 ? ProfileIndex : SelectedProfile;
    if (i >= 0 && static_cast<std::size_t>(i) < Profiles.size())
        return Profiles[static_cast<std::size_t>(i)];
    return EmptyProfile;
}

bool TNetworkLink::Connect2Rec()
{
    if (ProfileIndex < 0)
        ProfileIndex = SelectedProfile;
    const TY_PROFILES& p = Profile();
    FTP.Host = p.Address;
    FTP.Port = p.FtpPort;
    FTP.Username = p.User;
    FTP.Password = p.Password;
    FTP.Passive = p.Passive;
    FTP.ConnectTimeout = Timeouts.FtpConnect;
    FTP.ReadTimeout = Timeouts.FtpRead;
    try {
        FTP.Connect();
    } catch (const cf::net::ENetError&) {
        Log(LoadRs(rs::ConnectFailed));
        return false;
    }
    try {
        FTP.Login();
    } catch (const cf::net::ENetError&) {
        Log(LoadRs(rs::LoginFailed));
        FTP.Disconnect();
        return false;
    }
    return true;
}

bool TNetworkLink::NewTransferFolder()
{
    // A folder is never reused: whatever an earlier transfer left must not
    // be taken for this receiver's files, nor be uploaded.
    RemoveTransferFolder(TempDir);
    std::string error;
    TempDir = MakeTransferFolder(TransferSpace, error);
    if (!TempDir.empty())
        return true;
    Log(error);
    ui_.ShowError(error);
    return false;
}

bool TNetworkLink::Reconnect()
{
    try {
        FTP.Connect();
        FTP.Login();
        return true;
    } catch (const cf::net::ENetError& e) {
        Log(e.what());
        FTP.Disconnect();
        return false;
    }
}

bool TNetworkLink::ListNames(const std::string& folder, std::vector<std::string>& names)
{
    names.clear();
    std::vector<std::string> listed;
    try {
        FTP.List(folder + "/*", listed);
    } catch (const cf::net::ENetError&) {
        return false;
    }
    for (const auto& l : listed)
        names.push_back(BaseName(l));
    std::sort(names.begin(), names.end());
    return true;
}

bool TNetworkLink::RefusedNotAbsent(const std::string& remotePath)
{
    const auto slash = remotePath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : remotePath.substr(0, slash);
    const std::string name = BaseName(remotePath);
    if (!readListings_.count(folder) && !unlistable_.count(folder)) {
        std::vector<std::string> names;
        if (ListNames(folder, names))
            readListings_[folder] = std::move(names);
        else
            unlistable_.insert(folder);
    }
    auto it = readListings_.find(folder);
    if (it != readListings_.end())
        return std::binary_search(it->second.begin(), it->second.end(), name);
    // Without a listing only the files no set can do without count as there.
    for (const char* needed : {"services", "lamedb", "bouquets", "bouquets.tv", "bouquets.radio"})
        if (name == needed)
            return true;
    return false;
}

bool TNetworkLink::Read()
{
    if (Modified && !ui_.AskYesNo(UnsavedChangesText()))
        return false;
    if (!Connect2Rec())
        return false;
    Busy busy(ui_);
    const TY_PROFILES profile = Profile();

    NewChannels.clear();
    if (ReadNew) {
        GetNews();
        if (!NewChannels.empty()) {
            Log(LoadRs(rs::ReloadingFromMemory));
            ReloadRec();
        }
    }

    if (!NewTransferFolder()) {
        FTP.Disconnect();
        return false;
    }
    const auto& reply = FTP.LastReplyText();
    Log(LoadRsFmt(rs::ReceiverResponse, {reply.empty() ? std::string() : reply.front()}));

    const std::int32_t keptVersion = EnigmaVersion;
    std::int32_t version = ReadVersionOfProfileType(profile.Type);
    RememberVersionBeforeLoad(); // what a failing load of these files goes back to
    SetEnigmaVer(version);
    host_.Repaint();

    bool failed = false;
    readListings_.clear();
    unlistable_.clear();
    std::vector<std::string> entries = FixedDownloads(profile);
    std::set<std::string> listedEntries; // the receiver showed them: they must come
    for (const auto& pattern : BouquetListings(profile)) {
        std::vector<std::string> names;
        try {
            FTP.List(pattern, names);
        } catch (const cf::net::ENetError& e) {
            Log(e.what());
            failed = true;
            continue;
        }
        for (const auto& listed : names) {
            std::string name = BaseName(listed);
            if (!IsSafeFileName(name)) {
                Log(LoadRsFmt(rs::FileNameRefused, {listed}));
                continue;
            }
            entries.push_back(profile.PRO_Sdir + "/" + name);
            listedEntries.insert(entries.back());
        }
    }
    if (version == 3 || version == 4)
        for (const auto& e : entries)
            Log(e);

    // A file the receiver has but would not give: the set read without it
    // would lack its bouquets, and a write after it would delete them on
    // the receiver. Such a read fails, naming the file and the reply.
    std::string refused;
    std::set<std::string> refusedPaths; // bouquets.tv comes twice: fixed and listed
    auto refusedNow = [&](const std::string& path, const std::string& why) {
        Log(LoadRsFmt(rs::DownloadRefused, {path, why}));
        if (refusedPaths.insert(path).second)
            refused += "\n" + path + " : " + why;
    };
    for (const auto& entry : entries) {
        ui_.ProcessMessages();
        if (!FTP.Connected()) {
            // The receiver stopped answering: what is missing cannot come.
            failed = true;
            break;
        }
        Log(entry);
        std::string name = BaseName(entry);
        std::string local = TempDir + "/" + name;
        try {
            FTP.Get(entry, local);
        } catch (const cf::net::ENetError& e) {
            if (!FTP.Connected()) {
                Log(e.what());
                continue;
            }
            const std::string why = e.what();
            if (listedEntries.count(entry) || RefusedNotAbsent(entry)) {
                refusedNow(entry, why);
                continue;
            }
            if (name == "satellites.xml" || name == "terrestrial.xml") {
                const std::string share = "/share/" + name;
                try {
                    FTP.Get(share, local);
                } catch (const cf::net::ENetError& e2) {
                    if (FTP.Connected() && RefusedNotAbsent(share))
                        refusedNow(share, e2.what());
                }
            }
        }
    }
    if (!refused.empty()) {
        failed = true;
        ui_.ShowError(LoadRsFmt(rs::ReadRefused, {refused}));
    }

    if (!FTP.Connected())
        failed = true; // even the last download may have lost the receiver

    // A folder the main window cannot load is not a successful read: the
    // set in memory must not be replaced by a partial one.
    if (!failed)
        for (const auto& f : RequiredFiles(version))
            if (!fs::exists(TempDir + "/" + f)) {
                Log(FilesNotFoundText());
                failed = true;
                break;
            }

    FTP.Disconnect();
    host_.CopyLogToDebug(LogText());
    if (failed) {
        RemoveTransferFolder(TempDir);
        // The set in memory stays, and with it the format it was loaded in.
        if (IsValidEnigmaVersion(keptVersion))
            SetEnigmaVer(keptVersion);
        host_.Repaint();
    }
    return !failed;
}

bool TNetworkLink::Write()
{
    if (Services.empty())
        return false;
    // A Write in another format asks what the Save button asks, before the
    // receiver is even reached.
    const std::int32_t written = WriteVersionOfProfileType(Profile().Type, EnigmaVersion);
    if (written != EnigmaVersion && !ui_.AskYesNo(SaveFormatQuestionText(written, written)))
        return false;
    // What the set lacks of its folder, named as it was loaded.
    const std::vector<TLoadGap> gaps = LoadGaps();
    const std::size_t logBefore = log_.size();
    if (!Connect2Rec()) {
        const bool login = std::find(log_.begin() + static_cast<std::ptrdiff_t>(logBefore), log_.end(),
                                     LoadRs(rs::LoginFailed)) != log_.end();
        ui_.ShowError(LoadRs(rs::RetrySending) + LoadRs(rs::NothingSent) + "\n" +
                      LoadRs(login ? rs::LoginFailed : rs::ConnectFailed));
        return false;
    }
    Busy busy(ui_);
    const TY_PROFILES profile = Profile();
    const std::int32_t keptVersion = EnigmaVersion;
    const bool keptModified = Modified;

    SetEnigmaVer(written);
    if (!NewTransferFolder()) {
        SetEnigmaVer(keptVersion);
        host_.Repaint();
        FTP.Disconnect();
        return false;
    }
    const std::string keptSaveDir = TheSaveDir;
    TheSaveDir = TempDir;
    SaveProfile = ProfileIndex;
    TSendReport report;
    bool saved = true;
    try {
        host_.SaveFile();
    } catch (const std::exception& e) {
        saved = false;
        Log(e.what());
        report.Cause = LoadRsFmt(rs::CauseNotSaved, {e.what()});
    }
    TheSaveDir = keptSaveDir;

    if (saved) {
        std::vector<std::string> files;
        std::error_code ec;
        for (auto it = fs::directory_iterator(TempDir, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            std::error_code gone; // a file removed meanwhile is simply not uploaded
            if (it->is_regular_file(gone))
                files.push_back(it->path().filename().string());
        }
        TSetSend send(
            FTP, profile, TempDir, TransferSpace, LockTimes, [this](const std::string& line) { Log(line); },
            [this] { return Reconnect(); }, [this] { ui_.ProcessMessages(); },
            [this](const std::string& q) { return ui_.AskYesNo(q); });
        report = send.Send(files, gaps, sendsLeft_);
    }

    bool ok = report.Outcome == TUploadOutcome::NewSet;
    if (!ok) {
        // The receiver does not hold this set: the changes are still unsaved.
        Modified = keptModified;
        if (!report.Declined)
            ui_.ShowError(SendFailureText(report));
    } else {
        if (!report.NotRemoved.empty()) {
            std::string names;
            for (const auto& n : report.NotRemoved)
                names += "\n" + n;
            ui_.ShowError(LoadRsFmt(rs::BouquetsNotRemoved, {names}));
        }
        if (ReloadAfterWrite && !ReloadRec()) {
            ui_.ShowError(LoadRs(rs::ReloadFailed));
            ok = false;
        }
    }

    RemoveTransferFolder(TempDir);
    SetEnigmaVer(keptVersion);
    host_.Repaint();
    FTP.Disconnect();
    return ok;
}
