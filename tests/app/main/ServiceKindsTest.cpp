// Television, radio and data as the receivers' own lists sort them, seen
// through the main window's type filter (chosen with the keyboard) and the
// service list's "Type" column.

#include "app/startup/AppForms.h"
#include "app/lists/MainLists.h"
#include "app/main/Unit_Main.h"
#include "controls/CfEdit.h"
#include "controls/CfNativeEdit.h"
#include "settings/FolderIO.h"
#include "settings/Unit_lib.h"

#include "common/OwnConfigTest.h"
#include "common/TestData.h"
#include "SmallSet.h"
#include "controls_panels/SyntheticInput.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace cf;

namespace {

// Service types as a set stores them, and the list each one belongs in on a
// receiver: 17 MPEG-2 HD, 22 H.264 SD, 31 HEVC, 134 and 195 are television
// like 1, 4 and 25; 10 (advanced-codec audio) is radio like 2; 3, 12 and 211
// are data; 0 belongs nowhere.
const std::map<int, std::string> KindOfType = {
    {0, ""},      {1, "TV"},      {2, "Radio"},  {3, "Data"}, {4, "TV"},   {10, "Radio"},
    {12, "Data"}, {17, "TV"},     {22, "TV"},    {25, "TV"},  {31, "TV"},  {134, "TV"},
    {195, "TV"},  {211, "Data"},
};

class ServiceKinds : public cftest::OwnConfigTest {};

std::set<std::string> ShownNames(TCfGrid& grid)
{
    std::set<std::string> r;
    for (int row = 0; row < grid.RowCount(); ++row)
        r.insert(grid.Cells(ServColService, row));
    return r;
}

TEST_F(ServiceKinds, TypeFilterAndColumnFollowTheReceiversLists)
{
    TAppForms forms;
    TForm_Main& m = forms.Main();
    m.Show();
    const fs::path set = tmp / "set";
    std::vector<std::pair<int, std::string>> services;
    for (const auto& [type, kind] : KindOfType)
        services.emplace_back(type, "type " + std::to_string(type));
    cftest::WriteSmallSet(set, services);
    messages.Unscripted = TScriptedMessages::TUnscripted::PressEnter; // missing bouquet files, if reported
    LoadedSet.TheLoadDir = set.string();
    ASSERT_TRUE(VerFile() && OpenFile());
    ASSERT_EQ(LoadedSet.Services.size(), KindOfType.size());

    // "All" shows every service, each with the kind its type stands for.
    ASSERT_EQ(m.CB_Type->Text(), "All");
    ASSERT_EQ(m.LV_Serv->RowCount(), static_cast<int>(KindOfType.size()));
    for (int row = 0; row < m.LV_Serv->RowCount(); ++row) {
        const std::string name = m.LV_Serv->Cells(ServColService, row);
        const int type = std::stoi(name.substr(5));
        const std::string& kind = KindOfType.at(type);
        EXPECT_EQ(m.LV_Serv->Cells(ServColType, row), kind.empty() ? "Data" : kind) << name;
    }

    // Down through "Television", "Radio" and "Data".
    QWidget* filter = m.CB_Type->NativeEdit();
    for (const std::string kind : {"TV", "Radio", "Data"}) {
        SCOPED_TRACE(kind);
        Key(filter, Qt::Key_Down);
        std::set<std::string> want;
        for (const auto& [type, k] : KindOfType)
            if (k == kind)
                want.insert("type " + std::to_string(type));
        EXPECT_EQ(ShownNames(*m.LV_Serv), want);
        EXPECT_EQ(m.Tx_No_Of_Item->Text(), std::to_string(want.size()));
    }
    EXPECT_EQ(m.CB_Type->Text(), "Data");

    // The types are shown by kind only; what the set stores stays.
    for (const auto& s : LoadedSet.Services)
        EXPECT_EQ(s.Name, "type " + std::to_string(s.ServiceType));
    m.Close();
}

} // namespace
