// The alert box the main window pops at its first show stands wholly inside
// the screen's work area, wherever the desktop's task bar is.

#include "app/startup/AppForms.h"
#include "app/main/Unit_Main.h"
#include "app/startup/Unit_Splash.h"
#include "controls/CfAlertWindow.h"
#include "platform/Screen.h"
#include "platform/ScreenArea.h"
#include "platform/TaskBar.h"
#include "platform/Timer.h"

#include "common/OwnConfigTest.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace cf;

namespace {

// Gives each test its own configuration, a hand-moved clock and a mouse kept off the alert, and
// undoes every override in TearDown so the next test starts from the real screen, task bar and
// clock.
class StartupAlertPlace : public cftest::OwnConfigTest {
protected:
    TManualClock clock;

    void SetUp() override
    {
        OwnConfigTest::SetUp();
        SetClock(&clock);
        // With the cursor off the alert, nothing holds it open, so its growing and closing follow
        // the clock alone.
        SetCursorPosOverride(TPoint(-100, -100));  // the mouse is not on the alert
    }
    void TearDown() override
    {
        SetTaskBarOverride(nullptr);
        SetWorkAreaOverride(std::nullopt);
        SetCursorPosOverride(std::nullopt);
        SetClock(nullptr);
        // AlertText is global, so a text set here would otherwise reach the next test's main
        // window.
        AlertText.clear();
        OwnConfigTest::TearDown();
    }
};

TEST_F(StartupAlertPlace, StandsWhollyInsideTheWorkAreaWhereverTheTaskBarIs)
{
    const int w = ScreenWidth(), h = ScreenHeight();
    struct Case {
        const char* what;
        TAppBarData bar;
        TRect work;
    };
    // Each case moves the task bar to one edge and makes the work area the screen without the bar,
    // so the alert's place can be checked against that rectangle.
    const Case cases[] = {
        {"bottom", {TRect(0, h - 40, w, h), TAppBarEdge::abeBottom}, TRect(0, 0, w, h - 40)},
        {"top", {TRect(0, 0, w, 30), TAppBarEdge::abeTop}, TRect(0, 30, w, h)},
        {"right", {TRect(w - 60, 0, w, h), TAppBarEdge::abeRight}, TRect(0, 0, w - 60, h)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bar is captured by value because the lambda outlives this loop pass, until TearDown
        // clears the override.
        SetTaskBarOverride([bar = c.bar] { return std::optional<TAppBarData>(bar); });
        SetWorkAreaOverride(c.work);
        AlertText = "Chanforge news<br><b>Version 1.3.7</b> reads lamedb 5<br><a href=\"x\">Release notes</a>";
        TAppForms forms;
        TForm_Main& m = forms.Main();
        m.Show();  // the first show pops the alert
        TCfAlertWindow* alert = m.CfAlertWindow1.get();
        ASSERT_NE(alert, nullptr);
        // The alert grows in steps of the clock; every partial frame must already lie inside the
        // work area, not just the final one. The 100-step cap stops the loop if it never finishes
        // growing.
        for (int i = 0; i < 100 && !alert->ShownFully(); ++i) {
            clock.Advance(10);
            const QRect g = alert->geometry();
            if (g.height() > 0) {
                EXPECT_GE(g.left(), c.work.Left);
                EXPECT_LE(g.left() + g.width(), c.work.Right);
                EXPECT_GE(g.top(), c.work.Top);
                EXPECT_LE(g.top() + g.height(), c.work.Bottom) << "while growing";
            }
        }
        ASSERT_TRUE(alert->ShownFully());
        const QRect g = alert->geometry();
        EXPECT_EQ(g.height(), 90);  // two "<br>"
        EXPECT_GE(g.left(), c.work.Left);
        EXPECT_LE(g.left() + g.width(), c.work.Right);
        EXPECT_GE(g.top(), c.work.Top);
        EXPECT_LE(g.top() + g.height(), c.work.Bottom);
        // Against the task bar's edge, 16 pixels from the screen's right.
        if (c.bar.Edge == TAppBarEdge::abeBottom) {
            // With the bar at the bottom, the 248-wide alert ends 16 pixels from the right edge
            // and sits right on the bar: h - 40 - 90.
            EXPECT_EQ(g.left(), w - 248 - 16);
            EXPECT_EQ(g.top(), h - 40 - 90);
        }
        if (c.bar.Edge == TAppBarEdge::abeTop)
            EXPECT_EQ(g.top(), 30);
        alert->CloseAlert();
        // Closing the main window asks to halt the program; the scripted Yes lets the close go
        // through so the next case starts fresh.
        messages.Answer(mrYes);  // "Program will be halted : Are you sure ?"
        m.Close();
    }
}

} // namespace
