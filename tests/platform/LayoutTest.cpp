/*
 * Checks how the platform layer lays out aligned children inside a bordered parent, how it routes
 * Return and Escape to default and cancel buttons, including through ShowModal, and which
 * title-bar hints a sizeable form asks for. It also covers masked and disabled drawing from an
 * image list, and the screen cursor with a busy cursor that nests and survives exceptions. Child
 * controls are handed to their parent when they are built and are never deleted by the tests
 * themselves.
 */
#include "PixelHelpers.h"

#include "platform/Forms.h"
#include "platform/ImageList.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace cf;

TEST(PlatformAlignTest, ChildrenShareTheClientArea)
{
    TWinControl parent;
    parent.SetBounds(0, 0, 200, 100);
    parent.SetBorderStyle(TBorderStyle::bsSingle);  // client 196 x 96 from (2, 2)
    // The children are created before any of them is aligned, and alClient is set first. The
    // client child still gets only what the aligned edges leave, whatever order the aligns come
    // in.
    auto* top = new TControl(&parent);
    auto* bottom = new TControl(&parent);
    auto* left = new TControl(&parent);
    auto* client = new TControl(&parent);
    top->SetHeight(20);
    bottom->SetHeight(10);
    left->SetWidth(30);
    client->SetAlign(alClient);
    top->SetAlign(alTop);
    bottom->SetAlign(alBottom);
    left->SetAlign(alLeft);
    // Worked from the 196 x 96 client area: top takes rows 0 to 20 and bottom the last 10 rows
    // from 86. Left takes the 30 columns between them, rows 20 to 86, and the client child gets
    // the rest, 30 to 196 by 20 to 86.
    EXPECT_EQ(top->BoundsRect(), TRect(0, 0, 196, 20));
    EXPECT_EQ(bottom->BoundsRect(), TRect(0, 86, 196, 96));
    EXPECT_EQ(left->BoundsRect(), TRect(0, 20, 30, 86));
    EXPECT_EQ(client->BoundsRect(), TRect(30, 20, 196, 86));
    EXPECT_EQ(top->geometry(), QRect(2, 2, 196, 20));  // the parent's frame lies outside

    // Widening the parent by 100 pixels widens the client area to 296 and realigns the children at
    // once, with no explicit layout call.
    parent.SetBounds(0, 0, 300, 100);
    EXPECT_EQ(client->BoundsRect(), TRect(30, 20, 296, 86));
    top->SetHeight(30);  // a resized aligned child makes room
    EXPECT_EQ(left->BoundsRect(), TRect(0, 30, 30, 86));
    // Hiding the top child gives its rows back, so the client child now starts at row 0.
    top->hide();
    EXPECT_EQ(client->BoundsRect(), TRect(30, 0, 296, 86));

    // Children keep their client position when the parent's frame changes.
    auto* fixed = new TControl(&parent);
    fixed->SetBounds(5, 6, 10, 10);
    // Dropping the border moves the client origin from (2, 2) to (0, 0). The unaligned child keeps
    // its bounds relative to the client, so its widget geometry follows to (5, 6).
    parent.SetBorderStyle(TBorderStyle::bsNone);
    EXPECT_EQ(fixed->BoundsRect(), TRect(5, 6, 15, 16));
    EXPECT_EQ(fixed->geometry(), QRect(5, 6, 10, 10));
}

namespace {

// Test button that takes Return when it is the default and Escape when it is the cancel button,
// and counts each key it takes. It sets the enclosing form's modal result, mrOk for the default
// button and mrCancel otherwise, and returns true to report the key as taken.
class Button : public TWinControl {
public:
    Button(QWidget* p, bool def, bool cancel) : TWinControl(p), def_(def), cancel_(cancel) {}
    int clicks = 0;
    bool DialogKey(uint16_t key, TShiftState) override
    {
        if ((key == VK_RETURN && def_) || (key == VK_ESCAPE && cancel_)) {
            ++clicks;
            if (auto* f = GetParentForm(this))
                f->SetModalResult(def_ ? mrOk : mrCancel);
            return true;
        }
        return false;
    }

private:
    bool def_, cancel_;
};

// Test control that claims Return as its own, so the form must deliver Return to its KeyDown
// rather than to the default button. It counts each Return it receives.
class Memo : public TWinControl {
public:
    using TWinControl::TWinControl;
    int returns = 0;
    bool ClaimsDialogKey(uint16_t key, TShiftState) const override { return key == VK_RETURN; }
    void KeyDown(uint16_t& key, TShiftState) override { returns += key == VK_RETURN; }
};

// Sends a key press straight to the widget with the text that Return or Escape would carry. Any
// key other than Return gets the Escape text.
void Press(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : "\x1b");
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(PlatformDialogKeyTest, ReturnAndEscapeReachDefaultAndCancelButtons)
{
    TForm form;
    form.resize(200, 100);
    auto* ok = new Button(&form, true, false);
    auto* cancel = new Button(&form, false, true);
    auto* memo = new Memo(&form);
    auto* other = new TWinControl(&form);
    form.Show();
    // The keys go to a plain control that claims neither key, so the form passes them on to the
    // default and cancel buttons.
    Press(other, Qt::Key_Return);
    EXPECT_EQ(ok->clicks, 1);
    Press(other, Qt::Key_Escape);
    EXPECT_EQ(cancel->clicks, 1);
    Press(memo, Qt::Key_Return);  // the memo wants Return for itself
    // The ok button still shows one click, because a claimed key never reaches the default button.
    EXPECT_EQ(ok->clicks, 1);
    EXPECT_EQ(memo->returns, 1);
    EXPECT_EQ(GetParentForm(memo), &form);
    form.Hide();

    // The single-shot timer fires only once ShowModal's loop is running. The cancel button's
    // mrCancel then ends the loop and becomes ShowModal's result.
    QTimer::singleShot(0, [&] { Press(other, Qt::Key_Escape); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    QTimer::singleShot(0, [&] { Press(other, Qt::Key_Return); });
    EXPECT_EQ(form.ShowModal(), mrOk);
}

// A sizeable window asks the window manager for the title-bar icons it
// keeps: without minimise and maximise (a dialog the user may resize) it
// offers neither, and stays resizable.
TEST(PlatformFormTest, SizeableWindowOffersOnlyItsBorderIcons)
{
    struct Case {
        TBorderIcons icons;
        bool minimise, maximise, close;
    };
    const Case cases[] = {{biSystemMenu | biMinimize | biMaximize, true, true, true},
                          {biSystemMenu, false, false, true},
                          {biSystemMenu | biMaximize, false, true, true},
                          {0, false, false, false}};
    // Each case gets a fresh form, so flags from one icon set cannot carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icons);
        TForm form;
        form.SetBorderStyle(TFormBorderStyle::bsSizeable);
        form.SetBorderIcons(c.icons);
        form.setMinimumSize(100, 80);
        form.resize(300, 200);
        form.Show();
        const Qt::WindowFlags f = form.windowFlags();
        // The minimise and maximise hints follow their own icons. The close hint appears only with
        // biSystemMenu, as the last case with no icons shows.
        EXPECT_EQ(bool(f & Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_EQ(bool(f & Qt::WindowMaximizeButtonHint), c.maximise);
        EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), c.close);
        EXPECT_TRUE(f & Qt::WindowTitleHint);
        // The minimum and maximum sizes differ, and the shrink to 150 x 90 succeeds above the 100
        // x 80 minimum. Together they show the window stays resizable whatever icons it offers.
        EXPECT_NE(form.minimumSize(), form.maximumSize());
        form.resize(150, 90);
        EXPECT_EQ(form.size(), QSize(150, 90));
        form.Hide();
    }
}

TEST(PlatformImageListTest, StripsMasksAndDrawing)
{
    // An 8 x 4 strip split into 4-wide images holds two pictures. Each is a 2 x 2 square on a
    // fuchsia background that AddMasked makes transparent.
    TBitmap strip(8, 4, pf24bit);
    strip.Canvas().FillRect(TRect(0, 0, 8, 4), clFuchsia);
    strip.Canvas().FillRect(TRect(1, 1, 3, 3), clRed);   // picture 0
    strip.Canvas().FillRect(TRect(5, 1, 7, 3), clBlue);  // picture 1
    TCustomImageList list(4, 4);
    EXPECT_EQ(list.AddMasked(strip, clFuchsia), 0);
    EXPECT_EQ(list.Count(), 2);
    QImage img = WhiteImage(10, 6);
    TCanvas c(&img);
    c.FillRect(TRect(0, 0, 10, 6), clLime);
    // Picture 1 is drawn at (2, 1), and its blue square sits at (1, 1) to (3, 3) within the
    // picture. So canvas pixels (3, 2) and (4, 3) are blue, while the corners (2, 1) and (5, 4)
    // fall on masked fuchsia and keep the lime.
    list.Draw(c, 2, 1, 1);
    EXPECT_EQ(Px(img, 2, 1), clLime);  // masked: the background shows
    EXPECT_EQ(Px(img, 3, 2), clBlue);
    EXPECT_EQ(Px(img, 4, 3), clBlue);
    EXPECT_EQ(Px(img, 5, 4), clLime);
    list.Draw(c, 0, 0, 5);  // no such picture: nothing
    list.Draw(c, 6, 1, 0, false);  // disabled: grey, half faded over the lime
    // Picture 0's red square lands at canvas (7, 2). Equal red and blue channels show it was
    // turned grey, and a value other than lime shows the faded picture did leave a mark.
    TColor g = Px(img, 7, 2);
    EXPECT_EQ(GetRValue(g), GetBValue(g));
    EXPECT_NE(g, clLime);
    // An index past the two pictures gives an empty bitmap rather than an error.
    EXPECT_TRUE(list.GetBitmap(9).Empty());
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
}

TEST(PlatformScreenTest, SizeFontAndCursor)
{
    EXPECT_GT(ScreenWidth(), 0);
    EXPECT_GT(ScreenHeight(), 0);
    EXPECT_FALSE(WorkAreaRect().IsEmpty());
    EXPECT_EQ(MessageFont().Name, "Tahoma");
    // Setting the hourglass installs a Qt override cursor of the wait shape, and crDefault removes
    // the override entirely.
    SetScreenCursor(crHourGlass);
    EXPECT_EQ(ScreenCursor(), crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetScreenCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The hourglass over long work: nested pieces keep it, and the cursor shown
// before comes back however the work ends, also when it throws.
TEST(PlatformScreenTest, BusyCursorPutsBackTheCursorShownBefore)
{
    // A cursor other than the default is set first, so putting it back can be told apart from
    // falling back to the default.
    SetScreenCursor(crDrag);
    {
        TBusyCursor outer;
        EXPECT_EQ(ScreenCursor(), crHourGlass);
        {
            // When the inner busy cursor ends, it must not bring back crDrag while the outer one
            // is still alive.
            TBusyCursor inner;
            EXPECT_EQ(ScreenCursor(), crHourGlass);
        }
        EXPECT_EQ(ScreenCursor(), crHourGlass);
    }
    EXPECT_EQ(ScreenCursor(), crDrag);

    try {
        // Unwinding from the throw runs the busy cursor's destructor, which puts crDrag back.
        TBusyCursor busy;
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(ScreenCursor(), crDrag);
    // Resetting to crDefault leaves no override cursor behind for later tests.
    SetScreenCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
