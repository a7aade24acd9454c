#include "settings/SaveStaging.h"

#include "settings/FolderExchange.h"
#include "settings/MessageTexts.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::function<void(int)> TSaveStaging::StepHook;
bool TSaveStaging::RefuseExchange = false;
int TSaveStaging::WaitForOtherSaveMs = 5000;

namespace {

const char* const AreaMark = ".chanforge-save-";
// The journal's name says which way an interrupted swap goes: "swap" until
// the swap has failed and begun to go back, "undo" from then on.
const char* const ForwardJournal = "swap";
const char* const BackJournal = "undo";
// A save that exchanges the whole folder records that instead; a program
// that does not know this journal takes the area for one of a save that died
// before its swap, and removing it is right whichever folder it holds.
const char* const ExchangeJournal = "exchange";
const char* const JournalHeader = "chanforge save journal 1";

std::string Reason(const std::error_code& ec)
{
    return ec ? ec.message() : std::string("unknown error");
}

bool SameDevice(const fs::path& a, const fs::path& b)
{
    struct stat sa{}, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev;
}

std::string UniqueSuffix()
{
    static std::atomic<unsigned> counter{0};
    return std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Flushes a file or folder to the disk; 0 or the error number.
int SyncPath(const fs::path& p, bool folder)
{
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return errno;
    int err = 0;
    if (::fsync(fd) != 0)
        err = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; that is no reason to fail.
    return err == EINVAL || err == EROFS ? 0 : err;
}

bool Exists(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Creates root with new/ and old/ below it and locks it; false (and nothing
// left) on failure.
bool MakeArea(const fs::path& root, int& lockFd, std::error_code& ec)
{
    if (!fs::create_directory(root, ec) || ec) {
        if (!ec)
            ec = std::make_error_code(std::errc::file_exists);
        return false;
    }
    lockFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockFd >= 0 && ::flock(lockFd, LOCK_EX | LOCK_NB) == 0 && fs::create_directory(root / "new", ec) && !ec &&
        fs::create_directory(root / "old", ec) && !ec)
        return true;
    if (!ec)
        ec = std::error_code(errno, std::generic_category());
    if (lockFd >= 0)
        ::close(lockFd);
    lockFd = -1;
    std::error_code ignore;
    fs::remove_all(root, ignore);
    return false;
}

struct TJournal {
    fs::path target;
    std::vector<std::string> oldNames, newNames;
    // An exchange: which folder is the new one and which the old; the
    // entries carried into the new one as the same files (with the file each
    // name stood for), those moved into it just before the exchange, and
    // the names the save writes or removes (with what stood there, empty
    // when nothing did).
    std::string newFolder, oldFolder;
    std::vector<std::pair<std::string, std::string>> kept, written;
    std::vector<std::string> moved;
    // A swap of single files: which file each old and each new name stood
    // for when the journal was written (EntryContentStamp), so a file put in
    // the folder by hand since is told from the save's own.
    std::map<std::string, std::string> oldFiles, newFiles;
};

std::string JournalText(const TJournal& j)
{
    std::string s = JournalHeader;
    s += "\ntarget\t" + j.target.string() + "\n";
    for (const auto& n : j.oldNames)
        s += "old\t" + n + "\n";
    for (const auto& n : j.newNames)
        s += "new\t" + n + "\n";
    if (!j.newFolder.empty())
        s += "folder\t" + j.newFolder + "\nwas\t" + j.oldFolder + "\n";
    for (const auto& [name, id] : j.kept)
        s += "kept\t" + id + "\t" + name + "\n";
    for (const auto& [name, stamp] : j.written)
        s += "written\t" + (stamp.empty() ? std::string("-") : stamp) + "\t" + name + "\n";
    for (const auto& n : j.moved)
        s += "moved\t" + n + "\n";
    for (const auto& [name, stamp] : j.oldFiles)
        s += "oldfile\t" + stamp + "\t" + name + "\n";
    for (const auto& [name, stamp] : j.newFiles)
        s += "newfile\t" + stamp + "\t" + name + "\n";
    s += "end\n";
    return s;
}

// False for a journal that is not complete (its writing was cut short).
bool ReadJournal(const fs::path& path, TJournal& j)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != JournalHeader)
        return false;
    while (std::getline(in, line)) {
        if (line == "end")
            return !j.target.empty();
        const auto tab = line.find('\t');
        if (tab == std::string::npos)
            return false;
        const std::string key = line.substr(0, tab);
        std::string value = line.substr(tab + 1), mark;
        if (key == "kept" || key == "written" || key == "oldfile" || key == "newfile") {
            const auto second = value.find('\t');
            if (second == std::string::npos)
                return false;
            mark = value.substr(0, second);
            value.erase(0, second + 1);
            if (mark == "-")
                mark.clear();
        }
        if (value.empty() || (key != "target" && value.find('/') != std::string::npos))
            return false;
        if (key == "target")
            j.target = value;
        else if (key == "old")
            j.oldNames.push_back(value);
        else if (key == "new")
            j.newNames.push_back(value);
        else if (key == "folder")
            j.newFolder = value;
        else if (key == "was")
            j.oldFolder = value;
        else if (key == "had") // an earlier program's journal: carried, file not recorded
            j.kept.emplace_back(value, std::string());
        else if (key == "kept")
            j.kept.emplace_back(value, mark);
        else if (key == "written")
            j.written.emplace_back(value, mark);
        else if (key == "moved")
            j.moved.push_back(value);
        else if (key == "oldfile" && !mark.empty())
            j.oldFiles[value] = mark;
        else if (key == "newfile" && !mark.empty())
            j.newFiles[value] = mark;
        else
            return false;
    }
    return false;
}

// Writes the journal under its final name through a temporary one, both
// flushed, so it is either there whole or not at all.
void WriteJournal(const fs::path& root, const TJournal& j, const std::function<void()>& beforeRename,
                  const char* name = ForwardJournal)
{
    const fs::path temp = root / "journal.new";
    const std::string text = JournalText(j);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw ESaveError(LoadRsFmt(rs::SaveNotRecorded, {std::strerror(errno)}));
    int err = 0;
    for (std::size_t done = 0; done < text.size() && err == 0;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            err = n < 0 ? errno : EIO;
        else
            done += static_cast<std::size_t>(n);
    }
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    ::close(fd);
    if (err != 0) {
        std::error_code ignore;
        fs::remove(temp, ignore);
        throw ESaveError(LoadRsFmt(rs::SaveNotRecorded, {std::strerror(err)}));
    }
    beforeRename();
    std::error_code ec;
    fs::rename(temp, root / name, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw ESaveError(LoadRsFmt(rs::SaveNotRecorded, {Reason(ec)}));
    }
    SyncPath(root, true);
}

// Puts the folder into one whole state after a swap that was cut short.
// Forward: every staged file in, every old file out. Back: the reverse. A
// file is always in exactly one of its two places (renames do not copy), and
// which one tells how far the swap had come. Gives an empty text or what
// went wrong.
std::string Settle(const fs::path& root, const TJournal& j, bool forward, const std::set<std::string>& keep = {})
{
    const fs::path newDir = root / "new", oldDir = root / "old";
    std::string trouble;
    auto move = [&](const fs::path& from, const fs::path& to) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec)
            trouble += "\n" + to.string() + " : " + ec.message();
    };
    const std::set<std::string> staged(j.newNames.begin(), j.newNames.end());
    const std::set<std::string> replaced(j.oldNames.begin(), j.oldNames.end());
    if (forward) {
        for (const auto& n : j.oldNames)
            if (!staged.count(n) && !Exists(oldDir / n) && Exists(j.target / n))
                move(j.target / n, oldDir / n);
        for (const auto& n : j.newNames) {
            if (!Exists(newDir / n))
                continue;
            // The old file of that name goes aside first; anything else in
            // the way (a folder made meanwhile) is not ours to move.
            if (Exists(j.target / n)) {
                if (!replaced.count(n) || Exists(oldDir / n)) {
                    trouble += "\n" + (j.target / n).string() + " : " +
                               std::make_error_code(std::errc::file_exists).message();
                    continue;
                }
                move(j.target / n, oldDir / n);
            }
            move(newDir / n, j.target / n);
        }
    } else {
        // A file put into the folder by hand stays: neither is it taken for
        // the new one, nor does the old one go over it.
        for (const auto& n : j.newNames)
            if (!keep.count(n) && !Exists(newDir / n) && Exists(j.target / n))
                move(j.target / n, newDir / n);
        for (const auto& n : j.oldNames)
            if (!keep.count(n) && Exists(oldDir / n))
                move(oldDir / n, j.target / n);
    }
    if (trouble.empty())
        SyncPath(j.target, true);
    return trouble;
}

// The names of a swap of single files where a file stands now that is
// neither the old one nor the new one the journal names: put there by hand
// since (a copy of a backup, after the program died). None for a journal
// that does not know its files (an earlier program's).
std::set<std::string> FilesPutThereSince(const TJournal& j)
{
    std::set<std::string> names;
    auto check = [&](const std::string& n) {
        const auto o = j.oldFiles.find(n);
        const auto w = j.newFiles.find(n);
        if (o == j.oldFiles.end() && w == j.newFiles.end())
            return; // not known
        const std::string now = EntryContentStamp(j.target / n);
        if (!now.empty() && (o == j.oldFiles.end() || o->second != now) && (w == j.newFiles.end() || w->second != now))
            names.insert(n);
    };
    for (const auto& n : j.oldNames)
        check(n);
    for (const auto& n : j.newNames)
        check(n);
    return names;
}

std::string JoinNames(const std::set<std::string>& names)
{
    std::string list;
    for (const auto& n : names)
        list += (list.empty() ? "" : ", ") + n;
    return list;
}

// Removes the staging area `root` of a save that is over: its journals
// first (a journal must never outlive the files it counts on: settled again
// without them, it would take them for removed by someone else), then the
// files in its new/ and old/ folders (those the save wrote, the second
// names it gave the folder's files to carry them over, the files it
// replaced) and the area itself. A folder in there (one that could not go
// back into the settings folder: a mount point, one this user may not
// move) is the user's: then nothing is removed, nothing entered, and the
// area stays whole with its journal, to be settled once it can be. Gives
// those, "\n" + path each; empty when nothing of the kind is there.
std::string RemoveArea(const fs::path& root)
{
    std::string left;
    std::vector<fs::path> files;
    for (const char* sub : {"new", "old"}) {
        const fs::path dir = root / sub;
        std::error_code ec;
        const fs::file_type type = fs::symlink_status(dir, ec).type();
        if (type == fs::file_type::not_found)
            continue;
        if (type != fs::file_type::directory || IsMountRoot(dir)) {
            left += "\n" + dir.string();
            continue;
        }
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code eec;
            // Not followed: a link goes as a link, wherever it points.
            if (it->symlink_status(eec).type() == fs::file_type::directory || eec)
                left += "\n" + it->path().string();
            else
                files.push_back(it->path());
        }
        if (ec)
            left += "\n" + dir.string();
    }
    if (!left.empty())
        return left;
    // What this user may not remove (an area another user's save left)
    // simply stays; it is that user's to settle.
    std::error_code ec;
    for (const char* journal : {ExchangeJournal, ForwardJournal, BackJournal, "journal.new"})
        fs::remove(root / journal, ec);
    SyncPath(root, true);
    for (const fs::path& f : files)
        ::unlink(f.c_str());
    for (const char* sub : {"new", "old"})
        ::rmdir((root / sub).c_str());
    ::rmdir(root.c_str());
    SyncPath(root.parent_path(), true);
    return left;
}

// After the exchange: what another program did to the old folder while the
// new one was made (a file written into it, one replaced by a rename, one
// removed) is done to the new one too, so no change of someone else's is
// undone. Names the save writes are the save's. The old folder with
// everything else goes with the staging area. Safe to run again.
void CarryLateChanges(const fs::path& oldFolder, const fs::path& target, const TJournal& j)
{
    std::map<std::string, std::string> kept(j.kept.begin(), j.kept.end());
    std::set<std::string> written, moved(j.moved.begin(), j.moved.end());
    for (const auto& w : j.written)
        written.insert(w.first);
    std::error_code ec;
    std::vector<std::string> there;
    for (fs::directory_iterator it(oldFolder, ec), end; !ec && it != end; it.increment(ec))
        there.push_back(it->path().filename().string());
    if (ec)
        return;
    for (const auto& name : there) {
        // A mount point is moved by nothing of ours: it stays, and so does
        // the staging area around it, for the user to see.
        if (written.count(name) || IsMountRoot(oldFolder / name))
            continue;
        const auto k = kept.find(name);
        if (k == kept.end() || k->second.empty()) {
            // Come meanwhile (or a name moved over that was made again).
            RenameNoReplace(oldFolder / name, target / name);
            continue;
        }
        if (EntryId(oldFolder / name) == k->second)
            continue; // the very file the new folder holds
        // Replaced in the old folder after it was carried: the new one takes
        // the replacement, unless it was itself changed since the exchange.
        const std::string now = EntryId(target / name);
        if (now.empty())
            RenameNoReplace(oldFolder / name, target / name);
        else if (now == k->second)
            fs::rename(oldFolder / name, target / name, ec);
    }
    // Removed from the old folder by someone else after it was carried.
    const std::set<std::string> stillThere(there.begin(), there.end());
    for (const auto& [name, id] : j.kept)
        if (!id.empty() && !stillThere.count(name) && !moved.count(name) && EntryId(target / name) == id)
            fs::remove(target / name, ec);
}

// Whether a name the save writes was changed in the folder since the journal
// was written (the user copied a file back by hand after the program died):
// the names, or empty when none was.
std::string ChangedSinceJournal(const TJournal& j)
{
    std::string names;
    for (const auto& [name, stamp] : j.written)
        if (EntryStamp(j.target / name) != stamp)
            names += (names.empty() ? "" : ", ") + name;
    return names;
}

// Puts back into the folder what was moved into the new one for an exchange
// that did not happen; what could not be put back, as text.
std::string PutBackMoved(const fs::path& newFolder, const fs::path& target, const std::vector<std::string>& moved)
{
    std::string trouble;
    for (const auto& name : moved) {
        if (!Exists(newFolder / name))
            continue;
        const int err = IsMountRoot(newFolder / name) ? EBUSY : RenameNoReplace(newFolder / name, target / name);
        if (err != 0)
            trouble += "\n" + (newFolder / name).string() + " : " + std::strerror(err);
    }
    return trouble;
}

// What became of an exchange that was cut short.
enum class TExchangeEnd { Completed, Undone, NotSettled };

// Finishes an exchange that was cut short: the journal is in place, so the
// new folder goes in unless it already has; unless the folder at the target
// is no longer the one the save was made for, or a file the save writes was
// changed there since, when the folder keeps what it holds (and gets back
// what had been moved out of it). `trouble` tells what could not be put back.
TExchangeEnd SettleExchange(const fs::path& root, const TJournal& j, std::string& changed, std::string& trouble)
{
    const fs::path staged = root / "new";
    const std::string atTarget = EntryId(j.target);
    if (atTarget == j.newFolder) {
        CarryLateChanges(staged, j.target, j);
        return TExchangeEnd::Completed;
    }
    const bool ours = atTarget == j.oldFolder && EntryId(staged) == j.newFolder;
    if (ours)
        changed = ChangedSinceJournal(j);
    if (ours && changed.empty()) {
        // What the save meant to move into the new folder goes first; what
        // cannot go (a folder mounted there since, one this user may not
        // move) must not be left behind in the old folder by the exchange:
        // then the save is undone instead.
        bool allMoved = true;
        for (const auto& name : j.moved)
            if (Exists(j.target / name) && !Exists(staged / name))
                allMoved = allMoved && !IsMountRoot(j.target / name) &&
                           RenameNoReplace(j.target / name, staged / name) == 0;
        if (allMoved && ExchangeEntries(staged, j.target) == 0) {
            SyncPath(j.target.parent_path(), true);
            SyncPath(root, true);
            CarryLateChanges(staged, j.target, j);
            return TExchangeEnd::Completed;
        }
    }
    if (atTarget.empty() || (atTarget != j.oldFolder)) {
        // Another folder stands there now: what was moved out of the old
        // one stays in the staging area for the user.
        if (!j.moved.empty()) {
            trouble = "\n" + j.target.string() + " : " + std::make_error_code(std::errc::file_exists).message();
            return TExchangeEnd::NotSettled;
        }
        return TExchangeEnd::Undone;
    }
    trouble = PutBackMoved(staged, j.target, j.moved);
    if (!trouble.empty())
        return TExchangeEnd::NotSettled;
    SyncPath(j.target, true);
    return TExchangeEnd::Undone;
}

} // namespace

TSaveStaging::TSaveStaging(const fs::path& target)
{
    std::error_code ec;
    if (target.empty() || !fs::is_directory(target, ec))
        throw ESaveError(LoadRsFmt(rs::SaveFolderMissing, {target.string()}));
    target_ = fs::canonical(target, ec);
    if (ec)
        throw ESaveError(LoadRsFmt(rs::SaveFolderUnusable, {target.string(), Reason(ec)}));
    if (::access(target_.c_str(), W_OK | X_OK) != 0)
        throw ESaveError(LoadRsFmt(rs::SaveFolderNotWritable, {target_.string(), std::strerror(errno)}));
    if (!folderLock_.Take(target_, WaitForOtherSaveMs))
        throw ESaveError(LoadRsFmt(rs::SaveFolderBusy, {target_.string()}));

    // Beside the target first, so nothing of ours ever appears inside it; the
    // renames of the swap need the same mount, hence the checks.
    const std::string suffix = UniqueSuffix();
    fs::path parent = target_.parent_path();
    if (!parent.empty() && parent != target_ && SameDevice(parent, target_) && !IsMountRoot(target_)) {
        std::string name = ".";
        name += target_.filename().string();
        name += AreaMark;
        name += suffix;
        fs::path root = parent / name;
        if (MakeArea(root, lockFd_, ec)) {
            // The files are made in the new folder as they would be in the
            // target: its group and default access list before anything is
            // written. Where not even that can be given, the staging area
            // goes inside the target, whose files take them by themselves.
            lookGiven_ = GiveFolderLook(target_, root / "new");
            if (lookGiven_ || GiveNewFileLook(target_, root / "new")) {
                root_ = root;
            } else {
                ::close(lockFd_);
                lockFd_ = -1;
                fs::remove_all(root, ec);
            }
        }
    }
    if (root_.empty()) {
        fs::path root = target_ / (AreaMark + suffix);
        if (!MakeArea(root, lockFd_, ec))
            throw ESaveError(LoadRsFmt(rs::SaveFolderNotWritable, {target_.string(), Reason(ec)}));
        root_ = root;
        lookGiven_ = false;
    }
    newDir_ = root_ / "new";
    oldDir_ = root_ / "old";
    // Whichever folder stands at the target, this save holds its lock.
    folderLock_.TakeNew(newDir_);
}

TSaveStaging::~TSaveStaging()
{
    if (!root_.empty()) {
        Step();
        // What cannot go stays, for the next load to settle and name.
        RemoveArea(root_);
    }
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

void TSaveStaging::Step()
{
    ++step_;
    if (StepHook)
        StepHook(step_);
}

void TSaveStaging::KeepArea()
{
    root_.clear();
}

void TSaveStaging::Commit(const std::function<bool(const std::string& name)>& replaceOld)
{
    std::error_code ec;
    std::vector<std::string> staged;
    for (fs::directory_iterator it(newDir_, ec), end; !ec && it != end; it.increment(ec))
        staged.push_back(it->path().filename().string());
    if (ec)
        throw ESaveError(LoadRsFmt(rs::NewFilesNotListed, {Reason(ec)}));
    std::sort(staged.begin(), staged.end());

    std::vector<std::string> old;
    for (fs::directory_iterator it(target_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (!it->is_regular_file(fec) || fec)
            continue;
        const std::string name = it->path().filename().string();
        // The journal holds one name a line.
        if (name.find('\n') != std::string::npos)
            continue;
        if (std::binary_search(staged.begin(), staged.end(), name) || replaceOld(name))
            old.push_back(name);
    }
    if (ec)
        throw ESaveError(LoadRsFmt(rs::SaveFolderNotReadable, {target_.string(), Reason(ec)}));

    // The new files reach the disk before anything of the old set moves.
    for (const auto& n : staged)
        if (const int err = SyncPath(newDir_ / n, false))
            throw ESaveError(LoadRsFmt(rs::CannotSaveFile, {(target_ / n).string(), std::strerror(err)}) +
                             LoadRsFmt(rs::FolderLeftAsItWas, {target_.string()}));
    SyncPath(newDir_, true);

    if (CommitByExchange(staged, old))
        return;

    TJournal journal{target_, old, staged, {}, {}, {}, {}, {}, {}, {}};
    for (const auto& n : old)
        if (std::string stamp = EntryContentStamp(target_ / n); !stamp.empty())
            journal.oldFiles[n] = std::move(stamp);
    for (const auto& n : staged)
        if (std::string stamp = EntryContentStamp(newDir_ / n); !stamp.empty())
            journal.newFiles[n] = std::move(stamp);
    WriteJournal(root_, journal, [this] { Step(); });

    std::vector<std::string> movedOld, movedNew;
    auto rollback = [&]() -> std::string {
        // From here an interrupted undo must go on undoing.
        std::error_code jec;
        fs::rename(root_ / ForwardJournal, root_ / BackJournal, jec);
        SyncPath(root_, true);
        std::string trouble;
        for (const auto& n : movedNew) {
            Step();
            std::error_code rec;
            fs::rename(target_ / n, newDir_ / n, rec);
            if (rec) {
                trouble += '\n';
                trouble += (target_ / n).string() + " : " + rec.message();
            }
        }
        for (const auto& n : movedOld) {
            Step();
            std::error_code rec;
            fs::rename(oldDir_ / n, target_ / n, rec);
            if (rec) {
                trouble += '\n';
                trouble += LoadRsFmt(rs::FileNotRestored, {(target_ / n).string(), (oldDir_ / n).string(), rec.message()});
            }
        }
        SyncPath(target_, true);
        if (!trouble.empty())
            KeepArea(); // it holds what could not be put back, with its journal
        else
            fs::remove(root_ / BackJournal, jec);
        return trouble;
    };
    auto fail = [&](const fs::path& file, const std::error_code& why) {
        const std::string trouble = rollback();
        std::string text = LoadRsFmt(rs::CannotSaveFile, {file.string(), Reason(why)});
        if (trouble.empty())
            text += LoadRsFmt(rs::FolderLeftAsItWas, {target_.string()});
        else
            text += LoadRsFmt(rs::FolderNotFullyRestored, {trouble});
        throw ESaveError(text);
    };

    for (const auto& n : old) {
        Step();
        fs::rename(target_ / n, oldDir_ / n, ec);
        if (ec)
            fail(target_ / n, ec);
        movedOld.push_back(n);
    }
    for (const auto& n : staged) {
        // rename() would silently replace an empty folder of that name.
        if (Exists(target_ / n))
            fail(target_ / n, std::make_error_code(std::errc::file_exists));
        Step();
        fs::rename(newDir_ / n, target_ / n, ec);
        if (ec)
            fail(target_ / n, ec);
        movedNew.push_back(n);
    }
    // A success is reported only once the new names are on the disk.
    if (const int err = SyncPath(target_, true)) {
        const std::error_code why(err, std::generic_category());
        fail(target_, why);
    }
    Step();
    fs::remove(root_ / ForwardJournal, ec);
}

bool TSaveStaging::CommitByExchange(const std::vector<std::string>& staged, const std::vector<std::string>& replaced)
{
    // Only a staging area beside the target, in a new folder that looks as
    // the target does, can trade places with it.
    if (RefuseExchange || !lookGiven_ || root_.parent_path() != target_.parent_path())
        return false;
    const std::set<std::string> replacedSet(replaced.begin(), replaced.end());

    // What the folder holds beside the files this save replaces: carried
    // into the new folder as the same files where the system lets it, and
    // otherwise (a folder inside, a file of another user this one may not
    // link) moved into it just before the exchange. False when something is
    // in the way of a new file.
    std::map<std::string, std::string> kept; // name -> the file carried
    std::vector<std::string> toMove;
    auto survey = [&](bool& blocked) {
        std::error_code ec;
        std::vector<std::string> names;
        for (fs::directory_iterator it(target_, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        if (ec)
            return false;
        std::set<std::string> present;
        for (const auto& name : names) {
            if (name.find('\n') != std::string::npos)
                return false; // the journal holds one name a line
            present.insert(name);
            if (replacedSet.count(name))
                continue;
            // Something that is no file stands where a new file must go: the
            // swap of single files tells the user which.
            if (std::binary_search(staged.begin(), staged.end(), name)) {
                blocked = true;
                return false;
            }
            if (std::find(toMove.begin(), toMove.end(), name) != toMove.end())
                continue;
            const std::string id = EntryId(target_ / name);
            const auto k = kept.find(name);
            if (k != kept.end()) {
                if (k->second == id)
                    continue;
                // Replaced by another program since it was carried.
                std::error_code rec;
                fs::remove(newDir_ / name, rec);
                kept.erase(k);
            }
            std::error_code tec;
            const bool folder = fs::symlink_status(target_ / name, tec).type() == fs::file_type::directory;
            // A folder that cannot be moved (a mount point, another user's,
            // one without write permission) cannot go into the new folder:
            // the swap of single files leaves it where it is.
            if (!tec && folder && !MayMoveFolder(target_ / name))
                return false;
            if (!tec && !folder && CarryOver(target_ / name, newDir_ / name))
                kept[name] = id;
            else
                toMove.push_back(name);
        }
        // Removed by another program since it was carried.
        for (auto k = kept.begin(); k != kept.end();) {
            if (present.count(k->first)) {
                ++k;
                continue;
            }
            std::error_code rec;
            fs::remove(newDir_ / k->first, rec);
            k = kept.erase(k);
        }
        toMove.erase(std::remove_if(toMove.begin(), toMove.end(), [&](const std::string& n) { return !present.count(n); }),
                     toMove.end());
        return true;
    };
    auto dropCarried = [&] {
        for (const auto& [name, id] : kept) {
            std::error_code rec;
            fs::remove(newDir_ / name, rec);
        }
    };

    Step();
    bool blocked = false;
    // Once to carry, once more right before the journal for what changed
    // meanwhile; what changes after that follows after the exchange.
    if (!survey(blocked) || !survey(blocked) || !GiveFolderLook(target_, newDir_) || SyncPath(newDir_, true) != 0) {
        dropCarried();
        return false;
    }

    TJournal journal{target_, {}, {}, EntryId(newDir_), EntryId(target_), {}, {}, toMove, {}, {}};
    for (const auto& [name, id] : kept)
        journal.kept.emplace_back(name, id);
    for (const auto& name : replaced)
        journal.written.emplace_back(name, EntryStamp(target_ / name));
    for (const auto& name : staged)
        if (!replacedSet.count(name))
            journal.written.emplace_back(name, std::string());
    WriteJournal(root_, journal, [this] { Step(); }, ExchangeJournal);

    Step();
    // The moves and the exchange follow one another directly: those entries
    // are away from the folder only for that instant.
    std::vector<std::string> moved;
    int refused = 0;
    for (const auto& name : toMove) {
        if ((refused = RenameNoReplace(target_ / name, newDir_ / name)) != 0)
            break;
        moved.push_back(name);
    }
    if (refused == 0)
        refused = ExchangeEntries(newDir_, target_);
    if (refused != 0) {
        // Refused (a file system that cannot, a folder mounted inside): the
        // folder gets back what was moved, and the swap of single files
        // takes over.
        const std::string trouble = PutBackMoved(newDir_, target_, moved);
        if (!trouble.empty()) {
            KeepArea();
            throw ESaveError(LoadRsFmt(rs::CannotSaveFile, {target_.string(), std::strerror(refused)}) +
                             LoadRsFmt(rs::FolderNotFullyRestored, {trouble}));
        }
        std::error_code ec;
        fs::remove(root_ / ExchangeJournal, ec);
        SyncPath(root_, true);
        if (ec)
            throw ESaveError(LoadRsFmt(rs::SaveNotRecorded, {Reason(ec)}));
        dropCarried();
        return false;
    }
    // A success is reported only once the exchange is on the disk.
    int err = SyncPath(target_.parent_path(), true);
    if (err == 0)
        err = SyncPath(root_, true);
    if (err != 0) {
        const std::error_code why(err, std::generic_category());
        std::string text = LoadRsFmt(rs::CannotSaveFile, {target_.string(), Reason(why)});
        std::error_code ec;
        if (ExchangeEntries(newDir_, target_) == 0 && PutBackMoved(newDir_, target_, moved).empty()) {
            fs::remove(root_ / ExchangeJournal, ec);
            text += LoadRsFmt(rs::FolderLeftAsItWas, {target_.string()});
        } else {
            // Leave it to the next start to settle with the journal.
            KeepArea();
            text += LoadRsFmt(rs::FolderNotFullyRestored, {"\n" + target_.string()});
        }
        throw ESaveError(text);
    }
    Step();
    // newDir_ holds the old folder now.
    CarryLateChanges(newDir_, target_, journal);
    SyncPath(target_, true);
    std::error_code ec;
    fs::remove(root_ / ExchangeJournal, ec);
    return true;
}

std::vector<fs::path> StagingAreasOf(const fs::path& folder)
{
    std::vector<fs::path> areas;
    std::error_code ec;
    const fs::path target = fs::canonical(folder, ec);
    if (ec || target.filename().empty())
        return areas;
    auto scan = [&](const fs::path& dir, const std::string& prefix) {
        std::error_code lec;
        for (fs::directory_iterator it(dir, lec), end; !lec && it != end; it.increment(lec)) {
            const std::string name = it->path().filename().string();
            std::error_code dec;
            if (name.compare(0, prefix.size(), prefix) == 0 && name.size() > prefix.size() &&
                it->is_directory(dec) && !dec && !it->is_symlink(dec))
                areas.push_back(it->path());
        }
    };
    scan(target.parent_path(), "." + target.filename().string() + AreaMark);
    scan(target, AreaMark);
    return areas;
}

std::string RecoverInterruptedSaves(const fs::path& folder)
{
    std::string told;
    std::error_code ec;
    const fs::path target = fs::canonical(folder, ec);
    if (ec)
        return told;
    for (const fs::path& root : StagingAreasOf(target)) {
        // A staging area in use by a save that is still running is locked.
        const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        const bool exchange = Exists(root / ExchangeJournal);
        const bool forward = !exchange && Exists(root / ForwardJournal);
        const bool back = !exchange && !forward && Exists(root / BackJournal);
        TJournal journal;
        bool settled = true;
        if (exchange) {
            if (!ReadJournal(root / ExchangeJournal, journal) || journal.newFolder.empty() ||
                fs::canonical(journal.target, ec) != target) {
                ::close(fd);
                continue;
            }
            std::string changed, trouble;
            const TExchangeEnd end = SettleExchange(root, journal, changed, trouble);
            if (end == TExchangeEnd::Completed)
                told += LoadRsFmt(rs::SaveCompleted, {target.string()});
            else if (end == TExchangeEnd::NotSettled) {
                settled = false;
                told += LoadRsFmt(rs::SaveNotSettled, {target.string(), trouble, root.string()});
            } else if (!changed.empty())
                told += LoadRsFmt(rs::SaveUndoneFolderChanged, {target.string(), changed});
            else
                told += LoadRsFmt(rs::SaveUndone, {target.string()});
            told += '\n';
        } else if (forward || back) {
            const bool read = ReadJournal(root / (forward ? ForwardJournal : BackJournal), journal);
            if (!read || fs::canonical(journal.target, ec) != target) {
                // Not ours to judge: leave it as it is.
                ::close(fd);
                continue;
            }
            // A file the user put back by hand since stays, as the
            // exchange's recovery keeps it: the save is undone around it.
            const std::set<std::string> byHand = FilesPutThereSince(journal);
            bool done = forward && byHand.empty();
            std::string trouble = Settle(root, journal, done, byHand);
            if (!trouble.empty() && done) {
                // What kept the swap from finishing (a folder in the way)
                // must not cost the old set as well.
                trouble = Settle(root, journal, false, byHand);
                done = false;
            }
            if (!trouble.empty()) {
                settled = false;
                told += LoadRsFmt(rs::SaveNotSettled, {target.string(), trouble, root.string()});
            } else if (!byHand.empty()) {
                told += LoadRsFmt(rs::SaveUndoneFolderChanged, {target.string(), JoinNames(byHand)});
            } else {
                told += LoadRsFmt(done ? rs::SaveCompleted : rs::SaveUndone, {target.string()});
            }
            told += '\n';
        }
        // Nothing more in the area belongs to the folder (a save that died
        // before its swap began never touched it), unless the folder's own
        // could not go back: that stays where it is, and the user is told.
        if (settled)
            if (const std::string left = RemoveArea(root); !left.empty())
                told += LoadRsFmt(rs::SaveLeftEntries, {target.string(), left}) + '\n';
        ::close(fd);
    }
    if (!told.empty() && told.back() == '\n')
        told.pop_back();
    return told;
}
