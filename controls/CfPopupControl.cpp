/*
 * Drop-down windows for a pop-up edit. The base is a frameless, never-focused top-level window
 * that places itself inside the monitor work area and holds the mouse while open. It closes on a
 * release outside it or when the application loses activation. The list draws string items in
 * rows, with a scroll bar on its right. Items can be "name=value" pairs: the display mode picks
 * which half is shown, and an indent list takes each row's level from a numeric name. Closing goes
 * through CloseUp, which clears the edit's dropped state and then calls OnClose.
 */
#include "controls/CfPopupControl.h"

#include "controls/CfEdit.h"
#include "controls/CfSharedDraw.h"
#include "platform/AppState.h"
#include "platform/FloatingWindow.h"
#include "platform/ScreenArea.h"


#include <charconv>

namespace cf {

// ---------------------------------------------------------------- items

std::string ItemDisplayText(const std::string& item, TItemsDisplayMode mode)
{
    // An item "2=Drives" shows whole in dmDefault, as "2" in a name list, and as "Drives" in a
    // value or indent list. Without "=", the value modes show nothing and the name mode shows the
    // whole item.
    size_t eq = item.find('=');
    switch (mode) {
    case TItemsDisplayMode::dmDefault: return item;
    case TItemsDisplayMode::dmNameList: return eq == std::string::npos ? item : item.substr(0, eq);
    case TItemsDisplayMode::dmValueList:
    case TItemsDisplayMode::dmIndentList: return eq == std::string::npos ? std::string() : item.substr(eq + 1);
    }
    return item;
}

int ItemIndentLevel(const std::string& item)
{
    size_t eq = item.find('=');
    std::string name = eq == std::string::npos ? item : item.substr(0, eq);
    int level = 0;
    // The whole name must be a decimal number: "3" gives 3, while "3a", an empty name or an
    // out-of-range number give 0. A negative level is raised to 0 by the clamp.
    auto r = std::from_chars(name.data(), name.data() + name.size(), level);
    if (r.ec != std::errc() || r.ptr != name.data() + name.size())
        return 0;
    // Levels are small; a damaged list must not push the text out of sight.
    return std::clamp(level, 0, 64);
}

// ---------------------------------------------------------------- pop-up window

TCfPopupControl::TCfPopupControl(TCfPopupEdit* edit) : TCfControl(nullptr), edit_(edit)
{
    // A tool window that never takes focus and shows without activating, so the keyboard stays
    // with the edit while the list is open.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    Color = clWindow;
    hide();
    bar_->LargeChange = 10;
    WhenApplicationDeactivates(this, [this] { ApplicationDeactivated(); });
}

TCfPopupControl::~TCfPopupControl()
{
    Capture(false);
}

void TCfPopupControl::Capture(bool on)
{
    if (on) {
        // Grabbing is skipped while the window is hidden. Releasing happens only when this window
        // is the present grabber, so the destructor leaves any other widget's grab alone.
        if (isVisible())
            grabMouse();
    } else if (QWidget::mouseGrabber() == this) {
        releaseMouse();
    }
}

void TCfPopupControl::ClickAt(int, int) {}

void TCfPopupControl::PopupAt(int x, int y)
{
    TRect r(x, y, x + Width(), y + Height());
    TRect work = MonitorWorkArea(r);
    // Each axis is pulled back inside the monitor's work area. A window 80 wide opened at x 1900,
    // on a work area ending at 1920, moves to 1840; one opened left of the area starts at its left
    // edge.
    int left = r.Right > work.Right ? work.Right - Width() : (x < work.Left ? work.Left : x);
    int top = r.Bottom > work.Bottom ? work.Bottom - Height() : (y < work.Top ? work.Top : y);
    move(left, top);
    Closed = false;
    FloatOver(*this, edit_);
    show();
    Invalidate();
    Capture(true);
}

void TCfPopupControl::CloseUp()
{
    Armed = false;
    if (edit_)
        edit_->SetDropped(false);
    if (OnClose)
        OnClose();
}

void TCfPopupControl::ApplicationDeactivated()
{
    if (!Closed)
        CloseUp();
}

void TCfPopupControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCfControl::MouseUp(button, shift, x, y);
    // The first release after opening only arms the window, so the release of the click that
    // dropped it neither picks nor closes.
    if (!Armed) {
        Armed = true;
        Capture(true);
        return;
    }
    // Once armed, a release inside picks through ClickAt. A release outside, which arrives because
    // the mouse is grabbed, closes the window unless it is already closed.
    if (PtInRect(ClientRect(), TPoint(x, y)))
        ClickAt(x, y);
    else if (!Closed)
        CloseUp();
}

bool TCfPopupControl::MouseWheel(TShiftState shift, int delta, TPoint mousePos)
{
    if (edit_)
        return edit_->MouseWheel(shift, delta, mousePos);
    return TCfControl::MouseWheel(shift, delta, mousePos);
}

void TCfPopupControl::MouseEnter()
{
    // Inside the window the grab is let go, so ordinary hover and scroll-bar handling work.
    // Leaving an open window takes the grab back, so a click outside still reaches it.
    Capture(false);
    TCfControl::MouseEnter();
}

void TCfPopupControl::MouseLeave()
{
    if (!Closed)
        Capture(true);
    TCfControl::MouseLeave();
}

// ---------------------------------------------------------------- item list

TCfPopupList::TCfPopupList(TCfPopupEdit* edit) : TCfPopupControl(edit)
{
    resize(80, 50);
}

int TCfPopupList::VisibleRows() const
{
    // Two pixels of frame sit at the top and two at the bottom: a client height of 50 with rows of
    // 16 gives (50 - 4) / 16 = 2 whole rows.
    return (ClientHeight() - 4) / itemHeight_;
}

int TCfPopupList::GetItemCount() const
{
    return Items ? int(Items->size()) : 0;
}

int TCfPopupList::GetMaxScroll() const
{
    return GetItemCount() - VisibleRows();
}

int TCfPopupList::GetVertScrollDelta(int oldPosition, int newPosition)
{
    // Rows scrolled times row height: going from position 3 to 5 gives minus two rows' height,
    // moving the content up.
    return (oldPosition - newPosition) * itemHeight_;
}

void TCfPopupList::UpdateBar()
{
    int count = GetItemCount();
    bar_->SetMax(GetMaxScroll());
    // The page size is reset first and set again only when there are items, so an empty list never
    // divides by zero. For example, 5 visible rows of 20 items on a 100-pixel track give a page of
    // 25.
    bar_->SetVisible(VisibleCountLimit < count);
    bar_->SetPageSize(0);
    if (count > 0) {
        int b = bar_->ButtonSize();
        bar_->SetBounds(ClientWidth() - b - 2, 2, b, ClientHeight() - 4);
        double share = double(VisibleRows()) / count * 100;
        bar_->SetPageSize(RoundHalfEven(bar_->TrackLength() * share / 100));
    }
}

void TCfPopupList::PopupAt(int x, int y)
{
    // The bar's range and size are set before the base class shows and paints the window.
    UpdateBar();
    TCfPopupControl::PopupAt(x, y);
}

TRect TCfPopupList::RowRect(int index) const
{
    TRect c = ContentRect();
    // Rows above the scroll position get a top above the content area.
    int top = c.Top + (index - bar_->Position()) * itemHeight_;
    return TRect(c.Left, top, c.Right, top + itemHeight_);
}

void TCfPopupList::SelectIndex(int index)
{
    int count = GetItemCount();
    int old = selected_;
    // An index outside the items clears the selection. A selected row is scrolled the least amount
    // into view: with 5 rows at position 0, selecting 7 moves by 7 - 5 - 0 + 1 = 3, leaving rows 3
    // to 7 visible.
    selected_ = (index >= 0 && index < count) ? index : -1;
    int rows = VisibleRows();
    int pos = bar_->Position();
    if (selected_ >= 0) {
        if (selected_ >= rows + pos)
            bar_->MoveBy(selected_ - rows - pos + 1);
        else if (selected_ < pos)
            bar_->MoveBy(selected_ - pos);
    }
    if (old != selected_) {
        if (old >= 0)
            InvalidateRect(RowRect(old));
        if (selected_ >= 0)
            InvalidateRect(RowRect(selected_));
    }
}

void TCfPopupList::ClickAt(int x, int y)
{
    TRect c = ContentRect();
    if (!PtInRect(c, TPoint(x, y)))
        return;
    // The 2 subtracted is the top frame, as in VisibleRows. HotIndex takes the row even when it
    // lies past the last item.
    int index = (y - 2) / itemHeight_ + bar_->Position();
    HotIndex = index;
    if (index < 0 || index >= GetItemCount())
        return;
    // The clicked row is the selection, whatever the pointer last hovered.
    SelectIndex(index);
    if (OnSelectText)
        OnSelectText(index, (*Items)[size_t(index)]);
}

void TCfPopupList::MouseMove(TShiftState shift, int x, int y)
{
    TCfPopupControl::MouseMove(shift, x, y);
    // Hovering moves the selection without scrolling, and the selection is left alone while the
    // thumb is being dragged.
    if (bar_->ThumbState & TCfVertScrollBar::stPressed)
        return;
    TRect c = ContentRect();
    if (!PtInRect(c, TPoint(x, y)))
        return;
    int index = (y - 2) / itemHeight_ + bar_->Position();
    if (index >= 0 && index < GetItemCount() && index != selected_) {
        int old = selected_;
        selected_ = index;
        if (old >= 0)
            InvalidateRect(RowRect(old));
        InvalidateRect(RowRect(index));
    }
}

void TCfPopupList::DrawItem(TCanvas& canvas, int index, const TRect& rect)
{
    if (!Items || index < 0 || index >= GetItemCount())
        return;
    const std::string& item = (*Items)[size_t(index)];
    int textLeft = rect.Left + 2;
    if (ShowImages && Images) {
        // Images are matched to items by index. Rows without an image still start their text after
        // the image width, so all texts line up.
        if (index < Images->Count())
            Images->Draw(canvas, rect.Left + 2, rect.Top + (rect.Height() - Images->Height()) / 2, index);
        textLeft = rect.Left + Images->Width() + 5;
    }
    // However deep the level, the text starts in the left half of the row.
    if (DisplayMode == TItemsDisplayMode::dmIndentList)
        textLeft += std::min(10 * ItemIndentLevel(item), std::max(0, rect.Width() / 2));
    // Each level indents 10 pixels: level 3 adds 30, but a 40-pixel row allows no more than 20.
    TRect tr(textLeft, rect.Top, rect.Right, rect.Bottom);
    if (tr.IsEmpty())
        return;
    DrawTextLine(canvas, tr, TAlignment::taLeftJustify, ItemDisplayText(item, DisplayMode), false);
}

void TCfPopupList::Paint(TCanvas& canvas)
{
    TCfPopupControl::Paint(canvas);
    TRect c = ContentRect();
    VertScrollArea = c;
    if (c.IsEmpty())
        return;
    int state = canvas.SaveState();
    canvas.IntersectClipRect(c);
    // PaintingCanvas is set only for the row loop and is cleared before the clip state is
    // restored.
    PaintingCanvas = &canvas;
    int count = GetItemCount();
    int top = c.Top;
    // Only rows inside the area being painted are drawn (a scroll repaints one strip).
    TRect clip = canvas.ClipRect();
    for (int i = std::max(0, bar_->Position()); i < count && top < c.Bottom; ++i, top += itemHeight_) {
        TRect row(c.Left, top, c.Right, top + itemHeight_);
        if (IntersectRect(row, clip).IsEmpty())
            continue;
        bool selected = i == selected_;
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = selected ? SelectionColor : DropDownColor;
        canvas.Font.Color = selected ? HighlightTextColor : clWindowText;
        // doNormal fills the row and draws the item itself. doCustom does both and then calls
        // OnDrawItemCallback. doCustomOnly leaves the row wholly to the callback, unfilled.
        bool fill = DrawingOptions != TDrawingOptions::doCustomOnly;
        bool own = DrawingOptions == TDrawingOptions::doNormal || DrawingOptions == TDrawingOptions::doCustom;
        bool callback = DrawingOptions != TDrawingOptions::doNormal;
        if (fill)
            canvas.FillRect(row);
        if (own)
            DrawItem(canvas, i, row);
        if (callback && OnDrawItemCallback)
            OnDrawItemCallback(i, row, selected);
    }
    // Below the last drawn item, the rest of the content area is filled with the drop-down colour.
    if (top < c.Bottom)
        canvas.FillRect(TRect(c.Left, top, c.Right, c.Bottom), DropDownColor);
    PaintingCanvas = nullptr;
    canvas.RestoreState(state);
}

} // namespace cf
