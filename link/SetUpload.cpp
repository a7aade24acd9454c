#include "link/SetUpload.h"

#include "settings/MessageTexts.h"

#include <filesystem>
#include <system_error>

std::string RemoteName(const std::string& remotePath)
{
    const auto slash = remotePath.rfind('/');
    return slash == std::string::npos ? remotePath : remotePath.substr(slash + 1);
}

TSetUpload::TSetUpload(cf::net::TIdFTP& ftp, std::function<void(const std::string&)> log,
                       std::function<bool()> reconnect, std::function<void()> serve)
    : ftp_(ftp), log_(std::move(log)), reconnect_(std::move(reconnect)), serve_(std::move(serve))
{
}

bool TSetUpload::EnsureConnected()
{
    return ftp_.Connected() || (reconnect_ && reconnect_());
}

// Puts one file to `to`; false (logged) when it did not arrive whole.
bool TSetUpload::Upload(const TUploadFile& f, const std::string& to, bool checkSize)
{
    const std::string name = RemoteName(f.Remote);
    try {
        ftp_.Put(f.Local, to);
        if (checkSize) {
            std::error_code ec;
            const auto local = std::filesystem::file_size(f.Local, ec);
            const long long remote = ftp_.Size(to);
            if (remote < 0) {
                if (!sizeUnknownTold_)
                    log_(LoadRs(rs::SizesUntold));
                sizeUnknownTold_ = true;
            } else if (!ec && static_cast<unsigned long long>(remote) != local) {
                throw cf::net::ENetError(
                    LoadRsFmt(rs::ReceiverHoldsPart, {std::to_string(remote), std::to_string(local), name}));
            }
        }
        return true;
    } catch (const cf::net::EFtpReplyError& e) {
        if (e.Code == 552 || e.Code == 452)
            diskFullReply_ = e.what();
        log_(LoadRsFmt(rs::SendingFailed, {name}));
        log_(e.what());
    } catch (const cf::net::ENetError& e) {
        log_(LoadRsFmt(rs::SendingFailed, {name}));
        log_(e.what());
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
        } catch (const cf::net::EFtpReplyError&) {
            // Never created (the upload was refused before it began).
        } catch (const cf::net::ENetError& e) {
            log_(LoadRsFmt(rs::UnfinishedNotRemoved, {RemoteName(t), e.what()}));
            if (!EnsureConnected())
                return;
        }
    }
}

TUploadOutcome TSetUpload::Send(const std::vector<TUploadFile>& files)
{
    std::vector<std::string> temps;
    for (const auto& f : files) {
        if (serve_)
            serve_();
        log_(LoadRsFmt(rs::SendingFile, {RemoteName(f.Remote)}));
        const std::string temp = f.Remote + UploadTempSuffix;
        // A refused or broken upload may still have left part of the file.
        temps.push_back(temp);
        if (!Upload(f, temp, true)) {
            Abandon(temps);
            return TUploadOutcome::Unchanged;
        }
    }

    // Every new file is complete on the receiver: now each one in turn sets
    // the receiver's file aside and takes its place.
    std::vector<TPlace> places(files.size());
    bool renamedAny = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (serve_)
            serve_();
        const TUploadFile& f = files[i];
        const std::string name = RemoteName(f.Remote);
        if (f.Old != TOldCopy::None) {
            const TMove m = Move(f.Remote, f.Remote + UploadKeepSuffix);
            if (m == TMove::Lost)
                return TUploadOutcome::Partial;
            if (m == TMove::Done) {
                places[i].kept = true;
                renamedAny = true;
            } else if (!(f.Old == TOldCopy::Unknown && Absent(f.Remote))) {
                if (!renamedAny) {
                    log_(LoadRsFmt(rs::NoRenameOnReceiver, {refusal_}));
                    return SendInPlace(files, temps);
                }
                log_(LoadRsFmt(rs::SendingFailed, {name}));
                log_(refusal_);
                return RollBack(files, places);
            }
        }
        const TMove m = Move(f.Remote + UploadTempSuffix, f.Remote);
        if (m == TMove::Lost)
            return TUploadOutcome::Partial;
        if (m == TMove::Refused) {
            if (!renamedAny) {
                log_(LoadRsFmt(rs::NoRenameOnReceiver, {refusal_}));
                return SendInPlace(files, temps);
            }
            log_(LoadRsFmt(rs::SendingFailed, {name}));
            log_(refusal_);
            return RollBack(files, places);
        }
        places[i].placed = true;
        renamedAny = true;
    }
    DropKeptCopies(files, places);
    return TUploadOutcome::NewSet;
}

TSetUpload::TMove TSetUpload::Move(const std::string& from, const std::string& to)
{
    auto attempt = [&]() {
        try {
            ftp_.Rename(from, to);
            return TMove::Done;
        } catch (const cf::net::EFtpReplyError& e) {
            if (ftp_.Connected()) {
                refusal_ = e.what();
                return TMove::Refused;
            }
            log_(e.what());
        } catch (const cf::net::ENetError& e) {
            log_(e.what());
        }
        return TMove::Lost;
    };
    TMove m = attempt();
    if (m != TMove::Lost)
        return m;
    // The connection broke on the way: on a new one, whether the rename
    // happened shows in whether `from` is still there.
    if (!EnsureConnected())
        return TMove::Lost;
    try {
        if (ftp_.Size(from) < 0) {
            // A receiver without sizes: a second rename is refused when the
            // first one was done.
            if (attempt() == TMove::Lost)
                return TMove::Lost;
            return TMove::Done;
        }
    } catch (const cf::net::EFtpReplyError&) {
        if (!ftp_.Connected())
            return TMove::Lost;
        return TMove::Done;
    } catch (const cf::net::ENetError& e) {
        log_(e.what());
        return TMove::Lost;
    }
    return attempt();
}

bool TSetUpload::Absent(const std::string& remotePath)
{
    try {
        ftp_.Size(remotePath);
        return false;
    } catch (const cf::net::EFtpReplyError&) {
        return ftp_.Connected();
    } catch (const cf::net::ENetError&) {
        return false;
    }
}

bool TSetUpload::PutBack(const TUploadFile& f)
{
    const std::string name = RemoteName(f.Remote);
    const std::string kept = f.Remote + UploadKeepSuffix;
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
    const std::string local = f.Local + UploadKeepSuffix;
    std::error_code ec;
    try {
        ftp_.Get(kept, local);
        ftp_.Put(local, f.Remote);
        std::filesystem::remove(local, ec);
    } catch (const cf::net::ENetError& e) {
        std::filesystem::remove(local, ec);
        log_(LoadRsFmt(rs::OldFileNotPutBack, {name, e.what()}));
        return false;
    }
    try {
        ftp_.Delete(kept);
    } catch (const cf::net::ENetError& e) {
        // A spare copy of a file that stands again; the next send removes it.
        log_(LoadRsFmt(rs::UnfinishedNotRemoved, {RemoteName(kept), e.what()}));
    }
    log_(LoadRsFmt(rs::OldFilePutBack, {name}));
    return true;
}

TUploadOutcome TSetUpload::RollBack(const std::vector<TUploadFile>& files, std::vector<TPlace>& places)
{
    std::vector<std::string> temps;
    for (std::size_t j = 0; j < files.size(); ++j)
        if (!places[j].placed)
            temps.push_back(files[j].Remote + UploadTempSuffix);
    bool whole = true;
    for (std::size_t j = files.size(); j-- > 0;) {
        const TUploadFile& f = files[j];
        if (places[j].kept) {
            if (!PutBack(f)) {
                whole = false;
                keptAside_.push_back(f.Remote + UploadKeepSuffix);
            }
        } else if (places[j].placed) {
            // The receiver had no file of this name before the send.
            try {
                ftp_.Delete(f.Remote);
            } catch (const cf::net::ENetError& e) {
                log_(LoadRsFmt(rs::UnfinishedNotRemoved, {RemoteName(f.Remote), e.what()}));
                whole = false;
            }
        }
    }
    Abandon(temps);
    return whole ? TUploadOutcome::Unchanged : TUploadOutcome::Partial;
}

void TSetUpload::DropKeptCopies(const std::vector<TUploadFile>& files, const std::vector<TPlace>& places)
{
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!places[i].kept)
            continue;
        const std::string kept = files[i].Remote + UploadKeepSuffix;
        try {
            ftp_.Delete(kept);
        } catch (const cf::net::ENetError& e) {
            // The new set stands; the spare copy goes with the next send.
            log_(LoadRsFmt(rs::UnfinishedNotRemoved, {RemoteName(kept), e.what()}));
        }
    }
}

TUploadOutcome TSetUpload::SendInPlace(const std::vector<TUploadFile>& files, const std::vector<std::string>& temps)
{
    inPlace_ = true;
    TUploadOutcome outcome = TUploadOutcome::NewSet;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (serve_)
            serve_();
        if (!Upload(files[i], files[i].Remote, false)) {
            outcome = i == 0 ? TUploadOutcome::Unchanged : TUploadOutcome::Partial;
            // A broken upload over a final name may have cut that file.
            if (i == 0 && !ftp_.Connected())
                outcome = TUploadOutcome::Partial;
            break;
        }
    }
    Abandon(temps);
    return outcome;
}
