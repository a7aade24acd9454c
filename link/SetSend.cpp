/*
 * Sends a settings set to the receiver under its lock. Send builds a placing-ordered plan and a
 * journal of every remote path. It takes the lock and has TLeftoverSettler undo earlier cut sends,
 * asks the user about load gaps, and hands the plan to TSetUpload. When a new set stands, it
 * removes bouquet files no sent list names, plus the copies the settler left aside. Otherwise it
 * gathers kept names and local copies into the report. Leave then decides whether the lock is
 * released or left behind with its journal.
 */
#include "link/SetSend.h"

#include "link/FilePlan.h"
#include "link/RemoteFile.h"
#include "link/SendLeftovers.h"
#include "platform/TempSpace.h"
#include "settings/Fields.h"
#include "settings/MessageTexts.h"
#include "settings/Unit_lib.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

TSetSend::TSetSend(cf::net::TIdFTP& ftp, const TY_PROFILES& profile, std::string transferFolder,
                   std::string copySpace, TLockTimes times, std::function<void(const std::string&)> log,
                   std::function<bool()> reconnect, std::function<void()> serve,
                   std::function<bool(const std::string&)> ask)
    : ftp_(ftp), profile_(profile), transfer_(std::move(transferFolder)), copySpace_(std::move(copySpace)),
      times_(times), log_(std::move(log)), reconnect_(std::move(reconnect)), serve_(std::move(serve)),
      ask_(std::move(ask))
{
}

// True lets the send go on; on false the report carries why: Declined, a failed reconnect, or a
// lost lock. An unreadable gap is always asked about; a readable one only when its list has a name
// now and the receiver is not known to lack that file.
bool TSetSend::AskAboutGaps(const std::vector<TLoadGap>& gaps, TReceiverLock& lock, TSendReport& report)
{
    // A list the load did not find matters only when the receiver has one
    // (or may have: not known is asked about).
    std::vector<TLoadGap> named;
    for (const auto& g : gaps) {
        const std::string name = ListFileNameNow(g.List);
        if (g.Unreadable ||
            (!name.empty() && LearnFile(ftp_, profile_.PRO_Sdir + "/" + name).State != TRemoteFile::Absent))
            named.push_back(g);
    }
    if (named.empty())
        return true;
    if (!ask_(LoadGapsQuestion(named))) {
        report.Declined = true;
        return false;
    }
    // The user may have taken a while: the send gets a fresh connection,
    // and goes on only while the receiver is still its own.
    ftp_.Disconnect();
    if (!reconnect_()) {
        report.Cause = LoadRsFmt(rs::CauseLostBeforeSending, {LoadRs(rs::ConnectFailed)});
        return false;
    }
    if (lock.StillOurs())
        return true;
    report.LockLost = true;
    report.Cause = LoadRs(rs::CauseTakenOver);
    return false;
}

// Deletes receiver bouquet files of each kind whose list was sent, except the sent files
// themselves, temporary or kept send names and unsafe names; each failed delete is logged and
// added to report.NotRemoved.
void TSetSend::RemoveUnusedBouquets(const std::vector<std::string>& sent, TReceiverLock& lock, TSendReport& report)
{
    // Only of a kind whose list this send wrote: the receiver's own list of
    // the other kind still names its files.
    const auto wrote = [&](const std::string& list) {
        return std::any_of(sent.begin(), sent.end(),
                           [&](const std::string& n) { return ToLowerAscii(n) == ToLowerAscii(list); });
    };
    // The list names compare without case, so a sent "Bouquets.TV" still counts as the TV list
    // when its name differs only in case.
    const bool tv = wrote(LoadedSet.TvListFileName), radio = wrote(LoadedSet.RadioListFileName);
    if (!tv && !radio)
        return;
    std::vector<std::string> lines;
    try {
        ftp_.List(profile_.PRO_Sdir + "/*", lines);
    } catch (const cf::net::ENetError& e) {
        // Unused files stay; the receiver loads only what its lists name.
        log_(e.what());
        return;
    }
    for (const auto& line : lines) {
        const std::string name = ListedName(line);
        if (!IsSafeFileName(name) || ParseSendName(name).Kind != TSendName::None)
            continue;
        const TBouquetKind kind = BouquetKindOf(name);
        if ((kind == TBouquetKind::Tv && !tv) || (kind == TBouquetKind::Radio && !radio) ||
            kind == TBouquetKind::None || std::find(sent.begin(), sent.end(), name) != sent.end())
            continue;
        // Checked before every delete, so a receiver another sender took over meanwhile loses none
        // of its files.
        if (!lock.StillOurs())
            return;
        try {
            ftp_.Delete(profile_.PRO_Sdir + "/" + name);
            log_(LoadRsFmt(rs::UnusedBouquetRemoved, {name}));
        } catch (const cf::net::ENetError& e) {
            log_(LoadRsFmt(rs::UnusedBouquetNotRemoved, {name, e.what()}));
            report.NotRemoved.push_back(name);
        }
    }
}

// Copies the files the upload could not put back into a fresh local folder, each under its remote
// name. It returns that folder, or empty when none could be made. A copy that fails is only
// logged, so the folder may hold fewer files.
std::string TSetSend::KeepCopies(const std::vector<TSetUpload::TLocalCopy>& copies)
{
    namespace fs = std::filesystem;
    std::string why;
    const std::string folder = cf::MakeFreshFolder(copySpace_.empty() ? cf::UserTempSpace() : copySpace_,
                                                   "chanforge-receiver-copy-", why);
    if (folder.empty()) {
        log_(why);
        return {};
    }
    for (const auto& c : copies) {
        std::error_code ec;
        fs::copy_file(c.Local, fs::path(folder) / RemoteName(c.Remote), fs::copy_options::overwrite_existing, ec);
        if (ec)
            log_(ec.message());
    }
    return folder;
}

TSendReport TSetSend::Send(const std::vector<std::string>& files, const std::vector<TLoadGap>& gaps,
                           std::set<std::string>& ownLeft)
{
    TSendReport report;
    report.Id = NewSendId();

    const std::string& s = profile_.PRO_Sdir;
    const std::string& x = profile_.PRO_Xdir;
    std::vector<std::string> names = files;
    SortForPlacing(names);
    std::vector<TUploadFile> plan;
    // The journal names each remote path in placing order, which is the order a later settler uses
    // to undo this send.
    TSendJournal journal{report.Id, ThisSender(), 0, "upload", {}, {}};
    for (const auto& name : names) {
        const bool xml = name == SatellitesFileName || name == TerrestrialFileName;
        plan.push_back({transfer_ + "/" + name, (xml ? x : s) + "/" + name});
        journal.Files.push_back(plan.back().Remote);
    }

    TReceiverLock lock(ftp_, s, transfer_ + "/.lock-", log_, serve_, reconnect_, times_);
    TLeftoverSettler settler(ftp_, transfer_, log_, reconnect_);
    // Both destination folders are listed so that cut sends in either are found; files of this
    // send's own Id are left alone.
    switch (settler.TakeAndSettle(lock, journal, ownLeft, {s, x})) {
    case TReceiverLock::TTake::Busy:
        report.Busy = true;
        report.BusyHolder = lock.BusyHolder();
        return report;
    case TReceiverLock::TTake::Lost:
        report.Cause = LoadRsFmt(rs::CauseLostBeforeSending, {LoadRs(rs::ConnectFailed)});
        return report;
    default:
        break;
    }
    // The question compares with the receiver as it stands now, settled.
    if (!AskAboutGaps(gaps, lock, report))
        return Leave(lock, report, ownLeft, false);

    TSetUpload upload(ftp_, lock, report.Id, transfer_, log_, reconnect_, serve_);
    report.Outcome = upload.Send(plan);
    report.Cause = upload.Cause();
    report.LockLost = upload.LockLost();
    // Only a set that fully stands allows old bouquet files and the settler's left-aside copies to
    // go.
    if (report.Outcome == TUploadOutcome::NewSet) {
        RemoveUnusedBouquets(names, lock, report);
        // Copies an earlier, cut send kept of files that stand anew now.
        for (const auto& k : settler.LeftAside())
            RemoveOrLog(ftp_, k, log_);
    } else {
        // The user is told both of this upload's kept copies and of those the settler could not
        // put back.
        report.KeptAside = upload.KeptAside();
        report.KeptAside.insert(report.KeptAside.end(), settler.LeftAside().begin(), settler.LeftAside().end());
        if (!upload.CopiesNotPutBack().empty())
            report.LocalCopies = KeepCopies(upload.CopiesNotPutBack());
    }
    // A send whose files went under their own names, and were not all put
    // back, leaves its journal: the next send undoes it exactly.
    return Leave(lock, report, ownLeft, report.Outcome == TUploadOutcome::Partial && !upload.SentInPlace());
}

// A lost lock belongs to someone else and is not touched. Otherwise the lock is released while
// connected and no journal must stay. A lock still held afterwards is marked LockLeft, and this
// send's Id goes into ownLeft so a later TakeAndSettle treats it as its own.
TSendReport TSetSend::Leave(TReceiverLock& lock, TSendReport& report, std::set<std::string>& ownLeft,
                            bool journalNeeded)
{
    if (report.LockLost)
        return report;
    if (ftp_.Connected() && !journalNeeded)
        lock.Release();
    if (lock.Held()) {
        report.LockLeft = true;
        ownLeft.insert(report.Id);
    }
    return report;
}

// A busy receiver names only its holder, and a lost lock adds only the cause. Otherwise kept-aside
// names come before the local copy folder; when neither exists, the outcome picks partly or
// nothing sent.
std::string SendFailureText(const TSendReport& r)
{
    if (r.Busy)
        return LoadRsFmt(rs::ReceiverBusy, {r.BusyHolder});
    std::string text = LoadRs(rs::RetrySending);
    if (r.LockLost)
        return text + r.Cause;
    if (!r.KeptAside.empty()) {
        std::string names;
        for (const auto& k : r.KeptAside)
            names += "\n" + k;
        text += LoadRsFmt(rs::OldFilesKept, {names});
    } else if (!r.LocalCopies.empty()) {
        text += LoadRsFmt(rs::LocalCopiesKept, {r.LocalCopies});
    } else {
        text += LoadRs(r.Outcome == TUploadOutcome::Partial ? rs::PartlySent : rs::NothingSent);
    }
    return text + r.Cause;
}
