/*
 * Checks that the lookup structures from ServiceRefIndex give exactly the answers of the linear
 * searches. TServiceKeyIndex is built from a service list and compared with FindServiceByKey on
 * whole keys. It is then probed field by field through Prepare, Prefetch and Find, and with a
 * cursor through FindNext followed by Find. TServiceNumberMap is compared with
 * FindServiceIndexById on dense and on sparse numbering. Ch builds a service that has only a key
 * and a number.
 */
#include "settings/Lookups.h"
#include "settings/ServiceRefIndex.h"
#include "settings/Unit_lib.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TY_ENIG_CH Ch(const std::string& key, std::int32_t number)
{
    TY_ENIG_CH ch;
    ch.Key = key;
    ch.Number = number;
    return ch;
}

// The indexes must answer exactly as the front-to-back search does.
TEST(ServiceKeyIndex, AnswersAsTheLinearSearch)
{
    // Keys are SID, namespace, TSID and ONID (20 characters) followed by the type as text; the
    // list mixes duplicates, case variants, short keys and extreme types.
    ARR_ENIG_CH services = {
        Ch("006400C00000043700011", 200),
        Ch("006400C00000043700011", 201), // same key again: the first wins
        Ch("099900C000000998000125", 202),
        Ch("099900C0000009980001-1", 203),  // negative type
        Ch("0a1f00c00000000100011", 204),   // lower case: not the usual form
        Ch("123", 205),                     // not a key at all
        Ch("FFFFFFFFFFFFFFFFFFFF2147483647", 206),
        Ch("00000000000000000000" "0", 207), // all zero: still a key
        Ch("006400C0000004370001" "65534", 208),
        Ch("006400C0000004370001" "65535", 209),
        Ch("006400C0000004370001" "65536", 210),
    };
    TServiceKeyIndex index(services);
    const char* keys[] = {"006400C00000043700011", "099900C000000998000125", "099900C0000009980001-1",
                          "0a1f00c00000000100011", "0A1F00C00000000100011", "123", "006400C000000437000101",
                          "006400C0000004370001", "", "FFFFFFFFFFFFFFFFFFFF2147483647",
                          "FFFFFFFFFFFFFFFFFFFF2147483648", "006400C00000043700011 ",
                          "00000000000000000000" "0", "00000000000000000000" "1",
                          "006400C0000004370001" "65534", "006400C0000004370001" "65535",
                          "006400C0000004370001" "65536", "006400C0000004370001" "65537"};
    for (const char* key : keys) {
        std::int32_t linear = -1, indexed = -1;
        // FindServiceByKey returns 0 on success; the index must agree on whether a key is found
        // and on the number, and must leave -1 when it is not.
        bool found = FindServiceByKey(key, services, linear) == 0;
        EXPECT_EQ(index.Find(key, indexed), found) << key;
        EXPECT_EQ(indexed, found ? linear : -1) << key;
    }
}

TEST(ServiceKeyIndex, FieldsArePaddedAndUpperCasedAsTheSplitterDoes)
{
    ARR_ENIG_CH services = {Ch("006400C00000043700011", 200), Ch("0FB000C000000451003525", 201),
                            Ch("0FB000C0000004510035" "65534", 202), Ch("0FB000C0000004510035" "70000", 203),
                            Ch("0FB000C0000004510035" "-2", 204)};
    TServiceKeyIndex index(services);
    struct {
        const char *sid, *ns, *tsid, *onid;
        std::int32_t type;
        std::int32_t number; // -1: not found
    } cases[] = {
        {"64", "c00000", "437", "1", 1, 200},
        {"0064", "00C00000", "0437", "0001", 1, 200},
        {"10064", "100c00000", "10437", "10001", 1, 200}, // the rightmost digits count
        {"fb0", "c00000", "451", "35", 25, 201},
        {"fb0", "c00000", "451", "35", 1, -1},
        {"6 4", "c00000", "437", "1", 1, -1},
        {"", "", "", "", 0, -1},
        // Types of every range, the usual ones and those looked up by text.
        {"fb0", "c00000", "451", "35", 65534, 202},
        {"fb0", "c00000", "451", "35", 70000, 203},
        {"FB0", "C00000", "451", "35", -2, 204},
        {"fb0", "c00000", "451", "35", 65535, -1},
        {"fb0", "c00000", "451", "35", -1, -1},
    };
    for (const auto& c : cases) {
        TServiceKeyIndex::TProbe probe;
        // Prepare pads each field to its width and upper-cases it, keeping the rightmost digits
        // (10064 gives 0064); Prefetch runs between Prepare and Find.
        index.Prepare(c.sid, c.ns, c.tsid, c.onid, c.type, probe);
        index.Prefetch(probe);
        std::int32_t number = -1;
        bool found = index.Find(probe, number);
        // Found exactly when a number is expected: for example, fb0 with type 25 gives 201, but
        // with type 1 gives nothing.
        EXPECT_EQ(found, c.number >= 0) << c.sid;
        if (found) {
            EXPECT_EQ(number, c.number) << c.sid;
        }
    }
}

// Going through a list with a cursor changes only how the service is found.
TEST(ServiceKeyIndex, TheCursorGivesTheSameAnswerInAnyOrder)
{
    ARR_ENIG_CH services;
    for (int i = 0; i < 40; ++i) {
        char sid[5];
        // i % 30 gives SIDs 0 to 29, and i = 30 to 39 repeats SIDs 0 to 9 with numbers 230 to 239.
        std::snprintf(sid, sizeof sid, "%04X", i % 30); // ten keys twice
        services.push_back(Ch(std::string(sid) + "00C00000043700011", 200 + i));
    }
    TServiceKeyIndex index(services);
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5}, {28, 29, 30, 31, 0, 1}, {5, 4, 3, 2, 1, 0}, {7, 7, 8, 40, 9, 10}, {29, 0, 29, 1, 39}};
    for (const auto& order : orders) {
        std::size_t cursor = 0;
        for (int sid : order) {
            char text[5];
            std::snprintf(text, sizeof text, "%x", sid);
            TServiceKeyIndex::TProbe probe;
            // The SID is passed as lower-case hex without padding, so the probe's own padding and
            // case folding are exercised.
            index.Prepare(text, "c00000", "437", "1", 1, probe);
            std::int32_t plain = -1, followed = -1;
            const bool found = index.Find(probe, plain);
            // As a list reader asks: the service at the cursor, else the table.
            EXPECT_EQ(index.FindNext(probe, followed, cursor) || index.Find(probe, followed, cursor), found) << sid;
            EXPECT_EQ(followed, plain) << sid;
            // SID 40 is not in the list, so only SIDs below 30 are found.
            EXPECT_EQ(found, sid < 30) << sid;
            if (found) {
                EXPECT_EQ(plain, 200 + sid) << sid; // the first with the key
            }
        }
    }
}

TEST(ServiceNumberMap, AnswersAsTheLinearSearchDenseOrSparse)
{
    for (bool sparse : {false, true}) {
        ARR_ENIG_CH services;
        for (int i = 0; i < 50; ++i)
            services.push_back(Ch("k", sparse ? 200 + i * 100000 : 200 + i % 40));
        services.push_back(Ch("k", -5));
        // FindServiceIndexById searches LoadedSet.Services, so the same list is placed there for
        // the comparison.
        LoadedSet.Services = services;
        TServiceNumberMap map(services);
        // The probes include numbers just outside the dense range and both ends of the 32-bit
        // range.
        for (std::int32_t n : {200, 239, 240, 249, -5, 0, 199, 200 + 49 * 100000, 2147483647, -2147483647 - 1})
            EXPECT_EQ(map.Find(n), FindServiceIndexById(n)) << n << (sparse ? " sparse" : " dense");
    }
    // Cleared so that the shared model does not carry this list into other tests; an empty map
    // answers -1.
    LoadedSet.Services.clear();
    EXPECT_EQ(TServiceNumberMap(ARR_ENIG_CH{}).Find(200), -1);
}

} // namespace
