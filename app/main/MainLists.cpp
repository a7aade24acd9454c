/*
 * Builds the main window's grid rows and filter items from the settings model. FilteredServices
 * keeps the indexes of the services that pass both the type filter and the satellite filter, and
 * MakeServRow turns each one into a row. TypeListRows lists providers or bouquets, each row
 * keeping its model index. Detail rows resolve member numbers through TChNumberIndex with
 * ServiceOf, falling back to MissingServiceName. BouquetDetailRows also recounts the bouquet's
 * ServiceCount. The last helpers size and scroll the grids.
 */
#include "app/main/MainLists.h"

#include "grid/CellSort.h"
#include "platform/SameText.h"
#include "settings/Fields.h"
#include "settings/NameTables.h"
#include "settings/Unit_lib.h"

#include <algorithm>
#include <charconv>

namespace {

// The key under which a position text sorts: its direction letter first, so
// that all east positions come before all west ones, then the digits. Every
// text that is no satellite position sorts as "Terrestrial" does.
std::string SatSortKey(const std::string& p)
{
    // Any text of six or more characters holding a '.' is taken as a position: its sixth character
    // is moved to the front, so "019.2E" becomes "E019.2".
    if (p.size() >= 6 && p.find('.') != std::string::npos)
        return std::string(1, p[5]) + p.substr(0, 5);
    // This key has no '.', so SatFilterItems turns it into the single Terrestrial item. Compared
    // in upper case, "RTERRE" falls after "E..." and before "W...".
    return "rTerre";
}

// The grids' own case-blind order, so a list sorted here reads as the grid
// would sort it.
bool LessNoCase(const std::string& a, const std::string& b)
{
    return cellsort::CompareCodeUnitsFolded(a, b) < 0;
}

// Default-constructed and lasting, so that ServicePosition can return a reference for services
// without a valid transponder.
const decltype(TY_ENIG_TP::Position) EmptyPosition;

} // namespace

bool TypeFilterPasses(std::int32_t t, int typeIndex)
{
    // The index is the type box position: 0 passes every type, 1 TV, 2 radio, 3 data. Any other
    // index passes nothing.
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
    std::vector<std::string> seenPositions;
    for (const auto& s : services) {
        const std::string& p = ServicePosition(s, transponders);
        // ServicePosition returns the empty position exactly when the transponder index is
        // invalid, so only those services are skipped. A valid transponder with an empty position
        // still yields the Terrestrial item.
        if (p.empty() && (s.TpIndex < 0 || static_cast<std::size_t>(s.TpIndex) >= transponders.size()))
            continue;
        // Raw texts are deduplicated first, then keys, because different texts that are not
        // positions share one key.
        if (std::find(seenPositions.begin(), seenPositions.end(), p) != seenPositions.end())
            continue;
        seenPositions.push_back(p);
        const std::string key = SatSortKey(p);
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return ToUpperAscii(a) < ToUpperAscii(b); });
    std::vector<std::string> items{AllSatellitesItem};
    bool terrestrial = false;
    for (const auto& k : keys) {
        if (k.find('.') != std::string::npos) {
            // The key is turned back into display order: "E019.2" becomes "019.2E".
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
    // Index 0 (all satellites) or no choice passes everything; otherwise the position text must
    // equal the chosen item exactly.
    return satIndex <= 0 || position == satItem;
}

const decltype(TY_ENIG_TP::Position)& ServicePosition(const TY_ENIG_CH& s, const ARR_ENIG_TP& transponders)
{
    if (s.TpIndex < 0 || static_cast<std::size_t>(s.TpIndex) >= transponders.size())
        return EmptyPosition;
    return transponders[static_cast<std::size_t>(s.TpIndex)].Position;
}

std::int32_t LockMark(std::int32_t black, std::int32_t white, TLockList list)
{
    // Returns 0 or 1. On a white list a service is marked when its White is 0, and on a black list
    // when its Black is nonzero.
    if (list == TLockList::White)
        return white == 0 ? 1 : 0;
    return black != 0 ? 1 : 0;
}

std::string TServRow::Text(int column) const
{
    switch (column) {
    case ServColNew:
        // A NewImage of -1 means no image and gives empty text.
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
    // The index is not checked, so it must be valid in services.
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
        // Provider rows are sorted case-blind by name; each row's Index still points into the
        // model. Bouquet rows stay in model order.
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
    // With 12 providers this gives "Provider : 12 items". Kinds not listed are captioned as TV.
    const std::string count = std::to_string(rows) + " items";
    switch (kind) {
    case TListKind::Providers:
        return "Provider : " + count;
    case TListKind::RadioBouquets:
        return RadioListName + " : " + count;
    case TListKind::TvBouquets:
    default:
        return TvListName + " : " + count;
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
    auto [end, ec] = std::from_chars(b, e, number);
    // Only text that is a whole number counts, so "12a" or "" gives -1.
    if (ec != std::errc() || end != e)
        return -1;
    const std::int32_t i = byNumber.Find(number);
    // The service found must still carry the number asked for, so an index entry that no longer
    // matches gives -1.
    if (i < 0 || static_cast<std::size_t>(i) >= services.size() || services[static_cast<std::size_t>(i)].Number != number)
        return -1;
    return i;
}

void FillServiceColumns(TDetailRow& row, const ARR_ENIG_CH& services, const ARR_ENIG_TP& transponders,
                        bool whiteList)
{
    const auto& s = services[static_cast<std::size_t>(row.ServiceIndex)];
    // The new image takes precedence over the lock mark, since the row has a single image.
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
        // Entry is the member's position in the provider.
        r.ServiceIndex = ServiceOf(std::to_string(provider.Members[m]), services, byNumber);
        if (r.ServiceIndex >= 0) {
            r.Name = services[static_cast<std::size_t>(r.ServiceIndex)].Name;
            FillServiceColumns(r, services, transponders, whiteList);
        } else {
            r.Name = MissingServiceName(std::to_string(provider.Members[m]));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<TDetailRow> BouquetDetailRows(TY_ENIG_UB& bouquet, const ARR_ENIG_CH& services,
                                          const ARR_ENIG_TP& transponders, const TChNumberIndex& byNumber,
                                          bool whiteList, std::int32_t channelBase)
{
    std::vector<TDetailRow> rows;
    rows.reserve(bouquet.Entries.size());
    // The bouquet is written to here: ServiceCount is reset and recounted, so every call leaves it
    // matching the entries.
    bouquet.ServiceCount = 0;
    for (std::size_t e = 0; e < bouquet.Entries.size(); ++e) {
        const auto& entry = bouquet.Entries[e];
        const TText16& kind = entry[0];
        const TText16& text = entry[1];
        const TText16& own = entry[2];
        TDetailRow r;
        r.Entry = static_cast<std::int32_t>(e);
        if (kind == UB_ENTRY_MARKER) {
            r.Marker = true;
            r.Image = ImgMarker;
            r.Name = text;
            r.Type = "--";
            r.Sat = "-----";
            rows.push_back(std::move(r));
            continue;
        }
        if (kind == UB_ENTRY_KEPT) {
            // A stream, a sub-bouquet, a spacer: listed by its description
            // (its reference when it has none), and no service of the set,
            // so it takes no running number. A stream has a look of its own,
            // the others look like the markers they are to a receiver.
            r.Marker = true;
            r.Stream = IsStreamReference(std::string(text.view()));
            r.Image = r.Stream ? ImgStream : ImgMarker;
            r.Name = own.empty() ? text.view() : own.view();
            r.Type = r.Stream ? StreamTypeText : "--";
            r.Sat = "-----";
            rows.push_back(std::move(r));
            continue;
        }
        // A service entry counts in the numbering whether or not its service
        // is still in the set, as it stays in the bouquet's file.
        ++bouquet.ServiceCount;
        // Running numbers continue from channelBase: with a base of 100, the third service entry
        // is shown as "103".
        r.Running = std::to_string(channelBase + bouquet.ServiceCount);
        r.ServiceIndex = ServiceOf(text, services, byNumber);
        if (r.ServiceIndex >= 0) {
            r.Name = own.empty() ? services[static_cast<std::size_t>(r.ServiceIndex)].Name.view() : own.view();
            FillServiceColumns(r, services, transponders, whiteList);
        } else {
            r.Name = MissingServiceName(text);
            // A missing service still gets a service row, with an unlocked image, and is not
            // treated as a marker.
            r.Image = ImgUnlocked;
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

int CountedEntries(const std::vector<TDetailRow>& rows)
{
    // Counts service rows (found or missing) and streams; markers and other kept entries are left
    // out.
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const TDetailRow& r) { return !r.Marker || r.Stream; }));
}

int VisibleRowsFor(int gridHeight, int headerHeight, int rowHeight)
{
    if (rowHeight <= 0)
        return 0;
    const int body = std::max(0, gridHeight - headerHeight);
    // Two or fewer spare pixels cost one more row. With body 200 and row height 18, 11 rows leave
    // 2 pixels, so 11-4=7. With body 205, 7 pixels are left, so 11-3=8.
    const int rows = body / rowHeight - (body % rowHeight > 2 ? 3 : 4);
    return std::max(0, rows);
}

int ScrollTarget(int row, int count, int rowCount)
{
    if (rowCount <= 0)
        return -1;
    // Negative arguments are clamped to 0 and the sum is taken in long long, so it cannot
    // overflow. Row 5 plus count 7 in a grid of 10 rows gives 12, which is capped to 9. An empty
    // grid gives -1.
    const long long target = static_cast<long long>(std::max(row, 0)) + std::max(count, 0);
    return static_cast<int>(std::min<long long>(target, rowCount - 1));
}
