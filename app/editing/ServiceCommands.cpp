/*
 * Carries out the service commands on the loaded model. Deletion builds a number set once, sweeps
 * providers, TV and radio bouquets and the cut buffers in one pass each through SweepAll, then
 * erases the services. The lock, flag, capitalize and PID commands reach services through
 * ForEachService, which resolves numbers with one TChNumberIndex per call, and user-bouquet
 * entries through EntryServiceNumbers. Modified is raised only where a saved field is written.
 */
#include "app/editing/ServiceCommands.h"

#include "app/editing/BouquetCommands.h"
#include "settings/Fields.h"
#include "settings/FolderIO.h"
#include "settings/Unit_lib.h"

#include <algorithm>
#include <unordered_set>

namespace {

using TNumberSet = std::unordered_set<std::int32_t>;

// True for a service entry whose second field parses as a number in the set; markers and
// unparsable entries never match.
bool EntryNames(const TY_TEXT_TRIPLE& entry, const TNumberSet& numbers)
{
    std::int32_t number = 0;
    return entry.size() >= 2 && entry[0] == UB_ENTRY_SERVICE && TryParseInt(entry[1], number) &&
           numbers.count(number) != 0;
}

// Drops the references to `numbers` from one set of providers and bouquets;
// true when any went.
bool SweepReferences(ARR_ENIG_PR& providers, ARR_ENIG_UB& bouquets, const TNumberSet& numbers)
{
    // Providers hold bare service numbers; bouquets hold entries, whose ServiceCount is recounted
    // only when an entry went.
    bool changed = false;
    for (auto& pr : providers)
        changed |= std::erase_if(pr.Members, [&](std::int32_t n) { return numbers.count(n) != 0; }) > 0;
    for (auto& ub : bouquets) {
        if (std::erase_if(ub.Entries, [&](const TY_TEXT_TRIPLE& e) { return EntryNames(e, numbers); }) == 0)
            continue;
        changed = true;
        ub.ServiceCount = static_cast<std::int32_t>(std::count_if(
            ub.Entries.begin(), ub.Entries.end(),
            [](const TY_TEXT_TRIPLE& e) { return e[0] == UB_ENTRY_SERVICE; }));
    }
    return changed;
}

bool SweepAll(TLoadedSet& set, const TNumberSet& numbers)
{
    // Radio bouquets have no providers of their own, so an empty provider array stands in the
    // first argument.
    ARR_ENIG_PR noProviders;
    bool changed = SweepReferences(set.Providers, set.TvBouquets, numbers);
    changed |= SweepReferences(noProviders, set.RadioBouquets, numbers);
    // Cut elements may come back with a paste; they must not bring back
    // services deleted meanwhile. They are not saved, so Modified stays.
    SweepReferences(CutProviders, CutBouquets, numbers);
    return changed;
}

// Each selected service once, by array index (the first with its number).
template <typename Fn>
void ForEachService(const std::vector<std::int32_t>& numbers, Fn&& fn)
{
    // An empty selection returns before the index over all services is built.
    if (numbers.empty())
        return;
    const TChNumberIndex index(LoadedSet.Services);
    // Numbers with no service are passed over; fn runs once per number that is found.
    for (std::int32_t n : numbers) {
        const std::int32_t i = index.Find(n);
        if (i >= 0)
            fn(LoadedSet.Services[static_cast<std::size_t>(i)]);
    }
}

} // namespace

std::string FreeServiceId(std::int32_t tpIndex, std::int32_t type)
{
    // An index outside the transponder array gives the empty answer, as does a full range of ids.
    if (tpIndex < 0 || static_cast<std::size_t>(tpIndex) >= LoadedSet.Transponders.size())
        return {};
    // Hex digits compare in either case, as a receiver reads them.
    const std::string rest =
        ToUpperAscii(LoadedSet.Transponders[static_cast<std::size_t>(tpIndex)].Key) + std::to_string(type);
    // Keys are gathered upper-cased and only those ending in transponder key plus type, so the
    // loop below tests exact keys; e.g. with rest "ABC1" and keys "0000abc1" and "0001ABC1" taken,
    // the answer is "0002".
    std::unordered_set<std::string> taken;
    for (const auto& s : LoadedSet.Services) {
        std::string key = ToUpperAscii(s.Key);
        if (key.ends_with(rest))
            taken.insert(std::move(key));
    }
    // Tries all 65536 ids in ascending order, so the lowest free one wins.
    for (std::uint32_t sid = 0; sid <= 0xFFFF; ++sid) {
        std::string id = HexUpper(sid, 4);
        if (!taken.contains(id + rest))
            return id;
    }
    return {};
}

std::int32_t AppendNewService()
{
    if (LoadedSet.Transponders.empty())
        return -1;
    // A reference another service has would make the two one service to a
    // receiver (and the second insert would give the first one's).
    const std::string sid = FreeServiceId(0, 1);
    // No free id on transponder 0 means no service is made.
    if (sid.empty())
        return -1;
    TY_ENIG_CH ch;
    // The number comes from ServiceCounter, which is advanced so the next new service gets a fresh
    // one.
    ch.Number = LoadedSet.ServiceCounter++;
    ch.Sid = sid;
    ch.TpIndex = 0;
    ch.ServiceType = 1;
    // Key is service id, then transponder key, then the type digit, the same form FreeServiceId
    // tested against.
    ch.Key = sid + std::string(LoadedSet.Transponders[0].Key.view()) + "1";
    ch.Provider = NewServiceProvider;
    ch.Name = NewServiceName;
    LoadedSet.Services.push_back(std::move(ch));
    LoadedSet.Modified = true;
    return LoadedSet.Services.back().Number;
}

std::size_t DeleteServices(const std::vector<std::int32_t>& numbers) { return DeleteServices(LoadedSet, numbers); }

std::size_t DeleteServices(TLoadedSet& set, const std::vector<std::int32_t>& numbers)
{
    if (numbers.empty())
        return 0;
    // The set makes each membership test constant time and folds duplicate numbers into one.
    const TNumberSet gone(numbers.begin(), numbers.end());
    // References go first; the services themselves are erased afterwards from the same number set.
    const bool references = SweepAll(set, gone);
    const std::size_t removed =
        std::erase_if(set.Services, [&](const TY_ENIG_CH& ch) { return gone.count(ch.Number) != 0; });
    // Modified is raised when services went or when only references went (e.g. a number whose
    // service was already gone but still sat in a bouquet).
    if (removed > 0 || references)
        set.Modified = true;
    return removed;
}

void RemoveFromBouquets(const std::vector<std::int32_t>& numbers)
{
    if (numbers.empty())
        return;
    // Only a reference actually removed from the set's providers or bouquets marks the model
    // changed; cut-buffer sweeps do not count.
    if (SweepAll(LoadedSet, TNumberSet(numbers.begin(), numbers.end())))
        LoadedSet.Modified = true;
}

void DelCh(std::int32_t number)
{
    // Removes only the first service with this number and leaves its provider and bouquet
    // references in place.
    const auto it = std::find_if(LoadedSet.Services.begin(), LoadedSet.Services.end(),
                                 [number](const TY_ENIG_CH& ch) { return ch.Number == number; });
    if (it == LoadedSet.Services.end())
        return;
    LoadedSet.Services.erase(it);
    LoadedSet.Modified = true;
}

void DelFromBouquets(std::int32_t number) { RemoveFromBouquets({number}); }

std::size_t DeleteSatellite(const std::string& position)
{
    const std::size_t tpCount = LoadedSet.Transponders.size();
    // One flag per transponder, so the later tests need no string compare.
    std::vector<bool> atPosition(tpCount, false);
    for (std::size_t i = 0; i < tpCount; ++i)
        atPosition[i] = LoadedSet.Transponders[i].Position == position;

    // Services with a TpIndex outside the array are never chosen, whatever their position.
    std::vector<std::int32_t> numbers;
    for (const auto& ch : LoadedSet.Services)
        if (ch.TpIndex >= 0 && static_cast<std::size_t>(ch.TpIndex) < tpCount &&
            atPosition[static_cast<std::size_t>(ch.TpIndex)])
            numbers.push_back(ch.Number);
    const std::size_t removed = DeleteServices(numbers);

    // Old index -> new index of each kept transponder.
    std::vector<std::int32_t> newIndex(tpCount, -1);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tpCount; ++i)
        if (!atPosition[i]) {
            newIndex[i] = static_cast<std::int32_t>(kept);
            // Compaction in place keeps the kept transponders in their old order.
            if (kept != i)
                LoadedSet.Transponders[kept] = std::move(LoadedSet.Transponders[i]);
            ++kept;
        }
    // With no transponder at that position nothing shifts, so no TpIndex needs remapping.
    if (kept == tpCount)
        return removed;
    LoadedSet.Transponders.resize(kept);
    // Services that pointed at deleted transponders were already erased above, so every remaining
    // in-range TpIndex maps to a kept slot.
    for (auto& ch : LoadedSet.Services)
        if (ch.TpIndex >= 0 && static_cast<std::size_t>(ch.TpIndex) < tpCount)
            ch.TpIndex = newIndex[static_cast<std::size_t>(ch.TpIndex)];
    LoadedSet.Modified = true;
    return removed;
}

TCommandTarget LockItemTarget(const std::string& itemName)
{
    // Upper-casing first makes "ty_" and "TY_" pick the same target.
    const std::string name = ToUpperAscii(itemName);
    if (name.starts_with("TY_"))
        return TCommandTarget::List;
    if (name.starts_with("DET_"))
        return TCommandTarget::Entries;
    return TCommandTarget::Services;
}

TCommandTarget FlagItemTarget(const std::string& itemName)
{
    // The prefix has no underscore, so "DETT_..." names count as entries too.
    return ToUpperAscii(itemName).starts_with("DET") ? TCommandTarget::Entries : TCommandTarget::Services;
}

TCommandTarget ItemTargetByPrefix(const std::string& itemName)
{
    // Lower-cased, so "POP_TY_" and "pop_ty_" behave alike.
    const std::string name = ToLowerAscii(itemName);
    if (name.starts_with("pop_ty_"))
        return TCommandTarget::List;
    if (name.starts_with("pop_det_"))
        return TCommandTarget::Entries;
    return TCommandTarget::Services;
}

void SetServiceLock(const std::vector<std::int32_t>& numbers, TLockList list, std::int32_t value)
{
    ForEachService(numbers, [&](TY_ENIG_CH& ch) {
        (list == TLockList::Black ? ch.Black : ch.White) = value;
        LoadedSet.Modified = true;
    });
}

void SetListLock(TListKind kind, const std::vector<std::int32_t>& indexes, TLockList list, std::int32_t value)
{
    for (std::int32_t i : indexes) {
        // Indexes outside the element count of `kind` are skipped without effect.
        if (i < 0 || i >= ElementCount(kind))
            continue;
        const auto at = static_cast<std::size_t>(i);
        if (kind == TListKind::Providers)
            (list == TLockList::Black ? LoadedSet.Providers[at].Black : LoadedSet.Providers[at].White) = value;
        else
            (list == TLockList::Black ? BouquetArray(kind)[at].Black : BouquetArray(kind)[at].White) = value;
        // Modified is raised for each valid index, even when the value was already set.
        LoadedSet.Modified = true;
    }
}

void SetServiceFlag(const std::vector<std::int32_t>& numbers, std::int32_t bit, bool on)
{
    ForEachService(numbers, [&](TY_ENIG_CH& ch) {
        // E.g. Flags 1 with bit 4 on gives 5; off again gives 1; other bits stay.
        ch.Flags = on ? (ch.Flags | bit) : (ch.Flags & ~bit);
        LoadedSet.Modified = true;
    });
}

std::vector<std::int32_t> EntryServiceNumbers(TListKind kind, std::int32_t listIndex,
                                              const std::vector<std::int32_t>& entryIndexes)
{
    std::vector<std::int32_t> numbers;
    // A list index out of range gives no numbers at all.
    if (listIndex < 0 || listIndex >= ElementCount(kind))
        return numbers;
    const auto at = static_cast<std::size_t>(listIndex);
    for (std::int32_t e : entryIndexes) {
        if (e < 0)
            continue;
        const auto ei = static_cast<std::size_t>(e);
        // Provider members are service numbers already; bouquet entries have to be parsed.
        if (kind == TListKind::Providers) {
            if (ei < LoadedSet.Providers[at].Members.size())
                numbers.push_back(LoadedSet.Providers[at].Members[ei]);
            continue;
        }
        const ARR_ENIG_UB& ubs = BouquetArray(kind);
        if (ei >= ubs[at].Entries.size())
            continue;
        const TY_TEXT_TRIPLE& entry = ubs[at].Entries[ei];
        std::int32_t number = 0;
        // The number is not checked against Services here; ForEachService drops numbers no service
        // has.
        if (entry.size() >= 2 && entry[0] == UB_ENTRY_SERVICE && TryParseInt(entry[1], number))
            numbers.push_back(number);
    }
    return numbers;
}

void AddNewFlag() { MarkNewServices(LoadedSet.NewChannels); }

bool RemoveNewFlag(std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= LoadedSet.Services.size())
        return false;
    TY_ENIG_CH& ch = LoadedSet.Services[static_cast<std::size_t>(index)];
    // A service without the NEW bit answers false and is left as it is.
    if ((ch.Flags & FLAG_NEW) == 0)
        return false;
    ch.Flags &= 0x7F;
    // Modified is not touched: the NEW mark is not saved.
    return true;
}

void CapitalizeServices(const std::vector<std::int32_t>& numbers)
{
    ForEachService(numbers, [](TY_ENIG_CH& ch) {
        TitleCase(ch.Name);
        LoadedSet.Modified = true;
    });
}

void CapitalizeList(TListKind kind, const std::vector<std::int32_t>& indexes)
{
    for (std::int32_t i : indexes) {
        if (i < 0 || i >= ElementCount(kind))
            continue;
        const auto at = static_cast<std::size_t>(i);
        TitleCase(kind == TListKind::Providers ? LoadedSet.Providers[at].Name : BouquetArray(kind)[at].Name);
        LoadedSet.Modified = true;
    }
}

void CapitalizeEntries(TListKind kind, std::int32_t listIndex, const std::vector<std::int32_t>& entryIndexes)
{
    // Services behind the entries are capitalized for providers and bouquets alike; markers follow
    // only for bouquets.
    CapitalizeServices(EntryServiceNumbers(kind, listIndex, entryIndexes));
    if (kind == TListKind::Providers || listIndex < 0 || listIndex >= ElementCount(kind))
        return;
    ARR_ARR_OF_STRING& entries = BouquetArray(kind)[static_cast<std::size_t>(listIndex)].Entries;
    for (std::int32_t e : entryIndexes) {
        if (e < 0 || static_cast<std::size_t>(e) >= entries.size())
            continue;
        TY_TEXT_TRIPLE& entry = entries[static_cast<std::size_t>(e)];
        // Only marker texts are changed here; service entries were handled through their services
        // above.
        if (entry.size() >= 2 && entry[0] == UB_ENTRY_MARKER) {
            TitleCase(entry[1]);
            LoadedSet.Modified = true;
        }
    }
}

void ClearPids(const std::vector<std::int32_t>& numbers)
{
    ForEachService(numbers, [](TY_ENIG_CH& ch) {
        // Only these three PID slots are overwritten.
        for (int k : {PID_VIDEO, PID_AUDIO, PID_PCR})
            ch.Pids[static_cast<std::size_t>(k)] = "0000";
        LoadedSet.Modified = true;
    });
}
