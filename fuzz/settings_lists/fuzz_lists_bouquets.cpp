// Providers, bouquet list, user-bouquet and lock-list readers on arbitrary
// bytes against a small fixed set of services; the bouquets they read must
// write out and read back the same.

#include "settings/BouquetFiles.h"
#include "settings/LockLists.h"
#include "settings/ProvidersFile.h"
#include "settings/ServiceRefIndex.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Three transponders and fifteen services, built once. Since 5 and 3 share no factor, each service
// gets a distinct pairing of SID and transponder.
struct Set {
    ARR_ENIG_TP tps;
    ARR_ENIG_CH chs;
    Set()
    {
        const char* tsids[] = {"0437", "0998", "0064"};
        for (const char* tsid : tsids) {
            TY_ENIG_TP tp;
            tp.Namespace = "00C00000";
            tp.Tsid = tsid;
            tp.Onid = "0001";
            tp.Key = tp.Namespace + tp.Tsid + tp.Onid;
            tps.push_back(tp);
        }
        const char* sids[] = {"0064", "0999", "1234", "2B66", "0001"};
        for (int i = 0; i < 15; ++i) {
            TY_ENIG_CH ch;
            ch.Sid = sids[i % 5];
            ch.TpIndex = i % 3;
            // For i = 0, 4, 8 and 12 the type is 25. Otherwise odd i gives 2 and even i gives 1.
            // For example, i = 2 gives 1 + 0 = 1.
            ch.ServiceType = i % 4 == 0 ? 25 : 1 + i % 2;
            // The key is the SID, then the transponder key, then the type. For i = 0 that is
            // "0064" + "00C000000437" "0001" + "25".
            ch.Key = ch.Sid + tps[static_cast<size_t>(ch.TpIndex)].Key + std::to_string(ch.ServiceType);
            ch.Number = 200 + i;
            chs.push_back(ch);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static so it is built once for all inputs; nothing below changes it.
    static Set set;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first byte picks a version from 2 to 5; for example, byte 7 gives 2 + 3 = 5. An empty
    // input uses 4.
    const std::int32_t version = size > 0 ? 2 + data[0] % 4 : 4;

    ARR_ENIG_PR providers;
    std::int32_t counter = 0;
    std::vector<std::string> problems;
    ParseProviders(text, set.chs, providers, counter, problems);
    FormatProviders(providers, set.chs, set.tps, version);

    std::string listName;
    ARR_ARR_OF_STRING entries;
    // The size's parity sets the flag, and the callback accepts every name.
    ParseBouquetList(text, version, size % 2 == 0, listName, entries, [](const std::string&) { return true; });

    TServiceKeyIndex index(set.chs);
    TY_ENIG_UB ub;
    bool missing = false;
    ParseUserBouquet(text, version, index, ub, missing);
    // Names and texts are single lines in the file.
    for (char c : ub.Name)
        if (c == '\n' || c == '\r')
            return 0;
    TBouquetRefs refs(set.chs, set.tps, version);
    std::int32_t marker = 1;
    // The bouquet that was read is written out and then parsed back against the same index.
    std::string written = FormatUserBouquet(ub, refs, marker);
    TY_ENIG_UB back;
    bool backMissing = false;
    ParseUserBouquet(written, version, index, back, backMissing);
    back.FileId = ub.FileId;
    if (backMissing || back.Entries.size() != ub.Entries.size() || back.ServiceCount != ub.ServiceCount)
        std::abort();

    // The lock list changes services, so it works on a copy and the shared set stays as built.
    ARR_ENIG_CH chs = set.chs;
    ARR_ENIG_UB tv = {ub}, radio = {ub};
    std::vector<std::string> kept;
    ApplyLockList(text, 'B', chs, set.tps, providers, tv, radio, &kept);
    const std::string locks = FormatLockList('B', chs, set.tps, providers, tv, radio, "/etc/enigma2", 4, kept);
    // A line that marks nothing is written back as read.
    for (const auto& line : kept)
        if (locks.find(line) == std::string::npos)
            std::abort();
    return 0;
}
