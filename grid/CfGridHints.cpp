// Header, footer, text-fit and cell hints.

#include <algorithm>

#include "grid/CfCustomGrid.h"

using namespace cf;

// An empty text hides any hint instead of showing an empty window. Only At's top-left corner is
// used, converted to screen coordinates. With MaxWidth 250 the text wraps at 242 and the window is
// at most 250 wide; with MaxWidth 0 it wraps at 1000 and keeps the calculated width. FHintKind
// records which caller showed the hint.
void TCfCustomGrid::ShowHintAt(int Kind, const TRect& At, const std::string& Text, int MaxWidth) {
  if (Text.empty()) {
    ReleaseHint();
    return;
  }
  if (!FHintWindow) FHintWindow = CreateHintWindow();
  // The text wraps inside the window's own margins so the window stays
  // within MaxWidth.
  TRect size = FHintWindow->CalcHintRect(MaxWidth > 0 ? MaxWidth - 8 : 1000, Text);
  const int width = MaxWidth > 0 ? std::min(size.Width(), MaxWidth) : size.Width();
  const TPoint origin = ClientToScreen(TPoint(At.Left, At.Top));
  FHintWindow->ActivateHint(Bounds(origin.X, origin.Y, width, size.Height()), Text);
  FHintKind = Kind;
}

std::unique_ptr<THintWindow> TCfCustomGrid::CreateHintWindow() { return std::make_unique<THintWindow>(); }

// Clearing the header and footer hint columns lets the next move over the same column show its
// hint again.
void TCfCustomGrid::ReleaseHint() {
  if (FHintWindow && FHintWindow->HandleAllocated()) FHintWindow->ReleaseHandle();
  FHintKind = 0;
  FHeaderHintColumn = FFooterHintColumn = -1;
}

// The text-fit hint wins when the drawn text plus 5 pixels is wider than the column. For example,
// width 100 and text width 97 give 100 < 102, so the full text appears at the cell's corner.
// Otherwise the cell's own hint appears to the right of the cell and 20 pixels above it, at most
// 250 wide.
void TCfCustomGrid::CellHints(int ACol, int ARow, int, int) {
  TCfCustomColumn* column = FColumns->Item(ACol);
  const TRect cell = CellRect(ACol, ARow);
  if (cell.IsEmpty()) {
    ReleaseHint();
    return;
  }
  if (column->HasOption(coShowTextFitHint)) {
    std::string text;
    GetDrawText(ACol, ARow, text);
    TCanvas& c = Canvas();
    c.Font = column->Font();
    if (!text.empty() && column->Width() < c.TextWidth(text) + 5) {
      ShowHintAt(3, TRect(cell.Left, cell.Top, 0, 0), text);
      return;
    }
  }
  std::string hint;
  GetCellHint(ACol, ARow, hint);
  if (hint.empty()) {
    ReleaseHint();
    return;
  }
  ShowHintAt(4, TRect(cell.Right, cell.Top - 20, 0, 0), hint, 250);
}
