#pragma once

#include "platform/net/FtpClient.h"

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

// One send at a time per receiver. A send takes the receiver by making a
// folder of its own there (making a folder fails when one of that name is
// there, on every server, so two senders cannot both take it) and writes
// into it a journal: who sends, how far it got, and the files it places.
//
// A send that dies leaves the folder behind. Another send that finds it
// watches the journal: a live send writes it anew ("beats") at every phase
// and at least every quarter of the stale time. A journal unchanged for the
// whole stale time belongs to a send that is gone, and the lock is taken
// over: the old folder is renamed away (only one taker can do that) and a
// new one made. A send that was merely slow learns it lost the receiver at
// its next step: before each step that changes a receiver's file it checks
// that its own mark is still in the lock folder, and the taker waits a grace
// time, longer than one such step, before it changes anything itself.

struct TSendJournal {
    std::string Id;     // the send's own name; its temporary files carry it
    std::string Holder; // computer and process, for the user
    long Beat = 0;      // counts up while the send is alive
    std::string Phase;  // "upload", "place", "placed" or "in-place"
    std::vector<std::string> Files; // final remote paths, in placing order
    // Of those, the ones the receiver had no file of before this send: an
    // undo removes them (they are this send's alone).
    std::vector<std::string> Created;

    std::string Text() const;
    // Empty Id when the text is no journal.
    static TSendJournal Parse(const std::string& text);
};

struct TLockTimes {
    int StaleAfter = 60000; // ms without a beat: the send that holds the lock is gone
    int MaxWait = 300000;   // ms a send waits for another one that is alive
    int Poll = 1000;        // ms between looks at a lock another send holds
    int Grace = 10000;      // ms after a take-over before the receiver is changed
};

class TReceiverLock {
public:
    enum class TTake {
        Taken,  // this send holds the receiver
        Busy,   // another send is alive and did not finish within MaxWait
        NoLock, // the receiver lets no folder be made: the send goes on without
        Lost,   // the connection broke and could not be made again
    };

    TReceiverLock(cf::net::TIdFTP& ftp, std::string settingsFolder, std::string localScratch,
                  std::function<void(const std::string&)> log, std::function<void()> serve,
                  std::function<bool()> reconnect, TLockTimes times);

    // The lock folder of a receiver's settings folder.
    static std::string PathIn(const std::string& settingsFolder);

    // Takes the receiver for the send `journal` describes. `ownLeft`: ids of
    // this program's sends that ended holding the lock (taken over at once).
    TTake Take(const TSendJournal& journal, const std::set<std::string>& ownLeft);
    // The journal of the cut send whose lock was taken over (Id empty: none).
    const TSendJournal& Earlier() const { return earlier_; }
    // Who holds the receiver, after Busy.
    const std::string& BusyHolder() const { return busyHolder_; }

    // Writes the journal with a new beat: always when `force`, else when a
    // quarter of the stale time has passed since the last one.
    void Record(const std::string& phase, bool force);
    // Which of the files the receiver had none of before (written with the
    // next beat).
    void SetCreated(std::vector<std::string> created) { journal_.Created = std::move(created); }
    // The lock still holds this send's mark (always true without a lock).
    bool StillOurs();
    // Removes the lock folder (nothing when the lock is not held).
    void Release();
    bool Held() const { return held_; }

private:
    enum class TMake { Made, There, Refused, Lost };
    TMake Make();
    bool WriteOwn();
    bool ReadJournal(const std::string& path, std::string& text, bool& lost);
    bool TakeOver(const TSendJournal& seen);
    // A lock folder and what is inside; false (logged) when it stays.
    bool RemoveFolder(const std::string& folder, const TSendJournal& j);
    bool EnsureConnected();
    void Wait(int ms);

    cf::net::TIdFTP& ftp_;
    std::string folder_;  // the lock folder
    std::string scratch_; // local path prefix for the journal's copies
    std::function<void(const std::string&)> log_;
    std::function<void()> serve_;
    std::function<bool()> reconnect_;
    TLockTimes times_;
    TSendJournal journal_;
    TSendJournal earlier_;
    std::string busyHolder_;
    bool held_ = false;
    bool lostOurs_ = false; // another send took the lock over
    bool foldersMade_ = false; // the receiver lets folders be made here
    std::chrono::steady_clock::time_point lastBeat_;
};

// A new id for a send: random hex, so that no two sends share one.
std::string NewSendId();
// "host, process n": who sends, for a waiting user.
std::string ThisSender();
