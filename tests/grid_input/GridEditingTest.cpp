// The editing cycle with its events, for cells and the input line.

#include "GridInputFixture.h"

using namespace cf;

namespace {

// The fixture has an editable text column and an editable number column, with four rows
// "name0".."name3" / "0".."30" and row 1 selected. LogEditing records the editing events into Log.
// The tests skip when no focus is given, because the keys are sent to the focused widget.
struct Editing : GridInput {
  void SetUp() override {
    GridInput::SetUp();
    if (!HasFocus()) GTEST_SKIP() << "the platform gives no window the focus";
    Grid->SetOptions(goHeader | goGrid | goSelectFullRow);
    auto* text = Grid->Columns().Add<TCfTextColumn>();
    text->SetWidth(120);
    text->SetOptions(text->Options() | coEditing);
    auto* number = Grid->Columns().Add<TCfNumberColumn>();
    number->SetWidth(80);
    number->SetOptions(number->Options() | coEditing);
    // Signs are allowed so that a lone "-" can be typed into a number cell, as the refused-edit
    // test needs.
    number->SetEditOptions(eoAllowFloat | eoAllowSigns);
    for (int i = 0; i < 4; ++i) {
      const int r = Grid->AddRow();
      Grid->SetCells(0, r, "name" + std::to_string(r));
      Grid->SetCells(1, r, std::to_string(10 * r));
    }
    Grid->SetSelectedRow(1);
    LogEditing();
  }
  // Can be null until the grid has opened an editor, which is why the tests assert on it before
  // using it.
  TCfCustomEdit* Editor() { return Grid->InplaceEditor(); }
};

}  // namespace

TEST_F(Editing, EnterAppliesTheEditAndRaisesTheEventsInOrder) {
  // Opens the editor on column 0, row 1. As the next check shows, it holds the cell's current
  // text.
  Grid->EditCell(0, 1, std::string());
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->Text(), "name1");
  EXPECT_TRUE(Editor()->isVisible());
  // The typed text is added after "name1", which gives "name1X".
  Type("X");
  KeyVK(VK_RETURN);
  EXPECT_EQ(Grid->Cells(0, 1), "name1X");
  EXPECT_FALSE(Grid->CellEditing());
  EXPECT_TRUE(Grid->Focused());
  // Filling the editor with the cell's own text is no edit.
  EXPECT_EQ(Log, (std::vector<std::string>{"before 0,1", "edit 0,1 name1X", "accept 0,1 name1X",
                                           "after 0,1 name1X", "exit"}));
}

TEST_F(Editing, KeysThatCloseOrKeepTheEditor) {
  struct Case {
    const char* name;
    TGridOptions extra;
    bool multiLine;
    uint16_t key;
    TShiftState shift;
    bool stillOpen;
    std::string editorText;  // when still open
    std::string cell;
  };
  // Each case types "X" after "name1" and then presses one key. Cases that leave the editor open
  // check its text. The cell is checked after EndEditing, which leaves the cell as "name1" instead
  // of applying "name1X".
  const Case cases[] = {
      {"enter applies", 0, false, VK_RETURN, 0, false, "", "name1X"},
      {"ctrl+enter keeps it open", 0, false, VK_RETURN, ssCtrl, true, "name1X", "name1"},
      {"enter in a multi-line column keeps it open", 0, true, VK_RETURN, 0, true, "name1X", "name1"},
      {"esc closes without applying", 0, false, VK_ESCAPE, 0, false, "", "name1"},
      {"esc with goEscClearEdit empties the editor", goEscClearEdit, false, VK_ESCAPE, 0, true, "", "name1"},
  };
  // The cell text and the focus are reset at the end of each pass, so no case sees the edit or the
  // focus left by the one before it.
  for (const Case& c : cases) {
    Grid->SetOptions(goHeader | goGrid | goSelectFullRow | c.extra);
    static_cast<TCfTextColumn*>(Grid->Columns().Item(0))->SetMultiLine(c.multiLine);
    Grid->EditCell(0, 1, std::string());
    Type("X");
    KeyVK(c.key, c.shift);
    EXPECT_EQ(Grid->CellEditing(), c.stillOpen) << c.name;
    if (c.stillOpen && Editor()) {
      EXPECT_EQ(Editor()->Text(), c.editorText) << c.name;
    }
    Grid->EndEditing();
    EXPECT_EQ(Grid->Cells(0, 1), c.cell) << c.name;
    Grid->SetCells(0, 1, "name1");
    Grid->SetFocus();
  }
}

TEST_F(Editing, TabAppliesClosesAndMovesToTheNextColumn) {
  Grid->SetWantTabs(true);
  Grid->EditCell(0, 1, std::string());
  Type("Y");
  KeyVK(VK_TAB);
  EXPECT_EQ(Grid->Cells(0, 1), "name1Y");
  EXPECT_FALSE(Grid->CellEditing());
  EXPECT_EQ(Grid->SelectedColumn(), 1);
}

// Row 2 of the number column holds "20". A lone "-" passes the sign option but does not convert,
// so the accept event fires without an "after" event and the cell keeps "20".
TEST_F(Editing, TextANumberCellCannotTakeLeavesItAsARefusedEditWould) {
  Grid->EditCell(1, 2, std::string());
  ASSERT_NE(Editor(), nullptr);
  Editor()->SetText("-");
  // Cleared so that only the events caused by Enter are compared.
  Log.clear();
  KeyVK(VK_RETURN);  // must not raise out of the key handler
  EXPECT_FALSE(Grid->CellEditing());
  EXPECT_EQ(Grid->Cells(1, 2), "20");
  EXPECT_EQ(Log, (std::vector<std::string>{"accept 1,2 -", "exit"}));
  // The same through losing the focus.
  Grid->EditCell(1, 2, std::string());
  Editor()->SetText("-");
  // Other is a second widget. processEvents delivers the focus change that makes the grid end the
  // edit.
  Other->SetFocus();
  QApplication::processEvents();
  EXPECT_FALSE(Grid->CellEditing());
  EXPECT_EQ(Grid->Cells(1, 2), "20");
}

TEST_F(Editing, RefusalsLeaveTheCellAlone) {
  // Three refusals in turn, each handler cleared before the next. A refused OnBeforeEdit keeps the
  // editor shut. A refused OnEditAccept closes it without storing "name1Z". A read-only grid does
  // not open even for a typed key.
  Grid->OnBeforeEdit = [](QObject*, int, int, bool& accept) { accept = false; };
  Grid->EditCell(0, 1, std::string());
  EXPECT_FALSE(Grid->CellEditing());
  Grid->OnBeforeEdit = nullptr;
  Grid->OnEditAccept = [](QObject*, int, int, const std::string&, bool& accept) { accept = false; };
  Grid->EditCell(0, 1, std::string());
  Type("Z");
  KeyVK(VK_RETURN);
  EXPECT_FALSE(Grid->CellEditing());
  EXPECT_EQ(Grid->Cells(0, 1), "name1");
  Grid->OnEditAccept = nullptr;
  Grid->SetReadOnly(true);
  Grid->EditCell(0, 1, std::string());
  Type("Q");
  EXPECT_FALSE(Grid->CellEditing());
}

// With no editor open, a typed character starts an edit on column 0 of the selected row. The
// character replaces the cell's text, and only the before and edit events are raised until Enter.
TEST_F(Editing, ATypedCharacterOpensTheEditorWithIt) {
  Type("W");
  ASSERT_TRUE(Grid->CellEditing());
  EXPECT_EQ(Editor()->Text(), "W");
  EXPECT_EQ(Log, (std::vector<std::string>{"before 0,1", "edit 0,1 W"}));
  Type("v");
  KeyVK(VK_RETURN);
  EXPECT_EQ(Grid->Cells(0, 1), "Wv");
}

TEST_F(Editing, TheEditorSitsInsideItsCellAndHidesAboveTheBody) {
  Grid->EditCell(0, 1, std::string());
  const TRect cell = Grid->CellRect(0, 1);
  // One pixel in on every side, the grid line on the right left free.
  EXPECT_EQ(Editor()->BoundsRect(), TRect(cell.Left + 1, cell.Top + 1, cell.Right - 2, cell.Bottom - 1));
  Grid->EndEditing();
  // Thirty extra rows make the body taller than the page, so that the vertical scroll bar can
  // move.
  for (int i = 0; i < 30; ++i) Grid->SetCells(0, Grid->AddRow(), "more");
  Grid->EditCell(0, 1, std::string());
  Grid->VertScrollBar()->SetPosition(5);  // the edited row leaves the page upwards
  EXPECT_FALSE(Grid->CellEditing());  // a scroll closes the editor
}

TEST_F(Editing, ClickingTheCellOpensTheEditorOnTheSecondClickOnly) {
  // With goSecondClickEdit, the first click only selects the row. A second click on the already
  // selected cell opens the editor.
  Grid->SetOptions(goHeader | goGrid | goSelectFullRow | goSecondClickEdit);
  ClickCell(0, 2);
  EXPECT_EQ(Grid->SelectedRow(), 2);
  EXPECT_FALSE(Grid->CellEditing());
  ClickCell(0, 2);
  EXPECT_TRUE(Grid->CellEditing());
  EXPECT_EQ(Grid->EditRow(), 2);
}

// "x1" does not convert for the number column, so AcceptInput adds no row and keeps both input
// values. Each attempt logs "input accept", and "input added" follows only the one that succeeds,
// after which the input values are cleared.
TEST_F(Editing, TheInputLineBecomesARowOnlyWhenEveryValueConverts) {
  Grid->SetOptions(goHeader | goGrid | goSelectFullRow | goInput);
  const int before = Grid->RowCount();
  Grid->Columns().Item(0)->SetInputValue("new");
  Grid->Columns().Item(1)->SetInputValue("x1");
  Log.clear();
  Grid->AcceptInput();
  EXPECT_EQ(Grid->RowCount(), before);
  EXPECT_EQ(Grid->Columns().Item(0)->InputValue(), "new");
  EXPECT_EQ(Grid->Columns().Item(1)->InputValue(), "x1");
  Grid->Columns().Item(1)->SetInputValue("42");
  Grid->AcceptInput();
  ASSERT_EQ(Grid->RowCount(), before + 1);
  EXPECT_EQ(Grid->Cells(0, before), "new");
  EXPECT_EQ(Grid->Cells(1, before), "42");
  EXPECT_EQ(Grid->Columns().Item(0)->InputValue(), "");
  EXPECT_EQ(Log, (std::vector<std::string>{"input accept", "input accept", "input added"}));
}

TEST_F(Editing, TypingOnTheInputLineAndEnterAddsARow) {
  Grid->SetOptions(goHeader | goGrid | goSelectFullRow | goInput);
  Grid->SetSelectedRow(0);
  // The input line sits above row 0, so Up from the first row selects it.
  KeyVK(VK_UP);  // from the first row up into the input line
  ASSERT_TRUE(Grid->InputLineSelected());
  Type("Sat.1");
  ASSERT_TRUE(Grid->InputEditing());
  const int before = Grid->RowCount();
  KeyVK(VK_RETURN);
  ASSERT_EQ(Grid->RowCount(), before + 1);
  EXPECT_EQ(Grid->Cells(0, before), "Sat.1");
  EXPECT_TRUE(Grid->InputEditing());  // the editor stays for the next row
  EXPECT_EQ(Editor()->Text(), "");
}

TEST_F(Editing, EnterOnTheInputLineAlwaysModeAddsARowWithoutAnEditor) {
  Grid->SetOptions(goHeader | goGrid | goSelectFullRow | goInput);
  Grid->SetWantReturns(true);
  // With imAllways and WantReturns set, Enter on the selected input line adds a row even though no
  // editor was opened.
  Grid->SetInputEnterMode(imAllways);
  Grid->SetSelectedRow(0);
  KeyVK(VK_UP);
  ASSERT_TRUE(Grid->InputLineSelected());
  ASSERT_FALSE(Grid->InputEditing());
  const int before = Grid->RowCount();
  KeyVK(VK_RETURN);
  EXPECT_EQ(Grid->RowCount(), before + 1);
}

TEST_F(Editing, TheInputLineTakesTheRowsMarkAndLeavingItClosesItsEditor) {
  Grid->SetOptions(goHeader | goGrid | goSelectFullRow | goInput | goIndicator);
  Grid->SetSelectedRow(2);
  ASSERT_TRUE(Grid->Selected(2));
  // A click on the input line: the current row is no longer marked.
  const TRect input = Grid->GetInputCellRect(0);
  ClickAt((input.Left + input.Right) / 2, (input.Top + input.Bottom) / 2);
  ASSERT_TRUE(Grid->InputLineSelected());
  ASSERT_TRUE(Grid->InputEditing());
  EXPECT_FALSE(Grid->Selected(2));
  Type("half");
  // A click on the indicator beside row 1 selects that row and so leaves
  // the input line: its editor goes with it.
  const TRect row = Grid->CellRect(0, 1);
  // x = 5 falls in the indicator column, left of the first cell.
  ClickAt(5, (row.Top + row.Bottom) / 2);
  EXPECT_EQ(Grid->SelectedRow(), 1);
  EXPECT_FALSE(Grid->InputLineSelected());
  EXPECT_FALSE(Grid->InputEditing());
  // The column keeps its editor object after leaving the input line and only hides it.
  ASSERT_NE(Grid->Columns().Item(0)->Editor(), nullptr);
  EXPECT_FALSE(Grid->Columns().Item(0)->Editor()->isVisible());
  EXPECT_TRUE(Grid->Selected(1));
}
