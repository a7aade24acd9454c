/*
 * Turns services and bouquet entries into block lines and pastes block lines back into the model.
 * PasteLines joins continued lines, parses each into a slot, and builds a TPasteIndexes holding
 * only the keys and numbers those slots name; each service line then resolves to an existing
 * service (by copied number, own number or key) or adds a new service and, when needed, a new
 * transponder. The indexes are updated after each addition, so later lines in the same paste find
 * what earlier lines added. The message helpers format the result for the user.
 */
#include "app/editing/ServicePaste.h"

#include "app/editing/ArrayRoom.h"
#include "app/editing/ClipboardBlock.h"
#include "app/editing/ServiceCommands.h"
#include "settings/Unit_lib.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Null for a service whose TpIndex is outside the transponder array; such services yield no line.
const TY_ENIG_TP* TpOf(const TY_ENIG_CH& ch)
{
    if (ch.TpIndex < 0 || static_cast<std::size_t>(ch.TpIndex) >= LoadedSet.Transponders.size())
        return nullptr;
    return &LoadedSet.Transponders[static_cast<std::size_t>(ch.TpIndex)];
}

// The model's lookups for one paste, kept current while it adds. Only the
// keys and numbers the pasted lines name are ever asked for, so the tables
// hold just those: one pass over the model fills them (the first service or
// transponder with a key wins, as a search from the front would find), and
// nothing is allocated per model element.
class TPasteIndexes {
public:
    // Seeding with -1 first limits each table to the keys the paste asks about; Fill then only
    // ever replaces a -1.
    TPasteIndexes(const std::vector<TLineSlot>& slots, const ARR_ARR_OF_STRING* copied, bool byNumber)
    {
        for (std::size_t n = 0; n < slots.size(); ++n) {
            if (slots[n].Kind != TLineSlot::TKind::Service)
                continue;
            services_.emplace(slots[n].Ch.Key, -1);
            transponders_.emplace(slots[n].Tp.Key, -1);
            if (!byNumber)
                continue;
            numbers_.emplace(slots[n].Ch.Number, -1);
            std::int32_t number = 0;
            // The copied entry at the same index is the bouquet entry that produced line n, so its
            // number is looked up as well.
            if (copied && (*copied)[n].size() >= 2 && TryParseInt((*copied)[n][1], number))
                numbers_.emplace(number, -1);
        }
        for (std::size_t i = 0; i < LoadedSet.Services.size(); ++i) {
            Fill(services_, LoadedSet.Services[i].Key, static_cast<std::int32_t>(i));
            if (byNumber)
                Fill(numbers_, LoadedSet.Services[i].Number, static_cast<std::int32_t>(i));
        }
        for (std::size_t i = 0; i < LoadedSet.Transponders.size(); ++i)
            Fill(transponders_, LoadedSet.Transponders[i].Key, static_cast<std::int32_t>(i));
    }

    // Number of the first service with that key, or -1.
    std::int32_t ServiceByKey(const std::string& key) const
    {
        const std::int32_t i = Get(services_, key);
        return i < 0 ? -1 : LoadedSet.Services[static_cast<std::size_t>(i)].Number;
    }
    // `number` when a service has it and its key is `key`, else -1.
    std::int32_t ServiceByNumber(std::int32_t number, const std::string& key) const
    {
        const std::int32_t i = Get(numbers_, number);
        // The key check stops a number that now belongs to a different service from matching.
        if (i < 0 || LoadedSet.Services[static_cast<std::size_t>(i)].Key != key)
            return -1;
        return number;
    }
    std::int32_t Transponder(const std::string& key) const { return Get(transponders_, key); }
    void AddedService()
    {
        // Must be called right after push_back, since it indexes the last element; e.g. two lines
        // with one new key: the first adds the service, the second then finds it.
        const auto i = static_cast<std::int32_t>(LoadedSet.Services.size() - 1);
        Fill(services_, LoadedSet.Services.back().Key, i);
        // Numbers unseeded (no SameCopy) have no map entry, so this Fill does nothing.
        Fill(numbers_, LoadedSet.Services.back().Number, i);
    }
    void AddedTransponder()
    {
        Fill(transponders_, LoadedSet.Transponders.back().Key,
             static_cast<std::int32_t>(LoadedSet.Transponders.size() - 1));
    }

private:
    template <typename Map, typename Key>
    static void Fill(Map& map, const Key& key, std::int32_t index)
    {
        const auto it = map.find(key);
        // An index already set is kept, so the first model element with a key stays the answer.
        if (it != map.end() && it->second < 0)
            it->second = index;
    }
    template <typename Map, typename Key>
    static std::int32_t Get(const Map& map, const Key& key)
    {
        const auto it = map.find(key);
        return it == map.end() ? -1 : it->second;
    }

    std::unordered_map<std::string, std::int32_t> services_;
    std::unordered_map<std::string, std::int32_t> transponders_;
    std::unordered_map<std::int32_t, std::int32_t> numbers_;
};

// The service the line stands for in this running copy, or -1.
std::int32_t SameCopyService(const TPasteIndexes& idx, const TLineSlot& slot, const TY_TEXT_TRIPLE* copied,
                             std::string& ownName)
{
    std::int32_t number = 0;
    // A matching copied entry also hands back its own name, which the new entry keeps.
    if (copied && copied->size() >= 2 && (*copied)[0] == UB_ENTRY_SERVICE && TryParseInt((*copied)[1], number) &&
        idx.ServiceByNumber(number, slot.Ch.Key) >= 0) {
        ownName = (*copied)[2];
        return number;
    }
    // Falls back to the number carried in the line itself, still checked against the key.
    return idx.ServiceByNumber(slot.Ch.Number, slot.Ch.Key);
}

} // namespace

std::vector<std::string> ServiceLinesOf(const std::vector<std::int32_t>& numbers)
{
    std::vector<std::string> lines;
    if (numbers.empty())
        return lines;
    lines.reserve(numbers.size());
    const TChNumberIndex index(LoadedSet.Services);
    // Lines come in the order of `numbers`; unknown numbers and services without a valid
    // transponder are left out.
    for (std::int32_t n : numbers) {
        const std::int32_t i = index.Find(n);
        if (i < 0)
            continue;
        const TY_ENIG_CH& ch = LoadedSet.Services[static_cast<std::size_t>(i)];
        if (const TY_ENIG_TP* tp = TpOf(ch))
            lines.push_back(ServiceLine(ch, *tp, ch.TpIndex));
    }
    return lines;
}

std::vector<std::string> EntryLinesOf(const ARR_ARR_OF_STRING& entries, ARR_ARR_OF_STRING* kept)
{
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    // `kept` receives, in order, each entry that produced output, so PasteLines can pair it with
    // the joined lines.
    if (kept)
        kept->clear();
    const TChNumberIndex index(LoadedSet.Services);
    for (const auto& e : entries) {
        if (e.size() < 2)
            continue;
        if (e[0] == UB_ENTRY_MARKER) {
            lines.push_back(MarkerLine(e[1]));
        } else if (e[0] == UB_ENTRY_KEPT) {
            // A kept entry may give more than one line; JoinContinuedLines joins them again on
            // paste.
            for (std::string& slot : KeptEntryLines(e[1].view(), e[2].view()))
                lines.push_back(std::move(slot));
        } else {
            std::int32_t number = 0;
            // Entries whose number does not parse or names no service give no line and are not
            // kept.
            const std::int32_t i = TryParseInt(e[1], number) ? index.Find(number) : -1;
            if (i < 0)
                continue;
            const TY_ENIG_CH& ch = LoadedSet.Services[static_cast<std::size_t>(i)];
            const TY_ENIG_TP* tp = TpOf(ch);
            if (!tp)
                continue;
            lines.push_back(ServiceLine(ch, *tp, ch.TpIndex));
        }
        if (kept)
            kept->push_back(e);
    }
    return lines;
}

TPasteResult PasteLines(const std::vector<std::string>& slotLines, const TPasteOptions& options)
{
    TPasteResult result;
    const std::vector<std::string> lines = JoinContinuedLines(slotLines);
    // The copied entries are used only when their count equals that of the joined lines, so index
    // n pairs entry and line.
    const ARR_ARR_OF_STRING* copied =
        options.SameCopy && options.CopiedEntries && options.CopiedEntries->size() == lines.size()
            ? options.CopiedEntries
            : nullptr;
    std::vector<TLineSlot> slots;
    slots.reserve(lines.size());
    for (const std::string& line : lines)
        slots.push_back(ParseLine(line));
    TPasteIndexes idx(slots, copied, options.SameCopy);
    // Every service line may become a new service with a new transponder.
    const auto serviceLines = static_cast<std::size_t>(std::count_if(
        slots.begin(), slots.end(), [](const TLineSlot& s) { return s.Kind == TLineSlot::TKind::Service; }));
    // Reserves for the worst case, each service line bringing a new service and a new transponder.
    MakeRoomFor(LoadedSet.Services, serviceLines);
    MakeRoomFor(LoadedSet.Transponders, serviceLines);
    if (options.EntryMode)
        result.Entries.reserve(lines.size());

    for (std::size_t n = 0; n < slots.size(); ++n) {
        if (options.Progress && (n % 256 == 0))
            options.Progress(n);
        TLineSlot& slot = slots[n];
        if (slot.Kind == TLineSlot::TKind::Invalid) {
            // Lines are numbered from 1 among the joined lines.
            result.Skipped.push_back("line " + std::to_string(n + 1) + ": " + slot.Problem);
            continue;
        }
        if (slot.Kind == TLineSlot::TKind::Marker) {
            if (options.EntryMode)
                result.Entries.push_back({UB_ENTRY_MARKER, std::move(slot.MarkerText), std::string()});
            continue;
        }
        if (slot.Kind == TLineSlot::TKind::Kept) {
            if (options.EntryMode)
                result.Entries.push_back({UB_ENTRY_KEPT, std::move(slot.Reference), std::move(slot.Description)});
            continue;
        }

        std::string ownName;
        std::int32_t number =
            options.SameCopy ? SameCopyService(idx, slot, copied ? &(*copied)[n] : nullptr, ownName) : -1;
        // With no match by number, the first service with the same key is reused.
        if (number < 0)
            number = idx.ServiceByKey(slot.Ch.Key);
        if (number < 0) {
            std::int32_t tpIndex = idx.Transponder(slot.Tp.Key);
            if (tpIndex < 0) {
                TY_ENIG_TP tp = std::move(slot.Tp);
                // Enigma 1 settings know no DVB-S2.
                if (LoadedSet.EnigmaVersion == VER_ENIGMA1)
                    tp.System = 0;
                LoadedSet.Transponders.push_back(std::move(tp));
                idx.AddedTransponder();
                tpIndex = static_cast<std::int32_t>(LoadedSet.Transponders.size() - 1);
                ++result.TranspondersAdded;
            }
            TY_ENIG_CH ch = std::move(slot.Ch);
            // A new service always takes a fresh number from ServiceCounter, never the one in the
            // line.
            ch.Number = LoadedSet.ServiceCounter++;
            ch.TpIndex = tpIndex;
            LoadedSet.Services.push_back(std::move(ch));
            idx.AddedService();
            number = LoadedSet.Services.back().Number;
            result.NewServices.push_back(number);
        }
        if (options.EntryMode)
            result.Entries.push_back({UB_ENTRY_SERVICE, std::to_string(number), std::move(ownName)});
    }
    if (options.Progress)
        options.Progress(slotLines.size());
    // Modified follows new services only; transponders are added only together with one.
    if (!result.NewServices.empty())
        LoadedSet.Modified = true;
    return result;
}

std::string PasteCountMessage(std::size_t services, std::int32_t transponders)
{
    std::string text = std::to_string(services) + " channel(s) inserted in main list\r\n";
    // E.g. 3 services and 1 transponder give "3 channel(s) inserted in main list", an empty line,
    // then "1 transponder inserted".
    if (transponders > 0)
        text += "\r\n" + std::to_string(transponders) + " transponder inserted";
    return text;
}

std::string SkippedLinesMessage(const std::vector<std::string>& skipped)
{
    std::string text = std::to_string(skipped.size()) + " line(s) skipped : not a service or description line";
    // At most 20 lines are listed; e.g. 25 skipped show 20 and "... and 5 more".
    const std::size_t shown = std::min<std::size_t>(skipped.size(), 20);
    for (std::size_t i = 0; i < shown; ++i)
        text += "\r\n- " + skipped[i];
    if (skipped.size() > shown)
        text += "\r\n- ... and " + std::to_string(skipped.size() - shown) + " more";
    return text;
}
