// Fitting a column's width to its content and a row's height to its cells.

#include <algorithm>

#include "grid/CfCustomGridControl.h"

using namespace cf;

// Widens the column to fit the larger of its header caption (skipped when RowsOnly) and the
// measured width of its cells; an index outside the columns does nothing. The result adds padding
// on both sides plus 5: with padding 3 and widest content 60, the width becomes 2*3 + 60 + 5 = 71.
void TCfCustomGridControl::AutoSizeColumn(int ACol, bool RowsOnly, bool ShownOnly) {
  if (ACol < 0 || ACol >= FColumns->Count()) return;
  TCfCustomColumn* column = FColumns->Item(ACol);
  TCanvas& canvas = Canvas();
  // FormatCell sets fonts through FCanvas, so FCanvas points at the control canvas while measuring
  // and gets its previous value back before the width changes.
  TCanvas* saved = FCanvas;
  FCanvas = &canvas;
  // 8 pixels is the floor when nothing wider is found.
  int width = 8;
  if (!RowsOnly) {
    canvas.Font = Font;
    width = std::max(width, canvas.TextWidth(column->Header().Caption()));
  }
  width = AutoSizePass(ACol, ShownOnly, width);
  FCanvas = saved;
  column->SetWidth(2 * column->Padding() + width + 5);
}

// Runs each row through the same steps painting uses (format, cell info, draw text, tree info) and
// returns the largest measured width, never less than Width. ShownOnly skips hidden rows. Uses the
// control canvas when FCanvas is unset.
int TCfCustomGridControl::AutoSizePass(int ACol, bool ShownOnly, int Width) {
  TCfCustomColumn* column = FColumns->Item(ACol);
  TCanvas& canvas = FCanvas ? *FCanvas : Canvas();
  int width = Width;
  TColumnDisplay* display = ColumnDisplay(column);
  display->Canvas = &canvas;
  for (int r = 0, n = GetRowCount(); r < n; ++r) {
    if (ShownOnly && !RowVisible(r)) continue;
    FormatCell(ACol, r, 0);
    GetCellInfo(ACol, r, *display);
    std::string text;
    GetDrawText(ACol, r, text);
    BeforeDrawText(ACol, r, 0, text);
    display->Text = std::move(text);
    // Cleared first so tree data from the previous row is not carried over when PrepareTreeInfo
    // leaves fields alone.
    display->Tree = TTreeInfo();
    PrepareTreeInfo(ACol, r, display->Tree);
    width = std::max(width, display->MeasureWidth());
  }
  return width;
}

// The height is the largest of FRowSize and each visible column's measured cell height, measured
// within the column width less its padding on both sides.
void TCfCustomGridControl::AutoHeightRow(int ARow) {
  if (ARow < 0 || ARow >= GetRowCount()) return;
  TCanvas& canvas = Canvas();
  TCanvas* saved = FCanvas;
  FCanvas = &canvas;
  int height = FRowSize;
  for (TCfCustomColumn* column : VisibleColumns()) {
    const int ACol = column->Index();
    TColumnDisplay* display = ColumnDisplay(column);
    display->Canvas = &canvas;
    display->CellRect = TRect(0, 0, column->Width() - 2 * column->Padding(), FRowSize);
    FormatCell(ACol, ARow, 0);
    GetCellInfo(ACol, ARow, *display);
    std::string text;
    GetDrawText(ACol, ARow, text);
    BeforeDrawText(ACol, ARow, 0, text);
    display->Text = std::move(text);
    height = std::max(height, display->MeasureHeight());
  }
  FCanvas = saved;
  SetRowHeight(ARow, height);
}
