#include "controls/MessDlgLayout.h"

#include "platform/DrawText.h"

#include <QImage>

#include <algorithm>

namespace cf {

namespace {

const std::string AlphabetText = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

struct Scratch {
    QImage image{1, 1, QImage::Format_RGB32};
    TCanvas canvas{&image};
};

} // namespace

unsigned MessageTextFlags()
{
    // No prefix: a "&" in a service or file name stays visible. Edit-control
    // breaking: a path without blanks wraps instead of widening the dialog.
    // Tabs expand as the label draws them.
    return DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_EXPANDTABS;
}

TSize TCanvasTextMeasurer::Alphabet()
{
    Scratch s;
    s.canvas.Font = dialogFont_;
    return s.canvas.TextExtent(AlphabetText);
}

TSize TCanvasTextMeasurer::WrappedText(const std::string& text, int maxWidth)
{
    Scratch s;
    s.canvas.Font = textFont_;
    TRect r(0, 0, maxWidth, 0);
    DrawText(s.canvas, text, r, DT_CALCRECT | MessageTextFlags());
    return {r.Right, r.Bottom};
}

TSize TCanvasTextMeasurer::LineText(const std::string& text)
{
    Scratch s;
    s.canvas.Font = textFont_;
    TRect r(0, 0, 1, 0);
    DrawText(s.canvas, text.empty() ? std::string(" ") : text, r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    return {text.empty() ? 0 : r.Right, r.Bottom};
}

int TCanvasTextMeasurer::EditHeight()
{
    // The class library's auto-sized edit: text height and 8 pixels of
    // border and padding.
    Scratch s;
    s.canvas.Font = dialogFont_;
    return s.canvas.TextHeight("Wg") + 8;
}

TDlgUnits DialogUnits(TDlgTextMeasurer& m)
{
    TSize a = m.Alphabet();
    return {a.cx / 52, a.cy};
}

int ScrollingTextChrome(int scrollBarWidth)
{
    // A single frame of 2 pixels a side, the text's own margin of 4 a side,
    // the bar, and 2 pixels so a line measured to the pixel still fits.
    return 2 * 2 + 2 * 4 + scrollBarWidth + 2;
}

TPoint KeptInside(TPoint position, TSize size, const TRect& area)
{
    TPoint p = position;
    p.X = std::max(std::min(p.X, area.Right - size.cx), area.Left);
    p.Y = std::max(std::min(p.Y, area.Bottom - size.cy), area.Top);
    return p;
}

TMessageLayout LayoutMessageDialog(TDlgTextMeasurer& m, const std::string& msg, TMsgDlgType type,
                                   TMsgDlgButtons buttons, TSize screen)
{
    return LayoutMessageDialog(m, msg, type, buttons, screen, TRect(0, 0, screen.cx, screen.cy));
}

TMessageLayout LayoutMessageDialog(TDlgTextMeasurer& m, const std::string& msg, TMsgDlgType type,
                                   TMsgDlgButtons buttons, TSize screen, TRect area, TSize frame,
                                   int scrollBarWidth)
{
    TMessageLayout L;
    L.Units = DialogUnits(m);
    const int X = L.Units.X, Y = L.Units.Y;
    const int horzMargin = MulDiv(8, X, 4);
    const int vertMargin = MulDiv(8, Y, 8);
    const int horzSpacing = MulDiv(10, X, 4);
    const int vertSpacing = MulDiv(10, Y, 8);
    const int buttonWidth = MulDiv(50, X, 4);
    const int buttonHeight = MulDiv(14, Y, 8);
    const int buttonSpacing = MulDiv(4, X, 4);

    L.HasIcon = type != mtCustom;
    const int iconWidth = L.HasIcon ? 32 + horzSpacing : 0;
    // The text wraps at half the screen, and narrower where the available
    // area leaves less room beside the icon and the margins (and the bar
    // of a text that scrolls).
    const int roomX = area.Width() - frame.cx - 2 * horzMargin - iconWidth - ScrollingTextChrome(scrollBarWidth);
    TSize text = m.WrappedText(msg, std::max(std::min(screen.cx / 2, roomX), 8 * X));
    // What the area leaves for the text under the buttons and margins.
    const int roomY = area.Height() - frame.cy - (buttonHeight + vertSpacing + 2 * vertMargin);
    TSize box = text;
    if (text.cy > roomY && roomY > 0) {
        L.Scrolls = true;
        box = {text.cx + ScrollingTextChrome(scrollBarWidth), roomY};
    }
    int iconTextWidth = box.cx + iconWidth;
    int iconTextHeight = box.cy;
    if (L.HasIcon)
        iconTextHeight = std::max(iconTextHeight, 32);
    L.Shown = EffectiveButtons(buttons);
    int count = L.Shown.Count();
    int groupWidth = count > 0 ? count * buttonWidth + (count - 1) * buttonSpacing : 0;

    L.Client = {std::max(iconTextWidth, groupWidth) + 2 * horzMargin,
                iconTextHeight + buttonHeight + vertSpacing + 2 * vertMargin};
    L.Position = KeptInside({screen.cx / 2 - L.Client.cx / 2, screen.cy / 2 - L.Client.cy / 2},
                            {L.Client.cx + frame.cx, L.Client.cy + frame.cy}, area);
    if (L.HasIcon)
        L.Icon = Bounds(horzMargin, vertMargin, 32, 32);
    L.Message = Bounds(iconTextWidth - box.cx + horzMargin, vertMargin, box.cx, box.cy);

    int x = (L.Client.cx - groupWidth) / 2;
    int y = iconTextHeight + vertMargin + vertSpacing;
    for (int i = 0; i < MsgDlgBtnCount; ++i) {
        auto b = TMsgDlgBtn(i);
        if (!L.Shown.Contains(b))
            continue;
        L.Buttons.emplace_back(b, Bounds(x, y, buttonWidth, buttonHeight));
        x += buttonWidth + buttonSpacing;
    }
    return L;
}

TQueryLayout LayoutInputQuery(TDlgTextMeasurer& m, const std::string& prompt, TSize screen)
{
    TQueryLayout L;
    L.Units = DialogUnits(m);
    const int X = L.Units.X, Y = L.Units.Y;
    TSize p = m.LineText(prompt);
    L.Prompt = Bounds(MulDiv(8, X, 4), MulDiv(8, Y, 8), p.cx, p.cy);
    L.Edit = Bounds(L.Prompt.Left, L.Prompt.Bottom + 10, MulDiv(164, X, 4), m.EditHeight());
    int buttonTop = L.Edit.Bottom + 10;
    int buttonWidth = MulDiv(50, X, 4);
    int buttonHeight = MulDiv(14, Y, 8);
    L.Ok = Bounds(MulDiv(38, X, 4), buttonTop, buttonWidth, buttonHeight);
    L.Cancel = Bounds(MulDiv(92, X, 4), buttonTop, buttonWidth, buttonHeight);
    // The client area holds the buttons and a 10-pixel strip under them,
    // whatever frame the window has.
    L.Client = {MulDiv(180, X, 4), buttonTop + buttonHeight + 10};
    L.Position = {screen.cx / 2 - L.Client.cx / 2, screen.cy / 2 - L.Client.cy / 2};
    return L;
}

} // namespace cf
