#include "settings/BouquetFiles.h"
#include "settings/MessageTexts.h"
#include "settings/ByteScan.h"

#include "settings/Errors.h"
#include "settings/Fields.h"
#include "settings/FileLook.h"
#include "settings/FormatLoss.h"
#include "settings/HexDigits.h"
#include "settings/ListFileIo.h"
#include "settings/LoadedFiles.h"
#include "settings/SaveTarget.h"
#include "settings/SettingsDir.h"
#include "settings/TextFile.h"
#include "settings/Unit_lib.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


namespace {

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    return s;
}

// Removes a UTF-8 byte order mark that some editors put in front.
std::string_view WithoutBom(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

// The first fields of a reference (the text after "#SERVICE"), split at
// ":" as the settings splitter does: a leading ":" is dropped and
// fields that are not there are empty. Views into the line, no copies.
struct TRefFields {
    static constexpr size_t Max = 7;
    std::string_view f[Max];
};

void SplitReference(std::string_view ref, TRefFields& out)
{
    if (!ref.empty() && ref.front() == ':')
        ref.remove_prefix(1);
    for (size_t i = 0; i < TRefFields::Max; ++i) {
        size_t sep = bytescan::FindShort(ref, ':');
        if (sep == std::string_view::npos) {
            out.f[i] = ref;
            ref = {};
        } else {
            out.f[i] = ref.substr(0, sep);
            ref.remove_prefix(sep + 1);
        }
    }
}

// A reference is a marker when its flags field is 64 (type 1, flags 64):
// "1:64:...". Only the fields count, so a service whose SID or TSID happens
// to read 64, 998 or 999 stays a service.
bool IsMarker(const TRefFields& r)
{
    return Trim(r.f[0]) == "1" && Trim(r.f[1]) == "64";
}

// A reference (the text after "#SERVICE" and its separator) read in one
// pass: its first seven fields, whether it is damaged inside, and whether
// nothing but ":" and blanks follows its ten fields. Damaged: a control
// byte (a NUL, say), or one of its ten fields missing or holding a byte no
// receiver writes there (a ";" for a ":", a stray letter). Fields 0 and 1
// are decimal and not empty, the eight after them hexadecimal; what follows
// (a path, a name) is free text. Blanks at the end do not count.
struct TRefScan {
    static constexpr size_t Fields = 7;
    std::string_view f[Fields];
    bool damaged = false;
    bool bareKey = true;

    // `readable`: the end of the text the reference lies in, at or after
    // its end; a reference is read in one block of 64 bytes up to there.
    void Scan(std::string_view ref, const char* readable)
    {
        while (!ref.empty() && (ref.back() == ' ' || ref.back() == '\t' || ref.back() == '\r'))
            ref.remove_suffix(1);
        if (ref.size() >= 64)
            ScanLong(ref);
        else
            ScanShort(ref, readable);
    }

private:
    // Bits [from, to) of a 64-bit mask.
    static std::uint64_t Bits(unsigned from, unsigned to)
    {
        const auto below = [](unsigned n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; };
        return from >= to ? 0 : below(to) & ~below(from);
    }

    // A reference of fewer than 64 bytes: the classes of its bytes in one
    // block, the fields from its colons; no test per byte.
    void ScanShort(std::string_view ref, const char* readable)
    {
        const auto n = static_cast<unsigned>(ref.size());
        const char* p = ref.data();
        char copy[64];
        if (readable - p < 64) {
            std::memset(copy, 0, sizeof copy);
            std::memcpy(copy, p, n);
            p = copy;
        }
        std::uint64_t colons = 0, digits = 0, hex = 0, controls = 0, nonBlank = 0;
#if defined(__SSE2__)
        const __m128i colon = _mm_set1_epi8(':'), tab = _mm_set1_epi8('\t');
        const __m128i belowZero = _mm_set1_epi8('0' - 1), aboveNine = _mm_set1_epi8('9' + 1);
        const __m128i belowA = _mm_set1_epi8('a' - 1), aboveF = _mm_set1_epi8('f' + 1);
        const __m128i caseBit = _mm_set1_epi8(0x20), minusOne = _mm_set1_epi8(-1), zero = _mm_setzero_si128();
        for (int i = 0; i < 4; ++i) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            const __m128i lower = _mm_or_si128(b, caseBit);
            const auto bits = [&](__m128i m) {
                return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(m))) << (16 * i);
            };
            colons |= bits(_mm_cmpeq_epi8(b, colon));
            digits |= bits(_mm_and_si128(_mm_cmpgt_epi8(b, belowZero), _mm_cmplt_epi8(b, aboveNine)));
            hex |= bits(_mm_and_si128(_mm_cmpgt_epi8(lower, belowA), _mm_cmplt_epi8(lower, aboveF)));
            // Bytes from 0x80 on are negative here: no control bytes, not blank.
            controls |= bits(_mm_andnot_si128(_mm_cmpeq_epi8(b, tab),
                                              _mm_and_si128(_mm_cmpgt_epi8(b, minusOne), _mm_cmplt_epi8(b, caseBit))));
            nonBlank |= bits(_mm_or_si128(_mm_cmpgt_epi8(b, caseBit), _mm_cmplt_epi8(b, zero)));
        }
#else
        for (unsigned i = 0; i < 64; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            colons |= std::uint64_t{c == ':'} << i;
            digits |= std::uint64_t{c - '0' < 10u} << i;
            hex |= std::uint64_t{static_cast<unsigned>((c | 0x20) - 'a') < 6} << i;
            controls |= std::uint64_t{c < ' ' && c != '\t'} << i;
            nonBlank |= std::uint64_t{c > ' '} << i;
        }
#endif
        const std::uint64_t inRef = Bits(0, n);
        colons &= inRef;
        // The ends of the first ten fields.
        unsigned end[10];
        unsigned count = 0;
        for (std::uint64_t c = colons; c != 0 && count < 10; c &= c - 1)
            end[count++] = static_cast<unsigned>(std::countr_zero(c));
        for (unsigned k = count; k < 10; ++k)
            end[k] = n;
        for (unsigned k = 0, from = 0; k < Fields; from = end[k] + 1, ++k)
            f[k] = k <= count ? std::string_view(ref.data() + from, end[k] - from) : std::string_view();
        const unsigned keyEnd = end[9];
        const bool decimalBad = (Bits(0, end[1]) & ~(digits | colons)) != 0 || end[0] == 0 || end[1] == end[0] + 1;
        const bool hexBad = (Bits(end[1], keyEnd) & ~(digits | hex | colons)) != 0;
        const std::uint64_t tail = Bits(keyEnd + 1, n);
        damaged = count < 9 || decimalBad || hexBad || (tail & controls) != 0;
        bareKey = (tail & nonBlank & ~colons) == 0;
    }

    // The same a byte at a time, for a longer one (a stream's address).
    void ScanLong(std::string_view ref)
    {
        const char* const p = ref.data();
        const size_t n = ref.size();
        for (std::string_view& v : f)
            v = {};
        size_t field = 0, start = 0;
        bool bad = false, tail = false;
        for (size_t i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            if (c == ':') {
                if (field < Fields)
                    f[field] = std::string_view(p + start, i - start);
                bad |= field < 2 && i == start;
                ++field;
                start = i + 1;
            } else if (field < 10) {
                const bool digit = static_cast<unsigned>(c - '0') < 10;
                bad |= field < 2 ? !digit : !(digit || static_cast<unsigned>((c | 0x20) - 'a') < 6);
            } else {
                bad |= c < ' ' && c != '\t';
                tail |= c > ' ';
            }
        }
        if (field < Fields)
            f[field] = std::string_view(p + start, n - start);
        damaged = bad || field < 9;
        bareKey = !tail;
    }

public:
    // A marker: type 1, flags 64 ("1:64:..."). Only the fields count, so a
    // service whose SID or TSID happens to read 64, 998 or 999 stays a
    // service.
    bool Marker() const
    {
        if (f[0].size() == 1 && f[1].size() == 2) // as receivers write it
            return f[0][0] == '1' && f[1][0] == '6' && f[1][1] == '4';
        return Trim(f[0]) == "1" && Trim(f[1]) == "64";
    }
    // Of an undamaged reference: one to a service of the services file,
    // type 1, flags 0 and nothing after the ten fields of the key (no path,
    // no name of its own).
    bool PlainService() const
    {
        return f[0].size() == 1 && f[0][0] == '1' && f[1].size() == 1 && f[1][0] == '0' && bareKey;
    }
    // Of an undamaged reference: the type (hex digits only); false when
    // it is empty or too long for a number.
    bool Type(std::int32_t& type) const
    {
        if (f[2].empty() || f[2].size() > 7)
            return TryParseHex(f[2], type);
        std::uint64_t v = 0;
        AppendHexDigits(v, f[2].data(), f[2].size());
        type = static_cast<std::int32_t>(v);
        return true;
    }
    // Of an undamaged reference: every key field there, so that a receiver
    // tunes it when it knows the service; one that the services file lacks
    // is kept as read, like a stream, rather than dropped.
    bool WholeKey() const
    {
        for (size_t i = 2; i < Fields; ++i)
            if (f[i].empty())
                return false;
        return true;
    }
};

// The reference text of a "#SERVICE" line: what follows "#SERVICE" and
// an optional ":", without the blanks in front.
std::string_view ReferenceText(std::string_view line)
{
    line.remove_prefix(std::string_view("#SERVICE").size());
    if (!line.empty() && line.front() == ':')
        line.remove_prefix(1);
    return TrimLeft(line);
}

// The bouquet file a "FROM BOUQUET" reference names, when it is a plain
// file name; empty otherwise.
std::string SubBouquetName(std::string_view ref)
{
    const size_t from = ref.find("FROM BOUQUET");
    if (from == std::string_view::npos)
        return {};
    const size_t q1 = ref.find('"', from);
    const size_t q2 = q1 == std::string_view::npos ? q1 : ref.find('"', q1 + 1);
    if (q2 == std::string_view::npos)
        return {};
    std::string name(ref.substr(q1 + 1, q2 - q1 - 1));
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos)
        return {};
    return name;
}

// Text of a "#DESCRIPTION" line: what follows "#DESCRIPTION:" (the colon
// may be missing, as some writers leave it out), trimmed. Its bytes stay as
// read, the DVB emphasis codes included: receivers show the marked part of
// a marker on small displays.
std::string DescriptionText(std::string_view line)
{
    line = TrimLeft(line);
    line.remove_prefix(std::string_view("#DESCRIPTION").size());
    if (!line.empty() && line.front() == ':')
        line.remove_prefix(1);
    return std::string(Trim(line));
}

// Cuts a text to at most `max` bytes without splitting a UTF-8 character.
std::string_view CutUtf8(std::string_view s, size_t max)
{
    if (s.size() <= max)
        return s;
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}

std::string BaseName(std::string_view path)
{
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Whether the separator after "#SERVICE" (a blank, or ":" and a blank) is
// damaged: a stray byte stands where a receiver expects it, which the
// receiver passes over while the reference read from the next byte on
// would start with it.
bool SeparatorDamaged(std::string_view line)
{
    line.remove_prefix(std::string_view("#SERVICE").size());
    if (!line.empty() && line.front() == ':')
        line.remove_prefix(1);
    return !line.empty() && static_cast<unsigned char>(line.front()) > ' ' &&
           !(line.front() >= '0' && line.front() <= '9');
}

// What a reference carries after its ten numbers (its path, ":" and its
// name), without the line's CR; empty when it has fewer fields.
std::string_view TailAfterTen(std::string_view ref)
{
    for (int k = 0; k < 10; ++k) {
        const size_t colon = ref.find(':');
        if (colon == std::string_view::npos)
            return {};
        ref.remove_prefix(colon + 1);
    }
    while (!ref.empty() && ref.back() == '\r')
        ref.remove_suffix(1);
    return ref;
}

// The name in such a tail: what follows the path's ":", its "%xx" escapes
// decoded as the receiver decodes them.
std::string NameInTail(std::string_view tail)
{
    const size_t colon = tail.find(':');
    if (colon == std::string_view::npos)
        return {};
    const std::string_view name = tail.substr(colon + 1);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') {
            out += name[i];
            continue;
        }
        // Two characters read as a hex number; a "%" too near the end ends
        // the name, and one that reads as 0 stands for nothing.
        if (i + 2 >= name.size())
            break;
        const char pair[3] = {name[i + 1], name[i + 2], 0};
        i += 2;
        const unsigned long value = std::strtoul(pair, nullptr, 16);
        if (value != 0)
            out += static_cast<char>(value);
    }
    return out;
}

// A service entry for the service of `number`, its texts written in place.
void AddServiceEntry(ARR_ARR_OF_STRING& entries, std::int32_t number)
{
    TY_TEXT_TRIPLE& e = entries.emplace_back();
    e[0].WriteInPlace(1)[0] = UB_ENTRY_SERVICE[0];
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::memcpy(e[1].WriteInPlace(static_cast<std::size_t>(end - digits)), digits,
                static_cast<std::size_t>(end - digits));
}

// What a kept entry holds of its "#SERVICE" line: the reference, or the
// whole line when its separator is damaged, so a save gives back the
// bytes a receiver read.
std::string KeptText(std::string_view line)
{
    return std::string(SeparatorDamaged(line) ? line : ReferenceText(line));
}

// A "#" line a receiver writes and reads: "#" and a word of capitals
// ("#SERVICE", "#DESCRIPTION", "#NAME", "#TYPE", "#END_DESCRIPTION", ...)
// that ends the line or is followed by a blank or a ":". A "#NAME" that runs
// on into a "#SERVICE", or some other word before a reference (a "#SERVICE"
// hit in its word), is no such line: the reference in it is not read.
bool IsMarkLine(std::string_view t)
{
    size_t n = 1;
    while (n < t.size() && ((t[n] >= 'A' && t[n] <= 'Z') || t[n] == '_'))
        ++n;
    if (n == 1 || (n < t.size() && t[n] != ' ' && t[n] != '\t' && t[n] != ':' && t[n] != '\r'))
        return false;
    const std::string_view word = t.substr(1, n - 1);
    if (word == "SERVICE" || word == "DESCRIPTION")
        return true;
    if (word == "NAME")
        return t.find("#SERVICE") == std::string_view::npos;
    return std::count(t.begin() + static_cast<std::ptrdiff_t>(n), t.end(), ':') < 5;
}

// "line 4" or "lines 4, 9, 12", the first ten of them.
std::string LineNumbers(const std::vector<std::size_t>& numbers)
{
    constexpr std::size_t Shown = 10;
    std::string list;
    for (std::size_t k = 0; k < numbers.size() && k < Shown; ++k)
        list += (k > 0 ? ", " : "") + std::to_string(numbers[k]);
    if (numbers.size() > Shown)
        list += " and " + std::to_string(numbers.size() - Shown) + " more";
    return (numbers.size() == 1 ? "line " : "lines ") + list;
}

// Keeps the files that the bouquet's sub-bouquet references name (and
// those they name in turn), so a save writes them back with the set.
void KeepSubBouquets(TLoadedSet& set, const TY_ENIG_UB& bouquet, const TFolderNames& folder)
{
    std::vector<std::string> pending;
    for (const auto& e : bouquet.Entries)
        if (e.size() >= 2 && e[0] == UB_ENTRY_KEPT)
            if (std::string name = SubBouquetName(e[1]); !name.empty())
                pending.push_back(std::move(name));
    while (!pending.empty()) {
        const std::string path = folder.Find(pending.back());
        pending.pop_back();
        if (path.empty())
            continue;
        const std::string name = std::filesystem::path(path).filename().string();
        if (LoadReadBouquetFile(set.LoadedFiles, name))
            continue;
        TY_KEPT_FILE kept{name, {}};
        try {
            kept.Text = ReadListFile(path);
        } catch (const EInOutError& e) {
            // Left in the folder as it stands; the save must not replace it.
            AddToErrorReport(set, "- Sub-bouquet file <" + name + "> cannot be read : not loaded (" + e.what() + ")");
            set.UnreadBouquetFiles.push_back(name);
            continue;
        }
        for (std::string_view line : SplitListLines(kept.Text)) {
            line = TrimLeft(line);
            if (line.starts_with("#SERVICE"))
                if (std::string next = SubBouquetName(ReferenceText(line)); !next.empty())
                    pending.push_back(std::move(next));
        }
        set.LoadedFiles.SubBouquets.push_back(std::move(kept));
    }
}

void LoadUserBouquets(TLoadedSet& set, bool radio)
{
    const std::string& listFileName = radio ? set.RadioListFileName : set.TvListFileName;
    std::string& listName = radio ? set.RadioListName : set.TvListName;
    ARR_ARR_OF_STRING& entries = radio ? set.RadioListEntries : set.TvListEntries;
    ARR_ENIG_UB& bouquets = radio ? set.RadioBouquets : set.TvBouquets;
    std::int32_t& counter = radio ? set.RadioBouquetCounter : set.TvBouquetCounter;

    TFolderNames folder(set.TheLoadDir);
    std::string listPath = folder.Find(listFileName);
    if (listPath.empty())
        listPath = set.TheLoadDir + "/" + listFileName;
    std::string listText = ReadListFile(listPath);

    entries.clear();
    bouquets.clear();
    const std::string kind = radio ? "Radio Bouquet" : "Tv Bouquet";
    std::vector<std::size_t> damaged;
    bool nameRunOn = false;
    ParseBouquetList(
        listText, set.EnigmaVersion, radio, listName, entries,
        [&](const std::string& path) {
            const std::string name = path.substr(1);
            if (!folder.Find(name).empty())
                return true;
            // A folder under the bouquet's name is there, only not a file to
            // read: "not found" would send the user looking for the wrong fault.
            // Like a file without read permission it stays in the folder, and
            // in the list, as it stands (a link into a disk not mounted now
            // finds its bouquet again once the disk is back).
            if (const TFileFound f = LookForFile(set.TheLoadDir, name); f.Look == TFileLook::Unreadable) {
                AddToErrorReport(set, LoadRsFmt(rs::FileNotLoaded, {f.Name, f.Why}));
                if (std::find(set.UnreadBouquetFiles.begin(), set.UnreadBouquetFiles.end(), f.Name) ==
                    set.UnreadBouquetFiles.end())
                    set.UnreadBouquetFiles.push_back(f.Name);
            } else
                AddToErrorReport(set, "- " + kind + " file <" + name + "> not found : bouquet not loaded");
            return false;
        },
        &damaged, &nameRunOn);
    if (nameRunOn)
        AddToErrorReport(set, LoadRsFmt(rs::ListNameRunOn, {std::filesystem::path(listPath).filename().string()}));
    if (!damaged.empty())
        AddToErrorReport(set, LoadRsFmt(rs::ListLinesNotLoaded,
                                   {std::filesystem::path(listPath).filename().string(), LineNumbers(damaged)}));

    TSettingsView* view = SettingsView();
    if (view)
        view->ProgressStart(0, static_cast<std::int32_t>(entries.size()));
    // The load's shared index when there is one (the radio list uses the
    // one the TV list built), else one of our own.
    std::unique_ptr<TServiceKeyIndex> own;
    TSharedServiceIndexes* shared = LoadIndexes();
    if (!entries.empty() && !(shared && shared->Covers(set.Services)))
        own = std::make_unique<TServiceKeyIndex>(set.Services);
    const TServiceKeyIndex* index = own ? own.get() : entries.empty() ? nullptr : &shared->Keys();
    counter = 0;
    bouquets.reserve(entries.size());
    (radio ? set.LoadedFiles.RadioList : set.LoadedFiles.TvList) = true;
    for (size_t c = 0; c < entries.size(); ++c) {
        if (view)
            view->ProgressPosition(static_cast<std::int32_t>(c));
        std::string path = folder.Find(entries[c][0].substr(1));
        const std::string fileName = std::filesystem::path(path).filename().string();
        std::string text;
        try {
            text = ReadListFile(path);
        } catch (const EInOutError& e) {
            // One unreadable bouquet must not cost the whole set; the save
            // must not take the file for one of ours to replace either.
            AddToErrorReport(set, "- " + kind + " file <" + fileName + "> cannot be read : bouquet not loaded (" +
                             e.what() + ")");
            set.UnreadBouquetFiles.push_back(fileName);
            continue;
        }
        set.LoadedFiles.BouquetFiles.push_back(fileName);
        TY_ENIG_UB bouquet;
        bool missing = false;
        std::int32_t unresolved = 0;
        TDamagedLines damaged;
        ParseUserBouquet(text, set.EnigmaVersion, *index, bouquet, missing, &unresolved, &damaged);
        const std::string where = "- " + kind + " <" + bouquet.Name + "> in " + fileName + " : damaged ";
        if (!damaged.notLoaded.empty())
            AddToErrorReport(set, where + LineNumbers(damaged.notLoaded) + " not loaded");
        if (!damaged.keptAsRead.empty())
            AddToErrorReport(set, where + LineNumbers(damaged.keptAsRead) + " kept as read");
        KeepSubBouquets(set, bouquet, folder);
        bouquet.FileId = entries[c][1];
        std::int32_t id = 0;
        if (IsHex4(bouquet.FileId) && TryParseHex(bouquet.FileId, id))
            counter = std::max(counter, id);
        ++counter;
        if (missing)
            AddToErrorReport(set, std::string(radio ? RadioBouquetMissingPrefix : TvBouquetMissingPrefix) +
                             bouquet.Name + BouquetMissingSuffix);
        if (unresolved > 0)
            AddToErrorReport(set, BouquetKeptEntriesLine(radio, bouquet.Name, unresolved, set.ServicesFileName));
        bouquets.push_back(std::move(bouquet));
    }
}

// The names no bouquet may be numbered into, in lower case: the files of
// the save's target that the set does not own (SaveTarget.h), and the
// bouquet files that kept entries name (sub-bouquets) and those the kept
// sub-bouquet files name in turn, other than the files of the lists
// themselves: a save writes them back as they are, or they are the user's.
std::set<std::string> NamesNoBouquetTakes(const TLoadedSet& set)
{
    std::set<std::string> names;
    for (const ARR_ENIG_UB* bouquets : {&set.TvBouquets, &set.RadioBouquets})
        for (const auto& ub : *bouquets)
            for (const auto& e : ub.Entries)
                if (e[0] == UB_ENTRY_KEPT)
                    if (std::string name = SubBouquetName(e[1]); !name.empty())
                        names.insert(ToLowerAscii(name));
    for (const auto& kept : set.LoadedFiles.SubBouquets) {
        names.insert(ToLowerAscii(kept.Name));
        for (std::string_view line : SplitListLines(kept.Text)) {
            line = TrimLeft(line);
            if (line.starts_with("#SERVICE"))
                if (std::string name = SubBouquetName(ReferenceText(line)); !name.empty())
                    names.insert(ToLowerAscii(name));
        }
    }
    for (const auto& read : set.LoadedFiles.BouquetFiles)
        names.erase(ToLowerAscii(read));
    const std::set<std::string>& notOwned = NamesNotOwnedBySave();
    names.insert(notOwned.begin(), notOwned.end());
    return names;
}

std::vector<std::string> SaveIds(const ARR_ENIG_UB& bouquets, bool radio, const std::set<std::string>& taken)
{
    std::vector<std::string> ids;
    ids.reserve(bouquets.size());
    std::int32_t position = 0;
    for (size_t i = 0; i < bouquets.size(); ++i) {
        std::string id = UserBouquetId(position++);
        while (!taken.empty() && taken.contains(ToLowerAscii("userbouquet." + id + (radio ? ".radio" : ".tv"))))
            id = UserBouquetId(position++);
        ids.push_back(std::move(id));
    }
    return ids;
}

void WriteBouquetList(TLoadedSet& set, bool radio, const std::string& folder, const std::string& sdir)
{
    ARR_ENIG_UB& bouquets = radio ? set.RadioBouquets : set.TvBouquets;
    // A list the load read is written back even empty: its absence is not
    // what the receiver had.
    if (bouquets.empty() && !(radio ? set.LoadedFiles.RadioList : set.LoadedFiles.TvList))
        return;
    const std::string& fileName = radio ? set.RadioListFileName : set.TvListFileName;
    const std::string& listName = radio ? set.RadioListName : set.TvListName;
    const std::vector<std::string> ids = SaveIds(bouquets, radio, NamesNoBouquetTakes(set));
    std::vector<std::pair<std::size_t, std::string>> kept;
    for (const auto& k : radio ? SaveTargetFiles().RadioListKept : SaveTargetFiles().TvListKept)
        kept.emplace_back(k.After, k.Text);
    WriteFileReplacing(folder + "/" + fileName,
                       FormatBouquetList(bouquets, radio, set.EnigmaVersion, listName, sdir, &ids, &kept));
    for (size_t i = 0; i < bouquets.size(); ++i)
        bouquets[i].FileId = ids[i];
}

} // namespace

namespace {
constexpr std::string_view KeptEntriesEnd = " : kept as read, listed by their reference";
}

std::string BouquetKeptEntriesLine(bool radio, const std::string& name, std::int32_t count,
                                   const std::string& servicesFile)
{
    return std::string(radio ? "- Radio Bouquet <" : "- Tv Bouquet <") + name + "> : " + std::to_string(count) +
           (count == 1 ? " channel" : " channels") + " not in " + servicesFile + std::string(KeptEntriesEnd);
}

bool IsBouquetKeptEntriesLine(std::string_view line)
{
    return (line.starts_with("- Tv Bouquet <") || line.starts_with("- Radio Bouquet <")) &&
           line.ends_with(KeptEntriesEnd);
}

std::int32_t CountUBouquetText(std::string_view text)
{
    std::int32_t count = 0;
    TRefFields ref;
    for (std::string_view line : SplitListLines(text)) {
        std::string_view t = TrimLeft(line);
        if (t.starts_with("#DESCRIPTION")) {
            ++count;
        } else if (t.starts_with("#SERVICE")) {
            SplitReference(t.substr(8), ref);
            if (!IsMarker(ref))
                ++count;
        }
    }
    return count;
}

std::int32_t CountUBouquet(const std::string& path)
{
    std::filesystem::path p(path);
    std::string found = FindFileNoCase(p.parent_path().string(), p.filename().string());
    if (found.empty())
        return 0;
    return CountUBouquetText(ReadListFile(found));
}

void ParseBouquetList(std::string_view text, std::int32_t version, bool radio, std::string& listName,
                      ARR_ARR_OF_STRING& entries, const std::function<bool(const std::string&)>& exists,
                      std::vector<std::size_t>* damaged, bool* nameRunOn)
{
    std::vector<std::string_view> lines = SplitListLines(WithoutBom(text));
    listName.clear();
    size_t i = 0;
    bool named = false;
    if (!lines.empty() && TrimLeft(lines[0]).starts_with("#NAME")) {
        named = true;
        std::string_view first = TrimLeft(lines[0]);
        // A name line that runs on into the first reference (its line end
        // lost) holds a bouquet as well: both are read.
        const size_t runOn = first.find("#SERVICE");
        if (runOn != std::string_view::npos) {
            lines[0] = first.substr(runOn);
            first = first.substr(0, runOn);
            if (nameRunOn)
                *nameRunOn = true;
        }
        listName = std::string(CutUtf8(first.size() > 6 ? first.substr(6) : std::string_view(), 100));
        i = runOn == std::string_view::npos ? 1 : 0;
    }
    const std::string suffix = radio ? ".RADIO" : ".TV";
    std::vector<std::string> fields;
    for (; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        size_t at = line.find("#SERVICE");
        if (at == std::string_view::npos) {
            // Enigma 1 lists give each file's path on a line of its own.
            const std::string_view t = TrimLeft(line);
            // Receivers take the "#NAME" line wherever it stands.
            if (!named && t.starts_with("#NAME") && IsMarkLine(t)) {
                listName = std::string(CutUtf8(t.size() > 6 ? t.substr(6) : std::string_view(), 100));
                named = true;
                continue;
            }
            if (damaged && !t.empty() && (t.front() == '#' ? !IsMarkLine(t) : version != 2))
                damaged->push_back(i + 1);
            continue;
        }
        // The file name as the list writes it, for the user's messages; the
        // entry takes it upper-cased.
        SplitFieldsTo(fields, line.substr(at + 8), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0}, ':');
        // A line that names no file is no bouquet; unless it is a marker,
        // it is damaged (a list cut off in it, say).
        const auto noFile = [&] {
            if (damaged && !(fields.size() >= 2 && fields[1] == "64"))
                damaged->push_back(i + 1);
        };
        if (fields.size() < 11) {
            noFile();
            continue;
        }
        std::string ref = fields[10];
        if (version != 2) {
            size_t from = ToUpperAscii(ref).find("FROM");
            if (from != std::string::npos) {
                size_t q1 = ref.find('"', from);
                size_t q2 = q1 == std::string::npos ? q1 : ref.find('"', q1 + 1);
                if (q2 == std::string::npos) {
                    noFile();
                    continue;
                }
                ref = ref.substr(q1 + 1, q2 - q1 - 1);
            }
        }
        // Enigma 1 lists name the file by its full path on the receiver;
        // the file itself sits in the folder that is read.
        std::string path(1, '/');
        path += Trim(BaseName(ref));
        if (path.size() < 2) {
            noFile();
            continue;
        }
        if (!exists(path))
            continue;
        path = ToUpperAscii(path);
        std::string id;
        if (version == 2) {
            id = std::string(Trim(fields[3]));
        } else {
            size_t dot = path.find('.');
            id = dot == std::string::npos ? std::string() : path.substr(dot + 1);
            for (size_t s; (s = id.find(suffix)) != std::string::npos;)
                id.erase(s, suffix.size());
        }
        entries.push_back({path, id, std::string()});
    }
}

void ParseUserBouquet(std::string_view text, std::int32_t version, const TServiceKeyIndex& index,
                      TY_ENIG_UB& bouquet, bool& missing, std::int32_t* unresolved, TDamagedLines* damaged)
{
    if (unresolved)
        *unresolved = 0;
    if (damaged)
        *damaged = {};
    std::vector<std::string_view> lines = SplitListLines(WithoutBom(text));
    const char* const textEnd = text.data() + text.size();
    bouquet.Entries.clear();
    bouquet.Name.clear();
    // The damaged lines, by number from 1: those no reader takes (not blank,
    // not a receiver's "#" line: cut text, a "#SERVICE" hit in its word) and
    // the "#SERVICE" lines damaged inside, which are kept as read, as a
    // receiver keeps an entry for each.
    const auto notLoaded = [&](size_t l) {
        if (damaged)
            damaged->notLoaded.push_back(l + 1);
    };
    const auto keptAsRead = [&](size_t l) {
        if (damaged)
            damaged->keptAsRead.push_back(l + 1);
    };
    // Receivers take the "#NAME" line wherever it stands; it is mostly the
    // first.
    bool named = false;
    const auto takeName = [&](std::string_view line) {
        bouquet.Name = Utf8ToAnsiClean(line.size() > 6 ? line.substr(6) : std::string_view());
        named = true;
    };
    size_t i = 0;
    if (!lines.empty() && TrimLeft(lines[0]).starts_with("#NAME")) {
        const std::string_view first = TrimLeft(lines[0]);
        takeName(first);
        if (!IsMarkLine(first))
            notLoaded(0);
        i = 1;
    }
    // Both receiver generations read the type field as hexadecimal.
    (void)version;

    // First pass: what each line is, each line looked at once. Lists mostly
    // name services in the order of the services file, so the service after
    // the last one found is tried first; where the order breaks, the table
    // is asked at once to find the place to go on from; the other
    // references are prepared and their table slots fetched ahead.
    enum class TKind : std::uint8_t { Other, Marker, Service, Found, BadService, Kept, Description };
    struct TLine {
        TKind kind = TKind::Other;
        bool wholeKey = false;  // Service, Found, BadService: every key field there
        bool named = false;     // Marker: something follows its ten numbers
        std::int32_t value = 0; // Service: the probe; Found: the number
    };
    std::vector<TLine> kinds(lines.size());
    std::vector<TServiceKeyIndex::TProbe> probes;
    TServiceKeyIndex::TProbe probe;
    std::size_t cursor = 0;
    bool following = true;
    std::size_t references = 0;
    TRefScan ref;
    for (size_t l = i; l < lines.size(); ++l) {
        const std::string_view line = TrimLeft(lines[l]);
        if (line.empty())
            continue;
        if (line.starts_with("#SERVICE")) {
            ++references;
            // Damaged (a stray byte for the separator, a ";" for a ":", a
            // NUL): kept as read, as a receiver keeps an entry for every
            // such line; the load names it.
            if (SeparatorDamaged(line)) {
                kinds[l].kind = TKind::Kept;
                keptAsRead(l);
                continue;
            }
            ref.Scan(ReferenceText(line), textEnd);
            if (ref.Marker()) {
                kinds[l].kind = TKind::Marker;
                kinds[l].named = !ref.bareKey;
                continue;
            }
            if (ref.damaged) {
                kinds[l].kind = TKind::Kept;
                keptAsRead(l);
                continue;
            }
            // A well-formed reference that names no service of the file (a
            // stream, a sub-bouquet, a spacer, a service with a name of its
            // own) stays as it is.
            if (!ref.PlainService()) {
                kinds[l].kind = TKind::Kept;
                continue;
            }
            kinds[l].wholeKey = ref.WholeKey();
            std::int32_t type = 0;
            if (!ref.Type(type)) {
                kinds[l].kind = TKind::BadService;
                continue;
            }
            index.Prepare(ref.f[3], ref.f[6], ref.f[4], ref.f[5], type, probe);
            std::int32_t number = 0;
            if (index.FindNext(probe, number, cursor)) {
                kinds[l].kind = TKind::Found;
                kinds[l].value = number;
                following = true;
            } else if (following) {
                following = false;
                const bool found = index.Find(probe, number, cursor);
                kinds[l].kind = found ? TKind::Found : TKind::BadService;
                kinds[l].value = found ? number : 0;
            } else {
                kinds[l].kind = TKind::Service;
                kinds[l].value = static_cast<std::int32_t>(probes.size());
                index.Prefetch(probe);
                probes.push_back(std::move(probe));
            }
            continue;
        }
        if (line.starts_with("#DESCRIPTION"))
            kinds[l].kind = TKind::Description;
        if (line.front() != '#' || !IsMarkLine(line))
            notLoaded(l);
        else if (!named && line.starts_with("#NAME"))
            takeName(line);
    }

    bouquet.Entries.reserve(references);
    bouquet.ReadVersion = version;
    std::int32_t services_n = 0;
    bool markerPending = false;   // the last reference was a marker without its text yet
    std::string_view markerTail;  // what that marker's reference carried after its numbers
    bool serviceBefore = false;   // the last reference became a service or kept entry
    auto flushMarker = [&] {
        // A marker that comes without a description line shows the name its
        // reference carries (none: an empty text), and keeps its place
        // rather than vanishing from the bouquet.
        if (markerPending)
            bouquet.Entries.push_back({UB_ENTRY_MARKER, NameInTail(markerTail), std::string(markerTail)});
        markerPending = false;
    };
    for (size_t l = i; l < lines.size(); ++l) {
        switch (kinds[l].kind) {
        case TKind::Other:
            break;
        case TKind::Marker:
            flushMarker();
            serviceBefore = false;
            markerPending = true;
            // A path without a name (the usual ":" and nothing) shows
            // nothing: only a tail with a name is kept.
            markerTail = kinds[l].named ? TailAfterTen(ReferenceText(TrimLeft(lines[l]))) : std::string_view();
            if (markerTail.find_first_not_of(": \t") == std::string_view::npos)
                markerTail = {};
            break;
        case TKind::Service:
        case TKind::Found:
        case TKind::BadService: {
            flushMarker();
            serviceBefore = false;
            std::int32_t number = kinds[l].value;
            if (kinds[l].kind == TKind::BadService ||
                (kinds[l].kind == TKind::Service &&
                 !index.Find(probes[static_cast<std::size_t>(kinds[l].value)], number))) {
                if (kinds[l].wholeKey) {
                    const std::string_view line = TrimLeft(lines[l]);
                    // A service the services file lacks: the receiver keeps
                    // and lists the entry (it may well tune it), so it stays
                    // as read, with its description.
                    bouquet.Entries.push_back({UB_ENTRY_KEPT, std::string(ReferenceText(line)), std::string()});
                    serviceBefore = true;
                    if (unresolved)
                        ++*unresolved;
                    break;
                }
                // A reference short of a key to look up (a key field left
                // empty, say) is dropped, and with it a description that
                // belongs to it.
                missing = true;
                break;
            }
            AddServiceEntry(bouquet.Entries, number);
            ++services_n;
            serviceBefore = true;
            break;
        }
        case TKind::Kept:
            flushMarker();
            bouquet.Entries.push_back({UB_ENTRY_KEPT, KeptText(TrimLeft(lines[l])), std::string()});
            serviceBefore = true;
            break;
        case TKind::Description:
            if (markerPending) {
                // The description takes the place of a name the reference
                // carries, as on the receiver.
                bouquet.Entries.push_back({UB_ENTRY_MARKER, DescriptionText(lines[l]), std::string(markerTail)});
                markerPending = false;
            } else if (serviceBefore) {
                bouquet.Entries.back()[2] = DescriptionText(lines[l]);
            }
            break;
        }
    }
    flushMarker();
    bouquet.ServiceCount = services_n;
}

std::string ReferenceName(std::string_view reference)
{
    return NameInTail(TailAfterTen(reference));
}

void ReportUnlistedBouquetFiles(TLoadedSet& set)
{
    std::set<std::string> read;
    for (const auto& name : set.LoadedFiles.BouquetFiles)
        read.insert(ToLowerAscii(name));
    for (const auto& name : set.UnreadBouquetFiles)
        read.insert(ToLowerAscii(name));
    for (const auto& kept : set.LoadedFiles.SubBouquets)
        read.insert(ToLowerAscii(kept.Name));
    // A list that is there but could not be read whole may name any file
    // of its kind: which of them it names is not known.
    const auto listKnown = [&](const std::string& listName, bool read) {
        // A list not read is known to name nothing only when it is not there.
        if (!read)
            return LookForFile(set.TheLoadDir, listName).Look == TFileLook::Absent;
        // Its damaged lines are named in the report by the line that
        // begins so.
        const std::string line = LoadRsFmt(rs::ListLinesNotLoaded, {"\x01", "\x02"});
        const std::string start = line.substr(0, line.find('\x01'));
        const std::string after = line.substr(line.find('\x01') + 1, line.find('\x02') - line.find('\x01') - 1);
        for (std::size_t at = set.ErrorReport.find(start); at != std::string::npos;
             at = set.ErrorReport.find(start, at + 1)) {
            const std::size_t nameEnd = set.ErrorReport.find(after, at + start.size());
            if (nameEnd != std::string::npos &&
                ToLowerAscii(set.ErrorReport.substr(at + start.size(), nameEnd - at - start.size())) ==
                    ToLowerAscii(listName))
                return false;
        }
        return true;
    };
    const bool tvKnown = listKnown(set.TvListFileName, set.LoadedFiles.TvList);
    const bool radioKnown = listKnown(set.RadioListFileName, set.LoadedFiles.RadioList);
    std::set<std::string> unlisted; // in name order, as the report names them
    std::error_code ec;
    for (std::filesystem::directory_iterator it(set.TheLoadDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string lower = ToLowerAscii(name);
        if (!lower.starts_with("userbouquet.") || !IsSettingsFileName(name) || read.contains(lower) ||
            !(lower.ends_with(".tv") ? tvKnown : radioKnown))
            continue;
        std::error_code ignored;
        if (it->is_directory(ignored))
            continue;
        unlisted.insert(name);
    }
    for (const auto& name : unlisted)
        AddToErrorReport(set, LoadRsFmt(rs::UnlistedBouquetFile, {name, set.TvListFileName, set.RadioListFileName}));
}

void Load_UB_Tv(TLoadedSet& set)
{
    LoadUserBouquets(set, false);
}

void Load_UB_Radio(TLoadedSet& set)
{
    LoadUserBouquets(set, true);
}

std::string UserBouquetId(std::int32_t position)
{
    return HexUpper(static_cast<std::uint32_t>(UserBouquetBaseId + position), 4);
}

std::string FormatBouquetList(const ARR_ENIG_UB& bouquets, bool radio, std::int32_t version,
                              const std::string& listName, const std::string& sdir,
                              const std::vector<std::string>* ids,
                              const std::vector<std::pair<std::size_t, std::string>>* kept)
{
    const char* ext = radio ? ".radio" : ".tv";
    std::string out = "#NAME " + listName + "\n";
    auto keptAfter = [&](size_t count, bool last) {
        if (kept)
            for (const auto& [after, text] : *kept)
                if (after == count || (last && after > count))
                    out += text;
    };
    keptAfter(0, bouquets.empty());
    for (size_t i = 0; i < bouquets.size(); ++i) {
        std::string id = ids && i < ids->size() ? (*ids)[i] : UserBouquetId(static_cast<std::int32_t>(i));
        if (version == 2) {
            std::string file = sdir + "/userbouquet." + id + ext;
            out += "#SERVICE: 4097:7:0:" + id + ":0:0:0:0:0:0:" + file + "\n";
            out += "#TYPE 16385\n";
            out += file + "\n";
        } else {
            out += "#SERVICE: 1:7:1:0:0:0:0:0:0:0:userbouquet." + id + ext + "\n";
        }
        keptAfter(i + 1, i + 1 == bouquets.size());
    }
    return out;
}

TBouquetRefs::TBouquetRefs(const ARR_ENIG_CH& services, const ARR_ENIG_TP& transponders, std::int32_t version)
    : numbers_(services), version_(version)
{
    starts_.reserve(services.size() + 1);
    // Offsets are 32-bit: 48 bytes a line leaves room for 80 million services.
    text_.reserve(services.size() * 48);
    for (const auto& ch : services) {
        starts_.push_back(static_cast<std::uint32_t>(text_.size()));
        const TY_ENIG_TP* tp = TransponderOf(ch, transponders);
        if (!tp)
            continue; // no line: the entry is left out
        text_ += "#SERVICE: 1:0:";
        // Hexadecimal, as both receiver generations read it: Enigma 2's own
        // files pad it to two digits, Enigma 1's do not.
        text_ += HexUpper(static_cast<std::uint32_t>(ch.ServiceType), version == 2 ? 1 : 2);
        text_ += ':';
        text_ += ch.Sid;
        text_ += ':';
        text_ += tp->Tsid;
        text_ += ':';
        text_ += tp->Onid;
        text_ += ':';
        text_ += tp->Namespace;
        text_ += ":0:0:0:\n";
    }
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
}

std::string_view TBouquetRefs::Line(std::int32_t number) const
{
    return LineAt(numbers_.Find(number));
}

std::string_view TBouquetRefs::LineAt(std::int32_t index) const
{
    if (index < 0)
        return {};
    size_t at = static_cast<size_t>(index);
    return std::string_view(text_).substr(starts_[at], starts_[at + 1] - starts_[at]);
}

void TBouquetRefs::PrefetchLine(std::int32_t index) const
{
    if (index >= 0)
        __builtin_prefetch(text_.data() + starts_[static_cast<size_t>(index)]);
}

std::string FormatUserBouquet(const TY_ENIG_UB& bouquet, const TBouquetRefs& refs, std::int32_t& markerNumber)
{
    std::string out;
    AppendUserBouquet(out, bouquet, refs, markerNumber);
    return out;
}

void AppendUserBouquet(std::string& out, const TY_ENIG_UB& bouquet, const TBouquetRefs& refs,
                       std::int32_t& markerNumber)
{
    out += "#NAME ";
    out += bouquet.Name;
    out += '\n';
    // The service of every entry first, its line fetched ahead; then the
    // text in entry order.
    std::vector<std::int32_t> index(bouquet.Entries.size(), -1);
    for (size_t e = 0; e < bouquet.Entries.size(); ++e) {
        const auto& entry = bouquet.Entries[e];
        std::int32_t number = 0;
        if (entry.size() >= 2 && entry[0] == UB_ENTRY_SERVICE && TryParseInt(entry[1], number)) {
            index[e] = refs.IndexOf(number);
            refs.PrefetchLine(index[e]);
        }
    }
    for (size_t e = 0; e < bouquet.Entries.size(); ++e) {
        const auto& entry = bouquet.Entries[e];
        if (entry.size() < 2)
            continue;
        if (entry[0] == UB_ENTRY_KEPT) {
            if (!WritesBouquetEntry(bouquet, entry, refs.Version()))
                continue; // no use to the receiver: the save's question said so
            // Enigma 1 files give every reference with the colon. A line
            // kept whole (its separator damaged) goes back as read; a
            // reference that itself begins with "#SERVICE" (a line that
            // gives the word twice) gets its own in front.
            const bool colon = refs.Version() == VER_ENIGMA1;
            if (!(entry[1].view().starts_with("#SERVICE") && SeparatorDamaged(entry[1].view())))
                out += colon ? "#SERVICE: " : "#SERVICE ";
            out += entry[1];
            out += '\n';
            if (entry.size() > 2 && !entry[2].empty()) {
                out += colon ? "#DESCRIPTION: " : "#DESCRIPTION ";
                out += entry[2];
                out += '\n';
            }
            continue;
        }
        if (entry[0] == UB_ENTRY_MARKER) {
            out += "#SERVICE: 1:64:";
            out += HexUpper(static_cast<std::uint32_t>(markerNumber++), 3);
            out += ":0:0:0:0:0:0:0:";
            // The name its reference carried goes back with it; a
            // description line only where the text is another (the
            // receiver shows the description in place of that name).
            const std::string_view tail = entry.size() > 2 ? entry[2].view() : std::string_view();
            out += tail;
            if (tail.empty() || NameInTail(tail) != entry[1].view()) {
                out += "\n#DESCRIPTION: ";
                out += entry[1];
            }
            out += '\n';
            continue;
        }
        std::string_view line = refs.LineAt(index[e]);
        if (line.empty())
            continue;
        out += line;
        if (entry.size() > 2 && !entry[2].empty()) {
            out += "#DESCRIPTION: ";
            out += entry[2];
            out += '\n';
        }
    }
}

void SaveUbList(TLoadedSet& set, const std::string& folder, const std::string& sdir)
{
    WriteBouquetList(set, false, folder, sdir);
    WriteBouquetList(set, true, folder, sdir);
}

void SaveUbBouquet(const TLoadedSet& set, const std::string& folder)
{
    TBouquetRefs refs(set.Services, set.Transponders, set.EnigmaVersion);
    std::int32_t markerNumber = 1;
    std::string text; // one buffer for every file
    std::vector<std::string> written;
    const std::set<std::string> taken = NamesNoBouquetTakes(set);
    for (bool radio : {false, true}) {
        const ARR_ENIG_UB& bouquets = radio ? set.RadioBouquets : set.TvBouquets;
        const std::vector<std::string> ids = SaveIds(bouquets, radio, taken);
        for (size_t i = 0; i < bouquets.size(); ++i) {
            std::string name = "userbouquet." + ids[i] + (radio ? ".radio" : ".tv");
            text.clear();
            AppendUserBouquet(text, bouquets[i], refs, markerNumber);
            WriteFileReplacing(folder + "/" + name, text);
            written.push_back(ToLowerAscii(name));
        }
    }
    // The sub-bouquet files go with the set as they were read; a bouquet
    // this save numbered into the same name wins, and a file of that name
    // in the target that is not the set's stays.
    for (const auto& kept : set.LoadedFiles.SubBouquets) {
        const std::string lower = ToLowerAscii(kept.Name);
        if (std::find(written.begin(), written.end(), lower) != written.end() || lower == ToLowerAscii(set.TvListFileName) ||
            lower == ToLowerAscii(set.RadioListFileName) || NamesNotOwnedBySave().contains(lower))
            continue;
        WriteFileReplacing(folder + "/" + kept.Name, kept.Text);
        written.push_back(lower);
    }
}

std::string SaveProfileSdir()
{
    if (Session.SaveProfile < 0 || static_cast<size_t>(Session.SaveProfile) >= Session.Profiles.size())
        return {};
    return Session.Profiles[static_cast<size_t>(Session.SaveProfile)].PRO_Sdir;
}
