#include "settings/ServicesFile.h"
#include "settings/ByteScan.h"
#include "settings/Fields.h"
#include "settings/FormatLoss.h"
#include "settings/HexDigits.h"
#include "settings/Lookups.h"
#include "settings/MessageTexts.h"
#include "settings/ServiceRefIndex.h"
#include "settings/TextFile.h"
#include "settings/Unit_lib.h"

#include "platform/LargeMemory.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>


#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const std::string ServicesFooter = "Powered by Kestro - www.chanforge.org";

namespace {

// Receivers compare the section lines exactly; a name or key line that
// merely contains "end" must not end a section.
bool IsLine(std::string_view line, std::string_view word)
{
    // Most lines start with a character of their own: no trimming for them.
    if (!line.empty() && static_cast<unsigned char>(line[0]) > ' ' && line[0] != word[0])
        return false;
    return Trim(line) == word;
}

// Collects the "bad number" lines of one read; after a few, only counts, so
// a file full of junk gives a readable report. The lines go to the report
// on Flush (at the latest when the read ends), so a reader can put a line
// about the whole file before them.
class TBadItems {
public:
    TBadItems(TLoadedSet& set, std::string what) : set_(set), what_(std::move(what)) {}
    ~TBadItems()
    {
        Flush();
        if (count_ > kShown)
            AddToErrorReport(set_, "- " + std::to_string(count_ - kShown) + " more " + what_ +
                             " in services file not loaded (bad number)");
    }
    void Add(std::string_view line)
    {
        if (++count_ <= kShown) {
            std::string shown(line.substr(0, 60));
            for (char& c : shown)
                if (static_cast<unsigned char>(c) < ' ')
                    c = '?';
            pending_.push_back("- " + what_ + " <" + shown + "> in services file not loaded (bad number)");
        }
    }
    void Flush()
    {
        for (const std::string& line : pending_)
            AddToErrorReport(set_, line);
        pending_.clear();
    }

private:
    static constexpr int kShown = 20;
    TLoadedSet& set_;
    std::string what_;
    std::vector<std::string> pending_;
    int count_ = 0;
};

// What a report line names, the first ten of them: "a, b" or
// "a, b, ... and 4 more".
class TShownList {
public:
    void Add(const std::function<std::string()>& item)
    {
        if (++count_ <= kShown)
            text_ += (count_ > 1 ? ", " : "") + item();
    }
    bool Empty() const { return count_ == 0; }
    std::string Text() const
    {
        return count_ > kShown ? text_ + " and " + std::to_string(count_ - kShown) + " more" : text_;
    }

private:
    static constexpr int kShown = 10;
    std::string text_;
    int count_ = 0;
};

// A service's name as a report line shows it: its bytes, control bytes
// made "?", a very long one cut.
std::string ShownName(std::string_view name)
{
    std::string shown(name.substr(0, 60));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < ' ')
            c = '?';
    return shown;
}

// The service id field of a reference line as written.
std::string_view SidField(std::string_view ref)
{
    if (!ref.empty() && ref.front() == ':')
        ref.remove_prefix(1);
    return Trim(ref.substr(0, ref.find(':')));
}

// A service id no receiver writes: negative, or more than eight hex digits
// (past any 32-bit number). Read on, it would be cut to its last four
// digits and saved so.
bool IsBadSid(std::string_view ref)
{
    std::string_view sid = SidField(ref);
    if (!sid.empty() && sid.front() == '-')
        return true;
    while (sid.size() > 1 && sid.front() == '0')
        sid.remove_prefix(1);
    return sid.size() > 8;
}

// Whether a key field as written fits the width receivers write it in: a
// sign, or more digits than that after its leading zeros, would be cut to
// its last digits and taken for another number, and so for another
// transponder.
bool FitsWidth(std::string_view field, std::size_t width)
{
    field = Trim(field);
    if (!field.empty() && field.front() == '-')
        return false;
    while (field.size() > width && field.front() == '0')
        field.remove_prefix(1);
    return field.size() <= width;
}

// Whether the namespace, TSID or ONID of a service's reference line does
// not fit its width: the service names a transponder no receiver writes.
bool HasLongKeyField(std::string_view ref)
{
    std::string_view f[5];
    SplitFieldViews(ref, 4, ':', f);
    return !FitsWidth(f[1], 8) || !FitsWidth(f[2], 4) || !FitsWidth(f[3], 4);
}

// A one-digit field written with more digits than its leading zeros: it
// cannot be cut to one without becoming another value.
bool IsWide(std::string_view field)
{
    while (field.size() > 1 && field.front() == '0')
        field.remove_prefix(1);
    return field.size() > 1;
}

// "Name (SID 0001)" for a service's reference and name lines.
std::string ServiceLabel(std::string_view ref, std::string_view name)
{
    return ShownName(name) + " (SID " + ShownName(SidField(ref)) + ")";
}

bool IsHexText(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Number of the known extra fields of a transponder line in a version.
int KnownExtras(std::int32_t version)
{
    return TransponderExtrasOf(version);
}

// Room to reserve for the transponders of a section: its "/" lines, which
// close the entries, up to the first line that starts with "end" or
// "services", and never more than its text could hold in entries of the
// usual shape, so a damaged file gets no more room than it has text for.
// Only a size hint, found 64 bytes at a time; growing a list of records
// this large step by step would move every record several times.
std::size_t EstimateTransponders(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    const std::size_t most = text.size() / 23 + 1;
    std::size_t entries = 0;
    std::uint64_t carry = 1; // the text starts a line
    for (; p < end; p += 64) {
        const std::uint64_t nl = bytescan::EqualAt(p, end, '\n');
        const std::uint64_t starts = nl << 1 | carry;
        carry = nl >> 63;
        const std::uint64_t slashes = starts & bytescan::EqualAt(p, end, '/');
        for (std::uint64_t words = starts & (bytescan::EqualAt(p, end, 'e') | bytescan::EqualAt(p, end, 's'));
             words != 0; words &= words - 1) {
            const int i = std::countr_zero(words);
            const std::string_view line(p + i, static_cast<std::size_t>(end - p - i));
            if (line.starts_with("end") || line.starts_with("services"))
                return std::min(most, entries + static_cast<std::size_t>(
                                                    std::popcount(slashes & ((std::uint64_t{1} << i) - 1))));
        }
        entries += static_cast<std::size_t>(std::popcount(slashes));
    }
    return std::min(most, entries);
}

// The n hex digits at p upper-cased into out; false when one is no hex
// digit. Without a branch per character: the letters come in any order.
bool UpperHex(const char* p, int n, char* out)
{
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        const char c = p[i];
        const char upper = static_cast<char>(c & ~0x20);
        const bool digit = static_cast<unsigned char>(c - '0') < 10;
        ok &= digit | (static_cast<unsigned char>(upper - 'A') < 6);
        out[i] = digit ? c : upper;
    }
    return ok;
}

// Bit i set where p[i] is a colon, and where it is a digit, for the 64
// bytes from p; bytes at or past `readable` count as neither.
struct TColonsAndDigits {
    std::uint64_t colons = 0, digits = 0;

    TColonsAndDigits(const char* p, const char* readable)
    {
        char tail[64];
        if (readable - p < 64) {
            const std::size_t left = static_cast<std::size_t>(readable - p);
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, p, left);
            p = tail;
        }
#if defined(__SSE2__)
        const __m128i colon = _mm_set1_epi8(':');
        const __m128i belowZero = _mm_set1_epi8('0' - 1);
        const __m128i aboveNine = _mm_set1_epi8('9' + 1);
        for (int i = 0; i < 4; ++i) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            const auto shift = 16 * i;
            colons |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                          _mm_movemask_epi8(_mm_cmpeq_epi8(b, colon))))
                      << shift;
            digits |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(
                          _mm_and_si128(_mm_cmpgt_epi8(b, belowZero), _mm_cmplt_epi8(b, aboveNine)))))
                      << shift;
        }
#else
        for (int i = 0; i < 64; ++i) {
            colons |= static_cast<std::uint64_t>(p[i] == ':') << i;
            digits |= static_cast<std::uint64_t>(p[i] >= '0' && p[i] <= '9') << i;
        }
#endif
    }
};

// A field of the text into a text of the record: where the text runs on
// far enough, by one move of the record text's whole size. An empty field
// may point nowhere: it is assigned as such.
template <std::size_t N>
void AssignFromText(TInlineText<N>& out, std::string_view field, const char* textEnd)
{
    if (!field.empty() && field.size() <= TInlineText<N>::kInline &&
        textEnd - field.data() >= static_cast<std::ptrdiff_t>(N))
        out.AssignFromLonger(field.data(), field.size());
    else
        out.assign(field);
}

// Bits [from, to) of a 64-bit mask; none from bit 64 on.
std::uint64_t BitsBetween(unsigned from, unsigned to)
{
    const auto below = [](unsigned n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; };
    return below(to) & ~below(from);
}

// The transponder at the start of `text` when it has the shape receivers
// write: a key line of three hex fields at their full width, a data line of
// plain numbers and a "/" line, each ended by LF. It is appended to
// `transponders` as the general reader below would read it, and the length
// of its lines is returned; 0 for an entry of any other shape, which is then
// left to the general reader, nothing changed.
std::size_t ReadPlainTransponder(std::string_view text, std::int32_t version, ARR_ENIG_TP& transponders)
{
    const char* const p = text.data();
    const char* const end = p + text.size();
    if (text.size() < 23 || p[8] != ':' || p[13] != ':' || p[18] != '\n')
        return 0;
    char key[32] = {}; // 16 digits, and room for whole-text copies from each
    if (!UpperHex(p, 8, key) || !UpperHex(p + 9, 4, key + 8) || !UpperHex(p + 14, 4, key + 12))
        return 0;

    const char* const dataStart = p + 19;
    const char* const nl = bytescan::Find(dataStart, end, '\n');
    if (end - nl < 2 || nl[1] != '/' || (end - nl > 2 && nl[2] != '\n'))
        return 0;
    const std::size_t used = static_cast<std::size_t>(nl - p) + (end - nl > 2 ? 3 : 2);

    const std::string_view data = Trim(std::string_view(dataStart, static_cast<std::size_t>(nl - dataStart)));
    if (data.size() < 2 || data.size() > 64)
        return 0;
    char kind = data[0];
    if (kind >= 'a' && kind <= 'z')
        kind = static_cast<char>(kind - 'a' + 'A');
    if (kind < 'A' || kind > 'Z')
        return 0;
    unsigned start = 1;
    while (static_cast<unsigned char>(data[start]) <= ' ')
        ++start; // stops at the data's last character, which is no blank
    const auto size = static_cast<unsigned>(data.size());

    // Frequency, symbol rate, polarisation, FEC, position (or the field in
    // its place), inversion: numbers that need no sign, trimming or padding
    // and fit in 32 bits, found from the colons without a look per byte.
    const TColonsAndDigits masks(data.data(), end);
    std::uint64_t colons = masks.colons & BitsBetween(start, size);
    unsigned bounds[7];
    bounds[0] = start;
    for (int i = 1; i <= 6; ++i) {
        if (colons == 0) {
            if (i < 6)
                return 0;
            bounds[i] = size;
            break;
        }
        bounds[i] = static_cast<unsigned>(std::countr_zero(colons));
        colons &= colons - 1;
    }
    // Fields i from bounds[i] (after a colon but the first) to bounds[i + 1].
    std::uint64_t allowed = masks.digits | masks.colons;
    const unsigned posStart = bounds[4] + 1;
    const bool west = kind == 'S' && data[posStart] == '-';
    if (west)
        allowed |= std::uint64_t{1} << posStart;
    if ((BitsBetween(start, bounds[6]) & ~allowed) != 0)
        return 0;
    const auto field = [&](int i) {
        const unsigned from = i == 0 ? bounds[0] : bounds[i] + 1;
        return data.substr(from, bounds[i + 1] - from);
    };
    std::string_view f[6];
    for (int i = 0; i < 6; ++i)
        f[i] = field(i);
    if (west)
        f[4].remove_prefix(1);
    const auto between = [](std::string_view s, std::size_t low, std::size_t high) {
        return s.size() >= low && s.size() <= high;
    };
    // A field the receiver's scan stops at (empty, or too long for its
    // number) is left to the general reader, which keeps the line as read.
    if (!between(f[0], 1, 9) || !between(f[1], 1, 9) || f[2].size() != 1 || !between(f[3], 1, 9) ||
        f[5].size() != 1 || !between(f[4], 1, 9))
        return 0;
    // QB-One's terrestrial entries are left to the general reader.
    if (version == VER_QBONE && kind == 'S' && f[1] == "800000")
        return 0;

    // The extras: after the inversion's ":", without one final ":".
    const bool hasExtras = bounds[6] + 1 < size;
    std::string_view extras;
    std::int32_t values[5] = {};
    int read = 0;
    if (hasExtras) {
        unsigned at = bounds[6] + 1;
        unsigned extrasEnd = data.back() == ':' ? size - 1 : size;
        extras = data.substr(at, extrasEnd - at);
        const int known = KnownExtras(version);
        while (read < known) {
            const std::uint64_t after = masks.colons & BitsBetween(at, extrasEnd);
            const unsigned stop = after ? static_cast<unsigned>(std::countr_zero(after)) : extrasEnd;
            if (stop == at || stop - at > 9 || (BitsBetween(at, stop) & ~masks.digits) != 0)
                return 0;
            std::int32_t v = 0;
            for (unsigned i = at; i < stop; ++i)
                v = v * 10 + (data[i] - '0');
            values[read++] = v;
            if (stop == extrasEnd) {
                extras = {};
                break;
            }
            at = stop + 1;
            extras = data.substr(at, extrasEnd - at);
        }
    }

    TY_ENIG_TP& tp = transponders.emplace_back();
    // The key's texts from the buffer of digits, which runs on past each.
    tp.Namespace.AssignFromLonger(key, 8);
    tp.Tsid.AssignFromLonger(key + 8, 4);
    tp.Onid.AssignFromLonger(key + 12, 4);
    tp.Key.AssignFromLonger(key, 16);
    tp.Kind.WriteInPlace(1)[0] = kind;
    AssignFromText(tp.Frequency, f[0], end);
    AssignFromText(tp.SymbolRate, f[1], end);
    AssignFromText(tp.Polarisation, f[2], end);
    AssignFromText(tp.Fec, f[3], end);
    if (kind != 'S') {
        tp.Position = kind == 'C' ? "Cable" : "Terrestrial";
        tp.PositionField.assign(f[4]);
    } else {
        // The last four digits, as "ddd.d" and the side.
        char digits[4] = {'0', '0', '0', '0'};
        const std::size_t take = std::min<std::size_t>(f[4].size(), 4);
        for (std::size_t i = 0; i < take; ++i)
            digits[4 - take + i] = f[4][f[4].size() - take + i];
        char* const position = tp.Position.WriteInPlace(6);
        std::memcpy(position, digits, 3);
        position[3] = '.';
        position[4] = digits[3];
        position[5] = west ? 'W' : 'E';
    }
    tp.Inversion = f[5][0] - '0';
    tp.ExtrasVersion = version;
    if (hasExtras) {
        std::int32_t* fields3[] = {&tp.System, &tp.Modulation, &tp.RollOff};
        std::int32_t* fields4[] = {&tp.ScanFlags, &tp.System, &tp.Modulation, &tp.RollOff, &tp.Pilot};
        std::int32_t** fields = version == VER_ENIGMA2_3 ? fields3 : fields4;
        for (int i = 0; i < read; ++i)
            *fields[i] = values[i];
        tp.ExtrasRead = read;
        AssignFromText(tp.ExtraFields, extras, end);
    }
    return used;
}

bool HasField(std::string_view data, std::string_view tag)
{
    if (data.size() >= 2 && data[0] == tag[0] && data[1] == tag[1])
        return true; // where receivers put "p:"
    for (std::size_t start = 0;;) {
        if (data.compare(start, tag.size(), tag) == 0)
            return true;
        const std::size_t comma = data.find(',', start);
        if (comma == std::string_view::npos)
            return false;
        start = comma + 1;
    }
}

// The LFs in `text`.
std::size_t CountLineEnds(std::string_view text)
{
    return bytescan::Count(text.data(), text.data() + text.size(), '\n');
}

// One service entry of the services section: its reference, name and
// data lines.
struct TServiceLines {
    std::string_view ref, name, data;
};

// The lines of a text one after the other, as TTextFile gives them (LF or
// CR LF ends, further CRs before the LF dropped), with one search for line
// ends that runs on through the text: the services section is three short
// lines an entry, and a search set up afresh for each line costs more than
// the line.
class TLineCursor {
public:
    explicit TLineCursor(std::string_view text) noexcept
        : pos_(text.data()), end_(text.data() + text.size()), ends_(pos_, end_, end_, '\n')
    {
    }
    bool Eof() const noexcept { return pos_ >= end_; }
    std::string_view ReadLine() noexcept
    {
        if (pos_ >= end_)
            return {};
        const char* const begin = pos_;
        const char* const nl = ends_.Next();
        lastEnded_ = nl < end_;
        pos_ = nl < end_ ? nl + 1 : end_;
        const char* last = nl;
        while (last > begin && last[-1] == '\r')
            --last;
        return {begin, static_cast<std::size_t>(last - begin)};
    }
    // The text not read yet.
    std::string_view Rest() const noexcept { return {pos_, static_cast<std::size_t>(end_ - pos_)}; }
    // Whether the line read last was ended by a line break: the last line
    // of a file cut off may be only the start of what was written.
    bool LastEnded() const noexcept { return lastEnded_; }

private:
    const char* pos_;
    const char* end_;
    bytescan::TFinder ends_;
    bool lastEnded_ = true;
};

// Replaces an entry's data line without "p:" by the next line that has one;
// the lines passed over go to `dropped`. Apart from the entry reader: it is
// rare, and the reader runs for every entry.
[[gnu::noinline]] void TakeNextDataLine(TLineCursor& lines, TServiceLines& e, std::vector<std::string_view>* dropped)
{
    if (dropped)
        dropped->push_back(e.data);
    while (!lines.Eof()) {
        e.data = lines.ReadLine();
        if (HasField(e.data, "p:"))
            break;
        if (dropped)
            dropped->push_back(e.data);
    }
}

// Reads the next entry of the services section; false at its "end" (which
// sets `closed`) or the end of the file. A data line without a "p:" field (a
// name broken over two lines, say) is replaced by the next line that has one
// and `repaired` is set; the lines in between are dropped. Only the copy in
// memory is repaired: the user's file stays as it is. A file cut off (a
// transfer broken off, a full disk) may end in the middle of a line: such a
// line may be only the start of what was written (a type 25 cut to 2 makes
// a TV service a radio one), so its entry is not taken. Whole lines are,
// even when the cut leaves the entry without its name or data.
// Kept in the services loop: it runs for every entry, and a call costs
// as much as its work.
[[gnu::always_inline]] inline bool ReadServiceEntry(TLineCursor& lines, TServiceLines& e, bool& repaired, bool& closed,
                      std::vector<std::string_view>* dropped = nullptr)
{
    if (lines.Eof())
        return false;
    e.ref = lines.ReadLine();
    if (IsLine(e.ref, "end")) {
        closed = true;
        return false;
    }
    e.name = {};
    e.data = {};
    if (!lines.Eof())
        e.name = lines.ReadLine();
    if (!lines.Eof())
        e.data = lines.ReadLine();
    const bool repair = !HasField(e.data, "p:");
    if (repair)
        TakeNextDataLine(lines, e, dropped);
    if (!lines.LastEnded())
        return false;
    repaired = repaired || repair;
    return true;
}

// The lines after the line "services"; false when there is none.
bool SkipToServices(TLineCursor& lines)
{
    while (!lines.Eof())
        if (lines.ReadLine() == "services")
            return true;
    return false;
}

// The file's name without its folder, as the report names it.
std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void AppendInt(std::string& out, std::int64_t v)
{
    char buf[24];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, p);
}

// A field by the splitter's rule into a text of the records.
template <std::size_t N>
void AssignField(TInlineText<N>& out, std::string_view field, int width)
{
    std::string text;
    ::AssignField(text, field, width);
    out = text;
}

// What the transponders section names beyond its damaged entries: keys
// whose fields are longer than receivers write them (left out), and
// one-digit fields written with more digits (kept as read); each by its key
// line and its line number in `whole`, the file's text.
struct TTransponderNotes {
    std::string_view whole;
    TShownList longKeys, wide;

    void Add(TShownList& list, std::string_view keyLine)
    {
        list.Add([&] {
            const auto before = static_cast<std::size_t>(keyLine.data() - whole.data());
            return ShownName(keyLine) + " (line " + std::to_string(CountLineEnds(whole.substr(0, before)) + 1) + ")";
        });
    }
};

// The fields of a transponder's data line as the receiver reads them: as
// numbers, one after another ("%d:%d:..."), each after optional blanks and
// with an optional sign, until one is not a number or a number is followed
// by anything but ":" (or the line's end).
class TNumberScan {
public:
    enum class TStep { Number, End, Stop };

    explicit TNumberScan(std::string_view text) : rest_(text) {}

    // The next number as written (sign and digits, without the blanks in
    // front): Number; End where nothing follows the last ":" or number;
    // Stop where the receiver stops (and on every call after).
    TStep Next(std::string_view& number)
    {
        if (stopped_)
            return TStep::Stop;
        if (rest_.empty())
            return TStep::End;
        std::size_t i = 0;
        while (i < rest_.size() && (rest_[i] == ' ' || (rest_[i] >= '\t' && rest_[i] <= '\r')))
            ++i;
        const std::size_t from = i;
        if (i < rest_.size() && (rest_[i] == '+' || rest_[i] == '-'))
            ++i;
        const std::size_t digits = i;
        while (i < rest_.size() && rest_[i] >= '0' && rest_[i] <= '9')
            ++i;
        std::int32_t value = 0;
        number = rest_.substr(from, i - from);
        // No digits, or more than the receiver's number holds.
        if (i == digits || !TryParseInt(number, value)) {
            stopped_ = true;
            return TStep::Stop;
        }
        rest_.remove_prefix(i);
        if (!rest_.empty()) {
            if (rest_.front() == ':')
                rest_.remove_prefix(1);
            else
                stopNext_ = true;
        }
        if (stopNext_)
            stopped_ = true; // this number is read, nothing after it
        return TStep::Number;
    }
    // Whether the scan stopped at something that is not a number.
    bool Stopped() const { return stopped_; }
    // What the scan has not taken yet.
    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
    bool stopped_ = false;
    bool stopNext_ = false;
};

// How a data line read: a transponder at all (a kind letter first), with a
// polarisation or inversion of more than one digit, and whether the
// receiver's scan stops before its end (what it does not reach then keeps
// the receiver's defaults).
struct TDataScan {
    bool ok = false;
    bool wide = false;
    bool stopped = false;
};

// Reads a data line (trimmed) into the kind, the six fields and the extras
// of `tp` as the receiver reads them; fields not reached hold the
// receiver's defaults, or nothing where it has none.
TDataScan ReadDataLine(TY_ENIG_TP& tp, std::string_view data, std::int32_t version)
{
    TDataScan result;
    if (!data.empty())
        AssignField(tp.Kind, data.substr(0, 1), 0);
    result.ok = !data.empty() && tp.Kind.size() == 1 && tp.Kind[0] >= 'A' && tp.Kind[0] <= 'Z';
    const char kind = result.ok ? tp.Kind[0] : 'S';
    // Where the receiver gives a field a value of its own, a cable line
    // cut short has it: inversion unknown, modulation and inner FEC auto.
    // Satellite and terrestrial lines have none for their first six fields.
    const bool cable = kind == 'C';
    std::string_view f[6] = {"", "", cable ? "2" : "", cable ? "0" : "", cable ? "0" : "", "0"};
    TNumberScan scan(data.empty() ? data : data.substr(1));
    int reached = 0;
    std::string_view number;
    while (reached < 6 && scan.Next(number) == TNumberScan::TStep::Number)
        f[reached++] = number;
    result.stopped = reached < 6 || scan.Stopped();

    AssignField(tp.Frequency, f[0], 0);
    AssignField(tp.SymbolRate, f[1], 0);
    // A polarisation or inversion of more digits is kept as read: cut to
    // its last digit it would be another value.
    result.wide = IsWide(f[2]) || IsWide(f[5]);
    AssignField(tp.Polarisation, f[2], IsWide(f[2]) || f[2].empty() ? -1 : 1);
    AssignField(tp.Fec, f[3], 0);
    if (kind != 'S') {
        tp.Position = kind == 'C' ? "Cable" : "Terrestrial";
        AssignField(tp.PositionField, f[4], 0);
    } else {
        std::string_view pos = f[4];
        const bool west = !pos.empty() && pos.front() == '-';
        if (!pos.empty() && (pos.front() == '-' || pos.front() == '+'))
            pos.remove_prefix(1);
        // The last four digits, as "ddd.d" and the side.
        char digits[4] = {'0', '0', '0', '0'};
        const std::size_t take = std::min<std::size_t>(pos.size(), 4);
        for (std::size_t i = 0; i < take; ++i)
            digits[4 - take + i] = pos[pos.size() - take + i];
        char position[6];
        std::memcpy(position, digits, 3);
        position[3] = '.';
        position[4] = digits[3];
        position[5] = west ? 'W' : 'E';
        tp.Position.assign(position, 6);
    }
    TText8 inversion;
    AssignField(inversion, f[5], IsWide(f[5]) ? -1 : 1);
    tp.Inversion = 0;
    TryParseInt(inversion, tp.Inversion);

    // The extras the version knows, then what follows them as it stands.
    tp.ExtrasVersion = version;
    tp.ExtrasRead = 0;
    tp.ExtraFields.clear();
    if (!result.stopped) {
        const int known = KnownExtras(version);
        std::int32_t* fields3[] = {&tp.System, &tp.Modulation, &tp.RollOff};
        std::int32_t* fields4[] = {&tp.ScanFlags, &tp.System, &tp.Modulation, &tp.RollOff, &tp.Pilot};
        std::int32_t** fields = version == VER_ENIGMA2_3 ? fields3 : fields4;
        int n = 0;
        for (; n < known; ++n) {
            const TNumberScan::TStep step = scan.Next(number);
            if (step != TNumberScan::TStep::Number) {
                result.stopped = step == TNumberScan::TStep::Stop;
                break;
            }
            TryParseInt(number, *fields[n]);
        }
        tp.ExtrasRead = n;
        result.stopped = result.stopped || scan.Stopped();
        if (!result.stopped) {
            // Without the one final ":" a reader takes for the line's end.
            std::string_view further = scan.Rest();
            if (!further.empty() && further.back() == ':')
                further.remove_suffix(1);
            tp.ExtraFields.assign(further);
        }
    }

    // QB-One stores its terrestrial transponders as satellite entries
    // with symbol rate 800000 and the frequency raised by 12 MHz.
    if (result.ok && !result.stopped && version == VER_QBONE && tp.SymbolRate == "800000" && tp.Kind == "S") {
        std::int32_t freq = 0;
        result.ok = TryParseInt(tp.Frequency, freq) && freq >= INT32_MIN + 12000000;
        if (result.ok) {
            tp.Kind = "t";
            tp.Position = "Terrestrial";
            AssignField(tp.PositionField, f[4], 0);
            tp.Frequency = std::to_string(freq - 12000000);
        }
    }
    return result;
}

// The transponder of `keyLine` and the lines after it, read by the general
// rule: a damaged one is skipped with a line in the report.
void ReadTransponder(TTextFile& lines, std::string_view keyLine, std::int32_t version,
                     ARR_ENIG_TP& transponders, TBadItems& bad, TTransponderNotes& notes, bool lastLineEnded)
{
    std::string_view f[4];
    // Filled in place and taken back when the entry is damaged.
    TY_ENIG_TP& tp = transponders.emplace_back();
    SplitFieldViews(keyLine, 3, ':', f);
    const bool longKey = !FitsWidth(f[0], 8) || !FitsWidth(f[1], 4) || !FitsWidth(f[2], 4);
    AssignField(tp.Namespace, f[0], 8);
    AssignField(tp.Tsid, f[1], 4);
    AssignField(tp.Onid, f[2], 4);
    bool ok = IsHexText(tp.Namespace) && IsHexText(tp.Tsid) && IsHexText(tp.Onid);
    std::string key(tp.Namespace.view());
    key.append(tp.Tsid.view()).append(tp.Onid.view());
    tp.Key = key;

    // A missing data line must not take the next transponder with it.
    const std::string_view raw = IsLine(lines.PeekLine(), "/") ? std::string_view() : lines.ReadLine();
    const std::string_view data = Trim(raw);
    const TDataScan scan = ReadDataLine(tp, data, version);
    ok = ok && scan.ok;
    const bool wide = scan.wide;
    // A line the receiver stops reading before its end goes back as read
    // while the transponder stays as it was read from it.
    if (ok && scan.stopped)
        tp.KeptLine = raw;

    if (IsLine(lines.PeekLine(), "/")) {
        lines.ReadLine();
    } else if (lines.Eof() && (!lastLineEnded || data.empty())) {
        // Cut off by the end of the file, in its last line (which may be
        // only the start of what was written) or before its data. The
        // services reader names the file as ending early.
        transponders.pop_back();
        return;
    }
    if (longKey) {
        transponders.pop_back();
        notes.Add(notes.longKeys, keyLine);
    } else if (!ok) {
        transponders.pop_back();
        bad.Add(keyLine);
    } else if (wide) {
        notes.Add(notes.wide, keyLine);
    }
}

} // namespace

void LoadTp(TLoadedSet& set, const std::string& path) { LoadTp(set, TServicesText(path)); }

void LoadTp(TLoadedSet& set, const TServicesText& text)
{
    const std::string& path = text.Path;
    ARR_ENIG_TP& transponders = set.Transponders;
    TTextFile file = text.Text; // shares the text, read on from its first line
    TTransponderNotes notes;
    notes.whole = file.Rest();

    const std::string_view header = file.ReadLine();
    const std::size_t slash = header.find('/');
    const char digit = slash != std::string_view::npos && slash + 1 < header.size() ? header[slash + 1] : '\0';
    if (!(digit >= '0' && digit <= '9' && SetEnigmaVer(set, digit - '0')))
        AddToErrorReport(set, std::string(BadVersionTextStart) + " : read as " + VersionName(set.EnigmaVersion));
    const std::int32_t version = set.EnigmaVersion;

    bool found = false;
    while (!file.Eof())
        if (file.ReadLine() == "transponders") {
            found = true;
            break;
        }
    if (!found) {
        AddToErrorReport(set, NoTransponderSectionText);
        return;
    }

    TBadItems bad(set, "Transponder");
    transponders.reserve(transponders.size() + EstimateTransponders(file.Rest()));
    // A file cut off may end in the middle of a line.
    const bool lastLineEnded = file.Rest().empty() || file.Rest().back() == '\n';
    while (!file.Eof()) {
        if (const std::size_t used = ReadPlainTransponder(file.Rest(), version, transponders)) {
            file.Skip(used);
            continue;
        }
        const std::string_view keyLine = file.ReadLine();
        if (IsLine(keyLine, "end") || IsLine(keyLine, "services"))
            break;
        ReadTransponder(file, keyLine, version, transponders, bad, notes, lastLineEnded);
    }
    if (!notes.longKeys.Empty())
        AddToErrorReport(set, LoadRsFmt(rs::LongTransponderKeys, {FileNameOf(path), notes.longKeys.Text()}));
    if (!notes.wide.Empty())
        AddToErrorReport(set, LoadRsFmt(rs::WideTransponderFields, {FileNameOf(path), notes.wide.Text()}));
}

std::int32_t CountServices(TLoadedSet& set, const std::string& path)
{
    const TTextFile file(path);
    TLineCursor lines(file.Rest());
    if (!SkipToServices(lines))
        return 0;
    bool repaired = false;
    bool closed = false;
    std::int32_t count = 0;
    for (TServiceLines e; ReadServiceEntry(lines, e, repaired, closed);)
        ++count;
    if (repaired)
        AddToErrorReport(set, "- Error(s) in services file");
    return count;
}

namespace {

// The eight hex digits of the low 32 bits of v, upper case, computed for
// all eight at once.
void HexDigits8(std::uint64_t v, char* out)
{
    std::uint64_t x = v & 0xFFFFFFFFu;
    // One nibble per byte, the most significant in the highest byte.
    x = ((x & 0xFFFF0000u) << 16) | (x & 0x0000FFFFu);
    x = ((x & 0x0000FF000000FF00u) << 8) | (x & 0x000000FF000000FFu);
    x = ((x & 0x00F000F000F000F0u) << 4) | (x & 0x000F000F000F000Fu);
    // '0' + n, and 7 more for the letters.
    const std::uint64_t letters = ((x + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
    x += 0x3030303030303030u + letters * 7;
    // The most significant digit first in memory, in one store.
    if constexpr (std::endian::native == std::endian::little)
        x = __builtin_bswap64(x);
    std::memcpy(out, &x, sizeof x);
}

// The key of a service reference line "sid:namespace:tsid:onid:type:..."
// read in one pass, with the rules of the settings splitter: a leading ":"
// dropped, missing fields empty, each hex field zero-padded to its width
// with only its rightmost `width` digits kept (and only those checked).
struct TRefKey {
    std::uint64_t sid = 0;
    std::uint64_t packed = 0; // namespace << 32 | tsid << 16 | onid
    std::int32_t type = 0;
    // The sid's four digits in the line when it is written at its full
    // width, else null.
    const char* sidDigits = nullptr;
    // What follows the type field: ":" and the number, as receivers write it.
    std::string_view tail;

    bool Read(std::string_view line)
    {
        const char* p = line.data();
        const char* const end = p + line.size();
        std::uint64_t ns = 0, tsid = 0, onid = 0;
        // As receivers write it, every field at its full width: read at
        // fixed places without looking for the separators.
        if (line.size() >= 24 && line[4] == ':' && line[13] == ':' && line[18] == ':' && line[23] == ':' &&
            FixedHex<4>(p, sid) && FixedHex<8>(p + 5, ns) && FixedHex<4>(p + 14, tsid) && FixedHex<4>(p + 19, onid)) {
            sidDigits = p;
            p += 24;
        } else {
            if (p < end && *p == ':')
                ++p;
            if (!HexField(p, end, 4, sid) || !HexField(p, end, 8, ns) || !HexField(p, end, 4, tsid) ||
                !HexField(p, end, 4, onid))
                return false;
        }
        packed = ns << 32 | tsid << 16 | onid;
        // Types are a few digits: read here; any other form (a sign, spaces,
        // a long number) as the settings number reader takes it.
        std::int32_t small = 0;
        const char* d = p;
        for (; d < end && d - p < 5 && static_cast<unsigned>(*d - '0') < 10; ++d)
            small = small * 10 + (*d - '0');
        if (d > p && d - p < 5 && (d == end || *d == ':')) {
            type = small;
            tail = std::string_view(d, static_cast<std::size_t>(end - d));
            return true;
        }
        // The receiver reads the type as a number ("%d"): after any
        // blanks, with a sign; what follows it is the tail.
        const std::string_view rest(p, static_cast<std::size_t>(end - p));
        std::size_t i = 0;
        while (i < rest.size() && (rest[i] == ' ' || (rest[i] >= '\t' && rest[i] <= '\r')))
            ++i;
        const std::size_t from = i;
        if (i < rest.size() && (rest[i] == '+' || rest[i] == '-'))
            ++i;
        const std::size_t digits = i;
        while (i < rest.size() && static_cast<unsigned>(rest[i] - '0') < 10)
            ++i;
        tail = rest.substr(i);
        return i > digits && TryParseInt(rest.substr(from, i - from), type);
    }

private:
    // The value of the n hex digits at p; false when one is no hex digit.
    template <int N>
    static bool FixedHex(const char* p, std::uint64_t& value)
    {
        value = 0;
        return AppendHexDigits(value, p, N);
    }

    static bool HexField(const char*& p, const char* end, std::ptrdiff_t width, std::uint64_t& value)
    {
        const char* const start = p;
        const char* lastBad = nullptr;
        std::uint64_t v = 0;
        for (; p < end && *p != ':'; ++p) {
            const std::int8_t d = kHexDigit[static_cast<unsigned char>(*p)];
            if (d < 0)
                lastBad = p;
            else
                v = v << 4 | static_cast<std::uint64_t>(d);
        }
        const char* const fieldEnd = p;
        if (p < end)
            ++p;
        if (lastBad && lastBad >= fieldEnd - std::min(width, fieldEnd - start))
            return false;
        value = v & ((std::uint64_t{1} << (4 * width)) - 1);
        return true;
    }
};

// Writes a service's key as it is kept: sid, transponder key, type, in
// upper-case digits and the type in decimal; the sid also on its own.
// Services come grouped by transponder and share a few types, so the part
// after the sid is made once for a run of them.
class TKeyWriter {
public:
    void Write(const TRefKey& ref, TText32& key, TText8& sidText)
    {
        if (!made_ || ref.packed != packed_ || ref.type != type_)
            MakeTail(ref.packed, ref.type);
        char sid[4];
        if (ref.sidDigits) {
            // The digits as read, upper-cased at once: clearing bit 5 of
            // the bytes from 0x60 on turns "a".."f" into "A".."F" and
            // leaves the digits (checked before) as they are.
            std::uint32_t x;
            std::memcpy(&x, ref.sidDigits, sizeof x);
            x &= ~(((x + 0x20202020u) & 0x80808080u) >> 2);
            std::memcpy(sid, &x, sizeof x);
        } else {
            // The low half of eight digits.
            char digits[8];
            HexDigits8(ref.sid, digits);
            std::memcpy(sid, digits + 4, 4);
        }
        std::memcpy(sidText.WriteInPlace(4), sid, 4);
        const std::size_t n = 4 + tailLength_;
        if (n <= TText32::kInline) {
            char* const out = key.WriteInPlace(n);
            std::memcpy(out, sid, 4);
            // The tail is 17 to 27 characters: two moves that overlap.
            std::memcpy(out + 4, tail_, 16);
            std::memcpy(out + n - 16, tail_ + tailLength_ - 16, 16);
        } else {
            char text[4 + sizeof tail_];
            std::memcpy(text, sid, 4);
            std::memcpy(text + 4, tail_, tailLength_);
            key.assign(text, n);
        }
    }

private:
    void MakeTail(std::uint64_t packed, std::int32_t type)
    {
        HexDigits8(packed >> 32, tail_);
        HexDigits8(packed & 0xFFFFFFFFu, tail_ + 8);
        tailLength_ = static_cast<std::size_t>(std::to_chars(tail_ + 16, tail_ + sizeof tail_, type).ptr - tail_);
        packed_ = packed;
        type_ = type;
        made_ = true;
    }

    char tail_[16 + 12];
    std::size_t tailLength_ = 0;
    std::uint64_t packed_ = 0;
    std::int32_t type_ = 0;
    bool made_ = false;
};

// Reads the data line of a service into its record in one pass, split at
// its commas: provider, PIDs, flags and the fields kept as they are.
class TDataFields {
public:
    // False on a bad PID or flags value; the record is then only partly
    // filled.
    bool Read(std::string_view data, const char* textEnd, TY_ENIG_CH& ch)
    {
        if (data.empty() || ReadPlain(data, textEnd, ch))
            return true;
        // The uninterpreted fields mostly follow each other in the line, and
        // that run is the text they are written back as; otherwise each one
        // is taken from `extras_`.
        std::string_view run;
        bool runWhole = true;
        extras_.clear();
        const char* const end = data.data() + data.size();
        bytescan::TFinder commas(data.data(), end, textEnd, ',');
        for (const char* start = data.data(); start <= end;) {
            const char* const comma = commas.Next();
            const std::string_view part(start, static_cast<std::size_t>(comma - start));
            start = comma + 1;
            if (part.empty())
                continue;
            if (part.size() >= 2 && part[1] == ':') {
                // The value after the tag (the size is known: no checked cut).
                const std::string_view value(part.data() + 2, part.size() - 2);
                if (part[0] == 'p') {
                    ch.Provider.assign(value);
                    continue;
                }
                if (part[0] == 'c' && part.size() >= 4 && part[2] == '0' && part[3] >= '0' && part[3] <= '4' &&
                    part.size() <= 8) {
                    const std::string_view pid(part.data() + 4, part.size() - 4);
                    const auto digit = [&](std::size_t i) { return kHexDigit[static_cast<unsigned char>(pid[i])]; };
                    std::int8_t digits = 0;
                    if (pid.size() == 4) // as receivers write them: no loop to run
                        digits = static_cast<std::int8_t>(digit(0) | digit(1) | digit(2) | digit(3));
                    else
                        for (std::size_t i = 0; i < pid.size(); ++i)
                            digits |= digit(i);
                    // A PID of other text, or of more digits than four,
                    // stays as read with the fields kept below: the
                    // receiver reads it as it stands.
                    if (digits >= 0) {
                        ch.Pids[static_cast<std::size_t>(part[3] - '0')].assign(pid);
                        continue;
                    }
                }
                if (part[0] == 'f') {
                    if (ReadFlags(value, ch.Flags))
                        continue;
                    // Flags of other text: the receiver takes the hex digits
                    // they begin with, and the field stays as read, so it
                    // reads them again from it.
                    ch.Flags = LeadingHex(value, ch.Flags);
                }
            }
            if (run.empty()) {
                run = part;
            } else if (runWhole && run.data() + run.size() + 1 == part.data()) {
                run = std::string_view(run.data(), run.size() + 1 + part.size());
            } else {
                // Only now are the fields needed one by one: the run holds
                // those so far, none empty, joined by single commas.
                if (runWhole) {
                    runWhole = false;
                    for (std::size_t from = 0;;) {
                        const std::size_t at = bytescan::FindShort(run, ',', from);
                        extras_.push_back(run.substr(from, at - from));
                        if (at == std::string_view::npos)
                            break;
                        from = at + 1;
                    }
                }
                extras_.push_back(part);
            }
        }
        if (runWhole)
            ch.ExtraData.AssignJoined(run);
        else
            ch.ExtraData.assign(extras_.begin(), extras_.end());
        return true;
    }

private:
    std::vector<std::string_view> extras_;

    // The commas of a line of fewer than 128 characters, and one at its
    // end, from two block compares; given one after the other.
    class TCommas {
    public:
        TCommas(const char* p, std::size_t size) noexcept
        {
            if (size < 64) {
                lo_ = (bytescan::Equal64(p, ',') & ((std::uint64_t{1} << size) - 1)) | std::uint64_t{1} << size;
                hi_ = 0;
            } else {
                lo_ = bytescan::Equal64(p, ',');
                hi_ = (bytescan::Equal64(p + 64, ',') & ((std::uint64_t{1} << (size - 64)) - 1)) |
                      std::uint64_t{1} << (size - 64);
            }
        }
        std::size_t Next() noexcept
        {
            if (lo_ != 0) {
                const auto i = static_cast<std::size_t>(std::countr_zero(lo_));
                lo_ &= lo_ - 1;
                return i;
            }
            const auto i = 64 + static_cast<std::size_t>(std::countr_zero(hi_));
            hi_ &= hi_ - 1;
            return i;
        }

    private:
        std::uint64_t lo_, hi_;
    };

    // A data line in the shape receivers write, in one pass: "p:" and the
    // provider first, then PIDs of four hex digits, the fields kept as they
    // are in one run, and the flags last; 128 bytes from its start must be
    // readable. False for any other line, which the general reader then
    // reads whole: what was set here by then, it sets again the same.
    static bool ReadPlain(std::string_view data, const char* textEnd, TY_ENIG_CH& ch)
    {
        const char* const p = data.data();
        const std::size_t size = data.size();
        if (size < 2 || size >= 128 || textEnd - p < 128 || p[0] != 'p' || p[1] != ':')
            return false;
        TCommas commas(p, size);
        std::size_t stop = commas.Next();
        if (stop - 2 <= TText16::kInline)
            ch.Provider.AssignFromLonger(p + 2, stop - 2);
        else
            ch.Provider.assign(std::string_view(p + 2, stop - 2));
        std::size_t start = stop + 1;

        // "c:00" to "c:04" and four digits, each ended by a comma or the line.
        while (start + 8 <= size && (start + 8 == size || p[start + 8] == ',') && p[start] == 'c' &&
               p[start + 1] == ':' && p[start + 2] == '0' && static_cast<unsigned char>(p[start + 3] - '0') <= 4) {
            const char* const pid = p + start + 4;
            const auto digit = [&](int i) { return kHexDigit[static_cast<unsigned char>(pid[i])]; };
            if ((digit(0) | digit(1) | digit(2) | digit(3)) < 0)
                return false;
            std::memcpy(ch.Pids[static_cast<std::size_t>(p[start + 3] - '0')].WriteInPlace(4), pid, 4);
            commas.Next(); // the one at start + 8: no part of a PID is a comma
            start += 9;
        }

        // The rest: fields without a tag the editor reads, then the flags.
        std::size_t runFrom = 0, runTo = 0;
        for (; start <= size; start = stop + 1) {
            stop = commas.Next();
            if (stop == start)
                return false; // an empty field: the general reader drops it
            if (stop - start >= 2 && p[start + 1] == ':') {
                const char tag = p[start];
                if (tag == 'f' && stop == size) {
                    if (!ReadFlags(std::string_view(p + start + 2, stop - start - 2), ch.Flags))
                        return false;
                    continue;
                }
                if (tag == 'p' || tag == 'f' ||
                    (tag == 'c' && stop - start >= 4 && p[start + 2] == '0' &&
                     static_cast<unsigned char>(p[start + 3] - '0') <= 4))
                    return false;
            }
            if (runTo == 0)
                runFrom = start;
            runTo = stop;
        }
        if (runTo == 0)
            ch.ExtraData.clear();
        else if (textEnd - (p + runFrom) >= 32)
            ch.ExtraData.AssignJoinedFromLonger(std::string_view(p + runFrom, runTo - runFrom));
        else
            ch.ExtraData.AssignJoined(std::string_view(p + runFrom, runTo - runFrom));
        return true;
    }

    // The number the receiver reads from a flags field ("%x"): the hex
    // digits after any blanks, a sign and "0x"; `before` where there are
    // none (it keeps what it had).
    static std::int32_t LeadingHex(std::string_view text, std::int32_t before)
    {
        std::size_t i = 0;
        while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
            ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
            kHexDigit[static_cast<unsigned char>(text[i + 2])] >= 0)
            i += 2;
        std::uint32_t v = 0;
        const std::size_t from = i;
        for (; i < text.size() && kHexDigit[static_cast<unsigned char>(text[i])] >= 0; ++i)
            v = v << 4 | static_cast<std::uint32_t>(kHexDigit[static_cast<unsigned char>(text[i])]);
        if (i == from)
            return before;
        return static_cast<std::int32_t>(negative ? 0u - v : v);
    }

    // Flags as receivers write them, up to eight hex digits, read here;
    // anything else as the settings reader takes it.
    static bool ReadFlags(std::string_view text, std::int32_t& flags)
    {
        if (text.empty() || text.size() > 8)
            return TryParseHex(Trim(text), flags);
        std::uint64_t v = 0;
        if (!AppendHexDigits(v, text.data(), text.size()))
            return TryParseHex(Trim(text), flags);
        flags = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return true;
    }
};

// Whether what follows the type of a reference line is ":" and a number
// of digits alone, as receivers write it: the number is the editor's to
// give. Anything else goes back as read.
bool IsPlainNumberField(std::string_view tail)
{
    if (tail.size() < 2 || tail.size() > 11 || tail[0] != ':')
        return false;
    for (std::size_t i = 1; i < tail.size(); ++i)
        if (static_cast<unsigned char>(tail[i] - '0') > 9)
            return false;
    return true;
}

// Whether a line of the services section reads as a service's reference
// line: it then begins a service, whatever line it was read as.
bool LooksLikeReference(std::string_view line)
{
    TRefKey key;
    return std::count(line.begin(), line.end(), ':') >= 5 && key.Read(line);
}

} // namespace

bool LoadChannel(TLoadedSet& set, bool setCounter, const std::string& path)
{
    return LoadChannel(set, setCounter, TServicesText(path));
}

bool LoadChannel(TLoadedSet& set, bool setCounter, const TServicesText& text)
{
    const std::string& path = text.Path;
    ARR_ENIG_CH& services = set.Services;
    const ARR_ENIG_TP& transponders = set.Transponders;
    const TTextFile& file = text.Text;
    const std::string_view whole = file.Rest();
    TLineCursor lines(whole);
    const bool hasSection = SkipToServices(lines);
    if (!hasSection)
        AddToErrorReport(set, NoServiceSectionText);
    const std::string_view section = hasSection ? lines.Rest() : std::string_view();

    // An entry takes three lines: from that count the progress range and
    // the room for the records, so the text is read only once.
    const auto expected = static_cast<std::int32_t>(CountLineEnds(section) / 3);
    TSettingsView* view = SettingsView();
    if (view)
        view->ProgressStart(0, expected);
    if (services.capacity() < services.size() + static_cast<std::size_t>(expected) + 1) {
        const std::size_t room = services.size() + static_cast<std::size_t>(expected) + 1;
        // The records and their texts: room at the heap's top, rather than
        // a mapping of their own faulted in afresh on every load.
        cf::PrepareHeapFor(room * (sizeof(TY_ENIG_CH) + 192));
        services.reserve(room);
        cf::AdviseLargePages(services.data() + services.size(),
                             (services.capacity() - services.size()) * sizeof(TY_ENIG_CH));
    }

    const TTpKeyIndex tpIndex(transponders);
    std::uint64_t lastKey = 0;
    std::int32_t lastTp = -1;
    std::int32_t loaded = 0;
    std::int32_t skipped = 0;
    std::int32_t position = 0;
    bool repaired = false;
    TBadItems bad(set, "Channel");
    TDataFields fields;
    TKeyWriter keys;
    // Blocks may be read up to the end of the text, past a line's end.
    const char* const textEnd = section.data() + section.size();
    bool closed = false;
    // What the report names: services without their transponder, those
    // with a service id no receiver writes, and the lines repairs dropped.
    TShownList noTp, badSids, dropped;
    std::vector<std::string_view> droppedLines;
    const auto lineNumber = [&](std::string_view line) {
        return std::to_string(CountLineEnds(whole.substr(0, static_cast<std::size_t>(line.data() - whole.data()))) + 1);
    };
    for (TServiceLines e; ReadServiceEntry(lines, e, repaired, closed, &droppedLines);) {
        const std::string_view ref = e.ref, name = e.name, data = e.data;
        if (view)
            view->ProgressPosition(++position);
        if (!droppedLines.empty()) {
            // A reference line among them took its service with it: the
            // service is named, by the name line after it; any other line
            // by its number. The line read as the name may be such a
            // reference too, when a line of junk stood in the entry's place:
            // the first line dropped is then that service's name.
            std::size_t d = 0;
            if (LooksLikeReference(name)) {
                dropped.Add([&] { return ServiceLabel(name, droppedLines[0]); });
                d = 1;
            }
            for (; d < droppedLines.size(); ++d) {
                const std::string_view line = droppedLines[d];
                if (LooksLikeReference(line) && d + 1 < droppedLines.size()) {
                    dropped.Add([&] { return ServiceLabel(line, droppedLines[d + 1]); });
                    ++d;
                } else {
                    dropped.Add([&] { return "line " + lineNumber(line); });
                }
            }
            droppedLines.clear();
        }

        // The key fields as the settings splitter gives them (zero-padded
        // to their width, the rightmost digits kept, upper case), made in
        // place: no text is built for a line.
        TRefKey refKey;
        if (!refKey.Read(ref)) {
            bad.Add(ref);
            continue;
        }
        if (!refKey.sidDigits && IsBadSid(ref)) {
            badSids.Add([&] {
                return ShownName(name) + " (SID " + ShownName(SidField(ref)) + ", line " + lineNumber(ref) + ")";
            });
            continue;
        }
        // A namespace, TSID or ONID longer than written: its transponder was
        // left out, and its last digits may be another one's.
        if (!refKey.sidDigits && HasLongKeyField(ref)) {
            ++skipped;
            noTp.Add([&] { return ServiceLabel(ref, name); });
            continue;
        }
        const std::int32_t type = refKey.type;
        // Services come grouped by transponder, mostly in the transponders' order.
        const std::uint64_t packedKey = refKey.packed;
        if (lastTp < 0 || packedKey != lastKey) {
            lastTp = tpIndex.FindPacked(packedKey, lastTp);
            lastKey = packedKey;
        }
        const std::int32_t tp = lastTp;
        if (tp < 0) {
            ++skipped;
            noTp.Add([&] { return ServiceLabel(ref, name); });
            continue;
        }

        // Filled in place and taken back when the data line is damaged.
        TY_ENIG_CH& ch = services.emplace_back();
        if (!fields.Read(data, textEnd, ch)) {
            services.pop_back();
            bad.Add(ref);
            continue;
        }
        // Sid, transponder key, type. The transponder's key is the text of
        // the digits just read: a key of 16 hex digits is found only by its
        // own text.
        keys.Write(refKey, ch.Key, ch.Sid);
        ch.TpIndex = tp;
        ch.ServiceType = type;
        ch.Number = 200 + loaded;
        // The name's bytes as read: receivers take the part between the
        // DVB emphasis codes (C2 86, C2 87) for the short name of small
        // displays, so a save must give them back.
        AssignFromText(ch.Name, name, textEnd);
        ch.Unnamed = ch.Name.empty();
        if (!IsPlainNumberField(refKey.tail)) {
            ch.RefTailKept = true;
            ch.RefTail.assign(refKey.tail);
        }
        if (ch.Unnamed)
            ch.Name = ".";
        ++loaded;
    }
    if (view && position != expected) {
        // The range was counted from lines; a repaired file has fewer entries.
        view->ProgressStart(0, position);
        view->ProgressPosition(position);
    }
    if (repaired)
        AddToErrorReport(set, "- Error(s) in services file" + (dropped.Empty() ? "" : " : not loaded : " + dropped.Text()));
    bad.Flush();
    if (!badSids.Empty())
        AddToErrorReport(set, LoadRsFmt(rs::BadServiceIds, {FileNameOf(path), badSids.Text()}));
    if (skipped > 0)
        AddToErrorReport(set, "- Some channels in services not loaded (no tp reference) : " + noTp.Text());
    // Receivers write the final "end" last: without it the file was cut off
    // and what followed the cut is missing.
    if (!closed)
        AddToErrorReport(set, LoadRsFmt(rs::ServicesFileEndsEarly,
                                   {FileNameOf(path), std::to_string(transponders.size()), std::to_string(loaded)}));
    if (setCounter)
        set.ServiceCounter = loaded > 0 ? services.back().Number + 1 : 200;
    return closed;
}

namespace {

// Whether the transponder still holds what was read from its kept line,
// for a file of the version it was read in: the line then goes back as
// read, and the receiver reads from it what it read before.
bool HoldsKeptLine(const TY_ENIG_TP& tp, std::int32_t version)
{
    if (tp.KeptLine.empty() || tp.ExtrasVersion != version)
        return false;
    TY_ENIG_TP read;
    ReadDataLine(read, Trim(tp.KeptLine), version);
    const auto fields = [](const TY_ENIG_TP& t) {
        return std::tie(t.Kind, t.Frequency, t.SymbolRate, t.Polarisation, t.Fec, t.Position, t.PositionField,
                        t.Inversion, t.ScanFlags, t.System, t.Modulation, t.RollOff, t.Pilot, t.ExtrasRead,
                        t.ExtraFields);
    };
    return fields(read) == fields(tp);
}

void AppendTransponder(std::string& out, const TY_ENIG_TP& tp, std::int32_t version, bool qbOneProfile)
{
    out += tp.Namespace;
    out += ':';
    out += tp.Tsid;
    out += ':';
    out += tp.Onid;
    out += '\n';

    if (HoldsKeptLine(tp, version)) {
        out += tp.KeptLine;
        out += "\n/\n";
        return;
    }

    out += '\t';
    std::int32_t freq = 0;
    if (qbOneProfile && tp.Kind == "t" && TryParseInt(Trim(tp.Frequency), freq)) {
        out += "s ";
        AppendInt(out, static_cast<std::int64_t>(freq) + 12000000);
    } else {
        out += ToLowerAscii(tp.Kind);
        out += ' ';
        out += tp.Frequency;
    }
    out += ':';
    out += tp.SymbolRate;
    out += ':';
    out += tp.Polarisation;
    out += ':';
    if (FecWrittenAsAuto(tp, version))
        out += '0';
    else
        out += tp.Fec;
    out += ':';
    if (tp.Kind == "S") {
        if (tp.Position.size() >= 6 && tp.Position[5] == 'W')
            out += '-';
        std::string digits;
        for (char c : tp.Position)
            if (c != '.')
                digits += c;
        out += digits.substr(0, 4);
    } else if (!tp.PositionField.empty() || tp.ExtrasVersion != 0) {
        // The FEC of a cable line, the constellation of a terrestrial one,
        // as read, even empty; the default is for one made in the editor.
        out += tp.PositionField;
    } else {
        out += '3';
    }
    out += ':';
    AppendInt(out, tp.Inversion);
    out += ':';

    // Extras: what was read is written back as read (field count and any
    // unknown trailing fields); otherwise the version's rule.
    const TWrittenExtras extras = WrittenExtras(tp, version);
    for (int i = 0; i < extras.Count; ++i) {
        if (i > 0)
            out += ':';
        AppendInt(out, extras.Values[i]);
    }
    if (extras.Further) {
        if (extras.Count > 0)
            out += ':';
        out += tp.ExtraFields;
        // A reader takes one final ":" for the line's end mark; an empty
        // last field needs it doubled to come back. A line is trimmed of
        // blanks and control bytes at its end, so a field ending in one is
        // closed with that mark too.
        const unsigned char last = static_cast<unsigned char>(tp.ExtraFields.back());
        if (last == ':' || last <= ' ')
            out += ':';
    }
    out += "\n/\n";
}

} // namespace

void SaveService(const TLoadedSet& set, const std::string& folder, std::int32_t profileType)
{
    const std::int32_t version = set.EnigmaVersion;
    const bool qbOneProfile = profileType == 4;

    std::string out;
    out.reserve(set.Transponders.size() * 64 + set.Services.size() * 96 + 256);
    out += "eDVB services /";
    AppendInt(out, version);
    out += "/\ntransponders\n";
    // Every transponder, also one no service uses: a receiver scans and
    // tunes it all the same, and a plain load and save must not drop it.
    for (const auto& tp : set.Transponders)
        AppendTransponder(out, tp, version, qbOneProfile);
    out += "end\nservices\n";

    for (const auto& s : set.Services) {
        const TY_ENIG_TP* tp = TransponderOf(s, set.Transponders);
        if (!tp)
            continue; // no transponder to write it against
        AppendServiceRef(out, s, *tp);
        if (s.RefTailKept) {
            out += s.RefTail;
        } else {
            out += ':';
            AppendInt(out, s.Number);
        }
        out += '\n';
        // "." stands for a service the file gave no name; the receiver
        // would show the dot.
        if (!(s.Unnamed && s.Name == "."))
            out += s.Name;
        out += '\n';
        out += "p:";
        out += s.Provider;
        static const char* const tags[PID_COUNT] = {",c:00", ",c:01", ",c:02", ",c:03", ",c:04"};
        for (int k = 0; k < PID_COUNT; ++k)
            if (!s.Pids[static_cast<std::size_t>(k)].empty()) {
                out += tags[k];
                out += s.Pids[static_cast<std::size_t>(k)];
            }
        if (!s.ExtraData.empty()) {
            out += ',';
            out += s.ExtraData.Joined();
        }
        if (s.Flags != 0) {
            out += ",f:";
            AppendHexUpper(out, static_cast<std::uint32_t>(s.Flags) & ~static_cast<std::uint32_t>(FLAG_NEW), 4);
        }
        out += '\n';
    }
    out += "end\n";
    out += ServicesFooter;
    out += '\n';

    WriteFileReplacing(folder + "/" + set.ServicesFileName, out);
}
