#pragma once

#include "link/LoadGaps.h"
#include "link/ReceiverLock.h"
#include "link/SetUpload.h"
#include "platform/net/FtpClient.h"
#include "settings/Model.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

// One Write after the set was saved into the transfer folder: takes the
// receiver's lock, settles what earlier cut sends left, asks when the set
// lacks files the receiver so settled has, sends the files (TSetUpload) and removes the
// receiver's bouquet files the new lists no longer name, of the kinds whose
// lists it wrote.

struct TSendReport {
    TUploadOutcome Outcome = TUploadOutcome::Unchanged;
    std::string Cause;          // what went wrong first: "\n" and plain words
    bool Declined = false;      // the user said No: nothing was sent
    bool Busy = false;          // another send holds the receiver
    std::string BusyHolder;
    bool LockLost = false;      // another send took the receiver over
    std::vector<std::string> KeptAside;   // old files under kept names on the receiver
    std::string LocalCopies;    // folder of this computer with the receiver's old files
    std::vector<std::string> NotRemoved;  // unused bouquet files that stayed
    std::string Id;             // the send's id
    bool LockLeft = false;      // the lock stays, for the next send to settle
};

class TSetSend {
public:
    TSetSend(cf::net::TIdFTP& ftp, const TY_PROFILES& profile, std::string transferFolder, std::string copySpace,
             TLockTimes times, std::function<void(const std::string&)> log, std::function<bool()> reconnect,
             std::function<void()> serve, std::function<bool(const std::string&)> ask);

    // `files`: the names in the transfer folder. `gaps`: what the loaded set
    // lacks. `ownLeft`: ids of this program's sends that left the lock
    // (taken over at once; this send's id is added when it leaves it too).
    TSendReport Send(const std::vector<std::string>& files, const std::vector<TLoadGap>& gaps,
                     std::set<std::string>& ownLeft);

private:
    bool AskAboutGaps(const std::vector<TLoadGap>& gaps, TReceiverLock& lock, TSendReport& report);
    // Releases the lock unless the next send needs its journal (or the
    // receiver cannot be reached), and says so in the report.
    TSendReport Leave(TReceiverLock& lock, TSendReport& report, std::set<std::string>& ownLeft, bool journalNeeded);
    void RemoveUnusedBouquets(const std::vector<std::string>& sent, TReceiverLock& lock, TSendReport& report);
    std::string KeepCopies(const std::vector<TSetUpload::TLocalCopy>& copies);

    cf::net::TIdFTP& ftp_;
    TY_PROFILES profile_;
    std::string transfer_;
    std::string copySpace_;
    TLockTimes times_;
    std::function<void(const std::string&)> log_;
    std::function<bool()> reconnect_;
    std::function<void()> serve_;
    std::function<bool(const std::string&)> ask_;
};

// The error box after a Write that did not put its set on the receiver:
// which set the receiver holds, and why.
std::string SendFailureText(const TSendReport& report);
