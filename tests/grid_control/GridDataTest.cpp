// The data side: cells, rows, defaults and footer values.

#include <functional>

#include <QApplication>

#include "GridControlFixture.h"
#include "grid/CfCell.h"

using namespace cf;

// Each read and write inside the 2 x 2 grid works through both Cells and Cell. Each case then
// steps one place past an edge (row 2 or column 2, where valid indexes are 0 and 1) or below zero.
// Both the read and the write must throw ECellOutOfBounds, and the read's message must name the
// column first, then the row.
TEST(GridData, CellsOutsideTheGridRaise) {
  GridHarness h;
  h.AddTextColumns({60, 60});
  h.AddRows(2);
  h.Grid->SetCells(1, 1, "abc");
  EXPECT_EQ(h.Grid->Cells(1, 1), "abc");
  EXPECT_EQ(h.Grid->Cell(1, 1).AsString(), "abc");
  struct Case {
    int col, row;
    const char* message;
  };
  for (const Case& c : {Case{0, 2, "Cell out of bounds (0, 2)"}, Case{2, 0, "Cell out of bounds (2, 0)"},
                        Case{-1, 0, "Cell out of bounds (-1, 0)"}, Case{0, -1, "Cell out of bounds (0, -1)"}}) {
    try {
      h.Grid->Cells(c.col, c.row);
      // This line is reached only when the read did not throw, so the failure names the case that
      // got through.
      ADD_FAILURE() << c.message;
    } catch (const ECellOutOfBounds& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_THROW(h.Grid->SetCells(c.col, c.row, "x"), ECellOutOfBounds);
  }
}

TEST(GridData, AddRowReturnsTheLastRowAndTellsOnce) {
  GridHarness h;
  h.AddTextColumns({60});
  std::vector<std::pair<int, int>> changes;
  h.Grid->OnDataChange = [&](QObject*, int type, int index) { changes.push_back({type, index}); };
  // With no rows yet, adding zero rows gives -1. The check on changes below shows it raises no
  // OnDataChange either.
  EXPECT_EQ(h.Grid->AddRow(0), -1);
  EXPECT_EQ(h.Grid->AddRow(3), 2);
  // Three rows added in one call raise a single notice, type 1 with index 2 (the last new row),
  // not one notice per row.
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 2}}));
  // Adding zero rows to a grid that already has rows returns the existing last index, 2, and adds
  // nothing.
  EXPECT_EQ(h.Grid->AddRow(0), 2);
  EXPECT_EQ(h.Grid->RowCount(), 3);
}

TEST(GridData, DefaultValuesFillNewRows) {
  GridHarness h;
  auto* number = h.Grid->Columns().Add<TCfNumberColumn>();
  number->SetDefaultValue("0");
  auto* check = h.Grid->Columns().Add<TCfCheckBoxColumn>();
  check->SetDefaultValue("False");
  auto* text = h.Grid->Columns().Add<TCfTextColumn>();
  text->SetDefaultValue("new");
  // Defaults are written only with goUseDefaultValues set. Each default text is read back through
  // its column kind: "0" as integer 0, "False" as boolean false.
  h.Grid->SetOptions(goHeader | goUseDefaultValues);
  h.Grid->AddRow(2);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(h.Grid->Cell(0, r).AsInteger(), 0);
    EXPECT_FALSE(h.Grid->Cell(1, r).AsBoolean());
    EXPECT_EQ(h.Grid->Cells(2, r), "new");
  }
}

// The number column cannot convert "twelve", so AddRow(3) must throw EConvertError having done
// nothing: no rows, no OnDataChange and LastAddedRow still -1.
TEST(GridData, ABadDefaultValueRaisesBeforeAnyRowIsAdded) {
  GridHarness h;
  h.Grid->Columns().Add<TCfTextColumn>()->SetDefaultValue("fine");
  h.Grid->Columns().Add<TCfNumberColumn>()->SetDefaultValue("twelve");
  h.Grid->SetOptions(goHeader | goUseDefaultValues);
  int changes = 0;
  h.Grid->OnDataChange = [&](QObject*, int, int) { ++changes; };
  EXPECT_THROW(h.Grid->AddRow(3), EConvertError);
  EXPECT_EQ(h.Grid->RowCount(), 0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(h.Grid->LastAddedRow(), -1);
}

TEST(GridData, ClearRowsResetsTheSelectionAndTop) {
  GridHarness h;
  h.AddTextColumns({60});
  h.AddRows(50);
  // The scroll bar is sized for the 50 rows first, so position 20 lies inside its range. ClearRows
  // must then bring the selection back to row -1, column 0 and put the top row and the scroll
  // position at 0.
  h.Grid->UpdateVertScrollBar();
  h.Grid->SelectCell(0, 30);
  h.Grid->VertScrollBar()->SetPosition(20);
  h.Grid->ClearRows();
  EXPECT_EQ(h.Grid->RowCount(), 0);
  EXPECT_EQ(h.Grid->SelectedRow(), -1);
  EXPECT_EQ(h.Grid->SelectedColumn(), 0);
  EXPECT_EQ(h.Grid->FirstRow(), 0);
  EXPECT_EQ(h.Grid->VertScrollBar()->Position(), 0);
}

// Hiding rows 0 and 5 of six makes rows 1 and 4 the first and last shown, with 4 rows shown.
// Showing row 0 again makes it first while row 5 stays hidden.
TEST(GridData, RowBookkeepingFollowsVisibility) {
  GridHarness h;
  h.AddTextColumns({60});
  h.AddRows(6);
  EXPECT_EQ(h.Grid->GetFirstRow(), 0);
  EXPECT_EQ(h.Grid->GetLastRow(), 5);
  h.Grid->SetRowVisible(0, false);
  h.Grid->SetRowVisible(5, false);
  EXPECT_EQ(h.Grid->GetFirstRow(), 1);
  EXPECT_EQ(h.Grid->GetLastRow(), 4);
  EXPECT_EQ(h.Grid->ShownRowCount(), 4);
  h.Grid->SetRowVisible(0, true);
  EXPECT_EQ(h.Grid->GetFirstRow(), 0);
  EXPECT_FALSE(h.Grid->RowVisible(5));
}

TEST(GridData, SelectRangeNeedsAnOrderedValidRange) {
  GridHarness h;
  h.AddTextColumns({60});
  h.AddRows(6);
  // Both calls must be ignored. (4, 2) has its ends reversed, and (2, 6) reaches row 6 of a grid
  // whose rows run 0 to 5.
  h.Grid->SelectRange(4, 2, true);
  h.Grid->SelectRange(2, 6, true);
  EXPECT_EQ(h.Grid->SelectedCount(), 0);
  // Both ends count: rows 1, 2 and 3 make 3 selected, and row 4 stays out.
  h.Grid->SelectRange(1, 3, true);
  EXPECT_EQ(h.Grid->SelectedCount(), 3);
  EXPECT_TRUE(h.Grid->Selected(1) && h.Grid->Selected(3) && !h.Grid->Selected(4));
}

TEST(GridData, CellChangesRepaintAndTell) {
  GridHarness h;
  h.AddTextColumns({60, 60});
  h.AddRows(2);
  std::vector<std::pair<int, int>> changes;
  // The handler receives the column, then the row. A write through Cell().SetAsString and one
  // through SetCells must each raise one notice, in call order.
  h.Grid->OnChange = [&](QObject*, int c, int r) { changes.push_back({c, r}); };
  h.Grid->Cell(1, 0).SetAsString("a");
  h.Grid->SetCells(0, 1, "b");
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}}));
}

// ---- footer ------------------------------------------------------------------------

namespace {
// Column 0 holds numbers and column 1 texts, with header and footer shown. One row is added per
// number. The loop steps the text iterator along with the number one, so texts needs at least as
// many entries as numbers.
struct FooterGrid : GridHarness {
  TCfCustomColumn* Numbers;
  TCfCustomColumn* Texts;
  FooterGrid(std::initializer_list<double> numbers, std::initializer_list<const char*> texts) {
    Numbers = Grid->Columns().Add<TCfNumberColumn>();
    Texts = Grid->Columns().Add<TCfTextColumn>();
    Grid->SetOptions(goHeader | goFooter);
    auto n = numbers.begin();
    auto t = texts.begin();
    for (; n != numbers.end(); ++n, ++t) {
      const int r = Grid->AddRow();
      Grid->Cell(0, r).SetAsFloat(*n);
      Grid->SetCells(1, r, *t);
    }
  }
};
}  // namespace

TEST(GridFooter, FormulasOverAllOrDisplayedRows) {
  struct Case {
    TFormulaKind kind;
    bool displayedOnly;
    double value;
  };
  // Values 1, 2, 3, 10; row 1 (the 2) hidden when only displayed rows count.
  const Case cases[] = {
      {fkSum, false, 16},     {fkSum, true, 14},     {fkAverage, false, 4},   {fkAverage, true, 14.0 / 3},
      {fkCount, false, 4},    {fkCount, true, 3},    {fkMaximum, false, 10},  {fkMinimum, false, 1},
      {fkMinimum, true, 1},   {fkDistinct, false, 4},
  };
  for (const Case& c : cases) {
    FooterGrid g({1, 2, 3, 10}, {"a", "b", "c", "d"});
    // Row 1 (value 2) is hidden in every case. This matters only when UpdateFooter counts
    // displayed rows: sum 16 - 2 = 14, count 3, average 14 / 3. Minimum stays 1, and distinct
    // counts 4 values.
    g.Grid->SetRowVisible(1, false);
    g.Numbers->Footer().SetFormulaKind(c.kind);
    g.Grid->UpdateFooter(c.displayedOnly);
    EXPECT_DOUBLE_EQ(g.Numbers->Footer().Value(), c.value) << int(c.kind) << " displayed " << c.displayedOnly;
  }
}

TEST(GridFooter, FormulasFollowTheRowsBeforeTheFooterIsPainted) {
  // Nobody calls UpdateFooter: the grid works the values out itself when it
  // paints the footer after the rows changed.
  FooterGrid g({1, 2, 3, 10}, {"a", "b", "c", "d"});
  g.Numbers->Footer().SetFormulaKind(fkSum);
  g.Texts->Footer().SetFormulaKind(fkCount);
  int calculations = 0;
  // Only column 0 is counted, so the text column's own calculation does not add to the tally.
  g.Grid->OnFooterCalculate = [&](QObject*, int col, double&) {
    if (col == 0) ++calculations;
  };
  g.Paint();
  EXPECT_EQ(g.Numbers->Footer().Caption(), "16");
  EXPECT_EQ(g.Texts->Footer().Caption(), "4");
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* sum;
    const char* count;
  };
  // Traced from 1, 2, 3, 10. Row 3 set to 20 gives sum 26. An added 0.5 row gives 26.5 and count
  // 5; it has no text but is still counted. An inserted empty row 0 leaves the sum alone and makes
  // the count 6. Rows are then empty, 1, 2, 3, 20, 0.5, so deleting row 4 removes the 20: 6.5 and
  // count 5.
  const Step steps[] = {
      {"cell", [&] { g.Grid->Cell(0, 3).SetAsFloat(20); }, "26", "4"},
      {"added", [&] { g.Grid->Cell(0, g.Grid->AddRow()).SetAsFloat(0.5); }, "26.5", "5"},
      {"inserted", [&] { g.Grid->InsertRow(0); }, "26.5", "6"},
      {"deleted", [&] { g.Grid->DeleteRow(4); }, "6.5", "5"},
      {"cleared", [&] { g.Grid->ClearRows(); }, "0", "0"},
  };
  for (const Step& s : steps) {
    s.change();
    g.Paint();
    EXPECT_EQ(g.Numbers->Footer().Caption(), s.sum) << s.what;
    EXPECT_EQ(g.Texts->Footer().Caption(), s.count) << s.what;
  }
  // A paint with nothing changed works nothing out again.
  g.Paint();
  // The paint just before lets everything settle. The next paint must then raise no
  // OnFooterCalculate for column 0.
  calculations = 0;
  g.Paint();
  EXPECT_EQ(calculations, 0);
}

TEST(GridFooter, ARunOfChangesIsWorkedOutOnceAfterwards) {
  FooterGrid g({1, 2, 3}, {"a", "b", "c"});
  g.Numbers->Footer().SetFormulaKind(fkSum);
  // The footer is brought up to date before the 50 new rows. processEvents then lets any deferred
  // work from AddRow finish before counting starts.
  g.Grid->UpdateFooter();
  for (int i = 0; i < 50; ++i) g.Grid->AddRow();
  QApplication::processEvents();
  int calculations = 0;
  g.Grid->OnFooterCalculate = [&](QObject*, int, double&) { ++calculations; };
  // Cell changes repaint their cells only: the footer waits for the end.
  for (int r = 3; r < 53; ++r) g.Grid->Cell(0, r).SetAsFloat(1);
  // Sum afterwards: 11 + 2 + 3 plus fifty rows of 1 = 66.
  g.Grid->Cell(0, 0).SetAsFloat(11);
  EXPECT_EQ(calculations, 0) << "nothing while the changes go on";
  QApplication::processEvents();
  EXPECT_EQ(calculations, 1);
  EXPECT_EQ(g.Numbers->Footer().Caption(), "66");
  // The footer shows the new sum without anyone painting by hand.
  const QImage shown = g.Buffer();
  g.Paint();
  EXPECT_EQ(shown, g.Buffer());
}

// UpdateFooter(true) asks for displayed rows only. The recalculation at paint must keep that
// choice after row 0 is hidden, giving 2 + 3 = 5 rather than 6.
TEST(GridFooter, AutomaticValuesKeepTheRowsTheCallerChose) {
  FooterGrid g({1, 2, 3}, {"a", "b", "c"});
  g.Numbers->Footer().SetFormulaKind(fkSum);
  g.Grid->UpdateFooter(true);
  g.Grid->SetRowVisible(0, false);
  g.Paint();
  EXPECT_EQ(g.Numbers->Footer().Caption(), "5") << "hidden rows stay out";
}

// An all-negative maximum of -2 and an all-positive minimum of 3 show the extreme starts from the
// first counted value, not from 0. The 0.5 / -1.5 case has two rows; the third text is never read.
TEST(GridFooter, ExtremesStartFromTheFirstCountingRow) {
  struct Case {
    TFormulaKind kind;
    std::initializer_list<double> values;
    const char* caption;
  };
  const Case cases[] = {{fkMaximum, {-5, -2, -9}, "-2"}, {fkMinimum, {3, 5, 7}, "3"}, {fkMinimum, {0.5, -1.5}, "-1.5"}};
  for (const Case& c : cases) {
    FooterGrid g(c.values, {"a", "b", "c"});
    g.Numbers->Footer().SetFormulaKind(c.kind);
    g.Grid->UpdateFooter();
    EXPECT_EQ(g.Numbers->Footer().Caption(), c.caption);
  }
}

// Both rows hidden with displayed rows asked for, and a grid with no rows at all, must each give
// "0" for every kind. That includes average, with nothing to divide by, and the extremes.
TEST(GridFooter, NoCountingRowGivesZero) {
  for (TFormulaKind kind : {fkAverage, fkMaximum, fkMinimum, fkSum, fkCount}) {
    FooterGrid g({4, 8}, {"a", "b"});
    g.Grid->SetRowVisible(0, false);
    g.Grid->SetRowVisible(1, false);
    g.Numbers->Footer().SetFormulaKind(kind);
    g.Grid->UpdateFooter(true);
    EXPECT_EQ(g.Numbers->Footer().Caption(), "0") << int(kind);
    FooterGrid empty({}, {});
    empty.Numbers->Footer().SetFormulaKind(kind);
    empty.Grid->UpdateFooter();
    EXPECT_EQ(empty.Numbers->Footer().Caption(), "0") << int(kind);
  }
}

TEST(GridFooter, TextsThatAreNotNumbersAreLeftOut) {
  struct Case {
    TFormulaKind kind;
    const char* caption;
  };
  // "1.5", "abc", "2", "": only 1.5 and 2 are numbers.
  for (const Case& c : {Case{fkSum, "3.5"}, Case{fkAverage, "1.75"}, Case{fkMaximum, "2"}, Case{fkMinimum, "1.5"}}) {
    // "abc" and "" are skipped without throwing. Sum 1.5 + 2 = 3.5, and the average is over those
    // two numbers, 1.75, not over all four rows.
    FooterGrid g({0, 0, 0, 0}, {"1.5", "abc", "2", ""});
    g.Texts->Footer().SetFormulaKind(c.kind);
    EXPECT_NO_THROW(g.Grid->UpdateFooter());
    EXPECT_EQ(g.Texts->Footer().Caption(), c.caption) << int(c.kind);
  }
}

// "Astra" and "ASTRA" count as one value, so distinct is 2, and OnFooterCalculate multiplies
// column 1's value by 10 to give 20. The fkCustom column takes 42 from OnColumnFooterValue, and
// the calculate handler leaves column 0 as it is.
TEST(GridFooter, DistinctIgnoresCaseAndEventsAdjust) {
  FooterGrid g({1, 2, 3}, {"Astra", "ASTRA", "Hotbird"});
  g.Texts->Footer().SetFormulaKind(fkDistinct);
  g.Numbers->Footer().SetFormulaKind(fkCustom);
  g.Grid->OnColumnFooterValue = [](QObject*, int, double& v) { v = 42; };
  g.Grid->OnFooterCalculate = [](QObject*, int col, double& v) {
    if (col == 1) v *= 10;
  };
  g.Grid->UpdateFooter();
  EXPECT_EQ(g.Texts->Footer().Caption(), "20");
  EXPECT_EQ(g.Numbers->Footer().Caption(), "42");
}

TEST(GridFooter, TextAsDrawnThroughItsMask) {
  struct Case {
    const char* caption;
    const char* mask;
    TFormatMaskKind kind;
    const char* before;
    const char* after;
    const char* text;
  };
  // With mkText and no mask the caption passes through. mkFloat formats "16" as "16.00" and groups
  // thousands, with the before and after texts wrapped round the result. A non-number under a
  // float mask shows as a formatted zero. The text mask places "1234" as "12-34" and leaves
  // unfilled places of "12" as underscores.
  const Case cases[] = {
      {"16", "", mkText, "", "", "16"},
      {"16", "0.00", mkFloat, "", "", "16.00"},
      {"1234.5", "#,##0.0", mkFloat, "Sum: ", " MB", "Sum: 1,234.5 MB"},
      {"abc", "0.0", mkFloat, "", "", "0.0"},
      {"1234", "00-00;0;_", mkText, "", "", "12-34"},
      {"12", "00-00;0;_", mkText, "(", ")", "(12-__)"},
  };
  for (const Case& c : cases) {
    TCfTextColumn column;
    column.Footer().SetCaption(c.caption);
    column.Footer().SetFormatMask(c.mask);
    column.Footer().SetFormatMaskKind(c.kind);
    column.Footer().SetTextBefore(c.before);
    column.Footer().SetTextAfter(c.after);
    EXPECT_EQ(TStyleDisplay::FooterText(column), c.text) << c.caption << " " << c.mask;
  }
}

// ---- repaints outside the page cost no walk over the rows ---------------------------

TEST(GridData, WorkOutsideThePageReadsNoRowBetweenItAndTheTop) {
  GridHarness h;
  h.AddTextColumns({100, 100});
  // 100000 rows go straight into the cell store and one more goes through the grid, 100001 in all,
  // which the last check relies on.
  h.Grid->CellStore().AddRows(100000);
  h.Grid->AddRow();  // through the grid, so it knows the rows
  h.Grid->Render();
  long reads = 0;
  h.Grid->OnMeasuringRowHeight = [&](QObject*, int, int&) { ++reads; };
  // The options are changed with the counter installed, then reset. Only the work below is
  // counted: each OnMeasuringRowHeight call stands for reading one row.
  h.Grid->SetOptions(goHeader | goSelectFullRow | goMultiSelect);
  reads = 0;
  // Marking 50000 rows far below the page must measure fewer than 100 rows.
  h.Grid->SelectRange(50000, 99999, true);
  EXPECT_LT(reads, 100) << "marking a range";
  reads = 0;
  for (int r = 90000; r < 91000; ++r) h.Grid->SetCells(0, r, "x");
  EXPECT_LT(reads, 100) << "writing cells";
  reads = 0;
  // Hiding 1000 rows may measure up to 40 rows for each, but not every row above them. 100001 -
  // 1000 rows stay shown.
  for (int r = 80000; r < 81000; ++r) h.Grid->SetRowVisible(r, false);
  EXPECT_LT(reads, 1000 * 40) << "hiding rows";
  EXPECT_EQ(h.Grid->ShownRowCount(), 100001 - 1000);
}
