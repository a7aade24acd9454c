// The cell plays under the mouse: which clicks and keys reach them, the hot
// and pressed looks of a check box, and cell clicks of each button.

#include "GridInputFixture.h"
#include "grid/CfColumnDisplays.h"
#include "platform/Color.h"
#include "platform/Themes.h"

using namespace cf;

namespace {

// Visual styles that paint a check box in one flat colour per state, so a
// pixel tells which state the grid asked for.
struct FlatTheme : TThemeServices {
  bool Available() const override { return true; }
  bool Active() const override { return true; }
  bool DrawPart(TCanvas& canvas, const TRect& r, const std::string& cls, int part, int state) override {
    if (cls != "Button" || part != 3) return false;
    canvas.FillRect(r, StateColour(state));
    return true;
  }
  static TColor StateColour(int state) { return RGB(10 * state, 200 - 10 * state, 77); }
};

struct Plays : GridInput {
  TCfCheckBoxColumn* Check = nullptr;

  // A text column of 100 and a check-box column of 40, three rows.
  void Build(bool editing = false) {
    Grid->SetOptions(goHeader | goSelectFullRow);
    Columns({100});
    Check = Grid->Columns().Add<TCfCheckBoxColumn>();
    Check->SetWidth(40);
    if (editing) Check->SetOptions(Check->Options() | coEditing);
    NumberedRows(3);
  }
  TPoint BoxCentre(int row, bool themed) {
    const TRect box = TCheckBoxColumnDisplay::BoxRect(*Check, Grid->CellRect(1, row), themed);
    return TPoint((box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
  }
  // What the window shows at a client point after the pending repaints.
  TColor Shown(TPoint p) {
    QApplication::processEvents();
    Grid->Render();
    const TPoint o = Grid->ClientOffset();
    return FromPixel(ReadPixel(Grid->BackBuffer(), o.X + p.X, o.Y + p.Y));
  }
};

}  // namespace

TEST_F(Plays, ACheckBoxTakesClicksAndSpaceWithoutTheEditingOption) {
  // The check-box column's own capabilities hand it the clicks and keys;
  // coEditing is not needed for them.
  Build(false);
  const TPoint p = BoxCentre(1, false);
  ClickAt(p.X, p.Y);
  EXPECT_TRUE(Grid->Cell(1, 1).AsBoolean());
  Grid->SelectCell(1, 2);
  Type(" ");
  EXPECT_TRUE(Grid->Cell(1, 2).AsBoolean());
  // A click beside the box, in the same cell, leaves the value.
  const TRect cell = Grid->CellRect(1, 0);
  ClickAt(cell.Right - 3, (cell.Top + cell.Bottom) / 2);
  EXPECT_FALSE(Grid->Cell(1, 0).AsBoolean());
}

TEST_F(Plays, CellClickForTheLeftAndTheRightButtonNotTheMiddle) {
  Build(false);
  std::vector<std::string> clicks;
  Grid->OnCellClick = [&](QObject*, int c, int r) { clicks.push_back(std::to_string(c) + "," + std::to_string(r)); };
  struct Case {
    Qt::MouseButton button;
    bool clicks;
  };
  for (const Case& c : {Case{Qt::LeftButton, true}, Case{Qt::RightButton, true}, Case{Qt::MiddleButton, false}}) {
    clicks.clear();
    const TPoint p = CellCentre(0, 2);
    Mouse(QEvent::MouseButtonPress, p.X, p.Y, c.button, c.button);
    Release(p.X, p.Y, c.button);
    EXPECT_EQ(clicks, c.clicks ? std::vector<std::string>{"0,2"} : std::vector<std::string>{}) << int(c.button);
  }
  // Pressed on one cell and released on another is no click.
  clicks.clear();
  const TPoint from = CellCentre(0, 0), to = CellCentre(0, 1);
  Mouse(QEvent::MouseButtonPress, from.X, from.Y, Qt::RightButton, Qt::RightButton);
  Release(to.X, to.Y, Qt::RightButton);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(Plays, ThemedCheckBoxIsHotUnderTheMouseAndPressedWhileHeld) {
  FlatTheme theme;
  SetThemeServices(&theme);
  Build(false);
  Grid->Cell(1, 2).SetAsBoolean(true);
  const TPoint box = BoxCentre(1, true), ticked = BoxCentre(2, true);
  const TColor normal = FlatTheme::StateColour(1), hot = FlatTheme::StateColour(2);
  EXPECT_EQ(Shown(box), normal);
  Move(box.X, box.Y, Qt::NoButton);
  EXPECT_EQ(Shown(box), hot) << "mouse over the box";
  // Beside the box but in the same cell: not hot.
  const TRect cell = Grid->CellRect(1, 1);
  Move(cell.Right - 2, box.Y, Qt::NoButton);
  EXPECT_EQ(Shown(box), normal) << "beside the box";
  // Over a ticked box the hot state is the checked one.
  Move(ticked.X, ticked.Y, Qt::NoButton);
  EXPECT_EQ(Shown(ticked), FlatTheme::StateColour(6)) << "hot and ticked";
  EXPECT_EQ(Shown(box), normal) << "the row left behind";
  // Pressed: the click flips the value; the box stays pressed while held.
  Move(box.X, box.Y, Qt::NoButton);
  Press(box.X, box.Y);
  EXPECT_EQ(Shown(box), FlatTheme::StateColour(7)) << "pressed, now ticked";
  Move(cell.Right - 2, box.Y, Qt::LeftButton);
  EXPECT_EQ(Shown(box), FlatTheme::StateColour(5)) << "held but moved off the box";
  Move(box.X, box.Y, Qt::LeftButton);
  EXPECT_EQ(Shown(box), FlatTheme::StateColour(7)) << "back over it, still held";
  Release(box.X, box.Y);
  EXPECT_EQ(Shown(box), FlatTheme::StateColour(6)) << "released: hot again";
  // The mouse leaving the grid takes the hot look away.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Grid, &leave);
  EXPECT_EQ(Shown(box), FlatTheme::StateColour(5)) << "left the grid";
  SetThemeServices(nullptr);
}

TEST_F(Plays, ClassicCheckBoxIsFilledWithTheButtonFaceWhilePressed) {
  Build(false);
  const TPoint box = BoxCentre(0, false);
  // A point inside the box that the tick does not cross.
  const TPoint inside(box.X - 3, box.Y + 4);
  EXPECT_EQ(Shown(inside), ColorToRGB(clWindow));
  Press(box.X, box.Y);
  EXPECT_EQ(Shown(inside), ColorToRGB(clBtnFace)) << "held";
  Release(box.X, box.Y);
  EXPECT_EQ(Shown(inside), ColorToRGB(clWindow)) << "released";
  EXPECT_TRUE(Grid->Cell(1, 0).AsBoolean());
}
