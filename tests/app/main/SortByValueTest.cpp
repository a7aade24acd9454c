// A click on the service list's "Number" header sorts the services by
// their number's value (518 after 99, not between 5179 and 5180), and the
// narrow column shows its sort arrow.

#include "app/startup/AppForms.h"
#include "app/lists/MainLists.h"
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
#include <fstream>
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

// The "Synt Data" column sorts the transponders by frequency as a number
// (a cable 346 and a C-band 3785 before 10714, not after 12750 as text
// would), then polarisation, symbol rate and FEC. One service on each of
// eight transponders, named for its place in that order, worked out by hand.
class SortSyntData : public SortByValue {
protected:
    void SetUp() override
    {
        OpenMainWindow();
        const fs::path set = tmp / "synt";
        fs::create_directories(set);
        struct Tp {
            const char* key;
            const char* line;
            const char* service;
        };
        const Tp tps[] = {
            {"00c00000:0001:0001", "s 11778000:27500000:1:3:192:2:", "G 11778V 27500 3/4"},
            {"00c00000:0002:0001", "s 12750000:27500000:1:3:192:2:", "H 12750V 27500 3/4"},
            {"ffff0000:0003:0001", "c 346000:6900000:0:3:0:0:", "A 346 6900 3/4"},
            {"00c00000:0004:0001", "s 11778000:22000000:1:3:192:2:", "E 11778V 22000 3/4"},
            {"00c00000:0005:0001", "s 3785000:27500000:0:3:192:2:", "B 3785H 27500 3/4"},
            {"00c00000:0006:0001", "s 11778000:27500000:1:2:192:2:", "F 11778V 27500 2/3"},
            {"00c00000:0007:0001", "s 10714000:22000000:0:4:192:2:", "C 10714H 22000 5/6"},
            {"00c00000:0008:0001", "s 11778000:27500000:0:2:192:2:", "D 11778H 27500 2/3"},
        };
        std::ofstream f(set / "lamedb", std::ios::binary);
        f << "eDVB services /4/\ntransponders\n";
        for (const Tp& t : tps)
            f << t.key << "\n\t" << t.line << "\n/\n";
        f << "end\nservices\n";
        int sid = 1;
        for (const Tp& t : tps) {
            const std::string key = t.key;
            f << "000" << sid++ << ":" << key.substr(0, 8) << ":" << key.substr(9, 4) << ":" << key.substr(14, 4)
              << ":1:0\n"
              << t.service << "\np:Test\n";
        }
        f << "end\n";
        f.close();
        ASSERT_NO_FATAL_FAILURE(LoadSet(set));
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> r;
        for (int row = 0; row < m->LV_Serv->RowCount(); ++row)
            r.push_back(m->LV_Serv->Cells(ServColService, row).substr(0, 1));
        return r;
    }
};

TEST_F(SortSyntData, SyntDataSortsByFrequencyAsANumberThenTheOtherValues)
{
    ClickHeader(*m->LV_Serv, ServColSynt, 10);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H"}));
    for (int row = 0; row < m->LV_Serv->RowCount(); ++row) {
        // Each service is named for what its transponder's column shows.
        const std::string name = m->LV_Serv->Cells(ServColService, row);
        EXPECT_EQ(m->LV_Serv->Cells(ServColSynt, row), name.substr(2)) << name;
    }
    ClickHeader(*m->LV_Serv, ServColSynt, 30);
    EXPECT_EQ(Names(), (std::vector<std::string>{"H", "G", "F", "E", "D", "C", "B", "A"}));
}

} // namespace
