/*
 * A page of a notebook that holds its own contents and describes its tab: caption, glyph or image,
 * colours, font, width and visibility. A sheet given a notebook registers through AddPage and
 * leaves through ReleasePage, including when it is destroyed. Setters that can change a tab's size
 * or which tabs are visible end in TabChanged, which asks the notebook to lay its tabs out again.
 * Colour and image-index changes only repaint the tab through RepaintTab. While the parent flags
 * are set, the tab font and page colour come from the notebook.
 */
#include "controls/CfNotebook.h"
#include "platform/SameText.h"

namespace cf {

TCfTabSheet::TCfTabSheet(TCfCustomNotebook* notebook) : TWinControl(notebook)
{
    SetTabStop(false);
    if (notebook)
        notebook->AddPage(this);
}

TCfTabSheet::~TCfTabSheet()
{
    if (notebook_)
        notebook_->ReleasePage(this, true);
}

void TCfTabSheet::SetNotebook(TCfCustomNotebook* notebook)
{
    if (notebook == notebook_)
        return;
    // The old notebook lets go first. Without a new notebook, the sheet is hidden and loses its
    // parent widget.
    if (notebook_)
        notebook_->ReleasePage(this, false);
    if (notebook) {
        notebook->AddPage(this);
    } else {
        setVisible(false);
        setParent(nullptr);
    }
}

void TCfTabSheet::TabChanged()
{
    // A sheet without a notebook keeps the change and tells no one.
    if (notebook_)
        notebook_->TabsChanged();
}

void TCfTabSheet::SetActiveTabColor(TColor c)
{
    if (c == activeTabColor_)
        return;
    activeTabColor_ = c;
    // Only the active tab shows this colour, so other sheets skip the repaint.
    if (notebook_ && notebook_->ActivePage() == this)
        notebook_->RepaintTab(this);
}

bool TCfTabSheet::SetTextProperty(const std::string& name, const std::string& value)
{
    // A Caption set by name goes through SetCaption, so the tab strip is laid out again; other
    // names go to the base class.
    if (!SameText(name, "Caption"))
        return TWinControl::SetTextProperty(name, value);
    SetCaption(value);
    return true;
}

void TCfTabSheet::SetCaption(const std::string& s)
{
    if (s == Caption())
        return;
    TWinControl::SetCaption(s);
    TabChanged();
}

void TCfTabSheet::SetDisplayMode(TTabDisplayMode m)
{
    if (m == displayMode_)
        return;
    displayMode_ = m;
    TabChanged();
}

void TCfTabSheet::SetGlyph(const TBitmap& b)
{
    glyph_ = b;
    ApplyTransparency();
    TabChanged();
}

void TCfTabSheet::SetImageIndex(int i)
{
    if (i == imageIndex_)
        return;
    imageIndex_ = i;
    if (notebook_)
        notebook_->RepaintTab(this);
}

void TCfTabSheet::SetMargin(int m)
{
    if (m == margin_)
        return;
    margin_ = m;
    Realign();
    Invalidate();
}

int TCfTabSheet::PageIndex() const
{
    return notebook_ ? notebook_->IndexOf(this) : -1;
}

void TCfTabSheet::SetPageIndex(int index)
{
    if (notebook_)
        notebook_->MovePage(this, index);
}

void TCfTabSheet::SetPageVisible(bool on)
{
    if (on == pageVisible_)
        return;
    pageVisible_ = on;
    const bool active = notebook_ && notebook_->ActivePage() == this;
    // The page is shown only when it is the active one; hiding takes effect whichever page is
    // active.
    if (on && active) {
        show();
        raise();
        notebook_->Realign();
    } else {
        hide();
    }
    TabChanged();
}

const TFont& TCfTabSheet::TabFont() const
{
    return parentTabFont_ && notebook_ ? notebook_->Font : tabFont_;
}

void TCfTabSheet::SetTabFont(const TFont& f)
{
    tabFont_ = f;
    // Giving the sheet a tab font of its own ends its inheriting from the notebook.
    parentTabFont_ = false;
    TabChanged();
}

void TCfTabSheet::SetParentTabFont(bool on)
{
    if (on == parentTabFont_)
        return;
    // Either way the sheet goes on from the notebook's present font.
    if (notebook_)
        tabFont_ = notebook_->Font;
    parentTabFont_ = on;
    TabChanged();
}

void TCfTabSheet::SetTabColor(TColor c)
{
    if (c == tabColor_)
        return;
    tabColor_ = c;
    if (notebook_)
        notebook_->RepaintTab(this);
}

void TCfTabSheet::SetTabVisible(bool on)
{
    if (on == tabVisible_)
        return;
    tabVisible_ = on;
    TabChanged();
}

void TCfTabSheet::SetTabWidth(int w)
{
    if (w == tabWidth_)
        return;
    tabWidth_ = w;
    TabChanged();
}

void TCfTabSheet::SetTransparentColor(TColor c)
{
    if (c == transparentColor_)
        return;
    transparentColor_ = c;
    ApplyTransparency();
    TabChanged();
}

void TCfTabSheet::ApplyTransparency()
{
    // Without a transparent colour or a glyph nothing changes, which is why both SetGlyph and
    // SetTransparentColor call this.
    if (transparentColor_ == clNone || glyph_.Empty())
        return;
    glyph_.Transparent = true;
    glyph_.TransparentMode = TTransparentMode::tmFixed;
    glyph_.SetTransparentColor(transparentColor_);
}

void TCfTabSheet::SetParentColor(bool on)
{
    parentColor_ = on;
    Invalidate();
}

TColor TCfTabSheet::PageColor() const
{
    return parentColor_ && notebook_ ? notebook_->Color : Color;
}

void TCfTabSheet::SetColor(TColor c)
{
    Color = c;
    parentColor_ = false;
    Invalidate();
}

TRect TCfTabSheet::AlignRect() const
{
    TRect r = ClientRect();
    AdjustClientRect(r);
    return r;
}

void TCfTabSheet::AdjustClientRect(TRect& Rect) const
{
    // The margin is taken from each side: a 100 by 60 page with margin 4 aligns its controls
    // within 92 by 52.
    Rect.Left += margin_;
    Rect.Top += margin_;
    Rect.Right -= margin_;
    Rect.Bottom -= margin_;
}

void TCfTabSheet::Paint(TCanvas& canvas)
{
    // The page colour is filled first, so OnPaint draws over it.
    canvas.FillRect(ClientRect(), PageColor());
    if (OnPaint)
        OnPaint(this, canvas);
}

} // namespace cf
