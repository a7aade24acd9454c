// Ctrl-F in the service list as a user meets it on a set with names in
// several scripts: the start of a name typed in any case finds the next
// service after the selected one, wrapping round to the top.

#include "app/startup/AppForms.h"
#include "app/lists/MainLists.h"
#include "app/main/Unit_Main.h"
#include "platform/Keys.h"
#include "settings/FolderIO.h"
#include "settings/Unit_lib.h"

#include "SmallSet.h"
#include "common/OwnConfigTest.h"
#include "controls_panels/SyntheticInput.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace cf;

namespace {

// A fresh main window per test, held at a fixed, non-maximised size, on a set of eight services
// whose names mix Latin, Cyrillic and Greek script and pairs that differ only in case, such as ZDF
// and zdfneo.
class FindService : public cftest::OwnConfigTest {
protected:
    std::unique_ptr<TAppForms> forms;
    TForm_Main* m = nullptr;

    void SetUp() override
    {
        OwnConfigTest::SetUp();
        forms = std::make_unique<TAppForms>();
        m = &forms->Main();
        m->setWindowState(Qt::WindowNoState);
        m->SetBounds(0, 0, 1000, 700);
        m->Show();
        cftest::WriteSmallSet(tmp / "set", {{1, "Das Erste"},
                                            {1, "ZDF"},
                                            {1, "Das Vierte"},
                                            {1, "zdfneo"},
                                            {1, "BBC One"},
                                            {1, "Первый канал"},
                                            {25, "ПЕРВЫЙ HD"},
                                            {1, "Ελληνική Τηλεόραση"}});
        // A load may report missing bouquet files and Enter answers that. Once the set is in, the
        // setting goes back to Fail, so any message the script did not expect fails the test.
        messages.Unscripted = TScriptedMessages::TUnscripted::PressEnter; // missing bouquet files, if reported
        LoadedSet.TheLoadDir = (tmp / "set").string();
        ASSERT_TRUE(VerFile() && OpenFile());
        // All eight rows are shown, the type 25 service included, so no filter stands between a
        // name and the find.
        ASSERT_EQ(m->LV_Serv->RowCount(), 8);
        messages.Clear();
        messages.Unscripted = TScriptedMessages::TUnscripted::Fail;
    }
    void TearDown() override
    {
        // Marked unmodified before the forms go, so the window is taken down with nothing counted
        // as unsaved.
        LoadedSet.Modified = false;
        forms.reset();
        OwnConfigTest::TearDown();
    }

    // The first row whose service cell equals `name` exactly, or -1 when no shown row has it.
    int RowOf(const std::string& name)
    {
        for (int row = 0; row < m->LV_Serv->RowCount(); ++row)
            if (m->LV_Serv->Cells(ServColService, row) == name)
                return row;
        return -1;
    }
    void ClickRow(int row)
    {
        TCfGrid& grid = *m->LV_Serv;
        // The events are processed after the scroll so that CellRect gives the row's place after
        // scrolling. The click lands 5 pixels inside the cell's left edge, at its vertical middle.
        grid.ScrollToRow(row);
        QApplication::processEvents();
        const TRect r = grid.CellRect(ServColService, row);
        const TPoint o = grid.ClientOffset();
        Click(grid, QPointF(r.Left + 5 + o.X, (r.Top + r.Bottom) / 2 + o.Y));
    }
    void CtrlF()
    {
        TCfGrid& grid = *m->LV_Serv;
        grid.SetFocus();
        // Press and release go straight to the focused grid, as the keyboard would send them.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
        QApplication::sendEvent(&grid, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F, Qt::ControlModifier);
        QApplication::sendEvent(&grid, &release);
    }
};

TEST_F(FindService, FindsTheNextNameBeginningSoInAnyScriptAndCase)
{
    struct Case {
        const char* selected;
        const char* typed;
        const char* found;  // empty: reported as not found, the selection stays
    };
    const Case cases[] = {
        {"Das Erste", "das", "Das Vierte"},
        {"Das Vierte", "das", "Das Erste"},  // wraps round to the top
        {"ZDF", "ZDF", "zdfneo"},
        {"zdfneo", "zdf", "ZDF"},
        {"BBC One", "b", "BBC One"},  // the selected row comes last
        {"ПЕРВЫЙ HD", "первый", "Первый канал"},
        {"Первый канал", "пЕРВЫЙ h", "ПЕРВЫЙ HD"},
        {"Das Erste", "ΕΛΛΗΝΙΚΉ", "Ελληνική Τηλεόραση"},
        {"Das Erste", "Erste", ""},  // the start of a name only
        {"Das Erste", "Sky", ""},
        {"Das Erste", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selected) + " / " + c.typed);
        // Each case first clicks its starting row, because the find starts from the selected
        // service.
        const int from = RowOf(c.selected);
        ASSERT_GE(from, 0);
        ClickRow(from);
        ASSERT_EQ(m->LV_Serv->SelectedRow(), from);
        // The typed text answers the find's question. When no match is expected, a second answer,
        // OK, is queued for the "not in service list" message. ScriptDone then shows that no more
        // and no fewer questions came than the script allowed.
        messages.AnswerQuery(c.typed);
        if (!*c.found)
            messages.Answer(mrOk);
        CtrlF();
        EXPECT_TRUE(messages.ScriptDone());
        // The pattern is kept whether or not anything was found, the empty one included.
        EXPECT_EQ(m->FindPattern, c.typed);
        if (*c.found) {
            EXPECT_EQ(m->LV_Serv->SelectedRow(), RowOf(c.found));
        } else {
            EXPECT_EQ(messages.Log().back().Text, "Service not in service list ");
            EXPECT_EQ(m->LV_Serv->SelectedRow(), from);
        }
    }
}

} // namespace
