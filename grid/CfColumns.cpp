/*
 * Implements a grid column's properties and the collection that owns the columns. The collection
 * keeps two lists: FItems owns the columns in adding order (Index), and FDisplay holds the same
 * pointers in display order (Position). Column setters store a value and report through Notify,
 * which the collection hands to OnColumnNotify. Changes to width, visibility or order re-run
 * Layout, which recomputes each column's Left, its visible index and the fixed-columns width, and
 * AutoSize, which stretches the coAutoSize columns to fill the client width.
 */
#include "grid/CfColumns.h"
#include "platform/SameText.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {
// Thrown by Item, ItemByPosition and Move for an out-of-range index or position; the message
// carries the bad number.
EListError IndexError(int index) { return EListError("List index out of bounds (" + std::to_string(index) + ")"); }
}  // namespace

// ---- TCfCustomColumn ----------------------------------------------------

TCfCustomColumn::TCfCustomColumn() {
  // Changes in the header, footer or slide rectangle become notes of the owning column, so
  // listeners hear them from the column itself.
  FHeader.OnChange = [this] { Notify(cnAppearance); };
  FFooter.OnChange = [this] { Notify(cnAppearance); };
  FSlideBounds.OnChange = [this] { Notify(cnSlideBounds); };
  // A caption reaches the listeners as the kind 1 note, as the input line's
  // value does: both are texts the grid draws in the column's own bands.
  FHeader.OnCaptionChange = [this] { Notify(cnInputValue); };
  FFooter.OnCaptionChange = [this] { Notify(cnInputValue); };
  // A repaint goes through only while the column sits in a collection that has a grid; otherwise
  // the request is dropped.
  auto repaint = [this](int area) {
    if (FCollection && FCollection->Grid()) FCollection->Grid()->RepaintColumn(this, area);
  };
  FHeader.OnRepaint = repaint;
  FFooter.OnRepaint = repaint;
}

// The editor made by Editor belongs to the column and is deleted with it.
TCfCustomColumn::~TCfCustomColumn() { delete FEditor.data(); }

int TCfCustomColumn::Index() const { return FCollection ? FCollection->IndexOf(this) : -1; }

// ColumnNote takes the value before the kind, the reverse of this method's order.
void TCfCustomColumn::Notify(int note, int value) {
  if (FCollection) FCollection->ColumnNote(this, value, note);
}

// Returns bits: 1 for coEditing and 2 for coCanInput, so a column with both gives 3. A disabled
// column gives 0, and so does one that lacks ccEditInPlace and has FInplaceEdit off.
int TCfCustomColumn::GetEditOptions() const {
  if (!FEnabled) return 0;
  if (!(GetCapabilities() & ccEditInPlace) && !FInplaceEdit) return 0;
  return (HasOption(coEditing) ? 1 : 0) | (HasOption(coCanInput) ? 2 : 0);
}

// The editor is made on the first call and hidden; later calls return the same one. A None class
// makes nothing and caches nothing, so each call asks GetEditorClass again.
TCfCustomEdit* TCfCustomColumn::Editor() {
  if (FEditor) return FEditor.data();
  switch (GetEditorClass()) {
    case TColumnEditorClass::None: return nullptr;
    case TColumnEditorClass::Edit: FEditor = new TCfEdit; break;
    case TColumnEditorClass::ComboBox: FEditor = new TCfComboBox; break;
    case TColumnEditorClass::SpinEdit: FEditor = new TCfSpinEdit; break;
  }
  FEditor->SetVisible(false);
  return FEditor.data();
}

void TCfCustomColumn::PrepareEditor() {
  TCfCustomEdit* editor = Editor();
  if (!editor) return;
  editor->SetVisible(true);
  editor->SetAlignment(FAlignment);
  editor->SetBorderStyle(cf::TBorderStyle::bsNone);
  if (auto* edit = dynamic_cast<TCfEdit*>(editor)) edit->SetBorderWidth(0);
  editor->EditMargins().SetLeft(1);
}

// Pads the text by 6 pixels, but text under 2 pixels wide gets a fixed 8: a width of 40 gives 46,
// and a width of 1 gives 8.
int TCfCustomColumn::GetTextWidth(TCanvas& canvas, const std::string& text) const {
  const int width = canvas.TextWidth(text);
  return width < 2 ? 8 : width + 6;
}

const TFont& TCfCustomColumn::Font() const {
  // With ParentFont on, each read copies the grid's font into FFont, so the column follows grid
  // font changes; a detached column keeps its last copy.
  if (FParentFont && FCollection && FCollection->Grid()) FFont = FCollection->Grid()->GridFont();
  return FFont;
}

void TCfCustomColumn::SetFont(const TFont& v) {
  FFont = v;
  FParentFont = false;
  Notify(cnAppearance);
}

void TCfCustomColumn::SetParentFont(bool v) {
  if (FParentFont == v) return;
  FParentFont = v;
  if (v && FCollection && FCollection->Grid()) FFont = FCollection->Grid()->GridFont();
  Notify(cnAppearance);
}

// Raising the minimum widens a narrower column through SetWidth, with its layout and auto-sizing;
// lowering it leaves the width as it is.
void TCfCustomColumn::SetMinWidth(int v) {
  FMinWidth = v;
  if (FWidth < FMinWidth) SetWidth(FMinWidth);
}

void TCfCustomColumn::SetOptions(TColumnOptions v) {
  const TColumnOptions old = FOptions;
  // The other columns are cleared only when coSearchColumn is newly turned on here, and each one
  // cleared goes through its own SetOptions and notes.
  if ((v & coSearchColumn) && !(old & coSearchColumn) && FCollection) {
    // One search column per grid.
    for (int i = 0; i < FCollection->Count(); ++i) {
      TCfCustomColumn* other = FCollection->Item(i);
      if (other != this && other->HasOption(coSearchColumn))
        other->SetOptions(static_cast<TColumnOptions>(other->FOptions & ~coSearchColumn));
    }
  }
  FOptions = v;
  // AutoSize reruns from this column's left edge, taking the column in, unless coAutoSize was on
  // both before and after.
  if (!((old & coAutoSize) && (v & coAutoSize)) && FCollection) FCollection->AutoSize(this, false);
  Notify(cnAppearance);
}

void TCfCustomColumn::SetPosition(int v) {
  // While loading, only the number is stored. Otherwise Move reorders the display list and
  // renumbers every position, throwing when either position is out of range.
  if (FCollection && !FCollection->Loading()) FCollection->Move(FPosition, v);
  FPosition = v;
}

void TCfCustomColumn::SetSorted(bool v) {
  // Turning sorting off always sends cnSortedOff, even when it was already off.
  if (!v) {
    FSorted = false;
    Notify(cnSortedOff);
    return;
  }
  // A ccNoSort column silently refuses to sort. Otherwise every other sorted column is switched
  // off first, so their cnSortedOff notes come before this column's cnSortedOn.
  if (GetCapabilities() & ccNoSort) return;
  if (FCollection) {
    for (int i = 0; i < FCollection->Count(); ++i) {
      TCfCustomColumn* other = FCollection->Item(i);
      if (other != this && other->Sorted()) other->SetSorted(false);
    }
  }
  FSorted = true;
  Notify(cnSortedOn);
}

void TCfCustomColumn::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  Notify(cnVisibility);
  if (FCollection && !FCollection->Loading()) {
    FCollection->Layout();
    FCollection->AutoSize();
  }
}

// Stores the width, held to at least FMinWidth, without auto-sizing; AutoSize calls this so that
// its own resizing does not start it again. Layout runs before the note so listeners see the new
// edges, and the note carries the change: 80 to 100 sends 20.
void TCfCustomColumn::StoreWidth(int v) {
  const int width = std::max(v, FMinWidth);
  if (width == FWidth) return;
  const int diff = width - FWidth;
  FWidth = width;
  if (FCollection && !FCollection->Loading()) FCollection->Layout();
  Notify(cnWidth, diff);
}

void TCfCustomColumn::SetWidth(int v) {
  const int old = FWidth;
  StoreWidth(v);
  // Only a real change, after the minimum is applied, reflows the auto-sized columns to the right
  // of this one.
  if (FWidth != old && FCollection) FCollection->AutoSize(this, true);
}

// Copies through the setters, so each changed property sends its notes. A font is copied only when
// the source has its own, and the type-specific fields come through AssignOwn only when both
// dynamic types are the same.
void TCfCustomColumn::Assign(const TCfCustomColumn& source) {
  if (&source == this) return;
  SetAlignment(source.Alignment());
  SetColor(source.Color());
  SetCursor(source.Cursor());
  SetDefaultValue(source.DefaultValue());
  SetDrawingOptions(source.DrawingOptions());
  if (!source.ParentFont()) SetFont(source.Font());
  FHeader.Assign(source.Header());
  FFooter.Assign(source.Footer());
  SetInputCaption(source.InputCaption());
  SetInputValue(source.InputValue());
  SetOptions(source.Options());
  SetParentFont(source.ParentFont());
  // A position only means something inside this column's own collection.
  if (FCollection && source.Position() >= 0 && source.Position() < FCollection->Count())
    SetPosition(source.Position());
  FSlideBounds.Assign(source.SlideBounds());
  SetSorted(source.Sorted());
  SetSortKind(source.SortKind());
  SetVerticalAlignment(source.VerticalAlignment());
  SetVisible(source.Visible());
  SetWidth(source.Width());
  SetWrapKind(source.WrapKind());
  if (typeid(source) == typeid(*this)) AssignOwn(source);
}

// ---- TCfColumns --------------------------------------------------------

TCfColumns::TCfColumns(TColumnsGrid* grid) : FGrid(grid) {}

TCfColumns::~TCfColumns() {
  // FDisplay holds raw pointers, so it is emptied before FItems destroys the columns they point
  // to.
  FDestroying = true;
  FDisplay.clear();
  FItems.clear();
}

TCfCustomColumn* TCfColumns::Item(int index) const {
  if (index < 0 || index >= Count()) throw IndexError(index);
  return FItems[index].get();
}

int TCfColumns::IndexOf(const TCfCustomColumn* column) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == column) return static_cast<int>(i);
  return -1;
}

TCfCustomColumn* TCfColumns::ItemByPosition(int position) const {
  if (position < 0 || position >= static_cast<int>(FDisplay.size())) throw IndexError(position);
  return FDisplay[position];
}

TCfCustomColumn* TCfColumns::FirstVisibleEnabled() const {
  for (TCfCustomColumn* c : FDisplay)
    if (c->Visible() && c->Enabled()) return c;
  return nullptr;
}

TCfCustomColumn* TCfColumns::LastVisibleEnabled() const {
  for (auto it = FDisplay.rbegin(); it != FDisplay.rend(); ++it)
    if ((*it)->Visible() && (*it)->Enabled()) return *it;
  return nullptr;
}

// Returns the column itself when it is not in display order or when no later column is both
// visible and enabled, so a caller at the end stays where it is.
TCfCustomColumn* TCfColumns::NextVisibleEnabled(TCfCustomColumn* column) const {
  auto it = std::find(FDisplay.begin(), FDisplay.end(), column);
  if (it == FDisplay.end()) return column;
  for (++it; it != FDisplay.end(); ++it)
    if ((*it)->Visible() && (*it)->Enabled()) return *it;
  return column;
}

// Same rule as NextVisibleEnabled, looking leftward.
TCfCustomColumn* TCfColumns::PriorVisibleEnabled(TCfCustomColumn* column) const {
  auto it = std::find(FDisplay.begin(), FDisplay.end(), column);
  if (it == FDisplay.end()) return column;
  while (it != FDisplay.begin()) {
    --it;
    if ((*it)->Visible() && (*it)->Enabled()) return *it;
  }
  return column;
}

int TCfColumns::VisibleCount() const {
  return static_cast<int>(std::count_if(FDisplay.begin(), FDisplay.end(), [](auto* c) { return c->Visible(); }));
}

int TCfColumns::VisibleWidth() const {
  int width = 0;
  for (TCfCustomColumn* c : FDisplay)
    if (c->Visible()) width += c->Width();
  return width;
}

void TCfColumns::SetFixedCols(int value) {
  FFixedCols = std::max(0, value);
  Layout();
}

// A hidden column gets visible index -1 and keeps its old Left. FFixedWidth adds only visible
// columns among the first FFixedCols positions: with 2 fixed columns, a hidden one of 50 and a
// visible one of 30, it is 30. With renumber set, each FPosition becomes its display index.
void TCfColumns::Layout(bool renumber) {
  int left = 0, visibleIndex = 0;
  FFixedWidth = 0;
  for (size_t pos = 0; pos < FDisplay.size(); ++pos) {
    TCfCustomColumn* c = FDisplay[pos];
    if (renumber) c->FPosition = static_cast<int>(pos);
    if (c->Visible()) {
      c->FLeft = left;
      c->FVisibleIndex = visibleIndex++;
      left += c->Width();
      if (static_cast<int>(pos) < FFixedCols) FFixedWidth += c->Width();
    } else {
      c->FVisibleIndex = -1;
    }
  }
}

// Example: a client width of 400 with the indicator leaves 388 from start 0. Auto-sized widths of
// 100 and 100 beside a fixed 88 give a share of (388-88)/200 = 1.5, so each becomes 150. With
// after set, space starts at the right edge of from and from itself is left out; with no
// auto-sized columns nothing changes.
void TCfColumns::AutoSize(TCfCustomColumn* from, bool after) {
  if (Loading() || !FGrid) return;
  int start = 0;
  size_t startPos = 0;
  if (from) {
    const auto it = std::find(FDisplay.begin(), FDisplay.end(), from);
    if (it == FDisplay.end()) return;
    startPos = static_cast<size_t>(it - FDisplay.begin());
    if (after) {
      start = from->Visible() ? from->Left() + from->Width() : from->Left();
      ++startPos;
    } else {
      start = from->Left();
    }
  }
  // Column edges are measured from the right of the indicator.
  const int space = FGrid->ClientWidth() - (FGrid->ShowsIndicator() ? 12 : 0) - start;
  int total = 0, fixed = 0;
  for (size_t pos = startPos; pos < FDisplay.size(); ++pos) {
    TCfCustomColumn* c = FDisplay[pos];
    if (!c->Visible()) continue;
    (c->HasOption(coAutoSize) ? total : fixed) += c->Width();
  }
  if (total <= 0) return;
  // The share drops below 1, or below 0 when the fixed widths exceed the space; StoreWidth then
  // holds each column at its MinWidth, so the total may overrun. Rounding can leave a pixel over
  // or short.
  const double share = static_cast<double>(space - fixed) / total;
  for (size_t pos = startPos; pos < FDisplay.size(); ++pos) {
    TCfCustomColumn* c = FDisplay[pos];
    if (c->Visible() && c->HasOption(coAutoSize))
      c->StoreWidth(static_cast<int>(std::nearbyint(c->Width() * share)));
  }
  Layout();
}

// The column joins both lists at the end and takes the last position; OnColumnsChange gets kind 0
// and the new index.
TCfCustomColumn* TCfColumns::Add(std::unique_ptr<TCfCustomColumn> column) {
  TCfCustomColumn* c = column.get();
  c->FCollection = this;
  if (c->FParentFont && FGrid) c->FFont = FGrid->GridFont();
  FItems.push_back(std::move(column));
  FDisplay.push_back(c);
  c->FPosition = static_cast<int>(FDisplay.size()) - 1;
  Layout();
  AutoSize();
  if (OnColumnsChange) OnColumnsChange(0, Count() - 1);
  return c;
}

void TCfColumns::Remove(TCfCustomColumn* column) {
  const int index = IndexOf(column);
  if (index < 0) return;
  // The column stays alive in owned until the method returns, so listeners of OnColumnsChange
  // (kind 1, old index) can still reach it; positions are renumbered unless the collection or grid
  // is being torn down.
  std::unique_ptr<TCfCustomColumn> owned = std::move(FItems[index]);
  FItems.erase(FItems.begin() + index);
  FDisplay.erase(std::find(FDisplay.begin(), FDisplay.end(), column));
  owned->FCollection = nullptr;
  if (OnColumnsChange) OnColumnsChange(1, index);
  if (!FDestroying && !(FGrid && FGrid->IsDestroying())) Layout(true);
}

void TCfColumns::Move(int FromPosition, int ToPosition) {
  const int n = static_cast<int>(FDisplay.size());
  if (FromPosition < 0 || FromPosition >= n) throw IndexError(FromPosition);
  if (ToPosition < 0 || ToPosition >= n) throw IndexError(ToPosition);
  if (FromPosition == ToPosition) return;
  TCfCustomColumn* c = FDisplay[FromPosition];
  FDisplay.erase(FDisplay.begin() + FromPosition);
  FDisplay.insert(FDisplay.begin() + ToPosition, c);
  Layout(true);
  // The note's value is the old position.
  ColumnNote(c, FromPosition, cnPosition);
}

void TCfColumns::ColumnNote(TCfCustomColumn* column, int value, int kind) {
  if (OnColumnNotify) OnColumnNotify(column, value, kind);
}

// Gives translation access to the header and footer by name; any other name returns nullptr.
cf::TTranslatable* TCfCustomColumn::ObjectProperty(const std::string& name)
{
  if (cf::SameText(name, "Header")) return &FHeader;
  if (cf::SameText(name, "Footer")) return &FFooter;
  return nullptr;
}
