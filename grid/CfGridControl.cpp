// Creation, settings, the update bracket and the column notes.

#include <algorithm>
#include "platform/SameText.h"

#include <QApplication>

#include "controls/CfThemesSupport.h"
#include "grid/CfCustomGridControl.h"
#include "grid/CfHeaderStyles.h"

using namespace cf;

// The column collection comes from GetColumnsClass so a subclass can supply its own, and its notes
// are routed to ColumnNotify and ColumnsStructureChanged. One display per header style is built
// here, and SetHeaderStyle only switches FDisplay among them.
TCfCustomGridControl::TCfCustomGridControl(QWidget* Owner) : TCfScrollControl(Owner) {
  FColumns = GetColumnsClass();
  FColumns->OnColumnNotify = [this](TCfCustomColumn* c, int value, int kind) { ColumnNotify(c, value, kind); };
  FColumns->OnColumnsChange = [this](int kind, int index) { ColumnsStructureChanged(kind, index); };
  FStyleDisplays[hsAuto] = std::make_unique<TDefaultStyleDisplay>(this);
  FStyleDisplays[hsFlatBorders] = std::make_unique<TFlatStyleDisplay>(this);
  FStyleDisplays[hsOffice2007] = std::make_unique<TOffice2007StyleDisplay>(this);
  FStyleDisplays[hsOffice2010] = std::make_unique<TOffice2010StyleDisplay>(this);
  FStyleDisplays[hsOldStyle] = std::make_unique<TOldStyleDisplay>(this);
  FStyleDisplays[hsOutlook] = std::make_unique<TOutlookStyleDisplay>(this);
  FStyleDisplays[hsVista] = std::make_unique<TVistaStyleDisplay>(this);
  FDisplay = FStyleDisplays[hsAuto].get();
  SetTabStop(true);
  SetBorderStyle(TBorderStyle::bsSingle);
  resize(250, 150);
  HorzScrollBar()->LargeChange = 10;
  HorzScrollBar()->SmallChange = 5;
  VertScrollBar()->LargeChange = 10;
  VertScrollBar()->SetAutoHide(FHideScrollBar);
  // Derives the grid line widths from the initial options and line style.
  UpdateLineWidths();
}

std::unique_ptr<TCfColumns> TCfCustomGridControl::GetColumnsClass() { return std::make_unique<TCfColumns>(this); }

TCfCustomGridControl::~TCfCustomGridControl() {
  // Set first so that ColumnsStructureChanged, ColumnNotify and Resize ignore notes raised while
  // the columns are torn down; the painters, which are keyed by column pointers, are dropped
  // before the columns.
  FDestroying = true;
  FDisplay = nullptr;
  FColumnDisplays.clear();
  FColumnPlays.clear();
  FColumns.reset();
  for (auto& d : FStyleDisplays) d.reset();
}

bool TCfCustomGridControl::GridFocused() const {
  // A non-negative FFocusOverride decides alone, with nonzero meaning focused; otherwise the grid
  // counts as focused when it or its editor holds focus.
  if (FFocusOverride >= 0) return FFocusOverride != 0;
  if (Focused()) return true;
  return FEditor && FEditor->hasFocus();
}

bool TCfCustomGridControl::VisualStylesActive() const { return ThemesActive(); }

TColumnDisplay* TCfCustomGridControl::ColumnDisplay(TCfCustomColumn* Column) {
  // Each column's painter is created on first request and cached by column pointer;
  // ColumnsStructureChanged erases the entries of removed columns.
  auto& slot = FColumnDisplays[Column];
  if (!slot) slot = MakeColumnDisplay(Column);
  return slot.get();
}

TColumnPlay* TCfCustomGridControl::ColumnPlay(TCfCustomColumn* Column) {
  // The same lazy cache for play objects, looked up first so an existing one is never rebuilt.
  auto it = FColumnPlays.find(Column);
  if (it != FColumnPlays.end()) return it->second.get();
  auto play = MakeColumnPlay(Column);
  TColumnPlay* result = play.get();
  FColumnPlays[Column] = std::move(play);
  return result;
}

// ---- settings ---------------------------------------------------------------

void TCfCustomGridControl::UpdateLineWidths() {
  // All widths start at zero and become 1 only with goGrid: vertical lines unless the style is
  // horizontal-only or active-horizontal-only, horizontal lines unless vertical-only, and
  // ao3DGridLines adds the left or top pixel. For example, lsVerticalOnly with 3D lines gives
  // vertical 1, left 1, horizontal 0, top 0.
  FVertLineWidth = FHorzLineWidth = F3DLeftWidth = F3DTopWidth = 0;
  if (HasOption(goGrid)) {
    if (FGridLinesStyle != lsHorizontalOnly && FGridLinesStyle != lsActiveHorzOnly) {
      FVertLineWidth = 1;
      if (HasAppearance(ao3DGridLines)) F3DLeftWidth = 1;
    }
    if (FGridLinesStyle != lsVerticalOnly) {
      FHorzLineWidth = 1;
      if (HasAppearance(ao3DGridLines)) F3DTopWidth = 1;
    }
  }
  InvalidatePage();
}

void TCfCustomGridControl::SetOptions(TGridOptions Value) {
  if (Value == FOptions) return;
  // The goIndicator bit is compared before FOptions is overwritten, so OnIndicatorChanged fires
  // only when that bit flipped.
  const bool indicatorChanged = ((Value ^ FOptions) & goIndicator) != 0;
  FOptions = Value;
  UpdateLineWidths();
  InvalidatePage();
  RefreshAll();
  RepositionEditor();
  UpdateHorzScrollBar();
  UpdateVertScrollBar();
  if (indicatorChanged && OnIndicatorChanged) OnIndicatorChanged(this);
}

void TCfCustomGridControl::SetAppearanceOptions(TAppearanceOptions Value) {
  if (Value == FAppearanceOptions) return;
  FAppearanceOptions = Value;
  UpdateLineWidths();
  RefreshAll();
  update();
}

void TCfCustomGridControl::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  const TRect body = GetBodyRect();
  // Only the caption band is repainted: from the body top, 4 plus twice the larger of 16 and the
  // row size. With FRowSize 20 that is 44 pixels.
  InvalidateRect(TRect(body.Left, body.Top, ClientWidth(), body.Top + 4 + 2 * std::max(16, FRowSize)));
}

void TCfCustomGridControl::SetEnableVisualStyles(bool Value) {
  if (Value == FEnableVisualStyles) return;
  FEnableVisualStyles = Value;
  RefreshAll();
  update();
}

void TCfCustomGridControl::SetFixedCols(int Value) {
  // There is no equality check here; the column collection handles the value.
  FColumns->SetFixedCols(Value);
  RefreshAll();
}

void TCfCustomGridControl::SetFooterSize(int Value) {
  if (Value == FFooterSize) return;
  FFooterSize = Value;
  InvalidatePage();
  RefreshAll();
}

void TCfCustomGridControl::SetGridLinesColor(TColor Value) {
  if (Value == FGridLinesColor) return;
  FGridLinesColor = Value;
  RefreshAll();
}

void TCfCustomGridControl::SetGridLinesStyle(TGridLinesStyle Value) {
  if (Value == FGridLinesStyle) return;
  FGridLinesStyle = Value;
  UpdateLineWidths();
  RefreshAll();
}

void TCfCustomGridControl::SetGridStyle(TGridStyle Value) {
  if (Value == FGridStyle) return;
  FGridStyle = Value;
  GridStyleChanged();
  // Slides style ends any editing and drops the input selection.
  if (Value == gsSlides) {
    EndEditing();
    FInputSelected = false;
  }
  InvalidatePage();
  RefreshAll();
  RepositionEditor();
  UpdateHorzScrollBar();
  UpdateVertScrollBar();
}

void TCfCustomGridControl::SetHeaderSize(int Value) {
  if (Value == FHeaderSize) return;
  FHeaderSize = Value;
  InvalidatePage();
  RefreshAll();
  RepositionEditor();
}

void TCfCustomGridControl::SetHeaderStyle(THeaderStyle Value) {
  if (Value == FHeaderStyle) return;
  FHeaderStyle = Value;
  FDisplay = FStyleDisplays[Value].get();
  // The newly chosen display gets the control canvas before the repaint.
  FDisplay->Canvas = &Canvas();
  RefreshAll();
  update();
}

void TCfCustomGridControl::SetHideScrollBar(bool Value) {
  // Stored and passed to the scroll bar even when unchanged.
  FHideScrollBar = Value;
  VertScrollBar()->SetAutoHide(Value);
}

void TCfCustomGridControl::SetHighlightedTextColor(TColor Value) {
  if (Value == FHighlightedTextColor) return;
  FHighlightedTextColor = Value;
  RefreshSelection();
}

void TCfCustomGridControl::SetInactiveSelectionColor(TColor Value) {
  if (Value == FInactiveSelectionColor) return;
  FInactiveSelectionColor = Value;
  RefreshAll();
}

void TCfCustomGridControl::SetInputSize(int Value) {
  if (Value == FInputSize) return;
  FInputSize = Value;
  InvalidatePage();
  RefreshAll();
}

void TCfCustomGridControl::SetRowSize(int Value) {
  // Zero, negative and unchanged sizes are ignored.
  if (Value <= 0 || Value == FRowSize) return;
  FRowSize = Value;
  InvalidatePage();
  RefreshArea(gaBody);
  RefreshArea(gaInput);
  RefreshArea(gaIndicator);
  RepositionEditor();
}

void TCfCustomGridControl::SetSlidesOptions(TSlideOptions Value) {
  if (Value == FSlidesOptions) return;
  FSlidesOptions = Value;
  RefreshAll();
}

void TCfCustomGridControl::SetSlideSelectionColor(TColor Value) {
  if (Value == FSlideSelectionColor) return;
  FSlideSelectionColor = Value;
  RefreshAll();
}

void TCfCustomGridControl::SetSlideSize(int Value) {
  if (Value == FSlideSize) return;
  FSlideSize = Value;
  InvalidatePage();
  UpdateVertScrollBar();
  RefreshAll();
}

void TCfCustomGridControl::SetSortedStyle(TSortedStyle Value) {
  if (Value == FSortedStyle) return;
  FSortedStyle = Value;
  RefreshAll();
}

void TCfCustomGridControl::SetGridBorderStyle(TBorderStyle Value) {
  SetBorderStyle(Value);
  InvalidatePage();
}

// ---- update bracket -------------------------------------------------------------

void TCfCustomGridControl::EndUpdate() {
  // Brackets nest: only the call that brings the count to zero repaints, and extra calls at zero
  // keep it at zero. FFullRepaintDue chooses between a full refresh and refreshing only the body,
  // header and indicator.
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount > 0) return;
  FMarksDueFrom = FMarksDueTo = -1;  // the body is drawn anew below
  InvalidatePage();
  if (FFullRepaintDue) {
    RefreshAll();
  } else {
    RefreshArea(gaBody);
    RefreshArea(gaHeader);
    RefreshArea(gaIndicator);
  }
  UpdateVertScrollBar();
}

// ---- rows at the base ----------------------------------------------------------

void TCfCustomGridControl::SetRowCount(int Count) {
  // Negative counts are ignored. Growing takes one AddRow call for the difference. Shrinking
  // deletes from the end one row at a time, so each deletion runs the override's own bookkeeping:
  // going from 5 rows to 2 deletes rows 4, 3 and 2.
  if (Count < 0) return;
  if (Count > GetRowCount()) AddRow(Count - GetRowCount());
  while (GetRowCount() > Count) DeleteRow(GetRowCount() - 1);
}

void TCfCustomGridControl::SetRowHeight(int Index, int Height) {
  // The base only reports the new height; storing it is left to overrides.
  if (OnChangeRowHeight) OnChangeRowHeight(this, Index, Height);
}

void TCfCustomGridControl::SetRowVisible(int ARow, bool Shown) {
  // Showing a row only widens the shown bounds. Hiding relies on RowVisible already reporting the
  // row as hidden; TCfGrid arranges this by updating its store before calling here.
  if (Shown) {
    if (ARow < FFirstShownRow) FFirstShownRow = ARow;
    if (ARow > FLastShownRow) FLastShownRow = ARow;
    return;
  }
  const int count = GetRowCount();
  // When the first shown row is hidden, the next visible row below it becomes first; if no visible
  // row remains, the bound is left unchanged.
  if (ARow == FFirstShownRow) {
    for (int r = ARow; r < count; ++r)
      if (RowVisible(r)) {
        FFirstShownRow = r;
        break;
      }
  }
  // The last shown row is searched upward from the old bound, clamped to the last existing row.
  for (int r = std::min(FLastShownRow, count - 1); r >= 0; --r)
    if (RowVisible(r)) {
      FLastShownRow = r;
      break;
    }
}

int TCfCustomGridControl::GetSelectedCount() {
  int n = 0;
  for (int r = 0, count = GetRowCount(); r < count; ++r)
    if (GetSelected(r)) ++n;
  return n;
}

int TCfCustomGridControl::VisibleRowCount() {
  // A grid with no rows or no columns shows none.
  if (GetRowCount() == 0 || FColumns->Count() == 0) return 0;
  return ShownRowCount();
}

int TCfCustomGridControl::GetHiddenWidth() {
  // How far the columns plus the indicator overhang the client width, never negative: 400 + 12 in
  // a width of 350 gives 62.
  const int total = FColumns->VisibleWidth() + IndicatorWidth();
  return std::max(0, total - ClientWidth());
}

void TCfCustomGridControl::GetGridText(char Separator, std::string& Text) {
  // Every line, the first included, starts with the separator; rows are joined by CRLF and cells
  // by the separator. A newline inside a cell gets a '%' placed before it. With '|' and one row
  // "a", "b" the text is "|a|b".
  Text.assign(1, Separator);
  const int count = GetRowCount();
  for (int r = 0; r < count; ++r) {
    if (r > 0) {
      Text += "\r\n";
      Text += Separator;
    }
    for (int c = 0; c < FColumns->Count(); ++c) {
      if (c > 0) Text += Separator;
      std::string cell = Cells(c, r);
      for (char ch : cell) {
        if (ch == '\n') Text += "%";
        Text += ch;
      }
    }
  }
}

void TCfCustomGridControl::ClearRows() {
  // The base resets the cursor, with -1 meaning no selected row and no anchor, clears the marks
  // flag and ends editing. Clearing the row storage is left to overrides.
  FFirstRow = 0;
  FSelectedColumn = 0;
  FSelectedRow = -1;
  FAnchorRow = -1;
  FRowsMarked = false;
  InvalidatePage();
  EndEditing();
}

void TCfCustomGridControl::InsertRow(int Index) {
  EndEditing();
  // A row inserted above the first shown one becomes the first shown, and while scrolled to the
  // top the first row follows it.
  if (Index < FFirstShownRow) FFirstShownRow = Index;
  if (VertScrollBar()->Position() == 0) SetFirstRowInternal(FFirstShownRow);
}

void TCfCustomGridControl::MoveRow(int, int) {
  // The positions are unused here; the whole grid is refreshed.
  RefreshAll();
  EndEditing();
}

void TCfCustomGridControl::SortColumn(TCfCustomColumn* Column) {
  // Ignored for null or for columns without coCanSort. Records the sort column and leaves the
  // ordering to OnSortColumn, which is told ascending when SortKind is skAscending.
  if (!Column || !Column->HasOption(coCanSort)) return;
  EndEditing();
  FSortColumn = Column->Index();
  if (OnSortColumn) OnSortColumn(this, FSortColumn, Column->SortKind() == skAscending);
}

void TCfCustomGridControl::EndEditing() {
  // Returns early when there is neither an edit cell nor an editing flag, so OnEditExit fires once
  // per edit.
  if (FEditCol < 0 && !FCellEditing) return;
  FEditCol = FEditRow = -1;
  FCellEditing = false;
  if (OnEditExit) OnEditExit(this);
}

// With no edit cell the indexes are -1, which TCfGrid's SetCells rejects with ECellOutOfBounds.
void TCfCustomGridControl::SetEditCellText(const std::string& Value) { SetCells(FEditCol, FEditRow, Value); }

bool TCfCustomGridControl::CanSelectCell(int ACol, int ARow) {
  // Selection is allowed unless OnBeforeSelect clears accept.
  bool accept = true;
  if (OnBeforeSelect) OnBeforeSelect(this, ACol, ARow, accept);
  return accept;
}

TColor TCfCustomGridControl::GetCellColor(int ACol, int) {
  // A column outside the range falls back to the control colour; the base ignores the row.
  if (ACol < 0 || ACol >= FColumns->Count()) return Color;
  return FColumns->Item(ACol)->Color();
}

void TCfCustomGridControl::GetCellHint(int ACol, int ARow, std::string& Value) {
  if (OnCellHint) OnCellHint(this, ACol, ARow, Value);
}

bool TCfCustomGridControl::FormatCell(int ACol, int ARow, TCellState CellState) {
  // Writes through FCanvas, so FCanvas must already be set, as the auto-size methods arrange. A
  // disabled grid uses clGrayText, and csBoldText adds bold.
  TCfCustomColumn* column = FColumns->Item(ACol);
  FCanvas->Font = column->Font();
  FCanvas->Font.Color = isEnabled() ? GetCellTextColor(ACol, ARow) : clGrayText;
  if (CellState & csBoldText) FCanvas->Font.Style |= fsBold;
  return false;
}

// ---- focus ------------------------------------------------------------------------

void TCfCustomGridControl::DoEnter() {
  RefreshArea(gaIndicator);
  RefreshSelection();
  TCfScrollControl::DoEnter();
}

void TCfCustomGridControl::DoExit() {
  // Leaving focus applies a pending edit before ending it, so the typed value is written instead
  // of dropped.
  if (FEditCol >= 0) {
    ApplyEditing();
    EndEditing();
  }
  RefreshArea(gaIndicator);
  RefreshSelection();
  TCfScrollControl::DoExit();
}

void TCfCustomGridControl::Resize() {
  TCfScrollControl::Resize();
  InvalidatePage();
  // Resize can arrive during destruction or before the columns exist; column auto-sizing and the
  // scroll bars are updated only when neither is the case.
  if (!FDestroying && FColumns) {
    FColumns->AutoSize();
    UpdateHorzScrollBar();
    UpdateVertScrollBar();
  }
}

// ---- column notes ------------------------------------------------------------------

void TCfCustomGridControl::ColumnsStructureChanged(int Kind, int Index) {
  if (FDestroying) return;
  // Kind 1 maps to dcColumnDeleted and kind 3 to dcColumnInserted; other kinds report dcColumn.
  // OnDataChange is skipped when Index is negative.
  if (Kind == 1) {
    // The column object is gone from the collection: forget its painters.
    for (auto it = FColumnDisplays.begin(); it != FColumnDisplays.end();)
      it = FColumns->IndexOf(it->first) < 0 ? FColumnDisplays.erase(it) : std::next(it);
    for (auto it = FColumnPlays.begin(); it != FColumnPlays.end();)
      it = FColumns->IndexOf(it->first) < 0 ? FColumnPlays.erase(it) : std::next(it);
  }
  ColumnChanged(Kind, Index);
  if (Index < 0 || !OnDataChange) return;
  const int type = Kind == 1 ? dcColumnDeleted : Kind == 3 ? dcColumnInserted : dcColumn;
  OnDataChange(this, type, Index);
}

void TCfCustomGridControl::ColumnChanged(int Kind, int Index) {
  // Columns came, went or moved: the hot play cell is found again by the
  // next mouse move.
  FPlayMouseCell = TPoint(-1, -1);
  FPlayMouseOver = FPlayButtonDown = false;
  if (Kind == 1 || Kind == 2) {
    EndEditing();
    // The sort index keeps pointing at the same column: it is cleared if that column was deleted
    // and shifted down if it came later. With sort column 4 and column 2 deleted, it becomes 3.
    if (Kind == 1 && FSortColumn == Index) FSortColumn = -1;
    if (Kind == 1 && FSortColumn > Index) --FSortColumn;
    // The selected column is clamped to the last column, or 0 when none are left.
    if (FSelectedColumn >= FColumns->Count()) FSelectedColumn = std::max(0, FColumns->Count() - 1);
  }
  UpdateHorzScrollBar();
  RefreshAll();
}

void TCfCustomGridControl::ColumnsChange(int Kind) {
  // Kind 2 refreshes without repositioning the editor.
  if (Kind != 2) RepositionEditor();
  RefreshAll();
}

void TCfCustomGridControl::ColumnNotify(TCfCustomColumn* Column, int Value, int Kind) {
  if (FDestroying || !Column) return;
  const int index = Column->Index();
  // An open editor is repositioned whenever a column's position, sorting, visibility or width
  // changes.
  if (FEditCol >= 0 && (Kind == cnPosition || Kind == cnSortedOn || Kind == cnVisibility || Kind == cnWidth))
    RepositionEditor();
  switch (Kind) {
    case cnInputValue:
      RefreshColumn(Column, gaInput);
      break;
    case cnPosition:
      // The handler gets the column index, Value as notified, and the column's current position.
      if (OnColumnMove) OnColumnMove(this, index, Value, Column->Position());
      RefreshAll();
      break;
    case cnSlideBounds:
      RefreshAll();
      if (OnSlideChange) OnSlideChange(this, index);
      break;
    case cnAppearance:
      RefreshColumn(Column, gaClient);
      // A new formula (or mask) in the footer is worked out afresh.
      if (Column->Footer().FormulaKind() != fkNone) FooterValuesDue();
      break;
    case cnVisibility:
      UpdateHorzScrollBar();
      RefreshAll();
      break;
    case cnSortedOff:
      RefreshColumn(Column, gaHeader);
      if (HasAppearance(aoIndicateSortedColumn)) RefreshColumn(Column, gaBody);
      if (FSortColumn == index) FSortColumn = -1;
      break;
    case cnWidth:
      // During an update nothing is scrolled. Value is the width difference, and the scrolled area
      // starts at the smaller of the new and old right edges: with a new right edge of 200, Value
      // 30 starts at 170 and Value -30 starts at 200.
      if (!Updating()) {
        const int right = ColumnLeft(Column) + Column->Width();
        // What lies right of the column slides by the width difference (only
        // the header band in slides style); the column itself is drawn afresh.
        const int bottom = FGridStyle == gsSlides ? (HasOption(goHeader) ? FHeaderSize : 0) : ClientHeight();
        if (Value != 0) ScrollPixels(Value, 0, TRect(std::min(right, right - Value), 0, ClientWidth(), bottom));
        RefreshColumn(Column, gaClient);
      }
      if (OnColumnResize) OnColumnResize(this, index);
      UpdateHorzScrollBar();
      break;
    case cnSortedOn:
    case cnSortKind:
      // Sorting runs only when the column reports itself sorted.
      if (Column->Sorted()) {
        RefreshColumn(Column, gaHeader);
        SortColumn(Column);
      }
      break;
    default:
      break;
  }
}
std::optional<std::string> TCfCustomGridControl::TextProperty(const std::string& name) const
{
  // "Caption" is matched case-insensitively; other names go to the base.
  if (SameText(name, "Caption")) return FCaption;
  return TCfScrollControl::TextProperty(name);
}

bool TCfCustomGridControl::SetTextProperty(const std::string& name, const std::string& value)
{
  if (!SameText(name, "Caption")) return TCfScrollControl::SetTextProperty(name, value);
  SetCaption(value);
  return true;
}

cf::TTranslatable* TCfCustomGridControl::CollectionItem(const std::string& name, int index)
{
  // Any other name, or an index outside the columns, yields null.
  if (!SameText(name, "Columns") || index < 0 || index >= FColumns->Count()) return nullptr;
  return FColumns->Item(index);
}
