#include "settings/FileLook.h"

#include "settings/Fields.h"
#include "settings/ListFileIo.h"
#include "settings/MessageTexts.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

TFileFound LookForFile(const std::string& dir, const std::string& name)
{
    if (const std::string path = FindFileNoCase(dir, name); !path.empty())
        return {TFileLook::Readable, {}, fs::path(path).filename().string()};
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
