// Streams in a bouquet (IPTV addresses a receiver plays) as the main
// window's entry list shows them beside services and markers: a picture and
// a type text of their own, and numbered and counted in the list's caption
// as the receiver numbers them.

#include "app/startup/AppForms.h"
#include "app/lists/MainLists.h"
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
               "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.iptv.tv\" ORDER BY bouquet\n"
               "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.gone.tv\" ORDER BY bouquet\n";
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
        // Services lamedb lacks between a service, a stream and a service.
        std::ofstream(set / "userbouquet.gone.tv", std::ios::binary)
            << "#NAME Gone\n"
            << Service(1) << "#SERVICE 1:0:19:2B66:3F9:1:C00000:0:0:0:\n" << Stream("e.example", "Live")
            << "#SERVICE 1:0:1:6F:2:85:FFFF0000:0:0:0:\n#DESCRIPTION Old Channel\n" << Service(2);
        ASSERT_NO_FATAL_FAILURE(LoadSet(set));
        ASSERT_EQ(LoadedSet.TvBouquets.size(), 3u);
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

// Numbered as Enigma 2 numbers them: every entry but a marker, in list
// order; the sub-bouquet "Nested" (the Web bouquet) numbers its four
// streams where it stands (4 to 7) and takes none itself; the spacer, a
// numbered marker, takes one. The Web bouquet, listed after Mixed, goes on
// from the ten numbers Mixed took.
TEST_F(StreamEntries, StreamsHaveTheirOwnLookAndAreNumberedAsOnTheReceiver)
{
    struct TRow {
        std::string name, type, running;
    };
    struct TCase {
        int bouquet;
        std::string caption; // the entries that take a number
        std::vector<TRow> rows;
    };
    const std::vector<TCase> cases = {
        {0, "6 items",
         {{"One", "TV", "1"}, {"News", "--", ""}, {"Stream One", "IPTV", "2"}, {"Two", "TV", "3"},
          {"Nested", "--", ""}, {"1:832:D:0:0:0:0:0:0:0:", "--", "8"}, {"Stream Two", "IPTV", "9"},
          {"Sport", "--", ""}, {"Three", "TV", "10"}}},
        {1, "4 items",
         {{"Spain", "--", ""}, {"La 1", "IPTV", "11"}, {"La 2", "IPTV", "12"}, {"France", "--", ""},
          {"Info", "IPTV", "13"}, {"Arte", "IPTV", "14"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.bouquet);
        ShowBouquet(c.bouquet);
        ASSERT_EQ(m->LV_Details->RowCount(), static_cast<int>(c.rows.size()));
        EXPECT_EQ(m->Panel_List_Details->Caption(), c.caption);
        const QImage shot = m->LV_Details->grab().toImage();
        for (int row = 0; row < static_cast<int>(c.rows.size()); ++row) {
            const TRow& want = c.rows[static_cast<std::size_t>(row)];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(m->LV_Details->Cells(DetColName, row), want.name);
            EXPECT_EQ(m->LV_Details->Cells(DetColType, row), want.type);
            EXPECT_EQ(m->LV_Details->Cells(DetColRunning, row), want.running);
            // A marker's picture is a blue bar; a stream's a teal screen with
            // a white play sign and no blue.
            const std::set<TColor> colours = PictureColours(shot, row);
            if (want.type == "IPTV") {
                EXPECT_TRUE(colours.count(clTeal) && colours.count(clWhite) && colours.count(clNavy));
                EXPECT_FALSE(colours.count(clBlue));
            } else if (want.type == "--") {
                EXPECT_TRUE(colours.count(clBlue));
                EXPECT_FALSE(colours.count(clTeal));
            }
        }
    }
}

// An entry whose service lamedb lacks is numbered (the receiver keeps it),
// drawn as a grey screen with a question mark, typed "Unknown" and placed
// by its reference's namespace; Enter (as a double click) tells what it is
// instead of asking for a marker's new name. The Gone bouquet goes on after
// the fourteen numbers of Mixed and Web.
TEST_F(StreamEntries, AnEntryOfAServiceLamedbLacksIsNumberedAndShownAsWhatItIs)
{
    ShowBouquet(2);
    struct TRow {
        std::string name, type, sat, running;
    };
    const std::vector<TRow> rows = {
        {"One", "TV", "019.2E", "15"},
        {"(service 1:0:19:2B66:3F9:1:C00000 not in lamedb)", "Unknown", "019.2E", "16"},
        {"Live", "IPTV", "-----", "17"},
        {"Old Channel", "Unknown", "Cable", "18"},
        {"Two", "TV", "019.2E", "19"},
    };
    ASSERT_EQ(m->LV_Details->RowCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(m->Panel_List_Details->Caption(), "5 items");
    const QImage shot = m->LV_Details->grab().toImage();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const TRow& want = rows[static_cast<std::size_t>(row)];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(m->LV_Details->Cells(DetColName, row), want.name);
        EXPECT_EQ(m->LV_Details->Cells(DetColType, row), want.type);
        EXPECT_EQ(m->LV_Details->Cells(DetColSat, row), want.sat);
        EXPECT_EQ(m->LV_Details->Cells(DetColRunning, row), want.running);
        if (want.type == "Unknown") {
            const std::set<TColor> colours = PictureColours(shot, row);
            EXPECT_TRUE(colours.count(clGray) && colours.count(clYellow)) << "a grey screen, a question mark";
            EXPECT_FALSE(colours.count(clBlue)) << "no marker's bar";
        }
    }

    // Enter on it: what it is, in an information box; no rename is asked.
    const int row = 1;
    m->SelectRowQuietly(*m->LV_Details, row);
    messages.PressEnter();
    m->LV_Details->SetFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(m->LV_Details, &press);
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_EQ(messages.Log()[0].Kind, TScriptedMessages::TKind::Message);
    EXPECT_EQ(messages.Log()[0].Type, mtInformation);
    EXPECT_EQ(messages.Log()[0].Text,
              "This entry names a service that lamedb does not hold : 1:0:19:2B66:3F9:1:C00000:0:0:0:\n"
              "The bouquet keeps it as it is: the receiver plays it when it finds the service.");
    EXPECT_EQ(LoadedSet.TvBouquets[2].Entries[1][1], "1:0:19:2B66:3F9:1:C00000:0:0:0:") << "left as it was";
}

} // namespace
