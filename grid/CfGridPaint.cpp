// Painting: the order of a paint, rows and their cells, grid lines, the
// focus rectangle, slides, the header, input and footer bands, the empty
// caption. Only rows of the page and columns in view are visited, and a cell
// outside the clip box is dropped before any colour work.

#include <algorithm>

#include "controls/CfSharedDraw.h"
#include "controls/CfThemesSupport.h"
#include "grid/CfCustomGridControl.h"
#include "platform/DrawText.h"

using namespace cf;

namespace {
// True only when the two rectangles overlap with positive area, because right and bottom edges are
// exclusive. Edges that merely touch do not count: (0,0,10,10) and (10,0,20,10) give false.
bool Meets(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Saves the canvas state and narrows its clip; restores on leaving.
class TClipScope {
 public:
  // The depth returned by SaveState is kept so that the destructor restores to exactly that level.
  // This undoes the narrowed clip and any other canvas change made inside the scope. Copying is
  // deleted so the restore can run only once.
  TClipScope(TCanvas& canvas, const TRect& r) : FCanvas(canvas), FDepth(canvas.SaveState()) {
    canvas.IntersectClipRect(r);
  }
  ~TClipScope() { FCanvas.RestoreState(FDepth); }
  TClipScope(const TClipScope&) = delete;
  TClipScope& operator=(const TClipScope&) = delete;

 private:
  TCanvas& FCanvas;
  int FDepth;
};
}  // namespace

// The canvas goes into FCanvas and into every style display before anything draws, because the
// drawing helpers reach it only through those pointers. Report style draws rows and bands, then
// fills the strip right of the last column; slide style draws its header and then the slides. The
// empty caption and OnPostDraw come last, so they lie on top.
void TCfCustomGridControl::Paint(TCanvas& canvas) {
  FCanvas = &canvas;
  for (auto& d : FStyleDisplays) d->Canvas = &canvas;
  TCfScrollControl::Paint(canvas);
  const TRect body = GetBodyRect();
  const int cw = ClientWidth(), ch = ClientHeight();
  const bool themedHeader = FEnableVisualStyles && VisualStylesActive() && FHeaderStyle == hsAuto;
  if (FGridStyle == gsReport) {
    // Horizontal scrolling leaves the fixed columns in place, so its area starts just past them.
    // Vertical scrolling covers only the body band.
    HorzScrollArea = TRect(body.Left + FColumns->FixedWidth(), 0, cw, ch);
    VertScrollArea = TRect(0, body.Top, cw, body.Bottom);
    PaintReport();
    // This is the right edge of the last visible column in client coordinates. Example: indicator
    // 12 plus visible width 300 minus scroll 50 gives 262; with a client width of 400, the strip
    // from 262 to 400 gets filled.
    const int columnsRight = IndicatorWidth() + FColumns->VisibleWidth() - HorzPosition();
    if (columnsRight < cw) {
      int top = 0;
      // With a themed automatic header, the header part of the strip is drawn as an empty themed
      // header, and the fill below starts under it.
      if (themedHeader && HasOption(goHeader)) {
        FDisplay->Themed = true;
        FDisplay->DrawEmptyHeader(TRect(columnsRight, 0, cw, FHeaderSize));
        top = FHeaderSize;
        if (HasOption(goInput)) canvas.FillRect(TRect(columnsRight, top, cw, ch), Color);
      }
      canvas.FillRect(TRect(columnsRight, top, cw, ch), Color);
    }
  } else {
    if (HasOption(goHeader) && themedHeader) {
      const int columnsRight = IndicatorWidth() + FColumns->VisibleWidth();
      FDisplay->Themed = true;
      FDisplay->DrawEmptyHeader(TRect(columnsRight, 0, cw, FHeaderSize));
    }
    HorzScrollArea = ClientRect();
    VertScrollArea = TRect(0, body.Top, cw, ch);
    PaintSlides();
  }
  // The caption is drawn over the body only when no row is visible.
  if (VisibleRowCount() == 0) DrawEmptyCaption();
  if (OnPostDraw) OnPostDraw(this);
}

void TCfCustomGridControl::PaintNonClient(TCanvas& canvas) {
  TCfScrollControl::PaintNonClient(canvas);
  // The Office looks frame the window in the colour scheme's border colour.
  if ((FHeaderStyle == hsOffice2007 || FHeaderStyle == hsOffice2010) && BorderStyle() == TBorderStyle::bsSingle) {
    // The frame is laid after the base class has painted the non-client area, so it lies on top of
    // it.
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = SchemeColor(2, csDefault);
    canvas.FrameRect(TRect(0, 0, width(), height()));
  }
}

// Rows are painted before the bands, so the header, input and footer cells land over any row
// pixels beneath them.
void TCfCustomGridControl::PaintReport() {
  DrawRows();
  DrawHeaderAndFooter();
}

// As in report style, the header goes first and the slide bodies follow.
void TCfCustomGridControl::PaintSlides() {
  DrawSlidesHeader();
  DrawSlides();
}

void TCfCustomGridControl::DrawEmptyCaption() {
  // Nothing is drawn for an empty caption. The text gets one line of "Wg" height, 4 pixels below
  // the body top, centred across the client width and shifted by the horizontal scroll, so it
  // moves with the columns.
  if (FCaption.empty()) return;
  TCanvas& canvas = *FCanvas;
  const TRect body = GetBodyRect();
  canvas.Font = Font;
  if (!isEnabled()) canvas.Font.Color = clGrayText;
  const int h = canvas.TextHeight("Wg");
  const int x = HorzPosition();
  TRect r(body.Left - x, body.Top + 4, ClientWidth() - x, body.Top + 4 + h);
  // A clear brush keeps the body background behind the text; the solid style is put back for the
  // fills that follow.
  canvas.Brush.Style = bsClear;
  DrawText(canvas, FCaption, r, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  canvas.Brush.Style = bsSolid;
}

// ---- rows -----------------------------------------------------------------------------

TCellState TCfCustomGridControl::CellStateOf(int ACol, int ARow) {
  // Highlight gives csSelected, plus bold text when that appearance is on. csFocused is set for
  // every cell while the grid has focus, not only for the current cell.
  TCellState state = 0;
  if (IsCellHighlighted(ACol, ARow)) {
    state |= csSelected;
    if (HasAppearance(aoBoldTextSelection)) state |= csBoldText;
  }
  if (GridFocused() && !HasAppearance(aoHideFocus)) state |= csFocused;
  return state;
}

// FPageRows and FPageTops are parallel arrays filled by EnsurePage, so it must run before they are
// read. Columns outside the view are dropped once here, so each row visits only the remaining
// ones.
void TCfCustomGridControl::DrawRows() {
  TCanvas& canvas = *FCanvas;
  const TRect body = GetBodyRect(), clip = canvas.ClipRect();
  EnsurePage();
  std::vector<TCfCustomColumn*> columns;
  for (TCfCustomColumn* c : VisibleColumns())
    if (ColumnInView(c)) columns.push_back(c);
  const int count = GetRowCount(), sep = RowSeparator();
  // nextTop is where a row after the last visited one would start. If the page has no rows, it
  // stays at the body top.
  int nextTop = body.Top + F3DTopWidth;
  for (size_t i = 0; i < FPageRows.size(); ++i) {
    const int row = FPageRows[i], top = FPageTops[i];
    const int h = DisplayedRowHeight(row);
    // This is set before the clip tests, so that a break or skip still leaves nextTop just under
    // the latest row, where the filler rows start.
    nextTop = top + h + sep;
    // Page rows come in top order, so the first row starting below the clip ends the loop. The 3D
    // line above a row counts as part of that row.
    if (top - F3DTopWidth >= clip.Bottom) break;
    // A row whose bottom grid line ends above the clip is skipped, but later rows are still tried.
    if (top + h + FHorzLineWidth < clip.Top) continue;
    FPaintRow = row;
    // With partial rows hidden, a row that runs past the body bottom shows empty cells of the
    // standard FRowSize instead of its data.
    if (HidePartialRows() && top + h > body.Bottom) {
      for (TCfCustomColumn* c : columns) DrawEmptyCell(c->Index(), top, FRowSize);
    } else {
      for (TCfCustomColumn* c : columns) DrawCell(c->Index(), row);
    }
    if (HasOption(goIndicator)) {
      // The indicator marks a row only while focus is not in the input row. A row is marked when
      // it is selected or current.
      const bool current = row == FSelectedRow && !FInputSelected;
      DrawIndicator(row, current, !FInputSelected && (GetSelected(row) || current));
    }
  }
  // Filler rows appear only when the page reaches the end of the data. Example: nextTop 200,
  // FRowSize 20 and sep 1 give tops 200, 221, 242 and so on, until the body bottom or the clip
  // bottom.
  if (FPageEnd >= count) {
    // Past the last row the body shows empty cells.
    for (int top = nextTop; top < body.Bottom && top < clip.Bottom; top += FRowSize + sep) {
      if (top + FRowSize + FHorzLineWidth < clip.Top) continue;
      for (TCfCustomColumn* c : columns) DrawEmptyCell(c->Index(), top, FRowSize);
      if (HasOption(goIndicator)) {
        const TRect r(0, top - F3DTopWidth, kIndicatorWidth, top + FRowSize + FHorzLineWidth);
        // The clip limits the indicator to the body, so a partial filler row cannot paint into the
        // input or footer band.
        TClipScope scope(canvas, TRect(0, body.Top, kIndicatorWidth, body.Bottom));
        FDisplay->DrawIndicatorBackground(r, count, false, false);
        FDisplay->DrawIndicatorMark(r, false, false);
      }
    }
  }
  // In full-row selection, one focus rectangle spans the row, so it is drawn once after all cells.
  // Otherwise DrawCell draws it for the current cell.
  if (HasOption(goSelectFullRow)) DrawFocusRect();
}

void TCfCustomGridControl::ClipCell(const TRect& Cell, const TCfCustomColumn* Column) {
  const TRect body = GetBodyRect();
  // The cell is widened by the 3D line to the left and above and by the grid lines to the right
  // and below, because DrawGridLines paints there. In report style the clip also stops at the body
  // bottom, and for scrolling columns at the scrollable left edge, so they never cover fixed
  // columns.
  TRect r(Cell.Left - F3DLeftWidth, Cell.Top - F3DTopWidth, Cell.Right + FVertLineWidth, Cell.Bottom + FHorzLineWidth);
  if (FGridStyle == gsReport) {
    r.Bottom = std::min(r.Bottom, body.Bottom);
    if (!IsFixedColumn(Column)) r.Left = std::max(r.Left, GetScrollableRect().Left);
  }
  FCanvas->IntersectClipRect(r);
}

void TCfCustomGridControl::DrawGridLines(const TRect& Cell, TColor GridColor, bool LastRow, bool LastColumn) {
  // One-pixel solid lines, laid down as one-pixel fills (the same pixels as
  // pen lines without the end point, at a fraction of the cost).
  TCanvas& canvas = *FCanvas;
  // The grid lines lie on row Cell.Bottom and column Cell.Right - 1, while the 3D highlights sit
  // one pixel above Cell.Top and on column Cell.Left. In framed style, the bottom line of the last
  // row and the right line of the last column are black, closing the frame.
  const bool framed = FGridLinesStyle == lsFramed;
  if (FHorzLineWidth > 0)
    canvas.FillRect(TRect(Cell.Left, Cell.Bottom, Cell.Right + 1, Cell.Bottom + 1), framed && LastRow ? clBlack : GridColor);
  if (F3DTopWidth > 0) canvas.FillRect(TRect(Cell.Left, Cell.Top - 1, Cell.Right, Cell.Top), clBtnHighlight);
  if (F3DLeftWidth > 0) canvas.FillRect(TRect(Cell.Left, Cell.Top - 1, Cell.Left + 1, Cell.Bottom + 1), clBtnHighlight);
  if (FVertLineWidth > 0)
    canvas.FillRect(TRect(Cell.Right - 1, Cell.Top - 1, Cell.Right, Cell.Bottom + 1),
                    framed && LastColumn ? clBlack : GridColor);
}

void TCfCustomGridControl::DrawCell(int ACol, int ARow) {
  TCanvas& canvas = *FCanvas;
  TCfCustomColumn* column = FColumns->Item(ACol);
  TRect r;
  GetCellRect(ACol, ARow, r);
  // A cell with no rectangle, or whose line-grown rectangle misses the clip, is dropped before the
  // font or any colour is worked out.
  if (r.IsEmpty()) return;
  const TRect grown(r.Left - F3DLeftWidth, r.Top - F3DTopWidth, r.Right + FVertLineWidth, r.Bottom + FHorzLineWidth);
  if (!Meets(grown, canvas.ClipRect())) return;

  canvas.Font = column->Font();
  TColor background = GetCellBackground(ACol, ARow);
  const TCellState state = CellStateOf(ACol, ARow);
  TColor gridColor = FGridLinesColor;
  if (OnCellColoring) OnCellColoring(this, ACol, ARow, background, gridColor, state);
  // Sorted shading is applied after OnCellColoring, so it works on the colour the event chose.
  // Selected cells are never shaded.
  if (column->Sorted() && !(state & csSelected)) {
    if (FSortedStyle == soDarker) background = SortedColumnShade(background);
    if (FSortedStyle == soWhite) background = clWhite;
  }
  // This save level brackets every clip change below, including the editor exclusion, until the
  // restore at the end.
  const int depth = canvas.SaveState();
  ClipCell(r, column);
  if (HasOption(goGrid) && FGridStyle == gsReport) {
    const bool lastRow = ARow == GetLastRow();
    const bool lastColumn = column->Visible() && column->VisibleIndex() == FColumns->VisibleCount() - 1;
    DrawGridLines(r, gridColor, lastRow, lastColumn);
  }
  // The content area leaves out the 3D line on the left and the vertical grid line on the right.
  r.Left += F3DLeftWidth;
  r.Right -= FVertLineWidth;
  // The default fill is off with aoDontFillCells or doCustomOnly, and OnDrawCellBackground may
  // switch it either way.
  bool defaultDrawing = !(HasAppearance(aoDontFillCells) || column->DrawingOptions() == doCustomOnly);
  if (OnDrawCellBackground) OnDrawCellBackground(this, ACol, ARow, r, state, defaultDrawing);

  // The column's display object is reused from cell to cell, so each field is set for this cell
  // before drawing. Tree is reset before PrepareTreeInfo fills it.
  TColumnDisplay* display = ColumnDisplay(column);
  display->Canvas = &canvas;
  display->RightToLeft = column->BiDiMode() != bdLeftToRight;
  display->CellRect = r;
  display->ParentRow = GetParentRow(ARow);
  display->HighlightedTextColor = FHighlightedTextColor;
  display->Highlighted = (state & csSelected) != 0;
  display->Themed = FEnableVisualStyles && VisualStylesActive();
  display->Col = ACol;
  display->Row = ARow;
  display->Tree = TTreeInfo();
  PrepareTreeInfo(ACol, ARow, display->Tree);
  // For the cell being edited, the inner area is removed from the clip, so the fill and text leave
  // it alone and only a thin ring gets painted.
  if (FEditCol == ACol && FEditRow == ARow) canvas.ExcludeClipRect(TRect(r.Left + 1, r.Top + 1, r.Right - 2, r.Bottom - 1));
  if (defaultDrawing) canvas.FillRect(r, background);
  display->Current = ACol == FSelectedColumn && ARow == FSelectedRow;
  if (auto* box = dynamic_cast<TCheckBoxColumnDisplay*>(display)) {
    // Only the cell under the mouse gets hover state, and pressed state requires hover.
    box->MouseOver = FPlayMouseOver && FPlayMouseCell == TPoint(ACol, ARow);
    box->ButtonDown = box->MouseOver && FPlayButtonDown;
  }
  // Padding is applied after the background fill, so the fill still covers the padding area.
  r.Left += column->Padding();
  r.Right -= column->Padding();
  display->CellRect = r;
  const TDrawingOptions drawing = column->DrawingOptions();
  // Text is drawn only for doNormal and doCustom, only for a non-empty cell, and only when
  // FormatCell returns true. BeforeDrawText may change the text that GetDrawText produced.
  if ((drawing == doNormal || drawing == doCustom) && !IsCellEmpty(ACol, ARow) && FormatCell(ACol, ARow, state)) {
    GetCellInfo(ACol, ARow, *display);
    std::string text;
    GetDrawText(ACol, ARow, text);
    BeforeDrawText(ACol, ARow, state, text);
    display->Text = std::move(text);
    canvas.Brush.Style = bsClear;
    display->Draw();
    canvas.Brush.Style = bsSolid;
  }
  if (HasAppearance(aoHintMarks)) {
    std::string hint;
    GetCellHint(ACol, ARow, hint);
    if (!hint.empty()) display->DrawMark();
  }
  // The custom-draw event runs for every drawing option except doNormal, after the default
  // content, and gets the padded rectangle.
  if (drawing != doNormal && OnCustomDrawCell) OnCustomDrawCell(this, ACol, ARow, r, state);
  if (!HasOption(goSelectFullRow) && ACol == FSelectedColumn && ARow == FSelectedRow) DrawFocusRect();
  canvas.RestoreState(depth);
}

// An empty cell of a given height is drawn for filler rows and hidden partial rows. Row -1 and
// csEmpty tell the events that no data row is involved. With lsActiveRows or lsActiveHorzOnly, the
// grid colour starts as the background colour, so lines fade out past the data.
void TCfCustomGridControl::DrawEmptyCell(int ACol, int ATop, int AHeight) {
  TCanvas& canvas = *FCanvas;
  TCfCustomColumn* column = FColumns->Item(ACol);
  const int left = ColumnLeft(column);
  TRect r(left, ATop, left + column->Width(), ATop + AHeight);
  const TRect grown(r.Left - F3DLeftWidth, r.Top - F3DTopWidth, r.Right + FVertLineWidth, r.Bottom + FHorzLineWidth);
  if (!Meets(grown, canvas.ClipRect())) return;
  TColor background = Color;
  if (HasAppearance(aoIndicateSortedColumn) && column->Sorted()) background = SortedColumnShade(background);
  TColor gridColor =
      FGridLinesStyle == lsActiveRows || FGridLinesStyle == lsActiveHorzOnly ? background : FGridLinesColor;
  const int depth = canvas.SaveState();
  ClipCell(r, column);
  if (OnCellColoring) OnCellColoring(this, ACol, -1, background, gridColor, csEmpty);
  if (HasOption(goGrid) && FGridStyle == gsReport) DrawGridLines(r, gridColor, false, false);
  r.Left += F3DLeftWidth;
  r.Right -= FVertLineWidth;
  bool defaultDrawing = true;
  if (OnDrawCellBackground) OnDrawCellBackground(this, ACol, -1, r, csEmpty, defaultDrawing);
  if (defaultDrawing) canvas.FillRect(r, background);
  canvas.RestoreState(depth);
}

void TCfCustomGridControl::DrawIndicator(int ARow, bool Current, bool Marked) {
  int top;
  // A row with no top on the current page gets no indicator.
  if (!GetRowTop(ARow, top)) return;
  const TRect body = GetBodyRect();
  const TRect r(0, top - F3DTopWidth, kIndicatorWidth, top + DisplayedRowHeight(ARow) + FHorzLineWidth);
  TClipScope scope(*FCanvas, TRect(0, body.Top, kIndicatorWidth, body.Bottom));
  FDisplay->DrawIndicatorBackground(r, ARow, Current, Marked);
  FDisplay->DrawIndicatorMark(r, Current, Marked);
}

void TCfCustomGridControl::DrawFocusRect() {
  // Nothing is drawn without focus, with focus in the input row, with no rows, with the current
  // row before FFirstRow or past the end, with the current column out of range, or with
  // aoHideFocus set.
  if (!GridFocused() || FInputSelected || GetRowCount() == 0) return;
  if (FSelectedRow < FFirstRow || FSelectedRow >= GetRowCount()) return;
  if (FSelectedColumn < 0 || FSelectedColumn >= FColumns->Count()) return;
  if (HasAppearance(aoHideFocus)) return;
  TCanvas& canvas = *FCanvas;
  const TRect body = GetBodyRect();
  TRect r;
  if (HasOption(goSelectFullRow)) {
    int top;
    if (!GetRowTop(FSelectedRow, top)) return;
    // The full-row rectangle runs from the body left (less the 3D line) to the right edge of the
    // last visible column, less its vertical line, following the horizontal scroll.
    r = TRect(body.Left - F3DLeftWidth, top, IndicatorWidth() + FColumns->VisibleWidth() - HorzPosition() - FVertLineWidth,
              top + DisplayedRowHeight(FSelectedRow));
  } else {
    GetCellRect(FSelectedColumn, FSelectedRow, r);
    if (r.IsEmpty()) return;
    r.Left -= F3DLeftWidth;
    r.Right -= FVertLineWidth;
    // For a scrolling column, the left edge is cut at the scrollable area so the rectangle never
    // crosses the fixed columns.
    if (!IsFixedColumn(FColumns->Item(FSelectedColumn))) r.Left = std::max(r.Left, GetScrollableRect().Left);
  }
  if (!Meets(r, body)) return;
  TClipScope scope(canvas, body);
  // Alpha-blended selection gets a solid frame in the highlight colour. Otherwise the canvas focus
  // rectangle is drawn with a black brush and a white font colour.
  if (HasAppearance(aoAlphaBlendedSelection)) {
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clHighlight;
    canvas.FrameRect(r);
  } else {
    canvas.Brush.Color = clBlack;
    canvas.Font.Color = clWhite;
    canvas.DrawFocusRect(r);
  }
}

// ---- bands ---------------------------------------------------------------------------------

void TCfCustomGridControl::DrawHeaderAndFooter() {
  TCanvas& canvas = *FCanvas;
  // Footer values are recalculated once per FFooterDue request, and only while the footer is shown
  // and meets the clip. The update count is raised directly and lowered again through
  // LeaveQuietUpdate.
  if (FFooterDue && HasOption(goFooter) && Meets(GetFooterRect(), canvas.ClipRect())) {
    // The captions change under the update bracket, so they ask for no
    // repaint of their own: the footer is drawn with them just below.
    ++FUpdateCount;
    CalculateFooterValues();
    FFooterDue = false;
    LeaveQuietUpdate();
  }
  const int ch = ClientHeight();
  FDisplay->Themed = FEnableVisualStyles && VisualStylesActive();
  // Captions, footer and input texts read right to left in a right-to-left grid.
  FDisplay->RightToLeft = layoutDirection() == Qt::RightToLeft;
  const TRect scrollable = GetScrollableRect();
  // The input band sits under the header when one is shown, or at the top otherwise. The footer
  // takes the last FFooterSize pixels of the client.
  const int inputTop = HasOption(goHeader) ? FHeaderSize : 0;
  const int footerTop = ch - FFooterSize;
  const bool gridLines = HasOption(goGrid);
  for (TCfCustomColumn* c : VisibleColumns()) {
    if (!ColumnInView(c)) continue;
    const int left = ColumnLeft(c), right = left + c->Width();
    const int depth = canvas.SaveState();
    // Scrolling columns are clipped to the scrollable area over the full client height, so none of
    // their three band cells covers a fixed column.
    if (!IsFixedColumn(c)) canvas.IntersectClipRect(TRect(scrollable.Left, 0, scrollable.Right, ch));
    canvas.Font = Font;
    if (HasOption(goHeader)) FDisplay->DrawHeaderCell(c, TRect(left, 0, right, FHeaderSize));
    if (HasOption(goInput))
      FDisplay->DrawInputCell(c, TRect(left, inputTop, right, inputTop + FInputSize), gridLines, FInputSelected,
                              GridFocused());
    if (HasOption(goFooter)) FDisplay->DrawFooterCell(c, TRect(left, footerTop, right, ch), gridLines);
    canvas.RestoreState(depth);
  }
  const int bandLeft = IndicatorWidth();
  const int bandRight = bandLeft + FColumns->VisibleWidth() - HorzPosition();
  if (HasOption(goInput))
    FDisplay->DrawSeparatorStrip(TRect(bandLeft, inputTop + FInputSize, bandRight, inputTop + FInputSize + 6 + FHorzLineWidth));
  if (HasOption(goFooter))
    FDisplay->DrawSeparatorStrip(TRect(bandLeft, footerTop - 4 - FHorzLineWidth, bandRight, footerTop));
  // The indicator corners come after the band cells and are drawn over each band's part of the
  // indicator column.
  if (HasOption(goIndicator)) {
    if (HasOption(goInput))
      FDisplay->DrawIndicatorCorner(TRect(0, inputTop, kIndicatorWidth, inputTop + FInputSize + 6 + FHorzLineWidth), false);
    if (HasOption(goFooter)) FDisplay->DrawIndicatorCorner(TRect(0, footerTop - 4 - FHorzLineWidth, kIndicatorWidth, ch), true);
    if (HasOption(goHeader)) FDisplay->DrawIndicatorCorner(TRect(0, 0, kIndicatorWidth, FHeaderSize), false);
  }
}

// ---- slides -----------------------------------------------------------------------------

void TCfCustomGridControl::DrawSlidesHeader() {
  if (!HasOption(goHeader)) return;
  TCanvas& canvas = *FCanvas;
  FDisplay->Themed = FEnableVisualStyles && VisualStylesActive();
  // Columns sit at IndicatorWidth plus their own Left, with no horizontal scroll applied, and
  // right ends at the last visible column. The rest of the header row is filled with Color unless
  // the header is themed and automatic, since Paint draws an empty themed header there.
  int right = IndicatorWidth();
  for (TCfCustomColumn* c : VisibleColumns()) {
    const int left = IndicatorWidth() + c->Left();
    canvas.Font = Font;
    FDisplay->DrawHeaderCell(c, TRect(left, 0, left + c->Width(), FHeaderSize));
    right = left + c->Width();
  }
  if (!(FDisplay->Themed && FHeaderStyle == hsAuto)) canvas.FillRect(TRect(right, 0, ClientWidth(), FHeaderSize), Color);
  if (HasOption(goIndicator)) FDisplay->DrawIndicatorCorner(TRect(0, 0, kIndicatorWidth, FHeaderSize), false);
}

void TCfCustomGridControl::DrawSlides() {
  TCanvas& canvas = *FCanvas;
  const int cw = ClientWidth(), ch = ClientHeight();
  const TRect clip = canvas.ClipRect();
  EnsurePage();
  const bool focused = GridFocused();
  // If the page has no rows, next stays at the body top, where the final fill begins.
  int next = GetBodyRect().Top;
  for (size_t i = 0; i < FPageRows.size(); ++i) {
    const int row = FPageRows[i], top = FPageTops[i];
    // Each slide spans the full client width and is FSlideSize plus one grid line tall.
    next = top + FSlideSize + FHorzLineWidth;
    // Slides come in top order, so the first slide starting below the client ends the loop.
    if (top >= ch) break;
    const TRect slide(0, top, cw, top + FSlideSize + FHorzLineWidth);
    // The test area adds the 3D line above and one pixel below the slide.
    if (!Meets(TRect(0, top - F3DTopWidth, cw, slide.Bottom + 1), clip)) continue;
    const int depth = canvas.SaveState();
    // The 3D separator above the slide is drawn before the clip is narrowed to the slide, so it is
    // not cut off.
    if (HasAppearance(ao3DGridLines)) {
      canvas.Pen.Color = Color;
      canvas.MoveTo(0, top - 1);
      canvas.LineTo(cw, top - 1);
    }
    canvas.IntersectClipRect(slide);
    TColor slideColor = Color;
    if (GetSelected(row))
      slideColor = (FSlidesOptions & soHideSelection) ? Color : focused ? FSlideSelectionColor : clBtnFace;
    TSlideState state = 0;
    if (row == FSelectedRow) {
      state |= ssCurrent;
      if (FSlidesOptions & soFrame) state |= ssFramed;
    }
    TColor gridColor = FGridLinesColor;
    if (OnSlideColoring) OnSlideColoring(this, row, slideColor, gridColor, state);
    canvas.FillRect(slide, slideColor);
    // Unlike report rows, every visible column is drawn here, not only those in view. Each caption
    // follows its cell in plain style.
    for (TCfCustomColumn* c : VisibleColumns()) {
      DrawCell(c->Index(), row);
      if (c->SlideCaption().empty()) continue;
      const TRect cell = SlideCellRect(c, top);
      canvas.Font = c->Font();
      canvas.Font.Style = 0;
      canvas.Font.Color = SlideCaptionColor;
      canvas.Brush.Style = bsClear;
      if (c->SlideCaptionLocation() == clLeft) {
        TRect r(0, cell.Top, cell.Left - 2, cell.Bottom);
        DrawText(canvas, c->SlideCaption(), r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      } else {
        const int h = canvas.TextHeight("Wg");
        TRect r(cell.Left + 2, cell.Top - 2 - h, cell.Right, cell.Top - 2);
        DrawText(canvas, c->SlideCaption(), r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
      }
      canvas.Brush.Style = bsSolid;
    }
    if (state & ssFramed) {
      canvas.Brush.Style = bsSolid;
      canvas.Brush.Color = focused ? FSelectionColor : FInactiveSelectionColor;
      // The current slide gets two nested frames, inset by 1 and 2 pixels, in the focused or
      // inactive selection colour.
      canvas.FrameRect(TRect(slide.Left + 1, slide.Top + 1, slide.Right - 1, slide.Bottom - 2));
      canvas.FrameRect(TRect(slide.Left + 2, slide.Top + 2, slide.Right - 2, slide.Bottom - 3));
    }
    // The restore comes before the grid line, so the line below the slide is not cut by the slide
    // clip.
    canvas.RestoreState(depth);
    if (HasOption(goGrid)) {
      canvas.Pen.Color = gridColor;
      canvas.MoveTo(0, next + F3DTopWidth - 1);
      canvas.LineTo(cw, next + F3DTopWidth - 1);
    }
  }
  // Everything below the last slide, from next plus the 3D width, is filled with Color.
  next += F3DTopWidth;
  if (next < ch) canvas.FillRect(TRect(0, next, cw, ch), Color);
}
