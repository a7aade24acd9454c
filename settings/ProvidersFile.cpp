/*
 * Reads and writes the providers file. Its layout is a "bouquets" line, then for each provider an
 * id line, a name line, member reference lines and a closing "/", and a final "end". Parsing turns
 * each member line into a service number through a key index. That index is the shared load index
 * when it covers the services; otherwise one is built for the call. Formatting runs the other way,
 * from numbers to services and their transponders. LoadPr first counts the "/" lines, which sets
 * the reserve and the progress range, then parses and reports any problems into the set's error
 * report.
 */
#include "settings/ProvidersFile.h"

#include "settings/ListFileIo.h"
#include "settings/ServiceRefIndex.h"

#include <memory>
#include "settings/TextFile.h"
#include "settings/Unit_lib.h"

#include <cstdlib>

namespace {

// Each provider ends with a line "/".
std::int32_t CountProviders(std::string_view text)
{
    std::int32_t count = 0;
    for (std::string_view line : SplitListLines(text))
        if (Trim(line) == "/")
            ++count;
    return count;
}

} // namespace

std::int32_t CountBouquet(const TLoadedSet& set)
{
    std::string path = FindFileNoCase(set.TheLoadDir, ProvidersFileName);
    if (path.empty())
        return 0;
    return CountProviders(ReadListFile(path));
}

namespace {

// The key of a member line as the settings splitter's widths 4, 8, 4, 4, 0
// give it (upper case; zeros in front of a short field, only the rightmost
// characters of a long one), in `buffer` when it fits, else in `spill`.
std::string_view MemberKey(std::string_view line, char (&buffer)[64], std::string& spill)
{
    std::string_view fields[6];
    SplitFieldViews(line, 5, ':', fields);
    constexpr std::size_t widths[5] = {4, 8, 4, 4, 0};
    // The four fixed fields always give 20 characters after padding and cutting (4+8+4+4), so a
    // last field of up to 44 characters fits the 64-byte buffer.
    const bool fits = fields[4].size() <= sizeof buffer - 20;
    spill.clear();
    std::size_t n = 0;
    const auto put = [&](char c) {
        // Upper-casing lets lower-case hex in the file match the index keys.
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (fits)
            buffer[n++] = c;
        else
            spill += c;
    };
    for (std::size_t f = 0; f < 5; ++f) {
        std::string_view field = fields[f];
        if (const std::size_t width = widths[f]; width > 0) {
            // With width 4, "c00" becomes "0C00" and "12345" becomes "2345".
            for (std::size_t pad = field.size(); pad < width; ++pad)
                put('0');
            if (field.size() > width)
                field = field.substr(field.size() - width);
        }
        for (char c : field)
            put(c);
    }
    // The view points into `buffer` or `spill`, so it is valid only until the next call reuses
    // them.
    return fits ? std::string_view(buffer, n) : std::string_view(spill);
}

} // namespace

void ParseProviders(std::string_view text, const ARR_ENIG_CH& services, ARR_ENIG_PR& providers,
                    std::int32_t& counter, std::vector<std::string>& problems,
                    const std::function<void(std::int32_t)>& progress)
{
    std::vector<std::string_view> lines = SplitListLines(text);
    std::unique_ptr<TServiceKeyIndex> own;
    TSharedServiceIndexes* shared = LoadIndexes();
    if (!(shared && shared->Covers(services)))
        own = std::make_unique<TServiceKeyIndex>(services);
    const TServiceKeyIndex& index = own ? *own : shared->Keys();
    // A member's key: a hundred thousand of them, made without a text each.
    char buffer[64];
    std::string key;
    bool missing = false;
    bool damaged = false;
    std::int64_t largest = 0;

    size_t i = 0;
    // A file without a "bouquets" line leaves `i` past the end, so no provider is read.
    while (i < lines.size() && Trim(lines[i]) != "bouquets")
        ++i;
    ++i;
    while (i < lines.size()) {
        std::string_view idLine = Trim(lines[i++]);
        if (idLine == "end")
            break;
        if (idLine.empty())
            continue;
        // Reports the number of providers kept so far, before this one is read.
        if (progress)
            progress(static_cast<std::int32_t>(providers.size()));
        TY_ENIG_PR provider;
        bool good = TryParseInt(idLine, provider.Id);
        if (i >= lines.size()) {
            // An id without its name: the file was cut short.
            damaged = true;
            break;
        }
        provider.Name = Utf8ToAnsiClean(lines[i++]);
        bool closed = false;
        bool ended = false;
        while (i < lines.size()) {
            std::string_view line = lines[i++];
            std::string_view trimmed = Trim(line);
            if (trimmed == "/") {
                closed = true;
                break;
            }
            if (trimmed == "end") {
                ended = true;
                break;
            }
            std::int32_t number = 0;
            if (index.Find(MemberKey(line, buffer, key), number)) {
                provider.Members.push_back(number);
                continue;
            }
            // A member whose key matches no service is dropped, and the load is flagged.
            missing = true;
        }
        if (!closed)
            damaged = true;
        // A provider that reached "end" without its "/" is still kept when its id is good.
        if (!good) {
            // A provider whose id is not a number cannot be referred to;
            // it is left out with its members.
            damaged = true;
        } else {
            // The absolute value is taken in 64 bits, so an id of INT32_MIN does not overflow.
            largest = std::max<std::int64_t>(largest, std::llabs(static_cast<long long>(provider.Id)));
            providers.push_back(std::move(provider));
        }
        if (ended)
            break;
    }
    // With no providers the counter is 1; a largest id of INT32_MAX is clamped instead of
    // overflowing.
    counter = static_cast<std::int32_t>(std::min<std::int64_t>(largest + 1, INT32_MAX));
    if (missing)
        problems.push_back(ProvidersMissingText);
    if (damaged)
        problems.push_back(ProvidersErrorText);
}

std::string FormatProviders(const ARR_ENIG_PR& providers, const ARR_ENIG_CH& services,
                            const ARR_ENIG_TP& transponders, std::int32_t version)
{
    TServiceNumberMap numbers(services);
    std::string out;
    out += "eDVB bouquets /" + std::to_string(version) + "/\n";
    out += "bouquets\n";
    for (const auto& provider : providers) {
        out += std::to_string(provider.Id);
        out += '\n';
        out += provider.Name;
        out += '\n';
        for (std::int32_t number : provider.Members) {
            // A negative result means the number names no service any more.
            std::int32_t si = numbers.Find(number);
            if (si < 0)
                continue;
            const TY_ENIG_CH& ch = services[static_cast<size_t>(si)];
            // A service whose transponder cannot be found is left out as well.
            if (const TY_ENIG_TP* tp = TransponderOf(ch, transponders)) {
                AppendServiceRef(out, ch, *tp);
                out += '\n';
            }
        }
        out += "/\n";
    }
    out += "end\n";
    return out;
}

void LoadPr(TLoadedSet& set)
{
    set.Providers.clear();
    const std::string text = ReadListFile(PathInFolder(set.TheLoadDir, ProvidersFileName));
    // The "/" count sets both the reserve and the progress range; a file cut short before a "/"
    // gives a smaller count.
    const std::int32_t count = CountProviders(text);
    set.Providers.reserve(static_cast<size_t>(count));
    TSettingsView* view = SettingsView();
    if (view)
        view->ProgressStart(0, count);
    std::vector<std::string> problems;
    // `view` may be null; the lambda checks it before each progress call.
    ParseProviders(text, set.Services, set.Providers, set.ProviderCounter, problems, [view](std::int32_t pos) {
        if (view)
            view->ProgressPosition(pos);
    });
    for (const auto& p : problems)
        AddToErrorReport(set, p);
}

void SavePr(const TLoadedSet& set, const std::string& folder)
{
    WriteFileReplacing(folder + "/" + ProvidersFileName,
                  FormatProviders(set.Providers, set.Services, set.Transponders, set.EnigmaVersion));
}
