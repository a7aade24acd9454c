/*
 * Tests the main window's list helpers, which are plain functions over the services, transponders,
 * bouquets and providers of a loaded set. They cover the type and satellite filters and the
 * service count that must agree with them, and the rows built for services, bouquet entries and
 * providers. They also cover lock marks, visible rows and scroll targets, and bouquet numbering
 * under the receiver's rules. Tp and Ch build fixed transponders and services, so each case states
 * only the fields it varies.
 */
#include "app/lists/MainLists.h"

#include "settings/Unit_lib.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Symbol rate, polarisation and FEC are fixed here. With the default frequency, ServiceRowColumns
// expects the row to show them as "11778V 27500 3/4".
TY_ENIG_TP Tp(const std::string& position, const std::string& freq = "11778000")
{
    TY_ENIG_TP t;
    t.Position = position;
    t.Frequency = freq;
    t.SymbolRate = "27500000";
    t.Polarisation = "1";
    t.Fec = "3";
    return t;
}

// TpIndex is a position in the transponder array passed beside the services. An index past its end
// must not be read.
TY_ENIG_CH Ch(std::int32_t number, std::int32_t type, std::int32_t tp, const std::string& name)
{
    TY_ENIG_CH c;
    c.Number = number;
    c.ServiceType = type;
    c.TpIndex = tp;
    c.Name = name;
    return c;
}

// Turns the indexes that FilteredServices returns back into service numbers, so the expected lists
// read as numbers. Each index must lie within services.
std::vector<std::int32_t> Numbers(const ARR_ENIG_CH& services, const std::vector<std::int32_t>& indexes)
{
    std::vector<std::int32_t> r;
    for (auto i : indexes)
        r.push_back(services[static_cast<std::size_t>(i)].Number);
    return r;
}

TEST(MainLists, TypeFilterByTheTypeRules)
{
    // Expected passes for All, Television, Radio, Data.
    const struct {
        std::int32_t type;
        // Filter slots 0 to 3 are All, Television, Radio and Data. The table makes types 1, 4, 17,
        // 22, 25, 31, 134 and 195 television, 2 and 10 radio, and 3, 5, 12 and 211 data. Types -1
        // and 0 pass only All.
        bool pass[4];
    } cases[] = {
        {-1, {true, false, false, false}}, {0, {true, false, false, false}}, {1, {true, true, false, false}},
        {2, {true, false, true, false}},   {3, {true, false, false, true}},  {4, {true, true, false, false}},
        {5, {true, false, false, true}},   {10, {true, false, true, false}}, {12, {true, false, false, true}},
        {17, {true, true, false, false}},  {22, {true, true, false, false}}, {25, {true, true, false, false}},
        {31, {true, true, false, false}},  {134, {true, true, false, false}}, {195, {true, true, false, false}},
        {211, {true, false, false, true}},
    };
    for (const auto& c : cases)
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ(TypeFilterPasses(c.type, f), c.pass[f]) << "type " << c.type << " filter " << f;
}

TEST(MainLists, SatelliteItemsOncePerPositionEastBeforeWest)
{
    // The list holds a duplicate 019.2E, "Terrestrial", "Cable", an empty position and "0.8W".
    // Each transponder i gets a TV service 200+i and a radio service 300+i.
    ARR_ENIG_TP tps = {Tp("019.2E"), Tp("013.0E"), Tp("030.0W"), Tp("019.2E"), Tp("Terrestrial"),
                       Tp("Cable"),  Tp(""),       Tp("0.8W"),   Tp("001.0W")};
    ARR_ENIG_CH services;
    for (int i = 0; i < static_cast<int>(tps.size()); ++i) {
        services.push_back(Ch(200 + i, 1, i, "s"));
        services.push_back(Ch(300 + i, 2, i, "r"));
    }
    services.push_back(Ch(999, 1, 77, "transponder gone")); // a bad index reads nothing
    // East comes first in ascending order, then "Terrestrial", then west. "Cable", the empty
    // position and "0.8W" never become items, and 019.2E appears once.
    EXPECT_EQ(SatFilterItems(services, tps),
              (std::vector<std::string>{" All ", "013.0E", "019.2E", "Terrestrial", "001.0W", "030.0W"}));
    // With no services there is only " All ", so items come from the positions services use, not
    // from the transponders alone.
    EXPECT_EQ(SatFilterItems({}, tps), std::vector<std::string>{" All "});
}

TEST(MainLists, FilterTableAgainstTheModel)
{
    const ARR_ENIG_TP tps = {Tp("019.2E"), Tp("013.0E"), Tp("Terrestrial"), Tp("Cable")};
    const ARR_ENIG_CH services = {
        Ch(200, 1, 0, "tv 19"),  Ch(201, 2, 0, "radio 19"), Ch(202, 25, 1, "hd 13"), Ch(203, 0, 1, "zero 13"),
        Ch(204, 12, 2, "data t"), Ch(205, 4, 3, "tv cable"), Ch(206, 3, 0, "data 19"), Ch(207, 25, 2, "hd t"),
    };
    // type is the filter slot, sat the index of the chosen satellite item, item its text, and want
    // the passing numbers in service order.
    const struct {
        int type;
        int sat;
        const char* item;
        std::vector<std::int32_t> want;
    } cases[] = {
        {0, 0, " All ", {200, 201, 202, 203, 204, 205, 206, 207}},
        {1, 0, " All ", {200, 202, 205, 207}},
        {2, 0, " All ", {201}},
        {3, 0, " All ", {204, 206}},
        {0, 1, "013.0E", {202, 203}},
        {0, 2, "019.2E", {200, 201, 206}},
        {1, 2, "019.2E", {200}},
        // The terrestrial item matches "Terrestrial" only, never "Cable".
        {0, 3, "Terrestrial", {204, 207}},
        {1, 3, "Terrestrial", {207}},
        {2, 1, "013.0E", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Numbers(services, FilteredServices(services, tps, c.type, c.sat, c.item)), c.want)
            << c.type << " / " << c.item;
        // The counter of the same filters agrees with the list.
        EXPECT_EQ(CountServicesFromArray(services, tps, c.type, c.sat == 0 ? "" : c.item),
                  static_cast<std::int32_t>(c.want.size()))
            << c.type << " / " << c.item;
    }
    // Service 205 sits on "Cable", yet "Cable" gets no item, as in the test above.
    EXPECT_EQ(SatFilterItems(services, tps),
              (std::vector<std::string>{" All ", "013.0E", "019.2E", "Terrestrial"}));
}

TEST(MainLists, ServiceRowColumns)
{
    ARR_ENIG_TP tps = {Tp("019.2E")};
    ARR_ENIG_CH services = {Ch(321, 1, 0, "Das Erste")};
    services[0].Provider = "ARD";
    services[0].Flags = FLAG_NEW;
    services[0].Black = 1;
    // Black-list mode with Black 1 and FLAG_NEW gives NewImage 3 and LockImage 1. Service type 1
    // shows as "TV".
    const TServRow black = MakeServRow(services, 0, tps, false);
    EXPECT_EQ(black.NewImage, 3);
    EXPECT_EQ(black.LockImage, 1);
    EXPECT_EQ(black.Text(ServColNumber), "321");
    EXPECT_EQ(black.Text(ServColType), "TV");
    EXPECT_EQ(black.Text(ServColService), "Das Erste");
    EXPECT_EQ(black.Text(ServColPackage), "ARD");
    EXPECT_EQ(black.Text(ServColSynt), "11778V 27500 3/4");
    EXPECT_EQ(black.Text(ServColSat), "019.2E");
    // Not on the white list: locked there too; on it: open.
    EXPECT_EQ(MakeServRow(services, 0, tps, true).LockImage, 1);
    services[0].White = 1;
    EXPECT_EQ(MakeServRow(services, 0, tps, true).LockImage, 0);
    services[0].Flags = 0;
    // Without FLAG_NEW the row has no new image, -1.
    EXPECT_EQ(MakeServRow(services, 0, tps, true).NewImage, -1);
}

TEST(MainLists, LockMarks)
{
    const struct {
        int black, white;
        bool whiteList;
        int want;
    } cases[] = {{1, 0, false, 1}, {0, 1, false, 0}, {0, 0, false, 0}, {0, 0, true, 1}, {1, 1, true, 0}, {0, 1, true, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LockMark(c.black, c.white, LockListOf(c.whiteList)), c.want) << c.black << c.white << c.whiteList;
}

TEST(MainLists, NamesWithEmphasisCodesAreShownWithoutThem)
{
    // Receivers keep C2 86 / C2 87 around the short form of a name; the
    // list shows (and so sorts) the name a viewer reads.
    const ARR_ENIG_TP tps = {Tp("019.2E")};
    const ARR_ENIG_CH services = {Ch(201, 1, 0, "\xC2\x86" "Das\xC2\x87 Erste")};
    // Both codes go and the space after the second stays, giving "Das Erste".
    EXPECT_EQ(MakeServRow(services, 0, tps, false).Name, "Das Erste");
    EXPECT_EQ(services[0].Name, "\xC2\x86" "Das\xC2\x87 Erste") << "the model keeps the codes";
}

TEST(MainLists, VisibleRowsAndScrollTargets)
{
    const struct {
        int height, header, row, want;
    } visible[] = {{400, 20, 18, 17}, {401, 20, 18, 18}, {30, 20, 18, 0}, {10, 20, 18, 0}, {0, 0, 0, 0}};
    for (const auto& c : visible)
        EXPECT_EQ(VisibleRowsFor(c.height, c.header, c.row), c.want) << c.height;
    const struct {
        int row, count, rows, want;
    } scroll[] = {{0, 17, 100, 17}, {90, 17, 100, 99}, {0, 17, 0, -1}, {5, -3, 10, 5}, {200, 0, 10, 9},
                  {2147483000, 2147483000, 5, 4}};
    for (const auto& c : scroll)
        EXPECT_EQ(ScrollTarget(c.row, c.count, c.rows), c.want) << c.row << "+" << c.count;
}

TEST(MainLists, BouquetEntriesWithMarkersAndAMissingService)
{
    ARR_ENIG_TP tps = {Tp("019.2E")};
    ARR_ENIG_CH services = {Ch(201, 1, 0, "One"), Ch(202, 2, 0, "Two")};
    services[1].Flags = FLAG_NEW;
    TY_ENIG_UB b;
    b.ServiceCount = 99; // stale: counted again
    b.Entries = {{"S", "201", ""}, {"D", "--- Sport ---", ""}, {"S", "999", ""}, {"S", "202", "My name"}};
    const TChNumberIndex byNumber(services);
    // Base 10, so the first numbered entry is 11. The marker takes no number, and the missing
    // service 999 still takes 12.
    const auto rows = BouquetDetailRows(b, services, tps, byNumber, false, 10);
    ASSERT_EQ(rows.size(), 4u);
    // Recounted from the "S" entries, the missing one included, over the stale 99.
    EXPECT_EQ(b.ServiceCount, 3);
    EXPECT_EQ(b.Entries.size(), 4u); // the missing one stays in the bouquet
    EXPECT_EQ(rows[0].Running, "11");
    EXPECT_EQ(rows[0].Name, "One");
    EXPECT_EQ(rows[0].Type, "TV");
    EXPECT_EQ(rows[0].Sat, "019.2E");
    EXPECT_EQ(rows[0].ServiceIndex, 0);
    EXPECT_TRUE(rows[1].Marker);
    EXPECT_EQ(rows[1].Image, 2);
    EXPECT_EQ(rows[1].Running, "");
    EXPECT_EQ(rows[1].Name, "--- Sport ---");
    EXPECT_EQ(rows[1].Type, "--");
    EXPECT_EQ(rows[1].Sat, "-----");
    EXPECT_EQ(rows[1].Entry, 1);
    EXPECT_EQ(rows[2].Running, "12");
    EXPECT_EQ(rows[2].ServiceIndex, -1);
    EXPECT_EQ(rows[2].Name, MissingServiceName("999"));
    EXPECT_EQ(rows[3].Running, "13");
    EXPECT_EQ(rows[3].Name, "My name");
    EXPECT_EQ(rows[3].Image, 3);
    EXPECT_EQ(rows[3].Entry, 3);
}

// Numbered as Enigma 2 numbers a bouquet, by the reference's flags: a
// marker (64) and a folder (1) take no number, a numbered marker (256, the
// spacer 832) and everything else one; a sub-bouquet (flag 4, "FROM
// BOUQUET") numbers its own entries where it stands, alternatives excepted
// (they take one number, as an entry). Worked out by hand:
//   S 201 ............................................ 11
//   marker ........................................... -
//   sub-bouquet: kept file with a service, a marker,
//     a stream and a sub-bouquet naming itself ........ (12, 13; itself: none)
//   spacer 1:832 ..................................... 14
//   alternatives 1:134 ............................... 15
//   unknown service .................................. 16
TEST(MainLists, BouquetNumbersFollowTheReceiversRules)
{
    ARR_ENIG_TP tps = {Tp("019.2E")};
    ARR_ENIG_CH services = {Ch(201, 1, 0, "One")};
    const std::vector<TY_KEPT_FILE> kept = {
        {"subbouquet.inner.tv", "#NAME Inner\r\n#SERVICE 1:0:1:1:1:1:C00000:0:0:0:\r\n#SERVICE 1:64:0:0:0:0:0:0:0:0:\r\n"
                                "#DESCRIPTION x\r\n#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//a.example/x:X\r\n"
                                "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"subbouquet.inner.tv\" ORDER BY bouquet\r\n"}};
    TY_ENIG_UB b;
    b.Entries = {{"S", "201", ""},
                 {"D", "Marker", ""},
                 {"R", "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"subbouquet.inner.tv\" ORDER BY bouquet", "Inner"},
                 {"R", "1:832:D:0:0:0:0:0:0:0:", ""},
                 {"R", "1:134:1:0:0:0:0:0:0:0:FROM BOUQUET \"alternatives.one.tv\" ORDER BY bouquet", "Alt"},
                 {"R", "1:0:19:2B66:3F9:1:C00000:0:0:0:", ""}};
    const ARR_ENIG_UB none;
    const TBouquetNumbering numbering(none, none, kept);
    // The numbering knows no bouquets, only the kept file, so the sub-bouquet's two numbers come
    // from that file's service and stream. The six numbers taken are 11 to 16.
    EXPECT_EQ(numbering.Taken(b), 6);
    const TChNumberIndex byNumber(services);
    const auto rows = BouquetDetailRows(b, services, tps, byNumber, false, 10, &numbering);
    std::vector<std::string> running;
    for (const auto& r : rows)
        running.push_back(r.Running);
    // The sub-bouquet's own row shows no number, though it takes 12 and 13, so the next row shows
    // 14.
    EXPECT_EQ(running, (std::vector<std::string>{"11", "", "", "14", "15", "16"}));
    EXPECT_EQ(b.ServiceCount, 1) << "its service entries";
    // The rows that show a number: 11, 14, 15 and 16.
    EXPECT_EQ(CountedEntries(rows), 4);
    // The bouquets after it go on from its six numbers.
    const ARR_ENIG_UB list = {b, b};
    // Only the first bouquet lies before index 1, so its six numbers are the offset.
    EXPECT_EQ(numbering.Before(list, 1), 6);
    EXPECT_EQ(rows[5].Kind, TEntryKind::UnknownService);
    EXPECT_EQ(rows[5].Type, "Unknown");
    EXPECT_EQ(rows[2].Kind, TEntryKind::Other);
}

TEST(MainLists, ProviderEntriesAndListRows)
{
    ARR_ENIG_TP tps = {Tp("013.0E")};
    ARR_ENIG_CH services = {Ch(201, 1, 0, "One"), Ch(202, 2, 0, "Two")};
    services[0].Black = 1;
    ARR_ENIG_PR providers(3);
    providers[0].Name = "zdf";
    providers[1].Name = "ARD";
    providers[1].Members = {202, 555, 201};
    providers[2].Name = "bbc";
    providers[2].Black = 1;
    // Rows come sorted by name, while Index keeps the provider's place in the array. The black
    // provider has Image 5 and the others 4.
    const auto list = TypeListRows(TListKind::Providers, providers, {}, {}, false);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Name, "ARD");
    EXPECT_EQ(list[0].Index, 1);
    EXPECT_EQ(list[1].Name, "bbc");
    EXPECT_EQ(list[1].Image, 5);
    EXPECT_EQ(list[2].Image, 4);
    // Rows follow the member order 202, 555, 201 and carry no running number. The unknown 555 gets
    // ServiceIndex -1, the black service Image 1, and Entry is the member's position.
    const auto rows = ProviderDetailRows(providers[1], services, tps, TChNumberIndex(services), false);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, "Two");
    EXPECT_EQ(rows[0].Running, "");
    EXPECT_EQ(rows[1].ServiceIndex, -1);
    EXPECT_EQ(rows[2].Image, 1);
    EXPECT_EQ(rows[2].Entry, 2);
    EXPECT_EQ(TypeListCaption(TListKind::Providers, 3), "Provider : 3 items");
}

} // namespace
