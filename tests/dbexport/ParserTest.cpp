/*
 * Exercises TBasicParser, a table-driven tokenizer, and NumberPlaceholders. ConfigureSplitter
 * fills the parser's operator, comment, macro and parameter tables. Tokenize then pulls tokens
 * until tkEnd and collects kind and text pairs, so most tests compare whole token sequences. Other
 * tests switch BackslashEscapes off, read line breaks as tokens, and check LineCount, Position,
 * NumberSuffix and SetText between calls. NumberPlaceholders rewrites each ? found outside strings
 * and comments into a numbered reference.
 */
#include "dbexport/MySQLParser.h"
#include "dbexport/MySQLPlaceholders.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using Tokens = std::vector<std::pair<int, std::string>>;

// The set-up the statement splitter uses.
void ConfigureSplitter(TBasicParser& p)
{
    // The list holds both "<" and "<>"; the table below expects "<>" and "||" to come out as
    // single tokens when blanks surround them.
    p.Operators = {"+", "-", "*", "/", "=", "||", "&&", "&", "<>", "|", "<<", ">>", ">", "<", "~", "!", "%"};
    p.HexPrefix = "0x";
    // The "-- " opener needs its trailing blank, so "--b" reads as two minus operators.
    p.LineComments = {"-- ", "#"};
    p.BlockCommentStarts = {"/*"};
    p.BlockCommentEnds = {"*/"};
    p.MacroOpeners = {"["};
    p.MacroClosers = {"]"};
    p.ParamPrefixes = {":"};
}

Tokens Tokenize(const std::string& text, bool skipLineBreaks = true)
{
    TBasicParser p(text);
    ConfigureSplitter(p);
    Tokens out;
    // The guard stops after 1000 tokens, so a tokenizer that never reaches tkEnd fails the
    // comparison instead of hanging the test.
    for (int guard = 0; guard < 1000; ++guard) {
        // Kind and text go into the pair before the next call is made.
        const TToken& t = p.NextToken(skipLineBreaks);
        out.emplace_back(t.Kind, t.Text);
        if (t.Kind == tkEnd)
            break;
    }
    return out;
}

// A doubled quote gives two strings, not one, and a backslash carries the next character in, quote
// included. An unterminated string or block comment runs to the end. "0xg" has no hex digit, so it
// splits into 0 and xg. A blank inside brackets breaks the macro, and a lone ':' or other single
// character uses its character code as its kind.
TEST(DbTokenizer, Table)
{
    struct Case {
        const char* text;
        Tokens tokens;
    } cases[] = {
        {"a;b", {{tkIdentifier, "a"}, {tkStatementEnd, ";"}, {tkIdentifier, "b"}, {tkEnd, ""}}},
        {"'it''s'", {{tkString, "'it'"}, {tkString, "'s'"}, {tkEnd, ""}}},
        {"'a\\'b'", {{tkString, "'a\\'b'"}, {tkEnd, ""}}},
        {"'a\\\\'b", {{tkString, "'a\\\\'"}, {tkIdentifier, "b"}, {tkEnd, ""}}},
        // A backslash takes the next character into the text, a quote too,
        // however many backslashes went before it.
        {"'a\\\\\\'b'", {{tkString, "'a\\\\\\'b'"}, {tkEnd, ""}}},
        {"\"A\\\\\\\"[B]x\" [C]", {{tkString, "\"A\\\\\\\"[B]x\""}, {tkMacro, "[C]"}, {tkEnd, ""}}},
        {"\"x\\\\\\\";drop;#\";", {{tkString, "\"x\\\\\\\";drop;#\""}, {tkStatementEnd, ";"}, {tkEnd, ""}}},
        {"'\\\\\\\\' x", {{tkString, "'\\\\\\\\'"}, {tkIdentifier, "x"}, {tkEnd, ""}}},
        {"\"dq\" 'open", {{tkString, "\"dq\""}, {tkString, "'open"}, {tkEnd, ""}}},
        {"12.5e-3", {{tkFloat, "12.5e-3"}, {tkEnd, ""}}},
        {"12.5e-3-1", {{tkFloat, "12.5e-3"}, {tkOperator, "-"}, {tkInteger, "1"}, {tkEnd, ""}}},
        {"42 7.5D", {{tkInteger, "42"}, {tkFloat, "7.5D"}, {tkEnd, ""}}},
        {"0x1aF 0xg", {{tkHex, "0x1aF"}, {tkInteger, "0"}, {tkIdentifier, "xg"}, {tkEnd, ""}}},
        {"[WHERE]", {{tkMacro, "[WHERE]"}, {tkEnd, ""}}},
        {"[WHERE x]", {{tkMacro, "[WHERE"}, {tkIdentifier, "x"}, {tkMacro, "]"}, {tkEnd, ""}}},
        {":id=:_x2 : a",
         {{tkParameter, ":id"}, {tkOperator, "="}, {tkParameter, ":_x2"}, {':', ":"},
          {tkIdentifier, "a"}, {tkEnd, ""}}},
        {"a -- note\nb", {{tkIdentifier, "a"}, {tkLineComment, "-- note"}, {tkIdentifier, "b"}, {tkEnd, ""}}},
        {"a --b", {{tkIdentifier, "a"}, {tkOperator, "-"}, {tkOperator, "-"}, {tkIdentifier, "b"}, {tkEnd, ""}}},
        {"# all\r\nx", {{tkLineComment, "# all"}, {tkIdentifier, "x"}, {tkEnd, ""}}},
        {"/* c */x", {{tkBlockComment, "/* c */"}, {tkIdentifier, "x"}, {tkEnd, ""}}},
        {"x /* open", {{tkIdentifier, "x"}, {tkBlockComment, "/* open"}, {tkEnd, ""}}},
        {"x */", {{tkIdentifier, "x"}, {tkBlockCommentEnd, "*/"}, {tkEnd, ""}}},
        {"a<>b||c", {{tkIdentifier, "a"}, {tkOperator, "<>"}, {tkIdentifier, "b||c"}, {tkEnd, ""}}},
        {"a <> b || c", {{tkIdentifier, "a"}, {tkOperator, "<>"}, {tkIdentifier, "b"},
                         {tkOperator, "||"}, {tkIdentifier, "c"}, {tkEnd, ""}}},
        {"`my table`.`x`", {{tkIdentifier, "`my table`"}, {'.', "."}, {tkIdentifier, "`x`"}, {tkEnd, ""}}},
        {"f(a,$b)", {{tkIdentifier, "f"}, {'(', "("}, {tkIdentifier, "a"}, {',', ","},
                     {tkIdentifier, "$b"}, {')', ")"}, {tkEnd, ""}}},
        {"", {{tkEnd, ""}}},
        {"  \t\r\n ", {{tkEnd, ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokenize(c.text), c.tokens) << c.text;
}

// A session with NO_BACKSLASH_ESCAPES reads a backslash as a plain
// character: the quote after it ends the text.
TEST(DbTokenizer, BackslashIsPlainWithoutBackslashEscapes)
{
    TBasicParser p("'a\\' b 'c'");
    ConfigureSplitter(p);
    p.BackslashEscapes = false;
    Tokens out;
    for (;;) {
        const TToken& t = p.NextToken();
        out.emplace_back(t.Kind, t.Text);
        if (t.Kind == tkEnd)
            break;
    }
    EXPECT_EQ(out, (Tokens{{tkString, "'a\\'"}, {tkIdentifier, "b"}, {tkString, "'c'"}, {tkEnd, ""}}));
}

TEST(DbTokenizer, LineBreaksAreTokensWhenNotSkipped)
{
    // With skipping off, the CRLF pair becomes one tkLineBreak whose text is a single blank.
    Tokens t = Tokenize("a\r\nb", false);
    EXPECT_EQ(t, (Tokens{{tkIdentifier, "a"}, {tkLineBreak, " "}, {tkIdentifier, "b"}, {tkEnd, ""}}));

    // LineCount counts the breaks passed so far: reading b crosses two, and reading c crosses a
    // third.
    TBasicParser p("a\n\nb\nc");
    EXPECT_EQ(p.NextToken().Text, "a");
    EXPECT_EQ(p.NextToken().Text, "b");
    EXPECT_EQ(p.LineCount(), 2);
    EXPECT_EQ(p.NextToken().Text, "c");
    EXPECT_EQ(p.LineCount(), 3);
}

TEST(DbTokenizer, PositionsAndEndDoesNotMove)
{
    TBasicParser p("ab  'x' 1");
    ConfigureSplitter(p);
    // "ab" starts at 0, and the two blanks push "'x'" to 4 and "1" to 8. At the end, Position
    // stays at the text's length, 9, however often NextToken is called.
    EXPECT_EQ(p.NextToken().Position, 0);
    EXPECT_EQ(p.NextToken().Position, 4);
    EXPECT_EQ(p.NextToken().Position, 8);
    EXPECT_EQ(p.NextToken().Kind, tkEnd);
    EXPECT_EQ(p.Position(), 9);
    EXPECT_EQ(p.NextToken().Kind, tkEnd);
    EXPECT_EQ(p.Position(), 9);
}

TEST(DbTokenizer, NumberSuffixRemembered)
{
    TBasicParser p("1.5c 2.0");
    EXPECT_EQ(p.NextToken().Text, "1.5c");
    // The suffix is reported in upper case, and a later number without one resets it to 0.
    EXPECT_EQ(p.NumberSuffix(), 'C');
    EXPECT_EQ(p.NextToken().Text, "2.0");
    EXPECT_EQ(p.NumberSuffix(), 0);
}

TEST(DbTokenizer, EveryCharacterIsCoveredOnce)
{
    // Tokens plus skipped blanks rebuild the text exactly, whatever it holds.
    const std::string text = "SELECT a.b, 'x;y' /* ; */ FROM t -- c\nWHERE [m] = :p AND `q` <> 0x1F; @ ? \x01";
    TBasicParser p(text);
    ConfigureSplitter(p);
    std::string rebuilt;
    size_t last = 0;
    for (;;) {
        const TToken& t = p.NextToken();
        if (t.Kind == tkEnd)
            break;
        // Positions must never go back, and each gap between tokens may hold only bytes up to 32,
        // so nothing printable is skipped.
        ASSERT_GE(static_cast<size_t>(t.Position), last);
        for (size_t i = last; i < static_cast<size_t>(t.Position); ++i)
            ASSERT_LE(static_cast<unsigned char>(text[i]), 32) << i;
        rebuilt += text.substr(last, static_cast<size_t>(t.Position) - last) + t.Text;
        // last moves past the token's text, so the next gap starts right after it.
        last = static_cast<size_t>(t.Position) + t.Text.size();
    }
    EXPECT_EQ(rebuilt + text.substr(last), text);
}

TEST(DbTokenizer, SetTextResets)
{
    TBasicParser p("a\nb");
    p.NextToken();
    p.NextToken();
    p.SetText("c");
    // SetText resets the line count and the current token as well as the text.
    EXPECT_EQ(p.LineCount(), 0);
    EXPECT_EQ(p.Token().Kind, tkNone);
    EXPECT_EQ(p.NextToken().Text, "c");
}

} // namespace

namespace {

// A ? inside single, double or back quotes, after an escape, or in a line or block comment stays
// as it is. The others are numbered from 1 between the given brackets, and the count comes back
// through the pointer. An unterminated string leaves the rest of the text unchanged.
TEST(DbPlaceholders, QuestionMarksBecomeNumberedReferences)
{
    const struct {
        const char* in;
        const char* out;
        int count;
    } cases[] = {
        {"insert into t values (?, ?)", "insert into t values ([1], [2])", 2},
        {"update t set c='why?' where id=?", "update t set c='why?' where id=[1]", 1},
        {"select \"a?\", `b?` from t where x=?", "select \"a?\", `b?` from t where x=[1]", 1},
        {"select 'it''s?', 'a\\'?' , ?", "select 'it''s?', 'a\\'?' , [1]", 1},
        {"select ? -- why?\n, ?", "select [1] -- why?\n, [2]", 2},
        {"select ? # why?\n/* ? */ ?", "select [1] # why?\n/* ? */ [2]", 2},
        {"select 'open ?", "select 'open ?", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        int n = -1;
        EXPECT_EQ(NumberPlaceholders(c.in, "[", "]", &n), c.out) << c.in;
        EXPECT_EQ(n, c.count) << c.in;
    }
    // The count pointer may be left out, and the brackets may be several characters long.
    EXPECT_EQ(NumberPlaceholders("a=? and b=?", "<<", ">>"), "a=<<1>> and b=<<2>>");
}

} // namespace
