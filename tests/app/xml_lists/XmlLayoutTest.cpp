// The list editor's window on the real multisat set, as it opens and as the
// user makes it smaller: every column of its grids whole and no empty band
// across it at its opening size, on either tab, browsing or editing; grids
// that scroll once the window is narrower than what they show, with the
// edit panel whole all the same.

#include "app/DialogFixture.h"

#include "app/dialog_parts/DialogBuild.h"
#include "app/xml_lists/Unit_Xml.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfPageControl.h"
#include "controls/CfPanel.h"
#include "controls/CfNotebook.h"
#include "platform/ScreenArea.h"

#include <QScrollBar>

#include <algorithm>
#include <set>

using namespace cf;
using cftest::DialogFixture;

namespace {

// The shown columns of `grid` that do not lie whole within its client area
// (the part left of a vertical scroll bar), by caption.
std::vector<std::string> CutColumns(TCfGrid& grid)
{
    std::vector<std::string> cut;
    for (int i = 0; i < grid.Columns().Count(); ++i) {
        const TCfCustomColumn* c = grid.Columns().Item(i);
        if (!c->Visible())
            continue;
        const TRect r = grid.GetHeaderCellRect(i);
        if (r.Left < 0 || r.Right > grid.ClientWidth())
            cut.push_back(c->Header().Caption());
    }
    return cut;
}

// The tallest run of rows of `area` that none of its shown children reaches
// into: a band of the window that holds no control.
int TallestEmptyBand(const QWidget& area)
{
    std::vector<bool> covered(static_cast<std::size_t>(area.height()), false);
    for (const QObject* o : area.children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible())
            continue;
        for (int y = std::max(0, w->y()); y < std::min(area.height(), w->y() + w->height()); ++y)
            covered[static_cast<std::size_t>(y)] = true;
    }
    int tallest = 0, run = 0;
    for (bool c : covered) {
        run = c ? 0 : run + 1;
        tallest = std::max(tallest, run);
    }
    return tallest;
}

// A margin between controls, not yet a band.
constexpr int Margin = 12;

// `inner` lies whole within the client area of the window `form`.
bool WithinWindow(const QWidget& inner, const QWidget& form)
{
    const QPoint at = inner.mapTo(&form, QPoint(0, 0));
    return QRect(0, 0, form.width(), form.height()).contains(QRect(at, inner.size()));
}

class XmlLayout : public DialogFixture {
protected:
    // A common screen: 1024 x 768 free of task bars, whatever display the
    // tests run on.
    void SetUp() override
    {
        SetWorkAreaOverride(TRect(0, 0, 1024, 768));
        DialogFixture::SetUp();
    }
    void TearDown() override
    {
        DialogFixture::TearDown();
        SetWorkAreaOverride(std::nullopt);
    }

    TForm_Xml& x() { return *Form_Xml; }

    static void ClickTab(TCfPageControl& pages, int index)
    {
        const TRect strip = pages.TabsRect();
        for (int at = strip.Left; at < strip.Right; at += 4)
            if (pages.TabAt(at, (strip.Top + strip.Bottom) / 2) == index) {
                ClickAt(pages, QPoint(at + 6, (strip.Top + strip.Bottom) / 2));
                return;
            }
        ADD_FAILURE() << "no tab " << index;
    }

    // The satellite with the most transponders, and among them DVB-S2
    // ones: its list fills the grid's height and shows the pilot and
    // roll-off columns.
    static int BusiestSatellite()
    {
        std::size_t best = 0;
        for (std::size_t i = 1; i < LoadedSet.Satellites.size(); ++i)
            if (LoadedSet.Satellites[i].Transponders.size() > LoadedSet.Satellites[best].Transponders.size())
                best = i;
        return static_cast<int>(best);
    }

    // Every grid of the shown tab has its columns whole, and neither the
    // window nor the tab holds an empty band.
    void ExpectWholeAndFilled(TCfGrid& list, TCfGrid& items, TCfTabSheet& sheet, const char* state)
    {
        SCOPED_TRACE(state);
        EXPECT_EQ(CutColumns(list), std::vector<std::string>{});
        EXPECT_EQ(CutColumns(items), std::vector<std::string>{});
        EXPECT_FALSE(list.HorzScrollBar()->Visible());
        EXPECT_FALSE(items.HorzScrollBar()->Visible());
        EXPECT_LE(TallestEmptyBand(sheet), Margin);
        EXPECT_LE(TallestEmptyBand(x()), Margin);
        EXPECT_TRUE(WithinWindow(*x().Butt_XML_Exit, x()));
    }
};

TEST_F(XmlLayout, AtItsOpeningSizeEveryColumnIsWholeAndNoBandIsEmpty)
{
    for (int l = 0; l < 3; ++l) {
        TY_ENIG_TER loc;
        loc.Name = "Location " + std::to_string(l);
        loc.Transponders.push_back({474000000 + l * 8000000, 0, 2});
        LoadedSet.Terrestrials.push_back(loc);
    }
    const int busiest = BusiestSatellite();
    ASSERT_GT(LoadedSet.Satellites[static_cast<std::size_t>(busiest)].Transponders.size(), 40u);
    WhileModal(x(), [&] { Click(*m->BitBtn_XML); }, [&] {
        // It opens within a common screen of 1024 x 768, with room for a
        // window manager's borders and title bar.
        EXPECT_LE(x().width(), 1024 - 8);
        EXPECT_LE(x().height(), 768 - 32);

        ClickRow(*x().LV_SatXML, dlg::FindRow(*x().LV_SatXML, 0, std::to_string(busiest)));
        TCfGrid& tps = *x().LV_SatDataXML;
        ASSERT_TRUE(tps.VertScrollBar()->Visible()) << "the list fits: it says nothing of the scroll bar's room";
        ASSERT_GE(dlg::FindRow(tps, 6, "DVB-S2"), 0);
        ExpectWholeAndFilled(*x().LV_SatXML, tps, *x().Tab_Sat, "satellites");

        RightClick(tps, 0);
        ChooseMenuItem(x().Pop_SatXML, "Edit");
        ASSERT_TRUE(x().CfPanel_DataSat->isVisible());
        ExpectWholeAndFilled(*x().LV_SatXML, tps, *x().Tab_Sat, "editing a transponder");
        EXPECT_TRUE(WithinWindow(*x().Butt_SatXML_Save, x()));
        EXPECT_TRUE(WithinWindow(*x().Butt_SatXML_Cancel, x()));
        Click(*x().Butt_SatXML_Cancel);
        ASSERT_FALSE(x().CfPanel_DataSat->isVisible());
        ExpectWholeAndFilled(*x().LV_SatXML, tps, *x().Tab_Sat, "after the edit");

        ClickTab(*x().CfPageControl1, 1);
        ASSERT_EQ(x().CfPageControl1->ActivePageIndex(), 1);
        ExpectWholeAndFilled(*x().LV_TerXML, *x().LV_TerDataXML, *x().Tab_Ter, "locations");
        RightClick(*x().LV_TerXML, 0);
        ChooseMenuItem(x().Pop_TerXML, "Edit");
        ASSERT_TRUE(x().CfPanel_DataTer->isVisible());
        ExpectWholeAndFilled(*x().LV_TerXML, *x().LV_TerDataXML, *x().Tab_Ter, "editing a location");
        Click(*x().Butt_TerrXML_Cancel);
        Click(*x().Butt_XML_Exit);
    });
    EXPECT_TRUE(messages.Log().empty());
}

// The window can be made smaller than it opens: its grids then scroll to
// every column, and the edit panel with its buttons stays whole.
TEST_F(XmlLayout, AWindowMadeSmallerScrollsItsGrids)
{
    WhileModal(x(), [&] { Click(*m->BitBtn_XML); }, [&] {
        const QSize opening = x().size();
        EXPECT_LT(x().minimumWidth(), opening.width());
        EXPECT_LT(x().minimumHeight(), opening.height());
        EXPECT_GT(x().maximumWidth(), opening.width());
        // A dialog: the window manager offers no minimise or maximise.
        EXPECT_FALSE(x().windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(x().windowFlags() & Qt::WindowMaximizeButtonHint);

        x().resize(1, 1); // as small as the window goes
        QApplication::processEvents();
        EXPECT_EQ(x().size(), x().minimumSize());
        TCfGrid& tps = *x().LV_SatDataXML;
        ASSERT_TRUE(tps.HorzScrollBar()->Visible());
        ASSERT_FALSE(CutColumns(tps).empty());
        // Paging the bar to its end brings the last column whole into view.
        QScrollBar* bar = tps.WindowScrollBar(0);
        ASSERT_NE(bar, nullptr);
        for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i)
            ClickAt(*bar, QPoint(bar->width() - 24, bar->height() / 2));
        const TRect last = tps.GetHeaderCellRect(8);
        EXPECT_GT(last.Left, 0);
        EXPECT_LE(last.Right, tps.ClientWidth());
        EXPECT_GE(tps.RowsPerPage(), 3);

        RightClick(tps, tps.SelectedRow());
        ChooseMenuItem(x().Pop_SatXML, "Edit");
        ASSERT_TRUE(x().CfPanel_DataSat->isVisible());
        EXPECT_TRUE(WithinWindow(*x().CfPanel_DataSat, x()));
        EXPECT_TRUE(WithinWindow(*x().Butt_SatXML_Save, x()));
        EXPECT_TRUE(WithinWindow(*x().Butt_SatXML_Cancel, x()));
        EXPECT_GE(tps.RowsPerPage(), 3);
        EXPECT_LE(TallestEmptyBand(*x().Tab_Sat), Margin);
        Click(*x().Butt_SatXML_Cancel);
        EXPECT_LE(TallestEmptyBand(*x().Tab_Sat), Margin);
        EXPECT_TRUE(WithinWindow(*x().Butt_XML_Exit, x()));

        // Made larger again, the grids take the room.
        x().resize(opening.width() + 100, opening.height() + 100);
        QApplication::processEvents();
        EXPECT_EQ(CutColumns(tps), std::vector<std::string>{});
        EXPECT_LE(TallestEmptyBand(*x().Tab_Sat), Margin);
        EXPECT_LE(TallestEmptyBand(x()), Margin);
        Click(*x().Butt_XML_Exit);
    });
}

// Laid out anew, every control is still reached with Tab: the grids and
// Exit while browsing, every field and both buttons of the edit panel while
// editing.
TEST_F(XmlLayout, TabReachesEveryControlShown)
{
    // The control `w` is, or whose inner widget it is.
    const auto owner = [](QWidget* w) -> QWidget* {
        while (w && !dynamic_cast<TControl*>(w))
            w = w->parentWidget();
        return w;
    };
    const auto visited = [&](int presses) {
        std::set<QWidget*> seen;
        for (int i = 0; i < presses; ++i) {
            seen.insert(owner(Focused()));
            Tab();
        }
        return seen;
    };
    WhileModal(x(), [&] { Click(*m->BitBtn_XML); }, [&] {
        ClickRow(*x().LV_SatXML, 1);
        std::set<QWidget*> seen = visited(8);
        for (QWidget* w : std::initializer_list<QWidget*>{x().LV_SatXML, x().LV_SatDataXML, x().Butt_XML_Exit})
            EXPECT_TRUE(seen.count(w)) << dynamic_cast<TControl*>(w)->Name;

        RightClick(*x().LV_SatDataXML, 0);
        ChooseMenuItem(x().Pop_SatXML, "Edit");
        ASSERT_TRUE(x().CfPanel_DataSat->isVisible());
        seen = visited(24);
        for (TControl* c : std::initializer_list<TControl*>{
                 x().Tx_XML_Freq, x().Tx_XML_Srate, x().TCB_XML_FEC, x().TCB_XML_Pol, x().TCB_XML_Inv, x().TCB_XML_Mod,
                 x().TCB_XML_Sys, x().Butt_SatXML_Save, x().Butt_SatXML_Cancel})
            EXPECT_TRUE(seen.count(c)) << c->Name;
        Click(*x().Butt_SatXML_Cancel);
        Click(*x().Butt_XML_Exit);
    });
}

// Opened on a screen smaller than its size, the window keeps within the
// screen's work area and its grids scroll.
TEST_F(XmlLayout, OnASmallScreenTheWindowOpensWithinIt)
{
    SetWorkAreaOverride(TRect(0, 0, 960, 640));
    WhileModal(x(), [&] { Click(*m->BitBtn_XML); }, [&] {
        EXPECT_LE(x().width(), 960 - 8);
        EXPECT_LE(x().height(), 640 - 32);
        EXPECT_LE(TallestEmptyBand(*x().Tab_Sat), Margin);
        EXPECT_TRUE(WithinWindow(*x().Butt_XML_Exit, x()));
        Click(*x().Butt_XML_Exit);
    });
}

} // namespace
