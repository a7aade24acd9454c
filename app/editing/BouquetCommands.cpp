/*
 * Edits the loaded set's providers and its TV and radio bouquets in place. Elements are inserted,
 * renamed, cut, pasted and pruned, and their entries inserted, removed and moved: service numbers
 * for providers, kind, value and description triples for bouquets. TListKind picks the array.
 * Deleting an element copies it into CutProviders or CutBouquets, which a later PasteCutElements
 * empties, and moves reuse this pair. Indexes out of range are skipped rather than failing; most
 * changing calls set LoadedSet.Modified, but DelFromTypeList and DelFromDetails leave that to
 * their callers.
 */
#include "app/editing/BouquetCommands.h"

#include "settings/Unit_lib.h"

#include <algorithm>
#include <cstdio>
#include <set>

// These hold elements removed by DeleteBouquet until PasteCutElements moves them back; one buffer
// serves both bouquet kinds.
ARR_ENIG_PR CutProviders;
ARR_ENIG_UB CutBouquets;

namespace {

std::int32_t Clamp(std::int32_t value, std::size_t size)
{
    // Limits an insert position to 0..size, where size itself means append: 7 with five elements
    // gives 5, and -2 gives 0.
    if (value < 0)
        return 0;
    return static_cast<std::size_t>(value) > size ? static_cast<std::int32_t>(size) : value;
}

bool IsService(const TY_TEXT_TRIPLE& e) { return e[0] == UB_ENTRY_SERVICE; }

void Recount(TY_ENIG_UB& ub)
{
    // Only service entries count, so markers and kept entries leave ServiceCount unchanged.
    ub.ServiceCount = static_cast<std::int32_t>(std::count_if(ub.Entries.begin(), ub.Entries.end(), IsService));
}

bool ValidElement(TListKind kind, std::int32_t index) { return index >= 0 && index < ElementCount(kind); }

std::string Hex4(std::int32_t value)
{
    // Sixteen bytes hold any 32-bit value; a counter above FFFF gives more than four digits, e.g.
    // 65536 gives "10000".
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value));
    return text;
}

// The indexes in ascending order, each once, those outside 0..size-1 dropped.
std::vector<std::int32_t> SortedValid(const std::vector<std::int32_t>& indexes, std::size_t size)
{
    // For example, {3, 1, 3, 9} with size 5 gives {1, 3}.
    std::set<std::int32_t> s;
    for (std::int32_t i : indexes)
        if (i >= 0 && static_cast<std::size_t>(i) < size)
            s.insert(i);
    return {s.begin(), s.end()};
}

// Removes the elements at the (ascending, valid) indexes in one pass.
template <typename T>
void RemoveAt(std::vector<T>& v, const std::vector<std::int32_t>& sorted)
{
    if (sorted.empty())
        return;
    // Elements before the first index never move, so the pass starts there, and out trails i by
    // the removals seen so far; with five elements and {1, 3}, elements 0, 2 and 4 remain.
    std::size_t out = static_cast<std::size_t>(sorted.front());
    std::size_t next = 0;
    for (std::size_t i = out; i < v.size(); ++i) {
        if (next < sorted.size() && static_cast<std::size_t>(sorted[next]) == i) {
            ++next;
            continue;
        }
        if (out != i)
            v[out] = std::move(v[i]);
        ++out;
    }
    v.resize(out);
}

std::size_t EntryCount(TListKind kind, std::int32_t listIndex)
{
    // The caller must already have checked listIndex with ValidElement.
    const auto at = static_cast<std::size_t>(listIndex);
    return kind == TListKind::Providers ? LoadedSet.Providers[at].Members.size()
                                        : BouquetArray(kind)[at].Entries.size();
}

} // namespace

void EmptyCutBuffers()
{
    CutProviders.clear();
    CutBouquets.clear();
}

// Only the provider buffer is emptied; cut bouquets survive a change of list.
void ListChoiceChanged() { CutProviders.clear(); }

bool HasCutElements(TListKind kind)
{
    return kind == TListKind::Providers ? !CutProviders.empty() : !CutBouquets.empty();
}

bool TypeListPasteActs(TListKind shown, bool clipboardBlock, bool listRows)
{
    // Cut elements of the shown kind come first. A clipboard block is pasted only when both cut
    // buffers are empty, so cut bouquets stop a clipboard paste while providers are shown.
    if (HasCutElements(shown))
        return true;
    return CutProviders.empty() && CutBouquets.empty() && clipboardBlock && listRows;
}

ARR_ENIG_UB& BouquetArray(TListKind kind)
{
    return kind == TListKind::TvBouquets ? LoadedSet.TvBouquets : LoadedSet.RadioBouquets;
}

std::int32_t ElementCount(TListKind kind)
{
    return static_cast<std::int32_t>(kind == TListKind::Providers ? LoadedSet.Providers.size()
                                                                  : BouquetArray(kind).size());
}

std::int32_t InsertUB(TListKind kind, std::int32_t position, const std::string& name)
{
    // The position is clamped so any value inserts, and the index actually used is returned.
    const std::int32_t at = Clamp(position, static_cast<std::size_t>(ElementCount(kind)));
    if (kind == TListKind::Providers) {
        TY_ENIG_PR pr;
        pr.Name = name;
        // Providers take a numeric id from ProviderCounter; bouquets take a hex FileId from their
        // own kind's counter, e.g. 10 gives "000A".
        pr.Id = LoadedSet.ProviderCounter++;
        LoadedSet.Providers.insert(LoadedSet.Providers.begin() + at, std::move(pr));
    } else {
        std::int32_t& counter =
            kind == TListKind::TvBouquets ? LoadedSet.TvBouquetCounter : LoadedSet.RadioBouquetCounter;
        TY_ENIG_UB ub;
        ub.Name = name;
        ub.FileId = Hex4(counter++);
        ARR_ENIG_UB& ubs = BouquetArray(kind);
        ubs.insert(ubs.begin() + at, std::move(ub));
    }
    LoadedSet.Modified = true;
    return at;
}

void DelFromTypeList(TListKind kind, const std::vector<std::int32_t>& sorted)
{
    // sorted must be ascending, unique and in range, as SortedValid gives it.
    if (kind == TListKind::Providers)
        RemoveAt(LoadedSet.Providers, sorted);
    else
        RemoveAt(BouquetArray(kind), sorted);
}

void DelFromDetails(TListKind kind, std::int32_t listIndex, const std::vector<std::int32_t>& sorted)
{
    if (!ValidElement(kind, listIndex))
        return;
    const auto at = static_cast<std::size_t>(listIndex);
    if (kind == TListKind::Providers) {
        RemoveAt(LoadedSet.Providers[at].Members, sorted);
    } else {
        RemoveAt(BouquetArray(kind)[at].Entries, sorted);
        // ServiceCount is recomputed after the bouquet's entries shrink.
        Recount(BouquetArray(kind)[at]);
    }
}

std::size_t DeleteBouquet(TListKind kind, const std::vector<std::int32_t>& indexes)
{
    const auto size = static_cast<std::size_t>(ElementCount(kind));
    std::vector<bool> taken(size, false);
    // Only this kind's buffer is replaced; the other kind's cut elements stay.
    if (kind == TListKind::Providers)
        CutProviders.clear();
    else
        CutBouquets.clear();
    // Copies go into the buffer in the order given, each index once: {4, 1, 4} cuts element 4 and
    // then 1, so a paste restores that order, while the removal itself runs in sorted order.
    for (std::int32_t i : indexes) {
        if (i < 0 || static_cast<std::size_t>(i) >= size || taken[static_cast<std::size_t>(i)])
            continue;
        taken[static_cast<std::size_t>(i)] = true;
        if (kind == TListKind::Providers)
            CutProviders.push_back(LoadedSet.Providers[static_cast<std::size_t>(i)]);
        else
            CutBouquets.push_back(BouquetArray(kind)[static_cast<std::size_t>(i)]);
    }
    const std::vector<std::int32_t> sorted = SortedValid(indexes, size);
    DelFromTypeList(kind, sorted);
    if (!sorted.empty())
        LoadedSet.Modified = true;
    return sorted.size();
}

std::int32_t PasteCutElements(TListKind kind, std::int32_t position)
{
    if (!HasCutElements(kind))
        return -1;
    std::int32_t at = 0;
    // Providers always go to the end, whatever the position; bouquets go to the clamped position.
    // The returned index is that of the first pasted element.
    if (kind == TListKind::Providers) {
        at = static_cast<std::int32_t>(LoadedSet.Providers.size());
        LoadedSet.Providers.insert(LoadedSet.Providers.end(), std::make_move_iterator(CutProviders.begin()),
                         std::make_move_iterator(CutProviders.end()));
        // The buffer is emptied, so cut elements paste only once.
        CutProviders.clear();
    } else {
        ARR_ENIG_UB& ubs = BouquetArray(kind);
        at = Clamp(position, ubs.size());
        ubs.insert(ubs.begin() + at, std::make_move_iterator(CutBouquets.begin()),
                   std::make_move_iterator(CutBouquets.end()));
        CutBouquets.clear();
    }
    LoadedSet.Modified = true;
    return at;
}

bool RenameElement(TListKind kind, std::int32_t index, const std::string& name)
{
    if (name.empty() || !ValidElement(kind, index))
        return false;
    const auto at = static_cast<std::size_t>(index);
    (kind == TListKind::Providers ? LoadedSet.Providers[at].Name : BouquetArray(kind)[at].Name) = name;
    LoadedSet.Modified = true;
    return true;
}

std::size_t RemoveEmptyElements(TListKind kind)
{
    // A bouquet that holds only markers is not empty and stays.
    const std::size_t removed =
        kind == TListKind::Providers
            ? std::erase_if(LoadedSet.Providers, [](const TY_ENIG_PR& pr) { return pr.Members.empty(); })
            : std::erase_if(BouquetArray(kind), [](const TY_ENIG_UB& ub) { return ub.Entries.empty(); });
    if (removed > 0)
        LoadedSet.Modified = true;
    return removed;
}

bool InsertIntoDetails(TListKind kind, std::int32_t listIndex, std::int32_t position, const std::string& entryKind,
                       const std::string& value)
{
    // Gives true only when exactly one entry went in, so a non-service entry offered to a provider
    // gives false.
    return InsertEntries(kind, listIndex, position, {{entryKind, value}}) == 1;
}

std::size_t InsertEntries(TListKind kind, std::int32_t listIndex, std::int32_t position,
                          const ARR_ARR_OF_STRING& entries)
{
    if (!ValidElement(kind, listIndex) || entries.empty())
        return 0;
    const auto at = static_cast<std::size_t>(listIndex);
    std::size_t inserted = 0;
    if (kind == TListKind::Providers) {
        // A provider holds service numbers only: markers and anything that
        // is no number have no place in it.
        ARR_OF_INTEGER members;
        // {"service","12"} adds member 12, while a marker or {"service","x"} is dropped.
        for (const auto& e : entries) {
            std::int32_t number = 0;
            if (e.size() >= 2 && e[0] == UB_ENTRY_SERVICE && TryParseInt(e[1], number))
                members.push_back(number);
        }
        ARR_OF_INTEGER& dst = LoadedSet.Providers[at].Members;
        dst.insert(dst.begin() + Clamp(position, dst.size()), members.begin(), members.end());
        inserted = members.size();
    } else {
        ARR_ARR_OF_STRING add;
        add.reserve(entries.size());
        // The entries of the three known kinds with at least two fields are kept, in their given
        // order, at the clamped position.
        for (const auto& e : entries) {
            if (e.size() < 2 || (e[0] != UB_ENTRY_SERVICE && e[0] != UB_ENTRY_MARKER && e[0] != UB_ENTRY_KEPT))
                continue;
            add.push_back(e);
        }
        TY_ENIG_UB& ub = BouquetArray(kind)[at];
        ub.Entries.insert(ub.Entries.begin() + Clamp(position, ub.Entries.size()), std::make_move_iterator(add.begin()),
                          std::make_move_iterator(add.end()));
        Recount(ub);
        inserted = add.size();
    }
    if (inserted > 0)
        LoadedSet.Modified = true;
    return inserted;
}

std::size_t RemoveFromDetails(TListKind kind, std::int32_t listIndex, const std::vector<std::int32_t>& entryIndexes)
{
    if (!ValidElement(kind, listIndex))
        return 0;
    // Indexes are sorted, deduplicated and filtered before removal, so the count returned matches
    // what was removed.
    const std::vector<std::int32_t> sorted = SortedValid(entryIndexes, EntryCount(kind, listIndex));
    DelFromDetails(kind, listIndex, sorted);
    if (!sorted.empty())
        LoadedSet.Modified = true;
    return sorted.size();
}

ARR_ARR_OF_STRING TakeEntries(TListKind kind, std::int32_t listIndex, const std::vector<std::int32_t>& entryIndexes)
{
    ARR_ARR_OF_STRING out;
    if (!ValidElement(kind, listIndex))
        return out;
    const auto at = static_cast<std::size_t>(listIndex);
    const std::size_t count = EntryCount(kind, listIndex);
    // Entries come back in the order of entryIndexes, duplicates included; a provider member
    // becomes a service triple with an empty third field.
    for (std::int32_t e : entryIndexes) {
        if (e < 0 || static_cast<std::size_t>(e) >= count)
            continue;
        const auto ei = static_cast<std::size_t>(e);
        if (kind == TListKind::Providers) {
            out.push_back({UB_ENTRY_SERVICE, std::to_string(LoadedSet.Providers[at].Members[ei]), std::string()});
        } else {
            out.push_back(BouquetArray(kind)[at].Entries[ei]);
        }
    }
    return out;
}

bool RenameEntry(TListKind kind, std::int32_t listIndex, std::int32_t entryIndex, const std::string& answer)
{
    if (answer.empty() || kind == TListKind::Providers || !ValidElement(kind, listIndex))
        return false;
    ARR_ARR_OF_STRING& entries = BouquetArray(kind)[static_cast<std::size_t>(listIndex)].Entries;
    if (entryIndex < 0 || static_cast<std::size_t>(entryIndex) >= entries.size())
        return false;
    TY_TEXT_TRIPLE& entry = entries[static_cast<std::size_t>(entryIndex)];
    if (entry[0] == UB_ENTRY_MARKER) {
        entry[1] = answer;
    } else if (entry[0] == UB_ENTRY_KEPT) {
        entry[2] = answer; // its description: the reference stays as the receiver needs it
    } else {
        std::int32_t number = 0;
        // A service entry keeps its own name only when it differs from the service's name, so
        // answering "ABC" for a service named "ABC" clears the override. An unknown service stores
        // the answer.
        const std::int32_t i = TryParseInt(entry[1], number) ? FindServiceIndexById(number) : -1;
        const bool sameAsService = i >= 0 && LoadedSet.Services[static_cast<std::size_t>(i)].Name == answer;
        entry[2] = sameAsService ? std::string() : answer;
    }
    LoadedSet.Modified = true;
    return true;
}

std::int32_t DropRowAfterRemoval(std::int32_t rowUnderMouse, const std::vector<std::int32_t>& movedRows)
{
    // Counts the distinct moved rows above the drop row, since removing them shifts it up: row 5
    // with moved rows {1, 3, 7} gives 3.
    const std::int32_t row = rowUnderMouse < 0 ? 0 : rowUnderMouse;
    std::set<std::int32_t> above;
    for (std::int32_t r : movedRows)
        if (r >= 0 && r < row)
            above.insert(r);
    return row - static_cast<std::int32_t>(above.size());
}

std::int32_t MoveEntries(TListKind kind, std::int32_t listIndex, const std::vector<std::int32_t>& entryIndexes,
                         std::int32_t targetRow)
{
    if (!ValidElement(kind, listIndex))
        return -1;
    const std::vector<std::int32_t> sorted = SortedValid(entryIndexes, EntryCount(kind, listIndex));
    // Entries are copied before removal, since their indexes no longer hold them afterwards; the
    // drop row is then adjusted and clamped to the shrunken list.
    const ARR_ARR_OF_STRING moved = TakeEntries(kind, listIndex, sorted);
    RemoveFromDetails(kind, listIndex, sorted);
    const std::int32_t at = Clamp(DropRowAfterRemoval(targetRow, sorted), EntryCount(kind, listIndex));
    InsertEntries(kind, listIndex, at, moved);
    return at;
}

std::size_t MoveEntriesToElement(TListKind kind, std::int32_t fromIndex, const std::vector<std::int32_t>& entryIndexes,
                                 std::int32_t toIndex)
{
    if (!ValidElement(kind, fromIndex) || !ValidElement(kind, toIndex))
        return 0;
    const std::vector<std::int32_t> sorted = SortedValid(entryIndexes, EntryCount(kind, fromIndex));
    const ARR_ARR_OF_STRING moved = TakeEntries(kind, fromIndex, sorted);
    RemoveFromDetails(kind, fromIndex, sorted);
    // Moved entries go to the top of the target element; the count inserted there is returned.
    return InsertEntries(kind, toIndex, 0, moved);
}

std::int32_t MoveElements(TListKind kind, const std::vector<std::int32_t>& indexes, std::int32_t targetRow)
{
    const std::vector<std::int32_t> sorted = SortedValid(indexes, static_cast<std::size_t>(ElementCount(kind)));
    if (sorted.empty())
        return -1;
    const std::int32_t at = DropRowAfterRemoval(targetRow, sorted);
    // The move goes through the cut buffer, so it replaces this kind's cut elements, and providers
    // land at the end because PasteCutElements ignores the position for them.
    DeleteBouquet(kind, sorted);
    const std::int32_t first = PasteCutElements(kind, at);
    return first;
}
