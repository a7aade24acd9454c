// The three context menus: items in order with their captions, which items
// each opening enables, the lock captions, the "Delete Satellite" submenu,
// the entry menu's status line, and shared handlers told apart by name and
// tag.

#include "app/main/MainMenus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects every item's caption in menu order, separators included as "-", so one comparison
// checks both the order and where the separators fall.
std::vector<std::string> Captions(const cf::TPopupMenu& menu)
{
    std::vector<std::string> v;
    for (int i = 0; i < menu.Items.Count(); ++i)
        v.push_back(menu.Items[i].Caption);
    return v;
}

// Collects the captions of enabled items only, in menu order, skipping separator lines whatever
// their Enabled flag holds, so the expected lists below never name "-".
std::vector<std::string> Enabled(const cf::TPopupMenu& menu)
{
    std::vector<std::string> v;
    for (int i = 0; i < menu.Items.Count(); ++i)
        if (!menu.Items[i].IsLine() && menu.Items[i].Enabled)
            v.push_back(menu.Items[i].Caption);
    return v;
}

// Records each dispatched click as the item's name and tag, the pair that shared handlers use to
// tell their items apart.
struct Recorder {
    std::vector<std::pair<std::string, intptr_t>> calls;
    // The lambda captures this of the Recorder being built, so a Recorder must stay where it was
    // made: a copy's dispatch would still append to the original's calls.
    TMenuDispatch dispatch = [this](cf::TMenuItem& item) { calls.emplace_back(item.Name, item.Tag); };
};

} // namespace

TEST(MainMenus, ServiceMenuItemsInOrder)
{
    Recorder r;
    cf::TPopupMenu menu;
    // The menu is built once; each state call afterwards changes only enabled flags, captions and
    // the satellite submenu of this same menu.
    BuildPop_Lv_Serv(menu, r.dispatch);
    EXPECT_EQ(Captions(menu),
              (std::vector<std::string>{"Insert service", "Delete service", "Remove from bouquets", "Delete Satellite",
                                        "Modify service", "-", "Copy", "Cut", "Paste", "-",
                                        " Parental Lock (BlackList)", "NODVB (Keep name)", "DONTSHOW (Hide service)",
                                        "NOPMT (Use PIDs from settings)", "Remove  NEW flag", "-", "Find",
                                        "Capitalize", "Clear PIDs"}));
}

TEST(MainMenus, ServiceMenuStatesAtEachOpening)
{
    Recorder r;
    cf::TPopupMenu menu;
    BuildPop_Lv_Serv(menu, r.dispatch);
    // Each state is a TServMenuState given by position: going by the cases, the first flag gates
    // the whole menu, the second whether rows are shown, the third whether the clipboard holds a
    // block, the fourth the white list, and the strings are the satellite filter entries that feed
    // the "Delete Satellite" submenu.
    struct Case {
        const char* what;
        TServMenuState state;
        std::vector<std::string> enabled;
    };
    const std::vector<std::string> all = {"Insert service", "Delete service", "Remove from bouquets", "Delete Satellite",
                                          "Modify service", "Copy", "Cut", "Paste", " Parental Lock (BlackList)",
                                          "NODVB (Keep name)", "DONTSHOW (Hide service)",
                                          "NOPMT (Use PIDs from settings)", "Remove  NEW flag", "Find", "Capitalize",
                                          "Clear PIDs"};
    // noPaste and noSat come from all by removal, so they keep menu order; noSat differs from
    // noPaste only by "Delete Satellite".
    std::vector<std::string> noPaste = all;
    std::erase(noPaste, "Paste");
    std::vector<std::string> noSat = noPaste;
    std::erase(noSat, "Delete Satellite");
    // Worked cases: with the third flag false only Paste drops from all; an empty satellite list
    // then also disables Delete Satellite; with the second flag false only Insert, Delete
    // Satellite and Paste stay on.
    const Case cases[] = {
        {"nothing loaded", {}, {}},
        {"loaded, clipboard holds a block", {true, true, true, false, {"019.2E"}}, all},
        {"no block", {true, true, false, false, {"019.2E"}}, noPaste},
        {"one satellite filter item only", {true, true, false, false, {}}, noSat},
        // The satellite submenu follows the filter list, not the rows shown.
        {"filters hide every row", {true, false, true, false, {"019.2E"}}, {"Insert service", "Delete Satellite", "Paste"}},
    };
    // The same menu is reused across cases in this order, so each state call must set every item's
    // Enabled afresh: a flag left over from the previous case would fail the next comparison.
    for (const Case& c : cases) {
        Pop_Lv_ServStates(menu, c.state, r.dispatch);
        EXPECT_EQ(Enabled(menu), c.enabled) << c.what;
    }
}

TEST(MainMenus, DeleteSatelliteSubmenuFollowsTheSatelliteFilter)
{
    Recorder r;
    cf::TPopupMenu menu;
    BuildPop_Lv_Serv(menu, r.dispatch);
    // First opening with three satellites, second with two and the white-list flag set: the
    // submenu must then hold exactly two entries, so the second call replaced it rather than
    // appending.
    Pop_Lv_ServStates(menu, {true, true, false, false, {"013.0E", "019.2E", "Terrestrial"}}, r.dispatch);
    Pop_Lv_ServStates(menu, {true, true, false, true, {"013.0E", "019.2E"}}, r.dispatch);
    const cf::TMenuItem* sat = menu.FindItem("Pop_Ch_DelSat");
    ASSERT_EQ(sat->Count(), 2) << "rebuilt, not added to";
    // Entries are tagged from 1 in list order, so "019.2E", the second of two, carries tag 2.
    EXPECT_EQ((*sat)[1].Caption, "019.2E");
    EXPECT_EQ((*sat)[1].Tag, 2);
    // The fourth flag switches the lock caption from BlackList to WhiteList.
    EXPECT_EQ(menu.FindItem("Pop_ParLock")->Caption, " Parental Lock (WhiteList)");

    // Invoking by DeleteSatItemName must dispatch exactly once, with tag 1, one below the second
    // entry's tag.
    EXPECT_TRUE(menu.Invoke(DeleteSatItemName));
    EXPECT_EQ(r.calls, (std::vector<std::pair<std::string, intptr_t>>{{DeleteSatItemName, 1}}));
}

TEST(MainMenus, SharedHandlersGetTheirItemsNameAndTag)
{
    Recorder r;
    // Three menus share one recorder, so the calls list shows the clicks in order across all three
    // menus.
    cf::TPopupMenu serv, type, det;
    BuildPop_Lv_Serv(serv, r.dispatch);
    BuildPop_Lv_TypeOfList(type, r.dispatch);
    BuildPop_lvdetails(det, r.dispatch);
    // Each OnPopup sets the states its menu gets at opening, chosen so that every item clicked
    // below is enabled; the service menu gets no satellites.
    serv.OnPopup = [&](cf::TPopupMenu& m) { Pop_Lv_ServStates(m, {true, true, true, false, {}}, r.dispatch); };
    type.OnPopup = [](cf::TPopupMenu& m) { Pop_Lv_TypeOfListStates(m, {true, true, false, false, false}); };
    det.OnPopup = [](cf::TPopupMenu& m) {
        Pop_lvdetailsStates(m, {true, false, true, true, false, false, 3});
    };
    // Paired names share a handler: the expected calls show ON items carry tag 1 and OFF items tag
    // 0, and Find Again tag 1 against Find Service's 0.
    const std::pair<cf::TPopupMenu*, const char*> clicks[] = {
        {&serv, "L_ON"},      {&serv, "L_OFF"},        {&serv, "K_ON"},           {&serv, "H_OFF"},
        {&serv, "NOPMT_ON"},  {&serv, "Pop_Ch_FindService"}, {&serv, "Pop_Ch_FindAgain"},
        {&type, "TY_L_ON"},   {&det, "DET_L_OFF"},    {&det, "DET_K_ON"},        {&det, "DET_H_ON"},
        {&det, "DETT_NOPMT_OFF"},
    };
    // Invoke must return true for every name; a false return, as the status line gives at the end,
    // means nothing was dispatched.
    for (const auto& [menu, name] : clicks)
        EXPECT_TRUE(menu->Invoke(name)) << name;
    EXPECT_EQ(r.calls, (std::vector<std::pair<std::string, intptr_t>>{
                           {"L_ON", 1}, {"L_OFF", 0}, {"K_ON", 1}, {"H_OFF", 0}, {"NOPMT_ON", 1},
                           {"Pop_Ch_FindService", 0}, {"Pop_Ch_FindAgain", 1}, {"TY_L_ON", 1},
                           {"DET_L_OFF", 0}, {"DET_K_ON", 1}, {"DET_H_ON", 1}, {"DETT_NOPMT_OFF", 0}}));
}

TEST(MainMenus, BouquetMenuItemsAndStates)
{
    Recorder r;
    cf::TPopupMenu menu;
    BuildPop_Lv_TypeOfList(menu, r.dispatch);
    EXPECT_EQ(Captions(menu),
              (std::vector<std::string>{"Insert bouquet", "Delete bouquet", "Rename bouquet", "Remove Empty Bouquets",
                                        "-", "Cut", "Paste", "-", " Parental Lock (BlackList)", "-", "Capitalize",
                                        "-", "Export User Bouquet", "Import User Bouquet"}));
    // TTypeMenuState by position, going by the cases: services present (Insert bouquet needs it),
    // bouquets shown, something cut, a block on the clipboard, a fifth flag every case leaves
    // false, and a sixth that, in the provider case, keeps Paste off.
    struct Case {
        const char* what;
        TTypeMenuState state;
        std::vector<std::string> enabled;
    };
    // rowsOnly is what bouquet rows enable without Insert or Paste; rowsOnlyWithInsert puts Insert
    // first to keep menu order.
    const std::vector<std::string> rowsOnly = {"Delete bouquet", "Rename bouquet", "Remove Empty Bouquets", "Cut",
                                               " Parental Lock (BlackList)", "Capitalize", "Export User Bouquet",
                                               "Import User Bouquet"};
    std::vector<std::string> rowsOnlyWithInsert = rowsOnly;
    rowsOnlyWithInsert.insert(rowsOnlyWithInsert.begin(), "Insert bouquet");
    std::vector<std::string> withPaste = {"Insert bouquet", "Delete bouquet", "Rename bouquet", "Remove Empty Bouquets",
                                          "Cut", "Paste", " Parental Lock (BlackList)", "Capitalize",
                                          "Export User Bouquet", "Import User Bouquet"};
    // Worked case: {true, false, true, ...} enables Insert and Paste, while the same with only a
    // block enables Insert alone.
    const Case cases[] = {
        {"empty", {}, {}},
        {"services, no bouquet, something cut", {true, false, true, false, false}, {"Insert bouquet", "Paste"}},
        // With no bouquet the clipboard's entries have nowhere to go.
        {"services, no bouquet, a block", {true, false, false, true, false}, {"Insert bouquet"}},
        {"everything, a block", {true, true, false, true, false}, withPaste},
        // Bouquets cut wait for a bouquet list: the provider list's paste
        // would do nothing, clipboard or not.
        {"providers, bouquets cut, a block", {true, true, false, true, false, true}, rowsOnlyWithInsert},
        {"bouquets, no services", {false, true, false, false, false}, rowsOnly},
        {"everything", {true, true, true, false, false}, withPaste},
    };
    for (const Case& c : cases) {
        Pop_Lv_TypeOfListStates(menu, c.state);
        EXPECT_EQ(Enabled(menu), c.enabled) << c.what;
    }
}

TEST(MainMenus, EntryMenuItemsStatesAndStatusLine)
{
    Recorder r;
    cf::TPopupMenu menu;
    BuildPop_lvdetails(menu, r.dispatch);
    EXPECT_EQ(Captions(menu),
              (std::vector<std::string>{"---        Empty list          ---", "-", "Insert Marker", "Remove from list",
                                        "Modify  Service", "Rename in bouquet", "-", "Copy", "Cut", "Paste", "-",
                                        " Parental Lock (BlackList)", "NODVB (Keep name)", "DONTSHOW (Hide service)",
                                        "NOPMT (Use PIDs from setttings)", "-", "Capitalize", "Clear PIDs"}));
    // TDetailsMenuState by position, going by the cases: a list shown, the provider list, a row
    // under the cursor, that row a service, a block on the clipboard, the white list, and the
    // position the status line shows.
    struct Case {
        const char* what;
        TDetailsMenuState state;
        std::string status;
        std::vector<std::string> enabled;
    };
    const std::vector<std::string> onMarker = {"Insert Marker", "Remove from list", "Rename in bouquet",
                                               "Copy", "Cut", "Capitalize"};
    const std::vector<std::string> onService = {"Insert Marker", "Remove from list", "Modify  Service",
                                                "Rename in bouquet", "Copy", "Cut", "Paste",
                                                " Parental Lock (WhiteList)", "NODVB (Keep name)",
                                                "DONTSHOW (Hide service)", "NOPMT (Use PIDs from setttings)",
                                                "Capitalize", "Clear PIDs"};
    // Worked cases: "service" passes 57 and the status reads "This is position 57"; "provider"
    // passes 4 yet shows the provider line; both empty cases show the empty caption, but only with
    // a list is Insert Marker on.
    const Case cases[] = {
        {"empty bouquet", {true, false, false, false, false, false, 0}, "---        Empty list          ---",
         {"Insert Marker"}},
        {"empty bouquet, a block", {true, false, false, false, true, false, 0}, "---        Empty list          ---",
         {"Insert Marker", "Paste"}},
        {"no list at all", {false, false, false, false, true, false, 0}, "---        Empty list          ---", {}},
        {"provider", {true, true, true, true, false, false, 4}, "--- Provider list  ---",
         {"Remove from list", "Modify  Service", "Rename in bouquet", "Copy", "Cut", " Parental Lock (BlackList)",
          "NODVB (Keep name)", "DONTSHOW (Hide service)", "NOPMT (Use PIDs from setttings)", "Capitalize",
          "Clear PIDs"}},
        {"marker", {true, false, true, false, false, false, 0}, "--- This is a description line ---", onMarker},
        {"service", {true, false, true, true, true, true, 57}, "This is position 57", onService},
    };
    for (const Case& c : cases) {
        Pop_lvdetailsStates(menu, c.state);
        // The status line is item 0, rewritten at each opening; no case's Enabled list holds it.
        EXPECT_EQ(menu.Items[0].Caption, c.status) << c.what;
        EXPECT_EQ(Enabled(menu), c.enabled) << c.what;
    }
    // Invoke on the status item must return false, so clicking it dispatches nothing.
    EXPECT_FALSE(menu.Invoke("pop_det_status")) << "the status line is no command";
}
