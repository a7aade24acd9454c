/*
 * Builds and runs the modal dialog that edits one service from a request: the left group holds the
 * service's editable fields, the middle group shows the selected transponder read-only, and the
 * right grids list the transponders and where the service is present. Edit stores the request and
 * calls ShowModal, which reaches FormShow through DoShow; FormShow fills the controls and takes a
 * snapshot of them into shown_. The exit handlers check ID fields as the focus leaves them. Save
 * runs EditedService over the edited fields, keeps its result in saved_ and ends the modal run
 * with mrOk, while any other close goes through FormCloseQuery, which asks before dropping
 * changes.
 */
#include "app/service_details/Unit_ChDetails.h"

#include "app/dialog_parts/DialogBuild.h"
#include "app/dialog_parts/DialogFields.h"
#include "app/service_details/ServiceDetails.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfHeaderPanel.h"
#include "controls/CfLabel.h"
#include "controls/CfPanel.h"
#include "controls/MessageService.h"
#include "settings/NameTables.h"
#include "settings/Unit_lib.h"

using namespace cf;

// Global handle, set by the constructor; AppForms sets it back to nullptr when it frees the
// dialog.
TForm_ChDetails* Form_ChDetails = nullptr;

namespace {

// Name lookup that returns an empty string for any index outside the table instead of reading past
// it: with N = 3, i = 2 gives table[2], while i = 3 or i = -1 gives an empty string.
template <std::size_t N>
std::string TableText(const std::array<std::string, N>& table, std::int32_t i)
{
    return i >= 0 && static_cast<std::size_t>(i) < N ? table[static_cast<std::size_t>(i)] : std::string();
}

} // namespace

TForm_ChDetails::TForm_ChDetails(QWidget* owner) : TForm(owner)
{
    Form_ChDetails = this;
    Name = "Form_ChDetails";
    BuildControls();
}

void TForm_ChDetails::BuildControls()
{
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetCaption("Chanforge - Channel Details");
    Position = TPosition::poMainFormCenter;
    SetClientSize(900, 500);

    Group_Service = dlg::Group(this, "Group_Service", "Service", 8, 8, 300, 444);
    QWidget* s = Group_Service;
    dlg::Label(s, "Number", 10, 32, 90);
    Label_ChNo = dlg::Label(s, "", 110, 32, 120);
    Label_ChNo->Name = "Label_ChNo";
    dlg::Label(s, "Type (1,4,25=TV/2=Radio/Other=Data)", 10, 54, 280);
    Tx_Ch_Type = dlg::Edit(s, "Tx_Ch_Type", 10, 72, 80);
    dlg::Label(s, "Name", 10, 100, 90);
    Tx_Ch_Name = dlg::Edit(s, "Tx_Ch_Name", 10, 118, 280);
    dlg::Label(s, "Package", 10, 146, 90);
    TX_CH_Provider = dlg::Edit(s, "TX_CH_Provider", 10, 164, 280);
    dlg::Label(s, "Service Id", 10, 192, 90);
    TX_Ch_Sid = dlg::Edit(s, "TX_Ch_Sid", 10, 210, 80);
    // The black list and white list panels share one place; FormShow makes exactly one of them
    // visible from the request's LockList, so only one of the two check boxes can be used in a
    // showing.
    Panel_BlackList = dlg::Panel(s, "Panel_BlackList", 150, 208, 140, 26);
    CB_Ch_ParLock = dlg::Check(Panel_BlackList, "CB_Ch_ParLock", "BlackList", 4, 4, 130);
    Panel_Whitelist = dlg::Panel(s, "Panel_Whitelist", 150, 208, 140, 26);
    CB_Ch_Allo = dlg::Check(Panel_Whitelist, "CB_Ch_Allo", "WhiteList", 4, 4, 130);
    CB_NODVB = dlg::Check(s, "CB_NODVB", "NODVB", 10, 242, 90);
    CB_DONOTSHOW = dlg::Check(s, "CB_DONOTSHOW", "DONTSHOW", 100, 242, 100);
    CB_NOPMT = dlg::Check(s, "CB_NOPMT", "NOPMT", 210, 242, 80);
    // pidNames and pidCaptions are indexed in step with pidEdits_, so their order must match the
    // PID_VIDEO, PID_AUDIO, PID_TELETEXT, PID_PCR and PID_AC3 indexes that the named members below
    // read back.
    const char* pidNames[] = {"TX_CH_PID_Vid", "TX_CH_PID_AUD", "TX_CH_PID_Txt", "TX_CH_PID_Pcr", "TX_CH_PID_ac3"};
    const char* pidCaptions[] = {"Video PID", "Audio PID", "Teletext PID", "PCR PID", "AC3 PID"};
    for (int i = 0; i < PID_COUNT; ++i) {
        // Three edits per row: i = 4 gives x = 10 + 1 * 95 = 105 and y = 272 + 1 * 48 = 320.
        const int x = 10 + (i % 3) * 95, y = 272 + (i / 3) * 48;
        dlg::Label(s, pidCaptions[i], x, y, 90);
        pidEdits_[static_cast<std::size_t>(i)] = dlg::Edit(s, pidNames[i], x, y + 18, 80);
    }
    // The named members alias the pidEdits_ entries, so PidEdit(i) and the members point at the
    // same controls.
    TX_CH_PID_Vid = pidEdits_[PID_VIDEO];
    TX_CH_PID_AUD = pidEdits_[PID_AUDIO];
    TX_CH_PID_Txt = pidEdits_[PID_TELETEXT];
    TX_CH_PID_Pcr = pidEdits_[PID_PCR];
    TX_CH_PID_ac3 = pidEdits_[PID_AC3];

    Group_Tp = dlg::Group(this, "Group_Tp", "Transponder", 316, 8, 270, 444);
    QWidget* t = Group_Tp;
    Label_Ch_Tp_Type = dlg::Label(t, "SATELLITE", 10, 32, 150);
    Label_Ch_Tp_Type->Name = "Label_Ch_Tp_Type";
    // Row pairs a member pointer with its control name and caption; label is filled only where the
    // caption changes later, as FormShow does for TSID and ONID.
    struct Row { TCfEdit** edit; const char* name; const char* caption; TCfLabel** label; };
    Row rows[] = {{&Tx_Ch_Tp_Sat, "Tx_Ch_Tp_Sat", "Sat", nullptr},
                  {&Tx_Ch_Tp_Freq, "Tx_Ch_Tp_Freq", "Frequency", nullptr},
                  {&Tx_Ch_Tp_Srate, "Tx_Ch_Tp_Srate", "Symbol rate", nullptr},
                  {&Tx_Ch_Tp_Pol, "Tx_Ch_Tp_Pol", "Polarity", nullptr},
                  {&Tx_Ch_Tp_FEC, "Tx_Ch_Tp_FEC", "FEC", nullptr},
                  {&Tx_Ch_Tp_TSID, "Tx_Ch_Tp_TSID", "TSID", &Label_Tsid},
                  {&Tx_Ch_Tp_ONID, "Tx_Ch_Tp_ONID", "ONID", &Label_ONID},
                  {&Tx_Ch_Tp_Names, "Tx_Ch_Tp_Names", "Namespace", nullptr},
                  {&Tx_Ch_Tp_Inversion, "Tx_Ch_Tp_Inversion", "Inversion", nullptr},
                  {&Tx_Ch_Tp_System, "Tx_Ch_Tp_System", "System", nullptr}};
    // Ten rows 26 pixels apart, starting at y = 56, leave y = 316, where the DVB-S2 panel starts.
    int y = 56;
    for (Row& r : rows) {
        TCfLabel* l = dlg::Label(t, r.caption, 10, y + 3, 100);
        if (r.label)
            *r.label = l;
        *r.edit = dlg::Edit(t, r.name, 114, y, 146);
        (*r.edit)->SetReadOnly(true);
        (*r.edit)->SetTabStop(false);
        y += 26;
    }
    Panel_dvbs2 = dlg::Panel(t, "Panel_dvbs2", 4, y, 262, 108);
    Row more[] = {{&Tx_Ch_Tp_Mod, "Tx_Ch_Tp_Mod", "Modulation", nullptr},
                  {&Tx_Ch_Tp_RollOff, "Tx_Ch_Tp_RollOff", "Roll-Off", nullptr}};
    int py = 2;
    for (Row& r : more) {
        dlg::Label(Panel_dvbs2, r.caption, 6, py + 3, 100);
        *r.edit = dlg::Edit(Panel_dvbs2, r.name, 110, py, 146);
        (*r.edit)->SetReadOnly(true);
        (*r.edit)->SetTabStop(false);
        py += 26;
    }
    // Panel_E24 is a child of Panel_dvbs2, placed under its two rows at py = 52, so hiding the
    // DVB-S2 panel also hides the scan and pilot fields, whatever Panel_E24's own visibility.
    Panel_E24 = dlg::Panel(Panel_dvbs2, "Panel_E24", 0, py, 262, 54);
    Row e24[] = {{&Tx_Ch_Tp_Flag, "Tx_Ch_Tp_Flag", "Scan", nullptr},
                 {&Tx_Ch_Tp_Pilot, "Tx_Ch_Tp_Pilot", "Pilot", nullptr}};
    py = 0;
    for (Row& r : e24) {
        dlg::Label(Panel_E24, r.caption, 6, py + 3, 100);
        *r.edit = dlg::Edit(Panel_E24, r.name, 110, py, 146);
        (*r.edit)->SetReadOnly(true);
        (*r.edit)->SetTabStop(false);
        py += 26;
    }

    // Column 0 shows the transponder text, and column 1, added by IndexColumn, holds its index in
    // AllTransponders as text, so the index survives sorting by column 0.
    GV_Tp_List = dlg::Grid(this, "GV_Tp_List", 594, 8, 298, 280);
    dlg::TextColumn(*GV_Tp_List, "Transponder", 276);
    dlg::IndexColumn(*GV_Tp_List);
    GV_PresentIn = dlg::Grid(this, "GV_PresentIn", 594, 296, 298, 156);
    dlg::TextColumn(*GV_PresentIn, "Present in ..", 276);
    // Sorting is switched off for the present-in list so its rows keep the order the request
    // gives.
    GV_PresentIn->Columns().Item(0)->SetOptions(GV_PresentIn->Columns().Item(0)->Options() & ~coCanSort);

    CfButt_Save = dlg::Button(this, "CfButt_Save", "Save", 712, 464);
    CfButt_Exit = dlg::Button(this, "CfButt_Exit", "Exit", 804, 464);
    // Exit carries mrCancel, so Edit returns nothing when the dialog is left through it.
    CfButt_Exit->Cancel = true;
    CfButt_Exit->ModalResult = mrCancel;

    CfButt_Save->OnClick = [this](TControl*) { CfButt_SaveClick(); };
    // Selecting a cell refreshes the transponder fields from the selected row.
    GV_Tp_List->OnSelectCell = [this](QObject*, int, int) { GV_Tp_ListClick(); };
    // The SID is checked whenever the focus leaves it or the fields next to it.
    for (TCfEdit* e : {TX_Ch_Sid, Tx_Ch_Type})
        e->OnExit = [this](TControl*) { TX_Ch_SidExit(); };
    TX_CH_PID_Vid->OnExit = [this](TControl*) { TX_CH_PID_VidExit(); };
    TX_CH_PID_AUD->OnExit = [this](TControl*) { TX_CH_PID_AUDExit(); };
    TX_CH_PID_Txt->OnExit = [this](TControl*) { TX_CH_PID_TxtExit(); };
    TX_CH_PID_Pcr->OnExit = [this](TControl*) { TX_CH_PID_PcrExit(); };
    TX_CH_PID_ac3->OnExit = [this](TControl*) { TX_CH_PID_ac3Exit(); };
}

// The request is moved in and saved_ emptied first, so a result from an earlier showing is never
// returned; saved_ is handed out only when the modal run ended with mrOk, which this dialog sets
// only in CfButt_SaveClick.
std::optional<TY_ENIG_CH> TForm_ChDetails::Edit(TServiceDetailsRequest request)
{
    request_ = std::move(request);
    saved_.reset();
    const bool saved = ShowModal() == mrOk;
    std::optional<TY_ENIG_CH> result;
    if (saved)
        result.swap(saved_);
    // What it was given goes with the showing.
    request_ = {};
    return result;
}

void TForm_ChDetails::FillTp()
{
    // Rows are filled in request order, so row i carries index i in column 1 until a sort moves
    // the rows.
    const std::span<const TY_ENIG_TP> transponders = request_.AllTransponders;
    GV_Tp_List->BeginUpdate();
    GV_Tp_List->ClearRows();
    GV_Tp_List->AddRows(static_cast<int>(transponders.size()));
    for (std::size_t i = 0; i < transponders.size(); ++i) {
        GV_Tp_List->SetCells(0, static_cast<int>(i), TpListText(transponders[i]));
        GV_Tp_List->SetCells(1, static_cast<int>(i), std::to_string(i));
    }
    GV_Tp_List->EndUpdate();
}

void TForm_ChDetails::FormShow()
{
    // Both flags are reset for each showing; a previous close may have left closing_ true, which
    // would make the exit checks accept everything.
    saving_ = false;
    closing_ = false;
    FillTp();
    const bool black = request_.LockList == TLockList::Black;
    Panel_BlackList->SetVisible(black);
    Panel_Whitelist->SetVisible(!black);
    const bool decimal = request_.Decimal;
    Label_Tsid->SetCaption(decimal ? "TSID" : "TSID (hex)");
    Label_ONID->SetCaption(decimal ? "ONID" : "ONID (hex)");

    // An index outside AllServices leaves DetailServiceIndex at -1 and the service fields
    // untouched; Save then does nothing and closing asks nothing.
    DetailServiceIndex = request_.Index;
    if (DetailServiceIndex < 0 || static_cast<std::size_t>(DetailServiceIndex) >= request_.AllServices.size()) {
        DetailServiceIndex = -1;
        return;
    }
    const TY_ENIG_CH& s = request_.AllServices[static_cast<std::size_t>(DetailServiceIndex)];
    // DetailsOf turns the stored service into field texts, in hex or decimal as the request says.
    const TServiceDetails d = DetailsOf(s, decimal);
    Label_ChNo->SetCaption(std::to_string(s.Number));
    Tx_Ch_Type->SetText(d.Type);
    Tx_Ch_Name->SetText(d.Name);
    TX_CH_Provider->SetText(d.Provider);
    TX_Ch_Sid->SetText(d.Sid);
    CB_Ch_ParLock->SetChecked(d.Black);
    CB_Ch_Allo->SetChecked(d.White);
    for (int i = 0; i < PID_COUNT; ++i)
        PidEdit(i)->SetText(d.Pids[static_cast<std::size_t>(i)]);
    CB_NODVB->SetChecked(d.NoDvb);
    CB_DONOTSHOW->SetChecked(d.DontShow);
    CB_NOPMT->SetChecked(d.NoPmt);

    // After sorting by text, the service's transponder is found by the index in column 1, not by
    // row number: with TpIndex 7, the row whose column 1 reads "7" is selected.
    GV_Tp_List->SortColumn(0, true);
    const int row = dlg::FindRow(*GV_Tp_List, 1, std::to_string(s.TpIndex));
    dlg::SelectRow(*GV_Tp_List, row);
    GV_Tp_ListClick();

    const std::vector<TPresentInRow>& rows = request_.PresentIn;
    GV_PresentIn->BeginUpdate();
    GV_PresentIn->ClearRows();
    GV_PresentIn->AddRows(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        GV_PresentIn->SetCells(0, static_cast<int>(i), rows[i].Text);
        // Rows flagged Section have their cell drawn in red.
        if (rows[i].Section)
            GV_PresentIn->Cell(0, static_cast<int>(i)).SetColor(clRed);
    }
    GV_PresentIn->EndUpdate();
    // The snapshot is taken after every field is filled, so FormCloseQuery compares against what
    // was shown rather than against the stored service.
    shown_ = Edited();
    Tx_Ch_Type->SetFocus();
}

// Reads every editable field as raw text, without checking it; the transponder is read from column
// 1 of the selected row, so it is the AllTransponders index whatever the sort order.
TServiceDetails TForm_ChDetails::Edited() const
{
    TServiceDetails d;
    d.Type = Tx_Ch_Type->Text();
    d.Name = Tx_Ch_Name->Text();
    d.Provider = TX_CH_Provider->Text();
    d.Sid = TX_Ch_Sid->Text();
    for (int i = 0; i < PID_COUNT; ++i)
        d.Pids[static_cast<std::size_t>(i)] = PidEdit(i)->Text();
    const int row = GV_Tp_List->SelectedRow();
    // No selected row gives -1; std::atoi gives 0 for text that is not a number.
    d.TpIndex = row < 0 ? -1 : std::atoi(GV_Tp_List->Cells(1, row).c_str());
    d.NoDvb = CB_NODVB->Checked();
    d.DontShow = CB_DONOTSHOW->Checked();
    d.NoPmt = CB_NOPMT->Checked();
    d.Black = CB_Ch_ParLock->Checked();
    d.White = CB_Ch_Allo->Checked();
    return d;
}

// Shows the transponder of the selected row; a row with no valid index in column 1 leaves the
// fields unchanged.
void TForm_ChDetails::GV_Tp_ListClick()
{
    const int row = GV_Tp_List->SelectedRow();
    if (row < 0)
        return;
    std::int32_t index = -1;
    const std::span<const TY_ENIG_TP> transponders = request_.AllTransponders;
    if (!TryParseInt(GV_Tp_List->Cells(1, row), index) || index < 0 ||
        static_cast<std::size_t>(index) >= transponders.size())
        return;
    const TY_ENIG_TP& tp = transponders[static_cast<std::size_t>(index)];
    const bool decimal = request_.Decimal;
    const std::int32_t version = request_.Version;
    Tx_Ch_Tp_Sat->SetText(tp.Position);
    Tx_Ch_Tp_TSID->SetText(ShowId(tp.Tsid, decimal));
    Tx_Ch_Tp_ONID->SetText(ShowId(tp.Onid, decimal));
    Tx_Ch_Tp_Names->SetText(ShowId(tp.Namespace, decimal));
    Tx_Ch_Tp_Freq->SetText(tp.Frequency);
    Tx_Ch_Tp_FEC->SetText(FecIndexToText(tp.Fec));
    Tx_Ch_Tp_Pol->SetText(PolarisationText(tp));
    Tx_Ch_Tp_Srate->SetText(tp.SymbolRate);
    Tx_Ch_Tp_Inversion->SetText(TableText(InversionNames, tp.Inversion));
    Tx_Ch_Tp_System->SetText(TableText(SystemNames, tp.System));
    // The scan and pilot panel shows only for VER_ENIGMA2_4 and the DVB-S2 panel only for System
    // 1; the DVB-S2 texts are filled only for VER_ENIGMA2_3 and VER_ENIGMA2_4, and the scan and
    // pilot texts only for VER_ENIGMA2_4.
    Panel_E24->SetVisible(version == VER_ENIGMA2_4);
    Panel_dvbs2->SetVisible(tp.System == 1);
    if (tp.System == 1 && (version == VER_ENIGMA2_3 || version == VER_ENIGMA2_4)) {
        Tx_Ch_Tp_Mod->SetText(TableText(ModulationNames, tp.Modulation));
        Tx_Ch_Tp_RollOff->SetText(TableText(RollOffNames, tp.RollOff));
        if (version == VER_ENIGMA2_4) {
            Tx_Ch_Tp_Flag->SetText(TableText(ScanFlagNames, tp.ScanFlags));
            Tx_Ch_Tp_Pilot->SetText(TableText(PilotNames, tp.Pilot));
        }
    }
    // Kind "C" shows as cable and "S" as satellite; any other kind shows as terrestrial.
    Label_Ch_Tp_Type->SetCaption(tp.Kind == "C" ? "CABLE" : tp.Kind == "S" ? "SATELLITE" : "TERRESTRIAL");
    // The SID is checked again each time a transponder is shown; an empty SID passes.
    TX_Ch_SidExit();
}

// Checks one ID edit in the request's number base; a refusal shows the error and puts the focus
// back on the edit, and in hex mode an accepted value is written back in the form IdFromText
// returns.
bool TForm_ChDetails::CheckIdEdit(TCfEdit& edit, bool emptyAllowed)
{
    // The focus leaves the edits as the dialog closes: Save has checked them
    // all, and a dialog being left keeps nothing.
    if (closing_)
        return true;
    const bool decimal = request_.Decimal;
    const auto value = IdFromText(edit.Text(), decimal, emptyAllowed);
    if (!value) {
        Messages().ShowError(IdErrorText(decimal));
        edit.SetFocus();
        return false;
    }
    if (!decimal)
        edit.SetText(*value);
    return true;
}

// An empty SID is refused only by Save: the user may be on the way to
// typing one.
bool TForm_ChDetails::TX_Ch_SidExit() { return TX_Ch_Sid->Text().empty() || CheckIdEdit(*TX_Ch_Sid, true); }

// An empty PID is accepted at this stage.
bool TForm_ChDetails::PidExit(int pid) { return CheckIdEdit(*PidEdit(pid), true); }

// The whole service is validated here by EditedService against the services and transponders; a
// refused field gets the focus and the dialog stays open.
void TForm_ChDetails::CfButt_SaveClick()
{
    if (DetailServiceIndex < 0)
        return;
    const auto edited = EditedService(request_.AllServices, DetailServiceIndex, Edited(), request_.Decimal,
                                      request_.AllTransponders);
    if (const auto* error = std::get_if<TDetailsError>(&edited)) {
        Messages().ShowError(error->Message);
        switch (error->Field) {
        case TDetailsField::Type: Tx_Ch_Type->SetFocus(); break;
        case TDetailsField::Sid: TX_Ch_Sid->SetFocus(); break;
        case TDetailsField::Pid: PidEdit(error->Pid)->SetFocus(); break;
        case TDetailsField::Transponder: GV_Tp_List->SetFocus(); break;
        case TDetailsField::Provider: TX_CH_Provider->SetFocus(); break;
        }
        return;
    }
    // saving_ is true only while SetModalResult runs, so a close query raised inside that call
    // passes without asking.
    saved_ = std::get<TY_ENIG_CH>(edited);
    saving_ = true;
    SetModalResult(mrOk);
    saving_ = false;
}

// The dialog closes without asking while saving, when no service is shown, or when the edits match
// the snapshot (SameDetails gets the number base); otherwise the user confirms.
void TForm_ChDetails::FormCloseQuery(bool& canClose)
{
    // Nothing to lose, nothing to ask.
    canClose = saving_ || DetailServiceIndex < 0 || SameDetails(Edited(), shown_, request_.Decimal) ||
               Messages().Confirm(ChangesLostText);
    // closing_ follows the answer, so the exit checks fired as the edits lose focus during the
    // close stay quiet; a refused close leaves them working.
    closing_ = canClose;
}

bool TForm_ChDetails::CloseQuery()
{
    bool canClose = true;
    FormCloseQuery(canClose);
    // The dialog's own check runs first; the base class is asked only when that check allows the
    // close.
    return canClose && TForm::CloseQuery();
}
