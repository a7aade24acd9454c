/*
 * Tests the providers file reader and writer against the services loaded from the golden e2-in
 * folder. It covers parsing that resolves member keys to service numbers, the exact written
 * layout, members whose service is gone, partial reads of damaged text, and a missing file.
 * Members resolve through LoadedSet.Services and LoadedSet.Transponders, so each test that reads
 * or writes providers first calls LoadE2Services.
 */
#include "ListsTestSupport.h"

#include "settings/ProvidersFile.h"

using namespace lists_test;

namespace {

class ProvidersFileTest : public ListsTest {
protected:
    // Clears ErrorReport after the services load, so later expectations see only what the provider
    // reader adds.
    void LoadE2Services() { LoadServicesOf(GoldenDir() / "e2-in"); LoadedSet.ErrorReport.clear(); }
};

TEST_F(ProvidersFileTest, ReadsProvidersResolvingMembersByKey)
{
    LoadE2Services();
    // CountBouquet reports two before LoadPr has run; with no file it reports zero rather than
    // throwing.
    EXPECT_EQ(CountBouquet(LoadedSet), 2);
    LoadPr(LoadedSet);
    ASSERT_EQ(LoadedSet.Providers.size(), 2u);
    EXPECT_EQ(LoadedSet.Providers[0].Id, 1);
    EXPECT_EQ(LoadedSet.Providers[0].Name, "ARD");
    EXPECT_EQ(LoadedSet.Providers[0].Members, (ARR_OF_INTEGER{NumberOfSid("0064"), NumberOfSid("1234")}));
    EXPECT_EQ(LoadedSet.Providers[1].Id, -3);
    EXPECT_EQ(LoadedSet.Providers[1].Name, "ZDF");
    // 777 names no service: left out and reported.
    EXPECT_EQ(LoadedSet.Providers[1].Members, (ARR_OF_INTEGER{NumberOfSid("0999")}));
    // The ids 1 and -3 give a largest absolute value of 3, so the counter is 3 + 1 = 4.
    EXPECT_EQ(LoadedSet.ProviderCounter, 4); // one more than the largest absolute id
    // The report holds a newline followed by the missing-member text for the unknown key.
    EXPECT_EQ(LoadedSet.ErrorReport, std::string("\n") + ProvidersMissingText);
}

TEST_F(ProvidersFileTest, WritesTheExactLayoutWithLf)
{
    LoadE2Services();
    LoadPr(LoadedSet);
    Session.TheSaveDir = temp.path().string();
    // The written bouquets file must match the golden output byte for byte, so a changed line end
    // or field order fails here.
    SavePr(LoadedSet, Session.TheSaveDir);
    EXPECT_EQ(FileText(temp / "bouquets"), FileText(GoldenDir() / "e2-out/bouquets"));
}

TEST_F(ProvidersFileTest, WriterLeavesOutMembersWhoseServiceIsGone)
{
    LoadE2Services();
    TY_ENIG_PR pr;
    pr.Id = 9;
    pr.Name = "P";
    // 99999 matches no service number, so it is dropped. The two real members are written as full
    // reference lines between the id/name lines and the closing slash, under a header carrying the
    // version 4 passed last.
    pr.Members = {NumberOfSid("0064"), 99999, NumberOfSid("2B66")};
    EXPECT_EQ(FormatProviders({pr}, LoadedSet.Services, LoadedSet.Transponders, 4),
              "eDVB bouquets /4/\nbouquets\n9\nP\n0064:00C00000:0437:0001:1\n2B66:00C00000:0998:0001:1\n/\nend\n");
}

TEST_F(ProvidersFileTest, DamagedFilesAreReadAsFarAsTheyGo)
{
    LoadE2Services();
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> names;
        std::vector<std::string> report;
    };
    std::vector<Case> cases = {
        // The last provider lacks its "/" line: it is kept with what it has.
        {"last provider unterminated", "eDVB bouquets /4/\nbouquets\n1\nA\n/\n2\nB\n64:c00000:437:1:1",
         {"A", "B"}, {ProvidersErrorText}},
        {"cut after an id", "eDVB bouquets /4/\nbouquets\n1\nA\n/\n2", {"A"}, {ProvidersErrorText}},
        {"id not a number", "eDVB bouquets /4/\nbouquets\nx\nA\n64:c00000:437:1:1\n/\n2\nB\n/\nend\n", {"B"},
         {ProvidersErrorText}},
        {"truncated member line", "eDVB bouquets /4/\nbouquets\n1\nA\n64:c000\n/\nend\n", {"A"},
         {ProvidersMissingText}},
        {"end inside a provider", "eDVB bouquets /4/\nbouquets\n1\nA\nend\n2\nB\n/\n", {"A"}, {ProvidersErrorText}},
        {"no header", "1\nA\n/\n", {}, {}},
        {"empty", "", {}, {}},
    };
    // Each case parses into fresh outputs, so one case's providers, counter or problems cannot
    // carry into the next.
    for (const auto& c : cases) {
        ARR_ENIG_PR providers;
        std::int32_t counter = 0;
        std::vector<std::string> problems;
        ParseProviders(c.text, LoadedSet.Services, providers, counter, problems);
        std::vector<std::string> names;
        for (const auto& p : providers)
            names.push_back(p.Name);
        EXPECT_EQ(names, c.names) << c.name;
        EXPECT_EQ(problems, c.report) << c.name;
    }
}

TEST_F(ProvidersFileTest, MissingFileRaisesIoErrorAndCountsZero)
{
    LoadedSet.TheLoadDir = temp.path().string();
    EXPECT_EQ(CountBouquet(LoadedSet), 0);
    // With an empty load directory there is no file: counting gives zero while loading throws
    // EInOutError.
    EXPECT_THROW(LoadPr(LoadedSet), EInOutError);
}

} // namespace
