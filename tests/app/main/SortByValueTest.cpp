// A click on the service list's "Number" header sorts the services by
// their number's value (518 after 99, not between 5179 and 5180), and the
// narrow column shows its sort arrow.

#include "app/startup/AppForms.h"
#include "app/main/MainLists.h"
#include "app/main/Unit_Main.h"
#include "platform/Color.h"
#include "settings/Unit_lib.h"

#include "common/TestData.h"
#include "app/main/MainWindowFixture.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace fs = std::filesystem;
using namespace cf;

namespace {

class SortByValue : public MainWindowFixture {
protected:
    void SetUp() override
    {
        OpenMainWindow();
        const fs::path set = tmp / "multisat";
        cftest::CopyTree(cftest::RealSet("enigma2-v4-multisat"), set);
        ASSERT_NO_FATAL_FAILURE(LoadSet(set));
    }
    // `dx` from the cell's left edge: two clicks on one point would make a
    // double click.
    void ClickHeader(TCfGrid& g, int column, int dx)
    {
        const TRect r = g.GetHeaderCellRect(column);
        const TPoint o = g.ClientOffset();
        const QPointF at(r.Left + dx + o.X, g.HeaderSize() / 2 + o.Y);
        QMouseEvent press(QEvent::MouseButtonPress, at, g.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&g, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, g.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&g, &release);
        QApplication::processEvents();
    }
    std::vector<long> Numbers()
    {
        std::vector<long> r;
        for (int row = 0; row < m->LV_Serv->RowCount(); ++row)
            r.push_back(std::stol(m->LV_Serv->Cells(ServColNumber, row)));
        return r;
    }
    // The pixels of the relief arrow, button shadow and button highlight,
    // in the 8 by 9 pixels at the right of the column's header where a
    // narrow column shows it (12 pixels left of the cell's right edge).
    void ExpectArrow(int column)
    {
        TCfGrid& g = *m->LV_Serv;
        const QImage shot = g.grab().toImage();
        if (const char* dir = std::getenv("CHANFORGE_SHOTS"))
            shot.save(QString::fromStdString(std::string(dir) + "/sort_header.png"));
        const TRect r = g.GetHeaderCellRect(column);
        const TPoint o = g.ClientOffset();
        const int x = r.Right - 12, y = g.HeaderSize() / 2 - 4;
        int shadow = 0, light = 0;
        for (int py = y - 1; py <= y + 7; ++py)
            for (int px = x; px < x + 8; ++px) {
                const QRgb p = shot.pixel(px + o.X, py + o.Y);
                const TColor c = RGB(qRed(p), qGreen(p), qBlue(p));
                shadow += c == ColorToRGB(clBtnShadow);
                light += c == ColorToRGB(clBtnHighlight);
            }
        // Up or down, the shadow line's steps draw 17 pixels (7 + 1 + 1 + 2
        // + 1 + 2 + 1 + 2, the end points left out) and the highlight's 9
        // (1 + 2 + 1 + 2 + 1 + 2).
        EXPECT_EQ(shadow, 17);
        EXPECT_EQ(light, 9);
    }
};

TEST_F(SortByValue, NumberColumnSortsByValueAndShowsItsArrow)
{
    std::vector<long> want = Numbers();
    ASSERT_GT(want.size(), 100u);
    ASSERT_TRUE(std::any_of(want.begin(), want.end(), [](long n) { return n < 1000; }) &&
                std::any_of(want.begin(), want.end(), [](long n) { return n >= 1000; }))
        << "numbers of different lengths";
    std::sort(want.begin(), want.end());

    ClickHeader(*m->LV_Serv, ServColNumber, 10);
    EXPECT_EQ(Numbers(), want);
    ExpectArrow(ServColNumber);

    ClickHeader(*m->LV_Serv, ServColNumber, 30);
    std::reverse(want.begin(), want.end());
    EXPECT_EQ(Numbers(), want);
    ExpectArrow(ServColNumber);
}

} // namespace
