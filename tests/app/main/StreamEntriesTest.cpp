// Streams in a bouquet (IPTV addresses a receiver plays) as the main
// window's entry list shows them beside services and markers: a picture and
// a type text of their own, and counted in the list's caption as the
// services are; markers, sub-bouquets and spacers are not counted.

#include "app/startup/AppForms.h"
#include "app/main/MainLists.h"
#include "app/main/Unit_Main.h"
#include "controls/CfHeaderPanel.h"
#include "settings/Unit_lib.h"

#include "SmallSet.h"
#include "common/TestData.h"
#include "app/main/MainWindowFixture.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace cf;

namespace {

std::string Stream(const std::string& host, const std::string& name, const std::string& type = "4097")
{
    return "#SERVICE " + type + ":0:1:0:0:0:0:0:0:0:http%3a//" + host + "/live.m3u8:" + name +
           "\n#DESCRIPTION " + name + "\n";
}
std::string Service(int sid) { return "#SERVICE 1:0:1:" + std::to_string(sid) + ":441:1:C00000:0:0:0:\n"; }
std::string Marker(const std::string& text)
{
    return "#SERVICE 1:64:0:0:0:0:0:0:0:0:\n#DESCRIPTION " + text + "\n";
}

class StreamEntries : public MainWindowFixture {
protected:
    void SetUp() override
    {
        OpenMainWindow();
        const fs::path set = tmp / "set";
        cftest::WriteSmallSet(set, {{1, "One"}, {1, "Two"}, {1, "Three"}});
        std::ofstream(set / "bouquets.tv", std::ios::binary)
            << "#NAME User - bouquets (TV)\n"
               "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.mix.tv\" ORDER BY bouquet\n"
               "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.iptv.tv\" ORDER BY bouquet\n";
        std::ofstream(set / "bouquets.radio", std::ios::binary) << "#NAME User - bouquets (Radio)\n";
        // Services, markers, streams, a sub-bouquet and a spacer mixed.
        std::ofstream(set / "userbouquet.mix.tv", std::ios::binary)
            << "#NAME Mixed\n"
            << Service(1) << Marker("News") << Stream("one.example", "Stream One") << Service(2)
            << "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.iptv.tv\" ORDER BY bouquet\n"
               "#DESCRIPTION Nested\n"
            << "#SERVICE 1:832:D:0:0:0:0:0:0:0:\n"
            << Stream("two.example", "Stream Two", "5001") << Marker("Sport") << Service(3);
        // Streams and markers alone, as many IPTV lists are.
        std::ofstream(set / "userbouquet.iptv.tv", std::ios::binary)
            << "#NAME Web\n"
            << Marker("Spain") << Stream("a.example", "La 1") << Stream("b.example", "La 2")
            << Marker("France") << Stream("c.example", "Info", "5002") << Stream("d.example", "Arte");
        ASSERT_NO_FATAL_FAILURE(LoadSet(set));
        ASSERT_EQ(TvBouquets.size(), 2u);
    }

    void ShowBouquet(int row)
    {
        TCfGrid& g = *m->LV_TypeOfList;
        const TRect r = g.CellRect(1, row);
        const TPoint o = g.ClientOffset();
        const QPointF at(r.Left + 5 + o.X, (r.Top + r.Bottom) / 2 + o.Y);
        QMouseEvent press(QEvent::MouseButtonPress, at, g.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&g, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, g.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&g, &release);
        QApplication::processEvents();
    }
    int RowNamed(const std::string& name)
    {
        for (int r = 0; r < m->LV_Details->RowCount(); ++r)
            if (m->LV_Details->Cells(DetColName, r) == name)
                return r;
        return -1;
    }
    // The colours drawn in the picture cell of an entry row.
    std::set<TColor> PictureColours(const QImage& shot, int row)
    {
        const TRect r = m->LV_Details->CellRect(DetColImage, row);
        const TPoint o = m->LV_Details->ClientOffset();
        std::set<TColor> colours;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                const QRgb px = shot.pixel(x + o.X, y + o.Y);
                colours.insert(RGB(qRed(px), qGreen(px), qBlue(px)));
            }
        return colours;
    }
};

TEST_F(StreamEntries, StreamsHaveTheirOwnLookAndAreCounted)
{
    struct TCase {
        int bouquet;
        std::string caption; // services and streams
        std::map<std::string, std::string> types;
    };
    const std::vector<TCase> cases = {
        {0, "5 items",
         {{"One", "TV"}, {"News", "--"}, {"Stream One", "IPTV"}, {"Two", "TV"}, {"Nested", "--"},
          {"1:832:D:0:0:0:0:0:0:0:", "--"}, {"Stream Two", "IPTV"}, {"Sport", "--"}, {"Three", "TV"}}},
        {1, "4 items",
         {{"Spain", "--"}, {"La 1", "IPTV"}, {"La 2", "IPTV"}, {"France", "--"}, {"Info", "IPTV"}, {"Arte", "IPTV"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.bouquet);
        ShowBouquet(c.bouquet);
        ASSERT_EQ(m->LV_Details->RowCount(), static_cast<int>(c.types.size()));
        EXPECT_EQ(m->Panel_List_Details->Caption(), c.caption);
        const QImage shot = m->LV_Details->grab().toImage();
        for (const auto& [name, type] : c.types) {
            SCOPED_TRACE(name);
            const int row = RowNamed(name);
            ASSERT_GE(row, 0);
            EXPECT_EQ(m->LV_Details->Cells(DetColType, row), type);
            EXPECT_EQ(m->LV_Details->Cells(DetColRunning, row).empty(), type != "TV") << "numbers for services only";
            // A marker's picture is a blue bar; a stream's a teal screen with
            // a white play sign and no blue.
            const std::set<TColor> colours = PictureColours(shot, row);
            if (type == "IPTV") {
                EXPECT_TRUE(colours.count(clTeal) && colours.count(clWhite) && colours.count(clNavy));
                EXPECT_FALSE(colours.count(clBlue));
            } else if (type == "--") {
                EXPECT_TRUE(colours.count(clBlue));
                EXPECT_FALSE(colours.count(clTeal));
            }
        }
    }
}

} // namespace
