/*
 * Checks the name tables the editor shows against fixed entries: FEC index and text converted in
 * both directions with their fallbacks, service type numbers sorted into TV, radio and data,
 * settings version numbers named, and one entry from each display table.
 */
#include "SettingsTestUtil.h"

using namespace cftest;

TEST_F(ModelTest, FecNamesBothWays)
{
    EXPECT_EQ(FecIndexToText("0"), "Auto");
    EXPECT_EQ(FecIndexToText("3"), "3/4");
    EXPECT_EQ(FecIndexToText("9"), "9/10");
    EXPECT_EQ(FecIndexToText("15"), "None");
    // Index 12 and text that is not a number both give back the second argument instead of a name.
    EXPECT_EQ(FecIndexToText("12", "previous"), "previous");
    EXPECT_EQ(FecIndexToText("x", "previous"), "previous");

    // The indices do not follow rate order: "7/8" is 5 while "9/10" is 9.
    EXPECT_EQ(FecTextToIndex("Auto"), "0");
    EXPECT_EQ(FecTextToIndex("7/8"), "5");
    EXPECT_EQ(FecTextToIndex("9/10"), "9");
    // A rate with no entry, and empty text, map to 15, the same index as "None".
    EXPECT_EQ(FecTextToIndex("1/3"), "15");
    EXPECT_EQ(FecTextToIndex("None"), "15");
    EXPECT_EQ(FecTextToIndex(""), "15");

    EXPECT_EQ(FecNamesDvbS[5], "7/8");
    // Index 6 has no name in the table.
    EXPECT_EQ(FecNamesDvbS[6], "");
    EXPECT_EQ(FecNamesDvbS[15], "None");
}

TEST_F(ModelTest, ServiceTypesAndVersionNames)
{
    // As the receivers' own TV and radio lists take them.
    for (int t : {1, 4, 17, 22, 25, 31, 134, 195})
        EXPECT_EQ(ServiceTypeText(t), "TV") << t;
    // Only types 2 and 10 count as radio; any other type outside the TV list, including negative
    // ones, falls to data.
    for (int t : {2, 10})
        EXPECT_EQ(ServiceTypeText(t), "Radio") << t;
    for (int t : {0, 3, 5, 12, 24, 26, 211, -1})
        EXPECT_EQ(ServiceTypeText(t), "Data") << t;

    EXPECT_EQ(VersionName(2), "ENIGMA");
    EXPECT_EQ(VersionName(3), "ENIGMA 2.3");
    EXPECT_EQ(VersionName(4), "ENIGMA 2.4");
    EXPECT_EQ(VersionName(5), "ENIGMA QB-ONE");
    // Only versions 2 to 5 have names; 1 and 6 give empty text.
    EXPECT_EQ(VersionName(6), "");
    EXPECT_EQ(VersionName(1), "");
}

TEST_F(ModelTest, DisplayTables)
{
    EXPECT_EQ(PolarisationNames[3], "Right");
    EXPECT_EQ(ModulationNames[2], "M8psk");
    EXPECT_EQ(RollOffNames[3], "Alpha Auto");
    EXPECT_EQ(SystemNames[1], "DVB-S2");
    EXPECT_EQ(ScanFlagNames[1], "Scan only free");
    EXPECT_EQ(BandwidthNames[2], "6 MHz");
    EXPECT_EQ(ConstellationNames[1], "16-QAM");
    EXPECT_EQ(TpKindNames[2], "Cable");
    EXPECT_EQ(InversionNames[2], "Unknown");
    EXPECT_EQ(PilotNames[1], "On");
}
