// Transponder and service lines in the forms a receiver's scan takes: fewer
// fields than usual, more, and text where a number should be. Each is
// loaded, saved and read again as the receiver reads it (its own scan
// formats, run here with sscanf), and the editor shows what the receiver
// reads.

#include "SettingsTestUtil.h"

#include "settings/ServicesFile.h"

#include <climits>
#include <map>
#include <cstdio>
#include <vector>

using namespace cftest;

namespace {

constexpr int NotKnown = INT_MIN; // a field the receiver leaves unset

// What the receiver takes from a transponder's data line (with its tab):
// the kind at [1], numbers from [3] on by the format of the kind and the
// version; a field it does not reach keeps its default.
std::vector<int> ReceiverReadsTransponder(const std::string& line, int version)
{
    const char kind = line.size() > 1 ? line[1] : '?';
    const char* p = line.size() > 3 ? line.c_str() + 3 : "";
    std::vector<int> v;
    if (kind == 's') {
        // frequency .. inversion have no default; then flags, system,
        // modulation (QPSK), roll-off, pilot (unknown), stream id (none),
        // PLS code, PLS mode (gold), T2-MI PLP (none), T2-MI PID.
        v = {NotKnown, NotKnown, NotKnown, NotKnown, NotKnown, NotKnown, 0, 0, 1, 0, 2, -1, 1, 1, -1, 4096};
        if (version == 3)
            std::sscanf(p, "%d:%d:%d:%d:%d:%d:%d:%d:%d:%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[7],
                        &v[8], &v[9], &v[10]);
        else
            std::sscanf(p, "%d:%d:%d:%d:%d:%d:%d:%d:%d:%d:%d:%d:%d:%d:%d:%d", &v[0], &v[1], &v[2], &v[3], &v[4],
                        &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15]);
    } else if (kind == 'c') {
        // frequency, symbol rate; inversion (unknown), modulation (auto),
        // inner FEC (auto), flags, system (annex A).
        v = {NotKnown, NotKnown, 2, 0, 0, 0, 0};
        std::sscanf(p, "%d:%d:%d:%d:%d:%d:%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    } else if (kind == 't') {
        // frequency .. inversion have no default; flags, system, PLP id.
        v = {NotKnown, NotKnown, NotKnown, NotKnown, NotKnown, NotKnown, NotKnown, NotKnown, NotKnown, 0, 0, 0};
        std::sscanf(p, "%d:%d:%d:%d:%d:%d:%d:%d:%d:%d:%d:%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7],
                    &v[8], &v[9], &v[10], &v[11]);
    }
    return v;
}

// The data line of the first transponder of a services file's text.
std::string FirstDataLine(const std::string& text)
{
    const std::size_t key = text.find("transponders\n") + 13;
    const std::size_t from = text.find('\n', key) + 1;
    return text.substr(from, text.find('\n', from) - from);
}

// What the receiver takes from a service's reference line: the key and the
// type, and whether it reads the service at all (a number after the type).
struct TServiceReading {
    int sid = -1, ns = 0, tsid = -1, onid = -1, type = -1;
    bool read = false;
    bool operator==(const TServiceReading&) const = default;
};
TServiceReading ReceiverReadsService(const std::string& line)
{
    TServiceReading r;
    int number = -1;
    std::sscanf(line.c_str(), "%x:%x:%x:%x:%d:%d", &r.sid, &r.ns, &r.tsid, &r.onid, &r.type, &number);
    r.read = number != -1;
    return r;
}

// The flags and cached values the receiver takes from a service's data
// line: fields tagged "x:" one after another, as long as they are so.
struct TDataReading {
    std::string provider;
    int flags = 0;
    std::map<int, int> cache; // by id: a later one replaces an earlier one
    bool operator==(const TDataReading&) const = default;
};
TDataReading ReceiverReadsData(std::string str)
{
    TDataReading r;
    while (str.size() > 1 && str[1] == ':') {
        const std::size_t c = str.find(',');
        const char tag = str[0];
        const std::string v = c == std::string::npos ? str.substr(2) : str.substr(2, c - 2);
        str = c == std::string::npos ? std::string() : str.substr(c + 1);
        if (tag == 'p') {
            r.provider = v;
        } else if (tag == 'f') {
            std::sscanf(v.c_str(), "%x", &r.flags);
        } else if (tag == 'c') {
            int cid = 0, val = 0;
            if (std::sscanf(v.c_str(), "%02d%x", &cid, &val) == 2)
                r.cache[cid] = val;
        }
    }
    return r;
}

class ReceiverScan : public ModelTest {
protected:
    std::string LoadAndSave(const std::string& text)
    {
        const std::string path = (dir_ / "lamedb").string();
        WriteBytes(path, text);
        LoadTp(LoadedSet, path);
        LoadChannel(LoadedSet, true, path);
        return Save();
    }
    std::string Save()
    {
        const auto out = dir_ / "out";
        std::filesystem::create_directories(out);
        SaveService(LoadedSet, out.string(), 0);
        return ReadBytes(out / "lamedb");
    }
    cftest::ScratchDir dir_;
};

std::string Set(int version, const std::string& key, const std::string& data, const std::string& ref = "")
{
    const std::string sid = "0001";
    return "eDVB services /" + std::to_string(version) + "/\ntransponders\n" + key + "\n" + data + "\n/\nend\n" +
           "services\n" + (ref.empty() ? sid + ":" + key + ":1:0" : ref) + "\nName\np:P\nend\n";
}

} // namespace

TEST_F(ReceiverScan, TransponderLinesAreReadAsTheReceiverReadsThemAndKeptWhereItStops)
{
    struct Case {
        int version;
        std::string key, line;
        // What the editor shows, worked out from the receiver's scan: the
        // first six fields (texts), the inversion, the extras read.
        std::string frequency, symbolRate, polarisation, fec, position, positionField;
        int inversion, extrasRead;
        bool kept; // the scan stops before the line's end: the line goes back as read
    };
    const Case cases[] = {
        // Cable: frequency, symbol rate, inversion, modulation, inner FEC,
        // flags, system. The scan stops at "d": the flags keep their 0.
        {4, "ffff0000:0097:270f", "\tc 466000:6900000:2:5:0:d", "466000", "6900000", "2", "5", "Cable", "0", 0, 0,
         true},
        // Fewer: modulation and inner FEC stay auto (0).
        {4, "ffff0000:0098:270f", "\tc 466000:6900000:2", "466000", "6900000", "2", "0", "Cable", "0", 0, 0, true},
        // More: flags and system read, what follows passed over, kept.
        {4, "ffff0000:0099:270f", "\tc 466000:6900000:2:5:0:0:1:7:9", "466000", "6900000", "2", "5", "Cable", "0",
         0, 3, false},
        // A word for the symbol rate: only the frequency is read.
        {3, "ffff0000:009a:270f", "\tc 466000:auto:2:5:0:0", "466000", "", "2", "0", "Cable", "0", 0, 0, true},
        // Satellite, lamedb 4: stream id, PLS code and mode after the five
        // extras the editor shows.
        {4, "00c00000:0001:0001", "\ts 11778000:27500000:1:3:192:2:0:1:2:0:2:-1:0:1", "11778000", "27500000", "1",
         "3", "019.2E", "", 2, 5, false},
        // Fewer: no position nor inversion (the receiver has none for them).
        {4, "00c00000:0002:0001", "\ts 11778000:27500000:1:3", "11778000", "27500000", "1", "3", "000.0E", "", 0, 0,
         true},
        // A word among the extras: flags and system read, the rest defaults.
        {4, "00c00000:0003:0001", "\ts 11778000:27500000:1:3:192:2:0:1:x:0", "11778000", "27500000", "1", "3",
         "019.2E", "", 2, 2, true},
        // A number run on into a letter: the inversion read, nothing after.
        {4, "00c00000:0004:0001", "\ts 11778000:27500000:1:3:-300:2x:0:1", "11778000", "27500000", "1", "3",
         "030.0W", "", 2, 0, true},
        // lamedb 3 with its pilot and one field more: read as they stand.
        {3, "00c00000:0005:0001", "\ts 11778000:27500000:1:3:192:2:1:2:0:2:77", "11778000", "27500000", "1", "3",
         "019.2E", "", 2, 3, false},
        // An empty field: the scan stops there.
        {4, "00c00000:0006:0001", "\ts 11778000:27500000:1::192:2:", "11778000", "27500000", "1", "", "000.0E", "",
         0, 0, true},
        // A position too long for the receiver's number: the scan stops
        // there (what it makes of the digits is its own).
        {4, "00c00000:0007:0001", "\ts 11778000:27500000:1:3:2822000000:2:0", "11778000", "27500000", "1", "3",
         "000.0E", "", 0, 0, true},
        // Terrestrial: frequency, bandwidth, code rates HP and LP,
        // modulation, transmission mode, guard interval, hierarchy,
        // inversion, flags, system, PLP id.
        {4, "eeee0000:0001:0001", "\tt 474000000:0:5:5:3:1:4:4:2:0:1:0", "474000000", "0", "5", "5", "Terrestrial",
         "3", 1, 5, false},
        {4, "eeee0000:0002:0001", "\tt 474000000:0:5", "474000000", "0", "5", "", "Terrestrial", "", 0, 0, true},
        {4, "eeee0000:0003:0001", "\tt 474000000:0:5:5:3:1:4:4:auto:0", "474000000", "0", "5", "5", "Terrestrial",
         "3", 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ClearModel();
        SetEnigmaVer(c.version);
        const std::string saved = LoadAndSave(Set(c.version, c.key, c.line));
        EXPECT_EQ(LoadedSet.ErrorReport, "");
        ASSERT_EQ(LoadedSet.Transponders.size(), 1u);
        ASSERT_EQ(LoadedSet.Services.size(), 1u); // its service comes with it
        const TY_ENIG_TP& tp = LoadedSet.Transponders[0];
        EXPECT_EQ(tp.Frequency, c.frequency);
        EXPECT_EQ(tp.SymbolRate, c.symbolRate);
        EXPECT_EQ(tp.Polarisation, c.polarisation);
        EXPECT_EQ(tp.Fec, c.fec);
        EXPECT_EQ(tp.Position, c.position);
        EXPECT_EQ(tp.PositionField, c.positionField);
        EXPECT_EQ(tp.Inversion, c.inversion);
        EXPECT_EQ(tp.ExtrasRead, c.extrasRead);
        EXPECT_EQ(!tp.KeptLine.empty(), c.kept);
        // The receiver reads from the saved line what it read before; a
        // line it stopped in goes back byte for byte.
        const std::string written = FirstDataLine(saved);
        EXPECT_EQ(ReceiverReadsTransponder(written, c.version), ReceiverReadsTransponder(c.line, c.version));
        if (c.kept) {
            EXPECT_EQ(written, c.line);
        }
    }
}

TEST_F(ReceiverScan, AnEditedTransponderOfAKeptLineIsWrittenWithTheEditAndWhatTheReceiverRead)
{
    SetEnigmaVer(4);
    LoadAndSave(Set(4, "ffff0000:0097:270f", "\tc 466000:6900000:2:5:0:d"));
    ASSERT_EQ(LoadedSet.Transponders.size(), 1u);
    LoadedSet.Transponders[0].Frequency = "474000";
    const std::string written = FirstDataLine(Save());
    std::vector<int> expected = ReceiverReadsTransponder("\tc 466000:6900000:2:5:0:d", 4);
    expected[0] = 474000;
    EXPECT_EQ(ReceiverReadsTransponder(written, 4), expected) << written;
}

TEST_F(ReceiverScan, ServiceLinesAreReadAsTheReceiverReadsThem)
{
    const std::string key = "00C00000:0001:0001";
    struct Case {
        std::string ref, data;
        int type;       // as the editor shows it
        bool kept;      // the reference line goes back as read
    };
    const Case cases[] = {
        {"0001:00C00000:0001:0001:1:0", "p:P", 1, false},
        // More fields after the number: passed over by the receiver, kept.
        {"0001:00C00000:0001:0001:1:0:extra:9", "p:P", 1, true},
        // No number, or text for it: the receiver leaves the service out,
        // and goes on doing so after a save.
        {"0001:00C00000:0001:0001:1", "p:P", 1, true},
        {"0001:00C00000:0001:0001:1:x", "p:P", 1, true},
        {"0001:00C00000:0001:0001:25x:0", "p:P", 25, true},
        // A type after a blank is a number to the receiver.
        {"0001:00C00000:0001:0001: 25:0", "p:P", 25, false},
        // Flags of other text: the receiver reads the digits they begin with.
        {"0001:00C00000:0001:0001:1:0", "p:P,f:1z", 1, false},
        // A PID of more than four digits: read whole.
        {"0001:00C00000:0001:0001:1:0", "p:P,c:0012345,c:010044", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref + " / " + c.data);
        ClearModel();
        SetEnigmaVer(4);
        const std::string text = "eDVB services /4/\ntransponders\n" + key +
                                 "\n\ts 11778000:27500000:1:3:192:2:0\n/\nend\nservices\n" + c.ref + "\nName\n" +
                                 c.data + "\nend\n";
        const std::string saved = LoadAndSave(text);
        EXPECT_EQ(LoadedSet.ErrorReport, "");
        ASSERT_EQ(LoadedSet.Services.size(), 1u);
        EXPECT_EQ(LoadedSet.Services[0].ServiceType, c.type);
        const std::size_t at = saved.find("services\n") + 9;
        const std::size_t nameAt = saved.find('\n', at) + 1;
        const std::size_t dataAt = saved.find('\n', nameAt) + 1;
        const std::string ref = saved.substr(at, nameAt - 1 - at);
        const std::string data = saved.substr(dataAt, saved.find('\n', dataAt) - dataAt);
        EXPECT_EQ(ReceiverReadsService(ref), ReceiverReadsService(c.ref)) << ref;
        EXPECT_EQ(ReceiverReadsData(data), ReceiverReadsData(c.data)) << data;
        if (c.kept) {
            EXPECT_EQ(ref, c.ref);
        }
    }
}
