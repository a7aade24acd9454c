/*
 * Wraps Linux calls for moving directory entries: atomic exchange or a rename that never
 * overwrites, through the renameat2 system call; carrying an entry to a new name by hard link or,
 * failing that, by copy; giving a folder another one's owner, mode and extended attributes; and
 * checking whether a folder may be moved at all. The rename wrappers return 0 or an errno value,
 * while the rest return false or an empty text on failure. The three stamp functions build texts
 * from lstat results, so that two readings of one entry can be compared.
 */
#include "settings/FolderExchange.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The kernel's flags for renameat2; older C libraries have no wrapper.
constexpr unsigned NoReplace = 1u << 0;
// Exchange swaps two existing entries in one step, and NoReplace fails with EEXIST instead of
// overwriting the target.
constexpr unsigned Exchange = 1u << 1;

int RenameWithFlags(const fs::path& from, const fs::path& to, unsigned flags)
{
#if defined(SYS_renameat2)
    // The call is made by its number, so it works where the C library has no renameat2 wrapper;
    // errno is read right after the call.
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0)
        return 0;
    return errno;
#else
    (void)from;
    (void)to;
    (void)flags;
    // Without the system call number nothing is renamed, and callers see ENOSYS.
    return ENOSYS;
#endif
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // A signal before anything was written is retried, a short write continues where it
        // stopped, and 0 bytes written counts as failure so the loop cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool CopyPlainFile(const fs::path& from, const fs::path& to, const struct stat& st)
{
    // With O_NOFOLLOW, if the source became a link since the caller's lstat, the open fails rather
    // than copying the link's target.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return false;
    // O_EXCL never writes into an existing entry, and mode 0600 keeps the partial copy private
    // until the fchmod below.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // The group is set before the mode because chown can clear the set-user-ID and set-group-ID
    // bits; owner -1 leaves the owner as it is, the times come from the source, and fsync puts the
    // data on disk before the copy counts.
    ok = ok && ::fchown(out, static_cast<uid_t>(-1), st.st_gid) == 0 &&
         ::fchmod(out, st.st_mode & 07777) == 0 && ::futimens(out, times) == 0 && ::fsync(out) == 0;
    // close is called even after a failure, and an error from close fails the copy too.
    ok = ::close(out) == 0 && ok;
    ::close(in);
    return ok;
}

bool CopyLink(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    const fs::path points = fs::read_symlink(from, ec);
    if (ec)
        return false;
    fs::create_symlink(points, to, ec);
    return !ec;
}

// Names of the extended attributes of `p`, or false when they cannot be read
// (a file system without any gives an empty list).
bool AttributeNames(const fs::path& p, std::vector<std::string>& names)
{
    names.clear();
    // The first call only asks for the size; a file system without extended attributes gives
    // ENOTSUP and counts as an empty list.
    ssize_t size = ::llistxattr(p.c_str(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
    // If the list grew since the size query, this call fails (ERANGE) and so does the whole
    // function.
    size = ::llistxattr(p.c_str(), buffer.data(), buffer.size());
    if (size < 0)
        return false;
    // Names are NUL-terminated and packed back to back; the buffer's extra zero byte keeps the
    // last one terminated.
    for (ssize_t at = 0; at < size;) {
        const std::string name(buffer.data() + at);
        if (!name.empty())
            names.push_back(name);
        at += static_cast<ssize_t>(name.size()) + 1;
    }
    return true;
}

bool CopyAttribute(const fs::path& from, const fs::path& to, const std::string& name)
{
    ssize_t size = ::lgetxattr(from.c_str(), name.c_str(), nullptr, 0);
    if (size < 0)
        return false;
    std::vector<char> value(static_cast<std::size_t>(size) + 1);
    size = ::lgetxattr(from.c_str(), name.c_str(), value.data(), value.size());
    // A value may hold any bytes, so its size, not a terminator, is passed on; flag 0 creates or
    // replaces the attribute.
    return size >= 0 && ::lsetxattr(to.c_str(), name.c_str(), value.data(), static_cast<std::size_t>(size), 0) == 0;
}

} // namespace

int ExchangeEntries(const fs::path& a, const fs::path& b)
{
    return RenameWithFlags(a, b, Exchange);
}

int RenameNoReplace(const fs::path& from, const fs::path& to)
{
    return RenameWithFlags(from, to, NoReplace);
}

bool CarryOver(const fs::path& from, const fs::path& to)
{
    // Without following a link: the link itself is carried, as it stands.
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0)
        return true;
    // Linking fails, for example, across file systems; a copy is then made, but only of an entry
    // the caller owns, so the owner does not change.
    struct stat st{};
    if (::lstat(from.c_str(), &st) != 0 || st.st_uid != ::geteuid())
        return false;
    bool copied = false;
    // Only plain files and links are copied; any other kind fails.
    if (S_ISREG(st.st_mode))
        copied = CopyPlainFile(from, to, st);
    else if (S_ISLNK(st.st_mode))
        copied = CopyLink(from, to);
    // A failed copy does not stay behind: the entry at to is removed, with errors ignored.
    if (!copied) {
        std::error_code ec;
        fs::remove(to, ec);
    }
    return copied;
}

bool GiveFolderLook(const fs::path& like, const fs::path& dir)
{
    struct stat want{}, have{};
    if (::lstat(like.c_str(), &want) != 0 || ::lstat(dir.c_str(), &have) != 0)
        return false;
    // chown is called only when the owner or group differ.
    if ((have.st_uid != want.st_uid || have.st_gid != want.st_gid) &&
        ::lchown(dir.c_str(), want.st_uid, want.st_gid) != 0)
        return false;
    // The mode is set after chown, which may have cleared the set-group-ID bit.
    if (::chmod(dir.c_str(), want.st_mode & 07777) != 0)
        return false;
    // Access lists live here too; so does whatever the new folder took over
    // from its own parent, which the old folder does not have.
    std::vector<std::string> wanted, had;
    if (!AttributeNames(like, wanted) || !AttributeNames(dir, had))
        return false;
    // Attributes the model lacks are removed first, then each attribute of the model is copied
    // over.
    for (const auto& name : had)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && ::lremovexattr(dir.c_str(), name.c_str()) != 0)
            return false;
    for (const auto& name : wanted)
        if (!CopyAttribute(like, dir, name))
            return false;
    // The folder is read back to confirm that owner, group and mode really took.
    if (::lstat(dir.c_str(), &have) != 0)
        return false;
    return have.st_uid == want.st_uid && have.st_gid == want.st_gid &&
           (have.st_mode & 07777) == (want.st_mode & 07777);
}

bool GiveNewFileLook(const fs::path& like, const fs::path& dir)
{
    struct stat want{}, have{};
    if (::lstat(like.c_str(), &want) != 0 || ::lstat(dir.c_str(), &have) != 0)
        return false;
    // Only what new entries in the folder inherit is carried: the set-group-ID bit with the group
    // it hands down, and the default access list; the owner and the other permission bits stay.
    const bool setgid = (want.st_mode & S_ISGID) != 0;
    if (setgid && have.st_gid != want.st_gid && ::lchown(dir.c_str(), static_cast<uid_t>(-1), want.st_gid) != 0)
        return false;
    if (::chmod(dir.c_str(), (have.st_mode & 07777 & ~S_ISGID) | (want.st_mode & S_ISGID)) != 0)
        return false;
    const char* const defaultAcl = "system.posix_acl_default";
    // If the model has a default ACL, it is copied; if it has none or the file system has no ACLs,
    // the folder's is removed, where none or no support is fine too; any other error fails.
    if (::lgetxattr(like.c_str(), defaultAcl, nullptr, 0) >= 0) {
        if (!CopyAttribute(like, dir, defaultAcl))
            return false;
    } else if (errno == ENODATA || errno == ENOTSUP) {
        if (::lremovexattr(dir.c_str(), defaultAcl) != 0 && errno != ENODATA && errno != ENOTSUP)
            return false;
    } else {
        return false;
    }
    if (::lstat(dir.c_str(), &have) != 0)
        return false;
    return (have.st_mode & S_ISGID) == (want.st_mode & S_ISGID) && (!setgid || have.st_gid == want.st_gid);
}

bool IsMountRoot(const fs::path& p)
{
    // The mount-root attribute counts only when the kernel reports knowing it in the mask;
    // otherwise the device numbers of the folder and its parent are compared, which shows only a
    // mount of another file system.
    struct statx sx{};
    if (::statx(AT_FDCWD, p.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) == 0 &&
        (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    // Older systems: a mount of another file system, at least, shows.
    struct stat here{}, above{};
    return ::lstat(p.c_str(), &here) == 0 && ::stat((p / "..").c_str(), &above) == 0 && here.st_dev != above.st_dev;
}

bool MayMoveFolder(const fs::path& p)
{
    // A mount root cannot be renamed; write access to the folder itself is checked with the
    // effective ids, because moving a directory to another parent rewrites its ".." entry.
    if (IsMountRoot(p) || ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    struct stat self{}, parent{};
    if (::lstat(p.c_str(), &self) != 0 || ::stat(p.parent_path().c_str(), &parent) != 0)
        return false;
    const uid_t me = ::geteuid();
    // In a parent with the sticky bit, only root, the folder's owner or the parent's owner may
    // rename it.
    return (parent.st_mode & S_ISVTX) == 0 || me == 0 || self.st_uid == me || parent.st_uid == me;
}

std::string EntryContentStamp(const fs::path& p)
{
    struct stat st{};
    if (::lstat(p.c_str(), &st) != 0)
        return {};
    // Device and inode identify the entry, while the modification time and size change when its
    // content is written.
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
           std::to_string(static_cast<unsigned long long>(st.st_ino)) + ":" +
           std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + "." +
           std::to_string(static_cast<long long>(st.st_mtim.tv_nsec)) + ":" +
           std::to_string(static_cast<long long>(st.st_size));
}

std::string EntryStamp(const fs::path& p)
{
    struct stat st{};
    if (::lstat(p.c_str(), &st) != 0)
        return {};
    // The status-change time also moves on chmod, chown and link-count changes as well as writes,
    // so this stamp notices more than the content one.
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
           std::to_string(static_cast<unsigned long long>(st.st_ino)) + ":" +
           std::to_string(static_cast<long long>(st.st_ctim.tv_sec)) + "." +
           std::to_string(static_cast<long long>(st.st_ctim.tv_nsec));
}

std::string EntryId(const fs::path& p)
{
    struct stat st{};
    if (::lstat(p.c_str(), &st) != 0)
        return {};
    // Identity only: it stays the same whatever the content or metadata, and it is empty when
    // lstat fails.
    return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}
