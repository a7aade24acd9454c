#include "settings/SaveTarget.h"

#include "settings/BouquetFiles.h"
#include "settings/Errors.h"
#include "settings/Fields.h"
#include "settings/FileLook.h"
#include "settings/ListFileIo.h"
#include "settings/LoadedFiles.h"
#include "settings/Unit_lib.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

TSaveTargetFiles g_target;

// The bouquet files that the folder's lists name and that can be read there,
// in lower case. Both generations' lists are looked at: a save replaces
// either.
std::set<std::string> ListedReadableFiles(const std::string& folder)
{
    struct TList {
        const char* name;
        std::int32_t version;
        bool radio;
    };
    static const TList lists[] = {{"bouquets.tv", VER_ENIGMA2_3, false},
                                  {"bouquets.radio", VER_ENIGMA2_3, true},
                                  {"userbouquets.tv.epl", VER_ENIGMA1, false},
                                  {"userbouquets.radio.epl", VER_ENIGMA1, true}};
    std::set<std::string> owned;
    for (const TList& list : lists) {
        const TFileFound found = LookForFile(folder, list.name);
        if (found.Look != TFileLook::Readable)
            continue;
        std::string text;
        try {
            text = ReadListFile(folder + "/" + found.Name);
        } catch (const EInOutError&) {
            continue; // what it names is not known: none of it is the save's
        }
        std::string listName;
        ARR_ARR_OF_STRING entries;
        ParseBouquetList(text, list.version, list.radio, listName, entries, [](const std::string&) { return true; });
        for (const auto& e : entries) {
            const TFileFound file = LookForFile(folder, e[0].substr(1));
            if (file.Look == TFileLook::Readable)
                owned.insert(ToLowerAscii(file.Name));
        }
    }
    return owned;
}

} // namespace

TSaveTargetFiles SortTargetFiles(const std::string& target, bool loadFolder)
{
    std::set<std::string> owned;
    if (loadFolder) {
        for (const auto& name : LoadedFiles.BouquetFiles)
            owned.insert(ToLowerAscii(name));
        for (const auto& kept : LoadedFiles.SubBouquets)
            owned.insert(ToLowerAscii(kept.Name));
    } else {
        owned = ListedReadableFiles(target);
    }
    TSaveTargetFiles files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = ToLowerAscii(it->path().filename().string());
        std::error_code fec;
        (owned.contains(name) && it->is_regular_file(fec) ? files.Owned : files.NotOwned).insert(std::move(name));
    }
    return files;
}

TSaveTargetScope::TSaveTargetScope(TSaveTargetFiles files) : previous_(std::move(g_target))
{
    g_target = std::move(files);
}

TSaveTargetScope::~TSaveTargetScope() { g_target = std::move(previous_); }

const TSaveTargetFiles& SaveTargetFiles() { return g_target; }
