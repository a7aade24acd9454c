/*
 * Checks lookups over the loaded settings model: services by key or number and transponders by
 * key, each through a linear search and through a prebuilt index. It then resolves provider and
 * bouquet cells to services, summarises transponders and counts services per filter. SmallModel
 * fills the shared LoadedSet with deliberate duplicates, so the tests pin down which of several
 * equal entries each lookup returns. Indexes are built from the arrays after those are complete.
 */
#include "SettingsTestUtil.h"

#include <random>

using namespace cftest;

namespace {

// Four transponders, where 0 and 2 share one key, and six services, where 0 and 2 share a key and
// 1 and 3 share the number 201. Services refer to transponders by index, and none uses transponder
// 2.
void SmallModel()
{
    LoadedSet.Transponders = {MakeTp("00C00000", "0001", "0001", "S", "11778000", "27500000", "1", "3", "019.2E", 2),
                    MakeTp("00C00000", "0002", "0001", "S", "12000000", "22000000", "0", "12", "019.2E", 2),
                    MakeTp("00C00000", "0001", "0001", "S", "11779000", "27500000", "1", "3", "019.2E", 2),
                    MakeTp("00820000", "0003", "0001", "S", "10700000", "22000000", "0", "2", "013.0E", 2)};
    const auto& t = LoadedSet.Transponders;
    LoadedSet.Services = {MakeCh("0001", 0, t, 1, 200, "One", "P", {}, 0),
                MakeCh("0002", 1, t, 2, 201, "Two", "P", {}, 0),
                MakeCh("0001", 0, t, 1, 202, "One again", "P", {}, 0),
                MakeCh("0003", 3, t, 25, 201, "Same number", "P", {}, 0),
                MakeCh("0004", 3, t, 3, 204, "Data", "P", {}, 0),
                MakeCh("0005", 1, t, 22, 205, "Other", "P", {}, 0)};
}

} // namespace

TEST_F(ModelTest, LookupsGiveTheFirstMatch)
{
    SmallModel();
    std::int32_t n = -1;
    // The key is the sid, the transponder's 16-character key and one more digit. On a match the
    // call returns 0 and n gets 200, the number of the first of the two services with this key.
    EXPECT_EQ(FindServiceByKey("000100C00000000100011", LoadedSet.Services, n), 0);
    EXPECT_EQ(n, 200);
    n = -1;
    // The lower-case key finds nothing: the call returns 1 and leaves n at -1.
    EXPECT_EQ(FindServiceByKey("000100c00000000100011", LoadedSet.Services, n), 1); // case-sensitive
    EXPECT_EQ(n, -1);
    std::int32_t i = -1;
    // Transponders 0 and 2 have this key, and the first is reported. A key that no transponder has
    // returns 1.
    EXPECT_EQ(FindTransponderByKey("00C0000000010001", LoadedSet.Transponders, i), 0);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(FindTransponderByKey("00C0000000090001", LoadedSet.Transponders, i), 1);
    // Number 201 belongs to services 1 and 3, and the search gives the first; an unknown number
    // gives -1.
    EXPECT_EQ(FindServiceIndexById(201), 1);
    EXPECT_EQ(FindServiceIndexById(999), -1);

    // Built over the same arrays, the indexes must give the same answers as the linear searches
    // above.
    const TChKeyIndex keys(LoadedSet.Services);
    const TChNumberIndex numbers(LoadedSet.Services);
    const TTpKeyIndex tps(LoadedSet.Transponders);
    EXPECT_EQ(FindServiceByKey("000100C00000000100011", LoadedSet.Services, keys, n), 0);
    EXPECT_EQ(n, 200);
    EXPECT_EQ(FindServiceIndexById(201, numbers), 1);
    EXPECT_EQ(FindTransponderByKey("00C0000000010001", tps, i), 0);
    EXPECT_EQ(i, 0);
}

TEST_F(ModelTest, AfterAKeyChangeOnlyTheNewKeyIsFound)
{
    SmallModel();
    // The service's sid and key are changed in place. The linear search sees the change at once,
    // and an index built afterwards agrees with it.
    LoadedSet.Services[1].Sid = "0ABC";
    LoadedSet.Services[1].Key = "0ABC" + LoadedSet.Transponders[1].Key + "2";
    std::int32_t n = -1;
    EXPECT_EQ(FindServiceByKey("000200C00000000200012", LoadedSet.Services, n), 1);
    EXPECT_EQ(FindServiceByKey("0ABC00C00000000200012", LoadedSet.Services, n), 0);
    EXPECT_EQ(n, 201);
    const TChKeyIndex rebuilt(LoadedSet.Services);
    EXPECT_EQ(FindServiceByKey("000200C00000000200012", LoadedSet.Services, rebuilt, n), 1);
    EXPECT_EQ(FindServiceByKey("0ABC00C00000000200012", LoadedSet.Services, rebuilt, n), 0);
}

TEST_F(ModelTest, IndexesAgreeWithTheLinearSearchOnManyDuplicates)
{
    // A fixed seed keeps the data the same on every run while producing many duplicates. It draws
    // 300 transponders from 100 tsids and 2000 services from 500 sids, with numbers from 200 to
    // 999.
    std::mt19937 rng(7);
    ARR_ENIG_TP tps;
    for (int i = 0; i < 300; ++i) {
        char tsid[8];
        std::snprintf(tsid, sizeof tsid, "%04X", static_cast<unsigned>(rng() % 100));
        tps.push_back(MakeTp("00C00000", tsid, "0001", "S", "1", "1", "0", "0", "019.2E", 0));
    }
    for (int i = 0; i < 2000; ++i) {
        char sid[8];
        std::snprintf(sid, sizeof sid, "%04X", static_cast<unsigned>(rng() % 500));
        LoadedSet.Services.push_back(MakeCh(sid, static_cast<int>(rng() % tps.size()), tps, 1,
                                            200 + static_cast<int>(rng() % 800), "n", "p", {}, 0));
    }
    const TTpKeyIndex tpIdx(tps);
    const TChKeyIndex keyIdx(LoadedSet.Services);
    const TChNumberIndex numIdx(LoadedSet.Services);
    for (int k = 0; k < 120; ++k) {
        char key[24];
        // Keys with tsid values 100 to 119 are never drawn, so the loop covers misses as well as
        // hits.
        std::snprintf(key, sizeof key, "00C00000%04X0001", k);
        std::int32_t a = -1, b = -1;
        EXPECT_EQ(FindTransponderByKey(key, tps, a), FindTransponderByKey(key, tpIdx, b));
        EXPECT_EQ(a, b);
        // Whatever transponder was found before, the first with the key
        // is the answer: a duplicate right after it is never taken.
        const std::uint64_t packed = std::uint64_t{0x00C00000} << 32 | static_cast<std::uint64_t>(k) << 16 | 1;
        // Every previous value from -1 to one past the last index, including the out-of-range
        // ones, must leave the answer unchanged.
        for (int previous = -1; previous <= static_cast<int>(tps.size()); ++previous)
            ASSERT_EQ(tpIdx.FindPacked(packed, previous), a) << key << " after " << previous;
    }
    // Every service's own key is probed, so every lookup hits, often with duplicates around it.
    for (const auto& probe : LoadedSet.Services) {
        std::int32_t a = -1, b = -1;
        EXPECT_EQ(FindServiceByKey(probe.Key, LoadedSet.Services, a),
                  FindServiceByKey(probe.Key, LoadedSet.Services, keyIdx, b));
        EXPECT_EQ(a, b);
    }
    // The range 190 to 1009 covers numbers below, inside and above the drawn range of 200 to 999.
    for (int number = 190; number < 1010; ++number)
        EXPECT_EQ(FindServiceIndexById(number), FindServiceIndexById(number, numIdx)) << number;
}

// Keys of 16 upper-case hex digits are held as numbers; every other key
// text (lower case, a byte next to the digit and letter ranges, a byte
// above 0x7F, another length) is found only by its own text, as a look
// through the list would find it.
TEST_F(ModelTest, TransponderKeysAreFoundOnlyByTheirExactText)
{
    // Indexes 2 and 11 hold the same key. The other texts differ from a valid 16-digit upper-case
    // key by a character, a byte or their length.
    const std::string keys[] = {"0123456789ABCDEF", "FEDCBA9876543210", "00C0000000010001", "00c0000000010001",
                                "00C000000001000G", "00C0000000010@01", "00C00000000100:1", "00C0000000010/01",
                                "00C000000001\xC3\x84""01", "00C000000001000",  "00C00000000100011", "00C0000000010001",
                                "0000000000000000", "FFFFFFFFFFFFFFFF"};
    ARR_ENIG_TP tps;
    for (const std::string& key : keys) {
        TY_ENIG_TP tp;
        tp.Key = key;
        tps.push_back(tp);
    }
    const TTpKeyIndex index(tps);
    EXPECT_EQ(index.Find("0123456789ABCDEF"), 0);
    EXPECT_EQ(index.Find("FEDCBA9876543210"), 1);
    EXPECT_EQ(index.Find("00C0000000010001"), 2); // the first of two
    EXPECT_EQ(index.Find("00c0000000010001"), 3);
    EXPECT_EQ(index.Find("FFFFFFFFFFFFFFFF"), 13);
    EXPECT_EQ(index.FindPacked(0x0123456789ABCDEFu), 0);
    // FindPacked takes the numeric form directly, and the first key reads as 0x0123456789ABCDEF.
    EXPECT_EQ(index.FindPacked(0), 12);
    // The probes are absent texts: lower case, characters just outside the digit and letter
    // ranges, a well-formed key not in the list, a trailing space and empty text. None of them may
    // be found.
    const std::string probes[] = {"0123456789abcdef", "00C000000001000g", "00C0000000010A01", "00C00000000100;1",
                                  "00C0000000010001 ", "", "00C00000000100@1", "00C00000000100`1"};
    // For every stored key, including the duplicate and the malformed ones, the index and the
    // linear search give the same result and position.
    for (const std::string& key : keys) {
        std::int32_t a = -1, b = -1;
        EXPECT_EQ(FindTransponderByKey(key, tps, a), FindTransponderByKey(key, index, b)) << key;
        EXPECT_EQ(a, b) << key;
    }
    for (const std::string& key : probes)
        EXPECT_EQ(index.Find(key), -1) << key;
}

TEST_F(ModelTest, ServiceIndexOfCellFollowsMembersAndEntries)
{
    SmallModel();
    TY_ENIG_PR pr;
    pr.Members = {204, 201};
    LoadedSet.Providers = {pr};
    TY_ENIG_UB ub;
    ub.Entries = {{"S", "202", ""}, {"D", "Sport", ""}, {"S", "999", ""}};
    LoadedSet.TvBouquets = {ub};
    LoadedSet.RadioBouquets = {TY_ENIG_UB{}};
    LoadedSet.RadioBouquets[0].Entries = {{"S", "205", ""}};

    // Provider member 204 is service 4, and 201 is service 1, the first with that number. A column
    // past the members, or a provider row that does not exist, gives -1.
    EXPECT_EQ(ServiceIndexOfCell(TListKind::Providers, 0, 0), 4);
    EXPECT_EQ(ServiceIndexOfCell(TListKind::Providers, 0, 1), 1);
    EXPECT_EQ(ServiceIndexOfCell(TListKind::Providers, 0, 2), -1);
    EXPECT_EQ(ServiceIndexOfCell(TListKind::Providers, 1, 0), -1);
    // TV bouquet entry 202 is service 2, and radio entry 205 is service 5. A row of -1 gives -1.
    EXPECT_EQ(ServiceIndexOfCell(TListKind::TvBouquets, 0, 0), 2);
    EXPECT_EQ(ServiceIndexOfCell(TListKind::TvBouquets, 0, 1), -1); // a marker
    EXPECT_EQ(ServiceIndexOfCell(TListKind::TvBouquets, 0, 2), -1); // no such service
    EXPECT_EQ(ServiceIndexOfCell(TListKind::RadioBouquets, 0, 0), 5);
    EXPECT_EQ(ServiceIndexOfCell(TListKind::RadioBouquets, -1, 0), -1);
}

TEST_F(ModelTest, TransponderSummaryAndUse)
{
    SmallModel();
    // With transponder 0's values, 11778000 and 27500000 are shown divided by 1000, polarisation 1
    // as V and FEC 3 as 3/4. Transponder 1, with polarisation 0, shows H.
    EXPECT_EQ(TransponderSummary(0, LoadedSet.Transponders), "11778V 27500 3/4");
    EXPECT_EQ(TransponderSummary(1, LoadedSet.Transponders), "12000H 22000 "); // FEC 12 adds nothing
    // An index past the four transponders gives empty text.
    EXPECT_EQ(TransponderSummary(9, LoadedSet.Transponders), "");
    EXPECT_TRUE(TpHasChannel(0));
    // Transponder 2 shares transponder 0's key, but no service refers to index 2, so it has no
    // channel. Transponder 3 is used by two services.
    EXPECT_FALSE(TpHasChannel(2));
    EXPECT_TRUE(TpHasChannel(3));
}

TEST_F(ModelTest, ServiceCountsOfTheFilters)
{
    SmallModel();
    // Filter 0 counts all six services. The later filters go by the fourth value given to MakeCh.
    EXPECT_EQ(CountServicesFromArray(LoadedSet.Services, LoadedSet.Transponders, 0, ""), 6);
    // 1, 1, 25 and 22 (H.264 SD)
    EXPECT_EQ(CountServicesFromArray(LoadedSet.Services, LoadedSet.Transponders, 1, ""), 4);
    // Filters 2 and 3 each match one service. With 013.0E only the two services on transponder 3
    // are counted, and one of them passes filter 1.
    EXPECT_EQ(CountServicesFromArray(LoadedSet.Services, LoadedSet.Transponders, 2, ""), 1);
    EXPECT_EQ(CountServicesFromArray(LoadedSet.Services, LoadedSet.Transponders, 3, ""), 1); // 3
    EXPECT_EQ(CountServicesFromArray(LoadedSet.Services, LoadedSet.Transponders, 0, "013.0E"), 2);
    EXPECT_EQ(CountServicesFromArray(LoadedSet.Services, LoadedSet.Transponders, 1, "013.0E"), 1);

    ARR_ENIG_UB ubs(3);
    ubs[0].ServiceCount = 4;
    ubs[1].ServiceCount = 7;
    ubs[2].ServiceCount = 2;
    // Sums ServiceCount over the bouquets before the given index: none before 0, and 4 + 7 = 11
    // before 2.
    EXPECT_EQ(CountNoOfCha(ubs, 0), 0);
    EXPECT_EQ(CountNoOfCha(ubs, 2), 11);
}
