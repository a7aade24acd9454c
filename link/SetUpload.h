#pragma once

#include "platform/net/FtpClient.h"

#include <functional>
#include <string>
#include <vector>

// Sends a whole settings set so that the receiver ends with one of its two
// sets whole, never a mix: every file goes up under a temporary name beside
// its final one and its size is checked. Only when all arrived does each
// file, in turn, set the receiver's current file of its name aside (renamed
// under a name of the program's own) and take its place. A refused step puts
// every file set aside back, over the new ones; the copies set aside go only
// when the new set stands whole. A server that refuses renames altogether
// gets the files over their old names, one after another.

// Added to a final name while a file is on its way.
inline constexpr const char* UploadTempSuffix = ".chanforge-new";
// Added to the name of a receiver's file while the new one takes its place.
inline constexpr const char* UploadKeepSuffix = ".chanforge-old";

// Whether the receiver holds a file under a final name before the send.
enum class TOldCopy { None, Present, Unknown };

struct TUploadFile {
    std::string Local;  // the file in the transfer folder
    std::string Remote; // its final path on the receiver
    TOldCopy Old = TOldCopy::Unknown;
};

enum class TUploadOutcome {
    NewSet,    // every file stands under its final name
    Unchanged, // the receiver holds its previous files (put back, or never touched)
    Partial,   // some final names hold new files, some old ones, or none
};

class TSetUpload {
public:
    TSetUpload(cf::net::TIdFTP& ftp, std::function<void(const std::string&)> log,
               std::function<bool()> reconnect, std::function<void()> serve);

    TUploadOutcome Send(const std::vector<TUploadFile>& files);

    // A 552 (or 452) was among the replies: the receiver's disk is full.
    bool DiskFull() const { return !diskFullReply_.empty(); }
    const std::string& DiskFullReply() const { return diskFullReply_; }
    // The server refused renames and the files went over their old names.
    bool SentInPlace() const { return inPlace_; }
    // After a Partial outcome: the receiver's previous files that stand
    // under their kept names (UploadKeepSuffix), as remote paths.
    const std::vector<std::string>& KeptAside() const { return keptAside_; }

private:
    enum class TMove { Done, Refused, Lost };
    struct TPlace {
        bool kept = false;   // the receiver's file stands under its kept name
        bool placed = false; // the new file stands under the final name
    };

    bool Upload(const TUploadFile& f, const std::string& to, bool checkSize);
    void Abandon(const std::vector<std::string>& temps);
    TUploadOutcome SendInPlace(const std::vector<TUploadFile>& files, const std::vector<std::string>& temps);
    bool EnsureConnected();
    TMove Move(const std::string& from, const std::string& to);
    bool Absent(const std::string& remotePath);
    bool PutBack(const TUploadFile& f);
    TUploadOutcome RollBack(const std::vector<TUploadFile>& files, std::vector<TPlace>& places);
    void DropKeptCopies(const std::vector<TUploadFile>& files, const std::vector<TPlace>& places);

    cf::net::TIdFTP& ftp_;
    std::function<void(const std::string&)> log_;
    std::function<bool()> reconnect_;
    std::function<void()> serve_;
    std::string diskFullReply_;
    bool sizeUnknownTold_ = false;
    bool inPlace_ = false;
    std::string refusal_;
    std::vector<std::string> keptAside_;
};

// The part of a remote path after its last "/".
std::string RemoteName(const std::string& remotePath);
