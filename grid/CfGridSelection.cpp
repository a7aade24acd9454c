// The current cell, the row marks and the highlight colours.

#include <algorithm>
#include <cmath>

#include "controls/CfSharedDraw.h"
#include "grid/CfCustomGridControl.h"

using namespace cf;

// Returns at once when CanSelectCell refuses. An unmodified click with ClearMarks set first drops
// every mark.
void TCfCustomGridControl::SelectCell(int ACol, int ARow, TShiftState Shift, bool ClearMarks) {
  if (!CanSelectCell(ACol, ARow)) return;
  const bool shift = (Shift & ssShift) != 0, ctrl = (Shift & ssCtrl) != 0;
  // Inside the update, MarksChanged only records its range, and LeaveQuietUpdate replays the
  // merged range once. Because FSelectedRow becomes -1, any later ARow of 0 or more counts as a
  // changed row.
  if (FRowsMarked && !shift && !ctrl && ClearMarks) {
    BeginUpdate();
    ClearSelection();
    FRowsMarked = false;
    // The current row loses its focus frame with its mark, marked or not.
    MarksChanged(FSelectedRow, FSelectedRow);
    FSelectedRow = -1;
    FSelectedColumn = 0;
    LeaveQuietUpdate();  // only the rows that lost their mark are drawn anew
  }
  // A disabled or out-of-range column returns here, after any marks have already been cleared.
  if (ACol < 0 || ACol >= FColumns->Count() || !FColumns->Item(ACol)->Enabled()) return;

  const int oldCol = FSelectedColumn, oldRow = FSelectedRow;
  FSelectedColumn = ACol;
  FSelectedRow = ARow;
  const bool cellChanged = oldCol != ACol || oldRow != ARow;
  const bool rowChanged = oldRow != ARow;
  if (cellChanged) {
    // The leaving cell is reported only if its row still exists. Editing ends before scrolling and
    // repainting.
    if (oldRow >= 0 && oldRow < GetRowCount() && OnDeselectCell) OnDeselectCell(this, oldCol, oldRow);
    if (FEditCol >= 0) EndEditing();
  }
  if (FAutoScroll && ARow >= 0 && ARow < GetRowCount()) ScrollToRow(ARow);

  // With the input line selected, only the old and new input cells repaint, and OnSelectCell is
  // not fired.
  if (FInputSelected) {
    if (oldCol != ACol) {
      if (OnInputSelectCell) OnInputSelectCell(this, ACol);
      if (ACol < FColumns->Count()) InvalidateRect(GetInputCellRect(ACol));
      if (oldCol >= 0 && oldCol < FColumns->Count()) InvalidateRect(GetInputCellRect(oldCol));
    }
    return;
  }
  if (GetRowCount() == 0) return;

  auto refreshRowMark = [this](int row) {
    if (FGridStyle == gsSlides)
      RefreshSlide(row);
    else
      RefreshIndicatorCell(row);
  };

  // Cell mode: the row marks are redrawn only when the row changes, and the cells whenever the
  // cell changes.
  if (!HasOption(goSelectFullRow)) {
    if (cellChanged) {
      if (rowChanged) {
        refreshRowMark(ARow);
        refreshRowMark(oldRow);
      }
      RefreshCell(ACol, ARow);
      RefreshCell(oldCol, oldRow);
    }
    if (OnSelectCell) OnSelectCell(this, ACol, ARow);
    return;
  }

  if (HasOption(goMultiSelect) && (shift || ctrl)) {
    // Ctrl alone toggles the clicked row's mark, and the anchor moves to that row.
    if (ctrl && !shift) {
      FAnchorRow = ARow;
      FRowsMarked = true;
      if (ARow >= 0 && ARow < GetRowCount()) SetSelected(ARow, !GetSelected(ARow));
      if (rowChanged) RefreshRow(oldRow);
      if (OnSelectCell) OnSelectCell(this, ACol, ARow);
      return;
    }
    FRowsMarked = true;
    // Shift marks anchor..ARow, clamped to the rows. For example, anchor 7 and ARow 3 give 3..7.
    // Without Ctrl, marks outside the range are cleared: the loop jumps from r == from to r = to,
    // so rows 3 to 7 are skipped.
    const int anchor = FAnchorRow < 0 ? ARow : FAnchorRow;
    const int from = std::max(0, std::min(anchor, ARow)), to = std::min(std::max(anchor, ARow), GetRowCount() - 1);
    if (!ctrl) {
      // Only the rows that carry a mark are visited.
      for (int r = 0, n = GetRowCount(); r < n; ++r) {
        if (r == from) {
          r = to;
          continue;
        }
        if (GetSelected(r)) SetSelected(r, false);
      }
    }
    SelectRange(from, to, true);
    if (rowChanged) {
      RefreshRow(ARow);
      RefreshRow(oldRow);
    }
    if (OnSelectCell) OnSelectCell(this, ACol, ARow);
    return;
  }

  // Without aoIndicateSelectedCell the current cell looks like the rest of its marked row (see
  // IsCellHighlighted), so a column change inside the row needs no cell repaint.
  if (!rowChanged && HasAppearance(aoIndicateSelectedCell) && oldCol != ACol) {
    RefreshCell(ACol, ARow);
    RefreshCell(oldCol, ARow);
  }
  // The old row keeps its mark only while multiple rows are marked.
  if (rowChanged && !FRowsMarked && oldRow >= 0 && oldRow < GetRowCount()) SetSelected(oldRow, false);
  if (ARow >= 0 && ARow < GetRowCount()) SetSelected(ARow, true);
  FAnchorRow = ARow;
  if (!Updating()) {
    RefreshRow(ARow);
    RefreshRow(oldRow);
  }
  if (OnSelectCell) OnSelectCell(this, ACol, ARow);
}

void TCfCustomGridControl::SetSelectedRow(int Value) {
  const int count = GetRowCount();
  // -1 is accepted and clears the current row; the input line is left first.
  if (count == 0 || Value < -1 || Value >= count) return;
  SetInputSelected(false);
  SelectCell(FSelectedColumn, Value, 0, true);
}

void TCfCustomGridControl::SelectFirstRow(TShiftState Shift) {
  SetInputSelected(false);
  SelectCell(FSelectedColumn, GetFirstRow(), Shift);
  VertScrollBar()->First();
}

void TCfCustomGridControl::SelectLastRow(TShiftState Shift) {
  SetInputSelected(false);
  SelectCell(FSelectedColumn, GetLastRow(), Shift);
  VertScrollBar()->Last();
}

void TCfCustomGridControl::SelectColumn(int Index) {
  if (FColumns->Count() == 0 || Index < 0 || Index >= FColumns->Count()) return;
  SelectCell(Index, FSelectedRow);
}

// Works only with both multi-select and full-row options. The marks are set within one update.
void TCfCustomGridControl::SelectAll() {
  if (!HasOption(goMultiSelect) || !HasOption(goSelectFullRow)) return;
  BeginUpdate();
  for (int r = 0, n = GetRowCount(); r < n; ++r) SetSelected(r, true);
  FRowsMarked = true;
  EndUpdate();
}

// Only marked rows are touched; FRowsMarked is left for the caller.
void TCfCustomGridControl::ClearSelection() {
  for (int r = 0, n = GetRowCount(); r < n; ++r)
    if (GetSelected(r)) SetSelected(r, false);
}

void TCfCustomGridControl::SetInputSelected(bool Value) {
  if (FInputSelected == Value) return;
  FInputSelected = Value;
  // Selecting the input line unmarks the current row; leaving it ends any editing.
  if (Value) {
    // The focus is on the input line now: the current row loses its mark.
    if (FSelectedRow >= 0 && FSelectedRow < GetRowCount()) SetSelected(FSelectedRow, false);
  } else if (FCellEditing || FInputEditing) {
    EndEditing();
  }
  RefreshArea(gaInput);
  RefreshArea(gaIndicator);
  RefreshSelection();
  RefreshRow(FSelectedRow);
}

// From the input line the move goes to the first row. At the last row, LeaveAtEnd tabs away, and a
// Tab key also selects the first row.
void TCfCustomGridControl::MoveToNextRow(TShiftState Shift, bool LeaveAtEnd, TMoveSelectionKey Key) {
  const int count = GetRowCount();
  if (count == 0) return;
  int target = -1;
  if (FInputSelected) {
    SetInputSelected(false);
    target = GetFirstRow();
  } else {
    if (FSelectedRow < 0) return;
    if (FSelectedRow >= count - 1) {
      if (LeaveAtEnd) {
        TabToNextControl();
        if (Key == mskTab) SelectFirstRow(0);
      }
      return;
    }
    // The first row below that is visible and accepted by CanSelectCell becomes the target; hidden
    // or refused rows are skipped.
    for (int r = FSelectedRow + 1; r < count; ++r)
      if (RowVisible(r) && CanSelectCell(FSelectedColumn, r)) {
        target = r;
        break;
      }
    // No shown, accepted row lies below: the selection stays.
    if (target < 0) return;
  }
  SelectCell(FSelectedColumn, target, Shift, true);
  int top;
  // Scrolls one step when the target has no top on the page yet lies at or below FFirstRow, or
  // when its bottom reaches the body's bottom.
  if (!GetRowTop(target, top) && target >= FFirstRow) {
    VertScrollBar()->Next();
  } else if (GetRowTop(target, top) && top + DisplayedRowHeight(target) >= GetBodyRect().Bottom) {
    VertScrollBar()->Next();
  }
}

void TCfCustomGridControl::MoveToPriorRow(TShiftState Shift) {
  if (FSelectedRow < 0 || GetRowCount() == 0) return;
  // From the first row of a report grid with an input line, the move goes up into the input line.
  if (FSelectedRow == GetFirstRow() && HasOption(goInput) && FGridStyle == gsReport) {
    SetInputSelected(true);
    return;
  }
  int target = -1;
  for (int r = std::min(FSelectedRow, GetRowCount()) - 1; r >= 0; --r)
    if (RowVisible(r) && CanSelectCell(FSelectedColumn, r)) {
      target = r;
      break;
    }
  // No shown, accepted row lies above: the selection stays.
  if (target < 0) return;
  SelectCell(FSelectedColumn, target, Shift, true);
  if (target < FFirstRow) VertScrollBar()->Prior();
}

void TCfCustomGridControl::MoveToNextColumn(TMoveSelectionKey Key) {
  if (FSelectedColumn < 0 || FSelectedColumn >= FColumns->Count()) return;
  TCfCustomColumn* current = FColumns->Item(FSelectedColumn);
  TCfCustomColumn* next = FColumns->NextVisibleEnabled(current);
  // NextVisibleEnabled returning the same column means there is none further right. Only Tab then
  // wraps to the next row's first enabled column. OnSelectionMove fires before the selection
  // changes.
  if (next == current) {
    if (Key != mskTab) return;
    if (FInputSelected) {
      if (FTabLeaveControl) TabToNextControl();
      return;
    }
    MoveToNextRow(0, FTabLeaveControl, mskTab);
    TCfCustomColumn* first = FColumns->FirstVisibleEnabled();
    int col = first ? first->Index() : 0;
    if (OnSelectionMove) OnSelectionMove(this, col, FSelectedRow, mskTab);
    SelectColumn(col);
    ScrollColumnIntoView(col);
    return;
  }
  int col = next->Index();
  if (OnSelectionMove) OnSelectionMove(this, col, FSelectedRow, Key);
  SelectCell(col, FSelectedRow);
  ScrollColumnIntoView(col);
}

void TCfCustomGridControl::MoveToPriorColumn(TMoveSelectionKey Key) {
  if (FSelectedColumn < 0 || FSelectedColumn >= FColumns->Count()) return;
  TCfCustomColumn* current = FColumns->Item(FSelectedColumn);
  TCfCustomColumn* prior = FColumns->PriorVisibleEnabled(current);
  // Tab wraps to the prior row's last column only when a row lies above the first row; otherwise
  // it may leave the control.
  if (prior == current) {
    if (Key != mskTab) return;
    if (!FInputSelected && FSelectedRow > GetFirstRow()) {
      MoveToPriorRow(0);
      TCfCustomColumn* last = FColumns->LastVisibleEnabled();
      int col = last ? last->Index() : 0;
      if (OnSelectionMove) OnSelectionMove(this, col, FSelectedRow, mskTab);
      SelectColumn(col);
      ScrollColumnIntoView(col);
    } else if (FTabLeaveControl) {
      TabToPriorControl();
    }
    return;
  }
  int col = prior->Index();
  if (OnSelectionMove) OnSelectionMove(this, col, FSelectedRow, Key);
  SelectCell(col, FSelectedRow);
  ScrollColumnIntoView(col);
}

// ---- highlight and colours ----------------------------------------------------------

bool TCfCustomGridControl::IsCellHighlighted(int ACol, int ARow) {
  // Slides without aoHighlightSlideCells, the input line, flagged columns and a hidden unfocused
  // selection never highlight. In full-row mode a marked row highlights, and its current cell
  // highlights only without aoIndicateSelectedCell and while not being edited. In cell mode only
  // the current cell highlights, and not while it is being edited.
  if (FGridStyle == gsSlides && !HasAppearance(aoHighlightSlideCells)) return false;
  if (FInputSelected) return false;
  if (ACol < 0 || ACol >= FColumns->Count()) return false;
  if (FColumns->Item(ACol)->HasOption(coDontHighlight)) return false;
  if (!GridFocused() && HasAppearance(aoHideSelection)) return false;
  const bool current = ACol == FSelectedColumn && ARow == FSelectedRow;
  const bool editing = ACol == FEditCol && ARow == FEditRow;
  if (HasOption(goSelectFullRow)) {
    if (ARow < 0 || ARow >= GetRowCount() || !GetSelected(ARow)) return false;
    if (!current) return true;
    return !HasAppearance(aoIndicateSelectedCell) && !editing;
  }
  return current && !editing;
}

// Sorted-column cells get this colour, made by blending the cell colour with black through
// BlendColor.
TColor SortedColumnShade(TColor c) { return BlendColor(clBlack, c, 10); }

// Sort shading is applied first, then the highlight. Unfocused selections use
// FInactiveSelectionColor. Alpha blending takes 25% of the highlight colour and 75% of the cell
// colour per channel: highlight red 0 and cell red 255 give lround(191.25) = 191.
TColor TCfCustomGridControl::GetCellBackground(int ACol, int ARow) {
  TColor color = GetCellColor(ACol, ARow);
  if (HasAppearance(aoIndicateSortedColumn) && ACol >= 0 && ACol < FColumns->Count() &&
      FColumns->Item(ACol)->Sorted())
    color = SortedColumnShade(color);
  if (!IsCellHighlighted(ACol, ARow)) return color;
  if (!GridFocused()) return FInactiveSelectionColor;
  if (HasAppearance(aoAlphaBlendedSelection)) {
    const TColor h = ColorToRGB(clHighlight), c = ColorToRGB(color);
    auto mix = [](int a, int b) { return static_cast<int>(std::lround(0.25 * a + 0.75 * b)); };
    return RGB(mix(GetRValue(h), GetRValue(c)), mix(GetGValue(h), GetGValue(c)), mix(GetBValue(h), GetBValue(c)));
  }
  return FSelectionColor;
}

// Highlighted text colour applies only while focused; otherwise the column's font colour is used,
// or clWindowText for an invalid column.
TColor TCfCustomGridControl::GetCellTextColor(int ACol, int ARow) {
  if (IsCellHighlighted(ACol, ARow) && GridFocused()) return FHighlightedTextColor;
  if (ACol < 0 || ACol >= FColumns->Count()) return clWindowText;
  return FColumns->Item(ACol)->Font().Color;
}
