/*
 * Builds the main window's three context menus and sets, at each opening, what they enable and
 * show. Each Build function clears its menu, then adds items in order with a name, caption,
 * shortcut and tag, and every item calls the one dispatch function. Submenu parents get no
 * dispatch, so only their leaves act. The state functions run after a build. They first enable
 * every item by whether its list has rows, then override single items found by name, rebuild the
 * satellite submenu and rewrite the lock captions.
 */
#include "app/main/MainMenus.h"

#include "platform/Keys.h"

namespace {

using cf::TMenuItem;

// Adds one dispatching command. Without the optional arguments it has no shortcut and Tag 0.
TMenuItem* Item(cf::TPopupMenu& menu, const char* name, const char* caption, const TMenuDispatch& dispatch,
                cf::TShortCut shortCut = cf::scNone, intptr_t tag = 0)
{
    TMenuItem* item = menu.Add(name, caption, dispatch);
    item->ShortCut = shortCut;
    item->Tag = tag;
    return item;
}

// An item with the two sub-items On (Tag 1) and Off (Tag 0).
TMenuItem* OnOff(cf::TPopupMenu& menu, const char* name, const char* caption, const std::string& onName,
                 const std::string& offName, const TMenuDispatch& dispatch)
{
    // The parent gets no dispatch, so choosing it only opens the submenu. The shared handler tells
    // On from Off only by the sub-item's Tag.
    TMenuItem* item = menu.Add(name, caption);
    item->Add(onName, "On", dispatch)->Tag = 1;
    item->Add(offName, "Off", dispatch)->Tag = 0;
    return item;
}

void Enable(cf::TPopupMenu& menu, const char* name, bool enabled)
{
    // A name the menu lacks is ignored, so the call then changes nothing.
    if (TMenuItem* item = menu.FindItem(name))
        item->Enabled = enabled;
}

// Joins the Ctrl flag with the key character, as in Ctrl('C') for Copy; the builders pass
// upper-case letters.
constexpr cf::TShortCut Ctrl(char c) { return cf::TShortCut(cf::scCtrl | c); }

} // namespace

std::string LockCaption(bool whiteList)
{
    // The builders pass false, so each lock item reads BlackList until its state function runs.
    return whiteList ? " Parental Lock (WhiteList)" : " Parental Lock (BlackList)";
}

void BuildPop_Lv_Serv(cf::TPopupMenu& menu, const TMenuDispatch& dispatch)
{
    // Clearing first makes a second build replace the items instead of adding a copy of each.
    menu.Name = "Pop_Lv_Serv";
    menu.Items.Clear();
    Item(menu, "Pop_Ch_Insert", "Insert service", dispatch, cf::VK_INSERT);
    Item(menu, "pop_ch_Delete", "Delete service", dispatch, cf::VK_DELETE);
    Item(menu, "Pop_Ch_DelFrom", "Remove from bouquets", dispatch, Ctrl('B'));
    // Left empty and without a dispatch: Pop_Lv_ServStates fills it with one item per satellite at
    // each opening.
    menu.Add("Pop_Ch_DelSat", "Delete Satellite");
    Item(menu, "Pop_Ch_Modify", "Modify service", dispatch, cf::VK_RETURN);
    menu.Items.AddSeparator();
    Item(menu, "Pop_Ch_Copy", "Copy", dispatch, Ctrl('C'));
    Item(menu, "Pop_Ch_Cut", "Cut", dispatch, Ctrl('X'));
    Item(menu, "Pop_Ch_Paste", "Paste", dispatch, Ctrl('V'));
    menu.Items.AddSeparator();
    OnOff(menu, "Pop_ParLock", LockCaption(false).c_str(), "L_ON", "L_OFF", dispatch);
    OnOff(menu, "Pop_NODVB", "NODVB (Keep name)", "K_ON", "K_OFF", dispatch);
    OnOff(menu, "Pop_DONTSHOW", "DONTSHOW (Hide service)", "H_ON", "H_OFF", dispatch);
    OnOff(menu, "Pop_NoPMT", "NOPMT (Use PIDs from settings)", "NOPMT_ON", "NOPMT_OFF", dispatch);
    Item(menu, "pop_no_new", "Remove  NEW flag", dispatch);
    menu.Items.AddSeparator();
    // Both Find sub-items share the dispatch and differ only by Tag: 0 for Find Service, 1 for
    // Find Again, the value Pop_Ch_FindchannelClick takes.
    TMenuItem* find = menu.Add("Pop_Ch_Findchannel", "Find");
    TMenuItem* findService = find->Add("Pop_Ch_FindService", "Find Service", dispatch);
    findService->Tag = 0;
    findService->ShortCut = Ctrl('F');
    TMenuItem* findAgain = find->Add("Pop_Ch_FindAgain", "Find Again", dispatch);
    findAgain->Tag = 1;
    findAgain->ShortCut = cf::VK_F1 + 2;
    Item(menu, "pop_ch_capitalize", "Capitalize", dispatch);
    Item(menu, "pop_ch_zeropids", "Clear PIDs", dispatch);
}

void BuildPop_Lv_TypeOfList(cf::TPopupMenu& menu, const TMenuDispatch& dispatch)
{
    // Built like the service menu, by name, clear and add in order; this list offers Cut and Paste
    // but no Copy.
    menu.Name = "Pop_Lv_TypeOfList";
    menu.Items.Clear();
    Item(menu, "pop_ty_insert", "Insert bouquet", dispatch, cf::VK_INSERT);
    Item(menu, "Pop_ty_delete", "Delete bouquet", dispatch, cf::VK_DELETE);
    Item(menu, "pop_ty_rename", "Rename bouquet", dispatch, cf::VK_RETURN);
    Item(menu, "Pop_ty_removeempty", "Remove Empty Bouquets", dispatch);
    menu.Items.AddSeparator();
    Item(menu, "Pop_Ty_Cut", "Cut", dispatch, Ctrl('X'));
    Item(menu, "Pop_Ty_Paste", "Paste", dispatch, Ctrl('V'));
    menu.Items.AddSeparator();
    OnOff(menu, "Pop_Ty_ParLock", LockCaption(false).c_str(), "TY_L_ON", "TY_L_OFF", dispatch);
    menu.Items.AddSeparator();
    Item(menu, "pop_ty_capitalize", "Capitalize", dispatch);
    menu.Items.AddSeparator();
    Item(menu, "save1", "Export User Bouquet", dispatch);
    Item(menu, "ImportUserBouquet1", "Import User Bouquet", dispatch);
}

void BuildPop_lvdetails(cf::TPopupMenu& menu, const TMenuDispatch& dispatch)
{
    menu.Name = "Pop_lvdetails";
    menu.Items.Clear();
    // A placeholder caption, replaced by DetailsStatusLine and disabled by Pop_lvdetailsStates at
    // each opening.
    menu.Add("pop_det_status", "---        Empty list          ---");
    menu.Items.AddSeparator();
    Item(menu, "pop_det_insert", "Insert Marker", dispatch, cf::VK_INSERT);
    Item(menu, "pop_det_remove", "Remove from list", dispatch, cf::VK_DELETE);
    Item(menu, "pop_det_modify", "Modify  Service", dispatch, cf::VK_RETURN);
    Item(menu, "pop_det_rename", "Rename in bouquet", dispatch);
    menu.Items.AddSeparator();
    Item(menu, "pop_det_Copy", "Copy", dispatch, Ctrl('C'));
    Item(menu, "Pop_Det_Cut", "Cut", dispatch, Ctrl('X'));
    Item(menu, "Pop_Det_Paste", "Paste", dispatch, Ctrl('V'));
    menu.Items.AddSeparator();
    OnOff(menu, "Pop_Det_ParLock", LockCaption(false).c_str(), "DET_L_ON", "DET_L_OFF", dispatch);
    OnOff(menu, "Pop_Det_NODVB", "NODVB (Keep name)", "DET_K_ON", "DET_K_OFF", dispatch);
    OnOff(menu, "Pop_Det_DONTSHOW", "DONTSHOW (Hide service)", "DET_H_ON", "DET_H_OFF", dispatch);
    OnOff(menu, "Pop_Det_NoPMT", "NOPMT (Use PIDs from setttings)", "DETT_NOPMT_ON", "DETT_NOPMT_OFF", dispatch);
    menu.Items.AddSeparator();
    Item(menu, "pop_det_capitalize", "Capitalize", dispatch);
    Item(menu, "pop_det_zeropids", "Clear PIDs", dispatch);
}

void Pop_Lv_ServStates(cf::TPopupMenu& menu, const TServMenuState& state, const TMenuDispatch& dispatch)
{
    // Every item first follows whether the service list has rows. The overrides below must come
    // after this loop, or it would undo them.
    for (int i = 0; i < menu.Items.Count(); ++i)
        menu.Items[i].Enabled = state.Rows;
    // Insert depends only on transponders existing, so it stays usable on an empty list. Paste
    // also needs the clipboard's private block.
    Enable(menu, "Pop_Ch_Insert", state.Transponders);
    Enable(menu, "Pop_Ch_Paste", state.Transponders && state.ClipboardBlock);
    if (TMenuItem* sat = menu.FindItem("Pop_Ch_DelSat")) {
        // Rebuilt from scratch at each opening so it matches the satellite filter. The tag is i +
        // 1 because SatItems leave out the filter's leading all-satellites item: SatItems {A, B}
        // give tags 1 and 2, their indexes in the filter.
        sat->Enabled = !state.SatItems.empty();
        sat->Clear();
        for (std::size_t i = 0; i < state.SatItems.size(); ++i)
            sat->Add(DeleteSatItemName, state.SatItems[i], dispatch)->Tag = static_cast<intptr_t>(i + 1);
    }
    // The caption follows the list control at each opening, replacing the BlackList text the
    // builder set.
    if (TMenuItem* lock = menu.FindItem("Pop_ParLock"))
        lock->Caption = LockCaption(state.WhiteList);
}

void Pop_Lv_TypeOfListStates(cf::TPopupMenu& menu, const TTypeMenuState& state)
{
    // Same pattern: rows of the bouquet list gate everything, and Insert needs rows in the service
    // list.
    for (int i = 0; i < menu.Items.Count(); ++i)
        menu.Items[i].Enabled = state.ListRows;
    Enable(menu, "pop_ty_insert", state.ServRows);
    // Paste is enabled when the shown kind's cut buffer holds elements. With both cut buffers
    // empty, it needs a clipboard block and list rows. A cut waiting only in the other kind's
    // buffer therefore disables it, even with a clipboard block.
    Enable(menu, "Pop_Ty_Paste", state.CutElements || (!state.AnyCutElements && state.ClipboardBlock && state.ListRows));
    if (TMenuItem* lock = menu.FindItem("Pop_Ty_ParLock"))
        lock->Caption = LockCaption(state.WhiteList);
}

std::string DetailsStatusLine(const TDetailsMenuState& state)
{
    // Checked in order and the first match wins: an empty list, then the provider list, then a
    // numbered entry. Rows, no providers and Position 12 give "This is position 12"; Position 0
    // falls through to the description line.
    if (!state.DetailRows)
        return "---        Empty list          ---";
    if (state.Providers)
        return "--- Provider list  ---";
    if (state.Position > 0)
        return "This is position " + std::to_string(state.Position);
    return "--- This is a description line ---";
}

void Pop_lvdetailsStates(cf::TPopupMenu& menu, const TDetailsMenuState& state)
{
    // Rows gate everything first, and the overrides follow so they are not undone.
    for (int i = 0; i < menu.Items.Count(); ++i)
        menu.Items[i].Enabled = state.DetailRows;
    // Insert is off while the provider list is shown, so markers go only into a bouquet.
    Enable(menu, "pop_det_insert", state.ListRows && !state.Providers);
    Enable(menu, "Pop_Det_Paste", state.ListRows && state.ClipboardBlock);
    // These items act on a service, so a selected marker or sub-bouquet leaves them disabled.
    // Remove, Rename, Copy and Cut keep the row rule.
    for (const char* name : {"pop_det_modify", "Pop_Det_ParLock", "Pop_Det_NODVB", "Pop_Det_DONTSHOW", "Pop_Det_NoPMT",
                             "pop_det_zeropids"})
        Enable(menu, name, state.DetailRows && state.ServiceSelected);
    if (TMenuItem* status = menu.FindItem("pop_det_status")) {
        status->Caption = DetailsStatusLine(state);
        // A caption, never a command.
        status->Enabled = false;
    }
    if (TMenuItem* lock = menu.FindItem("Pop_Det_ParLock"))
        lock->Caption = LockCaption(state.WhiteList);
}
