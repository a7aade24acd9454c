#include "link/SendLeftovers.h"

#include "link/FilePlan.h"
#include "link/RemoteFile.h"
#include "link/SetUpload.h"
#include "settings/MessageTexts.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

TLeftoverSettler::TLeftoverSettler(cf::net::TIdFTP& ftp, std::string copyFolder,
                                   std::function<void(const std::string&)> log, std::function<bool()> reconnect)
    : ftp_(ftp), copyFolder_(std::move(copyFolder)), log_(std::move(log)), reconnect_(std::move(reconnect))
{
}

bool TLeftoverSettler::EnsureConnected()
{
    return ftp_.Connected() || (reconnect_ && reconnect_());
}

void TLeftoverSettler::Settle(const TSendJournal& earlier, const std::vector<std::string>& folders,
                              const std::string& ownId)
{
    std::map<std::string, TGroup> groups;
    if (!earlier.Id.empty() && earlier.Id != ownId) {
        TGroup& g = groups[earlier.Id];
        g.journal = true;
        g.state = earlier.Phase == "placed" ? TState::Complete : TState::Incomplete;
        g.finals = earlier.Files;
        // A send that wrote over the receiver's files cannot be undone: the
        // lists it wrote stand and name the files it made.
        if (earlier.Phase != "in-place")
            g.created = earlier.Created;
    }
    for (const auto& folder : std::set<std::string>(folders.begin(), folders.end())) {
        std::vector<std::string> lines;
        try {
            ftp_.List(folder + "/*", lines);
        } catch (const cf::net::ENetError& e) {
            log_(e.what());
            if (!EnsureConnected())
                return;
            continue;
        }
        for (const auto& line : lines) {
            const std::string name = ListedName(line);
            if (!IsSafeFileName(name))
                continue;
            const TSendName sn = ParseSendName(name);
            if (sn.Kind == TSendName::None || sn.Id == ownId)
                continue;
            TGroup& g = groups[sn.Id];
            (sn.Kind == TSendName::Temp ? g.temps : g.kept).push_back(folder + "/" + name);
            const std::string final = folder + "/" + sn.Final;
            if (std::find(g.finals.begin(), g.finals.end(), final) == g.finals.end())
                g.finals.push_back(final);
        }
    }
    for (auto& [id, g] : groups) {
        if (!g.journal) {
            // A send cut short leaves temporaries until its last file took
            // its place; after that only its copies of the old files remain,
            // but so they do after an undo that could not put them back.
            g.state = g.temps.empty() ? TState::Unknown : TState::Incomplete;
            std::stable_sort(g.finals.begin(), g.finals.end(), [](const std::string& a, const std::string& b) {
                return PlacingRank(BaseName(a)) < PlacingRank(BaseName(b));
            });
        }
        SettleGroup(id, g);
        if (!EnsureConnected())
            return;
    }
}

TReceiverLock::TTake TLeftoverSettler::TakeAndSettle(TReceiverLock& lock, const TSendJournal& journal,
                                                     std::set<std::string>& ownLeft,
                                                     const std::vector<std::string>& folders)
{
    const TReceiverLock::TTake took = lock.Take(journal, ownLeft);
    if (took == TReceiverLock::TTake::Busy || took == TReceiverLock::TTake::Lost)
        return took;
    ownLeft.erase(lock.Earlier().Id);
    Settle(lock.Earlier(), folders, journal.Id);
    return took;
}

void TLeftoverSettler::LeaveUnsettled(const std::string& kept)
{
    leftAside_.push_back(kept);
    notPutBack_.push_back(kept);
}

bool TLeftoverSettler::Remove(const std::string& path)
{
    try {
        ftp_.Delete(path);
        log_(LoadRsFmt(rs::LeftoverRemoved, {BaseName(path)}));
        return true;
    } catch (const cf::net::EFtpReplyError& e) {
        if (!ftp_.Connected()) {
            log_(LoadRsFmt(rs::LeftoverNotRemoved, {BaseName(path), e.what()}));
            return false;
        }
        // Refused: not there, or the receiver keeps it.
        if (LearnFile(ftp_, path).State == TRemoteFile::Absent)
            return true;
        log_(LoadRsFmt(rs::LeftoverNotRemoved, {BaseName(path), e.what()}));
    } catch (const cf::net::ENetError& e) {
        log_(LoadRsFmt(rs::LeftoverNotRemoved, {BaseName(path), e.what()}));
    }
    return false;
}

bool TLeftoverSettler::PutBack(const std::string& kept, const std::string& final)
{
    const std::string name = BaseName(final);
    try {
        ftp_.Rename(kept, final);
        log_(LoadRsFmt(rs::OldFilePutBack, {name}));
        return true;
    } catch (const cf::net::EFtpReplyError& e) {
        if (!ftp_.Connected()) {
            log_(LoadRsFmt(rs::OldFileNotPutBack, {name, e.what()}));
            return false;
        }
    } catch (const cf::net::ENetError& e) {
        log_(LoadRsFmt(rs::OldFileNotPutBack, {name, e.what()}));
        return false;
    }
    // The receiver renames nothing, or not this name: by value.
    return PutBackByValue(ftp_, kept, final, copyFolder_ + "/settle-" + name, log_);
}

void TLeftoverSettler::SettleGroup(const std::string& id, TGroup& g)
{
    // There, or not known to be absent (a rename or removal that then
    // finds nothing is refused, which is harmless).
    auto there = [&](const std::string& path) { return LearnFile(ftp_, path).State != TRemoteFile::Absent; };
    std::vector<std::string> kept = g.kept;
    for (const auto& f : g.finals)
        if (std::find(kept.begin(), kept.end(), KeptNameOf(f, id)) == kept.end())
            kept.push_back(KeptNameOf(f, id));
    auto keptOf = [&](const std::string& final) { return KeptNameOf(final, id); };

    if (g.state == TState::Complete) {
        for (const auto& k : kept)
            if (!Remove(k))
                leftAside_.push_back(k);
    } else if (g.state == TState::Unknown) {
        for (const auto& f : g.finals) {
            if (!there(keptOf(f)))
                continue;
            if (there(f))
                leftAside_.push_back(keptOf(f));
            else if (!PutBack(keptOf(f), f))
                LeaveUnsettled(keptOf(f));
        }
    } else {
        // Undone in the order a send undoes itself: a file set aside with
        // nothing in its place first, then backwards, the services file and
        // the lists before the bouquet files they name.
        std::vector<std::string> done;
        for (const auto& f : g.finals)
            if (!there(f) && there(keptOf(f))) {
                if (PutBack(keptOf(f), f))
                    done.push_back(f);
                else
                    LeaveUnsettled(keptOf(f));
            }
        for (auto it = g.finals.rbegin(); it != g.finals.rend(); ++it) {
            if (std::find(done.begin(), done.end(), *it) != done.end() || !there(keptOf(*it)))
                continue;
            if (!PutBack(keptOf(*it), *it) &&
                std::find(leftAside_.begin(), leftAside_.end(), keptOf(*it)) == leftAside_.end())
                LeaveUnsettled(keptOf(*it));
        }
        // The files the cut send made go once the old lists stand again;
        // while one of its own lists stands it may name them.
        const bool ownListStands = std::any_of(leftAside_.begin(), leftAside_.end(), [&](const std::string& k) {
            const TSendName sn = ParseSendName(BaseName(k));
            return NamesOtherFiles(sn.Final);
        });
        if (!ownListStands)
            for (auto it = g.finals.rbegin(); it != g.finals.rend(); ++it)
                if (std::find(g.created.begin(), g.created.end(), *it) != g.created.end())
                    Remove(*it);
    }
    std::vector<std::string> temps = g.temps;
    for (const auto& f : g.finals)
        if (std::find(temps.begin(), temps.end(), TempNameOf(f, id)) == temps.end())
            temps.push_back(TempNameOf(f, id));
    for (const auto& t : temps)
        Remove(t);
}
