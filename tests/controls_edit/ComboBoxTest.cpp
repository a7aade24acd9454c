/*
 * Tests the owner-drawn combo box and its popup list. A fixture installs a manual clock and an 800
 * by 600 work area, so timing and placement are the same on every run. Each fixture test builds a
 * 150 by 21 box and drives it with direct mouse, key and wheel calls. It then checks the list's
 * geometry and scroll bar, the chosen index and text, and the order of change, select and close-up
 * events in a shared log. Pixel tests render into back buffers and probe colours and text ink. The
 * last tests cover named properties, focus in a real window, and how embedded editors forward keys
 * to a host widget.
 */
#include "EditTestSupport.h"

#include "controls/CfPopupControl.h"
#include "controls/CfProperties.h"
#include "platform/ScreenArea.h"
#include "platform/Timer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace cf;
using namespace cf::testing;

namespace {

// Builds n labels "Item 0" to "Item n-1", so a row's text names its index; n of 0 gives an empty
// list.
std::vector<std::string> Numbered(int n)
{
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i)
        items.push_back("Item " + std::to_string(i));
    return items;
}

// Each test gets a fresh box. Its three event handlers append to log, so a test can compare the
// exact event order with a vector of names.
class Combo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock and the work area are set before the box is made, so the box and its list read
        // the fake values from the start. TearDown undoes them in the reverse order.
        SetClock(&clock);
        SetWorkAreaOverride(TRect(0, 0, 800, 600));
        combo = std::make_unique<TCfComboBox>();
        combo->SetBounds(100, 100, 150, 21);
        SendResize(combo.get());
        // The handlers capture this, so they must not outlive the fixture.
        combo->OnChange = [this](QObject*) { log.push_back("change"); };
        combo->OnSelect = [this](QObject*) { log.push_back("select"); };
        combo->OnCloseUp = [this](QObject*) { log.push_back("closeup"); };
    }
    void TearDown() override
    {
        // The box is destroyed first, while the clock and work-area overrides it may still use are
        // in place.
        combo.reset();
        SetWorkAreaOverride(std::nullopt);
        SetClock(nullptr);
    }
    TCfPopupList* List() { return combo->List(); }
    // Row r of the list's visible rows, at its middle.
    int RowY(int r) { return 2 + r * combo->ItemHeight + combo->ItemHeight / 2; }
    // Pressing the drop-down button opens the list but leaves it unarmed, as
    // ArmingSequenceAndEventOrder checks.
    void OpenByMouse() { combo->Button()->MouseDown(mbLeft, 0, 3, 3); }
    // Alt+Down on the native edit opens the list already armed, so the first click on a row
    // chooses it.
    void OpenByKeyboard() { SendKey(combo->NativeEdit(), Qt::Key_Down, QString(), Qt::AltModifier); }

    // Advanced only by hand with Advance, so type-ahead pauses are exact millisecond counts.
    TManualClock clock;
    std::unique_ptr<TCfComboBox> combo;
    std::vector<std::string> log;
};

} // namespace

// Each case's client height is the visible row count times 16 plus 4, with at most 8 rows shown.
// For example, 20 items give 8*16+4 = 132, and 0 items give 4.
TEST_F(Combo, ListGeometry)
{
    // A listWidth of 0 means the edit's width of 150. A larger value widens the list, and a
    // smaller one is raised to 150.
    struct Case {
        int items, listWidth, clientHeight, width;
        bool bar;
    } cases[] = {
        {3, 0, 3 * 16 + 4, 150, false},
        {8, 0, 8 * 16 + 4, 150, false},
        {20, 0, 8 * 16 + 4, 150, true},
        {20, 200, 8 * 16 + 4, 200, true},
        {20, 100, 8 * 16 + 4, 150, true},  // never narrower than the edit
        {0, 0, 4, 150, false},
    };
    // The same box is reused for every case, so each case closes the list before the next
    // SetItems.
    for (const Case& c : cases) {
        combo->SetItems(Numbered(c.items));
        combo->ListWidth = c.listWidth;
        OpenByMouse();
        ASSERT_TRUE(combo->Dropped());
        EXPECT_EQ(List()->ClientHeight(), c.clientHeight) << c.items;
        EXPECT_EQ(List()->Width(), c.width) << c.items;
        EXPECT_EQ(List()->ScrollBar()->Visible(), c.bar) << c.items;
        combo->SetDropped(false);
    }
}

// Twenty items with eight rows visible leave 20 - 8 = 12 scroll positions.
TEST_F(Combo, BarOfALongList)
{
    combo->SetItems(Numbered(20));
    OpenByMouse();
    TCfVertScrollBar* bar = List()->ScrollBar();
    EXPECT_EQ(List()->VisibleRows(), 8);
    EXPECT_EQ(bar->Max(), 12);
    // The bar is 17 wide, sits 2 px inside the right edge at x = 150 - 17 - 2 = 131, and is as
    // tall as the eight rows: 8*16 = 128.
    EXPECT_EQ(bar->GetBounds(), Bounds(150 - 17 - 2, 2, 17, 128));
    // Track 128 - 34 = 94; page = round(94 * 8 / 20) = round(37.6).
    EXPECT_EQ(bar->PageSize(), 38);
    EXPECT_EQ(bar->LargeChange, 10);
    // The content area ends where the bar begins, at x = 131, and at y = 2 + 128 = 130.
    EXPECT_EQ(List()->ContentRect(), TRect(2, 2, 150 - 4 - 17 + 2, 130));
}

// The list is 3*16+4 = 52 tall and 150 wide. It opens 19 px below the box's top and is pushed back
// inside the 800 by 600 work area.
TEST_F(Combo, PlacementStaysInsideTheWorkArea)
{
    combo->SetItems(Numbered(3));  // list 150 x 52
    struct Case {
        int left, top, listLeft, listTop;
    } cases[] = {
        {100, 100, 101, 119},    // below the edit, one pixel left of its client area
        {700, 570, 650, 548},    // shifted left and up, not flipped above the edit
        {-50, 100, 0, 119},      // shifted right onto the screen
        {100, 560, 101, 548},
    };
    // Case 2 traced: 700 + 150 is past 800, so left becomes 800 - 150 = 650. 570 + 19 + 52 is past
    // 600, so top becomes 600 - 52 = 548.
    for (const Case& c : cases) {
        combo->SetBounds(c.left, c.top, 150, 21);
        OpenByMouse();
        EXPECT_EQ(List()->Left(), c.listLeft) << c.left << "," << c.top;
        EXPECT_EQ(List()->Top(), c.listTop) << c.left << "," << c.top;
        combo->SetDropped(false);
    }
}

// The mouse-up of the click that opened the list must not choose the row under the pointer. It
// only arms the list, and the next mouse-up chooses.
TEST_F(Combo, ArmingSequenceAndEventOrder)
{
    combo->SetItems({"Astra", "Hotbird", "Badr"});
    OpenByMouse();
    ASSERT_TRUE(combo->Dropped());
    // Unarmed right after a mouse open, while the button stays shown pressed.
    EXPECT_FALSE(List()->Armed);
    EXPECT_TRUE(combo->Button()->Down);
    // The mouse-up of the opening click lands on a row and selects nothing.
    List()->MouseUp(mbLeft, 0, 20, RowY(1));
    EXPECT_TRUE(List()->Armed);
    EXPECT_TRUE(combo->Dropped());
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_TRUE(log.empty());
    // The next click selects.
    List()->MouseUp(mbLeft, 0, 20, RowY(1));
    EXPECT_FALSE(combo->Dropped());
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "Hotbird");
    // Choosing a row raises change, then select, then close-up, and also hides the list and
    // releases the button.
    EXPECT_EQ(log, (std::vector<std::string>{"change", "select", "closeup"}));
    EXPECT_TRUE(List()->isHidden());
    EXPECT_FALSE(combo->Button()->Down);
}

// A keyboard open has no pending mouse-up, so the list is armed at once and one click on row 2
// chooses "Badr".
TEST_F(Combo, OpenedFromTheKeyboardTheFirstClickCounts)
{
    combo->SetItems({"Astra", "Hotbird", "Badr"});
    OpenByKeyboard();
    ASSERT_TRUE(combo->Dropped());
    EXPECT_TRUE(List()->Armed);
    List()->MouseUp(mbLeft, 0, 20, RowY(2));
    EXPECT_FALSE(combo->Dropped());
    EXPECT_EQ(combo->ItemIndex(), 2);
}

// Index 0 is chosen before the log is cleared, so only events from the open and close are
// recorded.
TEST_F(Combo, ClickOutsideClosesWithoutChoosing)
{
    combo->SetItems({"Astra", "Hotbird"});
    combo->SetItemIndex(0);
    log.clear();
    OpenByMouse();
    List()->MouseUp(mbLeft, 0, 20, RowY(0));  // arms
    // A mouse-up at negative list coordinates lies outside the list. It closes without choosing
    // and raises only close-up.
    List()->MouseUp(mbLeft, 0, -30, -40);     // elsewhere on the screen
    EXPECT_FALSE(combo->Dropped());
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"closeup"}));
}

// Each wheel notch of -120 on the open box scrolls the list one row down, so three notches reach
// position 3.
TEST_F(Combo, ClickSelectsTheClickedRowAfterWheelScrolling)
{
    combo->SetItems(Numbered(20));
    combo->SetItemIndex(0);
    OpenByKeyboard();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(combo->MouseWheel(0, -120, TPoint()));
    EXPECT_EQ(List()->ScrollBar()->Position(), 3);
    // Wheeling over the list itself scrolls it the same way.
    EXPECT_TRUE(List()->MouseWheel(0, -120, TPoint()));
    EXPECT_TRUE(List()->MouseWheel(0, 120, TPoint()));
    EXPECT_EQ(List()->ScrollBar()->Position(), 3);
    // Wheeling scrolls without moving the highlight, which stays on the chosen index 0.
    EXPECT_EQ(List()->SelectedIndex(), 0);  // the pointer has not moved
    // Row 0 of the view is item 0 + 3 after scrolling, so this click chooses "Item 3".
    List()->MouseUp(mbLeft, 0, 20, RowY(0));
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(combo->Text(), "Item 3");
}

// Moving the pointer over a row highlights it. RowY(3) = 2 + 3*16 + 8 = 58 lands on row 3.
TEST_F(Combo, HoverFollowsThePointer)
{
    combo->SetItems(Numbered(5));
    OpenByMouse();
    List()->MouseMove(0, 20, RowY(3));
    EXPECT_EQ(List()->SelectedIndex(), 3);
    // y = 200 is below the five rows, which end at 2 + 5*16 = 82, so the highlight stays.
    List()->MouseMove(0, 20, 200);  // below the content: unchanged
    EXPECT_EQ(List()->SelectedIndex(), 3);
}

TEST_F(Combo, KeysWithTheListClosed)
{
    combo->SetItems({"Astra", "Hotbird", "Badr"});
    QWidget* line = combo->NativeEdit();
    struct Step {
        int key;
        // With no item chosen, Down picks 0. Down stops at the last item and Up stops at the
        // first, so repeated presses change nothing.
        int expected;
    } steps[] = {{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 2},
                 {Qt::Key_Up, 1},   {Qt::Key_Up, 0},   {Qt::Key_Up, 0}};
    for (const Step& s : steps) {
        SendKey(line, s.key);
        EXPECT_EQ(combo->ItemIndex(), s.expected);
    }
    EXPECT_EQ(combo->Text(), "Astra");
    EXPECT_FALSE(combo->Dropped());
    // In a grid the arrows belong to the grid.
    combo->Embedded = true;
    SendKey(line, Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 0);
}

// A list replaced under a chosen index (a translation, the FEC names of
// another receiver format) shows the new list's item at that index; an
// index past the new list's end chooses nothing.
TEST_F(Combo, TheTextFollowsWhenTheItemsAreReplaced)
{
    // Both styles must keep the index and replace the text. SCOPED_TRACE shows which style failed.
    for (auto style : {TDropDownStyle::dsDropDownList, TDropDownStyle::dsDropDown}) {
        SCOPED_TRACE(int(style));
        combo->SetStyle(style);
        combo->SetItems({"Astra", "Hotbird", "Badr"});
        QWidget* line = combo->NativeEdit();
        SendKey(line, Qt::Key_Down);
        SendKey(line, Qt::Key_Down);
        ASSERT_EQ(combo->Text(), "Hotbird");
        // Index 1 survives the new items and now shows "1/2".
        combo->SetItems({"Auto", "1/2", "2/3"});
        EXPECT_EQ(combo->ItemIndex(), 1);
        EXPECT_EQ(combo->Text(), "1/2");
        SendKey(line, Qt::Key_Down);
        EXPECT_EQ(combo->Text(), "2/3");
        // Index 1 is past a one-item list, so the index becomes -1 and the text empties. Clearing
        // the items readies the next loop pass.
        combo->SetItems({"Auto"});
        EXPECT_EQ(combo->ItemIndex(), -1);
        EXPECT_EQ(combo->Text(), "");
        combo->SetItems({});
    }
}

// With the list open, the arrows move the list's highlight and the box's index together.
TEST_F(Combo, KeysWithTheListOpen)
{
    combo->SetItems({"Astra", "Hotbird", "Badr"});
    combo->SetItemIndex(0);
    QWidget* line = combo->NativeEdit();
    OpenByKeyboard();
    SendKey(line, Qt::Key_Down);
    EXPECT_EQ(List()->SelectedIndex(), 1);
    EXPECT_EQ(combo->ItemIndex(), 1);
    SendKey(line, Qt::Key_Down);
    SendKey(line, Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 2);
    SendKey(line, Qt::Key_Up);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_TRUE(combo->Dropped());
    // Return closes the list and keeps index 1. Escape and a second Alt+Down also close it, and
    // the index stays 1 through both.
    SendKey(line, Qt::Key_Return, "\r");
    EXPECT_FALSE(combo->Dropped());
    OpenByKeyboard();
    SendKey(line, Qt::Key_Escape, "\x1b");
    EXPECT_FALSE(combo->Dropped());
    OpenByKeyboard();
    OpenByKeyboard();  // Alt+Down again closes
    EXPECT_FALSE(combo->Dropped());
    EXPECT_EQ(combo->ItemIndex(), 1);
}

// With the list closed, a -120 notch moves the choice down and +120 moves it up. From -1 the first
// notch picks 0, and the choice stops at the last item.
TEST_F(Combo, WheelMovesTheChoiceWithinTheItems)
{
    combo->SetItems({"Astra", "Hotbird"});
    EXPECT_TRUE(combo->MouseWheel(0, -120, TPoint()));
    EXPECT_EQ(combo->ItemIndex(), 0);
    combo->MouseWheel(0, -120, TPoint());
    combo->MouseWheel(0, -120, TPoint());
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->MouseWheel(0, 120, TPoint());
    EXPECT_EQ(combo->ItemIndex(), 0);
    // Embedded, the wheel is still reported as handled (true) but the choice does not move.
    combo->Embedded = true;
    EXPECT_TRUE(combo->MouseWheel(0, -120, TPoint()));
    EXPECT_EQ(combo->ItemIndex(), 0);
}

// An index past the items is stored as given but shows no text. The open list highlights nothing,
// and rendering it must not fail.
TEST_F(Combo, ItemIndexOutsideTheItems)
{
    combo->SetItems({"Astra", "Hotbird"});
    combo->SetItemIndex(1);
    combo->SetItemIndex(5);
    EXPECT_EQ(combo->ItemIndex(), 5);
    EXPECT_EQ(combo->Text(), "");
    OpenByMouse();
    EXPECT_EQ(List()->SelectedIndex(), -1);
    List()->Render();
    combo->SetDropped(false);
    // From -7, Down picks item 0, as it does from -1.
    combo->SetItemIndex(-7);
    EXPECT_EQ(combo->Text(), "");
    SendKey(combo->NativeEdit(), Qt::Key_Down);
    EXPECT_EQ(combo->ItemIndex(), 0);
}

// Outside loading, SetItemIndex raises change once.
TEST_F(Combo, SettingItemIndexRaisesChangeButNotWhileLoading)
{
    combo->SetItems({"Astra", "Hotbird"});
    combo->SetItemIndex(1);
    EXPECT_EQ(log, (std::vector<std::string>{"change"}));
    log.clear();
    // While Loading is set, the text keeps "Hotbird" and no event is raised. Loaded() then applies
    // index 0 and shows "Astra".
    combo->Loading = true;
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->Text(), "Hotbird");
    EXPECT_TRUE(log.empty());
    combo->Loaded();
    EXPECT_EQ(combo->Text(), "Astra");
}

// Setting text that matches no item drops the index to -1 and keeps the text as typed.
TEST_F(Combo, TextThatIsNoItemClearsItemIndex)
{
    combo->SetItems({"Astra", "Hotbird"});
    combo->SetItemIndex(1);
    combo->SetText("Eutelsat");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "Eutelsat");
}

// In list style the native edit is hidden and typed keys go to the box itself. Letters gather into
// a type-ahead buffer that restarts after a 750 ms pause.
TEST_F(Combo, TypeAheadInListStyleOnTheFakeClock)
{
    combo->SetItems({"Astra", "Abs", "Hotbird", "Badr"});
    combo->AutoComplete = true;
    combo->SetStyle(TDropDownStyle::dsDropDownList);
    EXPECT_TRUE(combo->NativeEdit()->isHidden());
    auto type = [&](char c) { SendKey(combo.get(), QtKeyForChar(char32_t(c)), QString(QChar(c))); };
    type('a');
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->TypeAhead(), U"A");  // the item's own letter case
    // 749 ms is below the pause, so "ab" matches "Abs" at index 1.
    clock.Advance(749);
    type('b');
    EXPECT_EQ(combo->ItemIndex(), 1);  // "ab"
    EXPECT_EQ(combo->TypeAhead(), U"Ab");
    // Exactly 750 ms counts as a pause, so the buffer restarts at "b" and picks "Badr".
    clock.Advance(750);
    type('b');
    EXPECT_EQ(combo->ItemIndex(), 3);  // "b" alone after the pause
    clock.Advance(100);
    type('a');
    EXPECT_EQ(combo->ItemIndex(), 3);  // "ba"
    EXPECT_EQ(combo->Text(), "Badr");
    type('x');  // "bax" matches nothing: the choice stays
    EXPECT_EQ(combo->ItemIndex(), 3);
    // After the unmatched 'x', one Backspace is expected to leave the buffer at "B".
    SendKey(combo.get(), Qt::Key_Backspace, "\b");
    EXPECT_EQ(combo->TypeAhead(), U"B");
}

// In the edit style, a typed prefix completes to the first matching item, and the added tail is
// left selected.
TEST_F(Combo, AutoCompleteInEditStyleSelectsTheCompletedTail)
{
    combo->SetItems({"Astra", "Hotbird"});
    combo->AutoComplete = true;
    combo->OnClick = [this](TControl*) { log.push_back("click"); };
    Type(*combo, std::string("h"));
    // A new choice reports a click and then the selection.
    EXPECT_EQ(log, (std::vector<std::string>{"change", "click", "select"}));
    EXPECT_EQ(combo->Text(), "Hotbird");
    EXPECT_EQ(combo->ItemIndex(), 1);
    // The caret stays after the typed "H", and "otbird" is selected.
    EXPECT_EQ(combo->SelStart(), 1);
    EXPECT_EQ(combo->SelText(), "otbird");
    // The next character replaces the completion.
    Type(*combo, std::string("x"));
    EXPECT_EQ(combo->Text(), "Hx");
    EXPECT_EQ(combo->ItemIndex(), -1);
    // Backspace over a completion removes the completed tail only.
    combo->SetText("");
    Type(*combo, std::string("a"));
    EXPECT_EQ(combo->SelText(), "stra");
    SendKey(combo->NativeEdit(), Qt::Key_Backspace, "\b");
    EXPECT_EQ(combo->Text(), "A");
    EXPECT_EQ(combo->SelStart(), 1);
    // And without a selection the character before the caret.
    SendKey(combo->NativeEdit(), Qt::Key_Backspace, "\b");
    EXPECT_EQ(combo->Text(), "");
}

// With AutoDropDown, typing opens the list even when the letter matches no item, and the list
// opens armed.
TEST_F(Combo, AutoDropDownOpensOnTyping)
{
    combo->SetItems({"Astra", "Hotbird"});
    combo->AutoDropDown = true;
    Type(*combo, std::string("q"));
    EXPECT_TRUE(combo->Dropped());
    EXPECT_TRUE(List()->Armed);
    // Character 9 is Tab, sent through KeyPress rather than as a key event, and it closes the
    // list.
    char32_t tab = 9;
    combo->KeyPress(tab);
    EXPECT_FALSE(combo->Dropped());
}

// Focus loss (DoExit), application deactivation seen by the list, and CancelMode each close an
// open list.
TEST_F(Combo, ClosesOnFocusLossAndDeactivation)
{
    combo->SetItems({"Astra", "Hotbird"});
    OpenByMouse();
    combo->DoExit();
    EXPECT_FALSE(combo->Dropped());
    OpenByMouse();
    List()->ApplicationDeactivated();
    EXPECT_FALSE(combo->Dropped());
    OpenByMouse();
    combo->CancelMode();
    EXPECT_FALSE(combo->Dropped());
}

TEST_F(Combo, DisplayModes)
{
    // Items of the form name=value. The name list shows the part before '=', and the value and
    // indent lists show the part after it.
    combo->SetItems({"1=Astra", "2=Hotbird"});
    struct Case {
        TItemsDisplayMode mode;
        const char* text;
    } cases[] = {{TItemsDisplayMode::dmDefault, "2=Hotbird"},
                 {TItemsDisplayMode::dmNameList, "2"},
                 {TItemsDisplayMode::dmValueList, "Hotbird"},
                 {TItemsDisplayMode::dmIndentList, "Hotbird"}};
    for (const Case& c : cases) {
        combo->DisplayMode = c.mode;
        combo->SetItemIndex(1);
        EXPECT_EQ(combo->Text(), c.text);
    }
    // Value lists complete on the value.
    combo->DisplayMode = TItemsDisplayMode::dmValueList;
    combo->AutoComplete = true;
    combo->SetItemIndex(-1);
    combo->SetText("");
    Type(*combo, std::string("a"));
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(combo->Text(), "Astra");
}

namespace {

// Leftmost pixel of a row that is darker than mid-grey (the text), or -1.
int FirstInk(const QImage& img, int y0, int y1, int x0, int x1)
{
    // Scans column by column from x0 and, within each column, rows y0 to y1, so the first dark
    // pixel found is the leftmost one.
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (qGray(img.pixel(x, y)) < 128)
                return x;
    return -1;
}

} // namespace

// Each item's name is its indent level. Rows are 16 px tall from y = 2, so row r spans y = 2 + 16r
// to 18 + 16r.
TEST_F(Combo, IndentedListDrawsLevelsTenPixelsApart)
{
    // "999999" tests a huge level and "x" a name that is no number.
    combo->SetItems({"0=Aa", "3=Aa", "999999=Aa", "x=Aa"});
    combo->DisplayMode = TItemsDisplayMode::dmIndentList;
    combo->SetBounds(100, 100, 300, 21);
    OpenByMouse();
    List()->Render();
    const QImage& img = List()->BackBuffer();
    // A level-3 row's text should start 3*10 = 30 px right of a level-0 row's.
    int level0 = FirstInk(img, 2, 18, 3, 280);
    int level3 = FirstInk(img, 18, 34, 3, 280);
    // Level-0 text must start no further left than the 2 px frame plus 2 px.
    ASSERT_GE(level0, 2 + 2);
    EXPECT_EQ(level3 - level0, 30);
    // A level that makes no sense is read as 0 (a broken name) or kept on screen (a huge one).
    EXPECT_EQ(FirstInk(img, 50, 66, 3, 280), level0);
    int huge = FirstInk(img, 34, 50, 3, 280);
    EXPECT_GT(huge, level3);
    EXPECT_LT(huge, 280);
}

// The image index equals the item index, and the list holds one red 8 by 8 image.
TEST_F(Combo, ImagesAreLookedUpWithinTheList)
{
    // At pixel (6, 10), x lies inside the image drawn from 4 to 12. y lies inside it too, since it
    // is centred as 2 + (16 - 8)/2 = 6 to 14. Masking off alpha leaves pure red.
    TCustomImageList images(8, 8);
    TBitmap red;
    red.SetPixelFormat(TPixelFormat::pf24bit);
    red.SetSize(8, 8);
    red.Canvas().FillRect(TRect(0, 0, 8, 8), clRed);
    images.Add(red);
    combo->Images = &images;
    combo->SetItems({"one", "two", "three"});
    combo->SetItemIndex(2);
    OpenByMouse();
    List()->Render();
    const QImage& img = List()->BackBuffer();
    // Row 0 has its picture at x = 2 + 2, centred in the 16 px row.
    EXPECT_EQ(img.pixel(6, 2 + 8) & 0xFFFFFF, 0xFF0000u);
    // Rows 1 and 2 have none: no picture and no fault.
    EXPECT_NE(img.pixel(6, 18 + 8) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(img.pixel(6, 34 + 8) & 0xFFFFFF, 0xFF0000u);
}

// Images reports isNull once the image list it pointed at is destroyed. The list then draws
// without images.
TEST_F(Combo, ForgetsADestroyedImageList)
{
    auto images = std::make_unique<TCustomImageList>(8, 8);
    combo->Images = images.get();
    combo->SetItems({"one"});
    OpenByMouse();
    combo->SetDropped(false);
    images.reset();
    EXPECT_TRUE(combo->Images.isNull());
    OpenByMouse();
    List()->Render();
    EXPECT_FALSE(List()->ShowImages);
}

// Each case sets the option and a distinct drop-down colour. It then checks the OnDrawItem call
// count, whether the row background at (100, 10) has that colour, and whether row 0 has text ink.
TEST_F(Combo, DrawingOptionsDecideWhoDraws)
{
    combo->SetItems(Numbered(3));
    int calls = 0;
    // Counts calls only; the handler itself paints nothing.
    combo->OnDrawItem = [&](QObject*, int, TRect, TCfItemState) { ++calls; };
    struct Case {
        TDrawingOptions options;
        TColor colour;
        QRgb rgb;
        int calls;
        bool filled;
        bool text;
    } cases[] = {{TDrawingOptions::doNormal, clYellow, 0xFFFF00u, 0, true, true},
                 {TDrawingOptions::doBackgroundOnly, clAqua, 0x00FFFFu, 3, true, false},
                 {TDrawingOptions::doCustom, clLime, 0x00FF00u, 3, true, true},
                 {TDrawingOptions::doCustomOnly, clFuchsia, 0xFF00FFu, 3, false, false}};
    for (const Case& c : cases) {
        combo->DrawingOptions = c.options;
        combo->DropDownColor = c.colour;
        OpenByMouse();
        // Reset after opening, so only the three row draws of this Render are counted.
        calls = 0;
        List()->Render();
        EXPECT_EQ(calls, c.calls) << int(c.options);
        const QImage& img = List()->BackBuffer();
        // Custom-only leaves the rows to the handler: nothing of ours is painted there.
        EXPECT_EQ((img.pixel(100, 10) & 0xFFFFFF) == c.rgb, c.filled) << int(c.options);
        // Ink is checked only where the background was painted, because custom-only leaves the
        // rows undefined.
        if (c.filled) {
            EXPECT_EQ(FirstInk(img, 2, 18, 3, 100) >= 0, c.text) << int(c.options);
        }
        combo->SetDropped(false);
    }
}

// After each change, the list's back buffer must match a full paint of the same list into a new
// image, so partial repaints may not leave stale pixels.
TEST_F(Combo, ListPixelsAfterScrollingEqualAFreshPaint)
{
    combo->SetItems(Numbered(30));
    combo->SetItemIndex(4);
    OpenByKeyboard();
    TCfPopupList* list = List();
    list->Render();
    // Paints the list afresh through PaintTo, with the list's own font, into an image the size of
    // the list.
    auto fresh = [&] {
        QImage image(list->size(), QImage::Format_RGB32);
        TCanvas canvas(&image);
        canvas.Font = list->Font;
        list->PaintTo(canvas);
        return image;
    };
    auto check = [&](const char* what) { ASSERT_TRUE(list->BackBuffer() == fresh()) << what; };
    // Steps cover a direct scroll, the wheel, a jump to item 20, an arrow key, and a press and
    // release on the bar's upper arrow.
    list->ScrollBar()->SetPosition(3);
    check("position 3");
    combo->MouseWheel(0, -120, TPoint());
    check("wheel");
    list->SelectIndex(20);
    check("select 20");
    SendKey(combo->NativeEdit(), Qt::Key_Up);
    check("key up");
    list->MouseDown(mbLeft, 0, list->ScrollBar()->Left() + 5, list->ScrollBar()->Top() + 5);
    check("arrow press");
    list->MouseUp(mbLeft, 0, list->ScrollBar()->Left() + 5, list->ScrollBar()->Top() + 5);
    check("arrow release");
    // Thirty items with eight visible give a maximum position of 30 - 8 = 22, the end of the list.
    list->ScrollBar()->SetPosition(22);
    check("end");
}

// Property names match in any letter case. A combo's items read and write as one string with a
// newline between items.
TEST(CfProperties, NamedTextProperties)
{
    TCfComboBox combo;
    combo.SetItems({"Radio", "TV"});
    combo.SetItemIndex(1);
    EXPECT_EQ(GetPropertyByName(&combo, "items").value_or("?"), "Radio\nTV");
    // Replacing the items keeps index 1, so the text follows to the new item "Fernsehen".
    EXPECT_TRUE(SetPropertyByName(&combo, "Items", "Hörfunk\nFernsehen"));
    EXPECT_EQ(combo.Items(), (std::vector<std::string>{"Hörfunk", "Fernsehen"}));
    EXPECT_EQ(combo.Text(), "Fernsehen");
    TCfNumberEdit number;
    // A number edit shows its value, 0.00, followed by the TextAfter suffix.
    EXPECT_TRUE(SetPropertyByName(&number, "TextAfter", " dB"));
    EXPECT_EQ(number.Text(), "0.00 dB");
    TCfCheckBox check;
    EXPECT_TRUE(SetPropertyByName(&check, "Caption", "Zeigen"));
    EXPECT_EQ(check.Caption(), "Zeigen");
    // A check box has no Text property. Reading it gives nullopt, and writing an unknown name
    // returns false.
    EXPECT_EQ(GetPropertyByName(&check, "Text"), std::nullopt);
    EXPECT_FALSE(SetPropertyByName(&check, "Nonsense", "x"));
    TCfEdit edit;
    EXPECT_TRUE(SetPropertyByName(&edit, "TEXT", "abc"));
    EXPECT_EQ(edit.Text(), "abc");
}

// In list style the box has no editable text and shows an arrow cursor. It paints the chosen
// item's text itself.
TEST_F(Combo, ListStyleShowsItsTextAndOpensOnAPress)
{
    combo->SetItems({"Astra", "Hotbird"});
    combo->SetItemIndex(1);
    combo->SetStyle(TDropDownStyle::dsDropDownList);
    EXPECT_FALSE(combo->HasEditableText());
    EXPECT_TRUE(combo->NativeEdit()->isHidden());
    EXPECT_EQ(combo->Text(), "Hotbird");
    combo->MouseMove(0, 1, 8);
    EXPECT_EQ(combo->Cursor(), crArrow);
    combo->Render();
    const QImage& img = combo->BackBuffer();
    TPoint o = combo->ClientOffset();
    // Pixels are probed only left of the drop-down button, in client coordinates offset by
    // ClientOffset.
    int buttonLeft = combo->ClientWidth() - combo->Button()->Width();
    // Unfocused: the edit's own colour behind dark text, left of the button.
    EXPECT_EQ(img.pixel(o.X + buttonLeft - 3, o.Y + 8) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GE(FirstInk(img, o.Y, o.Y + combo->ClientHeight(), o.X, o.X + buttonLeft), o.X + 2);
    // A press anywhere on the text opens the list and shows the button down.
    combo->MouseDown(mbLeft, 0, 20, 8);
    EXPECT_TRUE(combo->Dropped());
    EXPECT_TRUE(combo->Button()->Down);
    EXPECT_FALSE(List()->Armed);
    EXPECT_EQ(List()->SelectedIndex(), 1);
    // Back to the edit style: the text is editable again.
    combo->SetDropped(false);
    combo->SetStyle(TDropDownStyle::dsDropDown);
    EXPECT_FALSE(combo->NativeEdit()->isHidden());
    EXPECT_FALSE(combo->ReadOnly());
}

// The manual clock is a 64-bit millisecond count, and NowMs is subtracted so the test reaches 50
// ms before 2^32 whatever the start.
TEST_F(Combo, TypeAheadTimingUsesA64BitClock)
{
    combo->SetItems({"Astra", "Abs", "Badr"});
    combo->AutoComplete = true;
    combo->SetStyle(TDropDownStyle::dsDropDownList);
    auto type = [&](char c) { SendKey(combo.get(), QtKeyForChar(char32_t(c)), QString(QChar(c))); };
    // Just before a 32-bit tick counter would wrap, and across it.
    clock.Advance((uint64_t(1) << 32) - 50 - clock.NowMs());
    // The 100 ms gap spans 2^32 and is below the pause, so "ab" picks "Abs".
    type('a');
    clock.Advance(100);
    type('b');
    EXPECT_EQ(combo->ItemIndex(), 1);
    // A gap of 2^31 ms must still count as a pause, so 'b' alone picks "Badr" at index 2.
    clock.Advance(uint64_t(1) << 31);
    type('b');
    EXPECT_EQ(combo->ItemIndex(), 2);
}

// Needs a real shown window, because the focus highlight depends on actual keyboard focus.
TEST(CfComboFocus, ListStyleHighlightsWhileFocusedAndClosesOnLeaving)
{
    QWidget window;
    window.resize(300, 100);
    auto* combo = new TCfComboBox(&window);
    auto* other = new TCfEdit(&window);
    combo->SetBounds(0, 0, 150, 21);
    other->SetBounds(0, 40, 120, 21);
    combo->SetItems({"Astra", "Hotbird"});
    combo->SetStyle(TDropDownStyle::dsDropDownList);
    combo->SetItemIndex(0);
    other->SetFocus();
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    // Some platforms will not activate a test window, and without that no focus check can pass, so
    // the test is skipped.
    if (!window.isActiveWindow())
        GTEST_SKIP() << "the platform gives no window the focus";
    combo->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(combo->Focused());
    auto backgroundAt = [&](int x, int y) {
        combo->Render();
        TPoint o = combo->ClientOffset();
        return combo->BackBuffer().pixel(o.X + x, o.Y + y) & 0xFFFFFF;
    };
    // Converts the system highlight colour into a QRgb with red in bits 16 to 23, to compare it
    // with back-buffer pixels masked to 24 bits.
    TColor hl = ColorToRGB(clHighlight);
    QRgb highlight = QRgb((GetRValue(hl) << 16) | (GetGValue(hl) << 8) | GetBValue(hl));
    // Probing 4 px left of the button stays on the text background.
    int right = combo->ClientWidth() - combo->Button()->Width();
    EXPECT_EQ(backgroundAt(right - 4, 8), highlight);
    // In a grid the cell keeps the edit's own colour.
    combo->Embedded = true;
    EXPECT_EQ(backgroundAt(right - 4, 8), 0xFFFFFFu);
    combo->Embedded = false;
    // Opening and then leaving the box closes the list.
    SendKey(combo, Qt::Key_Down, QString(), Qt::AltModifier);
    EXPECT_TRUE(combo->Dropped());
    // Moving focus to the other edit closes the list, and the background returns to white.
    other->SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(combo->Dropped());
    EXPECT_EQ(backgroundAt(right - 4, 8), 0xFFFFFFu);
}

namespace {

// A host (as a grid would be) that records the keys its editor passes on.
struct KeyHost : QWidget {
    // Key codes the host received, in order.
    std::vector<int> keys;
    // Reached only by keys the child editor passes on, since it is the parent of the editors.
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

} // namespace

// Embedded editors hand navigation keys to their parent instead of acting on them.
TEST(CfInplaceKeys, EmbeddedEditorsPassNavigationKeysToTheirHost)
{
    KeyHost host;
    auto* combo = new TCfComboBox(&host);
    combo->SetItems({"Astra", "Hotbird"});
    combo->SetItemIndex(0);
    // Embedded, Down and Return leave the index at 0 and reach the host in the order sent.
    combo->Embedded = true;
    SendKey(combo->NativeEdit(), Qt::Key_Down);
    SendKey(combo->NativeEdit(), Qt::Key_Return, "\r");
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(host.keys, (std::vector<int>{Qt::Key_Down, Qt::Key_Return}));

    host.keys.clear();
    // An embedded spin edit passes Up on and keeps its value 0.
    auto* spin = new TCfSpinEdit(&host);
    spin->Embedded = true;
    SendKey(spin->NativeEdit(), Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 0);
    EXPECT_EQ(host.keys, (std::vector<int>{Qt::Key_Up}));

    host.keys.clear();
    // This edit is not embedded. Left only moves its caret, but Escape still reaches the host.
    auto* edit = new TCfEdit(&host);
    edit->SetText("abc");
    SendKey(edit->NativeEdit(), Qt::Key_Left);  // the caret moves; the host hears nothing
    SendKey(edit->NativeEdit(), Qt::Key_Escape, "\x1b");
    EXPECT_EQ(host.keys, (std::vector<int>{Qt::Key_Escape}));
}

namespace {

// First and last client rows found to hold ink; -1 when none.
struct InkRows {
    int top = -1, bottom = -1;
};

// Rows holding dark (unfocused) or light-on-highlight (focused) text ink in
// the columns x0..x1 of the client area.
InkRows TextInk(const QImage& img, TPoint o, int x0, int x1, int height, bool onHighlight)
{
    InkRows r;
    // Each row stops at its first ink pixel. top keeps the first row with ink and bottom the
    // latest.
    for (int y = 0; y < height; ++y)
        for (int x = x0; x < x1; ++x) {
            QRgb p = img.pixel(o.X + x, o.Y + y);
            // On the highlight, text is near white, so ink means all three channels above 200.
            // Otherwise it means grey below 128.
            bool ink = onHighlight ? (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) : qGray(p) < 128;
            if (ink) {
                if (r.top < 0)
                    r.top = y;
                r.bottom = y;
                break;
            }
        }
    return r;
}

} // namespace

// The list-style text must be centred vertically in the 21 px client area, both unfocused and
// focused on the highlight.
TEST(CfComboFocus, ListStyleTextIsCentredAndClearOfTheFocusRectangle)
{
    QWidget window;
    window.resize(300, 100);
    auto* combo = new TCfComboBox(&window);
    combo->SetBounds(0, 0, 150, 25);
    combo->SetItems({"Hotbird"});
    combo->SetStyle(TDropDownStyle::dsDropDownList);
    combo->SetItemIndex(0);
    auto* other = new TCfEdit(&window);
    other->SetBounds(0, 40, 120, 21);
    other->SetFocus();
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    // Where the same text's ink lies in a line drawn at the top of a canvas:
    // the field's line must start (21 - line height) / 2 rows down.
    QImage probe(100, 40, QImage::Format_RGB32);
    // A white probe canvas with the box's font shows where the text's ink falls inside its line
    // when drawn at y = 0.
    probe.fill(Qt::white);
    TCanvas pc(&probe);
    pc.Font = combo->Font;
    pc.Brush.Style = bsClear;
    pc.TextOut(0, 0, "Hotbird");
    int lineHeight = pc.TextHeight("Hotbird");
    InkRows atTop = TextInk(probe, TPoint(0, 0), 0, 100, 40, false);
    ASSERT_GE(atTop.top, 0);
    const int clientHeight = 21;  // 25 less the 2 px edge at top and bottom
    ASSERT_EQ(combo->ClientHeight(), clientHeight);
    // For example, a 13 px line gives (21 - 13)/2 = 4 rows of offset.
    int lineTop = (clientHeight - lineHeight) / 2;
    int textRight = combo->ClientWidth() - combo->Button()->Width();

    combo->Render();
    // The unfocused check runs before the focus skip, so it holds even where no window can be
    // focused.
    InkRows unfocused = TextInk(combo->BackBuffer(), combo->ClientOffset(), 2, textRight - 2, clientHeight, false);
    EXPECT_EQ(unfocused.top, lineTop + atTop.top);
    EXPECT_EQ(unfocused.bottom, lineTop + atTop.bottom);

    // Focus is needed only for the highlighted half.
    if (!window.isActiveWindow())
        GTEST_SKIP() << "the platform gives no window the focus";
    combo->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(combo->Focused());
    combo->Render();
    // White text on the highlight, the dotted frame on rows 0 and 20 excluded.
    InkRows focused = TextInk(combo->BackBuffer(), combo->ClientOffset(), 2, textRight - 2, clientHeight, true);
    EXPECT_EQ(focused.top, lineTop + atTop.top);
    EXPECT_EQ(focused.bottom, lineTop + atTop.bottom);
    // Ink must keep off row 0 and row 20, where the dotted focus frame lies: top above 1 and
    // bottom below 19.
    EXPECT_GT(focused.top, 1);
    EXPECT_LT(focused.bottom, clientHeight - 2);
}
