#include "link/NetworkLink.h"

#include "link/FilePlan.h"
#include "link/SetDownload.h"
#include "link/SetUpload.h"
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
    connectError_.clear();
    try {
        FTP.Connect();
    } catch (const cf::net::ENetError&) {
        connectError_ = LoadRs(rs::ConnectFailed);
        Log(connectError_);
        return false;
    }
    try {
        FTP.Login();
    } catch (const cf::net::ENetError&) {
        connectError_ = LoadRs(rs::LoginFailed);
        Log(connectError_);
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

std::vector<std::string> TNetworkLink::SettleEarlierSend(const std::string& folder, std::vector<std::string>& names)
{
    auto endsWith = [](const std::string& name, const std::string& suffix) {
        return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    std::vector<std::string> keptLeft;
    const std::vector<std::string> listed = names;
    for (const auto& name : listed) {
        if (!IsSafeFileName(name))
            continue;
        const std::string path = folder + "/" + name;
        if (endsWith(name, UploadTempSuffix)) {
            // Never part of a set: they go before the next one comes.
            try {
                FTP.Delete(path);
                Log(LoadRsFmt(rs::LeftoverRemoved, {name}));
            } catch (const cf::net::ENetError& e) {
                Log(LoadRsFmt(rs::LeftoverNotRemoved, {name, e.what()}));
            }
        } else if (endsWith(name, UploadKeepSuffix)) {
            const std::string final = name.substr(0, name.size() - std::string(UploadKeepSuffix).size());
            if (std::binary_search(listed.begin(), listed.end(), final)) {
                keptLeft.push_back(path);
                continue;
            }
            // The receiver's own file, set aside by a send that never came
            // back: it takes its name again.
            try {
                FTP.Rename(path, folder + "/" + final);
                Log(LoadRsFmt(rs::OldFilePutBack, {final}));
                names.insert(std::upper_bound(names.begin(), names.end(), final), final);
            } catch (const cf::net::ENetError& e) {
                Log(LoadRsFmt(rs::OldFileNotPutBack, {final, e.what()}));
            }
        }
    }
    return keptLeft;
}

bool TNetworkLink::Read()
{
    if (Modified && !ui_.AskYesNo(UnsavedChangesText()))
        return false;
    // Whatever ends a read early, the user is told why in plain words.
    auto failedBecause = [this](const std::string& lines) {
        ui_.ShowError(LoadRsFmt(rs::ReadFailed, {lines}));
    };
    if (!Connect2Rec()) {
        failedBecause("\n" + connectError_);
        return false;
    }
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

    TSetDownload download(
        FTP, [this](const std::string& line) { Log(line); }, [this] { ui_.ProcessMessages(); });
    const bool whole = download.Run(profile, version, TempDir);

    FTP.Disconnect();
    host_.CopyLogToDebug(LogText());
    if (!whole) {
        RemoveTransferFolder(TempDir);
        // The set in memory stays, and with it the format it was loaded in.
        if (IsValidEnigmaVersion(keptVersion))
            SetEnigmaVer(keptVersion);
        host_.Repaint();
        std::string lines;
        for (const auto& cause : download.Causes())
            lines += "\n" + cause;
        if (!download.FilesNotWhole().empty()) {
            std::string files;
            for (const auto& f : download.FilesNotWhole())
                files += "\n" + f;
            lines += "\n" + LoadRsFmt(rs::ReadNotWhole, {files});
        }
        failedBecause(lines);
    }
    return whole;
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
    if (!Connect2Rec())
        return false;
    Busy busy(ui_);
    const TY_PROFILES profile = Profile();
    const std::int32_t keptVersion = EnigmaVersion;
    const bool keptModified = Modified;

    SetEnigmaVer(WriteVersionOfProfileType(profile.Type, EnigmaVersion));
    if (!NewTransferFolder()) {
        SetEnigmaVer(keptVersion);
        host_.Repaint();
        FTP.Disconnect();
        return false;
    }
    const std::string keptSaveDir = TheSaveDir;
    TheSaveDir = TempDir;
    SaveProfile = ProfileIndex;
    bool saved = true;
    try {
        host_.SaveFile();
    } catch (const std::exception& e) {
        saved = false;
        Log(e.what());
    }
    TheSaveDir = keptSaveDir;

    bool failed = !saved;
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(TempDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code gone;  // a file removed meanwhile is simply not uploaded
        if (it->is_regular_file(gone))
            files.push_back(it->path().filename().string());
    }
    std::sort(files.begin(), files.end());

    TUploadOutcome outcome = saved ? TUploadOutcome::NewSet : TUploadOutcome::Unchanged;
    std::string diskFull;
    std::vector<std::string> notRemoved, keptAside;
    if (saved && !files.empty()) {
        // What the receiver holds now, in both folders a send writes to.
        const bool xml = std::binary_search(files.begin(), files.end(), std::string("satellites.xml")) ||
                         std::binary_search(files.begin(), files.end(), std::string("terrestrial.xml"));
        std::vector<std::string> remote, xmlRemote;
        const bool listed = ListNames(profile.PRO_Sdir, remote);
        std::vector<std::string> keptLeft = SettleEarlierSend(profile.PRO_Sdir, remote);
        bool xmlListed = listed;
        if (profile.PRO_Xdir != profile.PRO_Sdir) {
            xmlListed = xml && ListNames(profile.PRO_Xdir, xmlRemote);
            if (xmlListed) {
                auto more = SettleEarlierSend(profile.PRO_Xdir, xmlRemote);
                keptLeft.insert(keptLeft.end(), more.begin(), more.end());
            }
        } else {
            xmlRemote = remote;
        }
        auto old = [](bool known, const std::vector<std::string>& names, const std::string& name) {
            if (!known)
                return TOldCopy::Unknown;
            return std::binary_search(names.begin(), names.end(), name) ? TOldCopy::Present : TOldCopy::None;
        };

        std::vector<TUploadFile> plan;
        std::set<std::string> sent;
        for (const auto& name : files)
            if (name != "satellites.xml" && name != "terrestrial.xml") {
                plan.push_back({TempDir + "/" + name, profile.PRO_Sdir + "/" + name, old(listed, remote, name)});
                sent.insert(name);
            }
        for (const char* x : {"satellites.xml", "terrestrial.xml"})
            if (std::binary_search(files.begin(), files.end(), std::string(x)))
                plan.push_back({TempDir + "/" + x, profile.PRO_Xdir + "/" + x, old(xmlListed, xmlRemote, x)});

        TSetUpload upload(
            FTP, [this](const std::string& line) { Log(line); }, [this] { return Reconnect(); },
            [this] { ui_.ProcessMessages(); });
        outcome = upload.Send(plan);
        if (upload.DiskFull())
            diskFull = upload.DiskFullReply();
        keptAside = upload.KeptAside();
        if (outcome == TUploadOutcome::NewSet) {
            for (const auto& name : remote) {
                if (!IsSafeFileName(name) || !IsUserBouquetFileName(name) || sent.count(name))
                    continue;
                try {
                    FTP.Delete(profile.PRO_Sdir + "/" + name);
                    Log(LoadRsFmt(rs::UnusedBouquetRemoved, {name}));
                } catch (const cf::net::ENetError& e) {
                    Log(LoadRsFmt(rs::UnusedBouquetNotRemoved, {name, e.what()}));
                    notRemoved.push_back(name);
                }
            }
            // Copies an earlier, cut send kept of files that stand again.
            for (const auto& path : keptLeft)
                try {
                    FTP.Delete(path);
                } catch (const cf::net::ENetError& e) {
                    Log(LoadRsFmt(rs::UnfinishedNotRemoved, {BaseName(path), e.what()}));
                }
        }
    }
    failed = failed || outcome != TUploadOutcome::NewSet;

    bool ok = !failed;
    if (failed) {
        // The receiver does not hold this set: the changes are still unsaved.
        Modified = keptModified;
        // Which set the receiver holds now.
        std::string text = LoadRs(rs::RetrySending);
        if (!keptAside.empty()) {
            std::string names;
            for (const auto& k : keptAside)
                names += "\n" + k;
            text += LoadRsFmt(rs::OldFilesKept, {names});
        } else {
            text += LoadRs(outcome == TUploadOutcome::Partial ? rs::PartlySent : rs::NothingSent);
        }
        if (!diskFull.empty())
            text += LoadRsFmt(rs::ReceiverFull, {diskFull});
        ui_.ShowError(text);
    } else {
        if (!notRemoved.empty()) {
            std::string names;
            for (const auto& n : notRemoved)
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
