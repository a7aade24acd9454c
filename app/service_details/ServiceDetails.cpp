/*
 * Turns a service into the texts the details dialog shows and checks the edited texts back into a
 * copy of that service. PresentInRows and DetailsOf fill the dialog, and SameDetails tells whether
 * two readings of its fields differ. EditedService validates field after field and returns the
 * edited copy or the first error. LeavesFilters tells the caller to refill the main lists.
 * PresentInRows reads LoadedSet directly, while EditedService works only on the spans it is given.
 */
#include "app/service_details/ServiceDetails.h"

#include "app/dialog_parts/DialogFields.h"
#include "app/lists/MainLists.h"
#include "settings/Fields.h"
#include "settings/MessageTexts.h"
#include "settings/Unit_lib.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The section row is added even when no bouquet holds the service. An entry matches when it has at
// least two fields, the first UB_ENTRY_SERVICE and the second the number in plain decimal, so 42
// matches "42" but not "042".
void AddBouquetRows(std::vector<TPresentInRow>& rows, const std::string& section, const ARR_ENIG_UB& bouquets,
                    const std::string& numberText)
{
    rows.push_back({section, true});
    for (const TY_ENIG_UB& ub : bouquets)
        for (const TY_TEXT_TRIPLE& e : ub.Entries)
            if (e.size() > 1 && e[0] == UB_ENTRY_SERVICE && e[1] == numberText) {
                rows.push_back({ub.Name, false});
                // One row per bouquet, however many of its entries match.
                break;
            }
}

// The service other than `index` that a receiver would take for the same
// one: same SID, type and transponder (namespace, TSID and ONID); -1 for
// none. Hex digits compare in either case, as the receiver reads them.
std::int32_t SameReferenceAs(std::span<const TY_ENIG_CH> services, std::span<const TY_ENIG_TP> transponders,
                             std::int32_t index, const std::string& sid, std::int32_t tpIndex, std::int32_t type)
{
    // tpIndex must be in range, which EditedService checks first.
    const std::string tpKey = ToUpperAscii(transponders[static_cast<std::size_t>(tpIndex)].Key);
    for (std::size_t i = 0; i < services.size(); ++i) {
        const TY_ENIG_CH& other = services[i];
        if (static_cast<std::int32_t>(i) == index || other.ServiceType != type || ToUpperAscii(other.Sid) != sid)
            continue;
        // Transponders match by index or by key ignoring case. Another service's out-of-range
        // TpIndex can match only by equal index.
        if (other.TpIndex == tpIndex ||
            (other.TpIndex >= 0 && static_cast<std::size_t>(other.TpIndex) < transponders.size() &&
             ToUpperAscii(transponders[static_cast<std::size_t>(other.TpIndex)].Key) == tpKey))
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

} // namespace

std::vector<TPresentInRow> PresentInRows(std::int32_t number)
{
    // The provider section row comes first, and each provider is named once because of the break.
    std::vector<TPresentInRow> rows{{ProviderSectionText, true}};
    for (const TY_ENIG_PR& pr : LoadedSet.Providers)
        for (std::int32_t m : pr.Members)
            if (m == number) {
                rows.push_back({pr.Name, false});
                break;
            }
    const std::string numberText = std::to_string(number);
    AddBouquetRows(rows, LoadedSet.TvListName, LoadedSet.TvBouquets, numberText);
    AddBouquetRows(rows, LoadedSet.RadioListName, LoadedSet.RadioBouquets, numberText);
    return rows;
}

TServiceDetails DetailsOf(const TY_ENIG_CH& s, bool decimal)
{
    TServiceDetails d;
    d.Type = std::to_string(s.ServiceType);
    // Shown as the lists show it, without the DVB emphasis codes.
    d.Name = Utf8ToAnsiClean(s.Name.view());
    d.Provider = s.Provider;
    d.Sid = ShowId(s.Sid, decimal);
    // Every PID slot is converted, empty ones included.
    for (std::size_t i = 0; i < d.Pids.size(); ++i)
        d.Pids[i] = ShowId(s.Pids[i], decimal);
    d.TpIndex = s.TpIndex;
    d.NoDvb = (s.Flags & FLAG_NODVB) != 0;
    d.DontShow = (s.Flags & FLAG_DONTSHOW) != 0;
    d.NoPmt = (s.Flags & FLAG_NOPMT) != 0;
    // Only a value of exactly 1 sets a mark.
    d.Black = s.Black == 1;
    d.White = s.White == 1;
    return d;
}

bool SameDetails(const TServiceDetails& a, const TServiceDetails& b, bool decimal)
{
    // When both texts parse, with empty allowed, their values are compared, so in hex "1ff" equals
    // "01FF". Otherwise the texts are compared as typed, so an unreadable entry still counts as
    // changed.
    const auto sameId = [decimal](const std::string& x, const std::string& y) {
        const auto vx = IdFromText(x, decimal, true), vy = IdFromText(y, decimal, true);
        return vx && vy ? *vx == *vy : x == y;
    };
    if (!sameId(a.Sid, b.Sid))
        return false;
    for (std::size_t i = 0; i < a.Pids.size(); ++i)
        if (!sameId(a.Pids[i], b.Pids[i]))
            return false;
    // The ids are blanked in the copies so the defaulted == compares only the other fields.
    TServiceDetails x = a, y = b;
    x.Sid = y.Sid = {};
    x.Pids = y.Pids = {};
    return x == y;
}

std::variant<TY_ENIG_CH, TDetailsError> EditedService(std::span<const TY_ENIG_CH> services, std::int32_t index,
                                                      const TServiceDetails& d, bool decimal,
                                                      std::span<const TY_ENIG_TP> transponders)
{
    // Checks run in this order and the first failure is returned: index, type, SID, each PID in
    // turn, transponder, package.
    if (index < 0 || static_cast<std::size_t>(index) >= services.size())
        return TDetailsError{TDetailsField::Type, 0, "The service is no longer in the list"};
    std::int32_t type = 0;
    if (!TryParseInt(d.Type, type) || type < 0)
        return TDetailsError{TDetailsField::Type, 0, NotIntegerText(d.Type)};
    const auto sid = IdFromText(d.Sid, decimal, false);
    if (!sid)
        return TDetailsError{TDetailsField::Sid, 0, IdErrorText(decimal)};
    std::array<std::string, PID_COUNT> pids;
    for (int i = 0; i < PID_COUNT; ++i) {
        const auto pid = IdFromText(d.Pids[static_cast<std::size_t>(i)], decimal, true);
        if (!pid)
            return TDetailsError{TDetailsField::Pid, i, IdErrorText(decimal)};
        pids[static_cast<std::size_t>(i)] = *pid;
    }
    if (d.TpIndex < 0 || static_cast<std::size_t>(d.TpIndex) >= transponders.size())
        return TDetailsError{TDetailsField::Transponder, 0, "Select a transponder"};
    // The data line is "p:" + package, then "," before each further field.
    if (d.Provider.find_first_of(",\r\n") != std::string::npos)
        return TDetailsError{TDetailsField::Provider, 0, LoadRs(rs::PackageTextRefused)};

    TY_ENIG_CH s = services[static_cast<std::size_t>(index)];
    // The duplicate test runs only when SID, transponder or type change, so two services that
    // already shared a reference can both still be edited.
    if (s.Sid != *sid || s.TpIndex != d.TpIndex || s.ServiceType != type) {
        // Two services with one reference: bouquet entries and locks would
        // all go to one of them after a save, and the receiver keeps one.
        const std::int32_t other = SameReferenceAs(services, transponders, index, *sid, d.TpIndex, type);
        if (other >= 0) {
            const TY_ENIG_CH& o = services[static_cast<std::size_t>(other)];
            return TDetailsError{TDetailsField::Sid, 0,
                                 LoadRsFmt(rs::SameServiceRefused, {o.Name.str(), std::to_string(o.Number)})};
        }
    }
    s.Sid = *sid;
    s.TpIndex = d.TpIndex;
    s.ServiceType = type;
    // The key joins SID, transponder key and decimal type with no separator.
    s.Key = s.Sid + transponders[static_cast<std::size_t>(d.TpIndex)].Key + std::to_string(type);
    // A name left as shown keeps the emphasis codes the dialog hid; one
    // typed anew is the name.
    if (d.Name != Utf8ToAnsiClean(s.Name.view()))
        s.Name = d.Name;
    s.Provider = d.Provider;
    std::copy(pids.begin(), pids.end(), s.Pids.begin());
    // The flags are rebuilt from the three boxes alone, so any other bit the service had is
    // dropped.
    s.Flags = (d.NoDvb ? FLAG_NODVB : 0) | (d.DontShow ? FLAG_DONTSHOW : 0) | (d.NoPmt ? FLAG_NOPMT : 0);
    s.Black = d.Black ? 1 : 0;
    s.White = d.White ? 1 : 0;
    return s;
}

bool LeavesFilters(std::int32_t serviceType, int typeIndex, int satIndex, const std::string& satItem,
                   const std::string& position)
{
    // True when either filter rejects the service.
    return !TypeFilterPasses(serviceType, typeIndex) || !SatFilterPasses(position, satIndex, satItem);
}
