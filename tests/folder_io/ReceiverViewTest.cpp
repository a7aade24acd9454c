// Every real set of the test tree, and a set in the shape the receivers'
// own lists ship in, loaded and saved without an edit, reads on a receiver
// as the original does. The folders are compared the way an Enigma 2
// receiver reads them, by a reader written here for the purpose and
// independent of the program's own: transponders with every tuning value,
// services, bouquets entry by entry in list order, the lock lists line by
// line (a bouquet named by its place in its list), satellites.xml with
// absent attributes taken as the receiver's defaults, and terrestrial.xml
// location by location and channel by channel with every attribute as
// written, absent ones absent; an Enigma 1 folder likewise, its lock
// list without the first line, which those receivers skip. File names of bouquets, hex case, the order
// of a service's data fields and of the lock lines, and line ends may
// differ; nothing the receiver acts on may.

#include "FolderRecorders.h"
#include "FolderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using namespace cftest;

namespace {

std::vector<std::string> Lines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(file));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    if (!s.empty() && s.back() == sep)
        parts.emplace_back();
    return parts;
}

long long Num(const std::string& s, int base)
{
    std::size_t end = 0;
    const long long v = std::stoll(s, &end, base);
    EXPECT_EQ(end, s.size()) << "not a number: " << s;
    return v;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

fs::path FileNoCase(const fs::path& dir, const std::string& name)
{
    for (const auto& e : fs::directory_iterator(dir))
        if (Upper(e.path().filename().string()) == Upper(name))
            return e.path();
    return {};
}

// What a receiver takes from one settings folder.
struct TReceiverView {
    // namespace:tsid:onid -> kind and every number of the data line; a
    // version 4 satellite line without extras has flags 0, DVB-S, QPSK,
    // roll-off 0.35 and pilot Auto.
    std::map<std::string, std::pair<char, std::vector<long long>>> transponders;
    // sid:namespace:tsid:onid:type -> name, then the data fields sorted
    // (tags upper-cased, flags as a number).
    std::map<std::string, std::vector<std::string>> services;
    // bouquets in list order: name, then each entry as read.
    std::vector<std::vector<std::string>> tv, radio;
    // Each line as the receiver holds the reference, sorted.
    std::vector<std::string> black, white;
    // position -> name, flags and the transponders with every attribute.
    std::map<long long, std::vector<std::string>> satellites;
    // Locations in file order: the location's attributes, then each
    // channel's, every attribute the line has (name="value", sorted).
    std::vector<std::vector<std::string>> terrestrial;
    bool operator==(const TReceiverView&) const = default;
};

std::string Key(const std::vector<std::string>& f, std::size_t from, std::size_t count)
{
    std::string key;
    for (std::size_t i = from; i < from + count; ++i)
        key += std::to_string(Num(f[i], 16)) + ":";
    return key;
}

void ReadLamedb(const fs::path& file, TReceiverView& v)
{
    const auto lines = Lines(file);
    ASSERT_FALSE(lines.empty());
    const int version = lines[0][lines[0].find('/') + 1] - '0';
    std::size_t i = 1;
    while (i < lines.size() && lines[i] != "transponders")
        ++i;
    for (++i; i + 2 < lines.size() && lines[i] != "end"; i += 3) {
        const auto key = Split(lines[i], ':');
        std::string data = lines[i + 1];
        data.erase(0, data.find_first_not_of(" \t"));
        const char kind = data[0];
        auto fields = Split(data.substr(2), ':');
        if (!fields.empty() && fields.back().empty())
            fields.pop_back(); // the line's end mark
        std::vector<long long> numbers;
        for (const auto& f : fields)
            numbers.push_back(f.empty() ? 0 : Num(f, 10));
        if (kind == 's' && version == 4) {
            const long long defaults[] = {0, 0, 1, 0, 2}; // flags, system, modulation, roll-off, pilot
            for (std::size_t d = numbers.size() < 6 ? 5 : numbers.size() - 6; d < 5; ++d)
                numbers.push_back(defaults[d]);
        }
        v.transponders[Key(key, 0, 3)] = {kind, numbers};
    }
    while (i < lines.size() && lines[i] != "services")
        ++i;
    for (++i; i + 2 < lines.size() && lines[i] != "end"; i += 3) {
        const auto ref = Split(lines[i], ':');
        // Receivers show a name without the DVB emphasis on and off codes.
        std::string name = lines[i + 1];
        for (const char* code : {"\xC2\x86", "\xC2\x87"})
            for (std::size_t at; (at = name.find(code)) != std::string::npos;)
                name.erase(at, 2);
        std::vector<std::string> service = {name};
        std::vector<std::string> data = Split(lines[i + 2], ',');
        for (auto& d : data) {
            if (d.starts_with("f:"))
                d = "f:" + std::to_string(Num(d.substr(2), 16));
            else if (!d.starts_with("p:"))
                d = Upper(d);
        }
        std::erase(data, "f:0");
        std::sort(data.begin(), data.end());
        service.insert(service.end(), data.begin(), data.end());
        v.services[Key(ref, 0, 4) + std::to_string(Num(ref[4], 10))] = service;
    }
}

// A service reference as the receiver holds it: type and flags decimal, the
// eight data fields hexadecimal, then path and name as they stand.
std::string Reference(const std::string& text)
{
    auto f = Split(text, ':');
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (i < 10 && !f[i].empty())
            out += std::to_string(Num(f[i], i < 2 ? 10 : 16));
        else
            out += f[i];
        out += ':';
    }
    return out;
}

std::string ReferenceText(const std::string& line)
{
    std::string ref = line.substr(8);
    if (!ref.empty() && ref[0] == ':')
        ref.erase(0, 1);
    return ref.substr(ref.find_first_not_of(' '));
}

std::vector<std::string> ReadBouquet(const fs::path& file)
{
    std::vector<std::string> entries;
    for (const auto& line : Lines(file)) {
        if (line.starts_with("#NAME ")) {
            entries.push_back(line.substr(6));
        } else if (line.starts_with("#SERVICE")) {
            const auto f = Split(ReferenceText(line), ':');
            // A marker is shown by its text only: its number is the file's own.
            if (f.size() > 1 && Num(f[1], 10) & 64)
                entries.push_back("marker " + f[0] + ":" + f[1] + ":");
            else
                entries.push_back(Reference(ReferenceText(line)));
        } else if (line.starts_with("#DESCRIPTION")) {
            std::string text = line.substr(12);
            if (!text.empty() && text[0] == ':')
                text.erase(0, 1);
            text.erase(0, text.find_first_not_of(' '));
            // An empty description shows as none.
            if (!text.empty())
                entries.back() += " | " + text;
        }
    }
    return entries;
}

// The bouquet file a reference names: quoted after FROM BOUQUET, else the
// last part of its path.
std::string BouquetFile(const std::string& ref)
{
    if (const auto q = ref.find('"'); q != std::string::npos)
        return ref.substr(q + 1, ref.find('"', q + 1) - q - 1);
    std::string file = ref.substr(ref.rfind(':') + 1);
    return file.substr(file.rfind('/') + 1);
}

// The bouquet files a list names that the folder holds, in list order.
std::vector<fs::path> ListFiles(const fs::path& dir, const std::string& name)
{
    std::vector<fs::path> files;
    const fs::path list = FileNoCase(dir, name);
    if (list.empty())
        return files;
    for (const auto& line : Lines(list)) {
        if (!line.starts_with("#SERVICE"))
            continue;
        const fs::path path = FileNoCase(dir, BouquetFile(ReferenceText(line)));
        if (!path.empty())
            files.push_back(path);
    }
    return files;
}

std::vector<std::vector<std::string>> ReadList(const fs::path& dir, const std::string& name)
{
    std::vector<std::vector<std::string>> bouquets;
    for (const auto& path : ListFiles(dir, name))
        bouquets.push_back(ReadBouquet(path));
    return bouquets;
}

// Every name="value" of an element's line, sorted.
std::vector<std::string> AllAttributes(const std::string& line)
{
    std::vector<std::string> attributes;
    std::size_t at = line.find('<');
    at = line.find(' ', at);
    while (at != std::string::npos) {
        const auto eq = line.find("=\"", at);
        if (eq == std::string::npos)
            break;
        const auto start = line.find_first_not_of(' ', at);
        const auto end = line.find('"', eq + 2);
        attributes.push_back(line.substr(start, eq - start) + "=" + line.substr(eq + 2, end - eq - 2));
        at = end + 1;
    }
    std::sort(attributes.begin(), attributes.end());
    return attributes;
}

void ReadTerrestrial(const fs::path& file, TReceiverView& v)
{
    auto joined = [](const std::vector<std::string>& parts) {
        std::string s;
        for (const auto& p : parts)
            s += p + " ";
        return s;
    };
    bool comment = false; // the receivers' lists explain their format in one
    for (const auto& line : Lines(file)) {
        if (line.find("<!--") != std::string::npos)
            comment = true;
        const bool ends = line.find("-->") != std::string::npos;
        if (comment) {
            comment = !ends;
            continue;
        }
        if (line.find("<terrestrial ") != std::string::npos)
            v.terrestrial.push_back({joined(AllAttributes(line))});
        else if (line.find("<transponder ") != std::string::npos && !v.terrestrial.empty())
            v.terrestrial.back().push_back(joined(AllAttributes(line)));
    }
}

std::string Attribute(const std::string& line, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const auto at = line.find(key);
    if (at == std::string::npos)
        return {};
    const auto from = at + key.size();
    return line.substr(from, line.find('"', from) - from);
}

void ReadSatellites(const fs::path& file, TReceiverView& v)
{
    std::vector<std::string>* sat = nullptr;
    for (const auto& line : Lines(file)) {
        if (line.find("<sat ") != std::string::npos) {
            sat = &v.satellites[Num(Attribute(line, "position"), 10)];
            *sat = {Attribute(line, "name"), Attribute(line, "flags")};
        } else if (line.find("<transponder ") != std::string::npos && sat) {
            std::string tp;
            std::string pol = Attribute(line, "polarization");
            pol = pol == "L" ? "2" : pol == "R" ? "3" : pol;
            tp += Attribute(line, "frequency") + "/" + Attribute(line, "symbol_rate") + "/" + pol + "/" +
                  Attribute(line, "fec_inner");
            const std::pair<const char*, const char*> optional[] = {
                {"inversion", "2"}, {"modulation", "1"}, {"system", "0"}, {"pilot", "2"}, {"rolloff", "0"},
                {"is_id", "-1"}, {"pls_code", "0"}, {"pls_mode", "0"}, {"t2mi_plp_id", "-1"}};
            for (const auto& [name, fallback] : optional) {
                const std::string value = Attribute(line, name);
                tp += std::string("/") + (value.empty() ? fallback : value);
            }
            sat->push_back(tp);
        }
    }
}

bool IsHex(const std::string& s)
{
    return !s.empty() && s.size() <= 8 && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// A lock line as the receiver holds its reference. A line naming a bouquet
// of the lists names it by list and place ("<tv 2>"), as the save renames
// the files; the id of the Enigma 1 form goes with the file name.
std::string LockReference(const std::string& line, const std::vector<fs::path>& tv,
                          const std::vector<fs::path>& radio)
{
    auto f = Split(line, ':');
    // Any line holding FROM BOUQUET locks the bouquet it names, whatever
    // its flags (the receiver's own protect command writes 0).
    if (f.size() > 10 && (f[1] == "7" || line.find("FROM BOUQUET") != std::string::npos)) {
        const std::string file = Upper(BouquetFile(line));
        for (const auto* list : {&tv, &radio})
            for (std::size_t i = 0; i < list->size(); ++i)
                if (Upper((*list)[i].filename().string()) == file) {
                    const std::string place = std::string(list == &tv ? "<tv " : "<radio ") +
                                              std::to_string(i + 1) + ">";
                    const auto at = Upper(f[10]).find(file);
                    f[10].replace(at, file.size(), place);
                    if (f[0] == "4097")
                        f[3] = place;
                }
    }
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i)
        out += (i < 10 && IsHex(f[i]) ? std::to_string(Num(f[i], i < 2 ? 10 : 16)) : f[i]) + ":";
    return out;
}

// An Enigma 1 receiver skips the first line of its list (the header).
std::vector<std::string> ReadLocks(const fs::path& dir, const std::string& name, const std::vector<fs::path>& tv,
                                   const std::vector<fs::path>& radio, bool header = false)
{
    std::vector<std::string> refs;
    const fs::path file = FileNoCase(dir, name);
    if (file.empty())
        return refs;
    auto lines = Lines(file);
    if (header && !lines.empty())
        lines.erase(lines.begin());
    for (const auto& line : lines)
        if (!line.empty())
            refs.push_back(LockReference(line, tv, radio));
    std::sort(refs.begin(), refs.end());
    return refs;
}

TReceiverView ReadAsReceiver(const fs::path& dir)
{
    TReceiverView v;
    // Enigma 1 names its files otherwise and has one lock list.
    const bool enigma1 = FileNoCase(dir, "lamedb").empty();
    const std::string tvList = enigma1 ? "userbouquets.tv.epl" : "bouquets.tv";
    const std::string radioList = enigma1 ? "userbouquets.radio.epl" : "bouquets.radio";
    ReadLamedb(dir / (enigma1 ? "services" : "lamedb"), v);
    v.tv = ReadList(dir, tvList);
    v.radio = ReadList(dir, radioList);
    const auto tvFiles = ListFiles(dir, tvList);
    const auto radioFiles = ListFiles(dir, radioList);
    if (enigma1) {
        v.black = ReadLocks(dir, "services.locked", tvFiles, radioFiles, true);
    } else {
        v.black = ReadLocks(dir, "blacklist", tvFiles, radioFiles);
        v.white = ReadLocks(dir, "whitelist", tvFiles, radioFiles);
    }
    if (const fs::path sat = FileNoCase(dir, "satellites.xml"); !sat.empty())
        ReadSatellites(sat, v);
    if (const fs::path ter = FileNoCase(dir, "terrestrial.xml"); !ter.empty())
        ReadTerrestrial(ter, v);
    return v;
}

class ReceiverView : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { ResetModel(); }
    void TearDown() override { ClearModel(); }
    ScratchDir tmp;
};

} // namespace

TEST_P(ReceiverView, LoadAndSaveChangesNothingTheReceiverReads)
{
    const fs::path in = tmp / "in";
    // The real sets hold no terrestrial.xml and empty lock lists; the
    // fixtures have them in the receivers' shapes. After a "+" comes a
    // fixture whose files are laid over the set: lock lists in the forms
    // receivers write, services that differ only in type, the services file
    // a set of bouquets lacks.
    const std::string fixture = "fixture:";
    std::string set = GetParam();
    std::string over;
    if (const auto plus = set.find('+'); plus != std::string::npos) {
        over = set.substr(plus + 1);
        set.erase(plus);
    }
    CopyTree(set.starts_with(fixture) ? Fixture(set.substr(fixture.size())) : RealSet(set), in);
    if (!over.empty())
        CopyTree(Fixture(over), in);
    const TReceiverView before = ReadAsReceiver(in);
    ASSERT_FALSE(before.services.empty());

    TRecordingUi ui;
    ASSERT_TRUE(LoadFolder(in));
    const fs::path out = tmp / "out";
    fs::create_directories(out);
    ASSERT_TRUE(SaveFolder(out, LoadedSet.EnigmaVersion));
    const TReceiverView after = ReadAsReceiver(out);

    EXPECT_EQ(after.transponders, before.transponders);
    EXPECT_EQ(after.services, before.services);
    ASSERT_EQ(after.tv.size(), before.tv.size());
    for (std::size_t i = 0; i < before.tv.size(); ++i)
        EXPECT_EQ(after.tv[i], before.tv[i]) << "TV bouquet " << i;
    ASSERT_EQ(after.radio.size(), before.radio.size());
    for (std::size_t i = 0; i < before.radio.size(); ++i)
        EXPECT_EQ(after.radio[i], before.radio[i]) << "radio bouquet " << i;
    EXPECT_EQ(after.black, before.black);
    EXPECT_EQ(after.white, before.white);
    EXPECT_EQ(after.satellites, before.satellites);
    ASSERT_EQ(after.terrestrial.size(), before.terrestrial.size());
    for (std::size_t i = 0; i < before.terrestrial.size(); ++i) {
        ASSERT_EQ(after.terrestrial[i].size(), before.terrestrial[i].size()) << "location " << i;
        for (std::size_t c = 0; c < before.terrestrial[i].size(); ++c)
            EXPECT_EQ(after.terrestrial[i][c], before.terrestrial[i][c])
                << "location " << i << (c ? ", channel " + std::to_string(c) : std::string(" itself"));
    }

    // Saved over itself, the folder reads the same as well.
    ResetModel();
    ASSERT_TRUE(LoadFolder(in));
    ASSERT_TRUE(SaveFolder(in, LoadedSet.EnigmaVersion));
    EXPECT_TRUE(ReadAsReceiver(in) == before);
}

// The Enigma 1 set holds bouquet files only: it gets a services file that
// has a few of their services, a providers file and a lock list.
INSTANTIATE_TEST_SUITE_P(Real, ReceiverView,
                         ::testing::Values("enigma2-v4-multisat", "enigma2-v4-astra-bouquets",
                                           "fixture:shipped-lists", "fixture:shipped-lists+locks-by-type",
                                           "enigma1-bouquets+enigma1-locks"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-' || c == ':' || c == '+')
                                     c = '_';
                             return name;
                         });
