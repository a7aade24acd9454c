/*
 * Edits a set of satellite and terrestrial lists in a modal, resizable window with one tab for
 * each kind. Edit moves the request's lists into the window, shows it and moves them back out,
 * with a flag set when an ini import added a satellite. On each tab, a list grid's hidden index
 * column maps rows to array positions, and picking a row refills the transponder grid beside it,
 * whose own hidden last column holds each transponder's index. A right click sets TransponderMode
 * and enables the menu items. Modify opens the edit panel through BeginEdit and Diritti; Save,
 * Cancel or closing the window ends the edit, and the grids and Exit stay disabled while it lasts.
 * Resize and tab resizes lay the controls out again through PlaceSheets.
 */
#include "app/xml_lists/Unit_Xml.h"

#include "app/dialog_parts/DialogBuild.h"
#include "app/xml_lists/XmlListEdit.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfHeaderPanel.h"
#include "controls/CfPageControl.h"
#include "controls/CfPanel.h"
#include "controls/MessageService.h"
#include "platform/FileDialogs.h"
#include "platform/ScreenArea.h"
#include "settings/Fields.h"
#include "settings/NameTables.h"
#include "settings/Unit_lib.h" // the format numbers

#include <QString>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace cf;

// Set by the constructor to the most recently built window; null until one is built.
TForm_Xml* Form_Xml = nullptr;

namespace {

// An item's position in each of these tables is the stored code. At turns a code into grid text,
// SetItemIndex shows it in a combo, and Save stores the combo's ItemIndex, so reordering a table
// changes both what is shown and what is saved.
const std::vector<std::string> PolItems = {"Horizontal", "Vertical", "Left", "Right"};
const std::vector<std::string> InvItems = {"Off", "On", "Unknown"};
const std::vector<std::string> ModItems = {"Auto", "Qpsk", "M8psk", "QAM"};
const std::vector<std::string> SysItems = {"DVB-S", "DVB-S2"};
const std::vector<std::string> PilotItems = {"Off ", "On ", "Unknown"};
const std::vector<std::string> RollOffItems = {"Alpha 0/35 ", "Alpha 0/25 ", "Alpha 0/20 ", "Alpha Auto"};
const std::vector<std::string> BandItems = {"8 MHz", "7 MHz", "6 MHz", "Auto"};
const std::vector<std::string> ConsItems = {"QPSK", "16-QAM", "64-QAM", "Auto"};
// The hidden index column of each transponder grid comes after its text columns: nine text columns
// (0 to 8) on the satellite tab, three (0 to 2) on the terrestrial tab.
constexpr int SatTpIndexCol = 9;
constexpr int TerTpIndexCol = 3;

// The window's layout: the pages fill it but for a margin and the row of the
// Exit button; inside a tab the controls keep Gap from each other and from
// the tab's edges.
constexpr int FormMargin = 8;
// At the opening size the pages get 1100 − 2·8 = 1084 by 660 − 8 − 44 = 608.
constexpr int ExitRow = 44;
constexpr int Gap = 6;
// The edit panel: its fields need this much; its buttons keep ButtonSpace
// between them and at their right.
constexpr int PanelWidth = 862;
// BuildControls creates both edit panels at 862 by 200, but PlaceSheet and SetMinimumClientSize
// use these constants rather than the built size.
constexpr int PanelHeight = 200;
constexpr int ButtonSpace = 10;
// The lists' columns: the four flags, and the name at its narrowest.
constexpr int FlagColumnWidth = 56;
// With 4 · 56 for the flags, the list grid is never given less than 150 + 224 = 374 plus its
// chrome.
constexpr int NameMinWidth = 150;
// What a grid keeps visible in the smallest window: its header, three rows
// and a horizontal scroll bar.
constexpr int GridMinHeight = 100;
// The size the window opens at when the screen has room: the grids show all
// their columns and the names of most satellites whole. A window manager's
// borders and title bar come on top of it.
constexpr int OpeningWidth = 1100;
constexpr int OpeningHeight = 660;
// SetOpeningSize subtracts these from the screen's work area before it fits the window.
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 32;

// Gives an empty string for any index outside the table, negative ones included, so an unknown
// stored code shows as a blank cell.
template <class Table>
std::string At(const Table& t, std::int32_t i)
{
    return i >= 0 && static_cast<std::size_t>(i) < t.size() ? std::string(t[static_cast<std::size_t>(i)]) : std::string();
}

// Builds a flags mask from the four boxes: each checked box ORs in its flag, and an unchecked one
// adds nothing.
std::int32_t Flags(TCfCheckBox* ns, TCfCheckBox* bat, TCfCheckBox* onid, TCfCheckBox* skip)
{
    return (ns->Checked() ? SATFLAG_NETWORK_SCAN : 0) | (bat->Checked() ? SATFLAG_USE_BAT : 0) |
           (onid->Checked() ? SATFLAG_USE_ONID : 0) | (skip->Checked() ? SATFLAG_SKIP_NIT : 0);
}

// The reverse of Flags: each box is checked when its flag is set in the mask.
void ShowFlags(std::int32_t flags, TCfCheckBox* ns, TCfCheckBox* bat, TCfCheckBox* onid, TCfCheckBox* skip)
{
    ns->SetChecked(flags & SATFLAG_NETWORK_SCAN);
    bat->SetChecked(flags & SATFLAG_USE_BAT);
    onid->SetChecked(flags & SATFLAG_USE_ONID);
    skip->SetChecked(flags & SATFLAG_SKIP_NIT);
}

// Bit n of the mask goes to column 2 + n, which are the four check columns ListColumns adds after
// the index (0) and the caption (1). For example, flags 5 (binary 101) check columns 2 and 4.
void SetFlagCells(TCfGrid& g, int row, std::int32_t flags)
{
    for (int bit = 0; bit < 4; ++bit)
        g.Cell(2 + bit, row).SetAsBoolean((flags >> bit) & 1);
}

// A grid's width beside its columns: its border and a vertical scroll bar.
int GridChrome(const TCfGrid& g)
{
    // The left frame inset is counted twice, once for each side of the grid.
    return 2 * g.FrameInsets().Left + VScrollArrowWidth();
}

void MenuHint(TCfGrid& g)
{
    // The text goes both to the grid's Hint and to its Qt tooltip, so it shows through either.
    g.Hint = "Right click for menù";
    g.ShowHint = true;
    g.setToolTip(QString::fromStdString(g.Hint));
}

// Returns the hidden column that holds each row's index into the model's
// array: the rows are sorted by it, so the list keeps the file's order.
TCfCustomColumn* ListColumns(TCfGrid& g, const std::string& caption)
{
    // Adds columns in this order: the index at column 0, the caption at column 1 and the flags at
    // columns 2 to 5. FillTer and the terrestrial handlers write the literals 0 and 1 on the
    // strength of this order.
    TCfCustomColumn* index = dlg::IndexColumn(g);
    index->SetSortType(stNumeric);
    dlg::TextColumn(g, caption, 220);
    for (const char* c : {"Net  Scan", "Use BAT", "Use ONID", "Skip NIT"}) {
        auto* col = dlg::CheckColumn(g, c, FlagColumnWidth);
        // The flag cells are read-only: flags change only through the check boxes of the edit
        // panel.
        col->SetOptions(col->Options() & ~coEditing);
    }
    MenuHint(g);
    return index;
}

} // namespace

// The menus are given the form as their owner before the body runs. BuildMenus has to come after
// BuildControls because it hooks the grids' mouse events.
TForm_Xml::TForm_Xml(QWidget* owner) : TForm(owner), Pop_SatXML(this), Pop_TerXML(this)
{
    Form_Xml = this;
    Name = "Form_Xml";
    BuildControls();
    BuildMenus();
}

void TForm_Xml::BuildControls()
{
    // A dialog the user may make larger or smaller: the grids take the room
    // and scroll when given less than they show. Its title bar asks for no
    // minimise or maximise button.
    SetBorderStyle(TFormBorderStyle::bsSizeable);
    SetBorderIcons(biSystemMenu);
    SetCaption("Chanforge - Satellite.xml");
    Position = TPosition::poMainFormCenter;
    // This is only the built size: each Edit call sizes the window again in SetOpeningSize.
    SetClientSize(OpeningWidth, OpeningHeight);

    CfPageControl1 = new TCfPageControl(this);
    CfPageControl1->Name = "CfPageControl1";
    // These are starting bounds; Resize recomputes them from the client size.
    CfPageControl1->SetBounds(FormMargin, FormMargin, OpeningWidth - 2 * FormMargin,
                              OpeningHeight - FormMargin - ExitRow);
    // Two fixed tabs: nothing to scroll, and closing one would hide a list.
    CfPageControl1->SetOptions(pgBoldActiveTab | pgTopBorder | pgPageBorder);
    Tab_Sat = new TCfTabSheet(CfPageControl1);
    Tab_Sat->Name = "Tab_Sat"; // named, so a language module reaches the tab captions
    Tab_Sat->SetCaption("Satellite");
    Tab_Ter = new TCfTabSheet(CfPageControl1);
    Tab_Ter->Name = "Tab_Ter";
    Tab_Ter->SetCaption("Terrestrial");

    // ---- satellites
    LV_SatXML = dlg::Grid(Tab_Sat, "LV_SatXML", 6, 6, 490, 300, true);
    // PosInArray is kept so that the satellite code finds a row by its array index through
    // PosInArray->Index().
    PosInArray = ListColumns(*LV_SatXML, "Satellite (Name & Position)");
    // The bounds given to the grids here are starting values; PlaceSheet replaces them.
    LV_SatDataXML = dlg::Grid(Tab_Sat, "LV_SatDataXML", 502, 6, 366, 300, true);
    // Each as wide as its caption or its longest value, whichever is wider
    // (the frequency with room for the sort arrow).
    const std::pair<const char*, int> tpCols[] = {{"Frequency", 74}, {"Polarity", 62}, {"Sym Rate", 58},
                                                  {"FEC", 36},       {"Inversion", 58}, {"Modulation", 68},
                                                  {"System", 48},    {"Pilot", 56},     {"Roll-Off", 66}};
    // The order of this table fixes the cells SetSatTpRow writes: 0 is the frequency and 8 the
    // roll-off.
    for (const auto& [c, w] : tpCols)
        dlg::TextColumn(*LV_SatDataXML, c, w);
    // Added after the nine text columns, so it lands at SatTpIndexCol, 9.
    dlg::IndexColumn(*LV_SatDataXML);
    // The frequency and the symbol rate sort by value.
    LV_SatDataXML->Columns().Item(0)->SetSortType(stNumeric);
    LV_SatDataXML->Columns().Item(2)->SetSortType(stNumeric);
    MenuHint(*LV_SatDataXML);

    // The panel stays hidden until Diritti(true) shows it.
    CfPanel_DataSat = dlg::Panel(Tab_Sat, "CfPanel_DataSat", 6, 312, 862, 200);
    // The transponder group and the satellite group both sit at 0,0 in the panel, and Diritti
    // shows one of them according to TransponderMode.
    CfHeaderPanel_tp = dlg::Group(CfPanel_DataSat, "CfHeaderPanel_tp", "Transponder", 0, 0, 556, 196);
    QWidget* t = CfHeaderPanel_tp;
    // Each label is 84 wide and placed 3 pixels lower than the field at the same y, so that its
    // text lines up with the field.
    auto row = [&](QWidget* p, const std::string& caption, int x, int y) { dlg::Label(p, caption, x, y + 3, 84); };
    row(t, "Frequency", 8, 30);
    Tx_XML_Freq = dlg::Edit(t, "Tx_XML_Freq", 96, 30, 160);
    row(t, "Sym Rate", 8, 56);
    Tx_XML_Srate = dlg::Edit(t, "Tx_XML_Srate", 96, 56, 160);
    row(t, "FEC", 8, 82);
    // Created without items; FormShow fills it according to the set's version.
    TCB_XML_FEC = dlg::Combo(t, "TCB_XML_FEC", {}, 96, 82, 160);
    row(t, "Polarity", 8, 108);
    TCB_XML_Pol = dlg::Combo(t, "TCB_XML_Pol", PolItems, 96, 108, 160);
    row(t, "Inversion", 8, 134);
    TCB_XML_Inv = dlg::Combo(t, "TCB_XML_Inv", InvItems, 96, 134, 160);
    row(t, "Modulation", 280, 30);
    TCB_XML_Mod = dlg::Combo(t, "TCB_XML_Mod", ModItems, 376, 30, 160);
    row(t, "System", 280, 56);
    TCB_XML_Sys = dlg::Combo(t, "TCB_XML_Sys", SysItems, 376, 56, 160);
    row(t, "Pilot", 280, 82);
    TCB_XML_Pilot = dlg::Combo(t, "TCB_XML_Pilot", PilotItems, 376, 82, 160);
    row(t, "Roll-Off", 280, 108);
    TCB_XML_Rolloff = dlg::Combo(t, "TCB_XML_Rolloff", RollOffItems, 376, 108, 160);

    // Shown only while the transponder group is not (Diritti): in its place.
    CfHeaderPanel_Sat = dlg::Group(CfPanel_DataSat, "CfHeaderPanel_Sat", "Sat", 0, 0, 300, 160);
    QWidget* s = CfHeaderPanel_Sat;
    row(s, "Name", 8, 30);
    Tx_Xml_SatName = dlg::Edit(s, "Tx_Xml_SatName", 80, 30, 210);
    row(s, "Position", 8, 56);
    Tx_XML_SatPos = dlg::Edit(s, "Tx_XML_SatPos", 80, 56, 90);
    CB_XML_NS = dlg::Check(s, "CB_XML_NS", "Net Scan", 8, 88, 130);
    CB_XML_BAT = dlg::Check(s, "CB_XML_BAT", "Use BAT", 150, 88, 130);
    CB_XML_ONID = dlg::Check(s, "CB_XML_ONID", "Use ONID", 8, 114, 130);
    CB_XML_SKIP = dlg::Check(s, "CB_XML_SKIP", "Skip NIT", 150, 114, 130);
    // Starting positions only; PlaceSheet moves both buttons to the right edge of the panel.
    Butt_SatXML_Save = dlg::Button(CfPanel_DataSat, "Butt_SatXML_Save", "Save", 682, 168);
    Butt_SatXML_Cancel = dlg::Button(CfPanel_DataSat, "Butt_SatXML_Cancel", "Cancel", 772, 168);

    // ---- terrestrial locations
    LV_TerXML = dlg::Grid(Tab_Ter, "LV_TerXML", 6, 6, 490, 300, true);
    ListColumns(*LV_TerXML, "Terrestrial location");
    LV_TerDataXML = dlg::Grid(Tab_Ter, "LV_TerDataXML", 502, 6, 366, 300, true);
    // The three text columns match the cells SetTerTpRow writes, and the index column follows at
    // TerTpIndexCol, 3.
    dlg::TextColumn(*LV_TerDataXML, "Frequency", 120)->SetSortType(stNumeric);
    dlg::TextColumn(*LV_TerDataXML, "BandWidth", 100);
    dlg::TextColumn(*LV_TerDataXML, "Constellation", 120);
    dlg::IndexColumn(*LV_TerDataXML);
    MenuHint(*LV_TerDataXML);

    CfPanel_DataTer = dlg::Panel(Tab_Ter, "CfPanel_DataTer", 6, 312, 862, 200);
    CfHeaderPanel_terTp = dlg::Group(CfPanel_DataTer, "CfHeaderPanel_terTp", "Transponder", 0, 0, 556, 130);
    QWidget* tt = CfHeaderPanel_terTp;
    row(tt, "Frequency", 8, 30);
    Tx_XML_TerFreq = dlg::Edit(tt, "Tx_XML_TerFreq", 96, 30, 160);
    row(tt, "BandWidth", 8, 56);
    TCB_TerrXML_Band = dlg::Combo(tt, "TCB_TerrXML_Band", BandItems, 96, 56, 160);
    row(tt, "Constellation", 8, 82);
    TCB_TerXML_Cons = dlg::Combo(tt, "TCB_TerXML_Cons", ConsItems, 96, 82, 160);
    // Shares the panel's corner with the terrestrial transponder group; only one of them is
    // visible at a time.
    CfHeaderPanel_ter = dlg::Group(CfPanel_DataTer, "CfHeaderPanel_ter", "Location", 0, 0, 300, 160);
    QWidget* l = CfHeaderPanel_ter;
    row(l, "Name", 8, 30);
    Tx_Xml_TerName = dlg::Edit(l, "Tx_Xml_TerName", 80, 30, 210);
    CB_XML_TerNS = dlg::Check(l, "CB_XML_TerNS", "Net Scan", 8, 88, 130);
    CB_XML_TerBAT = dlg::Check(l, "CB_XML_TerBAT", "Use BAT", 150, 88, 130);
    CB_XML_TerONID = dlg::Check(l, "CB_XML_TerONID", "Use ONID", 8, 114, 130);
    CB_XML_TerSKIP = dlg::Check(l, "CB_XML_TerSKIP", "Skip NIT", 150, 114, 130);
    Butt_TerXML_Save = dlg::Button(CfPanel_DataTer, "Butt_TerXML_Save", "Save", 682, 168);
    Butt_TerrXML_Cancel = dlg::Button(CfPanel_DataTer, "Butt_TerrXML_Cancel", "Cancel", 772, 168);

    Butt_XML_Exit = dlg::Button(this, "Butt_XML_Exit", "Exit", 812, 566);
    // Exit ends ShowModal with mrCancel. Edit returns the lists whatever the modal result is.
    Butt_XML_Exit->ModalResult = mrCancel;
    // Esc leaves the edit panel as its Cancel does, and the window as Exit
    // does: only one of them is enabled and shown at a time.
    Butt_XML_Exit->Cancel = true;
    Butt_SatXML_Cancel->Cancel = true;
    Butt_TerrXML_Cancel->Cancel = true;

    // These handlers ignore the cell passed to them and read the grid's selected row instead.
    LV_SatXML->OnSelectCell = [this](QObject*, int, int) { LV_SatXMLSelectCell(); };
    LV_TerXML->OnSelectCell = [this](QObject*, int, int) { LV_TerXMLSelectCell(); };
    Butt_SatXML_Save->OnClick = [this](TControl*) { BitBtn_XML_SaveClick(); };
    Butt_SatXML_Cancel->OnClick = [this](TControl*) { Butt_SatXML_CancelClick(); };
    Butt_TerXML_Save->OnClick = [this](TControl*) { Butt_TerXML_SaveClick(); };
    Butt_TerrXML_Cancel->OnClick = [this](TControl*) { Butt_TerrXML_CancelClick(); };
    TCB_XML_Sys->OnChange = [this](QObject*) { TCB_XML_SysChange(); };
    // A tab that changes size lays out both tabs again; Resize does the same for the whole window.
    Tab_Sat->OnResize = [this](TControl*) { PlaceSheets(); };
    Tab_Ter->OnResize = [this](TControl*) { PlaceSheets(); };
    // Called once every control exists, because it measures the page control's client area.
    SetMinimumClientSize();
    // The window starts out of edit mode: both panels hidden, the grids and Exit enabled.
    Diritti(false);
}

// The minimum keeps one full panel and the smallest grid inside the tab. The width is 16 + pageW +
// 12 + 862; the height is 8 + 44 + pageH + 18 + 100 + 200, where the three gaps lie above the
// grids, between the grids and the panel, and below the panel.
void TForm_Xml::SetMinimumClientSize()
{
    // The pages' own border and tab strip around the tab's client area.
    const TRect page = CfPageControl1->AlignRect();
    // pageW and pageH are the page control's size minus its tab's client area, so they measure the
    // border and the tab strip.
    const int pageW = CfPageControl1->Width() - page.Width(), pageH = CfPageControl1->Height() - page.Height();
    setMinimumSize(2 * FormMargin + pageW + 2 * Gap + PanelWidth,
                   FormMargin + ExitRow + pageH + 3 * Gap + GridMinHeight + PanelHeight);
}

void TForm_Xml::Resize()
{
    TForm::Resize();
    // SetClientSize in BuildControls can cause a resize before the pages and Exit exist.
    if (!CfPageControl1 || !Butt_XML_Exit)
        return; // still being built
    const int w = ClientWidth(), h = ClientHeight();
    CfPageControl1->SetBounds(FormMargin, FormMargin, w - 2 * FormMargin, h - FormMargin - ExitRow);
    const int bw = Butt_XML_Exit->Width(), bh = Butt_XML_Exit->Height();
    // Exit stays anchored to the bottom-right corner, one margin in from each edge.
    Butt_XML_Exit->SetBounds(w - FormMargin - bw, h - FormMargin - bh, bw, bh);
    PlaceSheets();
}

void TForm_Xml::PlaceSheets()
{
    // Skips the layout until the tabs and the terrestrial panel have been built.
    if (!Tab_Sat || !CfPanel_DataTer)
        return;
    PlaceSheet(*Tab_Sat, *LV_SatXML, *LV_SatDataXML, *CfPanel_DataSat, *Butt_SatXML_Save, *Butt_SatXML_Cancel);
    PlaceSheet(*Tab_Ter, *LV_TerXML, *LV_TerDataXML, *CfPanel_DataTer, *Butt_TerXML_Save, *Butt_TerrXML_Cancel);
}

// Worked example with a grid chrome of 20 and a tab 1060 wide. The transponder grid wants 526 + 20
// = 546, listMin is 20 + 150 + 224 = 394 and room is 1042, so the list gets max(394, 496) = 496
// with a caption 252 wide. At a tab 880 wide, room is 862 and the list stays at 394, leaving 468
// to a scrolling transponder grid.
void TForm_Xml::PlaceSheet(TCfTabSheet& sheet, TCfGrid& list, TCfGrid& items, TCfPanel& panel, TCfButton& save,
                           TCfButton& cancel)
{
    const TRect area = sheet.AlignRect();
    // Both tabs give their transponders the width of the satellites' ones:
    // every column and a vertical scroll bar, the grid's border around.
    const int itemsWidth = LV_SatDataXML->Columns().VisibleWidth() + GridChrome(*LV_SatDataXML);
    // The list gives up width first, down to its smallest; then the
    // transponders give up theirs and scroll.
    const int listMin = GridChrome(list) + NameMinWidth + 4 * FlagColumnWidth;
    const int room = area.Width() - 3 * Gap;
    const int listWidth = std::max(std::min(listMin, room), room - itemsWidth);
    // The grids come down to leave room for the panel only while it is visible; otherwise they
    // reach one Gap above the tab's bottom.
    const int bottom = panel.Visible() ? area.Bottom - 2 * Gap - PanelHeight : area.Bottom - Gap;
    const int top = area.Top + Gap;
    list.SetBounds(area.Left + Gap, top, listWidth, bottom - top);
    // The caption takes what the check columns leave, room kept for the
    // vertical scroll bar; below a width that still tells the names apart
    // the list scrolls instead.
    list.Columns().Item(1)->SetWidth(std::max(NameMinWidth, listWidth - listMin + NameMinWidth));
    // The transponder grid takes whatever width the list leaves, one Gap to the list's right.
    items.SetBounds(area.Left + 2 * Gap + listWidth, top, room - listWidth, bottom - top);
    // The panel as wide as the grids above it, its buttons at its right.
    const int panelWidth = std::max(PanelWidth, area.Width() - 2 * Gap);
    panel.SetBounds(area.Left + Gap, area.Bottom - Gap - PanelHeight, panelWidth, PanelHeight);
    // The buttons are placed after the panel's bounds are set, because their positions come from
    // its new client width.
    cancel.SetLeft(panel.ClientWidth() - ButtonSpace - cancel.Width());
    save.SetLeft(cancel.Left() - ButtonSpace - save.Width());
}

// Worked example: a work area of 1366 by 728 gives 1100 by 660, while 1024 by 600 gives 1016 by
// 568. The minimum size wins over the screen whenever the two conflict.
void TForm_Xml::SetOpeningSize()
{
    // The screen the window opens on: its owner's.
    const QWidget* on = parentWidget() ? parentWidget()->window() : this;
    const TRect work = MonitorWorkArea(TRect(on->x(), on->y(), on->x() + on->width(), on->y() + on->height()));
    const int w = std::max(minimumWidth(), std::min(OpeningWidth, work.Width() - FrameWidth));
    const int h = std::max(minimumHeight(), std::min(OpeningHeight, work.Height() - FrameHeight));
    SetClientSize(w, h);
}

void TForm_Xml::BuildMenus()
{
    auto build = [](TPopupMenu& menu, const char* prefix) {
        // Every item has a name, which FindItem looks up below; the header's caption is set each
        // time a menu pops up.
        menu.Add(std::string(prefix) + "_header", "");
        menu.Items.AddSeparator();
        menu.Add(std::string(prefix) + "_modify", "Edit");
        menu.Add(std::string(prefix) + "_insert", "Insert");
        menu.Add(std::string(prefix) + "_delete", "Delete ");
    };
    build(Pop_SatXML, "pop_sat");
    // Import exists only in the satellite menu.
    Pop_SatXML.Items.AddSeparator();
    Pop_SatXML.Add("Pop_Sat_Import", "Import From ini");
    build(Pop_TerXML, "pop_ter");
    // The headers act as disabled captions that tell which grid the menu is working on.
    Pop_SatXML.FindItem("pop_sat_header")->Enabled = false;
    Pop_TerXML.FindItem("pop_ter_header")->Enabled = false;
    Pop_SatXML.FindItem("pop_sat_modify")->OnClick = [this](TMenuItem&) { pop_sat_modifyClick(); };
    Pop_SatXML.FindItem("pop_sat_insert")->OnClick = [this](TMenuItem&) { pop_sat_insertClick(); };
    Pop_SatXML.FindItem("pop_sat_delete")->OnClick = [this](TMenuItem&) { Pop_sat_deleteClick(); };
    Pop_SatXML.FindItem("Pop_Sat_Import")->OnClick = [this](TMenuItem&) { Pop_Sat_ImportClick(); };
    Pop_TerXML.FindItem("pop_ter_modify")->OnClick = [this](TMenuItem&) { pop_ter_modifyClick(); };
    Pop_TerXML.FindItem("pop_ter_insert")->OnClick = [this](TMenuItem&) { pop_ter_insertClick(); };
    Pop_TerXML.FindItem("pop_ter_delete")->OnClick = [this](TMenuItem&) { pop_ter_deleteClick(); };

    // Each entry holds the grid, its menu, whether it is the list grid rather than the transponder
    // grid, and whether it belongs to the satellite tab. The two grids of a tab share one menu.
    const std::tuple<TCfGrid*, TPopupMenu*, bool, bool> grids[] = {{LV_SatXML, &Pop_SatXML, true, true},
                                                                   {LV_SatDataXML, &Pop_SatXML, false, true},
                                                                   {LV_TerXML, &Pop_TerXML, true, false},
                                                                   {LV_TerDataXML, &Pop_TerXML, false, false}};
    for (const auto& [grid, menu, onList, sat] : grids) {
        // Copied into plain variables for the lambda's capture list: structured bindings cannot be
        // captured before C++20.
        TCfGrid* g = grid;
        TPopupMenu* m = menu;
        const bool list = onList, satellites = sat;
        // On a right click, the popup handler first sets TransponderMode and the enabled items,
        // and the menu then opens at the click's screen position.
        g->OnMouseUp = [this, g, m, list, satellites](TControl*, TMouseButton button, TShiftState, int x, int y) {
            if (button != mbRight)
                return;
            satellites ? Pop_SatXMLPopup(list) : Pop_TerXMLPopup(list);
            const TPoint at = g->ClientToScreen(TPoint(x, y));
            m->Popup(at.X, at.Y);
        };
    }
}

// Reads the selected row's cell in the given column and gives -1 when no row is selected or the
// cell does not parse as a number.
std::int32_t TForm_Xml::RowIndex(TCfGrid& grid, int column)
{
    const int row = grid.SelectedRow();
    std::int32_t v = -1;
    if (row < 0 || !TryParseInt(grid.Cells(column, row), v))
        return -1;
    return v;
}

// Collects the indexes of the selected rows plus the focused row, in grid order rather than array
// order. Each row is tested once, so no index is added twice, and cells that do not parse are
// skipped.
std::vector<std::int32_t> TForm_Xml::SelectedIndexes(TCfGrid& grid, int column)
{
    std::vector<std::int32_t> out;
    for (int r = 0; r < grid.RowCount(); ++r)
        if (grid.Selected(r) || r == grid.SelectedRow()) {
            std::int32_t v = -1;
            if (TryParseInt(grid.Cells(column, r), v))
                out.push_back(v);
        }
    return out;
}

TXmlListsResult TForm_Xml::Edit(TXmlListsRequest request)
{
    // The lists are moved in, edited in place and moved out again. lists_ is cleared afterwards,
    // so the window keeps no copy between calls.
    lists_ = std::move(request.Lists);
    version_ = request.EnigmaVersion;
    // Only ImportIni sets this back to true.
    satelliteAdded_ = false;
    SetOpeningSize();
    ShowModal();
    TXmlListsResult result{std::move(lists_), satelliteAdded_};
    lists_ = {};
    return result;
}

void TForm_Xml::FormShow()
{
    CfPageControl1->SetActivePageIndex(0);
    // Both tabs are rebuilt from the lists on every show.
    FillSat();
    FillTer();
    // Only the two versions named here get FEC items. Any other version leaves the combo empty,
    // and Save then keeps the transponder's stored FEC.
    TCB_XML_FEC->SetItems(version_ == VER_ENIGMA2_3 || version_ == VER_ENIGMA2_4
                              ? std::vector<std::string>{"Auto", "1/2", "2/3", "3/4", "3/5", "4/5", "5/6", "7/8",
                                                         "8/9", "9/10", "None"}
                              : std::vector<std::string>{});
    // Every show starts out of edit mode, even if the window was closed during an edit.
    Diritti(false);
}

void TForm_Xml::FillSat()
{
    // The transponder grid is cleared first, so it never keeps the transponders of a satellite
    // that no longer exists.
    LV_SatDataXML->ClearRows();
    LV_SatXML->BeginUpdate();
    LV_SatXML->ClearRows();
    LV_SatXML->AddRows(static_cast<int>(lists_.Satellites.size()));
    for (std::size_t i = 0; i < lists_.Satellites.size(); ++i) {
        const int r = static_cast<int>(i);
        // The index cell holds the array position as text; FindRow later looks rows up with the
        // same std::to_string form.
        LV_SatXML->SetCells(PosInArray->Index(), r, std::to_string(i));
        LV_SatXML->SetCells(1, r, lists_.Satellites[i].Name + " - " + lists_.Satellites[i].PositionText);
        SetFlagCells(*LV_SatXML, r, lists_.Satellites[i].Flags);
    }
    // A numeric sort on the index column puts the rows back in array order.
    LV_SatXML->SortColumn(PosInArray->Index(), true);
    LV_SatXML->EndUpdate();
    dlg::SelectRow(*LV_SatXML, 0);
    // Called here so the transponder grid follows the new selection. When no row yields a valid
    // index, the handler leaves that grid empty.
    LV_SatXMLSelectCell();
    LV_SatXML->SetFocus();
}

void TForm_Xml::FillTer()
{
    // Same as FillSat, with column 0 as the index column; it does not take the focus, so the
    // satellite list keeps it after FormShow.
    LV_TerDataXML->ClearRows();
    LV_TerXML->BeginUpdate();
    LV_TerXML->ClearRows();
    LV_TerXML->AddRows(static_cast<int>(lists_.Terrestrials.size()));
    for (std::size_t i = 0; i < lists_.Terrestrials.size(); ++i) {
        const int r = static_cast<int>(i);
        LV_TerXML->SetCells(0, r, std::to_string(i));
        LV_TerXML->SetCells(1, r, lists_.Terrestrials[i].Name);
        SetFlagCells(*LV_TerXML, r, lists_.Terrestrials[i].Flags);
    }
    LV_TerXML->SortColumn(0, true);
    LV_TerXML->EndUpdate();
    dlg::SelectRow(*LV_TerXML, 0);
    LV_TerXMLSelectCell();
}

// Writes every shown cell of a transponder row from the record. FEC text comes from FecIndexToText
// on the number written as text. Pilot and roll-off appear only for system 1, "DVB-S2" in
// SysItems, and codes outside a table show blank. The index cell is written as well, so FindRow
// can locate this row after a store.
void TForm_Xml::SetSatTpRow(int row, std::int32_t sat, std::int32_t index)
{
    const TY_ENIG_SAT_DATA& tp =
        lists_.Satellites[static_cast<std::size_t>(sat)].Transponders[static_cast<std::size_t>(index)];
    LV_SatDataXML->SetCells(0, row, std::to_string(tp[SAT_FREQUENCY]));
    LV_SatDataXML->SetCells(1, row, At(PolItems, tp[SAT_POLARISATION]));
    LV_SatDataXML->SetCells(2, row, std::to_string(tp[SAT_SYMBOLRATE]));
    LV_SatDataXML->SetCells(3, row, FecIndexToText(std::to_string(tp[SAT_FEC])));
    LV_SatDataXML->SetCells(4, row, At(InvItems, tp[SAT_INVERSION]));
    LV_SatDataXML->SetCells(5, row, At(ModItems, tp[SAT_MODULATION]));
    LV_SatDataXML->SetCells(6, row, At(SysItems, tp[SAT_SYSTEM]));
    LV_SatDataXML->SetCells(7, row, tp[SAT_SYSTEM] == 1 ? At(PilotItems, tp[SAT_PILOT]) : std::string());
    LV_SatDataXML->SetCells(8, row, tp[SAT_SYSTEM] == 1 ? At(RollOffItems, tp[SAT_ROLLOFF]) : std::string());
    LV_SatDataXML->SetCells(SatTpIndexCol, row, std::to_string(index));
}

// Frequency, bandwidth and constellation, with the record's index in the hidden column.
void TForm_Xml::SetTerTpRow(int row, std::int32_t location, std::int32_t index)
{
    const TY_ENIG_TER_DATA& tp =
        lists_.Terrestrials[static_cast<std::size_t>(location)].Transponders[static_cast<std::size_t>(index)];
    LV_TerDataXML->SetCells(0, row, std::to_string(tp[TER_FREQUENCY]));
    LV_TerDataXML->SetCells(1, row, At(BandItems, tp[TER_BANDWIDTH]));
    LV_TerDataXML->SetCells(2, row, At(ConsItems, tp[TER_CONSTELLATION]));
    LV_TerDataXML->SetCells(TerTpIndexCol, row, std::to_string(index));
}

// Checked against the array's size, so an index from a row that no longer exists gives -1.
std::int32_t TForm_Xml::SelectedSatellite()
{
    const std::int32_t i = RowIndex(*LV_SatXML, PosInArray->Index());
    return i >= 0 && static_cast<std::size_t>(i) < lists_.Satellites.size() ? i : -1;
}

std::int32_t TForm_Xml::SelectedLocation()
{
    const std::int32_t i = RowIndex(*LV_TerXML, 0);
    return i >= 0 && static_cast<std::size_t>(i) < lists_.Terrestrials.size() ? i : -1;
}

// satOfTps_ is the satellite whose transponders fill the right grid. Transponder actions use it
// instead of the list's selected row.
std::int32_t TForm_Xml::ShownSatellite() const
{
    return satOfTps_ >= 0 && static_cast<std::size_t>(satOfTps_) < lists_.Satellites.size() ? satOfTps_ : -1;
}

std::int32_t TForm_Xml::ShownLocation() const
{
    return locOfTps_ >= 0 && static_cast<std::size_t>(locOfTps_) < lists_.Terrestrials.size() ? locOfTps_ : -1;
}

// The index is valid only when it falls inside the shown satellite's transponders.
std::int32_t TForm_Xml::SelectedSatTp()
{
    const std::int32_t sat = ShownSatellite();
    const std::int32_t i = RowIndex(*LV_SatDataXML, SatTpIndexCol);
    return sat >= 0 && i >= 0 &&
                   static_cast<std::size_t>(i) < lists_.Satellites[static_cast<std::size_t>(sat)].Transponders.size()
               ? i
               : -1;
}

std::int32_t TForm_Xml::SelectedTerTp()
{
    const std::int32_t loc = ShownLocation();
    const std::int32_t i = RowIndex(*LV_TerDataXML, TerTpIndexCol);
    return loc >= 0 && i >= 0 &&
                   static_cast<std::size_t>(i) < lists_.Terrestrials[static_cast<std::size_t>(loc)].Transponders.size()
               ? i
               : -1;
}

// Records which satellite is shown before filling the grid. An invalid selection leaves the grid
// empty, and the rows are sorted by frequency before the first one is selected.
void TForm_Xml::LV_SatXMLSelectCell()
{
    const std::int32_t sat = SelectedSatellite();
    satOfTps_ = sat;
    LV_SatDataXML->BeginUpdate();
    LV_SatDataXML->ClearRows();
    if (sat >= 0) {
        const auto n = lists_.Satellites[static_cast<std::size_t>(sat)].Transponders.size();
        LV_SatDataXML->AddRows(static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i)
            SetSatTpRow(static_cast<int>(i), sat, static_cast<std::int32_t>(i));
        LV_SatDataXML->SortColumn(0, true);
    }
    LV_SatDataXML->EndUpdate();
    dlg::SelectRow(*LV_SatDataXML, 0);
}

void TForm_Xml::LV_TerXMLSelectCell()
{
    const std::int32_t loc = SelectedLocation();
    locOfTps_ = loc;
    LV_TerDataXML->BeginUpdate();
    LV_TerDataXML->ClearRows();
    if (loc >= 0) {
        const auto n = lists_.Terrestrials[static_cast<std::size_t>(loc)].Transponders.size();
        LV_TerDataXML->AddRows(static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i)
            SetTerTpRow(static_cast<int>(i), loc, static_cast<std::int32_t>(i));
        LV_TerDataXML->SortColumn(0, true);
    }
    LV_TerDataXML->EndUpdate();
    dlg::SelectRow(*LV_TerDataXML, 0);
}

// TransponderMode stays set after the menu closes: modify, insert, delete and Diritti all read it.
// Insert on the transponder grid needs only a shown satellite, not a selected transponder.
void TForm_Xml::Pop_SatXMLPopup(bool onList)
{
    TransponderMode = !onList;
    Pop_SatXML.FindItem("pop_sat_header")->Caption = onList ? "<<SATELLITE>>" : "<<TRANSPONDER>>";
    const bool chosen = onList ? SelectedSatellite() >= 0 : SelectedSatTp() >= 0;
    Pop_SatXML.FindItem("pop_sat_modify")->Enabled = chosen;
    Pop_SatXML.FindItem("pop_sat_delete")->Enabled = chosen;
    Pop_SatXML.FindItem("pop_sat_insert")->Enabled = onList || ShownSatellite() >= 0;
    Pop_SatXML.FindItem("Pop_Sat_Import")->Enabled = onList;
}

// The terrestrial counterpart of Pop_SatXMLPopup, without Import.
void TForm_Xml::Pop_TerXMLPopup(bool onList)
{
    TransponderMode = !onList;
    Pop_TerXML.FindItem("pop_ter_header")->Caption = onList ? "<<LOCATION>>" : "<<TRANSPONDER>>";
    const bool chosen = onList ? SelectedLocation() >= 0 : SelectedTerTp() >= 0;
    Pop_TerXML.FindItem("pop_ter_modify")->Enabled = chosen;
    Pop_TerXML.FindItem("pop_ter_delete")->Enabled = chosen;
    Pop_TerXML.FindItem("pop_ter_insert")->Enabled = onList || ShownLocation() >= 0;
}

// Switches the window into or out of edit mode. The grids and Exit are disabled while editing, so
// the target record cannot change underneath the panel. The list or transponder groups of both
// tabs follow TransponderMode, and PlaceSheets runs because the panel's visibility changes the
// grids' height.
void TForm_Xml::Diritti(bool edit)
{
    const bool wasEditing = editing_;
    editing_ = edit;
    // Only the tab being edited shows its panel: a Save on the other tab
    // would store that tab's empty fields into this tab's record.
    CfPanel_DataSat->SetVisible(edit && editSatellites_);
    CfPanel_DataTer->SetVisible(edit && !editSatellites_);
    for (TCfGrid* g : {LV_SatXML, LV_SatDataXML, LV_TerXML, LV_TerDataXML})
        g->SetEnabled(!edit);
    Butt_XML_Exit->SetEnabled(!edit);
    CfHeaderPanel_Sat->SetVisible(!TransponderMode);
    CfHeaderPanel_ter->SetVisible(!TransponderMode);
    CfHeaderPanel_tp->SetVisible(TransponderMode);
    CfHeaderPanel_terTp->SetVisible(TransponderMode);
    PlaceSheets();
    // The field that had the focus is hidden now: the grid edited from
    // takes it, so that the keys (Esc for Exit among them) reach the window.
    if (!edit && wasEditing && isVisible())
        (editSatellites_ ? (TransponderMode ? LV_SatDataXML : LV_SatXML)
                         : (TransponderMode ? LV_TerDataXML : LV_TerXML))
            ->SetFocus();
}

// Records the target before Diritti runs, because Diritti reads editSatellites_ to choose which
// panel to show. An editTp_ of -1 means the list entry itself is edited.
void TForm_Xml::BeginEdit(bool satellites, std::int32_t list, std::int32_t tp)
{
    editSatellites_ = satellites;
    editList_ = list;
    editTp_ = tp;
    Diritti(true);
}

void TForm_Xml::pop_sat_modifyClick()
{
    // In transponder mode the satellite is the one shown, not the list row that is selected.
    const std::int32_t sat = TransponderMode ? ShownSatellite() : SelectedSatellite();
    const std::int32_t index = SelectedSatTp();
    if (sat < 0 || (TransponderMode && index < 0))
        return;
    BeginEdit(true, sat, TransponderMode ? index : -1);
    const TY_ENIG_SAT& s = lists_.Satellites[static_cast<std::size_t>(sat)];
    if (TransponderMode) {
        const TY_ENIG_SAT_DATA& tp = s.Transponders[static_cast<std::size_t>(index)];
        Tx_XML_Freq->SetText(std::to_string(tp[SAT_FREQUENCY]));
        Tx_XML_Srate->SetText(std::to_string(tp[SAT_SYMBOLRATE]));
        TCB_XML_Pol->SetItemIndex(tp[SAT_POLARISATION]);
        // The FEC is chosen by its text, because the combo's items depend on the version; when the
        // combo is empty nothing is selected.
        dlg::SelectItemText(*TCB_XML_FEC, FecIndexToText(std::to_string(tp[SAT_FEC])));
        TCB_XML_Inv->SetItemIndex(tp[SAT_INVERSION]);
        TCB_XML_Mod->SetItemIndex(tp[SAT_MODULATION]);
        TCB_XML_Sys->SetItemIndex(tp[SAT_SYSTEM]);
        TCB_XML_Pilot->SetItemIndex(tp[SAT_PILOT]);
        TCB_XML_Rolloff->SetItemIndex(tp[SAT_ROLLOFF]);
        // Runs before editStart_ is taken, so when it clears Pilot and Roll-Off for system 0 that
        // does not count as a change on Cancel.
        TCB_XML_SysChange();
        Tx_XML_Freq->SetFocus();
    } else {
        Tx_Xml_SatName->SetText(s.Name);
        Tx_XML_SatPos->SetText(s.PositionText);
        ShowFlags(s.Flags, CB_XML_NS, CB_XML_BAT, CB_XML_ONID, CB_XML_SKIP);
        Tx_Xml_SatName->SetFocus();
    }
    // The starting field values that LeaveEditing compares against.
    editStart_ = dlg::FieldValues(*CfPanel_DataSat);
}

void TForm_Xml::pop_ter_modifyClick()
{
    // Same rules as the satellite case: the location is the one shown in transponder mode, the
    // selected one otherwise.
    const std::int32_t loc = TransponderMode ? ShownLocation() : SelectedLocation();
    const std::int32_t index = SelectedTerTp();
    if (loc < 0 || (TransponderMode && index < 0))
        return;
    BeginEdit(false, loc, TransponderMode ? index : -1);
    const TY_ENIG_TER& l = lists_.Terrestrials[static_cast<std::size_t>(loc)];
    if (TransponderMode) {
        const TY_ENIG_TER_DATA& tp = l.Transponders[static_cast<std::size_t>(index)];
        Tx_XML_TerFreq->SetText(std::to_string(tp[TER_FREQUENCY]));
        TCB_TerrXML_Band->SetItemIndex(tp[TER_BANDWIDTH]);
        TCB_TerXML_Cons->SetItemIndex(tp[TER_CONSTELLATION]);
        Tx_XML_TerFreq->SetFocus();
    } else {
        Tx_Xml_TerName->SetText(l.Name);
        ShowFlags(l.Flags, CB_XML_TerNS, CB_XML_TerBAT, CB_XML_TerONID, CB_XML_TerSKIP);
        Tx_Xml_TerName->SetFocus();
    }
    editStart_ = dlg::FieldValues(*CfPanel_DataTer);
}

void TForm_Xml::BitBtn_XML_SaveClick()
{
    // Acts only during a satellite-tab edit whose target still exists in the array.
    if (!editing_ || !editSatellites_ || editList_ < 0 ||
        static_cast<std::size_t>(editList_) >= lists_.Satellites.size())
        return;
    if (editTp_ >= 0) {
        const TY_ENIG_SAT_DATA& old =
            lists_.Satellites[static_cast<std::size_t>(editList_)].Transponders[static_cast<std::size_t>(editTp_)];
        TSatTpFields f;
        f.Frequency = Tx_XML_Freq->Text();
        f.SymbolRate = Tx_XML_Srate->Text();
        // A combo with no item chosen (-1) is stored as 0.
        f.Polarisation = std::max(TCB_XML_Pol->ItemIndex(), 0);
        // No FEC item (an Enigma 1 set offers none) keeps the stored one.
        f.Fec = TCB_XML_FEC->ItemIndex() < 0
                    ? old[SAT_FEC]
                    : std::atoi(FecTextToIndex(TCB_XML_FEC->Items()[static_cast<std::size_t>(TCB_XML_FEC->ItemIndex())]).c_str());
        f.Inversion = std::max(TCB_XML_Inv->ItemIndex(), 0);
        f.Modulation = std::max(TCB_XML_Mod->ItemIndex(), 0);
        f.System = std::max(TCB_XML_Sys->ItemIndex(), 0);
        f.Pilot = std::max(TCB_XML_Pilot->ItemIndex(), 0);
        f.RollOff = std::max(TCB_XML_Rolloff->ItemIndex(), 0);
        // If the store fails, the error is shown and the cursor goes to the frequency or the
        // symbol rate field it names. The panel stays open with the user's input.
        if (const auto e = StoreSatTransponder(lists_, editList_, editTp_, f)) {
            Messages().ShowError(e->Message);
            (e->Field == TXmlField::Frequency ? Tx_XML_Freq : Tx_XML_Srate)->SetFocus();
            return;
        }
        // On success only the edited row is rewritten, located by its hidden index, and the grid
        // is sorted by frequency again.
        const int row = dlg::FindRow(*LV_SatDataXML, SatTpIndexCol, std::to_string(editTp_));
        if (row >= 0)
            SetSatTpRow(row, editList_, editTp_);
        LV_SatDataXML->SortColumn(0, true);
    } else {
        const auto e = StoreSatellite(lists_, editList_, Tx_Xml_SatName->Text(), Tx_XML_SatPos->Text(),
                                      Flags(CB_XML_NS, CB_XML_BAT, CB_XML_ONID, CB_XML_SKIP));
        // Any satellite error puts the cursor on the position field and keeps the edit open.
        if (e) {
            Messages().ShowError(*e);
            Tx_XML_SatPos->SetFocus();
            return;
        }
        const TY_ENIG_SAT& sat = lists_.Satellites[static_cast<std::size_t>(editList_)];
        const int row = dlg::FindRow(*LV_SatXML, PosInArray->Index(), std::to_string(editList_));
        if (row >= 0) {
            // Rebuilds the caption as "Name - Position", as FillSat does.
            LV_SatXML->SetCells(1, row, sat.Name + " - " + sat.PositionText);
            SetFlagCells(*LV_SatXML, row, sat.Flags);
        }
    }
    // Edit mode is left only after a store succeeds.
    Diritti(false);
}

void TForm_Xml::Butt_TerXML_SaveClick()
{
    // Acts only during a terrestrial-tab edit whose target still exists in the array.
    if (!editing_ || editSatellites_ || editList_ < 0 ||
        static_cast<std::size_t>(editList_) >= lists_.Terrestrials.size())
        return;
    if (editTp_ >= 0) {
        if (const auto e = StoreTerTransponder(lists_, editList_, editTp_, Tx_XML_TerFreq->Text(),
                                               std::max(TCB_TerrXML_Band->ItemIndex(), 0),
                                               std::max(TCB_TerXML_Cons->ItemIndex(), 0))) {
            Messages().ShowError(e->Message);
            Tx_XML_TerFreq->SetFocus();
            return;
        }
        const int row = dlg::FindRow(*LV_TerDataXML, TerTpIndexCol, std::to_string(editTp_));
        if (row >= 0)
            SetTerTpRow(row, editList_, editTp_);
        LV_TerDataXML->SortColumn(0, true);
    } else {
        // The result of StoreLocation is not checked here, so a location save always goes on to
        // update the row.
        StoreLocation(lists_, editList_, Tx_Xml_TerName->Text(),
                      Flags(CB_XML_TerNS, CB_XML_TerBAT, CB_XML_TerONID, CB_XML_TerSKIP));
        const TY_ENIG_TER& loc = lists_.Terrestrials[static_cast<std::size_t>(editList_)];
        const int row = dlg::FindRow(*LV_TerXML, 0, std::to_string(editList_));
        if (row >= 0) {
            LV_TerXML->SetCells(1, row, loc.Name);
            SetFlagCells(*LV_TerXML, row, loc.Flags);
        }
    }
    Diritti(false);
}

bool TForm_Xml::LeaveEditing()
{
    // Reads the current values of the panel being edited. The user is asked only when they differ
    // from the snapshot, and refusing returns false so the edit goes on.
    const std::vector<std::string> now = dlg::FieldValues(*(editSatellites_ ? CfPanel_DataSat : CfPanel_DataTer));
    if (now != editStart_ && !Messages().Confirm(XmlCancelQuestion))
        return false;
    Diritti(false);
    return true;
}

void TForm_Xml::Butt_SatXML_CancelClick()
{
    // Outside edit mode the button does nothing.
    if (editing_)
        LeaveEditing();
}
// One handler serves both tabs: LeaveEditing picks the panel through editSatellites_.
void TForm_Xml::Butt_TerrXML_CancelClick() { Butt_SatXML_CancelClick(); }

bool TForm_Xml::CloseQuery()
{
    // Exit is disabled while editing, so this covers other ways of closing. Declining the question
    // keeps the window open.
    if (editing_ && !LeaveEditing())
        return false;
    return TForm::CloseQuery();
}

// Pilot and Roll-Off are visible only for system 1. System 0 also clears them to -1, which Save
// then stores as 0; with no system chosen they are hidden but keep their values.
void TForm_Xml::TCB_XML_SysChange()
{
    const bool s2 = TCB_XML_Sys->ItemIndex() == 1;
    TCB_XML_Pilot->SetVisible(s2);
    TCB_XML_Rolloff->SetVisible(s2);
    if (TCB_XML_Sys->ItemIndex() == 0) {
        TCB_XML_Pilot->SetItemIndex(-1);
        TCB_XML_Rolloff->SetItemIndex(-1);
    }
}

void TForm_Xml::pop_sat_insertClick()
{
    // In transponder mode, a transponder is appended to the shown satellite and one row is added
    // without re-sorting, then selected. No edit panel opens.
    if (TransponderMode) {
        const std::int32_t sat = ShownSatellite();
        if (sat < 0)
            return;
        const std::int32_t index = AppendSatTransponder(lists_, sat);
        const int row = LV_SatDataXML->AddRow();
        SetSatTpRow(row, sat, index);
        dlg::SelectRow(*LV_SatDataXML, row);
        return;
    }
    const std::int32_t index = AppendSatellite(lists_);
    const int row = LV_SatXML->AddRow();
    LV_SatXML->SetCells(PosInArray->Index(), row, std::to_string(index));
    // This caption is written here rather than read back from the new record.
    LV_SatXML->SetCells(1, row, "New Sat - 0.0E");
    SetFlagCells(*LV_SatXML, row, 0);
    dlg::SelectRow(*LV_SatXML, row);
    // Refills the transponder grid for the new satellite.
    LV_SatXMLSelectCell();
}

void TForm_Xml::pop_ter_insertClick()
{
    if (TransponderMode) {
        const std::int32_t loc = ShownLocation();
        if (loc < 0)
            return;
        const std::int32_t index = AppendTerTransponder(lists_, loc);
        const int row = LV_TerDataXML->AddRow();
        SetTerTpRow(row, loc, index);
        dlg::SelectRow(*LV_TerDataXML, row);
        return;
    }
    const std::int32_t index = AppendLocation(lists_);
    const int row = LV_TerXML->AddRow();
    LV_TerXML->SetCells(0, row, std::to_string(index));
    LV_TerXML->SetCells(1, row, "New Location");
    SetFlagCells(*LV_TerXML, row, 0);
    dlg::SelectRow(*LV_TerXML, row);
    LV_TerXMLSelectCell();
}

void TForm_Xml::Pop_sat_deleteClick()
{
    if (TransponderMode) {
        const std::int32_t sat = ShownSatellite();
        // A single confirmation deletes every selected transponder. The satellite's row is then
        // selected again and its grid refilled, because the remaining indexes may have shifted.
        if (sat < 0 || SelectedSatTp() < 0 || !Messages().Confirm(XmlTpDeleteQuestion))
            return;
        DeleteSatTransponders(lists_, sat, SelectedIndexes(*LV_SatDataXML, SatTpIndexCol));
        dlg::SelectRow(*LV_SatXML, dlg::FindRow(*LV_SatXML, PosInArray->Index(), std::to_string(sat)));
        LV_SatXMLSelectCell();
        return;
    }
    // A satellite delete needs two confirmations in a row, and the whole list is rebuilt
    // afterwards because array positions change.
    if (SelectedSatellite() < 0 || !Messages().Confirm(XmlSatDeleteQuestion) ||
        !Messages().Confirm(XmlSatDeleteWarning))
        return;
    DeleteSatellites(lists_, SelectedIndexes(*LV_SatXML, PosInArray->Index()));
    FillSat();
}

void TForm_Xml::pop_ter_deleteClick()
{
    if (TransponderMode) {
        const std::int32_t loc = ShownLocation();
        // The terrestrial counterpart, with one confirmation for transponders.
        if (loc < 0 || SelectedTerTp() < 0 || !Messages().Confirm(XmlTpDeleteQuestion))
            return;
        DeleteTerTransponders(lists_, loc, SelectedIndexes(*LV_TerDataXML, TerTpIndexCol));
        dlg::SelectRow(*LV_TerXML, dlg::FindRow(*LV_TerXML, 0, std::to_string(loc)));
        LV_TerXMLSelectCell();
        return;
    }
    // A location delete needs one confirmation; the list is rebuilt afterwards.
    if (SelectedLocation() < 0 || !Messages().Confirm(XmlLocDeleteQuestion))
        return;
    DeleteLocations(lists_, SelectedIndexes(*LV_TerXML, 0));
    FillTer();
}

void TForm_Xml::Pop_Sat_ImportClick()
{
    // The dialog offers .ini files, and cancelling it gives no file and so no import.
    const auto file = FileDialogs().OpenFileName("Ini files|*.ini");
    if (file)
        ImportIni(*file);
}

void TForm_Xml::ImportIni(const std::string& fileName)
{
    // The whole file is read as bytes into one string for ImportIniText.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        Messages().ShowError(fileName + " cannot be read");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    const TIniImport r = ImportIniText(lists_, text.str());
    // On a format error the message is shown and the grid is left as it was.
    if (!r.FormatOk) {
        Messages().ShowError(IniFormatText);
        return;
    }
    // A non-empty NewCaption is what makes Edit report that a satellite was added.
    if (!r.NewCaption.empty())
        satelliteAdded_ = true;
    // The list is rebuilt before the report appears, so the imported entries are already visible
    // behind it.
    FillSat();
    Messages().ShowInformation(IniReport(r));
}
