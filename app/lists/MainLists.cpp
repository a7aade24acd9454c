/*
 * Builds the rows, filters and sort orders behind the main window's lists: services filtered by
 * type and satellite position, providers and bouquets with their lock images, and the entries of
 * one provider or bouquet. Services point into the transponder array through TpIndex, and every
 * TpIndex lookup written here checks the index first, so a broken link gives an empty position
 * instead of a read past the array. Bouquet entries get running numbers: TBouquetNumbering counts
 * the numbers taken by earlier bouquets and by nested sub-bouquets, and BouquetDetailRows adds
 * them to a base.
 */
#include "app/lists/MainLists.h"

#include "grid/CellSort.h"
#include "platform/SameText.h"
#include "settings/BouquetFiles.h"
#include "settings/Fields.h"
#include "settings/NameTables.h"
#include "settings/Unit_lib.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace {

// The key under which a position text sorts: its direction letter first, so
// that all east positions come before all west ones, then the digits. Every
// text that is no satellite position sorts as "Terrestrial" does.
std::string SatSortKey(const std::string& p)
{
    // A position looks like "019.2E": five characters and then a direction letter. For example
    // "019.2E" becomes the key "E019.2". A shorter text, or one without a dot, is not a position.
    if (p.size() >= 6 && p.find('.') != std::string::npos)
        return std::string(1, p[5]) + p.substr(0, 5);
    // Every text that is not a position shares this one key, so SatFilterItems keeps at most one
    // of them and turns it into the single Terrestrial item.
    return "rTerre";
}

// The grids' own case-blind order, so a list sorted here reads as the grid
// would sort it.
bool LessNoCase(const std::string& a, const std::string& b)
{
    return cellsort::CompareCodeUnitsFolded(a, b) < 0;
}

// The empty position that ServicePosition returns by reference for a service without a valid
// transponder. Having one shared object lets that function return a reference in every case.
const decltype(TY_ENIG_TP::Position) EmptyPosition;

} // namespace

bool TypeFilterPasses(std::int32_t t, int typeIndex)
{
    // Index 0 lets every type through, and 1 to 3 pick TV, radio and data services. Any other
    // index lets nothing through.
    switch (typeIndex) {
    case 0:
        return true;
    case 1:
        return IsTvServiceType(t);
    case 2:
        return IsRadioServiceType(t);
    case 3:
        return IsDataServiceType(t);
    default:
        return false;
    }
}

std::vector<std::string> SatFilterItems(const ARR_ENIG_CH& services, const ARR_ENIG_TP& transponders)
{
    std::vector<std::string> keys;
    // seenPositions holds the position texts already met, and keys holds their distinct sort keys.
    // Several texts without a dot can share one key.
    std::vector<std::string> seenPositions;
    // A transponder's position is looked at once, for its first service:
    // a set has far more services than transponders.
    std::vector<char> seenTransponders(transponders.size(), 0);
    for (const auto& s : services) {
        // A service whose TpIndex is out of range is not marked here. It falls through to the
        // check below, which drops it because its position is the shared empty one.
        if (s.TpIndex >= 0 && static_cast<std::size_t>(s.TpIndex) < transponders.size()) {
            if (seenTransponders[static_cast<std::size_t>(s.TpIndex)])
                continue;
            seenTransponders[static_cast<std::size_t>(s.TpIndex)] = 1;
        }
        const std::string& p = ServicePosition(s, transponders);
        if (p.empty() && (s.TpIndex < 0 || static_cast<std::size_t>(s.TpIndex) >= transponders.size()))
            continue;
        if (std::find(seenPositions.begin(), seenPositions.end(), p) != seenPositions.end())
            continue;
        seenPositions.push_back(p);
        const std::string key = SatSortKey(p);
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    // Keys are compared in upper case, so "E..." keys come first, then the shared "rTerre" key,
    // then the "W..." keys. As a result the Terrestrial item lands between the east and the west
    // positions.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return ToUpperAscii(a) < ToUpperAscii(b); });
    // Item 0 is always the all-satellites entry, which SatFilterPasses treats as no filter.
    std::vector<std::string> items{AllSatellitesItem};
    bool terrestrial = false;
    for (const auto& k : keys) {
        if (k.find('.') != std::string::npos) {
            // The key is turned back into position text, so "E019.2" becomes "019.2E". The item
            // then equals the Position text that SatFilterPasses compares against.
            items.push_back(k.substr(1, 5) + k[0]);
        } else if (!terrestrial) {
            items.push_back(TerrestrialItem);
            terrestrial = true;
        }
    }
    return items;
}

bool SatFilterPasses(const std::string& position, int satIndex, const std::string& satItem)
{
    // Index 0 (all satellites) and -1 (nothing selected) pass every service. Any other item passes
    // only services whose position text equals it exactly.
    return satIndex <= 0 || position == satItem;
}

const decltype(TY_ENIG_TP::Position)& ServicePosition(const TY_ENIG_CH& s, const ARR_ENIG_TP& transponders)
{
    // The result is a reference into the transponder array, or the shared empty position, so a
    // caller that keeps it must not keep it longer than the array.
    if (s.TpIndex < 0 || static_cast<std::size_t>(s.TpIndex) >= transponders.size())
        return EmptyPosition;
    return transponders[static_cast<std::size_t>(s.TpIndex)].Position;
}

std::int32_t LockMark(std::int32_t black, std::int32_t white, TLockList list)
{
    // The result picks an image: TypeListRows adds it to ImgListUnlocked, so 0 gives that image
    // and 1 gives the one after it. With the white list, 1 means the White field is 0. Otherwise 1
    // means the Black field is nonzero.
    if (list == TLockList::White)
        return white == 0 ? 1 : 0;
    return black != 0 ? 1 : 0;
}

namespace {

std::int64_t NumberOf(std::string_view text)
{
    // Blanks at both ends are trimmed, then digits are read from the start and anything after them
    // is ignored, so "12 MHz" gives 12. Text that starts with no digit, or a value too large for
    // 64 bits, leaves n at -1.
    text = Trim(text);
    std::int64_t n = -1;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

// The code rate of each FEC index ("3/4" is 0.75); 0 for "Auto", "None" and
// the unnamed ones, which come first.
double FecRate(std::string_view fecIndex)
{
    // Built once, on the first call, from the first 16 FEC names. For example "3/4" gives 3.0 /
    // 4.0 = 0.75, and a name without a slash keeps 0.
    static const std::array<double, 16> rates = [] {
        std::array<double, 16> r{};
        for (std::size_t i = 0; i < r.size(); ++i) {
            const std::string& name = FecNames[i];
            const std::size_t slash = name.find('/');
            if (slash != std::string::npos)
                r[i] = std::stod(name.substr(0, slash)) / std::stod(name.substr(slash + 1));
        }
        return r;
    }();
    // Fec holds the index as text. An index that is not a number, or lies outside 0 to 15, counts
    // as rate 0.
    const std::int64_t i = NumberOf(fecIndex);
    return i >= 0 && i < 16 ? rates[static_cast<std::size_t>(i)] : 0;
}

template <typename T>
int Order(const T& a, const T& b)
{
    // Gives a three-way result (-1, 1 or 0) using operator< alone, so any type with < can be
    // compared.
    return a < b ? -1 : b < a ? 1 : 0;
}

} // namespace

namespace {

int SyntOrderOf(const TY_ENIG_TP& x, const TY_ENIG_TP& y)
{
    // The same object compares equal at once. Otherwise frequency, polarisation text, symbol rate
    // and FEC rate decide in turn. Numbers are compared as numbers, so "9750" sorts before
    // "10700".
    if (&x == &y)
        return 0;
    if (const int c = Order(NumberOf(x.Frequency), NumberOf(y.Frequency)))
        return c;
    if (const int c = Order(x.Polarisation.view(), y.Polarisation.view()))
        return c;
    if (const int c = Order(NumberOf(x.SymbolRate), NumberOf(y.SymbolRate)))
        return c;
    return Order(FecRate(x.Fec), FecRate(y.Fec));
}

} // namespace

int CompareSyntData(const TY_ENIG_CH& a, const TY_ENIG_CH& b, const ARR_ENIG_TP& transponders)
{
    const auto tpOf = [&](const TY_ENIG_CH& s) -> const TY_ENIG_TP* {
        return s.TpIndex >= 0 && static_cast<std::size_t>(s.TpIndex) < transponders.size()
                   ? &transponders[static_cast<std::size_t>(s.TpIndex)]
                   : nullptr;
    };
    const TY_ENIG_TP* x = tpOf(a);
    const TY_ENIG_TP* y = tpOf(b);
    // A service without a valid transponder sorts before one that has it, because false < true.
    // Two services without one compare equal.
    if (!x || !y)
        return Order(x != nullptr, y != nullptr);
    return SyntOrderOf(*x, *y);
}

std::vector<std::int32_t> SyntDataRanks(const ARR_ENIG_TP& transponders)
{
    // Dense ranks in transponder order. Equal transponders share a rank and each new value takes
    // the next one, so frequencies 11000, 12000, 11000 with all other fields equal give ranks 0,
    // 1, 0.
    std::vector<std::int32_t> order(transponders.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::int32_t>(i);
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return SyntOrderOf(transponders[static_cast<std::size_t>(a)],
                                   transponders[static_cast<std::size_t>(b)]) < 0;
    });
    std::vector<std::int32_t> rank(transponders.size());
    std::int32_t place = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Only a change of value between sorted neighbours moves the place up by one, so the ranks
        // have no gaps.
        if (k > 0 && SyntOrderOf(transponders[static_cast<std::size_t>(order[k - 1])],
                                         transponders[static_cast<std::size_t>(order[k])]) != 0)
            ++place;
        rank[static_cast<std::size_t>(order[k])] = place;
    }
    return rank;
}

std::string TServRow::Text(int column) const
{
    switch (column) {
    case ServColNew:
        // A negative NewImage means no image and shows as an empty cell. The lock column always
        // shows its number.
        return NewImage < 0 ? std::string() : std::to_string(NewImage);
    case ServColLock:
        return std::to_string(LockImage);
    case ServColNumber:
        return std::to_string(Number);
    case ServColType:
        return Type;
    case ServColService:
        return Name;
    case ServColPackage:
        return Package;
    case ServColSynt:
        return Synt;
    case ServColSat:
        return Sat;
    default:
        return {};
    }
}

std::vector<std::int32_t> FilteredServices(const ARR_ENIG_CH& services, const ARR_ENIG_TP& transponders,
                                           int typeIndex, int satIndex, const std::string& satItem)
{
    std::vector<std::int32_t> out;
    out.reserve(services.size());
    // The result holds indices into services in their stored order. A service is included only
    // when both the type filter and the satellite filter pass it.
    for (std::size_t i = 0; i < services.size(); ++i) {
        const auto& s = services[i];
        if (TypeFilterPasses(s.ServiceType, typeIndex) &&
            SatFilterPasses(ServicePosition(s, transponders), satIndex, satItem))
            out.push_back(static_cast<std::int32_t>(i));
    }
    return out;
}

TServRow MakeServRow(const ARR_ENIG_CH& services, std::int32_t index, const ARR_ENIG_TP& transponders,
                     bool whiteList)
{
    // Precondition: index must lie inside services. It is not checked here.
    const auto& s = services[static_cast<std::size_t>(index)];
    TServRow r;
    r.NewImage = (s.Flags & FLAG_NEW) ? ImgNew : -1;
    r.LockImage = LockMark(s.Black, s.White, LockListOf(whiteList));
    r.Number = s.Number;
    r.Type = ServiceTypeText(s.ServiceType);
    // As the list shows it, and sorted by it: without the DVB emphasis
    // codes, which the model keeps for the file.
    r.Name = Utf8ToAnsiClean(s.Name.view());
    r.Package = s.Provider;
    r.Synt = TransponderSummary(s.TpIndex, transponders);
    r.Sat = ServicePosition(s, transponders);
    r.ServiceIndex = index;
    return r;
}

std::vector<TTypeListRow> TypeListRows(TListKind kind, const ARR_ENIG_PR& providers, const ARR_ENIG_UB& tv,
                                       const ARR_ENIG_UB& radio, bool whiteList)
{
    std::vector<TTypeListRow> rows;
    if (kind == TListKind::Providers) {
        rows.reserve(providers.size());
        for (std::size_t i = 0; i < providers.size(); ++i)
            rows.push_back({LockMark(providers[i].Black, providers[i].White, LockListOf(whiteList)) + ImgListUnlocked,
                            providers[i].Name, static_cast<std::int32_t>(i)});
        // Provider rows are sorted by name, ignoring case. The sort is stable, so equal names keep
        // their array order, and each row carries its array index so it still finds its provider
        // after sorting. Bouquet rows below keep their stored order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TTypeListRow& a, const TTypeListRow& b) { return LessNoCase(a.Name, b.Name); });
        return rows;
    }
    const ARR_ENIG_UB& list = kind == TListKind::TvBouquets ? tv : radio;
    rows.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        rows.push_back({LockMark(list[i].Black, list[i].White, LockListOf(whiteList)) + ImgListUnlocked, list[i].Name,
                        static_cast<std::int32_t>(i)});
    return rows;
}

std::string TypeListCaption(TListKind kind, int rows)
{
    // For example, 12 providers give "Provider : 12 items". Bouquet captions start with the loaded
    // set's TV or radio list name instead.
    const std::string count = std::to_string(rows) + " items";
    switch (kind) {
    case TListKind::Providers:
        return "Provider : " + count;
    case TListKind::RadioBouquets:
        return LoadedSet.RadioListName + " : " + count;
    case TListKind::TvBouquets:
    default:
        return LoadedSet.TvListName + " : " + count;
    }
}

std::string MissingServiceName(const std::string& number)
{
    return "(service " + number + " not in the list)";
}

namespace {

std::int32_t ServiceOf(const std::string& numberText, const ARR_ENIG_CH& services, const TChNumberIndex& byNumber)
{
    std::int32_t number = 0;
    const char* b = numberText.data();
    const char* e = b + numberText.size();
    // The whole text must be a decimal 32-bit number. "12a", an empty text or a value that is too
    // large each give -1.
    auto [end, ec] = std::from_chars(b, e, number);
    if (ec != std::errc() || end != e)
        return -1;
    const std::int32_t i = byNumber.Find(number);
    // The index from byNumber is used only when it lies inside services and that service still
    // carries the number. A stale index therefore gives -1 rather than the wrong row.
    if (i < 0 || static_cast<std::size_t>(i) >= services.size() || services[static_cast<std::size_t>(i)].Number != number)
        return -1;
    return i;
}

void FillServiceColumns(TDetailRow& row, const ARR_ENIG_CH& services, const ARR_ENIG_TP& transponders,
                        bool whiteList)
{
    const auto& s = services[static_cast<std::size_t>(row.ServiceIndex)];
    // When the service is flagged as new, the new image takes the place of the lock mark.
    row.Image = (s.Flags & FLAG_NEW) ? ImgNew : LockMark(s.Black, s.White, LockListOf(whiteList));
    row.Type = ServiceTypeText(s.ServiceType);
    row.Sat = ServicePosition(s, transponders);
}

} // namespace

std::vector<TDetailRow> ProviderDetailRows(const TY_ENIG_PR& provider, const ARR_ENIG_CH& services,
                                           const ARR_ENIG_TP& transponders, const TChNumberIndex& byNumber,
                                           bool whiteList)
{
    std::vector<TDetailRow> rows;
    rows.reserve(provider.Members.size());
    for (std::size_t m = 0; m < provider.Members.size(); ++m) {
        TDetailRow r;
        r.Entry = static_cast<std::int32_t>(m);
        // Members hold service numbers. Each is turned into text so it can go through the same
        // lookup that bouquet entries use.
        r.ServiceIndex = ServiceOf(std::to_string(provider.Members[m]), services, byNumber);
        if (r.ServiceIndex >= 0) {
            r.Name = services[static_cast<std::size_t>(r.ServiceIndex)].Name;
            FillServiceColumns(r, services, transponders, whiteList);
        } else {
            // A member with no matching service still gets a row named after its number, so there
            // is one row per member.
            r.Name = MissingServiceName(std::to_string(provider.Members[m]));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

namespace {

// The first fields of a reference (up to `max`), and what follows the tenth.
struct TRefParts {
    std::vector<std::string_view> Fields;
    std::string_view Rest;
};
TRefParts SplitReference(std::string_view reference)
{
    TRefParts p;
    std::string_view rest = reference;
    // At most ten fields are cut at colons. With fewer colons, the last field runs to the end and
    // Rest stays empty: for example "1:0:1:2" gives four fields.
    while (p.Fields.size() < 10) {
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos) {
            p.Fields.push_back(rest);
            rest = {};
            break;
        }
        p.Fields.push_back(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }
    p.Rest = rest;
    return p;
}

bool IsHexField(std::string_view f)
{
    // Allows one to eight hex digits, so the value always fits in 32 bits.
    return !f.empty() && f.size() <= 8 && f.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// The reference's flags as a receiver reads them (decimal); -1 when the
// field is no number.
std::int64_t ReferenceFlags(const TRefParts& p)
{
    if (p.Fields.size() < 2)
        return -1;
    std::int64_t flags = 0;
    const std::string_view f = p.Fields[1];
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), flags);
    // Only a field that is a number from start to end counts. "0x1" or an empty field gives -1.
    return ec == std::errc() && end == f.data() + f.size() ? flags : -1;
}

// Reference flags of a receiver.
constexpr std::int64_t RefIsDirectory = 1, RefCanDescent = 4, RefIsMarker = 64, RefIsNumberedMarker = 256;

bool ReferenceNumbered(const TRefParts& p)
{
    const std::int64_t flags = ReferenceFlags(p);
    if (flags < 0)
        return true; // a damaged line still takes its place
    // An entry is numbered unless it is a marker or a directory, and a numbered marker is numbered
    // anyway. For example flags 0 and 320 (64 + 256) are numbered; 64 and 1 are not.
    return !(flags & (RefIsMarker | RefIsDirectory)) || (flags & RefIsNumberedMarker);
}

// The file of a "FROM BOUQUET" reference that passes the numbering on: one
// that may descend, alternatives excepted.
std::string NumberingSubBouquet(std::string_view reference)
{
    const TRefParts p = SplitReference(reference);
    const std::int64_t flags = ReferenceFlags(p);
    // Without the can-descend flag, the reference passes no numbers on, whatever file it names.
    if (flags < 0 || !(flags & RefCanDescent))
        return {};
    const std::size_t from = reference.find("FROM BOUQUET \"");
    if (from == std::string_view::npos)
        return {};
    // 14 is the length of the searched text, the words FROM BOUQUET followed by the opening quote,
    // so begin is the first character of the file name.
    const std::size_t begin = from + 14;
    const std::size_t close = reference.find('"', begin);
    if (close == std::string_view::npos)
        return {};
    std::string file(reference.substr(begin, close - begin));
    if (file.starts_with("alternatives."))
        return {};
    return file;
}

// The satellite position a namespace names ("019.2E"), or where it is no
// satellite's, "Cable" and "Terrestrial".
std::string NamespacePosition(std::string_view ns)
{
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(ns.data(), ns.data() + ns.size(), value, 16);
    // A namespace that is not entirely hex digits, or is too large for 32 bits, shows as "-----".
    if (ec != std::errc() || end != ns.data() + ns.size())
        return "-----";
    // The upper 16 bits hold the position in tenths of a degree. For example "00C00000" gives 0xC0
    // = 192, which becomes "019.2E".
    const std::uint32_t pos = value >> 16;
    if (pos == 0xFFFF)
        return "Cable";
    if (pos == 0xEEEE)
        return TerrestrialItem;
    if (pos > 3600)
        return "-----";
    // Values above 1800 are counted back from 3600: 3330 gives 3600 - 3330 = 270, which becomes
    // "027.0W".
    const bool west = pos > 1800;
    const std::uint32_t tenths = west ? 3600 - pos : pos;
    char text[16];
    std::snprintf(text, sizeof text, "%03u.%u%c", tenths / 10, tenths % 10, west ? 'W' : 'E');
    return text;
}

} // namespace

TEntryKind KeptReferenceKind(std::string_view reference)
{
    // Streams are recognised first, whatever their fields hold.
    if (IsStreamReference(reference))
        return TEntryKind::Stream;
    const TRefParts p = SplitReference(reference);
    // Only a type "1" reference with flags "0" and at least ten fields can name a service, and
    // fields 2 to 6 must then be hex numbers.
    if (p.Fields.size() < 10 || p.Fields[0] != "1" || p.Fields[1] != "0")
        return TEntryKind::Other;
    for (std::size_t i = 2; i <= 6; ++i)
        if (!IsHexField(p.Fields[i]))
            return TEntryKind::Other;
    // A name or a path after the key makes it something else than a
    // service of the services file.
    if (p.Rest.find_first_not_of(": \t\r") != std::string_view::npos)
        return TEntryKind::Other;
    return TEntryKind::UnknownService;
}

std::string UnknownServiceName(std::string_view reference)
{
    // The reference as far as it names the service: type, id, TSID, ONID
    // and namespace.
    const TRefParts p = SplitReference(reference);
    std::string key;
    // For example "1:0:19:1234:5:85:C00000:0:0:0:" is cut to "1:0:19:1234:5:85:C00000". The
    // message then names the loaded set's services file.
    for (std::size_t i = 0; i < p.Fields.size() && i < 7; ++i)
        key += (i ? ":" : "") + std::string(p.Fields[i]);
    return "(service " + key + " not in " + LoadedSet.ServicesFileName + ")";
}

bool TBouquetNumbering::Numbered(const TY_TEXT_TRIPLE& entry)
{
    // Markers never take a number, and kept references follow their flags. Every other entry is a
    // service entry and always takes one, whether or not the set holds its service.
    if (entry[0] == UB_ENTRY_MARKER)
        return false;
    if (entry[0] == UB_ENTRY_KEPT)
        return ReferenceNumbered(SplitReference(entry[1].view()));
    return true;
}

std::int32_t TBouquetNumbering::Nested(const TY_TEXT_TRIPLE& entry) const
{
    if (entry[0] != UB_ENTRY_KEPT)
        return 0;
    // Only a kept reference can open a sub-bouquet. Each call starts a fresh chain, so the ring
    // check covers this one nesting.
    const std::string file = NumberingSubBouquet(entry[1].view());
    std::vector<std::string> chain;
    return file.empty() ? 0 : TakenByFile(file, chain);
}

std::int32_t TBouquetNumbering::Taken(const TY_ENIG_UB& bouquet) const
{
    std::int32_t n = 0;
    // A bouquet takes its own numbered entries plus every number its sub-bouquets take.
    for (const auto& e : bouquet.Entries)
        n += (Numbered(e) ? 1 : 0) + Nested(e);
    return n;
}

std::int32_t TBouquetNumbering::Before(const ARR_ENIG_UB& bouquets, std::int32_t index) const
{
    std::int32_t n = 0;
    // This sums the bouquets before index. An index past the end counts all of them, and 0 or less
    // counts none.
    for (std::int32_t i = 0; i < index && static_cast<std::size_t>(i) < bouquets.size(); ++i)
        n += Taken(bouquets[static_cast<std::size_t>(i)]);
    return n;
}

std::int32_t TBouquetNumbering::TakenByReference(std::string_view reference, std::vector<std::string>& chain) const
{
    // The reference itself may take a number, and any sub-bouquet it opens adds its own count.
    std::int32_t n = ReferenceNumbered(SplitReference(reference)) ? 1 : 0;
    const std::string file = NumberingSubBouquet(reference);
    if (!file.empty())
        n += TakenByFile(file, chain);
    return n;
}

std::int32_t TBouquetNumbering::TakenByFile(const std::string& file, std::vector<std::string>& chain) const
{
    // A sub-bouquet met again inside itself (a ring of them) is counted
    // once: the ring has to end somewhere.
    const std::string wanted = ToLowerAscii(file);
    if (std::find(chain.begin(), chain.end(), wanted) != chain.end())
        return 0;
    // The guard below pops this name on every return. The chain therefore holds only the files
    // that are being counted at this moment.
    chain.push_back(wanted);
    struct TPop {
        std::vector<std::string>& c;
        ~TPop() { c.pop_back(); }
    } pop{chain};
    // TV bouquets are searched before radio ones, matching the file name userbouquet.<FileId>.tv
    // or .radio in lower case. The first match is counted and returned.
    for (bool radio : {false, true})
        for (const auto& b : radio ? radio_ : tv_)
            if (ToLowerAscii("userbouquet." + b.FileId + (radio ? ".radio" : ".tv")) == wanted) {
                std::int32_t n = 0;
                for (const auto& e : b.Entries)
                    n += e[0] == UB_ENTRY_KEPT ? TakenByReference(e[1].view(), chain) : Numbered(e) ? 1 : 0;
                return n;
            }
    // A file that is not one of the set's bouquets is looked for among the kept files, whose text
    // is read line by line.
    for (const auto& k : kept_) {
        if (ToLowerAscii(k.Name) != wanted)
            continue;
        std::int32_t n = 0;
        std::string_view text = k.Text;
        while (!text.empty()) {
            const std::size_t eol = text.find('\n');
            std::string_view line = text.substr(0, eol);
            text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
                line.remove_prefix(1);
            // Only #SERVICE lines count. The eight-character tag, an optional colon, and spaces
            // around the text are cut off, along with a trailing CR, leaving the bare reference.
            if (!line.starts_with("#SERVICE"))
                continue;
            line.remove_prefix(8);
            if (!line.empty() && line.front() == ':')
                line.remove_prefix(1);
            while (!line.empty() && line.front() == ' ')
                line.remove_prefix(1);
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.remove_suffix(1);
            n += TakenByReference(line, chain);
        }
        return n;
    }
    // A file found nowhere takes no numbers.
    return 0;
}

std::vector<TDetailRow> BouquetDetailRows(TY_ENIG_UB& bouquet, const ARR_ENIG_CH& services,
                                          const ARR_ENIG_TP& transponders, const TChNumberIndex& byNumber,
                                          bool whiteList, std::int32_t channelBase,
                                          const TBouquetNumbering* numbering)
{
    std::vector<TDetailRow> rows;
    rows.reserve(bouquet.Entries.size());
    std::int32_t taken = 0; // numbers taken so far in this bouquet
    // ServiceCount is recounted here as the number of plain service entries; markers and kept
    // references are not included.
    bouquet.ServiceCount = 0;
    for (std::size_t e = 0; e < bouquet.Entries.size(); ++e) {
        const auto& entry = bouquet.Entries[e];
        const TText16& kind = entry[0];
        const TText16& text = entry[1];
        const TText16& own = entry[2];
        TDetailRow r;
        r.Entry = static_cast<std::int32_t>(e);
        // A sub-bouquet's entries are numbered where it stands; then every
        // entry but a marker takes the next number, as on the receiver,
        // whether or not the set holds its service.
        if (numbering)
            taken += numbering->Nested(entry);
        // For example, with channelBase 100 and a numbered first entry whose sub-bouquet takes 5
        // numbers, taken becomes 5 and then 6, so that entry shows 106.
        if (TBouquetNumbering::Numbered(entry))
            r.Running = std::to_string(channelBase + ++taken);
        if (kind == UB_ENTRY_MARKER) {
            r.Kind = TEntryKind::Marker;
            r.Marker = true;
            r.Image = ImgMarker;
            r.Name = text;
            r.Type = "--";
            r.Sat = "-----";
        } else if (kind == UB_ENTRY_KEPT) {
            // No service of the set: a stream and a service the services
            // file lacks look as what they are; a sub-bouquet or a spacer
            // looks like the marker it is to a receiver. Listed by what
            // the receiver shows: its description, else the name its
            // reference carries (its reference when it has neither).
            r.Kind = KeptReferenceKind(text.view());
            r.Marker = true;
            r.Stream = r.Kind == TEntryKind::Stream;
            const std::string carried = own.empty() ? ReferenceName(text.view()) : std::string();
            r.Name = !own.empty() ? std::string(own.view()) : !carried.empty() ? carried : std::string(text.view());
            r.Sat = "-----";
            if (r.Kind == TEntryKind::Stream) {
                r.Image = ImgStream;
                r.Type = StreamTypeText;
            } else if (r.Kind == TEntryKind::UnknownService) {
                r.Image = ImgUnknownService;
                r.Type = UnknownServiceTypeText;
                if (own.empty() && carried.empty())
                    r.Name = UnknownServiceName(text.view());
                const TRefParts p = SplitReference(text.view());
                // Fields[6] always exists here, because UnknownService is returned only for
                // references with at least ten fields.
                r.Sat = NamespacePosition(p.Fields[6]);
            } else {
                r.Image = ImgMarker;
                r.Type = "--";
            }
        } else {
            ++bouquet.ServiceCount;
            // The text of a service entry is its number. A number not in the set gives a
            // missing-service row with the unlocked image.
            r.ServiceIndex = ServiceOf(text, services, byNumber);
            if (r.ServiceIndex >= 0) {
                // The entry's own name, when it has one, takes the place of the service's name.
                r.Name = own.empty() ? services[static_cast<std::size_t>(r.ServiceIndex)].Name.view() : own.view();
                FillServiceColumns(r, services, transponders, whiteList);
            } else {
                r.Name = MissingServiceName(text);
                r.Image = ImgUnlocked;
            }
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

int CountedEntries(const std::vector<TDetailRow>& rows)
{
    // Counts the rows that got a running number, including streams and services the set lacks,
    // when their entries are numbered.
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const TDetailRow& r) { return !r.Running.empty(); }));
}

int VisibleRowsFor(int gridHeight, int headerHeight, int rowHeight)
{
    // A row height of 0 or less gives 0 and avoids a division by zero.
    if (rowHeight <= 0)
        return 0;
    const int body = std::max(0, gridHeight - headerHeight);
    // This is the number of whole rows in the body, less a margin of 3 when more than 2 pixels are
    // left over, else 4. For example, body 180 and row height 18 give 10 - 4 = 6, body 185 gives
    // 10 - 3 = 7, and the result is never below 0.
    const int rows = body / rowHeight - (body % rowHeight > 2 ? 3 : 4);
    return std::max(0, rows);
}

int ScrollTarget(int row, int count, int rowCount)
{
    if (rowCount <= 0)
        return -1;
    // A negative row or count counts as 0. The sum is taken in 64 bits and clamped to the last
    // row, so row 95, count 10 and 100 rows give 99. With no rows the result is -1.
    const long long target = static_cast<long long>(std::max(row, 0)) + std::max(count, 0);
    return static_cast<int>(std::min<long long>(target, rowCount - 1));
}
