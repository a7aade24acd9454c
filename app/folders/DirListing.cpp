/*
 * Builds the folder dialog's listings from the file system. The mount table is parsed into a
 * sorted, duplicate-free set of real mount points that always holds "/". A folder is matched to
 * its longest enclosing mount point. A folder's visible entries are split into sub-folders or
 * regular files and ordered without regard to case. Listing failures give shorter or empty lists,
 * never exceptions.
 */
#include "app/folders/DirListing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Kernel and pseudo file systems hold no user folders.
const std::set<std::string> PseudoFs = {
    "autofs", "binfmt_misc", "bpf", "cgroup", "cgroup2", "configfs", "debugfs", "devpts",
    "devtmpfs", "efivarfs", "fusectl", "hugetlbfs", "mqueue", "nsfs", "proc", "pstore",
    "rpc_pipefs", "securityfs", "selinuxfs", "sysfs", "tracefs", "ramfs", "nfsd",
};

// Mount tables escape blanks, tabs, newlines and backslashes as \ooo.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Only a backslash followed by three digits is decoded, read as octal: \040 gives 4 * 8 =
        // 32, a blank. Any other backslash is copied as it is.
        if (s[i] == '\\' && i + 3 < s.size() &&
            std::isdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(s[i + 2])) &&
            std::isdigit(static_cast<unsigned char>(s[i + 3]))) {
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::vector<std::string> List(const std::string& folder, bool folders)
{
    // Each name with its lower-case key, made once rather than per comparison.
    std::vector<std::pair<std::string, std::string>> keyed;
    std::error_code ec;
    // The error_code forms never throw. A folder that cannot be opened lists nothing, and a
    // failure part way keeps the names read so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        std::error_code tec;
        const bool isDir = it->is_directory(tec);
        if (tec)
            continue;
        // is_directory follows links, so a link to a folder lists as a folder. Entries whose type
        // cannot be read, and files that are not regular, are dropped.
        if (isDir == folders && (isDir || it->is_regular_file(tec)))
            keyed.emplace_back(Lower(name), std::move(name));
    }
    // Case-blind order; names that differ only in case in byte order.
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& k : keyed)
        names.push_back(std::move(k.second));
    return names;
}

} // namespace

std::vector<std::string> DriveRootsFromMounts(const std::string& mountsText)
{
    // The set sorts roots by bytes and drops a mount point listed twice; "/" is there even when
    // the table is empty.
    std::set<std::string> roots = {"/"};
    std::istringstream in(mountsText);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type))
            continue;
        // The test runs on the escaped form, which starts with '/' just as the decoded one does.
        if (PseudoFs.count(type) || mountPoint.empty() || mountPoint[0] != '/')
            continue;
        roots.insert(Unescape(mountPoint));
    }
    return {roots.begin(), roots.end()};
}

std::vector<std::string> DriveRoots()
{
    std::ifstream f("/proc/self/mounts");
    std::stringstream s;
    s << f.rdbuf();
    // A table that cannot be read gives empty text and so only "/".
    return DriveRootsFromMounts(s.str());
}

std::string DriveOf(const std::string& folder, const std::vector<std::string>& drives)
{
    std::string best = "/";
    for (const auto& d : drives) {
        // A drive contains the folder when it equals it, is "/", or is a prefix ending at a
        // separator: "/mnt/data" holds "/mnt/data/x" but not "/mnt/database". The longest such
        // drive wins, else "/".
        const bool inside = folder == d || d == "/" ||
                            (folder.size() > d.size() && folder.compare(0, d.size(), d) == 0 &&
                             folder[d.size()] == '/');
        if (inside && d.size() > best.size())
            best = d;
    }
    return best;
}

std::vector<std::string> SubFolders(const std::string& folder) { return List(folder, true); }
std::vector<std::string> FilesOf(const std::string& folder) { return List(folder, false); }

bool IsValidNewDirName(const std::string& name)
{
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}
