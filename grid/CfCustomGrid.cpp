// The published grid: drag box and arrows, and the plays of check-box and
// tree cells.

#include "grid/CfCustomGrid.h"

using namespace cf;

// Creates the drag box and both arrows before calling InitInput, so the input setup runs with them
// already in place.
TCfCustomGrid::TCfCustomGrid(QWidget* Owner) : TCfCustomGridControl(Owner) {
  Color = clWindow;
  FDragBox = std::make_unique<TColumnDragBox>(this);
  FArrowDown = std::make_unique<TDragArrow>(this);
  FArrowDown->SetDirection(2);
  FArrowUp = std::make_unique<TDragArrow>(this);
  FArrowUp->SetDirection(1);
  InitInput();
}

// Releases the drag box and arrows here, before the base class destructor runs.
TCfCustomGrid::~TCfCustomGrid() {
  FDragBox.reset();
  FArrowDown.reset();
  FArrowUp.reset();
}

void TCfCustomGrid::PlaceDragArrows(int X, int Y, bool Hide) {
  if (Hide) {
    FArrowDown->hide();
    FArrowUp->hide();
    return;
  }
  // Each arrow is 9 px square, and X - 4 centres it on X. For example, with X = 100, Y = 0 and
  // FHeaderSize 18, the down arrow sits at client (96, -12) and ends 3 px above the header, while
  // the up arrow starts at (96, 17), the header's last pixel row.
  const TPoint down = ClientToScreen(TPoint(X - 4, Y - 12));
  const TPoint up = ClientToScreen(TPoint(X - 4, Y + FHeaderSize - 1));
  FArrowDown->SetBounds(down.X, down.Y, 9, 9);
  FArrowUp->SetBounds(up.X, up.Y, 9, 9);
  FArrowDown->show();
  FArrowUp->show();
}

void TCfCustomGrid::StartColumnDrag(TCfCustomColumn* Column, TPoint ScreenPoint, bool Hidden) {
  if (!Column) return;
  const TPoint topLeft = ClientToScreen(TPoint(ColumnLeft(Column), 0));
  FDragBox->Font = Font;
  // The box covers the column's full header cell, from its left edge at client top 0.
  FDragBox->SetBounds(topLeft.X, topLeft.Y, Column->Width(), FHeaderSize);
  FDragBox->StartDrag(ScreenPoint.X, ScreenPoint.Y, Hidden, Column);
}

bool TCfCustomGrid::PlayTakesInput(const TCfCustomColumn* Column) const {
  // The check box asks for clicks through bit 3, the tree for keys and
  // clicks through bit 0; coEditing hands them over for any play.
  return Column && !FReadOnly && Column->GetPlayClass() != TColumnPlayClass::None &&
         (Column->HasOption(coEditing) || (Column->GetCapabilities() & 9) != 0);
}

bool TCfCustomGrid::PreparePlay(int ACol, int ARow, const TRect& CellRect) {
  // A cell out of range is refused before OnBeforeEdit fires, and the handler can also refuse by
  // clearing accept.
  if (ACol < 0 || ACol >= FColumns->Count() || ARow < 0 || ARow >= GetRowCount()) return false;
  TCfCustomColumn* column = FColumns->Item(ACol);
  TColumnPlay* play = ColumnPlay(column);
  if (!play) return false;
  bool accept = true;
  if (OnBeforeEdit) OnBeforeEdit(this, ACol, ARow, accept);
  if (!accept) return false;
  play->Canvas = &Canvas();
  play->CellRect = CellRect;
  play->Col = ACol;
  play->Row = ARow;
  play->Themed = FEnableVisualStyles && VisualStylesActive();
  // The tree info is reset first, so a grid whose PrepareTreeInfo does nothing leaves no data from
  // an earlier cell.
  play->Tree = TTreeInfo();
  PrepareTreeInfo(ACol, ARow, play->Tree);
  FillPlayInfo(*play);
  play->OnValueChanged = [this](TColumnPlay* p, bool value) { PlayChanged(p, value); };
  play->OnToggled = [this](TColumnPlay* p) { PlayExpand(p); };
  // The play cell is recorded only when the play has been filled.
  FPlayCol = ACol;
  FPlayRow = ARow;
  return true;
}
