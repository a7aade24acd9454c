// Real receiver sets damaged the way transfers, full disks and flipped bits
// damage them: a file cut off at some byte, a folder standing under a file's
// name, a bouquet's "#SERVICE" line with a ";" for a ":", a NUL or a stray
// byte in it, a service id made negative or longer than eight hex digits.
// Every load of such a copy either names the damaged file to the user or
// reads all that the damaged file still holds; a damaged line or service
// is named by its line. Nothing is lost without a word.
//
// The cut points come from a fixed seed, a few per file, so every run checks
// the same copies and the whole test stays short under sanitizers.

#include "FolderRecorders.h"
#include "FolderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace fs = std::filesystem;
using namespace cftest;

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::size_t CountLinesWith(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (const auto& l : LinesOf(text))
        n += l.find(what) != std::string::npos;
    return n;
}

std::size_t CountOf(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
        ++n;
    return n;
}

// What the user was told about one load: the error boxes, one after the other.
std::string Told(const TRecordingUi& ui)
{
    std::string all;
    for (const auto& e : ui.dialogs.errors)
        all += e + "\n";
    return all;
}

struct TDamage {
    std::string file;
    std::size_t cut = 0; // bytes kept; ignored for a folder
    bool folder = false;
    // A damaged line: the file's damaged text, what it is, and what the
    // report must say of it.
    std::string text, what, told;
};

std::string Describe(const TDamage& d)
{
    if (!d.what.empty())
        return d.file + ": " + d.what;
    return d.file + (d.folder ? " replaced by a folder" : " cut to " + std::to_string(d.cut) + " bytes");
}

// The number (from 1) of each line of `text` that `keep` takes, with the
// offset where it starts.
std::vector<std::pair<std::size_t, std::size_t>> LinesWhere(const std::string& text,
                                                             const std::function<bool(const std::string&)>& keep)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    std::size_t number = 1;
    for (std::size_t start = 0; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (keep(text.substr(start, end - start)))
            found.emplace_back(number, start);
        start = end + 1;
    }
    return found;
}

// A bouquet's service lines, each damaged inside one way in turn: a ";"
// for one of its ":", a NUL byte or a stray letter among its fields.
std::vector<TDamage> DamagedServiceLines(const std::string& file, const std::string& original, std::mt19937& random)
{
    const auto lines = LinesWhere(original, [](const std::string& l) {
        return l.starts_with("#SERVICE ") && l.find(":64:") == std::string::npos &&
               std::count(l.begin(), l.end(), ':') >= 10;
    });
    std::vector<TDamage> damages;
    for (int variant = 0; variant < 3 && !lines.empty(); ++variant) {
        const auto [number, start] = lines[std::uniform_int_distribution<std::size_t>(0, lines.size() - 1)(random)];
        std::string text = original;
        // The reference runs from after "#SERVICE " to its tenth ":".
        const std::size_t from = start + 9;
        std::size_t last = from;
        for (int colons = 0; colons < 10; ++colons)
            last = text.find(':', last) + 1;
        const std::size_t at = std::uniform_int_distribution<std::size_t>(from, last - 2)(random);
        std::string what;
        if (variant == 0) {
            const std::size_t colon = text.find(':', at);
            text[colon] = ';';
            what = "a ';' for a ':'";
        } else if (variant == 1) {
            text.insert(at, 1, '\0');
            what = "a NUL byte";
        } else {
            text.insert(at, 1, 'Z');
            what = "a stray byte";
        }
        damages.push_back({file, 0, false, text, what + " in line " + std::to_string(number),
                           "in " + file + " : damaged line " + std::to_string(number) + " kept as read"});
    }
    return damages;
}

// Services of lamedb whose service id is made negative or nine hex digits
// long.
std::vector<TDamage> BadServiceIds(const std::string& original, std::mt19937& random)
{
    const std::size_t services = original.find("\nservices\n");
    const auto refs = LinesWhere(original, [](const std::string& l) {
        return l.size() > 5 && l[4] == ':' && std::count(l.begin(), l.end(), ':') >= 5;
    });
    std::vector<TDamage> damages;
    for (int variant = 0; variant < 4 && !refs.empty() && refs.back().second > services; ++variant) {
        std::pair<std::size_t, std::size_t> ref;
        do
            ref = refs[std::uniform_int_distribution<std::size_t>(0, refs.size() - 1)(random)];
        while (ref.second < services);
        std::string text = original;
        const std::string sid = (variant % 2 ? "10000" : "-") + text.substr(ref.second, 4);
        text.replace(ref.second, 4, sid);
        damages.push_back({"lamedb", 0, false, text, "service id " + sid + " in line " + std::to_string(ref.first),
                           "(SID " + sid + ", line " + std::to_string(ref.first) + ")"});
    }
    return damages;
}

class DamagedSets : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ResetModel(); }
    void TearDown() override { ClearModel(); }
    ScratchDir tmp;
};

// Empty when the load of the damaged copy named the file or read what it
// still holds; otherwise what went missing without a word.
std::string SilentLoss(const TDamage& d, const std::string& damaged, const TLoadedSet& whole,
                       const TRecordingUi& ui, bool loaded)
{
    if (!d.told.empty()) {
        if (Told(ui).find(d.told) != std::string::npos)
            return {};
        return "the report does not say \"" + d.told + "\": " + Told(ui);
    }
    const std::string told = Lower(Told(ui));
    if (told.find(Lower(d.file)) != std::string::npos)
        return {};
    if (!loaded)
        return "the load failed without naming the file: " + Told(ui);
    if (d.folder)
        return "the folder in its place was not named";
    const std::string name = Lower(d.file);
    const TLoadedSet& now = LoadedSet;

    if (name == "lamedb") {
        // Only a cut after the final "end" leaves the file whole.
        if (now.Transponders == whole.Transponders && now.Services == whole.Services)
            return {};
        return "services or transponders lost: " + std::to_string(now.Services.size()) + " of " +
               std::to_string(whole.Services.size()) + " services";
    }
    if (name == "bouquets.tv" || name == "bouquets.radio") {
        // Each reference line gives a bouquet, or a line naming the missing
        // file it refers to.
        const ARR_ENIG_UB& list = name == "bouquets.tv" ? now.TvBouquets : now.RadioBouquets;
        const std::size_t lines = CountLinesWith(damaged, "#SERVICE");
        const std::string kind = name == "bouquets.tv" ? "- tv bouquet file <" : "- radio bouquet file <";
        std::size_t named = 0;
        for (const auto& l : LinesOf(told))
            named += l.starts_with(kind) && l.find("> not found : bouquet not loaded") != std::string::npos;
        if (list.size() + named == lines)
            return {};
        return std::to_string(lines) + " bouquet lines gave " + std::to_string(list.size()) + " bouquets and " +
               std::to_string(named) + " report lines";
    }
    if (name.starts_with("userbouquet.")) {
        // Each reference line gives an entry, a marker with its text too;
        // a report line about the bouquet names it by its name.
        const auto lines = LinesOf(damaged);
        const std::string bouquetName = !lines.empty() && lines[0].size() > 6 ? lines[0].substr(6) : "";
        if (!bouquetName.empty() && told.find("<" + Lower(bouquetName) + ">") != std::string::npos)
            return {};
        const std::size_t refs = CountLinesWith(damaged, "#SERVICE");
        for (const auto* list : {&now.TvBouquets, &now.RadioBouquets})
            for (const auto& b : *list)
                if (Lower(b.Name) == Lower(bouquetName) && b.Entries.size() == refs)
                    return {};
        return "a bouquet of " + std::to_string(refs) + " reference lines did not load whole";
    }
    if (name == "satellites.xml") {
        const std::size_t sats = CountOf(damaged, "</sat>");
        if (now.Satellites.size() >= sats)
            return {};
        return std::to_string(sats) + " whole satellites gave " + std::to_string(now.Satellites.size());
    }
    return "no rule for " + d.file;
}

} // namespace

TEST_P(DamagedSets, EveryLoadNamesTheDamagedFileOrReadsItWhole)
{
    const fs::path dir = tmp / "set";
    CopyTree(RealSet(GetParam()), dir);

    TLoadedSet whole;
    {
        TRecordingUi ui;
        ASSERT_TRUE(LoadFolder(dir));
        whole = LoadedSet;
        // The set as published has no line that reads as damaged.
        EXPECT_EQ(Told(ui).find("damaged"), std::string::npos) << Told(ui);
    }

    // The files a receiver cannot do without, and a few user-bouquet files
    // picked by the seed.
    std::mt19937 random(20261212);
    std::vector<std::string> bouquetFiles;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        (n.starts_with("userbouquet.") ? bouquetFiles : files).push_back(n);
    }
    std::sort(files.begin(), files.end());
    std::sort(bouquetFiles.begin(), bouquetFiles.end());
    std::shuffle(bouquetFiles.begin(), bouquetFiles.end(), random);
    bouquetFiles.resize(std::min<std::size_t>(bouquetFiles.size(), 3));
    files.insert(files.end(), bouquetFiles.begin(), bouquetFiles.end());

    std::vector<TDamage> damages;
    for (const auto& f : files) {
        damages.push_back({f, 0, true});
        const std::size_t size = fs::file_size(dir / f);
        const int cuts = f == "lamedb" ? 8 : f.starts_with("userbouquet.") ? 2 : 3;
        for (int i = 0; size > 1 && i < cuts; ++i)
            damages.push_back({f, std::uniform_int_distribution<std::size_t>(1, size - 1)(random), false});
        if (f.starts_with("userbouquet."))
            for (auto& d : DamagedServiceLines(f, ReadBytes(dir / f), random))
                damages.push_back(std::move(d));
        if (f == "lamedb")
            for (auto& d : BadServiceIds(ReadBytes(dir / f), random))
                damages.push_back(std::move(d));
    }

    for (const TDamage& d : damages) {
        SCOPED_TRACE(Describe(d));
        const fs::path path = dir / d.file;
        const std::string original = ReadBytes(path);
        std::string damaged;
        if (d.folder) {
            fs::remove(path);
            fs::create_directories(path / "inside");
        } else if (!d.what.empty()) {
            damaged = d.text;
            WriteBytes(path, damaged);
        } else {
            damaged = original.substr(0, d.cut);
            WriteBytes(path, damaged);
        }

        ResetModel();
        bool loaded = false;
        TRecordingUi ui;
        {
            loaded = LoadFolder(dir);
            EXPECT_EQ(SilentLoss(d, damaged, whole, ui, loaded), "");
        }

        fs::remove_all(path);
        WriteBytes(path, original);
    }
}

INSTANTIATE_TEST_SUITE_P(Real, DamagedSets, ::testing::Values("enigma2-v4-multisat", "enigma2-v4-astra-bouquets"),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });
