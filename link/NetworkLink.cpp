#include "link/NetworkLink.h"

#include "link/FilePlan.h"
#include "link/LoadGaps.h"
#include "link/SendLeftovers.h"
#include "link/SetDownload.h"
#include "link/SetSend.h"
#include "link/SetUpload.h"
#include "link/TransferFolder.h"
#include "settings/FolderIO.h"
#include "settings/FormatLoss.h"
#include "settings/KeptBouquetIds.h"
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
    std::int32_t i = ProfileIndex >= 0 ? ProfileIndex : Session.SelectedProfile;
    if (i >= 0 && static_cast<std::size_t>(i) < Session.Profiles.size())
        return Session.Profiles[static_cast<std::size_t>(i)];
    return EmptyProfile;
}

bool TNetworkLink::Connect2Rec()
{
    if (ProfileIndex < 0)
        ProfileIndex = Session.SelectedProfile;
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

bool TNetworkLink::Read()
{
    if (LoadedSet.Modified && !ui_.AskYesNo(UnsavedChangesText()))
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

    LoadedSet.NewChannels.clear();
    if (Session.ReadNew) {
        GetNews();
        if (!LoadedSet.NewChannels.empty()) {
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

    const std::int32_t keptVersion = LoadedSet.EnigmaVersion;
    std::int32_t version = ReadVersionOfProfileType(profile.Type);
    RememberVersionBeforeLoad(); // what a failing load of these files goes back to
    SetEnigmaVer(version);
    host_.Repaint();

    // A receiver an earlier send was cut off on is settled first, as the
    // next Write would; one that cannot be is not read as if it were whole.
    const auto log = [this](const std::string& line) { Log(line); };
    const auto serve = [this] { ui_.ProcessMessages(); };
    TReceiverLock lock(FTP, profile.PRO_Sdir, TempDir + "/.lock-", log, serve, [this] { return Reconnect(); },
                       LockTimes);
    TLeftoverSettler settler(FTP, TempDir, log, [this] { return Reconnect(); });
    std::string unsettled;
    switch (settler.TakeAndSettle(lock, {NewSendId(), ThisSender(), 0, "read", {}, {}}, sendsLeft_,
                                  {profile.PRO_Sdir, profile.PRO_Xdir})) {
    case TReceiverLock::TTake::Busy:
        unsettled = "\n" + LoadRsFmt(rs::ReadWhileSending, {lock.BusyHolder()});
        break;
    case TReceiverLock::TTake::Lost:
        unsettled = "\n" + LoadRsFmt(rs::ReadConnectionLost, {profile.PRO_Sdir, LoadRs(rs::ConnectFailed)});
        break;
    default:
        if (!settler.NotPutBack().empty()) {
            std::string names;
            for (const auto& k : settler.NotPutBack())
                names += "\n" + k;
            unsettled = "\n" + LoadRsFmt(rs::ReadSendUnsettled, {names});
        }
    }
    // The lock beats between files as a send's does, so that a Read longer
    // than the stale time is not taken for a dead send and the receiver
    // changed under it. Never in the middle of a file: the connection is
    // free then; nothing without a lock held.
    const auto serveAndBeat = [&] {
        serve();
        if (FTP.Connected())
            lock.Record("read", false);
    };
    TSetDownload download(FTP, log, serveAndBeat);
    const bool whole = unsettled.empty() && download.Run(profile, version, TempDir);
    if (FTP.Connected())
        lock.Release();

    FTP.Disconnect();
    host_.CopyLogToDebug(LogText());
    if (!whole) {
        RemoveTransferFolder(TempDir);
        // The set in memory stays, and with it the format it was loaded in.
        if (IsValidEnigmaVersion(keptVersion))
            SetEnigmaVer(keptVersion);
        host_.Repaint();
        std::string lines = unsettled;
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
    if (LoadedSet.Services.empty())
        return false;
    // A Write in another format asks what the Save button asks, before the
    // receiver is even reached.
    const std::int32_t written = WriteVersionOfProfileType(Profile().Type, LoadedSet.EnigmaVersion);
    if (written != LoadedSet.EnigmaVersion && !ui_.AskYesNo(SaveFormatQuestionText(LoadedSet, written, written)))
        return false;
    // What the set lacks of its folder, named as it was loaded.
    const std::vector<TLoadGap> gaps = LoadGaps();
    if (!Connect2Rec()) {
        ui_.ShowError(LoadRs(rs::RetrySending) + LoadRs(rs::NothingSent) + "\n" + connectError_);
        return false;
    }
    Busy busy(ui_);
    const TY_PROFILES profile = Profile();
    const std::int32_t keptVersion = LoadedSet.EnigmaVersion;
    const bool keptModified = LoadedSet.Modified;

    SetEnigmaVer(written);
    if (!NewTransferFolder()) {
        SetEnigmaVer(keptVersion);
        host_.Repaint();
        FTP.Disconnect();
        return false;
    }
    // The save below renumbers the bouquets for the receiver; they keep
    // those numbers only when the receiver takes the set.
    const TKeptBouquetIds keptIds(LoadedSet);
    const std::string keptSaveDir = Session.TheSaveDir;
    Session.TheSaveDir = TempDir;
    Session.SaveProfile = ProfileIndex;
    TSendReport report;
    bool saved = true;
    try {
        host_.SaveFile();
    } catch (const std::exception& e) {
        saved = false;
        Log(e.what());
        report.Cause = LoadRsFmt(rs::CauseNotSaved, {e.what()});
    }
    Session.TheSaveDir = keptSaveDir;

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
        LoadedSet.Modified = keptModified;
        keptIds.PutBack();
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
