#include "link/TransferFolder.h"

#include "platform/TempSpace.h"
#include "settings/MessageTexts.h"
#include "settings/Unit_lib.h"

#include <filesystem>
#include <string>
#include <system_error>

std::string MakeTransferFolder(const std::string& space, std::string& error)
{
    const std::string parent = space.empty() ? cf::UserTempSpace() : space;
    std::string reason;
    std::string folder = cf::MakeFreshFolder(parent, "chanforge-transfer-", reason);
    if (folder.empty())
        error = LoadRsFmt(rs::TransferFolderNotMade, {parent, reason});
    return folder;
}

void RemoveTransferFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    if (folder.empty())
        return;
    std::error_code ec;
    // Failures are ignored and a folder that changes under the walk must not
    // throw: this runs during clean-up. Folders are left alone, as no
    // transfer makes one; a link is removed, never followed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (!it->is_symlink(ignored) && it->is_directory(ignored))
            continue;
        fs::remove(it->path(), ignored);
    }
    fs::remove(folder, ec);
}

void OpenTransferFolder(TNetworkHost& host, const std::string& folder)
{
    struct Restore {
        const std::string& folder;
        std::string kept = LoadedSet.TheLoadDir;
        ~Restore()
        {
            RemoveTransferFolder(folder);
            LoadedSet.TheLoadDir = kept;
        }
    } restore{folder};
    LoadedSet.TheLoadDir = folder;
    host.OpenFile();
}

std::string ReceiverCaption(const TY_PROFILES& profile)
{
    return "Chanforge " + Session.VersionText + " - " + profile.Name + " (" + profile.Address + ")";
}
