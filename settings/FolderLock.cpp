/*
 * Holds an exclusive flock on a settings folder through an open directory descriptor until the
 * object is destroyed. Take retries a non-blocking lock every 20 ms until its deadline. Once
 * locked, it checks by device and inode that the path still names that directory, and retries if
 * not. TakeNew locks the replacement folder without waiting. The destructor closes both
 * descriptors, which releases their locks.
 */
#include "settings/FolderLock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

bool SameEntry(int fd, const std::filesystem::path& p)
{
    struct stat held{}, now{};
    // A replaced folder stays in the held descriptor while the path names another. Both stats must
    // succeed, so a path that has vanished also counts as replaced.
    return ::fstat(fd, &held) == 0 && ::stat(p.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
           held.st_ino == now.st_ino;
}

} // namespace

bool TFolderLock::Take(const std::filesystem::path& folder, int waitMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return true; // the save itself will say why the folder cannot be used
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (SameEntry(fd, folder)) {
                fd_ = fd;
                return true;
            }
            // The save that held it put a new folder in its place meanwhile.
            ::close(fd);
            continue;
        }
        const int err = errno;
        ::close(fd);
        // Only contention or an interrupt is waited out. Any other error lets the save go on
        // without the lock.
        if (err != EWOULDBLOCK && err != EINTR)
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void TFolderLock::TakeNew(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    newFd_ = fd;
}

TFolderLock::~TFolderLock()
{
    if (newFd_ >= 0)
        ::close(newFd_);
    if (fd_ >= 0)
        ::close(fd_);
}
