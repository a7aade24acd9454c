/*
 * Looks for a settings file by name whatever the case of its letters: a match from FindFileNoCase
 * must also open for reading, and failing any match, a scan of the folder tells whether something
 * unreadable stands under the name.
 */
#include "settings/FileLook.h"

#include "settings/Fields.h"
#include "settings/ListFileIo.h"
#include "settings/MessageTexts.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

TFileFound LookForFile(const std::string& dir, const std::string& name)
{
    if (const std::string path = FindFileNoCase(dir, name); !path.empty()) {
        // A file without read permission is as much out of reach as a
        // folder: the load goes on without it and says why.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // errno is copied before other calls can overwrite it, and strerror turns it into the
            // reason shown.
            const int error = errno;
            return {TFileLook::Unreadable, std::strerror(error), fs::path(path).filename().string()};
        }
        ::close(fd);
        return {TFileLook::Readable, {}, fs::path(path).filename().string()};
    }
    // A name matched here is one FindFileNoCase did not return, and only ASCII letters are folded;
    // an error from is_directory counts as not a folder.
    const std::string wanted = ToLowerAscii(name);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (ToLowerAscii(it->path().filename().string()) != wanted)
            continue;
        std::error_code statusError;
        const bool folder = fs::is_directory(it->path(), statusError);
        return {TFileLook::Unreadable, LoadRs(folder ? rs::IsAFolder : rs::NotAPlainFile),
                it->path().filename().string()};
    }
    return {};
}
