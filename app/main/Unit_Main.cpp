/*
 * Builds the main window in code and handles its start-up, shutdown and top-row buttons. The
 * constructor works in a fixed order: images first, then the controls that show them, the menus,
 * drag and drop, and finally FormCreate. FormCreate reads the configuration, restores the
 * geometry, registers the window as folder window and settings view, and recovers unfinished
 * saves. Each button handler checks that the set allows its action, calls the dialog from Dialogs
 * when one is provided, and folds the result back into LoadedSet and the lists. Closing asks for
 * confirmation and stores the geometry; the destructor undoes each registration that still points
 * at this window.
 */
#include "app/main/Unit_Main.h"
#include "app/startup/StartupAlert.h"
#include "app/startup/Unit_Splash.h"
#include "controls/CfAlertWindow.h"
#include "settings/MessageTexts.h"

#include "app/options/Configuration.h"
#include "app/editing/ExchangeFiles.h"
#include "settings/Errors.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfHeaderPanel.h"
#include "controls/CfPanel.h"
#include "controls/CfSplitter.h"
#include "controls/MessDlgs.h"
#include "controls/MessageService.h"
#include "platform/ProgramDir.h"

#include <filesystem>

namespace fs = std::filesystem;
using namespace cf;

// Set by the constructor and cleared by the destructor only while it still points at that window.
TForm_Main* Form_Main = nullptr;

namespace {


TCfButton* TopButton(QWidget* parent, const char* name, const char* caption, int left)
{
    // Every button shares the top of 6 and a 72 by 28 size; only the left edge varies.
    auto* b = new TCfButton(parent);
    b->Name = name;
    b->SetCaption(caption);
    b->SetBounds(left, 6, 72, 28);
    return b;
}

TCfCustomColumn* AddTextColumn(TCfGrid& grid, const std::string& caption, int width)
{
    // Text columns sort case-insensitively unless the caller changes the sort type on the returned
    // column, as the Number and Synt Data columns do.
    auto* c = grid.Columns().Add<TCfTextColumn>();
    c->Header().SetCaption(caption);
    c->SetWidth(width);
    c->SetSortType(stCaseInsensitive);
    // A sorted column shows its arrow even where the caption leaves no room.
    c->Header().SetHideArrow(false);
    return c;
}

void AddImageColumn(TCfGrid& grid, int width, TCustomImageList& images)
{
    auto* c = grid.Columns().Add<TCfImageColumn>();
    c->SetImages(&images);
    c->SetWidth(width);
    c->SetAlignment(taCenter);
    // Image columns keep their width and cannot be sorted by a header click.
    c->SetOptions((c->Options() | coFixedSize) & ~coCanSort);
}

// The hidden number that leads from a row to its element.
void AddIndexColumn(TCfGrid& grid)
{
    auto* c = grid.Columns().Add<TCfTextColumn>();
    c->SetKind(7);
    // Hidden and not sortable, so the user neither sees nor orders by the index.
    c->SetVisible(false);
    c->SetOptions(c->Options() & ~coCanSort);
}

} // namespace

// ImageList is made 16 by 16 to match the bitmaps BuildImages draws. CfProgress is declared before
// progressSink_, so it already exists when the sink is given it.
TForm_Main::TForm_Main(QWidget* owner)
    : TForm(owner), ImageList(16, 16), CfProgress(this), progressSink_(CfProgress, this)
{
    // Published before anything is built, so code reached during construction can already use
    // Form_Main.
    Form_Main = this;
    Name = "Form_Main";
    // FormCreate comes last because it resizes panels and grids that the earlier steps make.
    BuildImages();
    BuildControls();
    BuildMenus();
    BuildDragDrop();
    FormCreate();
}

TForm_Main::~TForm_Main()
{
    // Hidden while its members are whole: hiding the active window takes the
    // activation away, and the grids repaint their rows with the image list,
    // which would be gone by the time the base class hid the window.
    hide();
    // Each registration is undone only if it still names this window, so one made since by another
    // object is kept.
    if (SettingsView() == this)
        SetSettingsView(nullptr);
    if (FolderUi().Window == this)
        SetFolderUi({});
    if (Form_Main == this)
        Form_Main = nullptr;
}

void TForm_Main::BuildControls()
{
    // The default size; FormCreate replaces it with the remembered bounds or maximizes the window.
    SetCaption("Chanforge");
    SetClientSize(1070, 700);

    Panel_Top = new TCfPanel(this);
    Panel_Top->Name = "Panel_Top";
    Panel_Top->SetHeight(40);
    Panel_Top->SetAlign(TAlign::alTop);
    // Each left edge is the previous one plus 76 (a button and a 4-pixel gap), or plus 90 where a
    // wider gap separates groups. That gives 6, 82, 158, 248, 324, 400, 490, 566, 642 and 732,
    // with the version panel at 822.
    int x = 6;
    BitBtn_Open = TopButton(Panel_Top, "BitBtn_Open", "Open", x);
    BitBtn_Save = TopButton(Panel_Top, "BitBtn_Save", "Save", x += 76);
    BitBtn_Net = TopButton(Panel_Top, "BitBtn_Net", "Net", x += 76);
    BitBtn_Tp = TopButton(Panel_Top, "BitBtn_Tp", "Tp", x += 90);
    BitBtn_XML = TopButton(Panel_Top, "BitBtn_XML", "XML", x += 76);
    BitBtn_Compare = TopButton(Panel_Top, "BitBtn_Compare", "Compare", x += 76);
    BitBtn_Option = TopButton(Panel_Top, "BitBtn_Option", "Options", x += 90);
    BitBtn_Export = TopButton(Panel_Top, "BitBtn_Export", "Export", x += 76);
    BitBtn_Debug = TopButton(Panel_Top, "BitBtn_Debug", "Debug", x += 76);
    BitBtn_About = TopButton(Panel_Top, "BitBtn_About", "About", x += 90);
    Panel_Version = new TCfPanel(Panel_Top);
    Panel_Version->Name = "Panel_Version";
    Panel_Version->SetCaption("NONE");
    Panel_Version->SetBounds(x + 90, 6, 130, 28);

    Panel_DX = new TCfPanel(this);
    Panel_DX->Name = "Panel_DX";
    Panel_DX->SetWidth(539);
    Panel_DX->SetAlign(TAlign::alRight);

    // The panels' sizes are remembered with the window, so the user can
    // drag both: the right-hand panel's width and the bouquet list's height.
    Split_DX = new TCfSplitter(this);
    Split_DX->Name = "Split_DX";
    Split_DX->SetAlign(TAlign::alRight);
    Split_DX->SetWidth(6);

    Panel_Dx_t = new TCfHeaderPanel(Panel_DX);
    Panel_Dx_t->Name = "Panel_Dx_t";
    Panel_Dx_t->SetCaption("Provider : 0 item(s)");
    Panel_Dx_t->SetHeight(164);
    Panel_Dx_t->SetAlign(TAlign::alTop);
    Panel_Choice = new TCfPanel(Panel_Dx_t);
    Panel_Choice->Name = "Panel_Choice";
    Panel_Choice->SetHeight(26);
    Panel_Choice->SetAlign(TAlign::alTop);
    RB_UB_TV = new TCfRadioButton(Panel_Choice);
    RB_UB_TV->Name = "RB_UB_TV";
    RB_UB_TV->SetCaption("TV User Bouquets");
    RB_UB_TV->SetBounds(8, 4, 150, 18);
    RB_UB_RADIO = new TCfRadioButton(Panel_Choice);
    RB_UB_RADIO->Name = "RB_UB_RADIO";
    RB_UB_RADIO->SetCaption("Radio User Bouquets");
    RB_UB_RADIO->SetBounds(166, 4, 170, 18);
    RB_PROV = new TCfRadioButton(Panel_Choice);
    RB_PROV->Name = "RB_PROV";
    RB_PROV->SetCaption("Providers");
    RB_PROV->SetBounds(344, 4, 110, 18);
    // TV bouquets are the starting list.
    RB_UB_TV->SetChecked(true);
    LV_TypeOfList = new TCfGrid(Panel_Dx_t);
    LV_TypeOfList->Name = "LV_TypeOfList";
    LV_TypeOfList->SetAlign(TAlign::alClient);

    Split_Dx_t = new TCfSplitter(Panel_DX);
    Split_Dx_t->Name = "Split_Dx_t";
    Split_Dx_t->SetAlign(TAlign::alTop);
    Split_Dx_t->SetHeight(6);

    Panel_List_Details = new TCfHeaderPanel(Panel_DX);
    Panel_List_Details->Name = "Panel_List_Details";
    Panel_List_Details->SetCaption(" 0 items");
    Panel_List_Details->SetAlign(TAlign::alClient);
    LV_Details = new TCfGrid(Panel_List_Details);
    LV_Details->Name = "LV_Details";
    LV_Details->SetAlign(TAlign::alClient);

    Panel_List = new TCfPanel(this);
    Panel_List->Name = "Panel_List";
    Panel_List->SetAlign(TAlign::alClient);
    Panel_Filters = new TCfPanel(Panel_List);
    Panel_Filters->Name = "Panel_Filters";
    Panel_Filters->SetHeight(34);
    Panel_Filters->SetAlign(TAlign::alTop);
    CB_Type = new TCfComboBox(Panel_Filters);
    CB_Type->Name = "CB_Type";
    CB_Type->SetStyle(TDropDownStyle::dsDropDownList);
    CB_Type->SetItems(TypeFilterItems);
    CB_Type->SetBounds(6, 5, 120, 24);
    CB_Type->SetItemIndex(0);
    CB_Sat = new TCfComboBox(Panel_Filters);
    CB_Sat->Name = "CB_Sat";
    CB_Sat->SetStyle(TDropDownStyle::dsDropDownList);
    // The satellite filter starts with only its all-satellites item; FillSat builds it again from
    // a loaded set.
    CB_Sat->SetItems({AllSatellitesItem});
    CB_Sat->SetBounds(132, 5, 120, 24);
    CB_Sat->SetItemIndex(0);
    CB_ListControl = new TCfComboBox(Panel_Filters);
    CB_ListControl->Name = "CB_ListControl";
    CB_ListControl->SetStyle(TDropDownStyle::dsDropDownList);
    CB_ListControl->SetItems(ListControlItems);
    CB_ListControl->SetBounds(258, 5, 110, 24);
    CB_ListControl->SetItemIndex(0);
    CB_ListControl->SetVisible(false);
    Tx_No_Of_Item = new TCfEdit(Panel_Filters);
    Tx_No_Of_Item->Name = "Tx_No_Of_Item";
    // Read-only because it only shows a count; FormCreate writes 0 before any load.
    Tx_No_Of_Item->SetReadOnly(true);
    Tx_No_Of_Item->SetBounds(374, 5, 70, 24);
    LV_Serv = new TCfGrid(Panel_List);
    LV_Serv->Name = "LV_Serv";
    LV_Serv->SetAlign(TAlign::alClient);

    // Options and row size are set before any columns are added, the same for all three grids.
    for (TCfGrid* g : {LV_Serv, LV_TypeOfList, LV_Details})
        SetUpGrid(*g);
    // LV_Serv starts with two image columns, so its first text column, Number, follows them.
    AddImageColumn(*LV_Serv, 20, ImageList);
    AddImageColumn(*LV_Serv, 20, ImageList);
    // Numeric sort, so 9 comes before 10 instead of after it as text would.
    AddTextColumn(*LV_Serv, "Number", 60)->SetSortType(stNumeric);
    AddTextColumn(*LV_Serv, "Type", 70);
    AddTextColumn(*LV_Serv, "Service", 180);
    AddTextColumn(*LV_Serv, "Package", 120);
    // Frequencies sort by value (1474 before 12750), then the other values.
    AddTextColumn(*LV_Serv, "Synt Data", 130)->SetSortType(stCustom);
    // The comparison looks up each row's rank in the Synt Data order instead of comparing the cell
    // text.
    LV_Serv->OnCompare = [this](QObject*, const TCellRef& a, const TCellRef& b, int& compare) {
        compare = SyntDataOrder(a.Row(), b.Row());
    };
    AddTextColumn(*LV_Serv, "Sat", 60);
    AddIndexColumn(*LV_Serv);
    // Its rows are written again in place at each fill (the store may still
    // think itself sorted), so every sort orders them afresh.
    for (int c = ServColNumber; c <= ServColSat; ++c)
        LV_Serv->Columns().Item(c)->SetOptions(LV_Serv->Columns().Item(c)->Options() | coFullResort);
    AddImageColumn(*LV_TypeOfList, 22, ImageList);
    AddTextColumn(*LV_TypeOfList, "Name", 460);
    AddIndexColumn(*LV_TypeOfList);
    AddImageColumn(*LV_Details, 20, ImageList);
    AddTextColumn(*LV_Details, "", 44);
    AddTextColumn(*LV_Details, "Name", 250);
    AddTextColumn(*LV_Details, "Type", 80);
    AddTextColumn(*LV_Details, "Sat", 70);
    AddIndexColumn(*LV_Details);
    // Only the service list sorts by a header click; the other two keep the
    // order of their arrays (the providers are sorted when filled).
    for (TCfGrid* g : {LV_TypeOfList, LV_Details})
        for (int c = 0; c < g->Columns().Count(); ++c)
            g->Columns().Item(c)->SetOptions(g->Columns().Item(c)->Options() & ~coCanSort);

    // Handlers are connected only after every control is made and set. The initial checks and item
    // indexes above therefore fire none of them.
    BitBtn_Open->OnClick = [this](TControl*) { BitBtn_OpenClick(); };
    BitBtn_Save->OnClick = [this](TControl*) { BitBtn_SaveClick(); };
    BitBtn_Net->OnClick = [this](TControl*) { BitBtn_NetWorkClick(); };
    BitBtn_Tp->OnClick = [this](TControl*) { BitBtn_TpClick(); };
    BitBtn_XML->OnClick = [this](TControl*) { BitBtn_XMLClick(); };
    BitBtn_Compare->OnClick = [this](TControl*) { BitBtn_CompareClick(); };
    BitBtn_Option->OnClick = [this](TControl*) { BitBtn_OptionClick(); };
    BitBtn_Export->OnClick = [this](TControl*) { BitBtn_ExportClick(); };
    BitBtn_Debug->OnClick = [this](TControl*) { BitBtn_DebugClick(); };
    BitBtn_About->OnClick = [this](TControl*) { BitBtn_AboutClick(); };

    CB_Type->OnChange = [this](QObject*) { ConditionFillChange(); };
    CB_Sat->OnChange = [this](QObject*) { ConditionFillChange(); };
    CB_ListControl->OnChange = [this](QObject*) { CB_ListControlChange(); };
    // The button being cleared may report a change as well. Acting only on the checked one refills
    // the list once per switch.
    for (TCfRadioButton* rb : {RB_UB_TV, RB_UB_RADIO, RB_PROV})
        rb->OnChange = [this, rb](QObject*) {
            if (rb->Checked())
                TypeOfListChange();
        };

    // quietSelect_ mutes both grids while code moves their selection, so only the user's choice
    // loads entries or details.
    LV_TypeOfList->OnSelectCell = [this](QObject*, int, int row) {
        if (!quietSelect_)
            Lv_TypeOfListSelectCell(row);
    };
    LV_Details->OnSelectCell = [this](QObject*, int, int row) {
        if (!quietSelect_)
            LV_DetailsSelectCell(row);
    };
    LV_Serv->OnHeaderClick = [this](QObject*, int col) { LV_ServHeaderClick(col); };
    // The direction flag is ignored; the handler keeps only the column.
    LV_Serv->OnSortColumn = [this](QObject*, int col, bool) { LV_ServSortColumn(col); };
    LV_Serv->OnAfterSort = [this](QObject*, int) { LV_ServAfterSort(); };
    LV_Serv->OnCellDblClick = [this](QObject*, int, int) { Lv_ServDblClick(); };
    LV_Details->OnCellDblClick = [this](QObject*, int, int) { lv_DetailsDblClick(); };
    LV_TypeOfList->OnCellDblClick = [this](QObject*, int, int) { Lv_TypeOfListDblClick(); };
    LV_Serv->OnKeyDown = [this](TControl*, uint16_t& key, TShiftState shift) { ServKeyDown(key, shift); };
    LV_TypeOfList->OnKeyDown = [this](TControl*, uint16_t& key, TShiftState shift) { TypeListKeyDown(key, shift); };
    LV_Details->OnKeyDown = [this](TControl*, uint16_t& key, TShiftState shift) { DetailsKeyDown(key, shift); };
}

void TForm_Main::SetUpGrid(TCfGrid& grid)
{
    // Full-row, multi-select and read-only: the lists change through menus, keys and drag and
    // drop, never by editing a cell.
    grid.SetOptions(goHeader | goGrid | goMultiSelect | goSelectFullRow);
    grid.SetReadOnly(true);
    // The chosen bouquet and service stay marked while another list has
    // the focus.
    grid.SetAppearanceOptions(grid.AppearanceOptions() & ~aoHideSelection);
    // Rows of 18 pixels leave room for the 16-pixel images.
    grid.SetRowSize(18);
    grid.SetTabStop(true);
}

void TForm_Main::BuildImages()
{
    // 0 open, 1 locked, 2 marker, 3 new, 4 list open, 5 list locked, 6 stream,
    // 7 a service the services file lacks.
    auto make = [](auto draw) {
        // Each picture starts as a 16 by 16 bitmap filled with fuchsia, the colour AddMasked later
        // makes transparent, so only what draw paints shows.
        TBitmap b(16, 16, pf24bit);
        b.Canvas().FillRect(TRect(0, 0, 16, 16), clFuchsia);
        draw(b.Canvas());
        return b;
    };
    auto padlock = [](TCanvas& c, TColor body, bool closed) {
        c.Pen.Color = clBlack;
        c.Brush.Color = body;
        c.Brush.Style = bsSolid;
        c.Rectangle(3, 7, 13, 15);
        c.Pen.Color = clDkGray;
        c.Pen.Width = 2;
        c.MoveTo(5, 7);
        c.LineTo(5, 3);
        c.LineTo(11, 3);
        // A closed lock's shackle comes down to the body's top at 7; an open one stops at 5,
        // leaving a gap.
        c.LineTo(11, closed ? 7 : 5);
        c.Pen.Width = 1;
    };
    auto folder = [](TCanvas& c) {
        c.Pen.Color = clOlive;
        c.Brush.Color = clYellow;
        c.Brush.Style = bsSolid;
        c.Rectangle(1, 4, 15, 14);
        c.FillRect(TRect(1, 2, 7, 4), clOlive);
    };
    std::vector<TBitmap> pics;
    // Image 0 draws nothing, so the open state shows as a blank, fully masked icon.
    pics.push_back(make([](TCanvas&) {}));
    pics.push_back(make([&](TCanvas& c) { padlock(c, clRed, true); }));
    pics.push_back(make([](TCanvas& c) { c.FillRect(TRect(1, 6, 15, 10), clBlue); }));
    pics.push_back(make([](TCanvas& c) {
        c.Pen.Color = clGreen;
        c.Brush.Color = clLime;
        c.Brush.Style = bsSolid;
        c.Ellipse(1, 1, 15, 15);
        c.FillRect(TRect(7, 4, 9, 12), clGreen);
        c.FillRect(TRect(4, 7, 12, 9), clGreen);
    }));
    pics.push_back(make([&](TCanvas& c) { folder(c); }));
    pics.push_back(make([&](TCanvas& c) {
        folder(c);
        c.FillRect(TRect(8, 8, 15, 15), clRed);
    }));
    // A screen on its stand showing a play sign: a stream from an address.
    pics.push_back(make([](TCanvas& c) {
        c.Pen.Color = clNavy;
        c.Brush.Color = clTeal;
        c.Brush.Style = bsSolid;
        c.Rectangle(1, 2, 15, 12);
        c.Pen.Color = clWhite;
        c.Brush.Color = clWhite;
        c.Polygon({{6, 4}, {10, 7}, {6, 10}});
        c.FillRect(TRect(5, 13, 11, 15), clNavy);
    }));
    // A grey screen on its stand with a question mark: a service the
    // services file does not hold.
    pics.push_back(make([](TCanvas& c) {
        c.Pen.Color = clBlack;
        c.Brush.Color = clGray;
        c.Brush.Style = bsSolid;
        c.Rectangle(1, 2, 15, 12);
        c.Pen.Color = clYellow;
        c.Pen.Width = 2;
        c.MoveTo(6, 5);
        c.LineTo(7, 4);
        c.LineTo(9, 4);
        c.LineTo(10, 5);
        c.LineTo(10, 6);
        c.LineTo(8, 7);
        c.LineTo(8, 8);
        c.Pen.Width = 1;
        c.FillRect(TRect(7, 9, 9, 11), clYellow);
        c.FillRect(TRect(5, 13, 11, 15), clBlack);
    }));
    // The order of the pushes is the index order listed above. Inserting a picture in between
    // would shift every later index the rows use.
    for (auto& p : pics)
        ImageList.AddMasked(p, clFuchsia);
}

void TForm_Main::FormCreate()
{
    SetApplicationDialogLook();
    // Runs before RememberW and MainGeometry are read below.
    GetConfiguration();
    if (RememberW) {
        SetBounds(MainGeometry.Left, MainGeometry.Top, MainGeometry.Width, MainGeometry.Height);
        Panel_DX->SetWidth(MainGeometry.PanelDX_Width);
        Panel_Dx_t->SetHeight(MainGeometry.PanelDX_T_Height);
    } else {
        // Without remembered geometry the window opens maximized.
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    SetGrid();
    // A fresh window has no unsaved changes, so the first Open asks no question about them.
    LoadedSet.Modified = false;
    Tx_No_Of_Item->SetText("0");
    LoadedSet.RadioListName = "Radio User Bouquet";
    LoadedSet.TvListName = "TV User Bouquet";
    // The receiver link makes a transfer folder of its own for each transfer,
    // in the user's temporary space (see TNetworkLink::TempDir).
    std::error_code ec;
    // The error_code overload makes a failed check count as no debug file instead of throwing.
    // FormShow shows the Debug button only in this mode.
    DebugMode = fs::exists(fs::path(BesideProgram()) / "TivomarDebug", ec);
    Session.VersionText = "Ver.1.3.7";

    SetUpMainProgress(CfProgress);
    SetFolderUi({&progressSink_, &folderDialogs_, this});
    SetSettingsView(this);
    // A save the program did not live to finish is completed or undone in
    // the folders it remembers before anything reads them.
    RecoverFolder(LoadedSet.TheLoadDir);
    // The save folder is recovered only when it differs from the load folder, so the same folder
    // is not recovered twice.
    if (Session.TheSaveDir != LoadedSet.TheLoadDir)
        RecoverFolder(Session.TheSaveDir);
}

// The qualified name calls the free function, not this member, which would otherwise call itself.
void TForm_Main::GetConfiguration() { ::GetConfiguration(Registry); }

void TForm_Main::FormShow()
{
    SetCaption("Chanforge " + Session.VersionText);
    Repaint();
    BitBtn_Debug->SetVisible(DebugMode);
    // Once, with what the splash left (nothing when no splash ran).
    if (!CfAlertWindow1 && !AlertText.empty()) {
        CfAlertWindow1 = MakeMainAlert(this);
        PopStartupAlert(*CfAlertWindow1, AlertText);
    }
}

// The user is asked first, and the base class is consulted only when the user agreed.
bool TForm_Main::CloseQuery()
{
    bool canClose = true;
    FormCloseQuery(canClose);
    return canClose && TForm::CloseQuery();
}

void TForm_Main::FormCloseQuery(bool& canClose)
{
    // A modified set asks about its unsaved changes; otherwise the plain question to quit is
    // asked.
    canClose = Messages().Confirm(LoadedSet.Modified ? UnsavedChangesText() : LoadRs(rs::HaltQuestion));
    // The geometry is written only for a close the user confirmed, and only when the window's size
    // is remembered.
    if (!canClose || !RememberW)
        return;
    const QRect g = geometry();
    Registry.WriteInteger("MainW_Width", g.width());
    Registry.WriteInteger("MainW_Height", g.height());
    Registry.WriteInteger("MainW_Top", g.top());
    Registry.WriteInteger("MainW_Left", g.left());
    Registry.WriteInteger("PanelDX_Width", Panel_DX->Width());
    Registry.WriteInteger("PanelDX_T_Height", Panel_Dx_t->Height());
    // Flushed at once, so the values reach the store now.
    Registry.Flush();
}

void TForm_Main::Resize()
{
    // The base lays out the controls first, so LV_ServResize works from the new size.
    TForm::Resize();
    LV_ServResize();
}

// ---- top row ----------------------------------------------------------------

bool TForm_Main::SelDir(int tag) { return Dialogs.SelDir && Dialogs.SelDir(tag); }

void TForm_Main::BitBtn_OpenClick()
{
    // A modified set needs the user's consent to be replaced; declining stops before the folder
    // dialog opens.
    if (LoadedSet.Modified && !Messages().Confirm(UnsavedChangesText()))
        return;
    if (!SelDir(0))
        return;
    // The chosen folder is stored before the load is tried, so it is remembered even when the load
    // fails. SetFolder changes only when both VerFile and OpenFile succeed.
    Registry.WriteString("TheLoadDir", LoadedSet.TheLoadDir);
    Registry.Flush();
    if (VerFile() && OpenFile())
        SetFolder = LoadedSet.TheLoadDir;
}

void TForm_Main::BitBtn_SaveClick()
{
    // An empty set has nothing to save, so no dialog opens.
    if (LoadedSet.Services.empty())
        return;
    if (!SelDir(1))
        return;
    Registry.WriteString("TheSaveDir", Session.TheSaveDir);
    Registry.Flush();
    // SetFolder follows only a successful save, so a failed one leaves the dialog's start folder
    // as it was.
    if (SaveForProfile())
        SetFolder = Session.TheSaveDir;
}

void TForm_Main::BitBtn_NetWorkClick()
{
    // The dialog's OK result is not used here.
    if (Dialogs.Network)
        Dialogs.Network();
}

void TForm_Main::BitBtn_TpClick()
{
    if (LV_Serv->RowCount() == 0 || !Dialogs.Tp)
        return;
    // Read before the dialog because the list is refilled afterwards; the number, not the row,
    // finds the service again.
    const std::int32_t number = NumberOfRow(LV_Serv->SelectedRow());
    // The editor reads the set where it stands: nothing else changes it
    // while the editor is up.
    TTpEditRequest request;
    request.Transponders = LoadedSet.Transponders;
    request.Services = LoadedSet.Services;
    request.Satellites = LoadedSet.Satellites;
    request.EnigmaVersion = LoadedSet.EnigmaVersion;
    // The editor starts on the selected service's transponder.
    const std::int32_t service = ServiceIndexOfRow(LV_Serv->SelectedRow());
    // A row without a service (-1) leaves StartTp at its default.
    if (service >= 0)
        request.StartTp = LoadedSet.Services[static_cast<std::size_t>(service)].TpIndex;
    request.SatFilterItems = SatFilterItems(LoadedSet.Services, LoadedSet.Transponders);
    const TTpEditResult edited = Dialogs.Tp(std::move(request));
    // What it stored and deleted is kept as it was made, however the editor
    // was left.
    ApplyTpChanges(LoadedSet, edited.Changes);
    RefreshList = edited.ListChanged;
    if (!RefreshList)
        return;
    Messages().ShowInformation(LoadRs(rs::RefreshAfterTp));
    FillSat();
    FillChannel();
    // A missing selection (-1) becomes row 0. byCode keeps the user's entry row while the entries
    // are shown again.
    if (LV_TypeOfList->RowCount() > 0)
        Lv_TypeOfListSelectCell(std::max(LV_TypeOfList->SelectedRow(), 0), true);
    // -1 means no service row was selected before the editor, so there is nothing to jump back to.
    if (number >= 0)
        JumpToChNo(number);
}

void TForm_Main::BitBtn_OptionClick()
{
    if (Dialogs.Option)
        Dialogs.Option();
}

void TForm_Main::BitBtn_XMLClick()
{
    // Without services or without the dialog, the button does nothing.
    if (LoadedSet.Services.empty() || !Dialogs.Xml)
        return;
    // The dialog works on copies of the two lists with the Enigma version; only a list it reports
    // changed replaces the set's.
    TXmlListsResult edited = Dialogs.Xml({{LoadedSet.Satellites, LoadedSet.Terrestrials}, LoadedSet.EnigmaVersion});
    // A changed list is held: the next save writes it even when the folder
    // had none.
    if (edited.Lists.SatChanged) {
        LoadedSet.Satellites = std::move(edited.Lists.Satellites);
        LoadedSet.SatListHeld = true;
        LoadedSet.Modified = true;
    }
    if (edited.Lists.TerChanged) {
        LoadedSet.Terrestrials = std::move(edited.Lists.Terrestrials);
        LoadedSet.TerListHeld = true;
        LoadedSet.Modified = true;
    }
    // The satellite filter is built again after an import added a satellite.
    if (edited.SatelliteAdded)
        FillSat();
}

void TForm_Main::BitBtn_DebugClick()
{
    if (Dialogs.Debug)
        Dialogs.Debug();
}

void TForm_Main::BitBtn_CompareClick()
{
    if (!LoadedSet.Services.empty() && Dialogs.Compare)
        Dialogs.Compare();
}

void TForm_Main::BitBtn_ExportClick()
{
    // A provided export dialog replaces the built-in text export entirely.
    if (Dialogs.Export) {
        Dialogs.Export();
        return;
    }
    if (LoadedSet.Services.empty())
        return;
    try {
        // The text export is written into the load folder; a write failure thrown as EInOutError
        // is shown to the user as an error.
        Messages().ShowInformation(ExportedMessage(WriteExportedTxt(LoadedSet.TheLoadDir)));
    } catch (const EInOutError& e) {
        Messages().ShowError(e.what());
    }
}

void TForm_Main::BitBtn_AboutClick()
{
    if (Dialogs.About)
        Dialogs.About();
}
