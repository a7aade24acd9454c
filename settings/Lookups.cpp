/*
 * Maps transponder keys, service keys and service numbers to array positions, either by a scan
 * from the front or through indexes built once over an array. TTpKeyIndex packs 16-character keys
 * into 64-bit numbers kept in an open-addressing table of positions, and puts any other key in a
 * string map. The two service indexes are plain hash maps. Every index keeps the first position of
 * a repeated key, so it gives the same answer as the scan. The other helpers read the global
 * LoadedSet or a passed array to resolve view cells, format a transponder line and count services.
 */
#include "settings/Lookups.h"
#include "settings/Fields.h"
#include "settings/HexDigits.h"
#include "settings/NameTables.h"
#include "settings/Unit_lib.h"

// Succeeds only for exactly 16 characters whose two halves both pack through PackEight. The first
// half becomes the high 32 bits. On failure `packed` is not written.
bool TTpKeyIndex::Pack(std::string_view key, std::uint64_t& packed)
{
    std::uint32_t high = 0, low = 0;
    if (key.size() != 16 || !PackEight(key.data(), high) || !PackEight(key.data() + 8, low))
        return false;
    packed = std::uint64_t{high} << 32 | low;
    return true;
}

namespace {
// Folds the high bits into the low ones before masking, so keys that differ only in their top half
// still reach different slots. `mask` must be a power of two less one.
std::size_t HomeOf(std::uint64_t key, std::size_t mask)
{
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & mask;
}
} // namespace

void TTpKeyIndex::Build(const ARR_ENIG_TP& arr)
{
    map_.clear();
    std::size_t capacity = 16;
    // Capacity is the smallest power of two, starting from 16, that is at least twice the count.
    // For example, 1000 transponders give 2048 slots. The table stays at most half full, so every
    // probe meets an empty slot.
    while (capacity < arr.size() * 2)
        capacity <<= 1;
    slots_.assign(capacity, -1);
    mask_ = capacity - 1;
    // Entries default to index -1, which stays for duplicates and unpackable keys. The
    // two-argument FindPacked relies on this to skip them.
    byIndex_.assign(arr.size(), Slot{});
    for (std::size_t i = 0; i < arr.size(); ++i) {
        std::uint64_t key = 0;
        if (!Pack(arr[i].Key, key)) {
            map_.try_emplace(arr[i].Key, static_cast<std::int32_t>(i)); // keeps the first
            continue;
        }
        // Linear probing steps to the next slot, wrapping through the mask, until an empty slot
        // takes the position or a slot already holds the same packed key.
        for (std::size_t at = HomeOf(key, mask_);; at = (at + 1) & mask_) {
            std::int32_t& slot = slots_[at];
            if (slot < 0) {
                slot = static_cast<std::int32_t>(i);
                byIndex_[i] = {key, static_cast<std::int32_t>(i)};
                break;
            }
            if (byIndex_[static_cast<std::size_t>(slot)].key == key)
                break; // keeps the first
        }
    }
}

std::int32_t TTpKeyIndex::Find(std::string_view key) const
{
    std::uint64_t packed = 0;
    // Build puts a key that packs into the table, never into map_, so only unpackable text needs
    // the map. An empty map answers -1 without hashing.
    if (!Pack(key, packed)) {
        if (map_.empty())
            return -1;
        auto it = map_.find(key);
        return it == map_.end() ? -1 : it->second;
    }
    return FindPacked(packed);
}

std::int32_t TTpKeyIndex::FindPacked(std::uint64_t packed) const
{
    // A default-constructed index has no table; with mask_ 0 the probe would read slots_[0].
    if (slots_.empty())
        return -1;
    for (std::size_t at = HomeOf(packed, mask_);; at = (at + 1) & mask_) {
        const std::int32_t slot = slots_[at];
        // An empty slot ends the probe, because Build never leaves a gap inside a run.
        if (slot < 0)
            return -1;
        if (byIndex_[static_cast<std::size_t>(slot)].key == packed)
            return slot;
    }
}

void TChKeyIndex::Build(const ARR_ENIG_CH& arr)
{
    map_.clear();
    map_.reserve(arr.size());
    for (std::size_t i = 0; i < arr.size(); ++i)
        map_.try_emplace(arr[i].Key, static_cast<std::int32_t>(i));
}

std::int32_t TChKeyIndex::Find(std::string_view key) const
{
    auto it = map_.find(key);
    return it == map_.end() ? -1 : it->second;
}

void TChNumberIndex::Build(const ARR_ENIG_CH& arr)
{
    map_.clear();
    map_.reserve(arr.size());
    for (std::size_t i = 0; i < arr.size(); ++i)
        map_.try_emplace(arr[i].Number, static_cast<std::int32_t>(i));
}

std::int32_t TChNumberIndex::Find(std::int32_t number) const
{
    auto it = map_.find(number);
    return it == map_.end() ? -1 : it->second;
}

int FindServiceByKey(std::string_view key, const ARR_ENIG_CH& arr, std::int32_t& number)
{
    for (const auto& s : arr)
        if (s.Key == key) {
            number = s.Number;
            return 0;
        }
    return 1;
}

int FindServiceByKey(std::string_view key, const ARR_ENIG_CH& arr, const TChKeyIndex& index,
                     std::int32_t& number)
{
    const std::int32_t i = index.Find(key);
    // The range check returns 1 instead of reading past `arr` when the index was built over a
    // longer array.
    if (i < 0 || static_cast<std::size_t>(i) >= arr.size())
        return 1;
    number = arr[static_cast<std::size_t>(i)].Number;
    return 0;
}

int FindTransponderByKey(std::string_view key, const ARR_ENIG_TP& arr, std::int32_t& index)
{
    for (std::size_t i = 0; i < arr.size(); ++i)
        if (arr[i].Key == key) {
            index = static_cast<std::int32_t>(i);
            return 0;
        }
    return 1;
}

int FindTransponderByKey(std::string_view key, const TTpKeyIndex& tpIndex, std::int32_t& index)
{
    const std::int32_t i = tpIndex.Find(key);
    if (i < 0)
        return 1;
    index = i;
    return 0;
}

std::int32_t FindServiceIndexById(std::int32_t number)
{
    for (std::size_t i = 0; i < LoadedSet.Services.size(); ++i)
        if (LoadedSet.Services[i].Number == number)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t FindServiceIndexById(std::int32_t number, const TChNumberIndex& index)
{
    return index.Find(number);
}

std::int32_t ServiceIndexOfCell(TListKind kind, std::int32_t row, std::int32_t column)
{
    if (row < 0 || column < 0)
        return -1;
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    if (kind == TListKind::Providers) {
        if (r >= LoadedSet.Providers.size() || c >= LoadedSet.Providers[r].Members.size())
            return -1;
        return FindServiceIndexById(LoadedSet.Providers[r].Members[c]);
    }
    // Any kind other than Providers reads a user bouquet list: TV for TvBouquets, radio otherwise.
    const ARR_ENIG_UB& bouquets = kind == TListKind::TvBouquets ? LoadedSet.TvBouquets : LoadedSet.RadioBouquets;
    if (r >= bouquets.size() || c >= bouquets[r].Entries.size())
        return -1;
    const TY_TEXT_TRIPLE& entry = bouquets[r].Entries[c];
    std::int32_t number = 0;
    // Too short or unparsable entries give -1.
    if (entry.size() < 2 || !TryParseInt(entry[1], number))
        return -1;
    return FindServiceIndexById(number);
}

std::string TransponderSummary(std::int32_t tpIndex, const ARR_ENIG_TP& arr)
{
    if (tpIndex < 0 || static_cast<std::size_t>(tpIndex) >= arr.size())
        return {};
    const TY_ENIG_TP& tp = arr[static_cast<std::size_t>(tpIndex)];
    std::int32_t freq = 0, sr = 0;
    TryParseInt(Trim(tp.Frequency), freq);
    TryParseInt(Trim(tp.SymbolRate), sr);
    // Integer division truncates: a frequency of 11778500 gives 11778, and a symbol rate of
    // 27500000 gives 27500.
    std::string s = std::to_string(freq / 1000);
    // Only a satellite transponder has a polarisation; the same field of a
    // cable or terrestrial line holds other values.
    const bool noPolarisation = tp.Kind == "C" || tp.Kind == "T" || tp.Kind == "t";
    // Polarisation "0" shows as H; any other value shows as V.
    s += noPolarisation ? " " : tp.Polarisation == "0" ? "H " : "V ";
    s += std::to_string(sr / 1000);
    s += ' ';
    s += FecIndexToText(tp.Fec);
    return s;
}

bool TpHasChannel(std::int32_t tpIndex, const ARR_ENIG_CH& services)
{
    for (const auto& s : services)
        if (s.TpIndex == tpIndex)
            return true;
    return false;
}

bool TpHasChannel(std::int32_t tpIndex) { return TpHasChannel(tpIndex, LoadedSet.Services); }

std::int32_t CountServicesFromArray(const ARR_ENIG_CH& services, const ARR_ENIG_TP& transponders,
                                    std::int32_t typeFilter, const std::string& satFilter)
{
    std::int32_t count = 0;
    for (const auto& s : services) {
        const std::int32_t t = s.ServiceType;
        bool typeOk = true;
        switch (typeFilter) {
        case 1: typeOk = IsTvServiceType(t); break;
        case 2: typeOk = IsRadioServiceType(t); break;
        case 3: typeOk = IsDataServiceType(t); break;
        default: break;
        }
        if (!typeOk)
            continue;
        if (!satFilter.empty()) {
            // With a satellite filter, a service whose transponder index is out of range is left
            // uncounted; without a filter it counts.
            if (s.TpIndex < 0 || static_cast<std::size_t>(s.TpIndex) >= transponders.size() ||
                transponders[static_cast<std::size_t>(s.TpIndex)].Position != satFilter)
                continue;
        }
        ++count;
    }
    return count;
}

std::int32_t CountNoOfCha(const ARR_ENIG_UB& bouquets, std::int32_t selectedRow)
{
    std::int32_t base = 0;
    // Rows past the end are clamped, and a row of 0 or below gives 0. For example, counts 10, 5
    // and 7 with row 2 give 15.
    for (std::int32_t r = 0; r < selectedRow && static_cast<std::size_t>(r) < bouquets.size(); ++r)
        base += bouquets[static_cast<std::size_t>(r)].ServiceCount;
    return base;
}
