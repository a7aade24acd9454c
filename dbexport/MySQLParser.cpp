/*
 * Cuts an SQL text into tokens, one per NextToken call, and keeps the last one in token_ for
 * Token() and Position(). Each call first skips bytes 1 to 32, then tries the vocabulary lists set
 * by the caller in a fixed order: statement end, hex number, line comment, block comment, macro,
 * parameter, operator. Only when none of them matches does it go by the first character: end,
 * quoted text, identifier, decimal number, backquoted name, or a single character. Because the
 * lists come first, a list entry wins over the built-in rules for the same characters.
 */
#include "dbexport/MySQLParser.h"

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Bytes of multi-byte UTF-8 characters count as letters, so names in any
// script stay one identifier.
bool IsIdentStart(char c)
{
    // Operators are tried earlier in NextToken, so '&' and '|' start an identifier only where no
    // operator entry matches.
    return IsLetter(c) || c == '_' || c == '$' || c == '&' || c == '|' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

} // namespace

TBasicParser::TBasicParser(std::string_view text) { SetText(text); }

void TBasicParser::SetText(std::string_view text)
{
    text_ = std::string(text);
    pos_ = 0;
    lineCount_ = 0;
    token_ = TToken{};
    numberSuffix_ = 0;
}

bool TBasicParser::StartsAt(size_t i, std::string_view s) const
{
    // An empty entry never matches, so empty strings in the lists are ignored.
    return !s.empty() && std::string_view(text_).substr(i, s.size()) == s;
}

size_t TBasicParser::MatchAny(size_t i, const std::vector<std::string>& list) const
{
    // The first entry that matches wins, not the longest one, so an entry such as "<=" must come
    // before "<" or it can never match.
    for (const auto& s : list)
        if (StartsAt(i, s))
            return s.size();
    return 0;
}

void TBasicParser::Finish(size_t start, int kind)
{
    token_.Position = static_cast<int>(start);
    token_.Text = text_.substr(start, pos_ - start);
    token_.Kind = kind;
}

const TToken& TBasicParser::NextToken(bool skipLineBreaks)
{
    // 1. Blanks and control characters.
    for (;;) {
        unsigned char c = static_cast<unsigned char>(At(pos_));
        // The scan stops at NUL, which At also returns past the end. Tabs, CR and spaces are
        // skipped, and a line feed is skipped only when skipLineBreaks is set.
        if (c < 1 || c > 32)
            break;
        if (c == '\n') {
            if (!skipLineBreaks)
                break;
            // Only skipped line feeds are counted: a line feed returned as tkLineBreak leaves
            // lineCount_ unchanged.
            ++lineCount_;
        }
        ++pos_;
    }
    const size_t start = pos_;
    const char c = At(pos_);

    // 2. A line feed that is not skipped.
    if (c == '\n') {
        ++pos_;
        // The token's text is a single space, not the line feed.
        token_ = {static_cast<int>(start), " ", tkLineBreak};
        return token_;
    }
    // 3. Statement end.
    if (pos_ < text_.size() && StartsAt(pos_, StatementEnd)) {
        pos_ += StatementEnd.size();
        Finish(start, tkStatementEnd);
        return token_;
    }
    // 4. Hexadecimal number after the prefix.
    if (!HexPrefix.empty() && StartsAt(pos_, HexPrefix) && IsHexDigit(At(pos_ + HexPrefix.size()))) {
        pos_ += HexPrefix.size();
        while (IsHexDigit(At(pos_)))
            ++pos_;
        Finish(start, tkHex);
        return token_;
    }
    // 5. Line comment, up to the end of the line.
    if (size_t n = MatchAny(pos_, LineComments)) {
        pos_ += n;
        // The CR or LF is left in place for the next call.
        while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r')
            ++pos_;
        Finish(start, tkLineComment);
        return token_;
    }
    // 6. Block comment, up to and including its end; an end standing alone.
    if (size_t n = MatchAny(pos_, BlockCommentStarts)) {
        pos_ += n;
        for (;;) {
            // An unterminated block comment runs to the end of the text. Comments do not nest: the
            // first end marker closes the comment.
            if (pos_ >= text_.size())
                break;
            if (size_t e = MatchAny(pos_, BlockCommentEnds)) {
                pos_ += e;
                break;
            }
            ++pos_;
        }
        Finish(start, tkBlockComment);
        return token_;
    }
    // An end marker with no start before it becomes a token of its own.
    if (size_t n = MatchAny(pos_, BlockCommentEnds)) {
        pos_ += n;
        Finish(start, tkBlockCommentEnd);
        return token_;
    }
    // 7. Macro reference, up to its closer or the first blank or line end.
    if (size_t n = MatchAny(pos_, MacroOpeners)) {
        pos_ += n;
        for (;;) {
            char d = At(pos_);
            // Without a closer, the macro stops before a space, CR, LF or NUL; a closer, when
            // found, is part of the token.
            if (pos_ >= text_.size() || d == '\0' || d == '\n' || d == '\r' || d == ' ')
                break;
            if (size_t e = MatchAny(pos_, MacroClosers)) {
                pos_ += e;
                break;
            }
            ++pos_;
        }
        Finish(start, tkMacro);
        return token_;
    }
    if (size_t n = MatchAny(pos_, MacroClosers)) {
        pos_ += n;
        Finish(start, tkMacro);
        return token_;
    }
    // 8. Parameter reference: the prefix directly followed by a name.
    for (const auto& p : ParamPrefixes) {
        if (!StartsAt(pos_, p))
            continue;
        char d = At(pos_ + p.size());
        // When no name character follows, the next prefix is tried, and the text may then still
        // match as an operator.
        if (!(IsLetter(d) || IsDigit(d) || d == '_'))
            continue;
        pos_ += p.size();
        while (IsLetter(At(pos_)) || IsDigit(At(pos_)) || At(pos_) == '_')
            ++pos_;
        Finish(start, tkParameter);
        return token_;
    }
    // 9. Operators, first match in list order.
    if (size_t n = MatchAny(pos_, Operators)) {
        pos_ += n;
        Finish(start, tkOperator);
        return token_;
    }
    // 10. By the first character.
    if (pos_ >= text_.size() || c == '\0') {
        token_ = {static_cast<int>(start), "", tkEnd};
        return token_;
    }
    // The quotes stay in Text. The text ends at the first matching quote or at the line end, so
    // 'it''s' gives 'it' and then 's' as two tokens.
    if (c == '"' || c == '\'') {
        ++pos_;
        for (;;) {
            char d = At(pos_);
            if (pos_ >= text_.size() || d == '\0' || d == '\n' || d == '\r')
                break;
            if (d == c) {
                ++pos_;
                break;
            }
            // The character after a backslash belongs to the text, whatever
            // it is: a quote there does not end it, however many backslashes
            // went before.
            if (d == '\\' && BackslashEscapes && pos_ + 1 < text_.size()) {
                pos_ += 2;
                continue;
            }
            ++pos_;
        }
        Finish(start, tkString);
        return token_;
    }
    if (IsIdentStart(c)) {
        while (IsIdentChar(At(pos_)))
            ++pos_;
        Finish(start, tkIdentifier);
        return token_;
    }
    if (IsDigit(c)) {
        // The suffix is reset only here, so NumberSuffix keeps its value across all other kinds of
        // token.
        numberSuffix_ = 0;
        while (IsDigit(At(pos_)))
            ++pos_;
        int kind = tkInteger;
        char d = At(pos_);
        // The rest is scanned loosely: digits, dots, E or e in any mix, plus one sign anywhere.
        // "1.5e-3" and "1.2.3" are each one float, and "1e+5-2" stops before the second sign.
        if (d == '.' || d == 'E' || d == 'e') {
            kind = tkFloat;
            bool signSeen = false;
            for (;;) {
                char e = At(pos_);
                if (IsDigit(e) || e == '.' || e == 'E' || e == 'e') {
                    ++pos_;
                } else if ((e == '+' || e == '-') && !signSeen) {
                    signSeen = true;
                    ++pos_;
                } else {
                    break;
                }
            }
            char s = At(pos_);
            // A suffix is taken only after a float. "10d" gives the integer "10" and then the
            // identifier "d".
            if (s == 'C' || s == 'c' || s == 'D' || s == 'd' || s == 'S' || s == 's') {
                // Clearing bit 0x20 makes the letter upper case: 'd' becomes 'D'. The letter stays
                // in the token text.
                numberSuffix_ = static_cast<char>(s & ~0x20);
                ++pos_;
            }
        }
        Finish(start, kind);
        return token_;
    }
    // The backquotes stay in Text. An unclosed name runs to the end of the text, across line
    // breaks.
    if (c == '`') {
        ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '`')
            ++pos_;
        if (pos_ < text_.size())
            ++pos_;
        Finish(start, tkIdentifier);
        return token_;
    }
    ++pos_;
    // Any other byte is a token by itself, with its unsigned code as the kind: '(' gives kind 40.
    Finish(start, static_cast<unsigned char>(c));
    return token_;
}
