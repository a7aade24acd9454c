/*
 * Splits data lines into fields and converts between the text forms the settings files use:
 * decimal and hexadecimal numbers, padded upper-case hex, and trimmed or case-changed text.
 * SplitFieldViews cuts a line into views without copying, AssignField shapes each view by its
 * width, and SplitFieldsTo puts the two together in a reused vector, which the SplitFields forms
 * return fresh. The Try parsers report failure by their result, while ParseInt and ParseHex wrap
 * them and throw EConvertError, which the text-to-text converters let through. TitleCase decodes
 * UTF-8 so that its case changes and its 31-character cut act on whole characters.
 */
#include "settings/Fields.h"
#include "settings/ByteScan.h"
#include "settings/Unit_lib.h"

#include <charconv>
#include <iterator>
#include <cstdio>

std::size_t SplitFieldViews(std::string_view line, std::size_t count, char separator, std::string_view* out)
{
    // Only one leading separator is dropped, so ",a,b" splits like "a,b", while ",,a" still gives
    // an empty first field.
    if (!line.empty() && line.front() == separator)
        line.remove_prefix(1);
    // The working text is `rest` followed by one separator that is not in
    // the line when the line does not end with one (`pendingSep`); no copy.
    std::string_view rest = line;
    // pendingSep is true while the last field has no separator of its own; the loop takes that
    // field once, and an empty line counts as one empty field.
    bool pendingSep = line.empty() || line.back() != separator;
    for (std::size_t n = 0; n < count; ++n) {
        std::string_view field;
        const std::size_t sep = bytescan::FindShort(rest, separator);
        if (sep != std::string_view::npos) {
            field = rest.substr(0, sep);
            rest.remove_prefix(sep + 1);
        } else if (pendingSep) {
            // No separator is left, so the rest is the last field, taken once; any further fields
            // come back empty. Example: "a,b" with count 3 gives "a", "b" and "".
            field = rest;
            rest = {};
            pendingSep = false;
        } // else: nothing left, the field is empty
        out[n] = field;
    }
    // Text left after the listed fields, without its final separator.
    if (pendingSep) {
        out[count] = rest;
        return count + 1;
    }
    // Here the line ended with a separator, so the remaining text carries it last: "a,b,c,d," with
    // count 2 leaves "c,d", while "a,b," leaves nothing and returns 2.
    if (!rest.empty()) {
        out[count] = rest.substr(0, rest.size() - 1);
        return count + 1;
    }
    return count;
}

void AssignField(std::string& out, std::string_view field, int width)
{
    // Zeros go in front up to w, and a longer field keeps only its last w characters: "1a" with
    // width 4 becomes "001A", and "12345" becomes "2345".
    if (width > 0) {
        const std::size_t w = static_cast<std::size_t>(width);
        out.assign(w > field.size() ? w - field.size() : 0, '0');
        out.append(field.size() > w ? field.substr(field.size() - w) : field);
    } else {
        out.assign(field);
    }
    // Width 0 and padded widths are upper-cased, ASCII letters only; -1 and any other negative
    // width keep the field's case.
    if (width >= 0)
        for (char& c : out)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
}

void SplitFieldsTo(std::vector<std::string>& out, std::string_view line, std::span<const int> widths,
                   char separator)
{
    // Views on the stack for the usual few fields.
    std::string_view local[16];
    std::vector<std::string_view> many;
    std::string_view* views = local;
    // There must be room for one view per width plus the leftover text, so past 15 widths the
    // views go to the heap.
    if (widths.size() + 1 > std::size(local)) {
        many.resize(widths.size() + 1);
        views = many.data();
    }
    const std::size_t n = SplitFieldViews(line, widths.size(), separator, views);
    // n is widths.size() or one more; resizing keeps the strings already in a reused vector, so
    // the assigns below write into them.
    out.resize(n);
    for (std::size_t i = 0; i < widths.size(); ++i)
        AssignField(out[i], views[i], widths[i]);
    // The leftover text is copied as it stands, neither padded nor upper-cased.
    if (n > widths.size())
        out[widths.size()].assign(views[widths.size()]);
}

void SplitFieldsTo(std::vector<std::string>& out, std::string_view line,
                   std::initializer_list<int> widths, char separator)
{
    SplitFieldsTo(out, line, std::span<const int>(widths.begin(), widths.size()), separator);
}

std::vector<std::string> SplitFields(std::string_view line, std::span<const int> widths, char separator)
{
    std::vector<std::string> fields;
    SplitFieldsTo(fields, line, widths, separator);
    return fields;
}

std::vector<std::string> SplitFields(std::string_view line, std::initializer_list<int> widths, char separator)
{
    std::vector<std::string> fields;
    SplitFieldsTo(fields, line, widths, separator);
    return fields;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives the value of one hexadecimal digit in either case, or -1 for any other character.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Builds the message of the EConvertError that ParseInt and ParseHex throw, e.g. "'12x' is not a
// valid integer value".
std::string Quote(std::string_view text)
{
    std::string s = "'";
    s.append(text);
    s += "' is not a valid integer value";
    return s;
}

} // namespace

std::string_view Trim(std::string_view text)
{
    // Bytes are compared as unsigned so that bytes of UTF-8 characters (0x80 and above) are not
    // taken for blanks.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

std::string ToUpperAscii(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string ToLowerAscii(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool TryParseInt(std::string_view text, std::int32_t& value)
{
    // std::from_chars accepts a '-' but no '+', so a plus sign is dropped here first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Text that was only "+" is empty now and fails here, as does text starting with a blank.
    if (text.empty() || (text.front() != '-' && !IsDigit(text.front())))
        return false;
    std::int32_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // An out-of-range value gives result_out_of_range, and trailing characters leave ptr short of
    // the end: "12x" and "3000000000" both fail, and value stays untouched.
    if (ec != std::errc() || ptr != text.data() + text.size())
        return false;
    value = v;
    return true;
}

bool TryParseHex(std::string_view text, std::int32_t& value)
{
    // Up to 32 bits, as the receivers write them; more digits are only
    // accepted as leading zeros.
    if (text.empty())
        return false;
    std::uint32_t v = 0;
    for (char c : text) {
        const int d = HexValue(c);
        // A set top nibble means one more digit would pass 32 bits; leading zeros keep v at 0, so
        // "000000001" is accepted while "1FFFFFFFF" fails at its ninth digit.
        if (d < 0 || (v >> 28) != 0)
            return false;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    // The 32 bits are kept as they are: "FFFFFFFF" gives -1. A sign is never accepted.
    value = static_cast<std::int32_t>(v);
    return true;
}

std::int32_t ParseInt(std::string_view text)
{
    std::int32_t v = 0;
    if (!TryParseInt(text, v))
        throw EConvertError(Quote(text));
    return v;
}

std::int32_t ParseHex(std::string_view text)
{
    std::int32_t v = 0;
    if (!TryParseHex(text, v))
        throw EConvertError(Quote(text));
    return v;
}

bool IsNumeric(std::string_view text, bool allowDecimal)
{
    // A '-' is allowed at any position, and empty text passes, so "" and "1-2" both count as
    // numeric.
    for (char c : text) {
        if (IsDigit(c) || c == '-')
            continue;
        if (allowDecimal && (c == ',' || c == '.'))
            continue;
        return false;
    }
    return true;
}

bool IsHex4(std::string_view text)
{
    if (text.size() > 4)
        return false;
    // A '-' passes here as if it were a digit.
    for (char c : text)
        if (c != '-' && HexValue(c) < 0)
            return false;
    return true;
}

std::string HexToDecStr(const std::string& hex)
{
    if (hex.empty())
        return {};
    // Values of 80000000 and above come out negative: "FFFFFFFF" gives "-1".
    return std::to_string(ParseHex(hex));
}

std::string DecToHex4(const std::string& dec)
{
    if (dec.empty())
        return {};
    // Blanks around the number are trimmed before parsing; blanks inside make it junk.
    const std::int32_t v = ParseInt(Trim(dec));
    char buf[16];
    // Negative values show as their 32-bit two's complement: "-1" gives "FFFFFFFF" and "255" gives
    // "00FF".
    std::snprintf(buf, sizeof buf, "%04X", static_cast<std::uint32_t>(v));
    return buf;
}

void AppendHexUpper(std::string& out, std::uint32_t value, int minDigits)
{
    // Writers call this once or more per service: no formatted printing.
    char buf[8];
    // Digits are collected lowest first (at most 8 for 32 bits) and written out reversed, and the
    // do-while makes 0 give "0". Example: 0x1A with minDigits 4 fills buf with "A1", adds two
    // zeros and appends "001A".
    int n = 0;
    do {
        buf[n++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int pad = minDigits - n; pad > 0; --pad)
        out += '0';
    while (n > 0)
        out += buf[--n];
}

std::string HexUpper(std::uint32_t value, int minDigits)
{
    std::string s;
    AppendHexUpper(s, value, minDigits);
    return s;
}

std::string PadHexUpper(const std::string& text, int width)
{
    // A width of 0 or less yields an empty text even for a non-empty input; an empty input stays
    // empty for any width.
    if (text.empty() || width <= 0)
        return width <= 0 ? std::string() : text;
    const std::size_t w = static_cast<std::size_t>(width);
    // "ab" with width 4 becomes "00AB", and "12345" becomes "2345".
    std::string s = text.size() >= w ? text.substr(text.size() - w) : std::string(w - text.size(), '0') + text;
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::int32_t StrToIntNoDots(const std::string& text)
{
    std::string s;
    // Blanks are trimmed only at the ends: "1.234" gives 1234, while "1 234" still fails in
    // ParseInt.
    for (char c : Trim(text))
        if (c != '.')
            s += c;
    if (s.empty())
        return 0;
    return ParseInt(s);
}

std::size_t PosEx(std::string_view pattern, std::string_view text, std::size_t start)
{
    // start 0 lies outside the 1-based range and counts as not found, as does a start past the
    // last character.
    if (pattern.empty() || start == 0 || start > text.size())
        return 0;
    // PosEx("b", "abcb", 3) searches from index 2, finds index 3 and returns 4.
    const std::size_t p = text.find(pattern, start - 1);
    return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t CountOccurrences(std::string_view pattern, std::string_view text)
{
    if (pattern.empty() || text.empty())
        return 0;
    std::size_t count = 0;
    // The next search starts after the whole match, so matches do not overlap: "aa" occurs twice
    // in "aaaa".
    for (std::size_t p = text.find(pattern); p != std::string_view::npos;
         p = text.find(pattern, p + pattern.size()))
        ++count;
    return count;
}

namespace {

// Decodes one UTF-8 character at s[i]; a byte that starts no valid sequence
// comes back as itself with length 1 and `valid` false.
char32_t DecodeUtf8(std::string_view s, std::size_t i, std::size_t& len, bool& valid)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    valid = true;
    len = 1;
    if (c < 0x80)
        return c;
    std::size_t need = 0;
    char32_t cp = 0;
    // The lead byte fixes how many continuation bytes follow and gives its payload bits; a stray
    // continuation byte or a byte of 0xF8 and above is invalid.
    if ((c & 0xE0) == 0xC0) { need = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { need = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { need = 3; cp = c & 0x07; }
    else { valid = false; return c; }
    // The continuation bytes sit at i+1 to i+need, so all must lie before the end; a cut-off
    // sequence is invalid.
    if (i + need >= s.size()) { valid = false; return c; }
    for (std::size_t k = 1; k <= need; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + k]);
        // Each continuation byte must have the form 10xxxxxx and adds 6 bits.
        if ((d & 0xC0) != 0x80) { valid = false; return c; }
        cp = (cp << 6) | (d & 0x3F);
    }
    len = need + 1;
    return cp;
}

// Simple case mapping for the alphabets channel names use: Latin (with
// Latin-1 and Latin Extended-A), Greek and Cyrillic.
char32_t ToUpperCp(char32_t c)
{
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xF7 is the division sign, not a letter; 0xFF lies outside the range and stays as it is.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    // In Latin Extended-A most pairs put the capital at the even code point; the excluded code
    // points have no case partner next to them and stay as they are.
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // From 0x139 to 0x148 and from 0x179 to 0x17E the capital is the odd one, so 0x142 (even)
        // maps to 0x141.
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper ? (c % 2 == 0) : (c % 2 == 1)) return c - 1;
        return c;
    }
    // 0x3C2, the final sigma, is skipped because shifting it would give 0x3A2, where no capital
    // stands.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    // The capitals of Cyrillic 0x450 to 0x45F lie 80 lower, at 0x400 to 0x40F.
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

char32_t ToLowerCp(char32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    // 0xD7 is the multiplication sign, not a letter.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    // 0x178 is excluded because the even/odd rule would lower it to 0x179, a different letter; the
    // other exclusions also have no partner next to them.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149 && c != 0x178 && c != 0x17F) {
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper ? (c % 2 == 1) : (c % 2 == 0)) return c + 1;
        return c;
    }
    // 0x3A2 is skipped because no capital stands there.
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

} // namespace

void TitleCase(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Only the first character and one right after an ASCII space are upper-cased; tabs and other
    // blanks do not start a word.
    bool upperNext = true;
    std::size_t chars = 0;
    // chars counts whole characters, an invalid byte as one, so the cut at 31 never splits a UTF-8
    // sequence. Example: "hELLO wORLD" becomes "Hello World".
    for (std::size_t i = 0; i < text.size() && chars < 31; ++chars) {
        std::size_t len = 1;
        bool valid = true;
        const char32_t cp = DecodeUtf8(text, i, len, valid);
        // A byte that starts no valid sequence is copied unchanged; it is 0x80 or above, so it is
        // never a space and the next character is lower-cased.
        if (!valid)
            out += text[i];
        else
            AppendUtf8(out, upperNext ? ToUpperCp(cp) : ToLowerCp(cp));
        upperNext = (cp == ' ');
        i += len;
    }
    // The result is built in its own string because text is still being read while out grows.
    text = std::move(out);
}

std::string Utf8ToAnsiClean(std::string_view utf8)
{
    // Both codes begin with byte 0xC2, so text without that byte is returned as a plain copy.
    if (utf8.find('\xC2') == std::string_view::npos)
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Only the whole two-byte pair is dropped; other C2 sequences, such as a no-break space,
        // are kept.
        if (utf8[i] == '\xC2' && i + 1 < utf8.size() && (utf8[i + 1] == '\x86' || utf8[i + 1] == '\x87')) {
            ++i;
            continue;
        }
        out += utf8[i];
    }
    return out;
}

