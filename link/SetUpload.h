#pragma once

#include "link/ReceiverLock.h"
#include "link/RemoteFile.h"
#include "platform/net/FtpClient.h"

#include <functional>
#include <string>
#include <vector>

// Sends a whole settings set so that the receiver ends with one of its two
// sets whole, never a mix: every file goes up under a temporary name of this
// send's own beside its final one, and its size is checked. Only when all
// arrived does each file, in placing order (bouquet files first, the lists
// and the services file last), set the receiver's file of its name aside
// under a kept name of this send's own and take its place. What the
// receiver holds under a name is learnt as a TRemoteFile; an error reply to
// a rename is checked against the files. A refused step puts every file set
// aside back, over the new ones; the copies set aside go only when the new
// set stands whole, and an undo removes only files this send made.
//
// A server that refuses renames altogether gets the files over their old
// names instead: first the temporaries go (they would only fill its disk),
// then a copy of each receiver file to be overwritten is kept on this
// computer; where one cannot be, nothing is written.

// The names this send (`sendId`) gives a file on its way, and the receiver's
// file it replaces while the new one takes its place.
std::string TempNameOf(const std::string& remote, const std::string& sendId);
std::string KeptNameOf(const std::string& remote, const std::string& sendId);

// A name one of those two makes (of any send, or of the program's earlier
// names without a send id).
struct TSendName {
    enum TKind { None, Temp, Kept } Kind = None;
    std::string Final; // the name it stands for
    std::string Id;    // the send's id; empty for the earlier names
};
TSendName ParseSendName(const std::string& name);

struct TUploadFile {
    std::string Local;  // the file in the transfer folder
    std::string Remote; // its final path on the receiver
};

enum class TUploadOutcome {
    NewSet,    // every file stands under its final name
    Unchanged, // the receiver holds its previous files (put back, or never touched)
    Partial,   // some final names hold new files, some old ones, or none
};

class TSetUpload {
public:
    // `copyFolder`: a folder of this computer for copies of receiver files.
    // Before each step that changes a receiver's file the send checks that
    // `lock` is still its own, and records in it how far it got.
    TSetUpload(cf::net::TIdFTP& ftp, TReceiverLock& lock, std::string sendId, std::string copyFolder,
               std::function<void(const std::string&)> log, std::function<bool()> reconnect,
               std::function<void()> serve);

    // `files` in placing order.
    TUploadOutcome Send(const std::vector<TUploadFile>& files);

    // What went wrong first, in plain words, one line starting with a line
    // break; empty after NewSet.
    const std::string& Cause() const { return cause_; }
    // The receiver's disk is full (552, 452, or a broken-off upload).
    bool DiskFull() const { return !diskFullReply_.empty(); }
    const std::string& DiskFullReply() const { return diskFullReply_; }
    // The server refused renames and the files went over their old names.
    bool SentInPlace() const { return inPlace_; }
    // Another send took the receiver over: this one left it alone.
    bool LockLost() const { return lockLost_; }
    // After a Partial outcome: the receiver's previous files that stand
    // under their kept names, as remote paths.
    const std::vector<std::string>& KeptAside() const { return keptAside_; }
    // After a Partial outcome in place: copies of the receiver's previous
    // files on this computer (local path, remote path), not put back.
    struct TLocalCopy {
        std::string Local;
        std::string Remote;
    };
    const std::vector<TLocalCopy>& CopiesNotPutBack() const { return copiesLeft_; }

private:
    // Gone: neither name holds the file (no such file to rename).
    enum class TMove { Done, Refused, Gone, Lost };
    struct TPlace {
        bool kept = false;    // the receiver's file stands under its kept name
        bool placed = false;  // the new file stands under the final name
        bool created = false; // the receiver had no file of that name (its size said so)
    };
    struct TCopy {
        std::string local;    // empty: no copy
        bool created = false; // the receiver had no file of that name
    };

    bool Upload(const TUploadFile& f, const std::string& to, bool checkSize);
    void Abandon(const std::vector<std::string>& temps);
    TUploadOutcome SendInPlace(const std::vector<TUploadFile>& files, const std::vector<std::string>& temps,
                               const std::vector<TRemoteFile::TState>& present);
    TUploadOutcome RestoreInPlace(const std::vector<TUploadFile>& files, const std::vector<TCopy>& copies,
                                  std::size_t upto);
    bool EnsureConnected();
    bool StillOurs();
    TMove Move(const std::string& from, const std::string& to);
    // What the receiver holds under the name (one new connection when the
    // old one broke); what could not be learnt is logged.
    TRemoteFile Learn(const std::string& remotePath);
    bool PutBack(const TUploadFile& f);
    TUploadOutcome RollBack(const std::vector<TUploadFile>& files, std::vector<TPlace>& places);
    void DropKeptCopies(const std::vector<TUploadFile>& files, const std::vector<TPlace>& places);
    void SetCause(const std::string& text);
    void CauseFrom(const std::string& name, const cf::net::ENetError& e);
    std::string Temp(const TUploadFile& f) const { return TempNameOf(f.Remote, id_); }
    std::string Kept(const TUploadFile& f) const { return KeptNameOf(f.Remote, id_); }

    cf::net::TIdFTP& ftp_;
    TReceiverLock& lock_;
    std::string id_;
    std::string copyFolder_;
    std::function<void(const std::string&)> log_;
    std::function<bool()> reconnect_;
    std::function<void()> serve_;
    std::string diskFullReply_;
    std::string cause_;
    bool inPlace_ = false;
    bool lockLost_ = false;
    std::string refusal_;
    std::vector<std::string> keptAside_;
    std::vector<TLocalCopy> copiesLeft_;
};

// The part of a remote path after its last "/".
std::string RemoteName(const std::string& remotePath);

// A reply that says the receiver's disk has no room: 552 or 452, or an
// upload broken off (426, 451) or refused with words of a full disk.
bool IsNoRoomReply(int code, const std::string& text);
