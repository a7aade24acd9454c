// What the main window's lists draw marked is what they hold marked, the
// rows every command acts on: after each click of a series of plain,
// Ctrl and Shift clicks the rows are rendered and each one's colour is read
// back.

#include "app/startup/AppForms.h"
#include "app/lists/MainLists.h"
#include "app/main/Unit_Main.h"
#include "platform/Color.h"
#include "settings/Unit_lib.h"

#include "common/TestData.h"
#include "app/main/MainWindowFixture.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace fs = std::filesystem;
using namespace cf;

namespace {

class ShownMarks : public MainWindowFixture {
protected:
    void SetUp() override
    {
        OpenMainWindow();
        const fs::path set = tmp / "multisat";
        cftest::CopyTree(cftest::RealSet("enigma2-v4-multisat"), set);
        ASSERT_NO_FATAL_FAILURE(LoadSet(set));
        // The window is the active one, as under a user's desktop, so the
        // focused list draws its marks in the selection colour.
        QApplication::setActiveWindow(m);
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The window goes inactive before it is taken down.
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        MainWindowFixture::TearDown();
    }

    static QPoint RowPoint(TCfGrid& grid, int row)
    {
        const TRect r = grid.CellRect(1, row);
        const TPoint o = grid.ClientOffset();
        return QPoint(r.Left + 5 + o.X, (r.Top + r.Bottom) / 2 + o.Y);
    }
    static void ClickRow(TCfGrid& grid, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPointF at = RowPoint(grid, row);
        QMouseEvent press(QEvent::MouseButtonPress, at, grid.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(&grid, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, grid.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            mods);
        QApplication::sendEvent(&grid, &release);
        QApplication::processEvents();
    }
    // The rows of the first `rows` drawn in the selection colour, read from
    // the grid rendered as the screen shows it: the left margin of the
    // image column beside each row's picture.
    static std::vector<int> DrawnMarked(TCfGrid& grid, int rows)
    {
        const QImage shot = grid.grab().toImage();
        const TColor selection = ColorToRGB(clHighlight), window = ColorToRGB(clWindow);
        const TPoint o = grid.ClientOffset();
        std::vector<int> marked;
        for (int row = 0; row < rows; ++row) {
            const TRect r = grid.CellRect(0, row);
            const QRgb px = shot.pixel(r.Left + 1 + o.X, (r.Top + r.Bottom) / 2 + o.Y);
            const TColor c = RGB(qRed(px), qGreen(px), qBlue(px));
            if (c == selection) {
                marked.push_back(row);
                continue;
            }
            EXPECT_EQ(c, window) << "row " << row << " is drawn neither marked nor plain";
            // A plain row other than the current one has no focus frame:
            // its top and bottom lines are all background.
            if (row == grid.SelectedRow())
                continue;
            int frame = 0;
            for (int x = r.Left; x < r.Left + 200; ++x)
                for (int y : {r.Top, r.Bottom - 1})
                    frame += shot.pixel(x + o.X, y + o.Y) != qRgb(GetRValue(window), GetGValue(window),
                                                                 GetBValue(window));
            EXPECT_EQ(frame, 0) << "row " << row << " keeps a frame";
        }
        return marked;
    }
};

struct TClick {
    int row;
    Qt::KeyboardModifiers mods;
    std::vector<int> marked; // the rows marked (and drawn so) after it
};

// A plain click after Ctrl+clicks leaves the one row it hit marked, and the
// others are drawn plain again; Shift+click after it marks its range.
TEST_F(ShownMarks, EachListDrawsMarkedExactlyTheRowsItActsOn)
{
    const std::vector<TClick> series = {
        {0, Qt::NoModifier, {0}},
        {2, Qt::ControlModifier, {0, 2}},
        {3, Qt::ControlModifier, {0, 2, 3}},
        {1, Qt::NoModifier, {1}},
        {3, Qt::ShiftModifier, {1, 2, 3}},
        {2, Qt::NoModifier, {2}},
        {2, Qt::ControlModifier, {}},
    };
    for (TCfGrid* grid : {m->LV_Serv, m->LV_TypeOfList, m->LV_Details}) {
        SCOPED_TRACE(grid->Name);
        ASSERT_GE(grid->RowCount(), 4);
        ASSERT_LE(grid->CellRect(0, 3).Bottom, grid->ClientHeight()) << "four rows in sight";
        for (const TClick& click : series) {
            SCOPED_TRACE("click on row " + std::to_string(click.row));
            ClickRow(*grid, click.row, click.mods);
            ASSERT_EQ(QApplication::focusWidget(), grid);
            EXPECT_EQ(TForm_Main::SelectedRows(*grid), click.marked);
            EXPECT_EQ(DrawnMarked(*grid, 4), click.marked);
        }
    }
}

// Del on the service list after the click series deletes the one service
// drawn marked, the others stay.
TEST_F(ShownMarks, DeleteRemovesTheServiceDrawnMarked)
{
    TCfGrid& list = *m->LV_Serv;
    std::vector<std::int32_t> numbers;
    for (int r = 0; r < 3; ++r)
        numbers.push_back(std::stoi(list.Cells(ServColNumber, r * 2)));
    ClickRow(list, 0);
    ClickRow(list, 2, Qt::ControlModifier);
    ClickRow(list, 4);
    ASSERT_EQ(DrawnMarked(list, 6), std::vector<int>{4});
    const std::size_t before = LoadedSet.Services.size();
    messages.Answer(mrYes);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&list, &del);
    ASSERT_EQ(LoadedSet.Services.size(), before - 1);
    std::set<std::int32_t> left;
    for (const auto& s : LoadedSet.Services)
        left.insert(s.Number);
    EXPECT_TRUE(left.count(numbers[0]) && left.count(numbers[1]));
    EXPECT_FALSE(left.count(numbers[2])) << numbers[2];
}

} // namespace
