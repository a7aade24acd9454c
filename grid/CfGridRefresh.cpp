// Repaints of the smallest rectangle: a cell, a column's span in one band, a
// row, an indicator cell, a slide, a band. A row outside the page costs one
// lookup in the page and nothing more.

#include <algorithm>

#include "grid/CfCustomGridControl.h"

using namespace cf;

// Does nothing for a column or row outside the grid's counts, or when GetCellRect gives an empty
// rectangle. The rectangle grows downward by FHorzLineWidth so the grid line under the cell is
// repainted too. For example, a cell 20 px tall with 1 px lines repaints 21 px.
void TCfCustomGridControl::RefreshCell(int ACol, int ARow) {
  if (ACol < 0 || ACol >= FColumns->Count() || ARow < 0 || ARow >= GetRowCount()) return;
  TRect r;
  GetCellRect(ACol, ARow, r);
  if (r.IsEmpty()) return;
  r.Bottom += FHorzLineWidth;
  InvalidateRect(r);
}

// Invalidates the strip from the column's left edge to left plus width, clipped vertically to the
// band that Area picks. An unknown Area uses the whole client rectangle. Nothing happens while
// updating, or for a missing or hidden column.
void TCfCustomGridControl::RefreshColumn(TCfCustomColumn* Column, int Area) {
  if (Updating() || !Column || !Column->Visible()) return;
  if (Area == gaInput && !HasOption(goInput)) return;  // no input line to draw
  const int left = ColumnLeft(Column), right = left + Column->Width();
  TRect band;
  switch (Area) {
    case gaBody: band = GetBodyRect(); break;
    case gaFooter: band = GetFooterRect(); break;
    case gaHeader: band = GetHeaderRect(); break;
    case gaIndicator: band = GetIndicatorRect(); break;
    case gaInput: band = GetInputRect(); break;
    default: band = ClientRect(); break;
  }
  // In slides style the body and client areas are repainted whole through RefreshAll, and the band
  // computed above goes unused.
  if (FGridStyle == gsSlides && (Area == gaBody || Area == gaClient)) {
    RefreshAll();
    return;
  }
  InvalidateRect(TRect(left, band.Top, right, band.Bottom));
}

// While updating, this only records FFullRepaintDue, and LeaveQuietUpdate performs the repaint
// later.
void TCfCustomGridControl::RefreshAll() {
  if (Updating()) {
    FFullRepaintDue = true;
    return;
  }
  FFullRepaintDue = false;
  InvalidateRect(ClientRect());
}

// The count never goes below zero. Once the last level closes, a pending full repaint wins and
// drops the pending mark range, because it covers those rows anyway. Otherwise the merged range is
// replayed once.
void TCfCustomGridControl::LeaveQuietUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  if (Updating()) return;
  if (FFullRepaintDue) {
    FMarksDueFrom = FMarksDueTo = -1;
    RefreshAll();
    return;
  }
  if (FMarksDueFrom < 0) return;
  // The fields are copied and reset before the call so that the next update starts with no pending
  // range.
  const int from = FMarksDueFrom, to = FMarksDueTo;
  FMarksDueFrom = FMarksDueTo = -1;
  MarksChanged(from, to);
}

void TCfCustomGridControl::MarksChanged(int FromRow, int ToRow) {
  if (FromRow > ToRow) std::swap(FromRow, ToRow);
  if (ToRow < 0) return;
  FromRow = std::max(FromRow, 0);
  if (Updating()) {
    FMarksDueFrom = FMarksDueFrom < 0 ? FromRow : std::min(FMarksDueFrom, FromRow);
    FMarksDueTo = std::max(FMarksDueTo, ToRow);
    return;
  }
  // A single slide is repainted alone; any wider range repaints everything.
  if (FGridStyle == gsSlides) {
    if (FromRow == ToRow)
      RefreshSlide(FromRow);
    else
      RefreshAll();
    return;
  }
  RefreshRows(FromRow, ToRow);
}

void TCfCustomGridControl::RefreshColumnAll(TCfCustomColumn*) { RefreshAll(); }

// Repaints the full client width, reaching F3DTopWidth above the row. In slides style the row's
// slide is repainted instead.
void TCfCustomGridControl::RefreshRow(int ARow) {
  if (Updating() || ARow < 0 || ARow >= GetRowCount()) return;
  if (FGridStyle == gsSlides) {
    RefreshSlide(ARow);
    return;
  }
  TRect r = GetRowRect(ARow);
  if (r.IsEmpty()) return;
  r.Top -= F3DTopWidth;
  r.Left = 0;
  r.Right = ClientWidth();
  InvalidateRect(r);
}

void TCfCustomGridControl::RefreshIndicatorCell(int ARow) {
  if (!HasOption(goIndicator) || ARow < 0 || ARow >= GetRowCount()) return;
  TRect r = GetRowRect(ARow);
  if (r.IsEmpty()) return;
  // Only the leftmost kIndicatorWidth pixels of the row are invalidated, from the same raised top
  // as RefreshRow.
  InvalidateRect(TRect(0, r.Top - F3DTopWidth, kIndicatorWidth, r.Bottom));
}

void TCfCustomGridControl::RefreshSlide(int ARow, bool ValidateInner) {
  if (ARow < 0 || ARow >= GetRowCount()) return;
  TRect r = GetRowRect(ARow);
  if (r.IsEmpty()) return;
  r.Top -= F3DTopWidth;
  if (!ValidateInner) {
    InvalidateRect(r);
    return;
  }
  // Only the frame band around the slide's inside is drawn again.
  const TRect inner(r.Left + 3, r.Top + 4, r.Right - 3, r.Bottom - 4);
  InvalidateRect(TRect(r.Left, r.Top, r.Right, inner.Top));
  InvalidateRect(TRect(r.Left, inner.Bottom, r.Right, r.Bottom));
  InvalidateRect(TRect(r.Left, inner.Top, inner.Left, inner.Bottom));
  InvalidateRect(TRect(inner.Right, inner.Top, r.Right, inner.Bottom));
}

void TCfCustomGridControl::RefreshRows(int FromRow, int ToRow) {
  if (Updating()) return;
  if (FromRow > ToRow) std::swap(FromRow, ToRow);
  // The page is built first because FFirstRow, FPageEnd, FPageRows and FPageTops are read from it
  // next.
  EnsurePage();
  // Only the rows of the page are drawn; the rest are out of sight.
  const int from = std::max(FromRow, FFirstRow), to = std::min(ToRow, FPageEnd - 1);
  if (from > to) return;
  // The top comes from the first matching page row and the bottom from the last. For example, rows
  // at tops 40 and 60, 20 px tall, with a 1 px line and no 3D edge, give y 40..81.
  int top = -1, bottom = -1;
  for (size_t i = 0; i < FPageRows.size(); ++i) {
    const int row = FPageRows[i];
    if (row < from || row > to) continue;
    if (top < 0) top = FPageTops[i] - F3DTopWidth;
    bottom = FPageTops[i] + DisplayedRowHeight(row) + FHorzLineWidth;
  }
  if (top < 0) return;
  InvalidateRect(TRect(0, top, ClientWidth(), bottom));
}

// Each area is invalidated as a full-width strip; the footer strip runs to the bottom of the
// client area. Areas whose option is off are skipped, and an unknown area repaints everything.
void TCfCustomGridControl::RefreshArea(int Area) {
  switch (Area) {
    case gaBody: {
      const TRect b = GetBodyRect();
      InvalidateRect(TRect(0, b.Top, ClientWidth(), b.Bottom));
      break;
    }
    case gaFooter:
      if (HasOption(goFooter)) InvalidateRect(TRect(0, GetFooterRect().Top, ClientWidth(), ClientHeight()));
      break;
    case gaHeader:
      if (HasOption(goHeader)) InvalidateRect(TRect(0, 0, ClientWidth(), FHeaderSize));
      break;
    case gaIndicator:
      if (HasOption(goIndicator)) InvalidateRect(GetIndicatorRect());
      break;
    case gaInput:
      if (HasOption(goInput)) {
        const TRect r = GetInputRect();
        InvalidateRect(TRect(0, r.Top, ClientWidth(), r.Bottom));
      }
      break;
    default:
      RefreshAll();
      break;
  }
}

void TCfCustomGridControl::RefreshSelection() {
  if (FInputSelected) RefreshArea(gaInput);
  if (!HasOption(goSelectFullRow)) {
    RefreshCell(FSelectedColumn, FSelectedRow);
    return;
  }
  EnsurePage();
  // The loop runs over a copy of FPageRows taken after EnsurePage, not over the live list.
  const std::vector<int> rows = FPageRows;
  for (int row : rows)
    if (GetSelected(row) || row == FSelectedRow) RefreshRow(row);
}

// Rows above FFirstRow never count. A row past the page end counts only while the page is not
// full.
bool TCfCustomGridControl::RowAffectsPage(int ARow) {
  if (ARow < FFirstRow) return false;
  EnsurePage();
  return ARow < FPageEnd || !FPageFull;
}

void TCfCustomGridControl::ScrollBodyFrom(int Top, int Delta) {
  // The page is invalidated even when no pixels move, that is, while updating or when Delta is 0.
  InvalidatePage();
  if (Updating() || Delta == 0) return;
  const TRect body = GetBodyRect();
  if (Top >= body.Bottom) return;
  ScrollPixels(0, Delta, TRect(0, Top - F3DTopWidth, ClientWidth(), body.Bottom));
}

void TCfCustomGridControl::FooterValuesDue() {
  // Only columns whose footer has a formula make the footer due. FFooterDue prevents a second
  // post, and the posted task repaints only if the flag is still set when it runs.
  if (FFooterDue) return;
  bool formulas = false;
  for (int c = 0; c < FColumns->Count() && !formulas; ++c)
    formulas = FColumns->Item(c)->Footer().FormulaKind() != fkNone;
  if (!formulas) return;
  FFooterDue = true;
  // The footer is asked to repaint once the run of changes is over (a fill
  // changes many cells in a row), and works its values out then.
  if (FGridStyle == gsReport && HasOption(goFooter))
    FFooterPost.Post([this] {
      if (FFooterDue) RefreshArea(gaFooter);
    });
}
