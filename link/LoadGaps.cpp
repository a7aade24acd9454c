/*
 * Reads the global LoadedSet after a load and lists what it lacked. Unreadable bouquet files come
 * first, each once; then come the tv, radio, black and white lists that the load did not read,
 * named as the current format names them. LoadGapsQuestion turns that list into one message.
 */
#include "link/LoadGaps.h"

#include "settings/BouquetFiles.h"
#include "settings/Fields.h"
#include "settings/LoadedFiles.h"
#include "settings/MessageTexts.h"
#include "settings/Unit_lib.h"

namespace {

bool Unread(const std::string& name)
{
    const std::string wanted = ToLowerAscii(name);
    for (const auto& n : LoadedSet.UnreadBouquetFiles)
        if (ToLowerAscii(n) == wanted)
            return true;
    return false;
}

} // namespace

std::string ListFileNameNow(const std::string& list)
{
    if (list == "tv")
        return LoadedSet.TvListFileName;
    if (list == "radio")
        return LoadedSet.RadioListFileName;
    if (list == "black")
        return LoadedSet.LockedFileName;
    // The white list has a name only in the two Enigma 2 versions tested here; any other list word
    // gives an empty name.
    if (list == "white" && (LoadedSet.EnigmaVersion == VER_ENIGMA2_3 || LoadedSet.EnigmaVersion == VER_ENIGMA2_4))
        return WhiteListFileName;
    return {};
}

std::vector<TLoadGap> LoadGaps()
{
    std::vector<TLoadGap> gaps;
    if (!LoadedSet.FolderLoaded)
        return gaps;
    for (const auto& name : LoadedSet.UnreadBouquetFiles) {
        bool named = false;
        for (const auto& g : gaps)
            named = named || ToLowerAscii(g.Name) == ToLowerAscii(name);
        if (!named)
            gaps.push_back({name, true, {}});
    }
    const struct {
        const char* list;
        bool read;
    } lists[] = {{"tv", LoadedSet.LoadedFiles.TvList},
                 {"radio", LoadedSet.LoadedFiles.RadioList},
                 {"black", LoadedSet.LoadedFiles.BlackList},
                 {"white", LoadedSet.LoadedFiles.WhiteList}};
    for (const auto& l : lists) {
        const std::string name = ListFileNameNow(l.list);
        // A list is skipped when the current format has no file for it, or when its file is
        // already a gap as unreadable, so one file is never reported twice.
        if (!l.read && !name.empty() && !Unread(name))
            gaps.push_back({name, false, l.list});
    }
    return gaps;
}

std::string LoadGapsQuestion(const std::vector<TLoadGap>& gaps)
{
    std::string names;
    for (const auto& g : gaps)
        names += LoadRsFmt(g.Unreadable ? rs::LoadGapUnreadable : rs::LoadGapMissing, {g.Name});
    return LoadRsFmt(rs::LoadGapsQuestion, {names});
}
