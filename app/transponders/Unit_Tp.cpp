/*
 * Builds and runs the modal transponder dialog over a TTpEdits. Edit keeps the request, shows the
 * window and hands back the changes recorded. The list grid is sorted by its text column, so each
 * row carries its transponder's index as text in column 1, and lookups go through SelectedIndex or
 * a row search on that column. Edit mode switches the data group on and the list group off;
 * Modify, Insert, Save, Cancel and closing move between the two modes, and Insert's unsaved
 * placeholder is dropped by every way out of edit mode except Save.
 */
#include "app/transponders/Unit_Tp.h"

#include "app/options/Configuration.h"
#include "app/dialog_parts/DialogBuild.h"
#include "app/dialog_parts/DialogFields.h"
#include "app/transponders/TransponderEdit.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfHeaderPanel.h"
#include "controls/CfLabel.h"
#include "controls/CfPanel.h"
#include "controls/MessageService.h"
#include "settings/Fields.h"
#include "settings/NameTables.h"
#include "settings/Unit_lib.h"

#include <variant>

using namespace cf;

TForm_Tp* Form_Tp = nullptr;

TForm_Tp::TForm_Tp(QWidget* owner) : TForm(owner)
{
    // The global points at the most recently built dialog.
    Form_Tp = this;
    Name = "Form_Tp";
    BuildControls();
}

void TForm_Tp::BuildControls()
{
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetCaption("Chanforge - Transponder");
    Position = TPosition::poMainFormCenter;
    SetClientSize(820, 476);

    GroupBox_Tp = dlg::Group(this, "GroupBox_Tp", "Transponders", 8, 8, 300, 420);
    GV_Tp_List = dlg::Grid(GroupBox_Tp, "GV_Tp_List", 6, 30, 288, 360);
    dlg::TextColumn(*GV_Tp_List, "Transponder", 266);
    dlg::IndexColumn(*GV_Tp_List);
    Label_Ch_Tp_Type = dlg::Label(GroupBox_Tp, "SATELLITE", 8, 396, 200);
    Label_Ch_Tp_Type->Name = "Label_Ch_Tp_Type";

    GroupBox_Data = dlg::Group(this, "GroupBox_Data", "Data", 316, 8, 300, 420);
    QWidget* g = GroupBox_Data;
    auto labelled = [&](const std::string& caption, int y) { return dlg::Label(g, caption, 10, y + 3, 110); };
    labelled("Frequency", 30);
    Tx_Ch_Tp_Freq = dlg::Edit(g, "Tx_Ch_Tp_Freq", 124, 30, 166);
    Label_Tsid = labelled("TSID (hex)", 56);
    Label_Tsid->Name = "Label_Tsid";
    Tx_Ch_Tp_TSID = dlg::Edit(g, "Tx_Ch_Tp_TSID", 124, 56, 80);
    Label_ONID = labelled("ONID (hex)", 82);
    Label_ONID->Name = "Label_ONID";
    Tx_Ch_Tp_ONID = dlg::Edit(g, "Tx_Ch_Tp_ONID", 124, 82, 80);
    labelled("Namespace", 108);
    Tx_Ch_Tp_Names = dlg::Edit(g, "Tx_Ch_Tp_Names", 124, 108, 166);
    Tx_Ch_Tp_Names->SetReadOnly(true);
    Tx_Ch_Tp_Names->SetTabStop(false);
    labelled("Inversion", 134);
    TCB_Inversion = dlg::Combo(g, "TCB_Inversion", {"Off", "On", "Unknown"}, 124, 134, 166);
    labelled("System", 160);
    TCB_System = dlg::Combo(g, "TCB_System", {"DVB-S", "DVB-S2"}, 124, 160, 166);

    Panel_OnlySat = dlg::Panel(g, "Panel_OnlySat", 4, 186, 292, 78);
    dlg::Label(Panel_OnlySat, "Symbol rate", 6, 3, 110);
    Tx_Ch_Tp_Srate = dlg::Edit(Panel_OnlySat, "Tx_Ch_Tp_Srate", 120, 0, 166);
    dlg::Label(Panel_OnlySat, "Polarity", 6, 29, 110);
    TCB_Pol = dlg::Combo(Panel_OnlySat, "TCB_Pol", {"Horizontal", "Vertical", "Left", "Right"}, 120, 26, 166);
    dlg::Label(Panel_OnlySat, "FEC", 6, 55, 110);
    TCB_FEC = dlg::Combo(Panel_OnlySat, "TCB_FEC", {}, 120, 52, 166);
    Panel_OnlySat1 = dlg::Panel(g, "Panel_OnlySat1", 4, 266, 292, 26);
    dlg::Label(Panel_OnlySat1, "Satellite", 6, 3, 110);
    TCB_Sat = dlg::Combo(Panel_OnlySat1, "TCB_Sat", {}, 120, 0, 166);

    Panel_DVBS2 = dlg::Panel(g, "Panel_DVBS2", 4, 294, 292, 104);
    dlg::Label(Panel_DVBS2, "Modulation", 6, 3, 110);
    TCB_Modulation = dlg::Combo(Panel_DVBS2, "TCB_Modulation", {"Auto", "Qpsk", "M8psk", "QAM"}, 120, 0, 166);
    dlg::Label(Panel_DVBS2, "Roll-Off", 6, 29, 110);
    TCB_RollOff = dlg::Combo(Panel_DVBS2, "TCB_RollOff", {"Alpha 0/35 ", "Alpha 0/25 ", "Alpha 0/20 ", "Alpha Auto"},
                             120, 26, 166);
    Panel_E24 = dlg::Panel(Panel_DVBS2, "Panel_E24", 0, 52, 292, 52);
    dlg::Label(Panel_E24, "Pilot", 6, 3, 110);
    TCB_Pilot = dlg::Combo(Panel_E24, "TCB_Pilot", {"Off ", "On ", "Unknown"}, 120, 0, 166);
    dlg::Label(Panel_E24, "Scan", 6, 29, 110);
    TCB_Scan = dlg::Combo(Panel_E24, "TCB_Scan", {"None ", "Scan only free"}, 120, 26, 166);

    GV_Rel_Ser = dlg::Grid(this, "GV_Rel_Ser", 624, 8, 188, 420);
    dlg::IndexColumn(*GV_Rel_Ser);
    dlg::TextColumn(*GV_Rel_Ser, "Related services", 166);

    BitBtn_Tp_Insert = dlg::Button(this, "BitBtn_Tp_Insert", "Insert", 8, 440);
    BitBtn_Tp_Modify = dlg::Button(this, "BitBtn_Tp_Modify", "Modify", 96, 440);
    BitBtn_Tp_Delete = dlg::Button(this, "BitBtn_Tp_Delete", "Delete", 184, 440);
    Panel_okexit = dlg::Panel(this, "Panel_okexit", 440, 436, 176, 34);
    BitBtn_Tp_Cancel = dlg::Button(Panel_okexit, "BitBtn_Tp_Cancel", "Cancel", 4, 4);
    BitBtn_Tp_Save = dlg::Button(Panel_okexit, "BitBtn_Tp_Save", "Save", 92, 4);
    BitBtn_Tp_Exit = dlg::Button(this, "BitBtn_Tp_Exit", "  Exit", 732, 440);
    // Exit ends the modal showing with mrCancel; Edit still returns every change recorded.
    BitBtn_Tp_Exit->ModalResult = mrCancel;
    // Esc leaves edit mode as Cancel does, and the window as Exit does: only
    // one of the two is enabled at a time.
    BitBtn_Tp_Exit->Cancel = true;
    BitBtn_Tp_Cancel->Cancel = true;

    GV_Tp_List->OnSelectCell = [this](QObject*, int, int) { GV_Tp_ListSelectCell(); };
    BitBtn_Tp_Insert->OnClick = [this](TControl*) { BitBtn_Tp_InsertClick(); };
    BitBtn_Tp_Modify->OnClick = [this](TControl*) { BitBtn_Tp_ModifyClick(); };
    BitBtn_Tp_Delete->OnClick = [this](TControl*) { BitBtn_Tp_DeleteClick(); };
    BitBtn_Tp_Save->OnClick = [this](TControl*) { BitBtn_Tp_SaveClick(); };
    BitBtn_Tp_Cancel->OnClick = [this](TControl*) { BitBtn_Tp_CancelClick(); };
    Tx_Ch_Tp_TSID->OnExit = [this](TControl*) { Tx_Ch_Tp_TSIDExit(); };
    Tx_Ch_Tp_ONID->OnExit = [this](TControl*) { Tx_Ch_Tp_ONIDExit(); };
    TCB_System->OnChange = [this](QObject*) { TCB_SystemChange(); };
    // The dialog starts with the list active and the data fields disabled.
    SetEditMode(false);
}

void TForm_Tp::SetEditMode(bool editing)
{
    editing_ = editing;
    GroupBox_Data->SetEnabled(editing);
    GroupBox_Tp->SetEnabled(!editing);
    Panel_okexit->SetVisible(editing);
    for (TCfButton* b : {BitBtn_Tp_Insert, BitBtn_Tp_Modify, BitBtn_Tp_Delete, BitBtn_Tp_Exit})
        b->SetEnabled(!editing);
    // The field that had the focus is disabled now: the list takes it, so
    // that the keys (Esc for Exit among them) reach the window again.
    if (!editing)
        GV_Tp_List->SetFocus();
}

TTpEditResult TForm_Tp::Edit(TTpEditRequest request)
{
    request_ = std::move(request);
    // The spans in request_ point into the caller's set, which must stay unchanged until ShowModal
    // returns.
    edits_ = TTpEdits(request_.Transponders, request_.Services);
    listChanged_ = false;
    ShowModal();
    // The changes are taken out before edits_ is reset.
    TTpEditResult result{edits_.TakeChanges(), listChanged_};
    // What it was given goes with the showing.
    edits_ = {};
    request_ = {};
    return result;
}

void TForm_Tp::FillSat()
{
    TCB_Sat->SetItems(TpSatItems(request_.SatFilterItems, request_.Satellites));
    // No item is selected after a refill, so no choice from an earlier showing carries over.
    TCB_Sat->SetItemIndex(-1);
}

void TForm_Tp::FormShow()
{
    SetEditMode(false);
    // Satellite and FEC items are filled before the first row is shown, because
    // GV_Tp_ListSelectCell selects them by their text.
    FillSat();
    Inserting = false;
    Label_Tsid->SetCaption(Dec_Format ? "TSID" : "TSID (hex)");
    Label_ONID->SetCaption(Dec_Format ? "ONID" : "ONID (hex)");
    TCB_FEC->SetItems(FecItems(request_.EnigmaVersion));
    FillTp(request_.StartTp);
    GV_Tp_ListSelectCell();
    GV_Tp_List->SetFocus();
}

void TForm_Tp::FillTp(std::int32_t index)
{
    GV_Tp_List->BeginUpdate();
    GV_Tp_List->ClearRows();
    const ARR_ENIG_TP& transponders = edits_.Transponders();
    GV_Tp_List->AddRows(static_cast<int>(transponders.size()));
    for (std::size_t i = 0; i < transponders.size(); ++i) {
        GV_Tp_List->SetCells(0, static_cast<int>(i), TpListText(transponders[i]));
        // Column 1 holds the index into edits_.Transponders(); sorting by column 0 can reorder
        // rows, so the row is found by that text, and row 0 is taken when the index is absent.
        GV_Tp_List->SetCells(1, static_cast<int>(i), std::to_string(i));
    }
    GV_Tp_List->SortColumn(0, true);
    GV_Tp_List->EndUpdate();
    const int row = dlg::FindRow(*GV_Tp_List, 1, std::to_string(index));
    dlg::SelectRow(*GV_Tp_List, row < 0 ? 0 : row);
}

std::int32_t TForm_Tp::SelectedIndex()
{
    const int row = GV_Tp_List->SelectedRow();
    std::int32_t index = -1;
    // Answers -1 for no selection, unparsable text or an index past the copy's end; callers treat
    // -1 as nothing selected.
    if (row < 0 || !TryParseInt(GV_Tp_List->Cells(1, row), index) || index < 0 ||
        static_cast<std::size_t>(index) >= edits_.Transponders().size())
        return -1;
    return index;
}

void TForm_Tp::GV_Tp_ListSelectCell()
{
    const std::int32_t index = SelectedIndex();
    if (index < 0)
        return;
    const TY_ENIG_TP& tp = edits_.Transponders()[static_cast<std::size_t>(index)];
    const std::int32_t version = request_.EnigmaVersion;
    // Enigma 1 sets and terrestrial transponders offer DVB-S only: the system choice is disabled
    // and the DVB-S2 panel hidden.
    const bool dvbs2Possible = version != VER_ENIGMA1 && tp.Kind != "T";
    Panel_DVBS2->SetVisible(tp.System != 0 && dvbs2Possible);
    // The pilot and scan fields are shown only for Enigma 2.4 sets.
    Panel_E24->SetVisible(version == VER_ENIGMA2_4);
    TCB_System->SetEnabled(dvbs2Possible);
    Label_Ch_Tp_Type->SetCaption(tp.Kind == "C" ? "CABLE" : tp.Kind == "T" ? "TERRESTRIAL" : "SATELLITE");
    const bool satellite = tp.Kind == "S";
    Panel_OnlySat->SetVisible(satellite);
    Panel_OnlySat1->SetVisible(satellite);
    if (satellite) {
        dlg::SelectItemText(*TCB_FEC, FecIndexToText(tp.Fec));
        TCB_Pol->SetItemIndex(std::atoi(tp.Polarisation.c_str()));
        Tx_Ch_Tp_Srate->SetText(tp.SymbolRate);
        const int sat = dlg::ItemStartingWith(*TCB_Sat, tp.Position);
        // The satellite item is set only for a six-character position with a matching item;
        // otherwise the combo keeps its previous choice.
        if (sat >= 0 && tp.Position.size() == 6)
            TCB_Sat->SetItemIndex(sat);
    }
    Tx_Ch_Tp_TSID->SetText(ShowId(tp.Tsid, Dec_Format));
    Tx_Ch_Tp_ONID->SetText(ShowId(tp.Onid, Dec_Format));
    Tx_Ch_Tp_Names->SetText(ShowId(tp.Namespace, Dec_Format));
    Tx_Ch_Tp_Freq->SetText(tp.Frequency);
    TCB_Inversion->SetItemIndex(tp.Inversion);
    TCB_Scan->SetItemIndex(tp.ScanFlags);
    // An Enigma 1 set shows DVB-S whatever the record holds.
    TCB_System->SetItemIndex(version == VER_ENIGMA1 ? 0 : tp.System);
    TCB_Modulation->SetItemIndex(tp.Modulation);
    TCB_RollOff->SetItemIndex(tp.RollOff);
    TCB_Pilot->SetItemIndex(tp.Pilot);

    GV_Rel_Ser->BeginUpdate();
    GV_Rel_Ser->ClearRows();
    // Related services come from the given set through origin_, so an inserted row lists none.
    edits_.ForEachServiceOn(index, [this](const TY_ENIG_CH& s) {
        const int r = GV_Rel_Ser->AddRow();
        GV_Rel_Ser->SetCells(0, r, std::to_string(s.Number));
        GV_Rel_Ser->SetCells(1, r, s.Name);
    });
    GV_Rel_Ser->EndUpdate();
}

void TForm_Tp::BitBtn_Tp_ModifyClick()
{
    if (SelectedIndex() < 0) {
        Messages().ShowInformation(NoTransponderText);
        return;
    }
    EditSatIndex = TCB_Sat->ItemIndex();
    // An insert enters edit mode without the question.
    if (!Inserting && !Messages().Confirm(TpModifyQuestion))
        return;
    SetEditMode(true);
    // The snapshot of field values lets Cancel ask only when something was changed.
    editStart_ = dlg::FieldValues(*GroupBox_Data);
    Tx_Ch_Tp_Freq->SetFocus();
}

void TForm_Tp::BitBtn_Tp_InsertClick()
{
    // Inserting is set before the Modify step so that the step skips its question.
    Inserting = true;
    GV_Rel_Ser->ClearRows();
    // Insert drops any earlier unsaved row and answers the new row's index, which FillTp then
    // selects.
    FillTp(edits_.Insert());
    GV_Tp_ListSelectCell();
    BitBtn_Tp_ModifyClick();
}

void TForm_Tp::BitBtn_Tp_SaveClick()
{
    const std::int32_t index = SelectedIndex();
    if (index < 0)
        return;
    TTpFields f;
    if (TCB_Sat->ItemIndex() >= 0)
        f.SatItem = TCB_Sat->Items()[static_cast<std::size_t>(TCB_Sat->ItemIndex())];
    // A combo with nothing selected reports -1; max turns that into item 0.
    f.Polarisation = std::max(TCB_Pol->ItemIndex(), 0);
    f.Frequency = Tx_Ch_Tp_Freq->Text();
    f.SymbolRate = Tx_Ch_Tp_Srate->Text();
    if (TCB_FEC->ItemIndex() >= 0)
        f.FecText = TCB_FEC->Items()[static_cast<std::size_t>(TCB_FEC->ItemIndex())];
    f.Tsid = Tx_Ch_Tp_TSID->Text();
    f.Onid = Tx_Ch_Tp_ONID->Text();
    f.Inversion = std::max(TCB_Inversion->ItemIndex(), 0);
    f.ScanFlags = std::max(TCB_Scan->ItemIndex(), 0);
    f.System = std::max(TCB_System->ItemIndex(), 0);
    f.Modulation = std::max(TCB_Modulation->ItemIndex(), 0);
    f.RollOff = std::max(TCB_RollOff->ItemIndex(), 0);
    f.Pilot = std::max(TCB_Pilot->ItemIndex(), 0);

    const auto result = edits_.Store(index, f, Dec_Format);
    // On a refused field the dialog stays in edit mode with the focus on that field.
    if (const auto* error = std::get_if<TTpError>(&result)) {
        Messages().ShowError(error->Message);
        switch (error->Field) {
        case TTpField::Satellite: TCB_Sat->SetFocus(); break;
        case TTpField::Frequency: Tx_Ch_Tp_Freq->SetFocus(); break;
        case TTpField::SymbolRate: Tx_Ch_Tp_Srate->SetFocus(); break;
        case TTpField::Tsid: Tx_Ch_Tp_TSID->SetFocus(); break;
        case TTpField::Onid: Tx_Ch_Tp_ONID->SetFocus(); break;
        }
        return;
    }
    // The namespace field shows the value Store has just worked out.
    Tx_Ch_Tp_Names->SetText(ShowId(edits_.Transponders()[static_cast<std::size_t>(index)].Namespace, Dec_Format));
    SetEditMode(false);
    Inserting = false;
    // The list is refilled because the row text, and so its sorted place, may have changed; the
    // row is found again by its index.
    FillTp(index);
    GV_Tp_ListSelectCell();
    // A refresh asked for earlier in this showing (a delete) stands.
    if (std::get<TTpStored>(result).ListChanged)
        listChanged_ = true;
}

void TForm_Tp::RemoveSelected()
{
    // The row is read before the delete, while the selection still names it.
    const int row = GV_Tp_List->SelectedRow();
    const std::int32_t index = SelectedIndex();
    // An inserted transponder not saved goes alone; any other with its
    // services.
    edits_.Delete(index);
    GV_Tp_List->BeginUpdate();
    GV_Tp_List->DeleteRow(row);
    // Indices above the deleted one step down by one to match the copy. Example: deleting 2 turns
    // rows showing 3 and 4 into 2 and 3.
    for (int r = 0; r < GV_Tp_List->RowCount(); ++r) {
        const std::int32_t i = std::atoi(GV_Tp_List->Cells(1, r).c_str());
        if (i > index)
            GV_Tp_List->SetCells(1, r, std::to_string(i - 1));
    }
    GV_Tp_List->EndUpdate();
    // The selection goes back to the first row after any removal.
    dlg::SelectRow(*GV_Tp_List, 0);
    GV_Tp_List->SetFocus();
    GV_Tp_ListSelectCell();
}

void TForm_Tp::BitBtn_Tp_DeleteClick()
{
    if (SelectedIndex() < 0) {
        Messages().ShowInformation(NoTransponderText);
        return;
    }
    // Removing an insert asks nothing and requests no list refresh, since the placeholder has no
    // services in the set.
    if (!Inserting && !Messages().Confirm(TpDeleteQuestion))
        return;
    RemoveSelected();
    // A stored transponder's delete takes its services with it, so the main window must refill its
    // lists.
    if (!Inserting)
        listChanged_ = true;
}

void TForm_Tp::BitBtn_Tp_CancelClick()
{
    LeaveEditing();
}

bool TForm_Tp::LeaveEditing()
{
    if (Inserting) {
        // The placeholder record must not outlive the insert: a later save
        // would write it.
        const int row = dlg::FindRow(*GV_Tp_List, 1, std::to_string(edits_.Inserted()));
        // RemoveSelected drops the placeholder through edits_.Delete; DropInserted afterwards also
        // covers a placeholder whose row was not found.
        if (row >= 0) {
            dlg::SelectRow(*GV_Tp_List, row);
            RemoveSelected();
        }
        edits_.DropInserted();
        Inserting = false;
        SetEditMode(false);
        return true;
    }
    // Unchanged fields leave without asking; refusing the question keeps edit mode and answers
    // false.
    if (dlg::FieldValues(*GroupBox_Data) != editStart_ && !Messages().Confirm(TpCancelQuestion))
        return false;
    SetEditMode(false);
    // Reselecting refills the fields from the stored record, discarding what was typed.
    GV_Tp_ListSelectCell();
    return true;
}

bool TForm_Tp::CloseQuery()
{
    // Closing while editing goes through the same leaving step; a refusal keeps the window open.
    if (editing_ && !LeaveEditing())
        return false;
    return TForm::CloseQuery();
}

bool TForm_Tp::CheckIdEdit(TCfEdit& edit)
{
    // Outside edit mode the check passes, since the fields only show the record.
    if (!editing_)
        return true;
    const auto value = IdFromText(edit.Text(), Dec_Format, true);
    if (!value) {
        Messages().ShowError(IdErrorText(Dec_Format));
        edit.SetFocus();
        return false;
    }
    // In hex display the field is rewritten with the parsed value.
    if (!Dec_Format)
        edit.SetText(*value);
    return true;
}

bool TForm_Tp::Tx_Ch_Tp_TSIDExit() { return CheckIdEdit(*Tx_Ch_Tp_TSID); }
bool TForm_Tp::Tx_Ch_Tp_ONIDExit() { return CheckIdEdit(*Tx_Ch_Tp_ONID); }

void TForm_Tp::TCB_SystemChange()
{
    // Here the DVB-S2 panel follows the chosen system, not the stored record.
    Panel_DVBS2->SetVisible(TCB_System->ItemIndex() > 0);
    Panel_E24->SetVisible(request_.EnigmaVersion == VER_ENIGMA2_4);
}
