/*
 * Tests the text helpers used on settings data, all run on the ModelTest fixture and checking
 * returned values. They cover splitting separated lines into fixed-width hex fields, numeric and
 * hex checks and conversions, and upper-case hex formatting. They also cover 1-based substring
 * search, counting, title casing with a length cut, and checked integer parsing.
 */
#include "SettingsTestUtil.h"

using namespace cftest;

TEST_F(ModelTest, SplitFieldsPadsUpperCasesAndKeepsTheRest)
{
    // Positive widths pad with zeros on the left and upper-case, so c00000 with width 8 becomes
    // 00C00000, while width 0 keeps the length. Fields past the widths list are joined back with
    // the separator into one last element, as 7:8 shows.
    EXPECT_EQ(SplitFields("0a1f:c00000:1:1:1:200", {4, 8, 4, 4, 0, 0}, ':'),
              (ARR_OF_STRING{"0A1F", "00C00000", "0001", "0001", "1", "200"}));
    EXPECT_EQ(SplitFields("0a1f:c00000:1:1:1:200:7:8", {4, 8, 4, 4, 0, 0}, ':'),
              (ARR_OF_STRING{"0A1F", "00C00000", "0001", "0001", "1", "200", "7:8"}));
}

TEST_F(ModelTest, SplitFieldsCases)
{
    struct Case {
        std::string line;
        std::vector<int> widths;
        ARR_OF_STRING expected;
    };
    // The two long lines show both ends of the field count. A trailing separator after exactly six
    // fields adds nothing, while four surplus fields come back joined as 0:1:1:1.
    const Case cases[] = {
        {"a1f", {4}, {"0A1F"}},
        {"12345", {1}, {"5"}},                  // width 1 keeps the last character
        {"abc:def", {-1, 0}, {"abc", "DEF"}},   // -1 leaves the field as it is
        {":a:b", {0, 0}, {"A", "B"}},           // a leading separator is dropped
        {"a:b:", {0, 0}, {"A", "B"}},           // a final separator adds nothing
        {"a", {0, 0, 4}, {"A", "", "0000"}},    // missing fields are empty
        {"10000000:27500000:1:3:0192:2:", {0, 0, 1, 0, 0, 1}, {"10000000", "27500000", "1", "3", "0192", "2"}},
        {"1:2:3:4:5:6:0:1:1:1", {0, 0, 1, 0, 0, 1}, {"1", "2", "3", "4", "5", "6", "0:1:1:1"}},
        {"", {0}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitFields(c.line, c.widths, ':'), c.expected);
    }
}

TEST_F(ModelTest, NumberAndHexConversions)
{
    // An empty text counts as numeric and as four-digit hex. The second argument allows a decimal
    // point or comma.
    EXPECT_TRUE(IsNumeric("", false));
    EXPECT_TRUE(IsNumeric("-120", false));
    EXPECT_FALSE(IsNumeric("1.5", false));
    EXPECT_TRUE(IsNumeric("1.5", true));
    EXPECT_TRUE(IsNumeric("1,5", true));
    EXPECT_FALSE(IsNumeric("12a", true));

    EXPECT_TRUE(IsHex4(""));
    EXPECT_TRUE(IsHex4("0aF9"));
    EXPECT_FALSE(IsHex4("12345"));
    EXPECT_FALSE(IsHex4("00g0"));

    EXPECT_EQ(HexToDecStr(""), "");
    // 0A1F is 10 × 256 + 1 × 16 + 15 = 2591. Text that is not hex throws EConvertError.
    EXPECT_EQ(HexToDecStr("0A1F"), "2591");
    EXPECT_EQ(HexToDecStr("ffff"), "65535");
    EXPECT_THROW(HexToDecStr("xyz"), EConvertError);

    EXPECT_EQ(DecToHex4(""), "");
    // The conversion pads to at least four digits but never cuts, so 1193046 needs six digits and
    // keeps them.
    EXPECT_EQ(DecToHex4("2591"), "0A1F");
    EXPECT_EQ(DecToHex4("10"), "000A");
    EXPECT_EQ(DecToHex4("1193046"), "123456");
    EXPECT_THROW(DecToHex4("1x"), EConvertError);

    EXPECT_EQ(PadHexUpper("", 4), "");
    EXPECT_EQ(PadHexUpper("a1f", 4), "0A1F");
    // Unlike DecToHex4, PadHexUpper keeps only the last four digits of a longer text.
    EXPECT_EQ(PadHexUpper("12345", 4), "2345");

    // Dots and surrounding spaces are dropped before parsing, so the grouped number reads as
    // 11778000, and empty text gives 0.
    EXPECT_EQ(StrToIntNoDots(" 11.778.000 "), 11778000);
    EXPECT_EQ(StrToIntNoDots(""), 0);
    EXPECT_THROW(StrToIntNoDots("12a"), EConvertError);
}

TEST_F(ModelTest, HexUpperPadsToTheLeastDigitsAndNeverCuts)
{
    // As the receivers' files write flags, types and bouquet numbers.
    const struct {
        std::uint32_t value;
        int digits;
        const char* text;
    } cases[] = {
        {0, 1, "0"},          {0, 4, "0000"},          {0x40, 4, "0040"},      {0x19, 1, "19"},
        {0x1A, 2, "1A"},      {0x7F, 3, "07F"},        {0xABCD, 4, "ABCD"},    {0x12345, 4, "12345"},
        {0xFFFFFFFF, 4, "FFFFFFFF"}, {0x1000, 0, "1000"},
    };
    for (const auto& c : cases) {
        // The digit count is a minimum. 0x7F with 3 gives 07F, while 0x12345 and 0xFFFFFFFF keep
        // all their digits. AppendHexUpper must add the same text after what the string already
        // holds.
        EXPECT_EQ(HexUpper(c.value, c.digits), c.text) << c.value;
        std::string out = "f:";
        AppendHexUpper(out, c.value, c.digits);
        EXPECT_EQ(out, std::string("f:") + c.text);
    }
}

TEST_F(ModelTest, PosExAndCountOccurrences)
{
    // Positions are 1-based and 0 means not found. The start position is included, so starting at
    // 3 finds the b at 5, and a start past the end finds nothing.
    EXPECT_EQ(PosEx("b", "abcabc", 1), 2u);
    EXPECT_EQ(PosEx("b", "abcabc", 3), 5u);
    EXPECT_EQ(PosEx("b", "abcabc", 6), 0u);
    EXPECT_EQ(PosEx("x", "abc", 1), 0u);
    EXPECT_EQ(PosEx("b", "abc", 10), 0u);

    // The pattern comes first. An empty pattern or an empty text counts zero.
    EXPECT_EQ(CountOccurrences("", "abc"), 0u);
    EXPECT_EQ(CountOccurrences("a", ""), 0u);
    EXPECT_EQ(CountOccurrences("x", "abc"), 0u);
    EXPECT_EQ(CountOccurrences("aa", "aaaaa"), 2u); // non-overlapping
}

TEST_F(ModelTest, TitleCaseFirstLettersUpperAndCutTo31Characters)
{
    std::string s = "rai uno";
    TitleCase(s);
    EXPECT_EQ(s, "Rai Uno");
    s = "DAS ERSTE hd";
    TitleCase(s);
    EXPECT_EQ(s, "Das Erste Hd");
    s = std::string(40, 'x');
    TitleCase(s);
    // Longer texts are cut to 31 characters.
    EXPECT_EQ(s.size(), 31u);
    // Non-Latin letters are cased too and the cut counts characters.
    s = "первый КАНАЛ";
    TitleCase(s);
    EXPECT_EQ(s, "Первый Канал");
    s = "";
    for (int i = 0; i < 40; ++i)
        s += "ä";
    TitleCase(s);
    // Forty two-byte letters are cut to 31 characters, which is 62 bytes. The first letter stays
    // upper case and the second is lowered.
    EXPECT_EQ(s.size(), 62u);
    EXPECT_EQ(s.substr(0, 4), "Ää");
}

TEST_F(ModelTest, Utf8ToAnsiCleanRemovesOnlyTheEmphasisCodes)
{
    EXPECT_EQ(Utf8ToAnsiClean("\xC2\x86" "Das\xC2\x87 Erste"), "Das Erste");
    // Other multi-byte text passes through unchanged, and a lone lead byte at the end is kept as
    // it is.
    EXPECT_EQ(Utf8ToAnsiClean("Ελληνικά 日本語 \xC2\xA9"), "Ελληνικά 日本語 \xC2\xA9");
    EXPECT_EQ(Utf8ToAnsiClean("\xC2"), "\xC2");
}

TEST_F(ModelTest, CheckedParsing)
{
    std::int32_t v = 0;
    EXPECT_TRUE(TryParseInt("-50", v));
    EXPECT_EQ(v, -50);
    EXPECT_FALSE(TryParseInt("", v));
    EXPECT_FALSE(TryParseInt("1 ", v));
    // Values outside the 32-bit signed range fail, as do empty text and trailing spaces.
    EXPECT_FALSE(TryParseInt("99999999999", v));
    // Hex is read as 32 bits and stored as signed, so ffffffff gives -1, and nine digits exceed 32
    // bits and fail.
    EXPECT_TRUE(TryParseHex("ffffffff", v));
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(TryParseHex("1ffffffff", v));
    EXPECT_FALSE(TryParseHex("", v));
}
