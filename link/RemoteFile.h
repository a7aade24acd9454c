#pragma once

#include "platform/net/FtpClient.h"

#include <functional>
#include <string>

// What the link knows of one file on the receiver. Every step that deletes,
// overwrites, keeps or checks a receiver file decides from this value, and
// "not known" is never taken for absent: a file whose being there could not
// be learnt is neither removed nor written over, and never counted as
// another program's doing.
struct TRemoteFile {
    enum TState {
        Known,    // there; Size is its length, or -1 when only that it is there was learnt
        Absent,   // not there
        NotKnown, // the receiver would not say (Why), or the connection broke
    };
    TState State = NotKnown;
    long long Size = -1;
    std::string Why;

    bool There() const { return State == Known; }
};

// Asks the receiver about `path`: its size (SIZE). Where the server has no
// SIZE or refuses it for this file, the listing of its folder tells whether
// it is there. A file is absent only when the receiver said so: SIZE refused
// it and no listing of its folder names it, or SIZE is not offered and the
// listing names other files but not this one, or its folder is absent
// (learnt the same way).
TRemoteFile LearnFile(cf::net::TIdFTP& ftp, const std::string& path);

// Removes a file of the receiver; false, logged, when it stays.
bool RemoveOrLog(cf::net::TIdFTP& ftp, const std::string& path, const std::function<void(const std::string&)>& log);

// Gives a file set aside under `kept` its name `final` back by value, for a
// server that will not rename it there: fetched through `local` and put.
bool PutBackByValue(cf::net::TIdFTP& ftp, const std::string& kept, const std::string& final, const std::string& local,
                    const std::function<void(const std::string&)>& log);
