/*
 * Sorts a save's target folder into the loaded set's own bouquet files and everything else, and
 * publishes that sorting for the length of one save. SortTargetFiles takes ownership from the
 * load's record (in the folder the set came from) or from the folder's own bouquet lists, then
 * lists the folder and puts each lower-case name on one side. In the load folder it also collects
 * list references to unreadable bouquet files, for the save to write back. TSaveTargetScope
 * installs the result where SaveTargetFiles reads it, and OwnWrittenBouquetFiles updates the
 * record after a save there.
 */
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

// The sorting of the save that runs now; it is empty outside every TSaveTargetScope, which swaps
// it in and back.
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
    // Enigma 2 lists and Enigma 1 .epl lists, each parsed with its own version and tv/radio flag,
    // since a folder may hold either generation.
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
        // The filter accepts every entry; each entry's first field, less its first character, is
        // the file looked up, and only files found readable there become owned.
        ParseBouquetList(text, list.version, list.radio, listName, entries, [](const std::string&) { return true; });
        for (const auto& e : entries) {
            const TFileFound file = LookForFile(folder, e[0].substr(1));
            if (file.Look == TFileLook::Readable)
                owned.insert(ToLowerAscii(file.Name));
        }
    }
    return owned;
}

// The references of the folder's list `listFile` to files the load could
// not read, each with the number of references to bouquets the load read
// before it.
std::vector<TKeptListEntry> UnreadListEntries(const TLoadedSet& set, const std::string& folder, const std::string& listFile,
                                              bool radio)
{
    std::vector<TKeptListEntry> kept;
    const TFileFound found = LookForFile(folder, listFile);
    if (found.Look != TFileLook::Readable || set.UnreadBouquetFiles.empty())
        return kept;
    std::string text;
    try {
        text = ReadListFile(folder + "/" + found.Name);
    } catch (const EInOutError&) {
        return kept;
    }
    auto namedIn = [](const std::vector<std::string>& names, const std::string& name) {
        for (const auto& n : names)
            if (ToLowerAscii(n) == name)
                return true;
        return false;
    };
    // The version comes from the extension alone: a name ending in .epl, in any case, is read as
    // Enigma 1.
    const std::int32_t version = ToLowerAscii(listFile).ends_with(".epl") ? VER_ENIGMA1 : VER_ENIGMA2_3;
    std::size_t bouquets = 0;
    const std::vector<std::string_view> lines = SplitListLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines before the first reference, such as the list's name, belong to no block and are
        // skipped.
        if (lines[i].find("#SERVICE") == std::string_view::npos)
            continue;
        // A reference and the lines that belong to it: its description, or
        // Enigma 1's type and path lines.
        std::string block = std::string(lines[i]) + "\n";
        while (i + 1 < lines.size() && lines[i + 1].find("#SERVICE") == std::string_view::npos)
            block += std::string(lines[++i]) + "\n";
        std::string listName;
        ARR_ARR_OF_STRING entries;
        // Each block is parsed alone. Example: references to A (read), B (unread), C (read), D
        // (unread) give {1, B} and {2, D}.
        ParseBouquetList(block, version, radio, listName, entries, [](const std::string&) { return true; });
        if (entries.empty())
            continue;
        const std::string name = ToLowerAscii(entries[0][0].substr(1));
        if (namedIn(set.UnreadBouquetFiles, name))
            kept.push_back({bouquets, std::move(block)});
        else if (namedIn(set.LoadedFiles.BouquetFiles, name))
            ++bouquets;
    }
    return kept;
}

} // namespace

TSaveTargetFiles SortTargetFiles(const TLoadedSet& set, const std::string& target, bool loadFolder)
{
    std::set<std::string> owned;
    if (loadFolder) {
        for (const auto& name : set.LoadedFiles.BouquetFiles)
            owned.insert(ToLowerAscii(name));
        for (const auto& kept : set.LoadedFiles.SubBouquets)
            owned.insert(ToLowerAscii(kept.Name));
    } else {
        owned = ListedReadableFiles(target);
    }
    TSaveTargetFiles files;
    std::error_code ec;
    // A listing error ends the loop; when the folder cannot be opened at all, both sets stay
    // empty.
    for (std::filesystem::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = ToLowerAscii(it->path().filename().string());
        std::error_code fec;
        (owned.contains(name) && it->is_regular_file(fec) ? files.Owned : files.NotOwned).insert(std::move(name));
    }
    if (loadFolder) {
        files.TvListKept = UnreadListEntries(set, target, set.TvListFileName, false);
        files.RadioListKept = UnreadListEntries(set, target, set.RadioListFileName, true);
    }
    return files;
}

void OwnWrittenBouquetFiles(TLoadedSet& set)
{
    std::vector<std::string> written;
    written.reserve(set.TvBouquets.size() + set.RadioBouquets.size());
    for (const auto& b : set.TvBouquets)
        written.push_back("userbouquet." + b.FileId + ".tv");
    for (const auto& b : set.RadioBouquets)
        written.push_back("userbouquet." + b.FileId + ".radio");
    // Tv names come before radio ones; the sub-bouquet record is left as it is, though
    // SortTargetFiles owns those names as well.
    set.LoadedFiles.BouquetFiles = std::move(written);
}

// The running sorting moves into previous_ before the new one is installed, so the end of an inner
// scope gives the outer save its files back.
TSaveTargetScope::TSaveTargetScope(TSaveTargetFiles files) : previous_(std::move(g_target))
{
    g_target = std::move(files);
}

TSaveTargetScope::~TSaveTargetScope() { g_target = std::move(previous_); }

const TSaveTargetFiles& SaveTargetFiles() { return g_target; }
