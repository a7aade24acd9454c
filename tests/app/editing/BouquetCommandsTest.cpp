// Provider, bouquet and entry commands on the fixture set: insert, delete
// and cut, paste of cut elements (also into the other list), rename, empty
// ones, markers, own names and the rows drops land on.

#include "EditingFixture.h"

#include "app/editing/BouquetCommands.h"
#include "app/editing/ServiceCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using cftest::EditingTest;

// The bouquet or list names in order.
std::vector<std::string> Names(const ARR_ENIG_UB& ubs)
{
    std::vector<std::string> v;
    for (const auto& ub : ubs)
        v.push_back(ub.Name);
    return v;
}

// Joins kind and value and adds "=own name" only when a nonempty third field is present:
// {"S","201","Zweites"} gives "S201=Zweites" and {"D","News",""} gives "DNews".
std::vector<std::string> Entries(const TY_ENIG_UB& ub)
{
    std::vector<std::string> v;
    for (const auto& e : ub.Entries)
        v.push_back(e[0] + e[1] + (e.size() > 2 && !e[2].empty() ? "=" + e[2] : ""));
    return v;
}

} // namespace

TEST_F(EditingTest, InsertedBouquetTakesTheCounterAsFileId)
{
    // Counter 10 gives FileId "000A", four upper-case hex digits, and then moves on to 11.
    LoadedSet.TvBouquets.clear();
    LoadedSet.TvBouquetCounter = 10;
    EXPECT_EQ(InsertUB(TListKind::TvBouquets, 0, "Sport"), 0);
    ASSERT_EQ(LoadedSet.TvBouquets.size(), 1u);
    EXPECT_EQ(LoadedSet.TvBouquets[0].FileId, "000A");
    EXPECT_EQ(LoadedSet.TvBouquetCounter, 11);
    EXPECT_TRUE(LoadedSet.TvBouquets[0].Entries.empty());
    EXPECT_TRUE(LoadedSet.Modified) << "a save writes the new bouquet";

    // 0x2BC comes out as "02BC", padded to four digits.
    LoadedSet.RadioBouquetCounter = 0x2BC;
    EXPECT_EQ(InsertUB(TListKind::RadioBouquets, 0, "Jazz"), 0);
    // The new bouquet goes at the given row, before the bouquet that was there.
    EXPECT_EQ(Names(LoadedSet.RadioBouquets), (std::vector<std::string>{"Jazz", "Radio"})) << "before the selected one";
    EXPECT_EQ(LoadedSet.RadioBouquets[0].FileId, "02BC");

    // The provider takes the provider counter as its Id, here 3, and the counter moves on to 4.
    EXPECT_EQ(InsertUB(TListKind::Providers, 1, "Sky"), 1);
    EXPECT_EQ(LoadedSet.Providers[1].Name, "Sky");
    EXPECT_EQ(LoadedSet.Providers[1].Id, 3);
    EXPECT_EQ(LoadedSet.ProviderCounter, 4);
}

TEST_F(EditingTest, CutBouquetsPasteIntoTheOtherListInTheirOldOrder)
{
    // The three rows shown are Favourites, UK and Kids.
    LoadedSet.TvBouquets.push_back({"Kids", "DBE02", 0, 0, 0, {}, {}, {}});
    // Rows shown: Favourites, UK, Kids; rows 0 and 2 cut.
    EXPECT_EQ(DeleteBouquet(TListKind::TvBouquets, {0, 2}), 2u);
    EXPECT_EQ(Names(LoadedSet.TvBouquets), (std::vector<std::string>{"UK"}));
    EXPECT_EQ(Names(CutBouquets), (std::vector<std::string>{"Favourites", "Kids"}));

    // Changing lists keeps the cut bouquets, so they can be pasted into the radio list.
    ListChoiceChanged(); // the user switches to the radio list
    ASSERT_TRUE(HasCutElements(TListKind::RadioBouquets));
    // Pasting returns the row of the first pasted bouquet; the cut ones keep their old order and
    // their entries, and the buffer is emptied.
    EXPECT_EQ(PasteCutElements(TListKind::RadioBouquets, 0), 0);
    EXPECT_EQ(Names(LoadedSet.RadioBouquets), (std::vector<std::string>{"Favourites", "Kids", "Radio"}));
    EXPECT_EQ(Entries(LoadedSet.RadioBouquets[0]), (std::vector<std::string>{"S200", "DNews", "S201=Zweites", "S202"}));
    EXPECT_TRUE(CutBouquets.empty());
    EXPECT_EQ(PasteCutElements(TListKind::RadioBouquets, 0), -1) << "nothing left to paste";
}

TEST_F(EditingTest, CutProvidersGoToTheEnd)
{
    // A second provider, with member 203.
    LoadedSet.Providers.push_back({7, "Sky", 0, 0, {203}});
    DeleteBouquet(TListKind::Providers, {0});
    EXPECT_FALSE(HasCutElements(TListKind::TvBouquets));
    ASSERT_TRUE(HasCutElements(TListKind::Providers));
    // Cut providers are appended at the end whatever row is asked for, so the row returned is 2.
    EXPECT_EQ(PasteCutElements(TListKind::Providers, 0), 2);
    ASSERT_EQ(LoadedSet.Providers.size(), 3u);
    EXPECT_EQ(LoadedSet.Providers[2].Name, "ARD");
    EXPECT_EQ(LoadedSet.Providers[2].Members, (ARR_OF_INTEGER{200, 204}));

    // Once the shown list changes, the providers just cut can no longer be pasted.
    DeleteBouquet(TListKind::Providers, {0});
    ListChoiceChanged();
    EXPECT_FALSE(HasCutElements(TListKind::Providers)) << "providers cannot be pasted into bouquets";
}

TEST_F(EditingTest, EachCutStartsAFreshBuffer)
{
    // The second cut replaces the first, so only UK is left in the buffer.
    DeleteBouquet(TListKind::TvBouquets, {0});
    DeleteBouquet(TListKind::TvBouquets, {0});
    EXPECT_EQ(Names(CutBouquets), (std::vector<std::string>{"UK"}));
    EXPECT_TRUE(LoadedSet.TvBouquets.empty());
}

TEST_F(EditingTest, RenameAndRemoveEmpty)
{
    // True only for a valid row and a nonempty name; the two failures below leave the name as it
    // was.
    EXPECT_TRUE(RenameElement(TListKind::TvBouquets, 1, "Britain"));
    EXPECT_FALSE(RenameElement(TListKind::TvBouquets, 1, ""));
    EXPECT_FALSE(RenameElement(TListKind::TvBouquets, 5, "x"));
    EXPECT_EQ(Names(LoadedSet.TvBouquets), (std::vector<std::string>{"Favourites", "Britain"}));

    // Two empty TV bouquets, one of them at the front, plus an empty radio bouquet and an empty
    // provider.
    LoadedSet.TvBouquets.push_back({"Empty", "DBE02", 0, 0, 0, {}, {}, {}});
    LoadedSet.TvBouquets.insert(LoadedSet.TvBouquets.begin(), {"Also empty", "DBE03", 0, 0, 0, {}, {}, {}});
    LoadedSet.RadioBouquets.push_back({"Empty radio", "DBE01", 0, 0, 0, {}, {}, {}});
    LoadedSet.Providers.push_back({9, "None", 0, 0, {}});
    // Returns how many were removed, and only from the list passed in.
    EXPECT_EQ(RemoveEmptyElements(TListKind::TvBouquets), 2u);
    EXPECT_EQ(Names(LoadedSet.TvBouquets), (std::vector<std::string>{"Favourites", "Britain"}));
    EXPECT_EQ(LoadedSet.RadioBouquets.size(), 2u) << "only the shown list";
    EXPECT_EQ(RemoveEmptyElements(TListKind::Providers), 1u);
    EXPECT_EQ(LoadedSet.Providers.size(), 2u);
}

TEST_F(EditingTest, MarkerBeforeAnEntryWithOwnName)
{
    // The marker goes before entry 2 (S201 "Zweites").
    EXPECT_TRUE(InsertIntoDetails(TListKind::TvBouquets, 0, 2, "D", "Sport"));
    // ServiceCount counts S entries only, so the new marker leaves it at 3.
    EXPECT_EQ(Entries(LoadedSet.TvBouquets[0]),
              (std::vector<std::string>{"S200", "DNews", "DSport", "S201=Zweites", "S202"}));
    EXPECT_EQ(LoadedSet.TvBouquets[0].ServiceCount, 3);
    EXPECT_TRUE(LoadedSet.Modified) << "a save writes the marker";
}

TEST_F(EditingTest, ProvidersTakeServiceNumbersOnly)
{
    struct Case {
        const char* kind;
        const char* value;
        bool inserted;
    };
    // Providers take only S entries with a numeric value: a marker, a number given as a marker, a
    // non-numeric value and an empty one are all refused.
    const Case cases[] = {
        {"S", "203", true}, {"D", "News", false}, {"D", "12", false}, {"S", "x1", false}, {"S", "", false},
    };
    for (const Case& c : cases) {
        // SetUp restores the fixture before each case, so the counts below start from one member.
        SetUp();
        EXPECT_EQ(InsertIntoDetails(TListKind::Providers, 1, 0, c.kind, c.value), c.inserted) << c.kind << c.value;
        EXPECT_EQ(LoadedSet.Providers[1].Members.size(), c.inserted ? 2u : 1u) << c.kind << c.value;
    }
    // The two S values go in at row 1, and the D entry is skipped: 200, 203, 205, 204.
    EXPECT_EQ(InsertEntries(TListKind::Providers, 0, 1, {{"S", "203"}, {"D", "Films", ""}, {"S", "205", ""}}), 2u);
    EXPECT_EQ(LoadedSet.Providers[0].Members, (ARR_OF_INTEGER{200, 203, 205, 204}));
}

TEST_F(EditingTest, RenameInBouquet)
{
    struct Case {
        std::int32_t entry;
        const char* answer;
        const char* after;
    };
    const Case cases[] = {
        {2, "ZDF", "S201"},              // back to the service's name: own name cleared
        {2, "ZDF HD", "S201=ZDF HD"},    // a new own name
        {0, "Erstes", "S200=Erstes"},    // a first own name
        {1, "Weather", "DWeather"},      // a marker's text
        {2, "", "S201=Zweites"},         // empty: unchanged
    };
    // Only a nonempty answer changes the set and marks it modified.
    for (const Case& c : cases) {
        SetUp();
        RenameEntry(TListKind::TvBouquets, 0, c.entry, c.answer);
        EXPECT_EQ(Entries(LoadedSet.TvBouquets[0])[static_cast<std::size_t>(c.entry)], c.after) << c.answer;
        EXPECT_EQ(LoadedSet.Modified, *c.answer != '\0') << c.answer;
    }
    SetUp();
    // Providers hold only numbers, so nothing is renamed and the members stay as they were.
    EXPECT_FALSE(RenameEntry(TListKind::Providers, 0, 0, "x")) << "providers have no own names";
    EXPECT_EQ(LoadedSet.Providers[0].Members, (ARR_OF_INTEGER{200, 204}));
}

TEST_F(EditingTest, RemovedEntriesAndTakenEntries)
{
    // Copies of the entries in the order asked for; index 9 is out of range and skipped, and the
    // bouquet keeps these entries, as the removal below shows.
    EXPECT_EQ(TakeEntries(TListKind::TvBouquets, 0, {2, 1, 9}),
              (ARR_ARR_OF_STRING{{"S", "201", "Zweites"}, {"D", "News", ""}}));
    // Duplicate and out-of-range indexes are ignored: only rows 1 and 3 (DNews, S202) go, so 2 is
    // returned.
    EXPECT_EQ(RemoveFromDetails(TListKind::TvBouquets, 0, {1, 3, 1, 8}), 2u);
    EXPECT_EQ(Entries(LoadedSet.TvBouquets[0]), (std::vector<std::string>{"S200", "S201=Zweites"}));
    EXPECT_EQ(LoadedSet.TvBouquets[0].ServiceCount, 2);
    // Removing from a provider takes out the member at that index, here 200.
    EXPECT_EQ(RemoveFromDetails(TListKind::Providers, 0, {0}), 1u);
    EXPECT_EQ(LoadedSet.Providers[0].Members, (ARR_OF_INTEGER{204}));
}

TEST_F(EditingTest, DropRowLessTheMovedRowsAboveIt)
{
    struct Case {
        std::int32_t under;
        std::vector<std::int32_t> moved;
        std::int32_t row;
    };
    // The row is the drop row less the distinct moved rows above it: 4 with {0,4,6} gives 3, since
    // only row 0 is above, and 2 with {0,0} gives 1. A drop row of -1 gives 0.
    const Case cases[] = {
        {3, {1}, 2}, {3, {0, 1}, 1}, {1, {3}, 1}, {3, {2, 3}, 2}, {-1, {2}, 0}, {4, {0, 4, 6}, 3}, {2, {0, 0}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropRowAfterRemoval(c.under, c.moved), c.row) << c.under;
}

TEST_F(EditingTest, EntriesDraggedDownLandUnderTheMouse)
{
    // Favourites: S200, DNews, S201=Zweites, S202; rows 0 and 1 dropped on
    // row 3 (S202): they land just before S202.
    LoadedSet.TvBouquets[0].Entries.push_back({"S", "203", ""});
    // Two moved rows lie above row 3, so the drop row becomes 1 among the remaining S201, S202,
    // S203.
    EXPECT_EQ(MoveEntries(TListKind::TvBouquets, 0, {0, 1}, 3), 1);
    EXPECT_EQ(Entries(LoadedSet.TvBouquets[0]),
              (std::vector<std::string>{"S201=Zweites", "S200", "DNews", "S202", "S203"}));
    // Upwards: S203 (row 4) onto row 0.
    EXPECT_EQ(MoveEntries(TListKind::TvBouquets, 0, {4}, 0), 0);
    // No moved row is above row 0, so S203 lands at the top.
    EXPECT_EQ(Entries(LoadedSet.TvBouquets[0]),
              (std::vector<std::string>{"S203", "S201=Zweites", "S200", "DNews", "S202"}));
    EXPECT_TRUE(LoadedSet.Modified);
}

TEST_F(EditingTest, EntriesDroppedOnAnotherBouquetGoToItsTop)
{
    // The moved entries go to the top of UK in their old order, ahead of its own S203 and S200;
    // returns how many moved.
    EXPECT_EQ(MoveEntriesToElement(TListKind::TvBouquets, 0, {1, 2}, 1), 2u);
    EXPECT_EQ(Entries(LoadedSet.TvBouquets[0]), (std::vector<std::string>{"S200", "S202"}));
    EXPECT_EQ(Entries(LoadedSet.TvBouquets[1]), (std::vector<std::string>{"DNews", "S201=Zweites", "S203", "S200"}));
    // Three services: S201, S203 and S200; the marker is not counted.
    EXPECT_EQ(LoadedSet.TvBouquets[1].ServiceCount, 3);
}

TEST_F(EditingTest, BouquetsDraggedWithinTheList)
{
    LoadedSet.TvBouquets.push_back({"Kids", "DBE02", 0, 0, 0, {}, {}, {}});
    LoadedSet.TvBouquets.push_back({"Music", "DBE03", 0, 0, 0, {}, {}, {}});
    // Favourites dragged onto Music (row 3): lands before Music.
    EXPECT_EQ(MoveElements(TListKind::TvBouquets, {0}, 3), 2);
    // One moved row lies above row 3, so Favourites lands at row 2, just before Music.
    EXPECT_EQ(Names(LoadedSet.TvBouquets), (std::vector<std::string>{"UK", "Kids", "Favourites", "Music"}));
    EXPECT_EQ(MoveElements(TListKind::TvBouquets, {2, 3}, 0), 0);
    EXPECT_EQ(Names(LoadedSet.TvBouquets), (std::vector<std::string>{"Favourites", "Music", "UK", "Kids"}));
    // Dragging does not use the cut buffer.
    EXPECT_TRUE(CutBouquets.empty());
}

TEST_F(EditingTest, EveryBouquetChangeASaveWritesSetsModified)
{
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    // Each change runs on a fresh fixture and must set Modified by itself.
    const Case cases[] = {
        {"insert bouquet", [] { InsertUB(TListKind::TvBouquets, 0, "x"); }},
        {"insert provider", [] { InsertUB(TListKind::Providers, 0, "x"); }},
        {"delete", [] { DeleteBouquet(TListKind::TvBouquets, {1}); }},
        {"paste cut", [] {
             // The buffer is filled directly so that the paste has something to insert.
             CutBouquets = {LoadedSet.TvBouquets[0]};
             PasteCutElements(TListKind::RadioBouquets, 0);
         }},
        {"rename", [] { RenameElement(TListKind::Providers, 0, "y"); }},
        {"remove empty", [] {
             // An empty bouquet, so that there is something to remove.
             LoadedSet.TvBouquets.push_back({});
             RemoveEmptyElements(TListKind::TvBouquets);
         }},
        {"marker", [] { InsertIntoDetails(TListKind::TvBouquets, 0, 0, "D", "m"); }},
        {"remove entries", [] { RemoveFromDetails(TListKind::TvBouquets, 0, {0}); }},
        {"rename entry", [] { RenameEntry(TListKind::TvBouquets, 0, 0, "Own"); }},
        {"lock bouquet", [] { SetListLock(TListKind::TvBouquets, {0}, TLockList::Black, 1); }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.run();
        EXPECT_TRUE(LoadedSet.Modified) << c.what;
    }
}
