#pragma once

#include "platform/net/FtpClient.h"
#include "settings/Model.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Reads a receiver's settings set into a folder and tells whether it came
// whole. After the profile's files and the listed bouquet files, every
// bouquet file the downloaded lists name (and the sub-bouquets those take
// in) is asked for by name, so a listing that leaves files out costs
// nothing. Each file is checked against the size the receiver gives for it;
// where it gives none, a services file must reach its closing lines, and
// the log names every file taken unchecked.
// A set that lacks a file the receiver holds must not be loaded: the Write
// after it would delete that bouquet on the receiver. So the read fails,
// naming each such file and why, and names in plain words what ended it
// early (a refused listing, a lost connection, a receiver that stopped
// answering, no services file at all).
class TSetDownload {
public:
    TSetDownload(cf::net::TIdFTP& ftp, std::function<void(const std::string&)> log, std::function<void()> serve);

    // Downloads into `folder` the set of `profile` read as `version`. True
    // when the folder holds it whole and can be loaded.
    bool Run(const TY_PROFILES& profile, std::int32_t version, const std::string& folder);

    // After a failed Run: the causes and the files, one a line, as the
    // middle of the message the user is shown.
    const std::vector<std::string>& Causes() const { return causes_; }
    const std::vector<std::string>& FilesNotWhole() const { return notWhole_; }

private:
    enum class TFetch { Arrived, Absent, Failed, Lost };

    TFetch Fetch(const std::string& remote, const std::string& local);
    bool CheckWhole(const std::string& remote, const std::string& local);
    void ConnectionLost(const std::string& what, const cf::net::ENetError& e);
    void NotWhole(const std::string& remote, const std::string& reason);
    void FetchNamedFiles(const TY_PROFILES& profile, std::int32_t version);
    // The name a file arrived under, whatever the case of its letters (the
    // load finds it so); empty when it has not arrived.
    std::string ArrivedAs(const std::string& name) const;
    void Arrived(const std::string& name);

    cf::net::TIdFTP& ftp_;
    std::function<void(const std::string&)> log_;
    std::function<void()> serve_;
    std::string folder_;
    // Lower-cased name -> the name it arrived under.
    std::map<std::string, std::string> arrived_;
    std::set<std::string> reported_; // remote paths already named with what kept them
    bool lost_ = false;
    std::vector<std::string> causes_;
    std::vector<std::string> notWhole_;
};
