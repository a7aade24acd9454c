// Real Enigma 2 settings published by their authors load completely and
// survive a save and reload.

#include "SettingsTestUtil.h"

#include "settings/ServicesFile.h"
#include "settings/TextFile.h"

using namespace cftest;

namespace {

// One published set: its folder under the real sets and the transponder and service counts it must
// load.
struct RealSetCase {
    const char* folder;
    std::size_t transponders;
    std::size_t services;
};

// Lets the test output name a parameter by its folder.
void PrintTo(const RealSetCase& c, std::ostream* os) { *os << c.folder; }

// The name lines of the services section, read independently of the reader.
std::vector<std::string> NameLines(const std::string& path)
{
    TTextFile f(path);
    std::vector<std::string> names;
    // Skips every line up to and including the "services" header.
    while (!f.Eof() && f.ReadLine() != "services") {
    }
    // Each service takes three lines (reference, name, data); a reference line "end" closes the
    // section.
    while (!f.Eof()) {
        if (f.ReadLine() == "end")
            break;
        names.emplace_back(f.ReadLine());
        // The data line is read only to step past it.
        f.ReadLine();
    }
    return names;
}

class RealSets : public ModelTest, public ::testing::WithParamInterface<RealSetCase> {};

} // namespace

TEST_P(RealSets, LoadCompletelyAndSurviveSaveAndReload)
{
    const RealSetCase set = GetParam();
    cftest::ScratchDir dir;
    // Works on a copy, so that checking "loading never writes" cannot change the published files.
    CopyTree(RealSet(set.folder), dir / "in");
    const std::string in = (dir / "in" / "lamedb").string();
    const std::string original = ReadBytes(in);

    // Transponders are loaded before services, as in every test here, since a service refers to
    // them by TpIndex.
    LoadTp(LoadedSet, in);
    LoadChannel(LoadedSet, true, in);
    EXPECT_EQ(LoadedSet.EnigmaVersion, 4);
    EXPECT_EQ(LoadedSet.ErrorReport, "");
    EXPECT_EQ(LoadedSet.Transponders.size(), set.transponders);
    ASSERT_EQ(LoadedSet.Services.size(), set.services);
    EXPECT_EQ(ReadBytes(in), original) << "loading never writes";

    // Every name exactly as in the file (UTF-8, non-Latin included).
    const auto names = NameLines(in);
    ASSERT_EQ(names.size(), LoadedSet.Services.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(LoadedSet.Services[i].Name, names[i].empty() ? "." : names[i]) << i;

    // Copies of what was loaded, to compare with what the saved file reads back as.
    const ARR_ENIG_TP tps = LoadedSet.Transponders;
    const ARR_ENIG_CH chs = LoadedSet.Services;
    Session.TheSaveDir = (dir / "out").string();
    std::filesystem::create_directories(Session.TheSaveDir);
    SaveService(LoadedSet, Session.TheSaveDir, SaveProfileType());
    // Emptied so the reload's comparison sees only what came from the saved file.
    LoadedSet.Transponders.clear();
    LoadedSet.Services.clear();
    const std::string out = (dir / "out" / "lamedb").string();
    LoadTp(LoadedSet, out);
    LoadChannel(LoadedSet, true, out);
    EXPECT_EQ(LoadedSet.ErrorReport, "");
    EXPECT_TRUE(LoadedSet.Transponders == tps);
    EXPECT_TRUE(LoadedSet.Services == chs);
    // The per-element pass names the index of the first difference; the bound keeps it inside both
    // vectors when the sizes differ.
    for (std::size_t i = 0; i < std::min(tps.size(), LoadedSet.Transponders.size()); ++i)
        ASSERT_EQ(LoadedSet.Transponders[i], tps[i]) << i;
    for (std::size_t i = 0; i < std::min(chs.size(), LoadedSet.Services.size()); ++i)
        ASSERT_EQ(LoadedSet.Services[i], chs[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Real, RealSets,
                         ::testing::Values(RealSetCase{"enigma2-v4-multisat", 316, 5015},
                                           RealSetCase{"enigma2-v4-astra-bouquets", 250, 4253}),
                         [](const auto& info) {
                             // Hyphens become underscores, because test names allow only letters,
                             // digits and underscores: "enigma2-v4-multisat" becomes
                             // "enigma2_v4_multisat".
                             std::string n = info.param.folder;
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

TEST_F(ModelTest, MultisatServicesCarryKeyNameProviderPidsAndFlags)
{
    const std::string in = (RealSet("enigma2-v4-multisat") / "lamedb").string();
    LoadTp(LoadedSet, in);
    LoadChannel(LoadedSet, true, in);

    // First service: 0ede:011a0000:07d1:0002:25:0 / MTV Live HD /
    // p:BSkyB,c:000202,c:030202,c:040296,c:050001
    const TY_ENIG_CH& mtv = LoadedSet.Services[0];
    // The key is the first five reference fields upper-cased and joined without separators; the
    // final ":0" is not part of it.
    EXPECT_EQ(mtv.Key, "0EDE011A000007D1000225");
    EXPECT_EQ(mtv.Name, "MTV Live HD");
    EXPECT_EQ(mtv.Provider, "BSkyB");
    // In "c:030202" the first two digits pick the slot (3) and the rest is the PID; "c:050001" has
    // no slot among the five.
    EXPECT_EQ(mtv.Pids, (decltype(TY_ENIG_CH::Pids){"0202", "", "", "0202", "0296"}));
    EXPECT_EQ(mtv.Flags, 0);
    EXPECT_EQ(mtv.Number, 200);
    const TY_ENIG_TP& tp = LoadedSet.Transponders[static_cast<std::size_t>(mtv.TpIndex)];
    EXPECT_EQ(tp.Frequency, "11719000");
    EXPECT_EQ(tp.SymbolRate, "29500000");
    // The namespace's upper half, 0x011A = 282 tenths of a degree, gives 028.2E.
    EXPECT_EQ(tp.Position, "028.2E");
    EXPECT_EQ(tp.System, 1);

    std::int32_t number = 0;
    // A result of 0 is taken as found, and number then holds the service's number.
    ASSERT_EQ(FindServiceByKey("746C00C0000003F000011", LoadedSet.Services, number), 0);
    const TY_ENIG_CH& accion = LoadedSet.Services[static_cast<std::size_t>(FindServiceIndexById(number))];
    EXPECT_EQ(accion.Name, "C+ ACCI\xC3\x93N");
    EXPECT_EQ(accion.Provider, "CPC1");
    EXPECT_EQ(LoadedSet.Transponders[static_cast<std::size_t>(accion.TpIndex)].Position, "019.2E");
    // Numbers start at 200, one per service, so the counter is the next free number.
    EXPECT_EQ(LoadedSet.ServiceCounter, 200 + 5015);
}

TEST_F(ModelTest, AstraServicesCarryCyrillicNamesCaIdsAndFlags)
{
    const std::string in = (RealSet("enigma2-v4-astra-bouquets") / "lamedb").string();
    LoadTp(LoadedSet, in);
    LoadChannel(LoadedSet, true, in);

    // 0109:0082316e:25e4:00d5:1:0:0 / България 24 / p:VIVACOM,C:0000,f:40
    std::int32_t number = 0;
    ASSERT_EQ(FindServiceByKey("01090082316E25E400D51", LoadedSet.Services, number), 0);
    const TY_ENIG_CH& bg = LoadedSet.Services[static_cast<std::size_t>(FindServiceIndexById(number))];
    EXPECT_EQ(bg.Name, "\xD0\x91\xD1\x8A\xD0\xBB\xD0\xB3\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F 24");
    EXPECT_EQ(bg.Provider, "VIVACOM");
    // The "f:" value is read as hex, so f:40 is 0x40.
    EXPECT_EQ(bg.Flags, 0x40);
    // Only a lower-case "c:" is a PID; "C:0000" is kept as extra data.
    EXPECT_EQ(bg.ExtraData, ARR_OF_STRING{"C:0000"});
    const TY_ENIG_TP& tp = LoadedSet.Transponders[static_cast<std::size_t>(bg.TpIndex)];
    EXPECT_EQ(tp.Frequency, "12654100");
    EXPECT_EQ(tp.Position, "013.0E");
    EXPECT_EQ(tp.Pilot, 2);

    // 1426:011a2f74:07e7:0002:1:0:0 / RTÉ2+1 / p:BSkyB,C:0000,f:40
    ASSERT_EQ(FindServiceByKey("1426011A2F7407E700021", LoadedSet.Services, number), 0);
    // The literal is split so that the "2" after "\xC3\x89" is not read as another hex digit of
    // the escape.
    EXPECT_EQ(LoadedSet.Services[static_cast<std::size_t>(FindServiceIndexById(number))].Name, "RT\xC3\x89" "2+1");
}
