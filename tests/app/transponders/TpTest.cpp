// The transponder editor on a real set: the namespace and key of a stored
// transponder, the checks that keep a record whole, insert, cancel and
// delete, and the Tp button's round trip through the main window.

#include "app/DialogFixture.h"

#include "app/options/Configuration.h"
#include "app/dialog_parts/DialogBuild.h"
#include "app/dialog_parts/DialogFields.h"
#include "app/editing/ServiceCommands.h"
#include "app/transponders/TpChanges.h"
#include "app/transponders/TransponderEdit.h"
#include "app/transponders/Unit_Tp.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfLabel.h"
#include "controls/CfPanel.h"
#include "controls_panels/SyntheticInput.h"
#include "settings/Fields.h"

#include <set>
#include <variant>

namespace fs = std::filesystem;
using namespace cf;
using cftest::DialogFixture;

namespace {

TEST(TransponderEdit, PositionsTakeTheSixCharacterForm)
{
    // Accepted texts come back zero-padded to three integer digits with an upper-case hemisphere,
    // e.g. "0.8W" to "000.8W". An empty optional means the text is refused: over 180.0, a comma,
    // no hemisphere, two decimals, a word, or a non-digit.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"19.2E", "019.2E"}, {"019.2E", "019.2E"}, {"30.0w", "030.0W"}, {"0.8W", "000.8W"},
        {"180.0E", "180.0E"}, {"180.1E", {}},      {"19,2E", {}},       {"19.2", {}},
        {"Terrestrial", {}}, {"19.25E", {}},       {"", {}},            {"x9.2E", {}}};
    for (const auto& [text, form] : cases)
        EXPECT_EQ(NormalizePosition(text), form) << text;
    // East counts as positive tenths and west as negative, so "030.0W" is -300.
    EXPECT_EQ(PositionTenths("019.2E"), 192);
    EXPECT_EQ(PositionTenths("030.0W"), -300);
    // For west, the namespace position is 3600 minus the tenths (3600 - 300 = 3300); for east, it
    // is the tenths themselves (192).
    EXPECT_EQ(NamespacePosition("030.0W"), "3300");
    EXPECT_EQ(NamespacePosition("019.2E"), "192");
}

TEST(TransponderEdit, FecChoicesFollowTheVersion)
{
    // Versions 2 and 5 give the short list of seven FEC choices; 3 and 4 give the eleven that add
    // 3/5, 4/5, 8/9 and 9/10.
    EXPECT_EQ(FecItems(2), (std::vector<std::string>{"Auto", "1/2", "2/3", "3/4", "5/6", "7/8", "None"}));
    EXPECT_EQ(FecItems(5).size(), 7u);
    EXPECT_EQ(FecItems(3), (std::vector<std::string>{"Auto", "1/2", "2/3", "3/4", "3/5", "4/5", "5/6", "7/8",
                                                     "8/9", "9/10", "None"}));
    EXPECT_EQ(FecItems(4).size(), 11u);
}

TEST(TransponderEdit, SatelliteChoicesMergeTheXmlNames)
{
    ClearModel();
    TY_ENIG_SAT astra;
    astra.Name = "Astra 1";
    astra.PositionText = "019.2E";
    TY_ENIG_SAT thor;
    thor.Name = "Thor";
    thor.PositionText = "000.8W";
    LoadedSet.Satellites = {astra, thor};
    // The " All " entry is dropped. A listed position that matches a known satellite gets " --> "
    // and its name. Positions with no satellite stay bare. Satellites whose position is not listed
    // are added at the end as "position name".
    EXPECT_EQ(TpSatItems({" All ", "019.2E", "013.0E", "Terrestrial"}, LoadedSet.Satellites),
              (std::vector<std::string>{"019.2E --> Astra 1", "013.0E", "Terrestrial", "000.8W Thor"}));
    ClearModel();
}

// A satellite transponder of 19.2E as the tests' sets hold it.
TY_ENIG_TP AstraTp()
{
    TY_ENIG_TP s;
    s.Kind = "S";
    s.Namespace = "00C00000";
    s.Tsid = "0441";
    s.Onid = "0001";
    // The transponder key is namespace, TSID and ONID joined; the services' keys build on it.
    s.Key = s.Namespace + s.Tsid + s.Onid;
    s.Frequency = "11778000";
    s.SymbolRate = "27500000";
    s.Polarisation = "1";
    s.Fec = "3";
    s.Position = "019.2E";
    return s;
}

// One transponder of each kind and two services on the satellite one.
class TpStore : public ::testing::Test {
protected:
    // Builds three transponders on one TSID and ONID: satellite, cable and terrestrial, each with
    // its own namespace. The two services both sit on the satellite one at index 0.
    void SetUp() override
    {
        ClearModel();
        TY_ENIG_TP s = AstraTp();
        // The cable one starts as a copy of the satellite one, and the terrestrial one as a copy
        // of the cable one, so only the listed fields differ.
        TY_ENIG_TP c = s;
        c.Kind = "C";
        c.Namespace = "FFFF0000";
        c.Position = "Cable";
        c.SymbolRate = "6900000";
        c.Key = c.Namespace + c.Tsid + c.Onid;
        TY_ENIG_TP t = c;
        t.Kind = "T";
        t.Namespace = "EEEE0000";
        t.Position = "Terrestrial";
        t.Key = t.Namespace + t.Tsid + t.Onid;
        LoadedSet.Transponders = {s, c, t};
        for (int i = 0; i < 2; ++i) {
            TY_ENIG_CH ch;
            ch.Sid = i == 0 ? "0001" : "0002";
            ch.ServiceType = 1;
            ch.TpIndex = 0;
            ch.Number = 200 + i;
            // A service key is SID, then the transponder key, then the service type ("1").
            ch.Key = ch.Sid + s.Key + "1";
            LoadedSet.Services.push_back(ch);
        }
    }
    void TearDown() override { ClearModel(); }

    // Builds editor fields that pass every check, so each test changes only the one field it is
    // about. Polarisation, symbol rate and FEC are fixed.
    static TTpFields Fields(const std::string& sat, const std::string& tsid, const std::string& onid,
                            const std::string& frequency = "11778000")
    {
        TTpFields f;
        f.SatItem = sat;
        f.Polarisation = 1;
        f.Frequency = frequency;
        f.SymbolRate = "27500000";
        f.FecText = "3/4";
        f.Tsid = tsid;
        f.Onid = onid;
        return f;
    }
};

TEST_F(TpStore, NamespacesByKindAndPosition)
{
    struct Case {
        int tp;
        const char* sat;
        const char* tsid;
        const char* onid;
        bool decimal;
        const char* ns;
    };
    // 19.2E is 192 tenths, 0xC0, giving 00C00000. For 30.0W the expected FED4 equals -300 taken as
    // a 16-bit value. With ONID 0000, the low half comes from the frequency: 11778000 is 0xB3B7D0,
    // masked to B7D0, under 13.0E's 130 tenths (0x82). Cable and terrestrial keep FFFF0000 and
    // EEEE0000 whatever satellite text is given.
    const Case cases[] = {
        {0, "019.2E --> Astra", "0441", "0001", false, "00C00000"},
        {0, "019.2E --> Astra", "1089", "1", true, "00C00000"},  // decimal 1089 = 0x441
        {0, "030.0W Hispasat", "0441", "0001", false, "FED40000"},
        {0, "013.0E", "0000", "0000", false, "0082B7D0"},        // no network id: frequency & FFFF
        {1, "019.2E", "0441", "0001", false, "FFFF0000"},
        {2, "030.0W", "0441", "0001", false, "EEEE0000"},
    };
    for (const Case& c : cases) {
        // Each store changes the shared set, so the fixture's set is rebuilt before every case.
        SetUp();
        const auto r = StoreTransponder(LoadedSet, c.tp, Fields(c.sat, c.tsid, c.onid), c.decimal);
        ASSERT_TRUE(std::holds_alternative<TTpStored>(r)) << c.sat;
        EXPECT_EQ(LoadedSet.Transponders[c.tp].Namespace, c.ns) << c.sat << " " << c.tp;
        // The key must be rebuilt from the new namespace and the stored ids, not left as it was.
        EXPECT_EQ(LoadedSet.Transponders[c.tp].Key,
                  std::string(c.ns) + LoadedSet.Transponders[c.tp].Tsid + LoadedSet.Transponders[c.tp].Onid);
    }
    // After the loop, cable and terrestrial transponders still carry their own position words, not
    // the satellite text passed in.
    EXPECT_EQ(LoadedSet.Transponders[1].Position, "Cable");
    EXPECT_EQ(LoadedSet.Transponders[2].Position, "Terrestrial");
}

TEST_F(TpStore, HexIdsArePaddedAndTheServicesFollowTheNewKey)
{
    // Hex ids are padded to four upper-case digits: "1a" becomes "001A" and "2" becomes "0002".
    const auto r = StoreTransponder(LoadedSet, 0, Fields("019.2E", "1a", "2"), false);
    ASSERT_TRUE(std::holds_alternative<TTpStored>(r));
    EXPECT_EQ(LoadedSet.Transponders[0].Tsid, "001A");
    EXPECT_EQ(LoadedSet.Transponders[0].Onid, "0002");
    EXPECT_EQ(LoadedSet.Transponders[0].Key, "00C00000001A0002");
    // Every service on the transponder takes the new transponder key inside its own key, between
    // its SID and its type.
    EXPECT_EQ(LoadedSet.Services[0].Key, "000100C00000001A00021");
    EXPECT_EQ(LoadedSet.Services[1].Key, "000200C00000001A00021");
    // In these two stores, a change of ids alone reports no list change, while a new frequency
    // does.
    EXPECT_FALSE(std::get<TTpStored>(r).ListChanged);
    const auto moved = StoreTransponder(LoadedSet, 0, Fields("019.2E", "1a", "2", "12000000"), false);
    EXPECT_TRUE(std::get<TTpStored>(moved).ListChanged);
}

TEST_F(TpStore, ARefusedFieldStoresNothing)
{
    struct Case {
        TTpFields fields;
        TTpField field;
    };
    TTpFields badRate = Fields("019.2E", "0441", "0001");
    badRate.SymbolRate = "27.5";
    // Each case breaks one field and names the field the error must point at. Terrestrial is not a
    // satellite position, "27.5" is not a whole symbol rate, "10000" is five hex digits, and "-"
    // is not a digit.
    const Case cases[] = {{Fields("Terrestrial", "0441", "0001"), TTpField::Satellite},
                          {Fields("", "0441", "0001"), TTpField::Satellite},
                          {Fields("019.2E", "0441", "0001", "11778x"), TTpField::Frequency},
                          {Fields("019.2E", "0441", "0001", ""), TTpField::Frequency},
                          {badRate, TTpField::SymbolRate},
                          {Fields("019.2E", "", "0001"), TTpField::Tsid},
                          {Fields("019.2E", "0441", "10000"), TTpField::Onid},
                          {Fields("019.2E", "0441", "-"), TTpField::Onid},
                          // the key of the transponder below
                          {Fields("019.2E", "0442", "0001"), TTpField::Tsid}};
    // A second transponder with TSID 0442 makes the last case collide with an existing key, which
    // is refused on the TSID field.
    TY_ENIG_TP other = LoadedSet.Transponders[0];
    other.Tsid = "0442";
    other.Key = other.Namespace + other.Tsid + other.Onid;
    LoadedSet.Transponders.push_back(other);
    const ARR_ENIG_TP before = LoadedSet.Transponders;
    const ARR_ENIG_CH services = LoadedSet.Services;
    for (const Case& c : cases) {
        const auto r = StoreTransponder(LoadedSet, 0, c.fields, false);
        ASSERT_TRUE(std::holds_alternative<TTpError>(r));
        EXPECT_EQ(std::get<TTpError>(r).Field, c.field);
        // A refused store must leave transponders and services exactly as they were, not half
        // written.
        EXPECT_EQ(LoadedSet.Transponders, before);
        EXPECT_EQ(LoadedSet.Services, services);
    }
}

TEST_F(TpStore, DeletingATransponderMovesLaterServicesDown)
{
    // Moving the second service to the terrestrial transponder leaves only one service on
    // transponder 0, so the 1 expected from the delete matches that one service.
    LoadedSet.Services[1].TpIndex = 2;
    TY_ENIG_UB ub;
    ub.Name = "Fav";
    ub.Entries = {{"S", "200", ""}, {"S", "201", ""}};
    LoadedSet.TvBouquets = {ub};
    EXPECT_EQ(DeleteTransponder(LoadedSet, 0, true), 1u);
    ASSERT_EQ(LoadedSet.Transponders.size(), 2u);
    ASSERT_EQ(LoadedSet.Services.size(), 1u);
    EXPECT_EQ(LoadedSet.Services[0].Number, 201);
    // The service on the old index 2 drops to 1 because transponder 0 is gone.
    EXPECT_EQ(LoadedSet.Services[0].TpIndex, 1);
    EXPECT_EQ(LoadedSet.Transponders[1].Kind, "T");
    ASSERT_EQ(LoadedSet.TvBouquets[0].Entries.size(), 1u);
    // The deleted service's bouquet entry (number 200) goes too, and 201 stays.
    EXPECT_EQ(LoadedSet.TvBouquets[0].Entries[0][1], "201");
}

// The editor's work over what it is given: a store, a delete, an insert
// saved and an insert given up, then the changes applied to the set in the
// order they were made. The editor changes nothing of what it reads.
TEST_F(TpStore, ChangesMadeOverTheGivenSetComeBackInTheOrderMade)
{
    // A third service, numbered 202, on the terrestrial transponder: it must survive deleting the
    // satellite one and follow it down from index 2 to 0.
    TY_ENIG_CH onTerrestrial = LoadedSet.Services[0];
    onTerrestrial.Number = 202;
    onTerrestrial.Sid = "0003";
    onTerrestrial.TpIndex = 2;
    onTerrestrial.Key = "0003EEEE0000044100011";
    LoadedSet.Services.push_back(onTerrestrial);
    TY_ENIG_UB ub;
    ub.Name = "Fav";
    ub.Entries = {{"S", "200", ""}, {"S", "202", ""}, {"S", "201", ""}};
    ub.ServiceCount = 3;
    LoadedSet.TvBouquets = {ub};
    // A copy kept to prove the editor works only on its own copies until ApplyTpChanges.
    const TLoadedSet given = LoadedSet;

    TTpEdits edits(LoadedSet.Transponders, LoadedSet.Services);
    ASSERT_TRUE(std::holds_alternative<TTpStored>(edits.Store(0, Fields("019.2E", "1a", "2"), false)));
    edits.Delete(1); // the cable transponder, no services on it
    const std::int32_t inserted = edits.Insert();
    // After the cable one is deleted, two transponders remain, so the new one gets index 2.
    EXPECT_EQ(inserted, 2);
    ASSERT_TRUE(
        std::holds_alternative<TTpStored>(edits.Store(inserted, Fields("013.0E", "0003", "00FF", "10992000"), false)));
    // An insert already stored is kept by DropInserted; only an insert never stored is removed.
    edits.DropInserted(); // saved already: it stays
    EXPECT_EQ(edits.Insert(), 3);
    edits.DropInserted(); // given up: no trace

    // As the editor shows it now: three transponders, the services on the
    // first with its new key, the terrestrial one's moved one place down.
    const TTpEditedSet shown = edits.Preview();
    ASSERT_EQ(shown.Transponders.size(), 3u);
    // 13.0E is 130 tenths, 0x82; ONID 00FF is not zero, so the low half of the namespace is 0000.
    EXPECT_EQ(shown.Transponders[2].Key, "00820000000300FF");
    ASSERT_EQ(shown.Services.size(), 3u);
    EXPECT_EQ(shown.Services[0].Key, "000100C00000001A00021");
    // The terrestrial service was on index 2 and moves to 1 after the cable transponder's delete.
    EXPECT_EQ(shown.Services[2].TpIndex, 1);
    std::vector<std::int32_t> onFirst;
    edits.ForEachServiceOn(0, [&](const TY_ENIG_CH& s) { onFirst.push_back(s.Number); });
    EXPECT_EQ(onFirst, (std::vector<std::int32_t>{200, 201}));

    edits.Delete(0); // the satellite transponder with its two services
    EXPECT_TRUE(LoadedSet == given) << "the editor only reads what it is given";
    const std::vector<TTpChange> changes = edits.TakeChanges();
    // The given-up insert and the preview leave no change. The saved insert's store is recorded as
    // Append, so the four are store, delete, append, delete in the order made.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].Kind, TTpChange::TKind::Store);
    EXPECT_EQ(changes[1].Kind, TTpChange::TKind::Delete);
    EXPECT_EQ(changes[2].Kind, TTpChange::TKind::Append);
    EXPECT_EQ(changes[3].Kind, TTpChange::TKind::Delete);

    // Replaying the changes on the set: the satellite and cable transponders go, leaving
    // terrestrial then inserted. Only service 202 remains, now on index 0, and the bouquet keeps
    // only its entry.
    ApplyTpChanges(LoadedSet, changes);
    ASSERT_EQ(LoadedSet.Transponders.size(), 2u);
    EXPECT_EQ(LoadedSet.Transponders[0].Key, "EEEE000004410001");
    EXPECT_EQ(LoadedSet.Transponders[1].Key, "00820000000300FF");
    EXPECT_EQ(LoadedSet.Transponders[1].Position, "013.0E");
    EXPECT_EQ(LoadedSet.Transponders[1].Frequency, "10992000");
    ASSERT_EQ(LoadedSet.Services.size(), 1u);
    EXPECT_EQ(LoadedSet.Services[0].Number, 202);
    EXPECT_EQ(LoadedSet.Services[0].TpIndex, 0);
    EXPECT_EQ(LoadedSet.Services[0].Key, "0003EEEE0000044100011");
    ASSERT_EQ(LoadedSet.TvBouquets[0].Entries.size(), 1u);
    EXPECT_EQ(LoadedSet.TvBouquets[0].Entries[0][1], "202");
    EXPECT_TRUE(LoadedSet.Modified);
}

// Inserts given up and refused stores leave no change: the set, applied
// the editor's changes, is the set it was, not even marked as changed.
TEST_F(TpStore, NothingSavedLeavesTheSetAsItWas)
{
    const TLoadedSet given = LoadedSet;
    TTpEdits edits(LoadedSet.Transponders, LoadedSet.Services);
    edits.Insert();
    edits.DropInserted();
    const std::int32_t inserted = edits.Insert();
    // An empty satellite is refused, so the inserted record is never stored and its Delete records
    // nothing.
    EXPECT_TRUE(std::holds_alternative<TTpError>(edits.Store(inserted, Fields("", "0441", "0001"), false)));
    edits.Delete(inserted);
    // ONID 10000 is too wide, so this store on an existing transponder is refused too.
    EXPECT_TRUE(std::holds_alternative<TTpError>(edits.Store(0, Fields("019.2E", "0441", "10000"), false)));
    EXPECT_EQ(edits.Transponders(), given.Transponders);
    EXPECT_TRUE(edits.Changes().empty());
    ApplyTpChanges(LoadedSet, edits.TakeChanges());
    // With no change recorded, applying them must not even set Modified.
    EXPECT_TRUE(LoadedSet == given);
}

class TpDialog : public DialogFixture {
protected:
    // Form_Tp is the editor the main window's Tp button opens; it is valid only while the dialog
    // is up.
    TForm_Tp& t() { return *Form_Tp; }
    void SelectTp(std::int32_t index)
    {
        // Column 1 of the list holds the transponder's index, so the row is found by that text.
        dlg::SelectRow(*t().GV_Tp_List, dlg::FindRow(*t().GV_Tp_List, 1, std::to_string(index)));
    }
};

TEST_F(TpDialog, TheTpButtonEditsFrequencyAndTsidAndTheFilesCarryExactlyThat)
{
    // Ids are shown in hex for the whole test, so "beef" is accepted and shown as "BEEF".
    Dec_Format = false;
    // Saving and reloading first gives a lamedb to compare the edited one against, line by line.
    const fs::path base = SaveAndReload("base");
    m->FillChannel();
    const std::int32_t service = m->ServiceIndexOfRow(3);
    const std::int32_t number = LoadedSet.Services[service].Number;
    const std::int32_t tpIndex = LoadedSet.Services[service].TpIndex;
    const TY_ENIG_TP before = LoadedSet.Transponders[tpIndex];
    std::size_t onTp = 0;
    // Counts the services on the edited transponder; each of them needs one changed reference line
    // and one related row.
    for (const TY_ENIG_CH& s : LoadedSet.Services)
        onTp += s.TpIndex == tpIndex;
    m->SelectRowQuietly(*m->LV_Serv, 3);
    // Messages are scripted before the dialog opens: Yes to the modify question, then Enter on the
    // refresh notice shown after the save.
    messages.Answer(mrYes);                 // modify: are you sure?
    messages.PressEnter();                  // the list must be refreshed
    WhileModal(t(), [&] { Click(*m->BitBtn_Tp); }, [&] {
        EXPECT_EQ(t().SelectedIndex(), tpIndex);
        EXPECT_EQ(t().GV_Rel_Ser->RowCount(), static_cast<int>(onTp));
        Click(*t().BitBtn_Tp_Modify);
        EXPECT_TRUE(t().Editing());
        t().Tx_Ch_Tp_Freq->SetText("12345000");
        t().Tx_Ch_Tp_TSID->SetText("beef");
        // Leaving the TSID field checks it and shows it padded and upper case.
        EXPECT_TRUE(t().Tx_Ch_Tp_TSIDExit());
        EXPECT_EQ(t().Tx_Ch_Tp_TSID->Text(), "BEEF");
        Click(*t().BitBtn_Tp_Save);
        EXPECT_FALSE(t().Editing());
        Click(*t().BitBtn_Tp_Exit);
    });
    ASSERT_EQ(messages.Log().size(), 2u);
    EXPECT_EQ(messages.Log()[0].Text, TpModifyQuestion);
    EXPECT_EQ(messages.Log()[1].Text, "After transponder changes service's list must be refresh ");
    const TY_ENIG_TP& now = LoadedSet.Transponders[tpIndex];
    EXPECT_EQ(now.Frequency, "12345000");
    EXPECT_EQ(now.Tsid, "BEEF");
    EXPECT_EQ(now.Position, before.Position);
    // The service's key is rebuilt from its SID, the transponder's new key and its type.
    EXPECT_EQ(LoadedSet.Services[service].Key,
              LoadedSet.Services[service].Sid + now.Key + std::to_string(LoadedSet.Services[service].ServiceType));
    // The Tp button brings the user back to the service.
    EXPECT_EQ(m->NumberOfRow(m->LV_Serv->SelectedRow()), number);

    const fs::path edited = SaveAndReload("edited");
    std::multiset<std::string> a, b;
    // Lines are lowercased before comparing, so letter case in hex ids does not count as a change.
    std::istringstream ia(Read(base / "lamedb")), ib(Read(edited / "lamedb"));
    for (std::string l; std::getline(ia, l);)
        a.insert(ToLowerAscii(l));
    for (std::string l; std::getline(ib, l);)
        b.insert(ToLowerAscii(l));
    std::vector<std::string> added;
    // Lines in the edited file that were not in the base file; multisets keep repeated lines
    // counted.
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
    // The transponder's key line and data line, and the reference line of
    // each of its services.
    EXPECT_EQ(added.size(), 2 + onTp);
    for (const std::string& l : added)
        EXPECT_TRUE(l.find(":beef:") != std::string::npos || l.find("12345000") != std::string::npos) << l;
}

TEST_F(TpDialog, InsertThenCancelLeavesNoRecordAndNoInsertState)
{
    const std::size_t count = LoadedSet.Transponders.size();
    m->SelectRowQuietly(*m->LV_Serv, 0);
    WhileModal(t(), [&] { Click(*m->BitBtn_Tp); }, [&] {
        Click(*t().BitBtn_Tp_Insert);
        EXPECT_TRUE(t().Editing());
        // Insert appends a record at once, so the editor's set has one more transponder and no
        // related services yet.
        EXPECT_EQ(t().Set().Transponders.size(), count + 1);
        EXPECT_EQ(t().GV_Rel_Ser->RowCount(), 0);
        Click(*t().BitBtn_Tp_Cancel);
        EXPECT_FALSE(t().Inserting);
        EXPECT_EQ(t().Set().Transponders.size(), count);
        // The next delete of an existing transponder asks and removes its services.
        const std::int32_t index = t().SelectedIndex();
        const int related = t().GV_Rel_Ser->RowCount();
        ASSERT_GT(related, 0);
        const std::size_t services = t().Set().Services.size();
        messages.Answer(mrYes);
        Click(*t().BitBtn_Tp_Delete);
        EXPECT_EQ(t().Set().Transponders.size(), count - 1);
        // Delete removes exactly the services listed as related.
        EXPECT_EQ(t().Set().Services.size(), services - static_cast<std::size_t>(related));
        // Set() builds a copy of the set as the changes leave it: take it once.
        const TTpEditedSet after = t().Set();
        // After the delete, every remaining service must still point inside the shorter
        // transponder list.
        for (const TY_ENIG_CH& s : after.Services)
            EXPECT_LT(s.TpIndex, static_cast<std::int32_t>(after.Transponders.size()));
        (void)index;
        messages.PressEnter(); // the list must be refreshed
        Click(*t().BitBtn_Tp_Exit);
    });
    EXPECT_EQ(messages.Log().front().Text, TpDeleteQuestion);
    // A delete that went through marks the main window's list for refresh.
    EXPECT_TRUE(m->RefreshList);
}

// The record Insert appends goes with every way of leaving without Save:
// Esc (then Esc again closes the window) or the window's own close button.
TEST_F(TpDialog, InsertLeftByEscOrTheCloseButtonLeavesNoRecord)
{
    const std::size_t count = LoadedSet.Transponders.size();
    for (const bool byEsc : {true, false}) {
        m->SelectRowQuietly(*m->LV_Serv, 0);
        WhileModal(t(), [&] { Click(*m->BitBtn_Tp); }, [&] {
            Click(*t().BitBtn_Tp_Insert);
            ASSERT_TRUE(t().Editing());
            ASSERT_EQ(t().Set().Transponders.size(), count + 1);
            TypeInto(*t().Tx_Ch_Tp_Freq, "11222000");
            if (byEsc) {
                // The first Esc leaves the edit and drops the inserted record; the second closes
                // the window.
                KeyTo(Focused(), Qt::Key_Escape);
                EXPECT_FALSE(t().Editing());
                EXPECT_EQ(t().Set().Transponders.size(), count);
                KeyTo(Focused(), Qt::Key_Escape);
            } else {
                // The window's close button must drop the inserted record the same way Esc does.
                t().close();
            }
            EXPECT_EQ(t().ModalResult(), mrCancel) << byEsc;
        });
        EXPECT_EQ(LoadedSet.Transponders.size(), count) << byEsc;
        for (const TY_ENIG_TP& tp : LoadedSet.Transponders)
            EXPECT_NE(tp.Key, "0000000000000000") << byEsc;
        EXPECT_FALSE(t().Inserting);
    }
    // Neither way asks anything, because none of these leaves was scripted an answer.
    EXPECT_TRUE(messages.Log().empty());
}

// However the editor is left without a save (at once, or after Modify or
// Insert and typing), the set is exactly as it was: records, bouquets and
// its mark of unsaved changes.
TEST_F(TpDialog, LeftWithoutASaveTheSetIsAsItWas)
{
    const auto esc = [] { KeyTo(Focused(), Qt::Key_Escape); };
    struct Way {
        const char* name;
        std::function<void(TForm_Tp&)> leave;
    };
    const Way ways[] = {
        {"Exit at once", [](TForm_Tp& t) { Click(*t.BitBtn_Tp_Exit); }},
        {"Esc at once", [&](TForm_Tp&) { esc(); }},
        {"Modify, type, Cancel, Exit",
         [&](TForm_Tp& t) {
             // Two Yes answers: one to the modify question, one to "changes will be lost" after
             // typing.
             messages.Answer(mrYes).Answer(mrYes); // modify?, changes lost?
             Click(*t.BitBtn_Tp_Modify);
             TypeInto(*t.Tx_Ch_Tp_Freq, "11999000");
             Click(*t.BitBtn_Tp_Cancel);
             Click(*t.BitBtn_Tp_Exit);
         }},
        {"Modify, type, Esc, Esc",
         [&](TForm_Tp& t) {
             messages.Answer(mrYes).Answer(mrYes);
             Click(*t.BitBtn_Tp_Modify);
             TypeInto(*t.Tx_Ch_Tp_TSID, "0999");
             esc();
             esc();
         }},
        {"Modify, type, close button",
         [&](TForm_Tp& t) {
             messages.Answer(mrYes).Answer(mrYes);
             Click(*t.BitBtn_Tp_Modify);
             TypeInto(*t.Tx_Ch_Tp_Freq, "11999000");
             t.close();
         }},
        {"Insert, type, Esc, Esc",
         [&](TForm_Tp& t) {
             Click(*t.BitBtn_Tp_Insert);
             TypeInto(*t.Tx_Ch_Tp_Freq, "11222000");
             esc();
             esc();
         }},
        {"Insert, type, Cancel, Exit",
         [&](TForm_Tp& t) {
             Click(*t.BitBtn_Tp_Insert);
             TypeInto(*t.Tx_Ch_Tp_Freq, "11222000");
             Click(*t.BitBtn_Tp_Cancel);
             Click(*t.BitBtn_Tp_Exit);
         }},
    };
    m->SelectRowQuietly(*m->LV_Serv, 0);
    // Every way must leave the set equal to this copy, including the Modified mark, which starts
    // cleared.
    const TLoadedSet before = LoadedSet;
    ASSERT_FALSE(before.Modified);
    for (const Way& way : ways) {
        messages.Clear();
        WhileModal(t(), [&] { Click(*m->BitBtn_Tp); }, [&] {
            way.leave(t());
            EXPECT_EQ(t().ModalResult(), mrCancel) << way.name;
        });
        EXPECT_TRUE(LoadedSet == before) << way.name;
        EXPECT_FALSE(m->RefreshList) << way.name;
        // ScriptDone checks every scripted answer was used, so each question expected was really
        // asked.
        EXPECT_TRUE(messages.ScriptDone()) << way.name;
    }
}

// A delete, an insert saved and a store made in one showing all come back
// to the set when the editor closes: the deleted transponder's services are
// gone from the services and from every bouquet, the inserted transponder
// is last with the key its fields make, the stored one has its new
// frequency.
TEST_F(TpDialog, EachChangeComesBackToTheSet)
{
    Dec_Format = false;
    m->SelectRowQuietly(*m->LV_Serv, 0);
    // The transponder of the first service row is the one deleted; its services' numbers are
    // collected to check both the services and the bouquets.
    const std::int32_t deleted = LoadedSet.Services[static_cast<std::size_t>(m->ServiceIndexOfRow(0))].TpIndex;
    std::set<std::string> goneNumbers;
    for (const TY_ENIG_CH& s : LoadedSet.Services)
        if (s.TpIndex == deleted)
            goneNumbers.insert(std::to_string(s.Number));
    ASSERT_FALSE(goneNumbers.empty());
    const std::size_t tpCount = LoadedSet.Transponders.size();
    const std::size_t serviceCount = LoadedSet.Services.size();
    // The transponder stored: the last one, which the delete moves one
    // place down.
    const TY_ENIG_TP storedBefore = LoadedSet.Transponders.back();
    // The store targets the last transponder; if it were the deleted one, there would be nothing
    // to store.
    ASSERT_NE(static_cast<std::size_t>(deleted), tpCount - 1);

    // Answers in the order asked: delete with services, modify, then the refresh notice.
    messages.Answer(mrYes);                        // delete it and its services?
    messages.Answer(mrYes);                        // modify: are you sure?
    messages.PressEnter();                         // the list must be refreshed
    WhileModal(t(), [&] { Click(*m->BitBtn_Tp); }, [&] {
        ASSERT_EQ(t().SelectedIndex(), deleted);
        Click(*t().BitBtn_Tp_Delete);

        Click(*t().BitBtn_Tp_Insert);
        const int astra = dlg::ItemStartingWith(*t().TCB_Sat, "019.2E");
        ASSERT_GE(astra, 0);
        t().TCB_Sat->SetItemIndex(astra);
        TypeInto(*t().Tx_Ch_Tp_Freq, "11111000");
        TypeInto(*t().Tx_Ch_Tp_Srate, "22000000");
        TypeInto(*t().Tx_Ch_Tp_TSID, "0ABC");
        TypeInto(*t().Tx_Ch_Tp_ONID, "0001");
        Click(*t().BitBtn_Tp_Save);
        ASSERT_FALSE(t().Editing());

        // After the delete, the former last transponder is at tpCount - 2.
        SelectTp(static_cast<std::int32_t>(tpCount - 2));
        Click(*t().BitBtn_Tp_Modify);
        TypeInto(*t().Tx_Ch_Tp_Freq, "12555000");
        Click(*t().BitBtn_Tp_Save);
        ASSERT_FALSE(t().Editing());
        Click(*t().BitBtn_Tp_Exit);
    });
    EXPECT_TRUE(messages.ScriptDone());
    // One deleted and one inserted leaves the count where it was.
    ASSERT_EQ(LoadedSet.Transponders.size(), tpCount);
    const TY_ENIG_TP& inserted = LoadedSet.Transponders.back();
    // 19.2E is 192 tenths, 0xC0; ONID 1 with TSID 0xABC names a network.
    EXPECT_EQ(inserted.Key, "00C000000ABC0001");
    EXPECT_EQ(inserted.Frequency, "11111000");
    EXPECT_EQ(inserted.SymbolRate, "22000000");
    EXPECT_EQ(inserted.Position, "019.2E");
    const TY_ENIG_TP& stored = LoadedSet.Transponders[tpCount - 2];
    EXPECT_EQ(stored.Frequency, "12555000");
    EXPECT_EQ(stored.Tsid, storedBefore.Tsid);
    EXPECT_EQ(LoadedSet.Services.size(), serviceCount - goneNumbers.size());
    for (const TY_ENIG_CH& s : LoadedSet.Services) {
        EXPECT_EQ(goneNumbers.count(std::to_string(s.Number)), 0u) << s.Number;
        // Services on indexes below tpCount - 1 are all on old transponders; none was moved onto
        // the new last one.
        EXPECT_LT(s.TpIndex, static_cast<std::int32_t>(tpCount - 1)) << "no service on the inserted transponder";
    }
    for (const ARR_ENIG_UB* list : {&LoadedSet.TvBouquets, &LoadedSet.RadioBouquets})
        for (const TY_ENIG_UB& ub : *list)
            for (const TY_TEXT_TRIPLE& e : ub.Entries) {
                // Only service entries carry a service number in their second field; other kinds
                // are skipped.
                if (e[0] == UB_ENTRY_SERVICE) {
                    EXPECT_EQ(goneNumbers.count(e[1].str()), 0u) << ub.Name << " " << e[1].str();
                }
            }
    EXPECT_TRUE(LoadedSet.Modified);
    EXPECT_TRUE(m->RefreshList);
}

// "All changes will be lost" is asked only when a field was changed; No
// keeps the edit, and the window's close button asks the same.
TEST_F(TpDialog, CancelAsksOnlyAfterAChange)
{
    const TY_ENIG_TP before = [&] {
        m->SelectRowQuietly(*m->LV_Serv, 0);
        return LoadedSet.Transponders[LoadedSet.Services[m->ServiceIndexOfRow(0)].TpIndex];
    }();
    // The script follows the steps below. Modify asks; Esc with no change asks nothing. Modify
    // asks, and after typing, Esc asks with No (stays editing), then Yes. Modify asks again; the
    // close button asks with No (window stays), then Yes.
    messages.Answer(mrYes);                                   // modify?
    messages.Answer(mrYes);                                   // modify?
    messages.Answer(mrNo).Answer(mrYes);                      // changes lost? (Esc twice)
    messages.Answer(mrYes).Answer(mrNo).Answer(mrYes);        // modify?, then closing: lost?
    WhileModal(t(), [&] { Click(*m->BitBtn_Tp); }, [&] {
        Click(*t().BitBtn_Tp_Modify);
        ASSERT_TRUE(t().Editing());
        KeyTo(Focused(), Qt::Key_Escape);
        EXPECT_FALSE(t().Editing());
        EXPECT_EQ(messages.Log().size(), 1u);
        Click(*t().BitBtn_Tp_Modify);
        TypeInto(*t().Tx_Ch_Tp_Freq, "11999000");
        KeyTo(Focused(), Qt::Key_Escape);
        EXPECT_TRUE(t().Editing());
        KeyTo(Focused(), Qt::Key_Escape);
        EXPECT_FALSE(t().Editing());
        Click(*t().BitBtn_Tp_Modify);
        TypeInto(*t().Tx_Ch_Tp_Freq, "11998000");
        t().close();
        EXPECT_TRUE(t().isVisible());
        t().close();
        EXPECT_FALSE(t().isVisible());
    });
    const std::vector<std::string> asked = [&] {
        std::vector<std::string> texts;
        for (const auto& e : messages.Log())
            texts.push_back(e.Text);
        return texts;
    }();
    // Seven questions in that order; an Esc with no change adds none.
    EXPECT_EQ(asked, (std::vector<std::string>{TpModifyQuestion, TpModifyQuestion, TpCancelQuestion, TpCancelQuestion,
                                               TpModifyQuestion, TpCancelQuestion, TpCancelQuestion}));
    // Every leave gave up the typed frequencies, so the stored one is unchanged.
    EXPECT_EQ(LoadedSet.Transponders[LoadedSet.Services[m->ServiceIndexOfRow(0)].TpIndex].Frequency, before.Frequency);
}

TEST_F(TpDialog, ExitChecksAndTheVersionOneSystemBox)
{
    Dec_Format = false;
    m->SelectRowQuietly(*m->LV_Serv, 0);
    messages.Answer(mrYes);
    WhileModal(t(), [&] { Click(*m->BitBtn_Tp); }, [&] {
        Click(*t().BitBtn_Tp_Modify);
        t().Tx_Ch_Tp_ONID->SetText("1a");
        EXPECT_TRUE(t().Tx_Ch_Tp_ONIDExit());
        // ONID "1a" is accepted on leaving and shown padded to "001A".
        EXPECT_EQ(t().Tx_Ch_Tp_ONID->Text(), "001A");
        t().Tx_Ch_Tp_ONID->SetText("12345");
        messages.PressEnter();
        // Five hex digits are refused: the check returns false, keeps the text and shows the
        // hex-only message, closed here by Enter.
        EXPECT_FALSE(t().Tx_Ch_Tp_ONIDExit());
        EXPECT_EQ(t().Tx_Ch_Tp_ONID->Text(), "12345");
        // Yes to "changes will be lost" on Cancel.
        messages.Answer(mrYes);
        Click(*t().BitBtn_Tp_Cancel);
        Click(*t().BitBtn_Tp_Exit);
    });
    // Message 0 is the modify question; message 1 is the refusal.
    EXPECT_EQ(messages.Log()[1].Text, OnlyHexText);

    // Under version 1, the system box is fixed to its first item and disabled, and FEC offers
    // seven choices.
    SetEnigmaVer(VER_ENIGMA1);
    WhileModal(t(), [&] { Click(*m->BitBtn_Tp); }, [&] {
        EXPECT_EQ(t().TCB_System->ItemIndex(), 0);
        EXPECT_FALSE(t().TCB_System->Enabled());
        EXPECT_EQ(t().TCB_FEC->Items().size(), 7u);
        Click(*t().BitBtn_Tp_Exit);
    });
}

// The ids are checked as the focus leaves them (Tab), in both number
// displays: an accepted text is shown padded, a refused one gets its
// message and keeps the focus, and nothing of it is stored.
TEST_F(TpDialog, IdsAreCheckedAsTheFocusLeavesThem)
{
    struct Case {
        bool decimal;
        bool onid;
        const char* typed;
        const char* shown; // nullptr: refused
    };
    // In hex mode, up to four hex digits are accepted and shown padded in upper case. In decimal
    // mode, 0 to 65535 is accepted; letters, signs and 65536 are refused.
    const Case cases[] = {{false, false, "1a", "001A"}, {false, true, "ffff", "FFFF"}, {false, true, "12345", nullptr},
                          {false, false, "-", nullptr}, {false, false, "g1", nullptr}, {true, false, "1089", "1089"},
                          {true, true, "65536", nullptr}, {true, false, "1a", nullptr}, {true, true, "-1", nullptr}};
    m->SelectRowQuietly(*m->LV_Serv, 0);
    const std::int32_t tp = LoadedSet.Services[static_cast<std::size_t>(m->ServiceIndexOfRow(0))].TpIndex;
    const TY_ENIG_TP before = LoadedSet.Transponders[static_cast<std::size_t>(tp)];
    for (const Case& c : cases) {
        Dec_Format = c.decimal;
        messages.Clear();
        // Opening Modify asks whether all related services will be modified.
        messages.Answer(mrYes); // all related services will be modified
        WhileModal(t(), [&] { Click(*m->BitBtn_Tp); }, [&] {
            Click(*t().BitBtn_Tp_Modify);
            TCfEdit& edit = c.onid ? *t().Tx_Ch_Tp_ONID : *t().Tx_Ch_Tp_TSID;
            LeaveEditWith(edit, c.typed, c.shown);
            if (!c.shown) {
                // Save refuses it too (the focus leaving for the button
                // says it once more).
                messages.Unscripted = TScriptedMessages::TUnscripted::PressEnter;
                Click(*t().BitBtn_Tp_Save);
                EXPECT_TRUE(t().Editing());
            }
            messages.Unscripted = TScriptedMessages::TUnscripted::PressEnter;
            Click(*t().BitBtn_Tp_Cancel); // and yes, the changes will be lost
            EXPECT_FALSE(t().Editing());
            Click(*t().BitBtn_Tp_Exit);
        });
        // Restores the default, so an unscripted message outside the dialog is not passed
        // silently.
        messages.Unscripted = TScriptedMessages::TUnscripted::Fail;
        if (!c.shown) {
            ASSERT_GE(messages.Log().size(), 2u) << c.typed;
            // Message 1 is the refusal, which names hex or numbers to match the display mode.
            EXPECT_EQ(messages.Log()[1].Text, c.decimal ? OnlyNumericText : OnlyHexText) << c.typed;
            for (const auto& shown : messages.Log())
                EXPECT_NE(shown.Text, "After transponder changes service's list must be refresh ") << c.typed;
        }
        EXPECT_EQ(LoadedSet.Transponders[static_cast<std::size_t>(tp)], before) << c.typed;
    }
    Dec_Format = false;
}

// With no transponder left in the list, Modify and Delete say why they do
// nothing.
TEST_F(TpDialog, ModifyAndDeleteWithoutATransponderSayWhy)
{
    // A set with one transponder and its one service, so deleting it empties the list.
    ClearModel();
    const TY_ENIG_TP tp = AstraTp();
    LoadedSet.Transponders = {tp};
    TY_ENIG_CH ch;
    ch.Sid = "0001";
    ch.Name = "Only One";
    ch.ServiceType = 1;
    ch.Number = 200;
    ch.Key = ch.Sid + tp.Key + "1";
    LoadedSet.Services = {ch};
    m->FillSat();
    m->FillChannel();
    m->SelectRowQuietly(*m->LV_Serv, 0);
    messages.Answer(mrYes);                      // delete it and its service?
    messages.PressEnter().PressEnter();          // the two refusals
    messages.PressEnter();                       // the list must be refreshed
    WhileModal(t(), [&] { Click(*m->BitBtn_Tp); }, [&] {
        Click(*t().BitBtn_Tp_Delete);
        // The delete took the only transponder; Modify and Delete now find no row.
        ASSERT_EQ(t().GV_Tp_List->RowCount(), 0);
        Click(*t().BitBtn_Tp_Modify);
        EXPECT_FALSE(t().Editing());
        Click(*t().BitBtn_Tp_Delete);
        Click(*t().BitBtn_Tp_Exit);
    });
    // Four messages: the delete question, the two refusals, and the refresh notice after the
    // delete.
    ASSERT_EQ(messages.Log().size(), 4u);
    EXPECT_EQ(messages.Log()[0].Text, TpDeleteQuestion);
    EXPECT_EQ(messages.Log()[1].Text, NoTransponderText);
    EXPECT_EQ(messages.Log()[2].Text, NoTransponderText);
    EXPECT_TRUE(LoadedSet.Transponders.empty());
    EXPECT_TRUE(LoadedSet.Services.empty());
    EXPECT_EQ(m->LV_Serv->RowCount(), 0);
}

} // namespace

// The rows of a control's picture that hold anything other than its
// background, between x0 and x1, inside its frame.
static std::vector<int> InkRows(QWidget& w, int x0, int x1)
{
    const QImage img = w.grab().toImage();
    // The background color is sampled just inside the frame at the right end of the text area;
    // rows 3 from each edge are skipped as frame.
    const QRgb back = img.pixel(x1 - 1, 3);
    std::vector<int> rows;
    // A row counts once its first non-background pixel is found; the break skips the rest of that
    // row.
    for (int y = 3; y < img.height() - 3; ++y)
        for (int x = x0; x < x1; ++x)
            if (img.pixel(x, y) != back) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST_F(TpDialog, ALongSatelliteNameStaysOnOneLine)
{
    m->SelectRowQuietly(*m->LV_Serv, 0);
    // The satellite is given the position of the first service's transponder, so the combo box
    // shows its long name.
    const std::string position = LoadedSet.Transponders[LoadedSet.Services[m->ServiceIndexOfRow(0)].TpIndex].Position;
    TY_ENIG_SAT sat;
    sat.PositionText = position;
    sat.Name = "Hot Bird 13B/13C/13E and every further name it carries";
    LoadedSet.Satellites.push_back(sat);
    WhileModal(t(), [&] { Click(*m->BitBtn_Tp); }, [&] {
        TCfComboBox& box = *t().TCB_Sat;
        ASSERT_EQ(box.Text(), position + " --> " + sat.Name);
        // The text area: left of the drop-down button.
        const std::vector<int> rows = InkRows(box, 4, box.width() - 24);
        ASSERT_FALSE(rows.empty());
        const int lineHeight = box.Canvas().TextHeight("Wg");
        // The inked rows must span no more than one line's height and have no gap, so the text was
        // cut rather than wrapped.
        EXPECT_LE(rows.back() - rows.front() + 1, lineHeight) << "one line of text";
        EXPECT_EQ(rows.back() - rows.front() + 1, static_cast<int>(rows.size())) << "no second line below a gap";
        Click(*t().BitBtn_Tp_Exit);
    });
}
