// The main window's menus and keys, and the commands of the service list:
// the window reads the grids' selection, the model-side commands do the
// work, and the lists are refreshed.

#include "app/main/Unit_Main.h"
#include "settings/Fields.h"
#include "settings/MessageTexts.h"

#include "app/editing/BlockClipboard.h"
#include "app/editing/BouquetCommands.h"
#include "app/editing/ClipboardFormat.h"
#include "app/main/MainMenus.h"
#include "app/editing/PasteWindow.h"
#include "app/editing/ServiceCommands.h"
#include "app/editing/ServicePaste.h"

#include "controls/CfEdit.h"
#include "controls/CfHeaderPanel.h"
#include "controls/MessageService.h"
#include "platform/Keys.h"
#include "platform/Screen.h"

#include <algorithm>
#include <charconv>
#include <cctype>

using namespace cf;

// ---- menus ---------------------------------------------------------------------

void TForm_Main::BuildMenus()
{
    const TMenuDispatch dispatch = [this](TMenuItem& item) { MenuClick(item); };
    Pop_Lv_Serv.Name = "Pop_Lv_Serv";
    Pop_Lv_TypeOfList.Name = "Pop_Lv_TypeOfList";
    Pop_lvdetails.Name = "Pop_lvdetails";
    RegisterMenu(Pop_Lv_Serv);
    RegisterMenu(Pop_Lv_TypeOfList);
    RegisterMenu(Pop_lvdetails);
    BuildPop_Lv_Serv(Pop_Lv_Serv, dispatch);
    BuildPop_Lv_TypeOfList(Pop_Lv_TypeOfList, dispatch);
    BuildPop_lvdetails(Pop_lvdetails, dispatch);
    Pop_Lv_Serv.OnPopup = [this](TPopupMenu&) { Pop_Lv_ServPopup(); };
    Pop_Lv_TypeOfList.OnPopup = [this](TPopupMenu&) { Pop_Lv_TypeOfListPopup(); };
    Pop_lvdetails.OnPopup = [this](TPopupMenu&) { Pop_lvdetailsPopup(); };

    const std::pair<TCfGrid*, TPopupMenu*> menus[] = {
        {LV_Serv, &Pop_Lv_Serv}, {LV_TypeOfList, &Pop_Lv_TypeOfList}, {LV_Details, &Pop_lvdetails}};
    for (const auto& pair : menus) {
        TCfGrid* grid = pair.first;
        TPopupMenu* menu = pair.second;
        grid->OnMouseUp = [grid, menu](TControl*, TMouseButton button, TShiftState, int x, int y) {
            if (button != mbRight)
                return;
            const TPoint at = grid->ClientToScreen(TPoint(x, y));
            menu->Popup(at.X, at.Y);
        };
    }
}

// Opens the menu just under the selected row, 20 pixels in from the row's left edge, in screen
// coordinates. With no selected row the row rectangle is empty, and the menu opens at the bottom
// of the header instead, so at the top of the body.
void TForm_Main::PopupUnderSelection(TCfGrid& grid, TPopupMenu& menu)
{
    TRect r = grid.GetRowRect(grid.SelectedRow());
    if (r.IsEmpty())
        r = TRect(0, grid.HeaderSize(), grid.ClientWidth(), grid.HeaderSize());
    const TPoint at = grid.ClientToScreen(TPoint(r.Left + 20, r.Bottom));
    menu.Popup(at.X, at.Y);
}

void TForm_Main::Pop_Lv_ServPopup()
{
    TServMenuState state;
    state.Transponders = !LoadedSet.Transponders.empty();
    state.Rows = LV_Serv->RowCount() > 0;
    state.ClipboardBlock = ClipboardHasOwnFormat();
    state.WhiteList = WhiteListShown();
    const std::vector<std::string> items = SatFilterItems(LoadedSet.Services, LoadedSet.Transponders);
    if (items.size() > 1)
        state.SatItems.assign(items.begin() + 1, items.end());
    Pop_Lv_ServStates(Pop_Lv_Serv, state, [this](TMenuItem& item) { MenuClick(item); });
}

void TForm_Main::Pop_Lv_TypeOfListPopup()
{
    TTypeMenuState state;
    state.ServRows = LV_Serv->RowCount() > 0;
    state.ListRows = LV_TypeOfList->RowCount() > 0;
    state.CutElements = HasCutElements(ShownListKind());
    state.AnyCutElements = HasCutElements(TListKind::Providers) || HasCutElements(TListKind::TvBouquets);
    state.ClipboardBlock = ClipboardHasOwnFormat();
    state.WhiteList = WhiteListShown();
    Pop_Lv_TypeOfListStates(Pop_Lv_TypeOfList, state);
}

// ServiceSelected holds only for a selected row inside DetailRows that is not a marker; the bounds
// test comes first, so DetailRows is never indexed with a bad row. Position comes from the running
// number text, and only for a bouquet, since provider rows carry no running number; when the text
// does not parse, Position keeps its default.
void TForm_Main::Pop_lvdetailsPopup()
{
    TDetailsMenuState state;
    state.ListRows = LV_TypeOfList->RowCount() > 0;
    state.Providers = ShownListKind() == TListKind::Providers;
    state.DetailRows = LV_Details->RowCount() > 0;
    const int row = LV_Details->SelectedRow();
    const bool valid = row >= 0 && static_cast<std::size_t>(row) < DetailRows.size();
    state.ServiceSelected = valid && !DetailRows[static_cast<std::size_t>(row)].Marker;
    state.ClipboardBlock = ClipboardHasOwnFormat();
    state.WhiteList = WhiteListShown();
    if (valid && !state.Providers)
        TryParseInt(DetailRows[static_cast<std::size_t>(row)].Running, state.Position);
    Pop_lvdetailsStates(Pop_lvdetails, state);
}

// The role tests run on the upper-cased name and come before the exact, case-sensitive name tests.
// So any name holding "L_ON" or "L_OFF" goes to the lock handler whatever else it contains, e.g.
// "Det_L_On" as well as "L_ON". A name that matches nothing is ignored.
void TForm_Main::MenuClick(TMenuItem& item)
{
    const std::string& n = item.Name;
    const std::string name = ToUpperAscii(n);
    // Lock and flag items live in submenus ("On"/"Off") named by their role.
    if (name.find("L_ON") != std::string::npos || name.find("L_OFF") != std::string::npos)
        return Pop_ParLockClick(item);
    if (name == "K_ON" || name == "K_OFF" || name == "DET_K_ON" || name == "DET_K_OFF")
        return Pop_NODVBClick(item);
    if (name == "H_ON" || name == "H_OFF" || name == "DET_H_ON" || name == "DET_H_OFF")
        return Pop_DONTSHOWClick(item);
    if (name.find("NOPMT_") != std::string::npos)
        return Pop_NoPMTClick(item);
    if (n == DeleteSatItemName)
        return DeleteSat(item);
    if (n == "Pop_Ch_Insert")
        return Pop_Ch_InsertClick();
    if (n == "pop_ch_Delete")
        return pop_ch_DeleteClick();
    if (n == "Pop_Ch_DelFrom")
        return Pop_Ch_DelFromClick();
    // Lv_ServDblClick returns a value; the cast lets this void function return through it.
    if (n == "Pop_Ch_Modify")
        return (void)Lv_ServDblClick();
    if (n == "Pop_Ch_Copy")
        return Export2CLipBoard();
    if (n == "Pop_Ch_Cut")
        return Pop_Ch_CutClick();
    if (n == "Pop_Ch_Paste")
        return Pop_Ch_PasteClick();
    if (n == "pop_no_new")
        return pop_no_newClick();
    // Both find items share one handler: Tag 0 asks for a pattern, and any other Tag searches
    // again with the last one.
    if (n == "Pop_Ch_FindService" || n == "Pop_Ch_FindAgain")
        return Pop_Ch_FindchannelClick(static_cast<int>(item.Tag));
    if (name.find("CAPITALIZE") != std::string::npos)
        return CapitalizeClick(item);
    if (name.find("ZEROPIDS") != std::string::npos)
        return pop_ch_zeropidsClick(item);
    if (n == "pop_ty_insert")
        return pop_ty_insertClick();
    if (n == "Pop_ty_delete")
        return Pop_ty_deleteClick();
    if (n == "Pop_Ty_Cut")
        return Pop_Ty_CutClick();
    if (n == "Pop_Ty_Paste")
        return Pop_Ty_PasteClick();
    if (n == "pop_ty_rename")
        return Lv_TypeOfListDblClick();
    if (n == "Pop_ty_removeempty")
        return Pop_ty_removeemptyClick();
    if (n == "save1")
        return save1Click();
    if (n == "ImportUserBouquet1")
        return ImportUserBouquet1Click();
    if (n == "pop_det_insert")
        return pop_det_insertClick();
    if (n == "pop_det_remove")
        return pop_det_removeClick();
    if (n == "pop_det_modify")
        return lv_DetailsDblClick();
    if (n == "pop_det_rename")
        return pop_det_renameClick();
    if (n == "pop_det_Copy")
        return pop_det_CopyClick();
    if (n == "Pop_Det_Cut")
        return Pop_Det_CutClick();
    if (n == "Pop_Det_Paste")
        return Pop_Det_PasteClick();
}

// ---- keys ------------------------------------------------------------------------

void TForm_Main::ServKeyDown(uint16_t& key, TShiftState shift)
{
    // A key this method recognises is swallowed (set to 0) even when its command is skipped. For
    // example, Delete on an empty list does nothing and still goes no further. Unrecognised keys
    // go on to ServKeyCommands when it is set. Shift must be exactly 0 for the plain keys, so
    // Shift+Enter is not taken here.
    const bool ctrl = (shift & ssCtrl) != 0;
    const bool rows = LV_Serv->RowCount() > 0;
    bool handled = true;
    if (key == VK_RETURN && shift == 0) {
        if (rows)
            Lv_ServDblClick();
    } else if (key == VK_INSERT && shift == 0) {
        // Insert needs at least one transponder to hang the new service on; it opens the editor
        // and sorts the new row in.
        if (!LoadedSet.Transponders.empty())
            InsertCh(false, true);
    } else if (key == VK_DELETE && shift == 0) {
        if (rows)
            pop_ch_DeleteClick();
    } else if (ctrl && key == 'B') {
        if (rows)
            Pop_Ch_DelFromClick();
    } else if (ctrl && key == 'C') {
        if (rows)
            Export2CLipBoard();
    } else if (ctrl && key == 'X') {
        if (rows)
            Pop_Ch_CutClick();
    } else if (ctrl && key == 'V') {
        if (!LoadedSet.Transponders.empty() && ClipboardHasOwnFormat())
            Pop_Ch_PasteClick();
    } else if (ctrl && key == 'F') {
        if (rows)
            Pop_Ch_FindchannelClick(0);
    } else if (key == VK_F1 + 2 && shift == 0) {
        if (rows)
            Pop_Ch_FindchannelClick(1);
    } else if (key == VK_APPS || (key == VK_F1 + 9 && shift == ssShift)) {
        PopupUnderSelection(*LV_Serv, Pop_Lv_Serv);
    } else {
        handled = false;
    }
    if (handled)
        key = 0;
    else if (ServKeyCommands)
        ServKeyCommands(key, shift);
}

// Keys here are swallowed or passed on to TypeListKeyCommands, as in ServKeyDown. Insert adds an
// element even when the list is empty. TypeListPasteActs decides from the kind, the clipboard and
// the rows whether Ctrl+V pastes.
void TForm_Main::TypeListKeyDown(uint16_t& key, TShiftState shift)
{
    const bool ctrl = (shift & ssCtrl) != 0;
    const bool rows = LV_TypeOfList->RowCount() > 0;
    bool handled = true;
    if (key == VK_INSERT && shift == 0) {
        InsertUB("");
    } else if (ctrl && key == 'V') {
        if (TypeListPasteActs(ShownListKind(), ClipboardHasOwnFormat(), rows))
            Pop_Ty_PasteClick();
    } else if (ctrl && key == 'X') {
        // Ctrl+X deletes the element as a cut; Delete uses the same call with false.
        if (rows)
            DeleteBouquet(true);
    } else if (key == VK_DELETE && shift == 0) {
        if (rows)
            DeleteBouquet(false);
    } else if (key == VK_RETURN && shift == 0) {
        if (rows)
            Lv_TypeOfListDblClick();
    } else if (key == VK_APPS || (key == VK_F1 + 9 && shift == ssShift)) {
        PopupUnderSelection(*LV_TypeOfList, Pop_Lv_TypeOfList);
    } else {
        handled = false;
    }
    if (handled)
        key = 0;
    else if (TypeListKeyCommands)
        TypeListKeyCommands(key, shift);
}

// Insert adds an entry only to a bouquet, never to a provider. Ctrl+V needs an element shown in
// the type list, not entry rows, so an empty bouquet can still take a paste.
void TForm_Main::DetailsKeyDown(uint16_t& key, TShiftState shift)
{
    const bool ctrl = (shift & ssCtrl) != 0;
    const bool rows = LV_Details->RowCount() > 0;
    bool handled = true;
    if (key == VK_INSERT && shift == 0) {
        if (ShownListKind() != TListKind::Providers)
            pop_det_insertClick();
    } else if (ctrl && key == 'V') {
        if (LV_TypeOfList->RowCount() > 0 && ClipboardHasOwnFormat())
            Pop_Det_PasteClick();
    } else if (ctrl && key == 'C') {
        if (rows)
            det_Copy2clip();
    } else if (ctrl && key == 'X') {
        if (rows)
            Pop_Det_CutClick();
    } else if (key == VK_DELETE && shift == 0) {
        if (rows)
            RemoveFromDetails(true);
    } else if (key == VK_RETURN && shift == 0) {
        if (rows)
            lv_DetailsDblClick();
    } else if (key == VK_APPS || (key == VK_F1 + 9 && shift == ssShift)) {
        PopupUnderSelection(*LV_Details, Pop_lvdetails);
    } else {
        handled = false;
    }
    if (handled)
        key = 0;
    else if (DetailsKeyCommands)
        DetailsKeyCommands(key, shift);
}

// ---- selection ---------------------------------------------------------------------

std::vector<std::int32_t> TForm_Main::SelectedServiceNumbers()
{
    // Rows whose number cannot be read (NumberOfRow below 0) are left out.
    std::vector<std::int32_t> numbers;
    for (int row : SelectedRows(*LV_Serv))
        if (const std::int32_t n = NumberOfRow(row); n >= 0)
            numbers.push_back(n);
    return numbers;
}

std::vector<std::int32_t> TForm_Main::SelectedListIndexes()
{
    // Rows are mapped through TypeRows because providers are listed sorted by name, so a row
    // number is not a model index. Rows beyond TypeRows are skipped.
    std::vector<std::int32_t> indexes;
    for (int row : SelectedRows(*LV_TypeOfList))
        if (static_cast<std::size_t>(row) < TypeRows.size())
            indexes.push_back(TypeRows[static_cast<std::size_t>(row)].Index);
    return indexes;
}

// With servicesOnly, rows with the Marker flag are dropped, which covers every kind but Service.
// The result holds model entry indexes, not row numbers.
std::vector<std::int32_t> TForm_Main::SelectedEntryIndexes(bool servicesOnly)
{
    std::vector<std::int32_t> indexes;
    for (int row : SelectedRows(*LV_Details)) {
        if (static_cast<std::size_t>(row) >= DetailRows.size())
            continue;
        const TDetailRow& d = DetailRows[static_cast<std::size_t>(row)];
        if (!servicesOnly || !d.Marker)
            indexes.push_back(d.Entry);
    }
    return indexes;
}

// -1 when nothing is selected or the row lies outside TypeRows; callers such as DetailsDragDrop
// stop on it.
std::int32_t TForm_Main::ShownListIndex() const
{
    const int row = LV_TypeOfList->SelectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= TypeRows.size())
        return -1;
    return TypeRows[static_cast<std::size_t>(row)].Index;
}

// Selecting the element again rebuilds its entries from the model; with no selection the first
// element is taken, and an empty list is left alone.
void TForm_Main::ShowEntriesAgain()
{
    if (LV_TypeOfList->RowCount() > 0)
        Lv_TypeOfListSelectCell(std::max(LV_TypeOfList->SelectedRow(), 0), true);
}

// ---- service commands -----------------------------------------------------------------

void TForm_Main::InsertCh(bool noEdit, bool sort)
{
    // The modified flag and the service counter are saved first, so that leaving the editor can
    // put both back.
    const bool wasModified = LoadedSet.Modified;
    const std::int32_t counter = LoadedSet.ServiceCounter;
    // A negative number means no service was added, and the list stays as it was.
    const std::int32_t number = AppendNewService();
    if (number < 0)
        return;
    AddServiceRows({number});
    if (sort)
        LV_Serv->SetFocus();
    JumpToChNo(number);
    Tx_No_Of_Item->SetText(std::to_string(LV_Serv->RowCount()));
    // Lv_ServDblClick is true when the editor saved; noEdit skips the editor and keeps the new
    // service.
    if (noEdit || Lv_ServDblClick())
        return;
    // Left without saving (Exit, Esc): the insert is taken back whole, as
    // if it had never been asked for.
    const int row = JumpToChNo(number);
    if (row >= 0)
        LV_Serv->DeleteRow(row);
    std::erase_if(LoadedSet.Services, [number](const TY_ENIG_CH& ch) { return ch.Number == number; });
    LoadedSet.ServiceCounter = counter;
    LoadedSet.Modified = wasModified;
    Tx_No_Of_Item->SetText(std::to_string(LV_Serv->RowCount()));
}

// New rows are appended at the end and filled through one number index built for the whole call.
// The grid is then sorted once, all inside one BeginUpdate/EndUpdate pair.
void TForm_Main::AddServiceRows(const std::vector<std::int32_t>& numbers)
{
    if (numbers.empty())
        return;
    const TChNumberIndex byNumber(LoadedSet.Services);
    const bool white = WhiteListShown();
    LV_Serv->BeginUpdate();
    const int first = LV_Serv->RowCount();
    LV_Serv->AddRows(static_cast<int>(numbers.size()));
    int row = first;
    for (std::int32_t n : numbers) {
        const std::int32_t index = byNumber.Find(n);
        if (index >= 0)
            SetServRow(row, MakeServRow(LoadedSet.Services, index, LoadedSet.Transponders, white));
        ++row;
    }
    // The sort column is kept within the shown columns 0 .. ServColSat; e.g. a SortColumn of 8
    // (ServColIndex) sorts by column 7, Sat.
    LV_Serv->SortColumn(std::clamp<int>(SortColumn, 0, ServColSat), true);
    LV_Serv->EndUpdate();
}

// After the deletion the service list is filled again. The shown entries are rebuilt because
// bouquet entries of deleted services now show by their number.
void TForm_Main::pop_ch_DeleteClick()
{
    if (!Messages().Confirm(LoadRs(rs::DeleteServices)))
        return;
    TBusyCursor busy;
    DeleteServices(SelectedServiceNumbers());
    LoadedSet.Modified = true;
    FillChannel();
    ShowEntriesAgain();
}

// Only bouquet entries change here, so the service list keeps its rows and only the entries are
// shown again.
void TForm_Main::Pop_Ch_DelFromClick()
{
    if (!Messages().Confirm(LoadRs(rs::DeleteServices)))
        return;
    RemoveFromBouquets(SelectedServiceNumbers());
    LoadedSet.Modified = true;
    ShowEntriesAgain();
}

// The items are worked out again from the model, so satIndex is read against the same list the
// filter shows. Item 0 (" All ") and any index past the end are refused. The position is copied
// before the confirmation and the deletion.
void TForm_Main::DeleteSat(int satIndex)
{
    const std::vector<std::string> items = SatFilterItems(LoadedSet.Services, LoadedSet.Transponders);
    if (satIndex < 1 || static_cast<std::size_t>(satIndex) >= items.size())
        return;
    const std::string position = items[static_cast<std::size_t>(satIndex)];
    if (!Messages().Confirm(LoadRs(rs::DeleteSatellite)))
        return;
    TBusyCursor busy;
    DeleteSatellite(position);
    LoadedSet.Modified = true;
    FillSat();
    FillChannel();
    // After the refill the service list goes back to its top row.
    MyScrollTo(*LV_Serv, 0, VisibleRows);
    ShowEntriesAgain();
}

// item.Tag is the mark to set, and the list (black or white) follows CB_ListControl's choice. Each
// case updates only what shows the mark instead of refilling the whole window.
void TForm_Main::Pop_ParLockClick(TMenuItem& item)
{
    const TLockList list = LockListOf(WhiteListShown());
    const auto value = static_cast<std::int32_t>(item.Tag);
    switch (LockItemTarget(item.Name)) {
    case TCommandTarget::Services:
        SetServiceLock(SelectedServiceNumbers(), list, value);
        // Only the lock column of the selected rows is rewritten, from the model's new marks.
        for (int row : SelectedRows(*LV_Serv)) {
            const std::int32_t index = ServiceIndexOfRow(row);
            const TY_ENIG_CH& s = LoadedSet.Services[static_cast<std::size_t>(index)];
            LV_Serv->Cell(ServColLock, row).SetAsInteger(LockMark(s.Black, s.White, list));
        }
        ShowEntriesAgain();
        break;
    case TCommandTarget::List: {
        // The selected row is remembered, because rebuilding TypeRows and the grid loses the
        // selection; it falls back to row 0.
        const int keep = LV_TypeOfList->SelectedRow();
        SetListLock(ShownListKind(), SelectedListIndexes(), list, value);
        const TListKind kind = ShownListKind();
        TypeRows =
            TypeListRows(kind, LoadedSet.Providers, LoadedSet.TvBouquets, LoadedSet.RadioBouquets, WhiteListShown());
        ShowTypeRows();
        SelectRowQuietly(*LV_TypeOfList, std::max(keep, 0));
        break;
    }
    case TCommandTarget::Entries: {
        // The entries' service numbers come from the service entries only, markers left out. Every
        // service row is then checked against them, since those services may sit anywhere in the
        // service list.
        const auto numbers =
            EntryServiceNumbers(ShownListKind(), ShownListIndex(), SelectedEntryIndexes(true));
        SetServiceLock(numbers, list, value);
        const TChNumberIndex byNumber(LoadedSet.Services);
        for (int row = 0; row < LV_Serv->RowCount(); ++row) {
            const std::int32_t index = ServiceIndexOfRow(row);
            const TY_ENIG_CH& s = LoadedSet.Services[static_cast<std::size_t>(index)];
            if (std::find(numbers.begin(), numbers.end(), s.Number) != numbers.end())
                LV_Serv->Cell(ServColLock, row).SetAsInteger(LockMark(s.Black, s.White, list));
        }
        ShowEntriesAgain();
        break;
    }
    }
}

// A nonzero Tag switches the flag on. For entries, the service list jumps to the last service
// changed so the change can be seen there.
void TForm_Main::FlagClick(TMenuItem& item, std::int32_t bit)
{
    const bool on = item.Tag != 0;
    if (FlagItemTarget(item.Name) == TCommandTarget::Entries) {
        const auto numbers =
            EntryServiceNumbers(ShownListKind(), ShownListIndex(), SelectedEntryIndexes(true));
        SetServiceFlag(numbers, bit, on);
        if (!numbers.empty())
            JumpToChNo(numbers.back());
    } else {
        SetServiceFlag(SelectedServiceNumbers(), bit, on);
    }
    LoadedSet.Modified = true;
}

void TForm_Main::pop_no_newClick()
{
    for (int row : SelectedRows(*LV_Serv)) {
        const std::int32_t index = ServiceIndexOfRow(row);
        // The image cell is cleared (-1, no image) only for rows whose NEW flag was actually
        // removed.
        if (index >= 0 && RemoveNewFlag(index))
            LV_Serv->Cell(ServColNew, row).SetAsInteger(-1);
    }
    ShowEntriesAgain();
}

// The tag is stored on the form. Tag 0 asks for a pattern, starting from the last one; cancelling
// the query keeps the old pattern and searches nothing.
void TForm_Main::Pop_Ch_FindchannelClick(int tag)
{
    Tag = tag;
    if (tag == 0) {
        std::string pattern = FindPattern;
        if (!Messages().InputQuery(LoadRs(rs::FindChannelCaption), LoadRs(rs::FindChannelPrompt), pattern))
            return;
        FindPattern = pattern;
    }
    // The grid's own search: from the row after the selected one, wrapping
    // round, case-blind in every script (a Cyrillic or Greek name is found
    // by its start typed in either case). An empty pattern finds nothing.
    if (FindPattern.empty() || !LV_Serv->FindText(ServColService, FindPattern, false)) {
        Messages().ShowError(LoadRs(rs::NotInServiceList));
        return;
    }
    // The found row is brought into view through MyScrollTo with the list's visible row count.
    MyScrollTo(*LV_Serv, LV_Serv->SelectedRow(), VisibleRows);
}

void TForm_Main::CapitalizeClick(TMenuItem& item)
{
    switch (ItemTargetByPrefix(item.Name)) {
    case TCommandTarget::Services:
        CapitalizeServices(SelectedServiceNumbers());
        for (int row : SelectedRows(*LV_Serv)) {
            const std::int32_t index = ServiceIndexOfRow(row);
            LV_Serv->Cell(ServColService, row).SetAsString(LoadedSet.Services[static_cast<std::size_t>(index)].Name);
        }
        ShowEntriesAgain();
        break;
    case TCommandTarget::List: {
        const int keep = LV_TypeOfList->SelectedRow();
        CapitalizeList(ShownListKind(), SelectedListIndexes());
        TypeRows = TypeListRows(ShownListKind(), LoadedSet.Providers, LoadedSet.TvBouquets, LoadedSet.RadioBouquets,
                                WhiteListShown());
        ShowTypeRows();
        SelectRowQuietly(*LV_TypeOfList, std::max(keep, 0));
        break;
    }
    case TCommandTarget::Entries: {
        // The service numbers are taken from the entries before the entries are capitalised. Only
        // service rows with one of these numbers get their name cell rewritten.
        const auto numbers =
            EntryServiceNumbers(ShownListKind(), ShownListIndex(), SelectedEntryIndexes(true));
        CapitalizeEntries(ShownListKind(), ShownListIndex(), SelectedEntryIndexes());
        for (int row = 0; row < LV_Serv->RowCount(); ++row) {
            const TY_ENIG_CH& s = LoadedSet.Services[static_cast<std::size_t>(ServiceIndexOfRow(row))];
            if (std::find(numbers.begin(), numbers.end(), s.Number) != numbers.end())
                LV_Serv->Cell(ServColService, row).SetAsString(s.Name);
        }
        ShowEntriesAgain();
        break;
    }
    }
    LoadedSet.Modified = true;
}

void TForm_Main::pop_ch_zeropidsClick(TMenuItem& item)
{
    // The item name's prefix picks whether the selected entries' services or the selected services
    // get their PIDs cleared.
    if (ItemTargetByPrefix(item.Name) == TCommandTarget::Entries)
        ClearPids(EntryServiceNumbers(ShownListKind(), ShownListIndex(), SelectedEntryIndexes(true)));
    else
        ClearPids(SelectedServiceNumbers());
}

// ---- clipboard of services --------------------------------------------------------------

void TForm_Main::Export2CLipBoard() { CopyServicesToClipboard(SelectedServiceNumbers()); }

// The block is copied before the question, so a confirmed cut has already put the services on the
// clipboard.
void TForm_Main::Pop_Ch_CutClick()
{
    Export2CLipBoard();
    if (!Messages().Confirm(LoadRs(rs::DeleteServices))) {
        // Only the block this cut put there goes back; anything the user
        // copied since stays.
        WithdrawOwnBlock();
        return;
    }
    TBusyCursor busy;
    DeleteServices(SelectedServiceNumbers());
    LoadedSet.Modified = true;
    FillChannel();
    ShowEntriesAgain();
}

// The satellite text and the transponder count are taken before the paste, so the filter can be
// refilled afterwards without losing the user's choice. The window lives only inside the inner
// block and closes before the refill. fromFile picks which line text the progress shows.
TClipboardPaste TForm_Main::Ch_Paste(bool EntryMode, bool fromFile)
{
    const std::string sat = CB_Sat->Text();
    const std::size_t transponders = LoadedSet.Transponders.size();
    TClipboardPaste paste;
    {
        TPasteWindow window(CfProgress, this, LoadedSet.TheLoadDir,
                            fromFile ? PasteFromFileLine : PasteFromClipboardLine);
        paste = PasteFromClipboard(EntryMode, window.Hooks());
    }
    RefillSatKeepingChoice(sat, transponders);
    return paste;
}

void TForm_Main::RefillSatKeepingChoice(const std::string& sat, std::size_t transpondersBefore)
{
    // New transponders may stand at a position the filter does not list
    // yet; the user's satellite choice stays, without a refill of its own.
    if (LoadedSet.Transponders.size() == transpondersBefore)
        return;
    FillSat();
    const auto& items = CB_Sat->Items();
    const auto at = std::find(items.begin(), items.end(), sat);
    if (at == items.end())
        return;
    // FillEnabled is switched off while the index is set, so the change does not refill the
    // service list. It is then given back its earlier value rather than set to true.
    const bool was = FillEnabled;
    FillEnabled = false;
    CB_Sat->SetItemIndex(static_cast<int>(at - items.begin()));
    FillEnabled = was;
}

// 0 when no row is selected or the whole number text does not parse; e.g. "12" gives 12, "12a"
// gives 0.
std::int32_t TForm_Main::SelectedServiceNumber() const
{
    const int row = LV_Serv->SelectedRow();
    if (row < 0 || row >= LV_Serv->RowCount())
        return 0;
    const std::string text = LV_Serv->Cells(ServColNumber, row);
    std::int32_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    return ec == std::errc() && end == text.data() + text.size() ? number : 0;
}

// The list jumps to the last new service; with none pasted it jumps back to the service selected
// before. 0 jumps nowhere.
void TForm_Main::ShowLastPasted(const TPasteResult& pasted, std::int32_t before)
{
    const std::int32_t last = pasted.NewServices.empty() ? before : pasted.NewServices.back();
    if (last > 0)
        JumpToChNo(last);
    LV_Serv->SetFocus();
    Tx_No_Of_Item->SetText(std::to_string(LV_Serv->RowCount()));
}

void TForm_Main::Pop_Ch_PasteClick()
{
    const std::size_t transponders = LoadedSet.Transponders.size();
    // The selected number is read before the paste, so ShowLastPasted can return to it when no
    // service was added.
    const std::int32_t before = SelectedServiceNumber();
    TClipboardPaste paste;
    try {
        TBusyCursor busy;
        paste = Ch_Paste(false);
    } catch (const std::exception& e) {
        // Services added before the failure stay in the model; the list
        // shows them all again and the user learns what went wrong.
        if (LoadedSet.Transponders.size() != transponders)
            FillSat();
        FillChannel();
        Tx_No_Of_Item->SetText(std::to_string(LV_Serv->RowCount()));
        Messages().ShowError(e.what());
        return;
    }
    // No own block on the clipboard: nothing happens. A damaged block adds no rows and only
    // reports the damage.
    if (!paste.Present)
        return;
    if (paste.Damaged) {
        Messages().ShowError(SkippedLinesMessage({"the clipboard block is damaged"}));
        return;
    }
    AddServiceRows(paste.Result.NewServices);
    ShowLastPasted(paste.Result, before);
    // The count message is shown only when OtherCopy is set; skipped lines are reported last,
    // after the rows are shown.
    if (paste.OtherCopy)
        Messages().ShowInformation(
            PasteCountMessage(paste.Result.NewServices.size(), paste.Result.TranspondersAdded));
    if (!paste.Result.Skipped.empty())
        Messages().ShowError(SkippedLinesMessage(paste.Result.Skipped));
}
