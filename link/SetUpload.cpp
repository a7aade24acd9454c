#include "link/SetUpload.h"

#include "link/FilePlan.h"
#include "link/RemoteFile.h"
#include "settings/Fields.h"
#include "settings/MessageTexts.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

constexpr const char* TempMark = ".chanforge-new";
constexpr const char* KeptMark = ".chanforge-old";

bool SameBytes(const std::string& a, const std::string& b)
{
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb)
        return false;
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

} // namespace

std::string RemoteName(const std::string& remotePath)
{
    const auto slash = remotePath.rfind('/');
    return slash == std::string::npos ? remotePath : remotePath.substr(slash + 1);
}

std::string TempNameOf(const std::string& remote, const std::string& sendId)
{
    return remote + TempMark + (sendId.empty() ? std::string() : "-" + sendId);
}

std::string KeptNameOf(const std::string& remote, const std::string& sendId)
{
    return remote + KeptMark + (sendId.empty() ? std::string() : "-" + sendId);
}

TSendName ParseSendName(const std::string& name)
{
    for (const auto& [mark, kind] : {std::pair{TempMark, TSendName::Temp}, std::pair{KeptMark, TSendName::Kept}}) {
        const auto at = name.rfind(mark);
        if (at == std::string::npos || at == 0)
            continue;
        const std::string rest = name.substr(at + std::strlen(mark));
        std::string id;
        if (!rest.empty()) {
            if (rest.size() < 2 || rest[0] != '-')
                continue;
            id = rest.substr(1);
            bool plain = true;
            for (char c : id)
                plain = plain && std::isalnum(static_cast<unsigned char>(c));
            if (!plain)
                continue;
        }
        return {kind, name.substr(0, at), id};
    }
    return {};
}

bool IsNoRoomReply(int code, const std::string& text)
{
    // An upload the server broke off itself: receivers' servers do that
    // when a write to their disk fails, which is a full disk in practice.
    if (code == 552 || code == 452 || code == 426)
        return true;
    const std::string t = ToLowerAscii(text);
    for (const char* words : {"no space", "disk full", "disk is full", "quota", "storage allocation", "no room"})
        if (t.find(words) != std::string::npos)
            return true;
    return false;
}

TSetUpload::TSetUpload(cf::net::TIdFTP& ftp, TReceiverLock& lock, std::string sendId, std::string copyFolder,
                       std::function<void(const std::string&)> log, std::function<bool()> reconnect,
                       std::function<void()> serve)
    : ftp_(ftp), lock_(lock), id_(std::move(sendId)), copyFolder_(std::move(copyFolder)), log_(std::move(log)),
      reconnect_(std::move(reconnect)), serve_(std::move(serve))
{
}

bool TSetUpload::EnsureConnected()
{
    return ftp_.Connected() || (reconnect_ && reconnect_());
}

bool TSetUpload::StillOurs()
{
    if (lock_.StillOurs())
        return true;
    if (!lockLost_)
        SetCause(LoadRs(rs::CauseTakenOver));
    lockLost_ = true;
    return false;
}

void TSetUpload::SetCause(const std::string& text)
{
    if (cause_.empty())
        cause_ = text;
}

void TSetUpload::CauseFrom(const std::string& name, const cf::net::ENetError& e)
{
    const auto* reply = dynamic_cast<const cf::net::EFtpReplyError*>(&e);
    if (reply && reply->Code != 0 && IsNoRoomReply(reply->Code, e.what())) {
        if (diskFullReply_.empty())
            diskFullReply_ = e.what();
        SetCause(LoadRsFmt(rs::ReceiverFull, {e.what()}));
    } else if (reply && reply->Code != 0 && ftp_.Connected()) {
        SetCause(LoadRsFmt(rs::CauseRefused, {name, e.what()}));
    } else if (dynamic_cast<const cf::net::ENetTimeout*>(&e)) {
        SetCause(LoadRsFmt(rs::CauseNoAnswer, {name, e.what()}));
    } else {
        SetCause(LoadRsFmt(rs::CauseConnectionLost, {name, e.what()}));
    }
}

// Puts one file to `to`; false (logged, cause kept) when it did not arrive whole.
bool TSetUpload::Upload(const TUploadFile& f, const std::string& to, bool checkSize)
{
    const std::string name = RemoteName(f.Remote);
    try {
        ftp_.Put(f.Local, to);
        if (checkSize) {
            std::error_code ec;
            const auto local = std::filesystem::file_size(f.Local, ec);
            const long long remote = LearnFile(ftp_, to).Size;
            if (remote < 0) {
                if (!ftp_.Connected())
                    throw cf::net::ENetError(LoadRs(rs::ConnectFailed));
                log_(LoadRsFmt(rs::UploadUnchecked, {name}));
            } else if (!ec && static_cast<unsigned long long>(remote) != local) {
                const std::string held =
                    LoadRsFmt(rs::ReceiverHoldsPart, {std::to_string(remote), std::to_string(local), name});
                log_(LoadRsFmt(rs::SendingFailed, {name}));
                log_(held);
                SetCause("\n" + held);
                return false;
            }
        }
        return true;
    } catch (const cf::net::ENetError& e) {
        log_(LoadRsFmt(rs::SendingFailed, {name}));
        log_(e.what());
        CauseFrom(name, e);
    }
    return false;
}

void TSetUpload::Abandon(const std::vector<std::string>& temps)
{
    if (temps.empty())
        return;
    if (!EnsureConnected()) {
        std::string names;
        for (const auto& t : temps)
            names += (names.empty() ? "" : ", ") + RemoteName(t);
        log_(LoadRsFmt(rs::UnfinishedUnreachable, {names}));
        return;
    }
    for (const auto& t : temps) {
        try {
            ftp_.Delete(t);
        } catch (const cf::net::ENetError& e) {
            // Refused: never made (the upload was refused before it began).
            if (ftp_.Connected())
                continue;
            log_(LoadRsFmt(rs::UnfinishedNotRemoved, {RemoteName(t), e.what()}));
            if (!EnsureConnected())
                return;
        }
    }
}

TRemoteFile TSetUpload::Learn(const std::string& remotePath)
{
    TRemoteFile fact = LearnFile(ftp_, remotePath);
    if (!ftp_.Connected() && EnsureConnected())
        fact = LearnFile(ftp_, remotePath);
    if (fact.State == TRemoteFile::NotKnown) {
        refusal_ = fact.Why;
        if (ftp_.Connected())
            log_(LoadRsFmt(rs::NotLearnt, {remotePath, fact.Why}));
    }
    return fact;
}

TUploadOutcome TSetUpload::Send(const std::vector<TUploadFile>& files)
{
    std::vector<std::string> temps;
    for (const auto& f : files) {
        if (serve_)
            serve_();
        lock_.Record("upload", false);
        log_(LoadRsFmt(rs::SendingFile, {RemoteName(f.Remote)}));
        // A refused or broken upload may still have left part of the file.
        temps.push_back(Temp(f));
        if (!Upload(f, temps.back(), true)) {
            Abandon(temps);
            return TUploadOutcome::Unchanged;
        }
    }

    // Every new file is complete on the receiver. Which of their names the
    // receiver has a file of is asked of each, and written down before any
    // takes its place: an undo, this send's or a later one's, then removes
    // exactly the files this send created.
    std::vector<TRemoteFile::TState> present(files.size());
    std::vector<std::string> created;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (serve_)
            serve_();
        present[i] = Learn(files[i].Remote).State;
        if (!ftp_.Connected()) {
            SetCause(LoadRsFmt(rs::CauseConnectionLost, {RemoteName(files[i].Remote), refusal_}));
            Abandon(temps);
            return TUploadOutcome::Unchanged;
        }
        if (present[i] == TRemoteFile::Absent)
            created.push_back(files[i].Remote);
    }
    lock_.SetCreated(created);
    // Now each file in turn sets the receiver's file aside and takes its place.
    lock_.Record("place", true);
    std::vector<TPlace> places(files.size());
    bool renamedAny = false;
    // A rename cut off may have happened or not.
    const auto lost = [&](const std::string& name) {
        SetCause(LoadRsFmt(rs::CauseConnectionLost, {name, refusal_}));
        return TUploadOutcome::Partial;
    };
    // The first refused rename means a server that renames nothing.
    const auto refused = [&](const std::string& name) {
        if (!renamedAny)
            return SendInPlace(files, temps, present);
        log_(LoadRsFmt(rs::SendingFailed, {name}));
        log_(refusal_);
        SetCause(LoadRsFmt(rs::CauseRenameRefused, {name, refusal_}));
        return RollBack(files, places);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (serve_)
            serve_();
        const TUploadFile& f = files[i];
        const std::string name = RemoteName(f.Remote);
        if (!StillOurs())
            return renamedAny ? TUploadOutcome::Partial : TUploadOutcome::Unchanged;
        lock_.Record("place", false);
        if (present[i] == TRemoteFile::Absent) {
            places[i].created = true;
        } else {
            const TMove m = Move(f.Remote, Kept(f));
            if (m == TMove::Lost)
                return lost(name);
            if (m == TMove::Refused)
                return refused(name);
            places[i].kept = m == TMove::Done;
            places[i].created = m == TMove::Gone; // the name turned out free
            renamedAny = renamedAny || places[i].kept;
        }
        const TMove m = Move(Temp(f), f.Remote);
        if (m == TMove::Lost || m == TMove::Gone)
            return lost(name);
        if (m == TMove::Refused)
            return refused(name);
        places[i].placed = true;
        renamedAny = true;
    }
    lock_.Record("placed", true);
    DropKeptCopies(files, places);
    return TUploadOutcome::NewSet;
}

TSetUpload::TMove TSetUpload::Move(const std::string& from, const std::string& to)
{
    bool answered = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            ftp_.Rename(from, to);
            return TMove::Done;
        } catch (const cf::net::EFtpReplyError& e) {
            refusal_ = e.what();
            answered = ftp_.Connected();
        } catch (const cf::net::ENetError& e) {
            refusal_ = e.what();
        }
        if (!answered)
            log_(refusal_);
        if (!EnsureConnected())
            return TMove::Lost;
        // An error reply, or none: the files say whether the rename was done.
        const TRemoteFile source = Learn(from);
        if (source.State == TRemoteFile::NotKnown)
            return TMove::Lost;
        if (source.State == TRemoteFile::Absent) {
            if (!Learn(to).There())
                return TMove::Gone;
            if (answered)
                log_(LoadRsFmt(rs::RenameDoneDespiteReply, {RemoteName(from), refusal_}));
            return TMove::Done;
        }
        if (answered)
            return TMove::Refused;
    }
    return TMove::Lost;
}

bool TSetUpload::PutBack(const TUploadFile& f)
{
    const std::string name = RemoteName(f.Remote);
    const std::string kept = Kept(f);
    const TMove m = Move(kept, f.Remote);
    if (m == TMove::Done) {
        log_(LoadRsFmt(rs::OldFilePutBack, {name}));
        return true;
    }
    if (m == TMove::Lost) {
        log_(LoadRsFmt(rs::OldFileNotPutBack, {name, LoadRs(rs::ConnectFailed)}));
        return false;
    }
    // The server will not give the file its name back by a rename (it may
    // refuse exactly that name): the kept copy goes back by value instead.
    return PutBackByValue(ftp_, kept, f.Remote, copyFolder_ + "/" + name + KeptMark, log_);
}

TUploadOutcome TSetUpload::RollBack(const std::vector<TUploadFile>& files, std::vector<TPlace>& places)
{
    // Another send that holds the receiver now settles this one's files.
    if (!StillOurs())
        return TUploadOutcome::Partial;
    std::vector<std::string> temps;
    for (std::size_t j = 0; j < files.size(); ++j)
        if (!places[j].placed)
            temps.push_back(Temp(files[j]));
    bool whole = true;
    bool ownListStands = false; // a file of this send that names others
    auto putBack = [&](std::size_t j) {
        if (!PutBack(files[j])) {
            whole = false;
            ownListStands = ownListStands || NamesOtherFiles(RemoteName(files[j].Remote));
            keptAside_.push_back(Kept(files[j]));
        }
    };
    // A file set aside with nothing in its place first, so that no list
    // names a missing file for longer than it must.
    for (std::size_t j = 0; j < files.size(); ++j)
        if (places[j].kept && !places[j].placed)
            putBack(j);
    // Then backwards: the services file and the lists go back before the
    // bouquet files they name.
    for (std::size_t j = files.size(); j-- > 0;)
        if (places[j].kept && places[j].placed)
            putBack(j);
    // The files this send made go last, and only when no list of this send
    // still stands: it may name them.
    for (std::size_t j = files.size(); j-- > 0;) {
        const TUploadFile& f = files[j];
        if (!places[j].placed || places[j].kept)
            continue;
        if (!places[j].created || ownListStands) {
            // Nothing said the name was free (a receiver without sizes), or
            // a list of this send stands and may name it: the file stays.
            whole = false;
            continue;
        }
        if (!RemoveOrLog(ftp_, f.Remote, log_)) {
            whole = false;
            ownListStands = ownListStands || NamesOtherFiles(RemoteName(f.Remote));
        }
    }
    Abandon(temps);
    return whole ? TUploadOutcome::Unchanged : TUploadOutcome::Partial;
}

void TSetUpload::DropKeptCopies(const std::vector<TUploadFile>& files, const std::vector<TPlace>& places)
{
    // The new set stands; a spare copy that stays goes with the next send.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (places[i].kept)
            RemoveOrLog(ftp_, Kept(files[i]), log_);
}

TUploadOutcome TSetUpload::SendInPlace(const std::vector<TUploadFile>& files, const std::vector<std::string>& temps,
                                       const std::vector<TRemoteFile::TState>& present)
{
    inPlace_ = true;
    log_(LoadRsFmt(rs::NoRenameOnReceiver, {refusal_}));
    lock_.Record("in-place", true);
    // The complete temporaries would only fill the receiver's disk while its
    // files are overwritten.
    Abandon(temps);

    // A copy of each file to be overwritten, before any is. A file with no
    // copy is not written over: then nothing is.
    std::vector<TCopy> copies(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (serve_)
            serve_();
        const std::string name = RemoteName(files[i].Remote);
        if (present[i] == TRemoteFile::Absent) {
            copies[i].created = true;
            continue;
        }
        const std::string local = copyFolder_ + "/" + std::to_string(i) + "-" + name;
        std::string cause;
        for (int attempt = 0; attempt < 2 && copies[i].local.empty(); ++attempt) {
            try {
                ftp_.Get(files[i].Remote, local);
                copies[i].local = local;
            } catch (const cf::net::ELocalFileError& e) {
                cause = LoadRsFmt(rs::CauseNoLocalCopy, {name, e.what()});
                break;
            } catch (const cf::net::EFtpReplyError& e) {
                cause = LoadRsFmt(ftp_.Connected() ? rs::CauseNoCopy : rs::CauseConnectionLost, {name, e.what()});
                if (ftp_.Connected())
                    break;
            } catch (const cf::net::ENetError& e) {
                cause = LoadRsFmt(rs::CauseConnectionLost, {name, e.what()});
            }
            if (!EnsureConnected())
                break;
        }
        if (copies[i].local.empty()) {
            log_(LoadRsFmt(rs::SendingFailed, {name}));
            SetCause(cause);
            return TUploadOutcome::Unchanged;
        }
    }

    for (std::size_t i = 0; i < files.size(); ++i) {
        if (serve_)
            serve_();
        if (!StillOurs()) {
            // The receiver is another send's now: what this one overwrote is
            // not its to put back any more, but the copies stay at hand.
            for (std::size_t j = 0; j < i; ++j)
                if (!copies[j].local.empty())
                    copiesLeft_.push_back({copies[j].local, files[j].Remote});
            return i == 0 ? TUploadOutcome::Unchanged : TUploadOutcome::Partial;
        }
        lock_.Record("in-place", false);
        log_(LoadRsFmt(rs::SendingFile, {RemoteName(files[i].Remote)}));
        if (!Upload(files[i], files[i].Remote, true))
            return RestoreInPlace(files, copies, i);
    }
    return TUploadOutcome::NewSet;
}

TUploadOutcome TSetUpload::RestoreInPlace(const std::vector<TUploadFile>& files, const std::vector<TCopy>& copies,
                                          std::size_t upto)
{
    bool whole = true;
    bool ownListStands = false; // a file of this send that names others
    bool reachable = EnsureConnected();
    // The file that failed first, then backwards: the lists before the
    // bouquet files they name.
    for (std::size_t k = 0; k <= upto; ++k) {
        const std::size_t j = k == 0 ? upto : upto - k;
        const TUploadFile& f = files[j];
        const std::string name = RemoteName(f.Remote);
        const TCopy& c = copies[j];
        if (!reachable) {
            whole = false;
            if (!c.local.empty())
                copiesLeft_.push_back({c.local, f.Remote});
            continue;
        }
        if (!c.local.empty()) {
            bool back = false;
            for (int attempt = 0; attempt < 2 && !back && reachable; ++attempt) {
                try {
                    ftp_.Put(c.local, f.Remote);
                    std::error_code ec;
                    const long long size = LearnFile(ftp_, f.Remote).Size;
                    back = size < 0 || static_cast<unsigned long long>(size) == std::filesystem::file_size(c.local, ec);
                } catch (const cf::net::ENetError& e) {
                    log_(LoadRsFmt(rs::OldFileNotPutBack, {name, e.what()}));
                    if (ftp_.Connected())
                        break;
                    reachable = EnsureConnected();
                }
            }
            if (!back && reachable) {
                // A file the server would not take may never have been
                // touched: its bytes say so.
                const std::string now = c.local + ".now";
                try {
                    ftp_.Get(f.Remote, now);
                    back = SameBytes(now, c.local);
                } catch (const cf::net::ENetError&) {
                }
                std::error_code ec;
                std::filesystem::remove(now, ec);
            }
            if (back) {
                log_(LoadRsFmt(rs::OldFilePutBack, {name}));
            } else {
                whole = false;
                ownListStands = ownListStands || NamesOtherFiles(name);
                copiesLeft_.push_back({c.local, f.Remote});
            }
        } else if (c.created && !ownListStands) {
            // Made by this send, and no list of it stands that could name it.
            try {
                ftp_.Delete(f.Remote);
            } catch (const cf::net::ENetError& e) {
                // Refused, with nothing under the name: as before the send.
                if (!ftp_.Connected() || LearnFile(ftp_, f.Remote).State != TRemoteFile::Absent) {
                    log_(LoadRsFmt(rs::UnfinishedNotRemoved, {name, e.what()}));
                    whole = false;
                    ownListStands = ownListStands || NamesOtherFiles(name);
                    reachable = EnsureConnected();
                }
            }
        } else {
            whole = false; // a list of this send stands and may name the file
        }
    }
    if (whole)
        copiesLeft_.clear();
    return whole ? TUploadOutcome::Unchanged : TUploadOutcome::Partial;
}
