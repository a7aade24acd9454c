/*
 * Walks the tokens of a TBasicParser set up by ConfigureSqlParser with "[" and "]" as macro
 * delimiters and builds one statement at a time in current. Comments are dropped, line breaks
 * become one blank, and whitespace after a token becomes one blank. Each statement-end token
 * closes the statement through Keep, and the text left at the end becomes the last statement.
 */
#include "dbexport/MySQLSplitter.h"
#include "dbexport/MySQLParser.h"

void ConfigureSqlParser(TBasicParser& p, const std::string& macroOpen, const std::string& macroClose,
                        bool backslashEscapes)
{
    p.BackslashEscapes = backslashEscapes;
    p.Operators = {"+", "-", "*", "/", "=", "||", "&&", "&", "<>", "|", "<<", ">>", ">", "<", "~", "!", "%"};
    p.HexPrefix = "0x";
    p.LineComments = {"-- ", "#"};
    p.BlockCommentStarts = {"/*"};
    p.BlockCommentEnds = {"*/"};
    p.MacroOpeners = {macroOpen};
    p.MacroClosers = {macroClose};
    p.ParamPrefixes = {":"};
}

namespace {

void Keep(std::string& current, std::vector<std::string>& out)
{
    // Trims only spaces, not tabs, from both ends; text of blanks alone is dropped, and current is
    // cleared either way.
    const size_t first = current.find_first_not_of(' ');
    const size_t last = current.find_last_not_of(' ');
    if (first != std::string::npos)
        out.push_back(current.substr(first, last - first + 1));
    current.clear();
}

} // namespace

std::vector<std::string> SplitStatements(std::string_view text, bool backslashEscapes)
{
    std::vector<std::string> out;
    TBasicParser p(text);
    ConfigureSqlParser(p, "[", "]", backslashEscapes);
    const std::string& src = p.Text();
    std::string current;
    for (;;) {
        const TToken& t = p.NextToken(false);
        if (t.Kind == tkEnd)
            break;
        if (t.Kind == tkLineComment || t.Kind == tkBlockComment)
            continue;
        if (t.Kind == tkLineBreak) {
            // A break right after a blank, or before anything is collected, adds nothing, so
            // "a\n\nb" gives "a b".
            if (!current.empty() && current.back() != ' ')
                current += ' ';
            continue;
        }
        current += t.Text;
        // Position is an offset into p.Text(), so this checks the source character after the
        // token; one blank or tab, or a run of them, adds a single space, so "a \t b" gives "a b".
        const size_t after = static_cast<size_t>(t.Position) + t.Text.size();
        if (after < src.size() && (src[after] == ' ' || src[after] == '\t'))
            current += ' ';
        if (t.Kind == tkStatementEnd)
            Keep(current, out);
    }
    // Text after the last ";" still forms a statement, one without a ";".
    Keep(current, out);
    return out;
}
