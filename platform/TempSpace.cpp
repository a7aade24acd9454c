#include "platform/TempSpace.h"

#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdlib.h>
#include <vector>

namespace cf {

std::string UserTempSpace()
{
    std::string dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation).toStdString();
    if (dir.empty()) {
        std::error_code ec;
        dir = std::filesystem::temp_directory_path(ec).string();
    }
    return dir;
}

std::string MakeFreshFolder(const std::string& parent, const std::string& prefix, std::string& error)
{
    error.clear();
    if (parent.empty()) {
        error = std::strerror(ENOENT);
        return {};
    }
    // mkdtemp picks a name nobody holds and creates it in one step, so no
    // other process can slip a folder or a link of its own in between.
    std::string pattern = (std::filesystem::path(parent) / (prefix + "XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        error = std::strerror(errno);
        return {};
    }
    return std::string(buf.data());
}

} // namespace cf
