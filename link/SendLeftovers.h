#pragma once

#include "link/ReceiverLock.h"
#include "platform/net/FtpClient.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

// Puts a receiver in order after earlier sends that were cut short, before
// a new send begins. A send whose files had all taken their places loses
// only its copies of the receiver's old files; any other is undone: the old
// files take their names back over the new ones and its temporaries go.
// Only temporary and kept names are ever removed, never a file under its
// final name that the receiver had before the cut send (its journal names
// the ones it made), so nothing the receiver's lists name goes; and no old copy is
// left aside that could be put back. Old copies of a send no journal tells
// about, whose name is taken again, stay until the new set stands.
class TLeftoverSettler {
public:
    TLeftoverSettler(cf::net::TIdFTP& ftp, std::string copyFolder, std::function<void(const std::string&)> log,
                     std::function<bool()> reconnect);

    // `earlier`: the journal of the send whose lock was taken over (Id
    // empty: none). `folders`: the receiver's folders a send writes to,
    // whose listings show the files of cut sends without a journal. Files of
    // the send `ownId` are not touched.
    void Settle(const TSendJournal& earlier, const std::vector<std::string>& folders, const std::string& ownId);
    // What every operation on a receiver does first: takes its lock for the
    // operation `journal` describes, then settles what an earlier, cut send
    // left. Busy and Lost settle nothing.
    TReceiverLock::TTake TakeAndSettle(TReceiverLock& lock, const TSendJournal& journal,
                                       std::set<std::string>& ownLeft, const std::vector<std::string>& folders);

    // Old copies that could not be put back or removed: they go once the
    // new set stands, and a failed send names them.
    const std::vector<std::string>& LeftAside() const { return leftAside_; }
    // Of those, the ones whose file stands under its own name no more, or
    // holds the cut send's: the receiver holds neither set whole.
    const std::vector<std::string>& NotPutBack() const { return notPutBack_; }

private:
    enum class TState {
        Complete,   // every file had taken its place (its journal says so)
        Incomplete, // cut before that (its journal says so, or temporaries are left)
        Unknown,    // only copies of old files are left, no journal tells more
    };
    struct TGroup {
        bool journal = false; // known from a journal
        TState state = TState::Unknown;
        std::vector<std::string> finals;
        std::vector<std::string> created; // finals the send made (its journal says)
        std::vector<std::string> temps, kept; // seen in listings
    };
    void SettleGroup(const std::string& id, TGroup& g);
    bool PutBack(const std::string& kept, const std::string& final);
    // True when nothing stands under the name any more.
    bool Remove(const std::string& path);
    bool EnsureConnected();
    void LeaveUnsettled(const std::string& kept);

    cf::net::TIdFTP& ftp_;
    std::string copyFolder_;
    std::function<void(const std::string&)> log_;
    std::function<bool()> reconnect_;
    std::vector<std::string> leftAside_;
    std::vector<std::string> notPutBack_;
};
