// The service details dialog on a real set: opened from the service list by
// the keyboard, its checks, its store and what the main window and the
// saved files show afterwards.

#include "app/DialogFixture.h"

#include "app/options/Configuration.h"
#include "app/dialog_parts/DialogBuild.h"
#include "app/dialog_parts/DialogFields.h"
#include "app/editing/ServiceCommands.h"
#include "app/service_details/ServiceDetails.h"
#include "app/service_details/Unit_ChDetails.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfLabel.h"
#include "controls/CfPanel.h"
#include "controls_panels/SyntheticInput.h"

#include <set>
#include "settings/Fields.h"

namespace fs = std::filesystem;
using namespace cf;
using cftest::DialogFixture;

namespace {

// One typed id: its text, whether the decimal display is on, whether an empty text is allowed, and
// the stored hex text, or nothing when the text is refused.
struct IdCase {
    const char* text;
    bool decimal;
    bool emptyAllowed;
    std::optional<std::string> stored;
};

// Worked cases: hex "1ff" is stored padded to four digits as "01FF"; hex "10000" is 65536, one
// past sixteen bits, and is refused; " 12" is refused for its leading blank; decimal "00511"
// accepts the leading zeros and gives "01FF"; an empty text gives "" only where emptyAllowed is
// true.
TEST(DialogFields, TypedIdsAndPidsFitSixteenBits)
{
    const IdCase cases[] = {
        {"1ff", false, true, "01FF"},   {"FFFF", false, true, "FFFF"}, {"0", false, false, "0000"},
        {"10000", false, true, {}},     {"-", false, true, {}},         {"-1", false, true, {}},
        {"1g", false, true, {}},        {" 12", false, true, {}},       {"", false, true, ""},
        {"", false, false, {}},         {"65535", true, true, "FFFF"},  {"65536", true, true, {}},
        {"511", true, true, "01FF"},    {"00511", true, true, "01FF"},  {"-", true, true, {}},
        {"1a", true, true, {}},         {"999999", true, true, {}},     {"", true, false, {}},
    };
    for (const IdCase& c : cases)
        EXPECT_EQ(IdFromText(c.text, c.decimal, c.emptyAllowed), c.stored)
            << "'" << c.text << "' decimal " << c.decimal;
}

// Decimal display converts the whole hex text with no sixteen-bit limit: "00C00000" becomes
// 12582912 and "FFFF0000" becomes 4294901760; an empty id stays empty.
TEST(DialogFields, IdsShownInTheChosenNumberDisplay)
{
    EXPECT_EQ(ShowId("01FF", true), "511");
    EXPECT_EQ(ShowId("01FF", false), "01FF");
    EXPECT_EQ(ShowId("00C00000", true), "12582912");
    EXPECT_EQ(ShowId("FFFF0000", true), "4294901760");
    EXPECT_EQ(ShowId("", true), "");
}

// Polarisation "1" prints V and "0" prints H; Fec "3" prints 3/4 and "15" prints None; two blanks
// always follow the polarisation letter.
TEST(DialogFields, TransponderLineHasTwoBlanksAfterThePolarisation)
{
    TY_ENIG_TP tp;
    tp.Position = "019.2E";
    tp.Frequency = "11778000";
    tp.Polarisation = "1";
    tp.SymbolRate = "27500000";
    tp.Fec = "3";
    EXPECT_EQ(TpListText(tp), "019.2E 11778000 V  27500000 3/4");
    tp.Polarisation = "0";
    tp.Fec = "15";
    EXPECT_EQ(TpListText(tp), "019.2E 11778000 H  27500000 None");
}

// A service type, the type filter's index, and whether the list must be refilled.
struct FilterCase {
    std::int32_t type;
    int typeIndex;
    bool refresh;
};

// From the cases: filter 1 keeps types 1 and 25 but loses 2; filter 3 keeps 3 and loses 1; filter
// 2 keeps 2 and loses 4; filter 0 keeps 7.
TEST(ServiceDetails, RefreshWhenTheServiceLeavesTheTypeFilter)
{
    const FilterCase cases[] = {{2, 1, true}, {1, 1, false}, {25, 1, false}, {3, 3, false},
                                {1, 3, true}, {2, 2, false}, {4, 2, true},   {7, 0, false}};
    for (const FilterCase& c : cases)
        EXPECT_EQ(LeavesFilters(c.type, c.typeIndex, 0, " All ", "019.2E"), c.refresh)
            << c.type << " with filter " << c.typeIndex;
    // With the third argument 2, the service leaves the list only when the filter text differs
    // from the service's position.
    EXPECT_TRUE(LeavesFilters(1, 0, 2, "019.2E", "013.0E"));
    EXPECT_FALSE(LeavesFilters(1, 0, 2, "019.2E", "019.2E"));
}

class ChDetails : public DialogFixture {
protected:
    // The dialog is the global Form_ChDetails.
    TForm_ChDetails& d() { return *Form_ChDetails; }

    // Opens the dialog on service `index` with Enter on the service list.
    void OpenOn(std::int32_t index, const std::function<void()>& inside)
    {
        SelectService(index);
        m->LV_Serv->SetFocus();
        // Enter on the focused service list opens the dialog; inside runs while it is modal, and
        // must close it.
        WhileModal(d(), [&] { Key(m->LV_Serv, Qt::Key_Return, "\r"); }, inside);
    }
    // Column 1 of the transponder grid holds each transponder's index as text.
    int TpRowOf(std::int32_t tpIndex) { return dlg::FindRow(*d().GV_Tp_List, 1, std::to_string(tpIndex)); }
};

TEST_F(ChDetails, PresentInNamesEachProviderAndBouquetOnceUnderRedSections)
{
    const std::int32_t number = AppendNewService();
    ASSERT_GE(number, 0);
    TY_ENIG_UB a, b;
    a.Name = "Films";
    // The service appears twice in Films, with a "D" entry between; the expected rows below list
    // Films once.
    a.Entries = {{"S", std::to_string(number), ""}, {"D", "marker", ""}, {"S", std::to_string(number), ""}};
    b.Name = "Sport";
    b.Entries = {{"S", std::to_string(number), ""}};
    LoadedSet.TvBouquets.push_back(a);
    LoadedSet.TvBouquets.push_back(b);
    // The section headers (provider, TV list, radio list) are the red rows; bouquet names are not
    // red.
    const std::vector<TPresentInRow> expected = {{"     Provider    ", true},
                                                 {LoadedSet.TvListName, true},
                                                 {"Films", false},
                                                 {"Sport", false},
                                                 {LoadedSet.RadioListName, true}};
    EXPECT_EQ(PresentInRows(number), expected);

    // The list is refilled so the appended service is the last one OpenOn can select.
    m->FillChannel();
    OpenOn(static_cast<std::int32_t>(LoadedSet.Services.size() - 1), [&] {
        ASSERT_EQ(d().GV_PresentIn->RowCount(), 5);
        EXPECT_EQ(d().GV_PresentIn->Cells(0, 2), "Films");
        EXPECT_EQ(d().GV_PresentIn->Cell(0, 0).Color(), clRed);
        EXPECT_EQ(d().GV_PresentIn->Cell(0, 1).Color(), clRed);
        EXPECT_NE(d().GV_PresentIn->Cell(0, 2).Color(), clRed);
        // The answer is queued before Exit so any confirmation Exit raises is met with Yes.
        messages.Answer(mrYes);
        d().CfButt_Exit->Click();
    });
}

TEST_F(ChDetails, SaveStoresNameSidPidsAndTransponderAndTheFilesCarryExactlyThat)
{
    // Hex display, so ids are typed and shown as hex.
    Dec_Format = false;
    // A saved copy of the untouched set, compared with the edited save at the end.
    const fs::path base = SaveAndReload("base");
    m->FillChannel();
    const std::int32_t index = 0;
    const TY_ENIG_CH before = LoadedSet.Services[index];
    // Any transponder other than the current one, so the store must move the service.
    const std::int32_t newTp = before.TpIndex == 0 ? 1 : 0;
    OpenOn(index, [&] {
        EXPECT_EQ(d().Tx_Ch_Name->Text(), before.Name);
        EXPECT_EQ(d().Label_ChNo->Caption(), std::to_string(before.Number));
        d().Tx_Ch_Name->SetText("Renamed Service");
        d().TX_CH_PID_Vid->SetText("1ff");
        // PidExit accepts the text and pads it in the edit, "1ff" becoming "01FF", before Save is
        // pressed.
        EXPECT_TRUE(d().PidExit(PID_VIDEO));
        EXPECT_EQ(d().TX_CH_PID_Vid->Text(), "01FF");
        d().TX_CH_PID_AUD->SetText("2c");
        // "abc" is stored padded as "0ABC".
        d().TX_Ch_Sid->SetText("abc");
        dlg::SelectRow(*d().GV_Tp_List, TpRowOf(newTp));
        EXPECT_EQ(d().Tx_Ch_Tp_Freq->Text(), LoadedSet.Transponders[newTp].Frequency);
        d().CfButt_Save->Click();
    });
    EXPECT_TRUE(messages.Log().empty());
    const TY_ENIG_CH& s = LoadedSet.Services[index];
    EXPECT_EQ(s.Name, "Renamed Service");
    EXPECT_EQ(s.Sid, "0ABC");
    EXPECT_EQ(s.Pids[PID_VIDEO], "01FF");
    EXPECT_EQ(s.Pids[PID_AUDIO], "002C");
    EXPECT_EQ(s.TpIndex, newTp);
    // The key is the SID, then the transponder's key, then the type in decimal.
    EXPECT_EQ(s.Key, "0ABC" + LoadedSet.Transponders[newTp].Key + std::to_string(before.ServiceType));
    EXPECT_TRUE(LoadedSet.Modified);
    const int row = m->JumpToChNo(before.Number);
    ASSERT_GE(row, 0);
    EXPECT_EQ(m->LV_Serv->Cells(ServColService, row), "Renamed Service");

    const fs::path edited = SaveAndReload("edited");
    // Lines go into multisets so the comparison ignores order while still counting repeated lines.
    std::multiset<std::string> a, b;
    std::istringstream ia(Read(base / "lamedb")), ib(Read(edited / "lamedb"));
    for (std::string l; std::getline(ia, l);)
        a.insert(l);
    for (std::string l; std::getline(ib, l);)
        b.insert(l);
    std::vector<std::string> gone, added;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(gone));
    // set_difference works on the sorted multisets: lines only in the base are gone, and lines
    // only in the edited save are added.
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
    // The service's three lines: reference, name, provider and PIDs.
    EXPECT_EQ(gone.size(), 3u);
    ASSERT_EQ(added.size(), 3u);
    // The multiset is sorted, so added[0] is the reference line, which starts with the SID in
    // either case.
    EXPECT_EQ(ToLowerAscii(added[0].substr(0, 4)), "0abc") << added[0];
    EXPECT_NE(std::find(added.begin(), added.end(), "Renamed Service"), added.end());
    // After the reload, indexes may differ, so the service is found again by its new name.
    const std::int32_t again = ServiceNamed("Renamed Service");
    ASSERT_GE(again, 0);
    EXPECT_EQ(LoadedSet.Services[again].Pids[PID_VIDEO], "01FF");
    EXPECT_EQ(LoadedSet.Transponders[LoadedSet.Services[again].TpIndex].Key, LoadedSet.Transponders[newTp].Key);
}

TEST_F(ChDetails, ARefusedFieldStoresNothing)
{
    struct Case {
        bool decimal;
        const char* type;
        const char* sid;
        const char* pid;
        std::string message;
    };
    // Hex PCR 10000 exceeds sixteen bits; an empty hex SID is not allowed; decimal SID 70000
    // exceeds 65535; a type of "tv" is not a number and gets its own message.
    const Case cases[] = {{false, "1", "1234", "10000", OnlyHexText},
                          {false, "1", "", "0100", OnlyHexText},
                          {true, "1", "70000", "100", OnlyNumericText},
                          {true, "tv", "100", "100", "'tv' is not a valid integer value"}};
    for (const Case& c : cases) {
        Dec_Format = c.decimal;
        const TY_ENIG_CH before = LoadedSet.Services[3];
        OpenOn(3, [&] {
            d().Tx_Ch_Name->SetText("Should not be stored");
            d().Tx_Ch_Type->SetText(c.type);
            d().TX_Ch_Sid->SetText(c.sid);
            d().TX_CH_PID_Pcr->SetText(c.pid);
            // Queued to dismiss the refusal message that Save shows.
            messages.PressEnter();
            d().CfButt_Save->Click();
            // mrNone means the refused Save kept the dialog open.
            EXPECT_EQ(d().ModalResult(), mrNone);
            messages.Answer(mrYes);
            d().CfButt_Exit->Click();
        });
        // The first message is the refusal and the second is the warning that the changes will be
        // lost, answered Yes on Exit.
        ASSERT_GE(messages.Log().size(), 2u);
        EXPECT_EQ(messages.Log()[0].Text, c.message);
        EXPECT_EQ(messages.Log()[1].Text, ChangesLostText);
        EXPECT_EQ(LoadedSet.Services[3], before) << c.type << " " << c.sid << " " << c.pid;
        messages.Clear();
    }
    // Dec_Format is global, so it is set back for the tests that follow.
    Dec_Format = false;
}

TEST_F(ChDetails, TypeTakenAsANumberAndTheNewMarkCleared)
{
    // Save clears FLAG_NEW and keeps FLAG_NOPMT, which the check box shows as set.
    LoadedSet.Services[5].Flags |= FLAG_NEW | FLAG_NOPMT;
    LoadedSet.Services[5].ServiceType = 1;
    m->FillChannel();
    OpenOn(5, [&] {
        EXPECT_TRUE(d().CB_NOPMT->Checked());
        // "01" is read as the number 1, so the key ends in "1", not in "01".
        d().Tx_Ch_Type->SetText("01");
        d().CfButt_Save->Click();
    });
    EXPECT_EQ(LoadedSet.Services[5].Flags, FLAG_NOPMT);
    EXPECT_EQ(LoadedSet.Services[5].ServiceType, 1);
    EXPECT_EQ(LoadedSet.Services[5].Key.back(), '1');
    EXPECT_NE(LoadedSet.Services[5].Key.substr(LoadedSet.Services[5].Key.size() - 2), "01");
}

TEST_F(ChDetails, ChangingTheTypeUnderTheTvFilterRefillsTheList)
{
    // Filter 1 is chosen and the list refilled, so row 0 holds a service of a type that filter
    // keeps.
    m->CB_Type->SetItemIndex(1);
    m->ConditionFillChange();
    const std::int32_t index = m->ServiceIndexOfRow(0);
    const std::int32_t number = LoadedSet.Services[index].Number;
    const int rows = m->LV_Serv->RowCount();
    OpenOn(index, [&] {
        // Type 2 leaves filter 1 (the {2, 1, true} case above), so the saved service drops out of
        // the list.
        d().Tx_Ch_Type->SetText("2");
        d().CfButt_Save->Click();
    });
    EXPECT_TRUE(m->RefreshList);
    EXPECT_EQ(m->LV_Serv->RowCount(), rows - 1);
    EXPECT_LT(m->JumpToChNo(number), 0);
}

// Modifying a service edits the service asked for, whichever row of the
// service list is selected, and the list shows the change in that
// service's row.
TEST_F(ChDetails, ModifyingAServiceEditsThatServiceNotTheSelectedOne)
{
    // The selected row and the edited service differ, so editing the wrong one would show.
    const std::int32_t selected = 1, asked = 6;
    const TY_ENIG_CH before = LoadedSet.Services[selected];
    const std::int32_t number = LoadedSet.Services[asked].Number;
    SelectService(selected);
    bool saved = false;
    // ModifyService opens the dialog itself and returns whether a save happened.
    WhileModal(d(), [&] { saved = m->ModifyService(asked); }, [&] {
        EXPECT_EQ(d().Label_ChNo->Caption(), std::to_string(number));
        TypeInto(*d().Tx_Ch_Name, "Asked For");
        Click(*d().CfButt_Save);
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(LoadedSet.Services[asked].Name, "Asked For");
    EXPECT_EQ(LoadedSet.Services[selected], before);
    const int row = m->JumpToChNo(number);
    ASSERT_GE(row, 0);
    EXPECT_EQ(m->LV_Serv->Cells(ServColService, row), "Asked For");
}

TEST_F(ChDetails, ClosingWithoutSaveAsksAndNoKeepsTheDialogOpen)
{
    const TY_ENIG_CH before = LoadedSet.Services[2];
    OpenOn(2, [&] {
        d().Tx_Ch_Name->SetText("Typed but not saved");
        messages.Answer(mrNo);
        // Closing with an edited field asks first; No leaves the dialog open and modal.
        d().Close();
        EXPECT_EQ(d().ModalResult(), mrNone);
        messages.Answer(mrYes);
        d().CfButt_Exit->Click();
    });
    EXPECT_FALSE(d().Modal());
    EXPECT_EQ(LoadedSet.Services[2], before);
}

// The SID and the PIDs are checked as the focus leaves them (Tab), in both
// number displays: an accepted text is shown padded, a refused one gets
// its message and the focus back, and the dialog left stores nothing.
TEST_F(ChDetails, IdsAreCheckedAsTheFocusLeavesThem)
{
    // One check: the display mode, whether the PCR edit or the SID edit is used, the typed text,
    // and the text shown after it is accepted.
    struct Case {
        bool decimal;
        bool pid;
        const char* typed;
        const char* shown; // nullptr: refused
    };
    const Case cases[] = {{false, true, "1ff", "01FF"}, {false, false, "abc", "0ABC"}, {false, true, "", ""},
                          {false, true, "10000", nullptr}, {false, false, "-", nullptr}, {false, true, "x1", nullptr},
                          {true, true, "8191", "8191"},   {true, false, "65536", nullptr}, {true, true, "1f", nullptr}};
    const TY_ENIG_CH before = LoadedSet.Services[3];
    for (const Case& c : cases) {
        Dec_Format = c.decimal;
        messages.Clear();
        OpenOn(3, [&] {
            // PCR is a PID that may be empty; SID stands for the ids that may not be.
            TCfEdit& edit = c.pid ? *d().TX_CH_PID_Pcr : *d().TX_Ch_Sid;
            LeaveEditWith(edit, c.typed, c.shown);
            if (!c.shown)
                messages.PressEnter(); // said once more as the focus leaves for Exit
            messages.Answer(mrYes); // all changes will be lost
            Click(*d().CfButt_Exit);
        });
        // An accepted text raises only the changes-lost message; a refused one raises its message
        // twice, then that warning, three in all.
        if (c.shown) {
            ASSERT_EQ(messages.Log().size(), 1u) << c.typed;
        } else {
            ASSERT_EQ(messages.Log().size(), 3u) << c.typed;
            EXPECT_EQ(messages.Log()[0].Text, c.decimal ? OnlyNumericText : OnlyHexText) << c.typed;
            EXPECT_EQ(messages.Log()[1].Text, messages.Log()[0].Text) << c.typed;
        }
        EXPECT_EQ(messages.Log().back().Text, ChangesLostText);
        EXPECT_EQ(LoadedSet.Services[3], before) << c.typed;
    }
    Dec_Format = false;
}

// A service given the SID, transponder and type of another could not be
// told from it by the receiver, nor by the bouquet entries after a save: Save
// says so, keeps the dialog open on the SID and stores nothing. Another type,
// or a pair the set already had, is stored.
TEST_F(ChDetails, TheReferenceOfAnotherServiceIsRefused)
{
    // b is a service on another transponder with another SID, so giving a the SID and transponder
    // of b creates a clash.
    const std::int32_t a = 0;
    std::int32_t b = -1;
    for (std::size_t i = 1; i < LoadedSet.Services.size() && b < 0; ++i)
        if (LoadedSet.Services[i].TpIndex != LoadedSet.Services[a].TpIndex &&
            LoadedSet.Services[i].Sid != LoadedSet.Services[a].Sid)
            b = static_cast<std::int32_t>(i);
    ASSERT_GE(b, 0);
    const TY_ENIG_CH other = LoadedSet.Services[static_cast<std::size_t>(b)];
    // Type 31 is checked as unused with other's SID and transponder, so that case stores without a
    // clash.
    const std::int32_t freeType = 31;
    for (const TY_ENIG_CH& s : LoadedSet.Services)
        ASSERT_FALSE(s.Sid == other.Sid && s.TpIndex == other.TpIndex && s.ServiceType == freeType);
    const std::string refusal = "The service " + other.Name.str() + " (number " + std::to_string(other.Number) +
                                ") has this Service Id, transponder and type already : the receiver could not "
                                "tell the two apart";
    // The SID's value, needed to type it in decimal display.
    std::int32_t sidValue = 0;
    ASSERT_TRUE(TryParseHex(other.Sid, sidValue));

    struct Case {
        bool decimal;
        std::string sid;  // as typed
        std::int32_t type;
        bool refused;
    };
    // The clash is found whether the SID is typed in lower-case hex or in decimal; only a
    // different type is stored.
    const Case cases[] = {
        {false, ToLowerAscii(other.Sid), other.ServiceType, true},
        {true, std::to_string(sidValue), other.ServiceType, true},
        {false, other.Sid, freeType, false},
    };
    for (const Case& c : cases) {
        Dec_Format = c.decimal;
        messages.Clear();
        const TY_ENIG_CH before = LoadedSet.Services[a];
        m->FillChannel();
        OpenOn(a, [&] {
            TypeInto(*d().TX_Ch_Sid, c.sid);
            ClickRow(*d().GV_Tp_List, TpRowOf(other.TpIndex));
            TypeInto(*d().Tx_Ch_Type, std::to_string(c.type));
            if (c.refused)
                messages.PressEnter();
            Click(*d().CfButt_Save);
            if (c.refused) {
                EXPECT_EQ(d().ModalResult(), mrNone);
                EXPECT_EQ(Focused(), d().TX_Ch_Sid->NativeEdit());
                messages.Answer(mrYes); // all changes will be lost
                Click(*d().CfButt_Exit);
            }
        });
        if (c.refused) {
            ASSERT_EQ(messages.Log().size(), 2u) << c.sid;
            EXPECT_EQ(messages.Log()[0].Text, refusal);
            EXPECT_EQ(messages.Log()[0].Type, mtError);
            EXPECT_EQ(LoadedSet.Services[a], before) << c.sid;
        } else {
            EXPECT_TRUE(messages.Log().empty()) << c.sid;
            EXPECT_EQ(LoadedSet.Services[a].Sid, other.Sid);
            EXPECT_EQ(LoadedSet.Services[a].TpIndex, other.TpIndex);
            EXPECT_EQ(LoadedSet.Services[a].ServiceType, freeType);
            // The service is put back so the next case starts from the same set.
            LoadedSet.Services[a] = before;
        }
    }
    Dec_Format = false;

    // A set that came with two services of one reference: the details of
    // either are still edited.
    TY_ENIG_CH& twin = LoadedSet.Services[a];
    twin.Sid = other.Sid;
    twin.TpIndex = other.TpIndex;
    twin.ServiceType = other.ServiceType;
    twin.Key = other.Key;
    m->FillChannel();
    messages.Clear();
    OpenOn(a, [&] {
        TypeInto(*d().Tx_Ch_Name, "Renamed twin");
        Click(*d().CfButt_Save);
    });
    EXPECT_TRUE(messages.Log().empty());
    EXPECT_EQ(LoadedSet.Services[a].Name, "Renamed twin");
    EXPECT_EQ(LoadedSet.Services[a].Key, other.Key);
}

// The package is written raw after "p:" in a data line whose fields are
// cut at ",": a package holding one is refused as typed, and one without is
// read back whole.
TEST_F(ChDetails, APackageNameTheDataLineCannotCarryIsRefused)
{
    // The dialog refuses "Canal+, Digital" with the focus back on the package edit; the second
    // text without a comma is stored.
    const std::int32_t index = 4;
    const TY_ENIG_CH before = LoadedSet.Services[index];
    const std::string refusal = "A package name cannot hold \",\" nor a line break : the receiver would cut it there";
    OpenOn(index, [&] {
        TypeInto(*d().TX_CH_Provider, "Canal+, Digital");
        messages.PressEnter();
        Click(*d().CfButt_Save);
        EXPECT_EQ(d().ModalResult(), mrNone);
        EXPECT_EQ(Focused(), d().TX_CH_Provider->NativeEdit());
        TypeInto(*d().TX_CH_Provider, "Canal+ Digital");
        Click(*d().CfButt_Save);
    });
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_EQ(messages.Log()[0].Text, refusal);
    EXPECT_EQ(LoadedSet.Services[index].Provider, "Canal+ Digital");

    // Line breaks cannot be typed into the edit; the store refuses them too.
    for (const char* provider : {"Canal+,Digital", "Canal+\nDigital", "Canal+\r\nDigital", ","}) {
        // EditedService is called directly with the texts the edit cannot take; it returns either
        // the edited service or a TDetailsError naming the field.
        TServiceDetails details = DetailsOf(LoadedSet.Services[index], false);
        details.Provider = provider;
        const auto edited = EditedService(LoadedSet.Services, index, details, false, LoadedSet.Transponders);
        const auto* error = std::get_if<TDetailsError>(&edited);
        ASSERT_TRUE(error) << provider;
        EXPECT_EQ(error->Field, TDetailsField::Provider);
        EXPECT_EQ(error->Message, refusal);
    }
    EXPECT_EQ(LoadedSet.Services[index].Provider, "Canal+ Digital");

    const std::int32_t number = before.Number;
    const fs::path saved = SaveAndReload("package");
    // The package is written after "p:" at the start of a line in lamedb.
    EXPECT_NE(Read(saved / "lamedb").find("\np:Canal+ Digital"), std::string::npos);
    std::int32_t again = -1;
    // After the reload the service is found by its name, SID and key, since its index may have
    // changed.
    for (std::size_t i = 0; i < LoadedSet.Services.size(); ++i)
        if (LoadedSet.Services[i].Name == before.Name && LoadedSet.Services[i].Sid == before.Sid &&
            LoadedSet.Services[i].Key == before.Key)
            again = static_cast<std::int32_t>(i);
    ASSERT_GE(again, 0) << number;
    EXPECT_EQ(LoadedSet.Services[again].Provider, "Canal+ Digital");
}

} // namespace
