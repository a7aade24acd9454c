#pragma once

#include "settings/FolderLock.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A save never writes into the target folder directly: the writers fill a
// staging folder on the same file system, and only when every file is there
// (and flushed to the disk) does the new set take the old one's place. Any
// failure on the way puts the target back exactly as it was, so a full disk,
// a read-only folder or a file that cannot be replaced never leaves half a
// set. One save at a time: another save into the same folder waits for it,
// then gives up with a message.
//
// The staging folder is given the target's owner, group, permissions and
// attributes before anything is written, so the new files get what a file
// made in the target would (a setgid folder's group, a default access list).
// Where the file system can exchange two folders in one step, the staging
// folder is made into the complete new folder and the two trade places:
// whoever reads the folder, at any instant, even when the program dies,
// finds the whole old set or the whole new one. The files the save does not
// write are carried over as the very same files (hard links); what cannot be
// (folders inside, a file of another user this one may not link) is moved
// into the new folder right before the exchange, so those are away from the
// folder for that instant only. What another program does to the old folder
// meanwhile (a file written, replaced by a rename, removed) is done to the
// new one after the exchange. The old folder then goes with the staging
// area. A program that has the old folder itself open (its working folder,
// say) is left in that removed folder and must open the folder anew.
//
// Elsewhere (a file system that refuses the exchange, a folder whose parent
// this user may not change, a mount point, a folder whose look cannot be
// given) the old settings files are moved aside and the new ones renamed
// in, one by one. That swap is recorded first: a small journal in the
// staging area names every file it moves, and a reader looking in the
// middle of it sees part of each set. When the program dies in the middle of
// the swap (killed, crashed, power lost), the next load or save of that
// folder finds the staging area with its journal and completes the swap, or
// undoes it when it had already started to go back; either way the folder
// holds one whole set again. An exchange cut short after its journal was
// written is likewise completed, unless a file the save writes was changed
// in the folder since (the user put one back by hand): then it is undone and
// the folder keeps what it holds. Staging areas of a save that died before
// its swap began hold nothing the folder needs and are simply removed.

// Raised for every failure of a staged save; the text is meant for the user.
class ESaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TSaveStaging {
public:
    // Checks that the target exists, is a folder and can be written, then
    // creates the staging folder beside it (or, when the parent cannot be
    // written or lies on another file system, hidden inside it). The staging
    // folder is locked for the life of this object, so a second program
    // saving or loading meanwhile never takes it for a leftover.
    explicit TSaveStaging(const std::filesystem::path& target);
    ~TSaveStaging(); // removes whatever is left of the staging area
    TSaveStaging(const TSaveStaging&) = delete;
    TSaveStaging& operator=(const TSaveStaging&) = delete;

    // The folder the writers write into.
    const std::filesystem::path& Dir() const { return newDir_; }
    const std::filesystem::path& Target() const { return target_; }

    // Swaps the staged files in. Regular files of the target for which
    // replaceOld(name) holds are removed, and so is any file with the name of a
    // staged one; then every staged file takes its place. All or nothing; the
    // new files and the folder are on the disk when it returns.
    void Commit(const std::function<bool(const std::string& name)>& replaceOld);

    // Called with 1, 2, 3, ... before each step of a swap or of its undoing
    // (carrying the kept files over, writing the journal, the exchange or
    // each rename, dropping the journal, removing the staging area). Tests
    // stop the process there to prove every moment leaves a whole or a
    // recoverable folder; nothing else sets it.
    static std::function<void(int step)> StepHook;

    // Makes every save take the swap of single files, as on a file system
    // that refuses the exchange of folders. Only tests set it.
    static bool RefuseExchange;

    // How long a save waits for another save into the same folder to end
    // before it gives up and says so.
    static int WaitForOtherSaveMs;

private:
    // The exchange of whole folders; false when it cannot be used here and
    // nothing was changed.
    bool CommitByExchange(const std::vector<std::string>& staged, const std::vector<std::string>& replaced);
    void Step();
    void KeepArea(); // something could not be put back: leave it for recovery

    std::filesystem::path target_;
    std::filesystem::path root_;   // the staging area: new/ and old/ below it
    std::filesystem::path newDir_;
    std::filesystem::path oldDir_;
    int lockFd_ = -1;
    int step_ = 0;
    bool lookGiven_ = false; // the new folder looks as the target does
    TFolderLock folderLock_;
};

// Looks for staging areas that saves into `folder` left behind when the
// program died, completes or undoes their swaps and removes them. Needs no
// free disk space. Gives the text to tell the user when a swap was completed
// or undone (or could not be), empty when there was nothing to tell. Never
// throws.
std::string RecoverInterruptedSaves(const std::filesystem::path& folder);

// The staging areas that belong to `folder` (beside it and inside it), live
// ones included.
std::vector<std::filesystem::path> StagingAreasOf(const std::filesystem::path& folder);
