/*
 * Shows a frameless, always-on-top notification that grows out of the task bar, waits and shrinks
 * away. Popup claims a place in a process-wide list of stacked alerts (the place is offset plus
 * full height), sets the height to 0 and starts a 1 ms animation timer. AnimationTick grows the
 * window by GrowStep per tick through Place until it reaches full height, then starts the close
 * timer, fires OnPopup and plays the sound. CloseTick starts shrinking unless the cursor is over
 * the window, and at height 0 CloseAlert frees the place, restores the height and fires OnClose.
 * Painting always lays out at the full height, while mouse handlers route hovers and clicks to the
 * close button, the options link and HTML links.
 */
#include "controls/CfAlertWindow.h"

#include "controls/CfSharedDraw.h"
#include "controls/CfThemesSupport.h"
#include "platform/Cursors.h"
#include "platform/Screen.h"
#include "platform/ScreenArea.h"
#include "platform/Sound.h"
#include "platform/TaskBar.h"

#include <QGuiApplication>

#include <algorithm>

namespace cf {

namespace {

// For a full height of 116, the ticks reach 5, 10 … 115 and then clamp to 116, which takes 24
// ticks.
constexpr int GrowStep = 5;

// Shared by every alert window in the process. Each open alert adds one entry, its offset plus its
// full height.
std::vector<int>& Places()
{
    static std::vector<int> places;
    return places;
}

// The fallback bar has zero height at the bottom edge, so its thickness is 0 and alerts rise from
// the screen's bottom.
TAppBarData TaskBar()
{
    if (auto bar = TaskBarPos())
        return *bar;
    // No task bar to be found: rise from the bottom edge of the screen.
    return TAppBarData{TRect(0, ScreenHeight(), ScreenWidth(), ScreenHeight()), TAppBarEdge::abeBottom};
}

// A side bar's thickness is its width; a top or bottom bar's thickness is its height.
int Thickness(const TAppBarData& bar)
{
    return bar.Edge == TAppBarEdge::abeLeft || bar.Edge == TAppBarEdge::abeRight ? bar.Rect.Width()
                                                                                   : bar.Rect.Height();
}

// Lowers each of the three channels by `by` and clamps at 0. A channel of 30 darkened by 53
// becomes 0.
TColor Darker(TColor c, int by)
{
    const TColor rgb = ColorToRGB(c);
    const int r = std::max(0, static_cast<int>(rgb & 0xFF) - by);
    const int g = std::max(0, static_cast<int>((rgb >> 8) & 0xFF) - by);
    const int b = std::max(0, static_cast<int>((rgb >> 16) & 0xFF) - by);
    return RGB(r, g, b);
}

// 32-bit bitmaps are drawn with alpha blending; other formats are drawn plainly.
void DrawGlyph(TCanvas& canvas, int x, int y, const TBitmap& glyph)
{
    TBitmap copy = glyph;
    if (copy.PixelFormat() == pf32bit)
        DrawGraphicAlpha(canvas, x, y, copy);
    else
        canvas.Draw(x, y, copy);
}

} // namespace

const std::vector<int>& TCfAlertWindow::Stack() { return Places(); }

TCfAlertWindow::TCfAlertWindow(QWidget* owner) : TWinControl(owner)
{
    // A window of its own above everything, never taking the focus from the
    // window the user works in.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    // Together with WindowDoesNotAcceptFocus, this lets showing the window leave the active window
    // active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    hide();
    Color = clWindow;
    // This height becomes fullHeight_ at the first Popup.
    SetBounds(0, 0, 211, 116);
    CloseGlyph.SetNormalGlyph(ProgramBitmap("ALERTCLOSE"));
    CloseGlyph.SetHoverGlyph(ProgramBitmap("ALERTCLOSEHOVER"));
    CloseGlyph.SetTransparentColor(clLime);
    CloseGlyph.SetTransparent(true);
    // Any change to a glyph or to the margins repaints the whole window.
    auto repaint = [this] { Invalidate(); };
    CloseGlyph.OnChange = repaint;
    LargeGlyph.OnChange = repaint;
    SmallGlyph.OnChange = repaint;
    TextMargins.OnChange = repaint;

    // Both timers stay off until Popup. The animation interval of 1 ms makes steps run as fast as
    // the timer fires.
    closeTimer_.SetEnabled(false);
    closeTimer_.SetInterval(closeDelay_);
    closeTimer_.SetOnTimer([this](TTimer*) { CloseTick(); });
    animationTimer_.SetEnabled(false);
    animationTimer_.SetInterval(1);
    animationTimer_.SetOnTimer([this](TTimer*) { AnimationTick(); });
}

TCfAlertWindow::~TCfAlertWindow()
{
    // An alert still open frees its place and says it closed, as a close
    // click would.
    if (registered_)
        CloseAlert();
}

void TCfAlertWindow::SetCloseDelay(int ms)
{
    closeDelay_ = ms;
    // Popup's delay argument changes only closeDelay_, so this setter is the one place that also
    // sets the interval.
    closeTimer_.SetInterval(ms);
}

TColor TCfAlertWindow::EffectiveForeground() const
{
    return AdaptiveColors ? SchemeColor(3, TColorScheme::csDefault) : ForegroundColor;
}

// ---------------------------------------------------------------- animation

void TCfAlertWindow::Popup(const std::string& text, int delay)
{
    if (!text.empty())
        Text = text;
    if (delay != 0)
        closeDelay_ = delay;

    hide();
    // An alert re-popped mid-animation has a partial height. The full height is restored instead
    // of capturing the partial one.
    if (state_ != TAnimation::Idle) {
        SetHeight(fullHeight_);
        state_ = TAnimation::Idle;
    } else {
        fullHeight_ = Height();
    }
    shownFully_ = false;
    animationTimer_.SetEnabled(false);
    closeTimer_.SetEnabled(false);
    // Fixed for the whole show. Paint and the places list use it while the real height changes.
    paintHeight_ = Height();
    // An alert that is already open keeps its place rather than taking a second one.
    if (!registered_) {
        const auto& places = Places();
        // The new alert stacks on the highest place taken. With places {116, 232} it gets offset
        // 232 and pushes 348.
        offset_ = places.empty() ? 0 : *std::max_element(places.begin(), places.end());
        Places().push_back(offset_ + paintHeight_);
    }
    hover_ = false;
    SetHeight(0);
    state_ = TAnimation::Growing;
    animationTimer_.SetEnabled(true);
    registered_ = true;
}

// A top bar stacks alerts downward from its bottom. Otherwise the alert's bottom edge rests on the
// bar or the screen edge. Example: screen 1080, bottom bar 40 high, height 116, offset 0 gives y =
// 1080 − 40 − 116 = 924.
int TCfAlertWindow::PlaceY(int height, bool final) const
{
    const TAppBarData bar = TaskBar();
    if (bar.Edge == TAppBarEdge::abeTop)
        return bar.Rect.Bottom + offset_;
    if (final || bar.Edge != TAppBarEdge::abeBottom)
        return ScreenHeight() - Thickness(bar) - height - offset_;
    return bar.Rect.Top - height - offset_;
}

void TCfAlertWindow::Place(int height)
{
    int x = PopupLocation == plLeft ? 16 : ScreenWidth() - Width() - 16;
    // "Final" is true only at full height. While growing beside a bottom bar, the bar's own top is
    // used.
    int y = PlaceY(height, height == fullHeight_);
    // Wherever the task bar stands and however many alerts are stacked, the
    // window stands wholly inside the work area: never under a bar at the
    // side of the screen, never with its text past the screen's edge.
    const TRect area = MonitorWorkArea(TRect(x, y, x + Width(), y + height));
    x = std::max(area.Left, std::min(x, area.Right - Width()));
    y = std::max(area.Top, std::min(y, area.Bottom - height));
    SetBounds(x, y, Width(), height);
    // A zero height hides the window rather than showing an empty one.
    if (height <= 0) {
        hide();
        return;
    }
    show();
}

void TCfAlertWindow::AnimationTick()
{
    if (state_ == TAnimation::Growing) {
        const int h = Height() + GrowStep;
        if (h < fullHeight_) {
            Place(h);
            return;
        }
        Place(fullHeight_);
        animationTimer_.SetEnabled(false);
        state_ = TAnimation::Idle;
        // A delay of -1 leaves the close timer off, so only a close click or CloseAlert ends the
        // alert.
        if (closeDelay_ != -1)
            closeTimer_.SetEnabled(true);
        shownFully_ = true;
        if (OnPopup)
            OnPopup(this);
        PlaySound();
        return;
    }
    if (state_ == TAnimation::Shrinking) {
        // The height reached 0 on the previous tick; this tick finishes the close.
        if (Height() <= 0) {
            CloseAlert();
            return;
        }
        // Clamped so the last step lands exactly on 0, for example 116, 111 … 1, 0.
        Place(std::max(0, Height() - GrowStep));
    }
}

void TCfAlertWindow::CloseTick()
{
    // The mouse resting on the alert keeps it; it is asked again next time.
    const QRect g = geometry();
    // The QRect is converted to a TRect whose right and bottom are left plus width and top plus
    // height.
    if (PtInRect(TRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height()), CursorPos()))
        return;
    closeTimer_.SetEnabled(false);
    shownFully_ = false;
    state_ = TAnimation::Shrinking;
    animationTimer_.SetEnabled(true);
}

void TCfAlertWindow::CloseAlert()
{
    state_ = TAnimation::Idle;
    closeTimer_.SetEnabled(false);
    animationTimer_.SetEnabled(false);
    shownFully_ = false;
    hide();
    // Restores the full height so that the next Popup captures it as fullHeight_.
    if (fullHeight_ > 0)
        SetHeight(fullHeight_);
    if (registered_) {
        auto& places = Places();
        // The entry is found by value. Entries with the same value are interchangeable, so erasing
        // the first match frees one place.
        auto it = std::find(places.begin(), places.end(), offset_ + paintHeight_);
        if (it != places.end())
            places.erase(it);
    }
    registered_ = false;
    // Fires on every call, including a close click and the destructor.
    if (OnClose)
        OnClose(this);
}

void TCfAlertWindow::PlaySound()
{
    switch (PopupSound) {
    // Each sound setting maps to one MessageBeep kind; msNone stays silent.
    case msNone: return;
    case msIconExclamation: MessageBeep(TMessageBeep::mbExclamation); return;
    case msIconHand: MessageBeep(TMessageBeep::mbHand); return;
    case msOk: MessageBeep(TMessageBeep::mbDefault); return;
    case msIconQuestion: MessageBeep(TMessageBeep::mbQuestion); return;
    case msIconAsterisk: MessageBeep(TMessageBeep::mbAsterisk); return;
    }
}

// ---------------------------------------------------------------- painting

TRect TCfAlertWindow::CloseRect() const
{
    const TBitmap& g = CloseGlyph.NormalGlyph();
    // The glyph sits 7 pixels from the right edge and roughly centred in the header, 2 pixels
    // lower.
    return Bounds(Width() - g.Width() - 7, HeaderSize / 2 - g.Height() / 2 + 2, g.Width(), g.Height());
}

TRect TCfAlertWindow::OptionsRect()
{
    // Not const, since measuring the text sets the control canvas's font. The rectangle sits in
    // the bottom-right corner, 4 pixels above the layout height.
    const int ph = registered_ ? paintHeight_ : Height();
    TCanvas& c = Canvas();
    c.Font = Font;
    const int tw = c.TextWidth(OptionsText), th = c.TextHeight(OptionsText);
    return TRect(ClientWidth() - tw - 4, ph - 4 - th, ClientWidth(), ph - 4);
}

TRect TCfAlertWindow::TextRect() const
{
    // Uses the layout height, so wrapping and vertical alignment stay the same while the window
    // grows or shrinks.
    const int ph = registered_ ? paintHeight_ : Height();
    return TRect(TextMargins.Left() + 2, HeaderSize + TextMargins.Top() + 2, ClientWidth() - TextMargins.Right() - 2,
                 ph - TextMargins.Bottom() - 2);
}

void TCfAlertWindow::Paint(TCanvas& canvas)
{
    // The guard resets paintCanvas_ on every way out of Paint, so PaintCanvas() falls back to the
    // control's canvas outside painting.
    struct PaintingOn {
        TCanvas*& slot;
        ~PaintingOn() { slot = nullptr; }
    } painting{paintCanvas_};
    paintCanvas_ = &canvas;
    const int w = ClientWidth();
    // While open, everything is laid out for the full height. What lies below the current height
    // is simply outside the window.
    const int ph = registered_ ? paintHeight_ : Height();
    const TColor fg = EffectiveForeground();

    // Frame: a darker foreground outside, white inside.
    canvas.Brush.Color = Darker(fg, 53);
    canvas.FrameRect(TRect(0, 0, w, ph));
    canvas.Brush.Color = clWhite;
    canvas.FrameRect(TRect(1, 1, w - 1, ph - 1));

    // Header, its last two rows left for the lines under it.
    const TRect header(2, 2, w - 2, HeaderSize + 2);
    // The last two rows are drawn afterwards as a foreground line and a white line, even over a
    // custom-drawn header.
    const TRect headerFill(header.Left, header.Top, header.Right, header.Bottom - 2);
    switch (BackgroundStyle) {
    case btAuto: DrawVertGradient(canvas, headerFill, fg, clWhite); break;
    case btSolid: canvas.FillRect(headerFill, Color); break;
    case btCustom:
        if (OnCustomDrawHeader)
            OnCustomDrawHeader(this, header);
        break;
    }
    canvas.FillRect(TRect(header.Left, header.Bottom - 2, header.Right, header.Bottom - 1), fg);
    canvas.FillRect(TRect(header.Left, header.Bottom - 1, header.Right, header.Bottom), clWhite);

    canvas.Font = HeaderFont;
    const TBitmap& small = SmallGlyph.NormalGlyph();
    if (!small.Empty())
        DrawGlyph(canvas, 5, header.Top + HeaderSize / 2 - small.Height() / 2 - 1, small);
    DrawTextLine(canvas, TRect(small.Width() + 10, 2, w, HeaderSize + 2), taLeftJustify, Caption(),
                 layoutDirection() == Qt::RightToLeft);

    // Message area: rows blend from the window colour in the middle towards
    // the foreground at the edges.
    const TRect message(2, HeaderSize + 2, w - 2, ph - 2);
    if (BackgroundStyle == btAuto) {
        const int span = ph - HeaderSize;
        for (int y = 0; y < message.Height(); ++y) {
            // Ratio 0 in the middle rising to about 0.25 at the edges. With ph 116 and span 94: y
            // = 0 gives 47/94 × 0.5 = 0.25, y = 47 gives 0, and y = 89 gives about 0.22.
            const double r = span > 0 ? std::abs(span / 2 - y) / static_cast<double>(span) * 0.5 : 0.0;
            canvas.FillRect(TRect(message.Left, message.Top + y, message.Right, message.Top + y + 1),
                            BlendColorRatio(Color, fg, r));
        }
    } else if (BackgroundStyle == btSolid) {
        canvas.FillRect(message, Color);
    }
    // Runs for every background style, after the background is drawn.
    if (OnCustomDrawMessage)
        OnCustomDrawMessage(this, message);

    const TBitmap& large = LargeGlyph.NormalGlyph();
    if (!large.Empty()) {
        // gpLeft centres the glyph vertically in the message area; gpTop centres it horizontally 5
        // pixels below the header.
        if (GlyphPosition == gpLeft)
            DrawGlyph(canvas, 10, (ph - HeaderSize) / 2 + HeaderSize - large.Height() / 2, large);
        else
            DrawGlyph(canvas, (w - large.Width()) / 2, HeaderSize + 5, large);
    }

    canvas.Font = Font;
    canvas.Brush.Style = TBrushStyle::bsClear;
    if (Options & aoHtmlText) {
        THtmlResult result;
        // The final true draws the text. LinkAt runs the same layout with false and a point to
        // hit-test it.
        DrawHtmlText(canvas, TextRect(), Text, result, true);
    } else {
        DrawTextInRect(canvas, TextRect(), Text, false, layoutDirection() == Qt::RightToLeft,
                       WordWrap ? wkWordWrap : wkNone, VerticalAlignment, Alignment);
    }

    if (Options & aoOptionsLink) {
        const TRect r = OptionsRect();
        canvas.Font = Font;
        canvas.Font.Color = clHighlight;
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.TextOut(r.Left, r.Top, OptionsText);
    }
    if (Options & aoCloseButton) {
        const TRect r = CloseRect();
        // The hover glyph is chosen from hover_, which MouseMove keeps current.
        DrawGlyph(canvas, r.Left, r.Top, hover_ ? CloseGlyph.HoverGlyph() : CloseGlyph.NormalGlyph());
    }
}

// ---------------------------------------------------------------- mouse

std::string TCfAlertWindow::LinkAt(int x, int y)
{
    if (!(Options & aoHtmlText))
        return {};
    TCanvas& c = Canvas();
    c.Font = Font;
    THtmlResult result;
    // Lays out the text exactly as Paint does, without drawing, and reports the href under (x, y).
    // The result is empty off a link and for plain text.
    DrawHtmlText(c, TextRect(), Text, result, false, TPoint(0, 0), TPoint(x, y));
    return result.Href;
}

void TCfAlertWindow::MouseMove(TShiftState shift, int x, int y)
{
    TWinControl::MouseMove(shift, x, y);
    if (Options & aoHtmlText)
        setCursor(CursorFor(LinkAt(x, y).empty() ? Cursor() : crHandPoint));
    const bool over = (Options & aoCloseButton) && PtInRect(CloseRect(), TPoint(x, y));
    // Repaints only when hovering starts or stops, not on every move.
    if (over != hover_) {
        hover_ = over;
        RepaintCloseButton();
    }
}

void TCfAlertWindow::RepaintCloseButton()
{
    const TRect r = IntersectRect(CloseRect(), ClientRect());
    if (r.IsEmpty())
        return;
    QImage& image = Canvas().Image();
    // If the backing image does not match the widget size, a partial paint cannot be used, so the
    // whole window is invalidated.
    if (image.size() != size()) {
        Invalidate();
        return;
    }
    // Only the button's rectangle is drawn again: the rest of the window
    // (a long message, a custom-drawn header) stays as it was.
    TCanvas c(&image);
    c.SetOrigin(ClientOffset());
    c.SetClipRect(r);
    c.Font = Font;
    c.Brush.Color = Color;
    // The clip limits the full Paint to the button's rectangle.
    Paint(c);
    // Converts the rectangle back to widget coordinates for the screen update.
    update(r.Left + ClientOffset().X, r.Top + ClientOffset().Y, r.Width(), r.Height());
}

void TCfAlertWindow::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TWinControl::MouseUp(button, shift, x, y);
    const TPoint p(x, y);
    // Each test runs independently, so one click can raise the options, link and close events if
    // their areas overlap.
    if ((Options & aoOptionsLink) && PtInRect(OptionsRect(), p) && OnOptionsClick)
        OnOptionsClick(this);
    if (Options & aoHtmlText) {
        const std::string href = LinkAt(x, y);
        if (!href.empty() && OnLinkClick)
            OnLinkClick(this, href);
    }
    if ((Options & aoCloseButton) && PtInRect(CloseRect(), p)) {
        if (OnCloseClick)
            OnCloseClick(this);
        // OnCloseClick runs before CloseAlert, which then also fires OnClose.
        CloseAlert();
    }
}

} // namespace cf
