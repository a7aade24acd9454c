// The main window's commands on providers, user bouquets and their entries,
// the user-bouquet exchange files and exported.txt.

#include "app/main/Unit_Main.h"
#include "settings/MessageTexts.h"

#include "app/editing/BlockClipboard.h"
#include "app/editing/BouquetCommands.h"
#include "app/editing/ExchangeFiles.h"
#include "app/editing/ServicePaste.h"

#include "controls/MessageService.h"
#include "platform/FileDialogs.h"
#include "settings/Errors.h"

#include <algorithm>

using namespace cf;


// Finds the grid row whose Index equals the model index, since rows need not be in model order. It
// selects that row without events, scrolls to it, then calls the select-cell handler itself so the
// list's details are shown. An index with no row changes nothing.
void TForm_Main::SelectListElement(std::int32_t index)
{
    for (std::size_t row = 0; row < TypeRows.size(); ++row)
        if (TypeRows[row].Index == index) {
            SelectRowQuietly(*LV_TypeOfList, static_cast<int>(row));
            LV_TypeOfList->ScrollToRow(static_cast<int>(row));
            Lv_TypeOfListSelectCell(static_cast<int>(row));
            return;
        }
}

// ---- providers and user bouquets ---------------------------------------------------------

void TForm_Main::InsertUB(std::string name)
{
    // A name passed in skips the dialog. With none, a cancelled dialog or an empty answer ends the
    // command before anything is inserted.
    if (name.empty() && (!Messages().InputQuery(LoadRs(rs::InsertBouquetCaption), LoadRs(rs::InsertNamePrompt), name) || name.empty()))
        return;
    // A negative shown index, meaning no list is shown, is clamped to 0. The index that ::InsertUB
    // returns is kept, because FillListType rebuilds the rows and the new bouquet has to be found
    // again by its index.
    const std::int32_t at = std::max(ShownListIndex(), 0);
    const std::int32_t index = ::InsertUB(ShownListKind(), at, name);
    FillListType();
    SelectListElement(index);
}

void TForm_Main::DeleteBouquet(bool cut)
{
    const std::vector<std::int32_t> indexes = SelectedListIndexes();
    if (indexes.empty())
        return;
    // A cut skips the question. A plain delete asks first, and a declined question leaves every
    // list as it was.
    if (!cut && !Messages().Confirm(LoadRs(rs::DeleteLists)))
        return;
    ::DeleteBouquet(ShownListKind(), indexes);
    LoadedSet.Modified = true;
    FillListType();
}

void TForm_Main::Pop_Ty_PasteClick()
{
    const TListKind kind = ShownListKind();
    // When neither cut buffer checked here holds elements, the paste is handed to the entries list
    // instead.
    if (!HasCutElements(TListKind::Providers) && !HasCutElements(TListKind::TvBouquets)) {
        Pop_Det_PasteClick();
        return;
    }
    if (!HasCutElements(kind))
        return;
    // Providers are pasted at index 0 and the first row is selected afterwards. Bouquets go at the
    // shown list (0 when none is shown), and the first pasted one is then selected by the index
    // PasteCutElements returns.
    const std::int32_t at = kind == TListKind::Providers ? 0 : std::max(ShownListIndex(), 0);
    const std::int32_t first = PasteCutElements(kind, at);
    FillListType();
    if (kind == TListKind::Providers)
        SelectRowQuietly(*LV_TypeOfList, 0);
    else
        SelectListElement(first);
}

void TForm_Main::Lv_TypeOfListDblClick()
{
    const std::int32_t index = ShownListIndex();
    const int row = LV_TypeOfList->SelectedRow();
    // The index is tested before the row is used, so the row is taken as valid whenever a list is
    // shown.
    if (index < 0)
        return;
    std::string name = TypeRows[static_cast<std::size_t>(row)].Name;
    if (!Messages().InputQuery(LoadRs(rs::RenameBouquetCaption), LoadRs(rs::InsertNewNamePrompt), name) || name.empty())
        return;
    // The set is marked modified only when RenameElement reports a change, but the rows are
    // rebuilt either way.
    if (RenameElement(ShownListKind(), index, name))
        LoadedSet.Modified = true;
    FillListType();
    SelectListElement(index);
}

void TForm_Main::Pop_ty_removeemptyClick()
{
    if (!Messages().Confirm(LoadRs(rs::RemoveEmptyLists)))
        return;
    // Only a removal of at least one list marks the set modified.
    if (RemoveEmptyElements(ShownListKind()) > 0)
        LoadedSet.Modified = true;
    FillListType();
}

// ---- entries --------------------------------------------------------------------------------

void TForm_Main::pop_det_insertClick()
{
    const std::int32_t list = ShownListIndex();
    // Markers go only into bouquets, since a provider's rows are plain member numbers.
    if (list < 0 || ShownListKind() == TListKind::Providers)
        return;
    const int row = LV_Details->SelectedRow();
    // The insert position is the model entry of the selected row, not the grid row, and 0 when no
    // valid row is selected.
    const std::int32_t at =
        row >= 0 && static_cast<std::size_t>(row) < DetailRows.size() ? DetailRows[static_cast<std::size_t>(row)].Entry : 0;
    std::string text;
    if (!Messages().InputQuery(LoadRs(rs::InsertMarkerCaption), LoadRs(rs::InsertNamePrompt), text) || text.empty())
        return;
    if (InsertIntoDetails(ShownListKind(), list, at, "D", text))
        LoadedSet.Modified = true;
    ShowEntriesAgain();
}

void TForm_Main::RemoveFromDetails(bool ask)
{
    if (ask && !Messages().Confirm(LoadRs(rs::RemoveEntries)))
        return; // the clipboard stays as the user left it
    const std::int32_t list = ShownListIndex();
    if (list < 0)
        return;
    // The set is marked modified only when at least one entry was removed.
    if (::RemoveFromDetails(ShownListKind(), list, SelectedEntryIndexes()) > 0)
        LoadedSet.Modified = true;
    ShowEntriesAgain();
}

void TForm_Main::det_Copy2clip()
{
    const std::int32_t list = ShownListIndex();
    if (list < 0)
        return;
    // The cut buffers are emptied first, so that a later paste on the list of lists finds none and
    // is routed to the entries paste.
    EmptyCutBuffers();
    CopyEntriesToClipboard(TakeEntries(ShownListKind(), list, SelectedEntryIndexes()));
}

void TForm_Main::Pop_Det_CutClick()
{
    det_Copy2clip();
    // The copy is made before the question, so the clipboard is filled even if the user then
    // declines.
    if (!Messages().Confirm(LoadRs(rs::RemoveEntries))) {
        // A declined cut takes back only its own block.
        WithdrawOwnBlock();
        return;
    }
    // The user has already confirmed here, so no second question is asked.
    RemoveFromDetails(false);
}

void TForm_Main::Pop_Det_PasteClick() { PasteEntries(false); }

void TForm_Main::PasteEntries(bool fromFile)
{
    const std::int32_t list = ShownListIndex();
    if (list < 0)
        return;
    const int row = LV_Details->SelectedRow();
    // The position and the selected service number are read before Ch_Paste changes anything;
    // ShowLastPasted later uses that number.
    const std::int32_t at =
        row >= 0 && static_cast<std::size_t>(row) < DetailRows.size() ? DetailRows[static_cast<std::size_t>(row)].Entry : 0;
    const std::int32_t before = SelectedServiceNumber();
    TClipboardPaste paste = Ch_Paste(true, fromFile);
    if (!paste.Present)
        return;
    // A damaged block aborts the paste with nothing inserted.
    if (paste.Damaged) {
        Messages().ShowError(SkippedLinesMessage({"the clipboard block is damaged"}));
        return;
    }
    if (InsertEntries(ShownListKind(), list, at, paste.Result.Entries) > 0)
        LoadedSet.Modified = true;
    if (!paste.Result.NewServices.empty()) {
        // With a satellite chosen (ItemIndex above 0), the whole channel list is refilled so the
        // filter applies to the new services. Under "all satellites", the new rows are only
        // appended.
        if (CB_Sat->ItemIndex() > 0)
            FillChannel();
        else
            AddServiceRows(paste.Result.NewServices);
    }
    ShowEntriesAgain();
    // After the refill, so that a satellite filter does not take the last
    // pasted service out of sight again.
    ShowLastPasted(paste.Result, before);
    // Counts are reported only for a block from another copy or from a file.
    if (paste.OtherCopy || fromFile)
        Messages().ShowInformation(
            PasteCountMessage(paste.Result.NewServices.size(), paste.Result.TranspondersAdded));
    if (!paste.Result.Skipped.empty())
        Messages().ShowError(SkippedLinesMessage(paste.Result.Skipped));
}

void TForm_Main::pop_det_renameClick()
{
    const int row = LV_Details->SelectedRow();
    const std::int32_t list = ShownListIndex();
    if (list < 0 || row < 0 || static_cast<std::size_t>(row) >= DetailRows.size())
        return;
    const TDetailRow& d = DetailRows[static_cast<std::size_t>(row)];
    std::string answer = d.Name;
    bool ok;
    if (d.Marker) {
        ok = Messages().InputQuery(LoadRs(rs::RenameDescriptionCaption), LoadRs(rs::InsertNewNamePrompt), answer);
    } else {
        // An entry whose service is missing (ServiceIndex -1) shows an empty service name in the
        // prompt.
        const std::string serviceName = d.ServiceIndex >= 0
                                            ? LoadedSet.Services[static_cast<std::size_t>(d.ServiceIndex)].Name.str()
                                            : std::string();
        ok = Messages().InputQuery(LoadRs(rs::RenameServiceCaption), LoadRs(rs::RenameServicePrompt) + serviceName + ")", answer);
    }
    if (!ok || answer.empty())
        return;
    if (RenameEntry(ShownListKind(), list, d.Entry, answer))
        LoadedSet.Modified = true;
    ShowEntriesAgain();
}

// ---- exchange files ----------------------------------------------------------------------------

void TForm_Main::save1Click()
{
    const std::int32_t list = ShownListIndex();
    const int row = LV_TypeOfList->SelectedRow();
    // The shown index is checked before TypeRows is indexed by the selected row. The dialog
    // proposes the bouquet's name.
    if (list < 0)
        return;
    const auto path = FileDialogs().SaveFileName(UserBouquetFilter, TypeRows[static_cast<std::size_t>(row)].Name);
    if (!path)
        return;
    // Only EInOutError is caught and shown; any other exception leaves this method.
    try {
        ExportUserBouquet(ShownListKind(), list, *path);
    } catch (const EInOutError& e) {
        Messages().ShowError(e.what());
    }
}

void TForm_Main::ImportUserBouquet1Click()
{
    const auto path = FileDialogs().OpenFileName(UserBouquetFilter);
    if (!path)
        return;
    // The satellite text and the transponder count from before the import go to
    // RefillSatKeepingChoice, so the satellite choice can be kept after the import.
    const std::string sat = CB_Sat->Text();
    const std::size_t transponders = LoadedSet.Transponders.size();
    const std::int32_t before = SelectedServiceNumber();
    TImportResult result;
    try {
        result = ImportUserBouquet(ShownListKind(), std::max(ShownListIndex(), 0), *path);
    } catch (const EInOutError& e) {
        Messages().ShowError(e.what());
        return;
    }
    LoadedSet.Modified = true;
    RefillSatKeepingChoice(sat, transponders);
    if (!result.Paste.NewServices.empty()) {
        if (CB_Sat->ItemIndex() > 0)
            FillChannel();
        else
            AddServiceRows(result.Paste.NewServices);
    }
    FillListType();
    SelectListElement(result.Index);
    ShowLastPasted(result.Paste, before);
    Messages().ShowInformation(
        PasteCountMessage(result.Paste.NewServices.size(), result.Paste.TranspondersAdded));
    if (!result.Paste.Skipped.empty())
        Messages().ShowError(SkippedLinesMessage(result.Paste.Skipped));
}
