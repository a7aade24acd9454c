#pragma once

// One save at a time into a folder. Two programs (or two copies of this one)
// saving into the same folder would each put their own new folder in place
// and carry over what the other had just written: the folder would end as a
// mix of both. The lock is taken on the folder itself and follows it when a
// save puts a new folder in its place: a save that was waiting finds the
// folder it locked replaced, and locks the new one.

#include <filesystem>

class TFolderLock {
public:
    // Waits up to `waitMs` for another save into `folder` to finish; false
    // when it is still running then. A file system that offers no locks is
    // taken as one without other saves.
    bool Take(const std::filesystem::path& folder, int waitMs);
    // Locks a folder only this save knows yet (the one that will take the
    // folder's place), so the lock holds on whichever folder stands there.
    void TakeNew(const std::filesystem::path& folder);

    TFolderLock() = default;
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

private:
    int fd_ = -1;
    int newFd_ = -1;
};
