/*
 * Runs the compare dialog. The source file comes from a folder picked in the folder dialog, or is
 * fetched from the receiver into a temporary folder; it is read into Compared, compared, and shown
 * with one grid row per entry of Rows. The grid cannot be sorted, so row i always matches Rows[i].
 * The tick column is the only editable one, and its values are copied back into Rows before every
 * use. Update applies the rows, reports the counts, empties the list and closes the dialog with
 * mrOk. The host supplies the folder dialog, the link and the change callback through function
 * members.
 */
#include "app/compare/Unit_compare.h"

#include "app/dialog_parts/DialogBuild.h"
#include "controls/CfButton.h"
#include "controls/CfLabel.h"
#include "controls/MessageService.h"
#include "link/NetworkLink.h"
#include "link/TransferFolder.h"
#include "platform/Screen.h"
#include "settings/Errors.h"
#include "settings/FolderIO.h"
#include "settings/MessageTexts.h"
#include "settings/Unit_lib.h"

#include <filesystem>

namespace fs = std::filesystem;
using namespace cf;

TForm_Compare* Form_Compare = nullptr;

namespace {

// One colour per action, shared by the legend labels and the grid rows so the two always match.
constexpr TColor InsColor = 0x008000;
constexpr TColor UpdColor = 0xFF0000;
constexpr TColor DelColor = 0x0000FF;

} // namespace

TForm_Compare::TForm_Compare(QWidget* owner) : TForm(owner)
{
    Form_Compare = this;
    Name = "Form_Compare";
    BuildControls();
}

TForm_Compare::~TForm_Compare()
{
    // The grid outlives this part of the form and may still paint while the
    // window is taken down: its row colours must no longer ask the form.
    if (LV_Serv)
        LV_Serv->OnCellFormating = nullptr;
}

void TForm_Compare::BuildControls()
{
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetCaption("Chanforge - Compare services");
    Position = TPosition::poMainFormCenter;
    SetClientSize(900, 540);

    // The column order must follow the CmpCol enumeration: the index column, the tick, then the
    // six text columns.
    LV_Serv = dlg::Grid(this, "LV_Serv", 8, 8, 884, 398, true);
    dlg::IndexColumn(*LV_Serv);
    // The tick is the user's choice of what Update applies: a click or Space
    // on it toggles it.
    TCfCustomColumn* check = dlg::CheckColumn(*LV_Serv, "", 26);
    check->SetOptions(check->Options() | coEditing);
    dlg::TextColumn(*LV_Serv, "Type", 60);
    dlg::TextColumn(*LV_Serv, "Service", 220);
    dlg::TextColumn(*LV_Serv, "Package", 160);
    dlg::TextColumn(*LV_Serv, "Synt Data", 170);
    dlg::TextColumn(*LV_Serv, "Sat", 80);
    dlg::TextColumn(*LV_Serv, "Action", 60);
    // Row i is Rows[i]: the list keeps the order of the comparison.
    for (int c = 0; c < LV_Serv->Columns().Count(); ++c)
        LV_Serv->Columns().Item(c)->SetOptions(LV_Serv->Columns().Item(c)->Options() & ~coCanSort);
    // The grid is made writable, then every column from Type through Action loses editing again.
    LV_Serv->SetReadOnly(false);
    for (int c = CmpColType; c <= CmpColAction; ++c)
        LV_Serv->Columns().Item(c)->SetOptions(LV_Serv->Columns().Item(c)->Options() & ~coEditing);

    const char* legend[] = {
        "INS  = Service not present in current settings. If marked it will be added",
        "UPD  = Service present in current settings but with other data . If marked it will be updated",
        "DEL  = Service not present in read settings  If marked it will be deleted"};
    const TColor colours[] = {InsColor, UpdColor, DelColor};
    // Legend lines are stacked 18 pixels apart starting at y 414, so the third sits at 450, above
    // the buttons at 500.
    for (int i = 0; i < 3; ++i) {
        TCfLabel* l = dlg::Label(this, legend[i], 12, 414 + i * 18, 640);
        l->Font.Color = colours[i];
    }

    BitBtn_FromFile = dlg::Button(this, "BitBtn_FromFile", "Compare From File", 8, 500, 140);
    BitBtn_FromRec = dlg::Button(this, "BitBtn_FromRec", "Compare From Receiver", 156, 500, 160);
    BitBtn_Check = dlg::Button(this, "BitBtn_Check", "Check Selected", 360, 500, 120);
    BitBtn_Uncheck = dlg::Button(this, "BitBtn_Uncheck", "UnCeck selected", 488, 500, 120);
    BitBtn_Update = dlg::Button(this, "BitBtn_Update", "Update", 700, 500, 90);
    BitBtn_Exit = dlg::Button(this, "BitBtn_Exit", "Exit", 802, 500, 90);
    BitBtn_Exit->Cancel = true;
    BitBtn_Exit->ModalResult = mrCancel;

    BitBtn_FromFile->OnClick = [this](TControl*) { BitBtn_FromFileClick(); };
    BitBtn_FromRec->OnClick = [this](TControl*) { BitBtn_FromRecClick(); };
    BitBtn_Update->OnClick = [this](TControl*) { BitBtn_UpdateClick(); };
    BitBtn_Check->OnClick = [this](TControl*) { BitBtn_CheckClick(); };
    BitBtn_Uncheck->OnClick = [this](TControl*) { BitBtn_UnceckClick(); };
    LV_Serv->OnCellFormating = [this](QObject*, int, int row, TColor& text, TFontStyles&, TCellState) {
        LV_ServCellFormating(row, text);
    };
}

void TForm_Compare::LV_ServCellFormating(int row, TColor& text)
{
    // A row outside Rows keeps the grid's own colour.
    if (row < 0 || static_cast<std::size_t>(row) >= Rows.size())
        return;
    const TCompareAction a = Rows[static_cast<std::size_t>(row)].Action;
    text = a == TCompareAction::Ins ? InsColor : a == TCompareAction::Upd ? UpdColor : DelColor;
}

// Each show starts empty: rows and a compared set left from an earlier opening are dropped.
void TForm_Compare::FormShow()
{
    Rows.clear();
    LV_Serv->ClearRows();
    Compared = {};
}

bool TForm_Compare::CompareFolder(const std::string& folder)
{
    const std::string path = CompareFilePath(folder);
    // When the folder holds neither file, nothing is read or cleared, and the previous list stays.
    if (path.empty()) {
        Messages().ShowError(FilesNotFoundInText(folder, rs::CompareFolderLookedAt, {"services", "lamedb"}));
        return false;
    }
    {
        // The busy cursor lasts through the read and ends before the grid is filled.
        TBusyCursor busy;
        try {
            Compared = ReadCompareFile(path);
        } catch (const std::exception& e) {
            // A failed read clears everything, so Update cannot apply rows that belong to an older
            // compared set.
            Compared = {};
            Rows.clear();
            LV_Serv->ClearRows();
            Messages().ShowError(path + " cannot be read : " + e.what());
            return false;
        }
    }
    DoCompareAndFill();
    return true;
}

void TForm_Compare::BitBtn_FromFileClick()
{
    // The folder dialog names its choice in TheLoadDir; the folder compared
    // is not where the set came from, which Export and Save still use.
    const std::string loaded = LoadedSet.TheLoadDir;
    // If SelDir is unset, nothing is compared. Whether or not a folder was chosen, TheLoadDir is
    // put back.
    const bool chosen = SelDir && SelDir();
    const std::string folder = LoadedSet.TheLoadDir;
    LoadedSet.TheLoadDir = loaded;
    if (chosen)
        CompareFolder(folder);
}

void TForm_Compare::BitBtn_FromRecClick()
{
    TNetworkLink* link = Link ? Link() : nullptr;
    if (!link)
        return;
    link->ProfileIndex = Session.SelectedProfile;
    // An invalid profile index counts as no connection. Because of short-circuiting, Connect2Rec
    // is tried only for a valid index.
    if (Session.SelectedProfile < 0 || static_cast<std::size_t>(Session.SelectedProfile) >= Session.Profiles.size() ||
        !link->Connect2Rec()) {
        Messages().ShowInformation(NoConnectionText);
        return;
    }
    const TY_PROFILES& profile = Session.Profiles[static_cast<std::size_t>(Session.SelectedProfile)];
    // Profile type 1 keeps its settings in "services", and any other type in "lamedb". The local
    // copy keeps that name, so CompareFilePath finds it.
    const char* name = profile.Type == 1 ? "services" : "lamedb";
    const std::string remote = profile.PRO_Sdir + "/" + name;
    std::string error;
    const std::string folder = MakeTransferFolder(link->TransferSpace, error);
    // An empty path means the folder could not be made. The connection is closed before the error
    // is shown.
    if (folder.empty()) {
        link->FTP.Disconnect();
        Messages().ShowError(error);
        return;
    }
    bool fetched = false;
    try {
        link->FTP.Get(remote, (fs::path(folder) / name).string());
        fetched = true;
    } catch (const std::exception&) {
        Messages().ShowError(remote + " -> File not found in your receiver");
    }
    link->FTP.Disconnect();
    // A failed download is only reported. Either way the connection is closed and the temporary
    // folder removed, after the compare has read the file into Compared.
    if (fetched)
        CompareFolder(folder);
    RemoveTransferFolder(folder);
}

void TForm_Compare::DoCompareAndFill()
{
    // Compared is passed mutable because CompareSets marks each of its services INS, UPD or NONE.
    Rows = CompareSets(Compared);
    LV_Serv->BeginUpdate();
    LV_Serv->ClearRows();
    LV_Serv->AddRows(static_cast<int>(Rows.size()));
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const TCompareRow& r = Rows[i];
        const int row = static_cast<int>(i);
        // The hidden column mirrors Hidden, but ApplyCompare reads Rows, not the grid.
        LV_Serv->Cell(CmpColHidden, row).SetAsInteger(r.Hidden);
        LV_Serv->Cell(CmpColCheck, row).SetAsBoolean(r.Checked);
        LV_Serv->SetCells(CmpColType, row, r.Type);
        LV_Serv->SetCells(CmpColService, row, r.Service);
        LV_Serv->SetCells(CmpColPackage, row, r.Package);
        LV_Serv->SetCells(CmpColSynt, row, r.Synt);
        LV_Serv->SetCells(CmpColSat, row, r.Sat);
        LV_Serv->SetCells(CmpColAction, row, ActionText(r.Action));
    }
    LV_Serv->EndUpdate();
    // An empty list means no differences in either direction.
    if (Rows.empty())
        Messages().ShowInformation(CompareSameText);
}

void TForm_Compare::ReadChecks()
{
    // The loop is bounded by both sizes, so a mismatch never reads past either one.
    for (std::size_t i = 0; i < Rows.size() && static_cast<int>(i) < LV_Serv->RowCount(); ++i)
        Rows[i].Checked = LV_Serv->Cell(CmpColCheck, static_cast<int>(i)).AsBoolean();
}

void TForm_Compare::SetSelectedChecks(bool on)
{
    LV_Serv->BeginUpdate();
    // Only selected rows change, and the new ticks are synced into Rows right after.
    for (int r = 0; r < LV_Serv->RowCount(); ++r)
        if (LV_Serv->Selected(r))
            LV_Serv->Cell(CmpColCheck, r).SetAsBoolean(on);
    LV_Serv->EndUpdate();
    ReadChecks();
}

void TForm_Compare::BitBtn_CheckClick() { SetSelectedChecks(true); }
void TForm_Compare::BitBtn_UnceckClick() { SetSelectedChecks(false); }

int TForm_Compare::Count2Add()
{
    ReadChecks();
    return ::Count2Add(Rows);
}

void TForm_Compare::BitBtn_UpdateClick()
{
    // The ticks are read right before applying, so ticks toggled by a click or Space count.
    ReadChecks();
    TCompareResult result;
    {
        TBusyCursor busy;
        result = ApplyCompare(Rows, Compared);
        // OnSetChanged runs inside the busy scope and before the report, and only when something
        // was deleted, updated or inserted.
        if (result.Any() && OnSetChanged)
            OnSetChanged();
    }
    Messages().ShowInformation(CompareReport(result));
    // The rows are cleared because their indexes no longer match the changed set.
    Rows.clear();
    LV_Serv->ClearRows();
    SetModalResult(mrOk);
}
