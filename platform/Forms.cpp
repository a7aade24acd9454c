/*
 * Implements a top-level window on top of TWinControl. The border style, border icons and
 * stay-on-top are merged into one set of Qt window flags whenever any of them changes. ShowModal
 * runs a nested QEventLoop, which SetModalResult or closeEvent quits. Both of those paths go
 * through CloseQuery and DoClose, so OnCloseQuery can veto and an OnClose answer of caNone keeps
 * the window. While shown, the form filters every key press in the application: KeyPreview lets
 * its own KeyDown and KeyPress see keys first, and Return or Escape goes to a claiming control,
 * else to each control's DialogKey, then to the form's.
 */
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/SameText.h"

#include "platform/QtConvert.h"

#include <QApplication>

#include <algorithm>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>

namespace cf {

TForm::TForm(QWidget* owner) : TWinControl(owner)
{
    setWindowFlag(Qt::Window, true);
    setFocusPolicy(Qt::NoFocus);
    // Closing only hides the form, so the object outlives a modal run and ShowModal can still read
    // modalResult_ after the loop.
    setAttribute(Qt::WA_DeleteOnClose, false);
    ApplyFlags();
}

void TForm::ApplyFlags()
{
    // Rebuilt from a plain window each time, so hints from an earlier style or icon set never
    // linger.
    Qt::WindowFlags f = Qt::Window;
    switch (borderStyle_) {
    case TFormBorderStyle::bsNone: f |= Qt::FramelessWindowHint; break;
    case TFormBorderStyle::bsDialog:
        // A dialog border replaces the flags outright: a close button only, whatever borderIcons_
        // holds.
        f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case TFormBorderStyle::bsSingle:
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderIcons_ & biSystemMenu)
            f |= Qt::WindowCloseButtonHint;
        if (borderIcons_ & biMinimize)
            f |= Qt::WindowMinimizeButtonHint;
        break;
    case TFormBorderStyle::bsToolWindow:
    // Tool windows ignore borderIcons_ entirely.
    case TFormBorderStyle::bsSizeToolWin: f = Qt::Tool; break;
    case TFormBorderStyle::bsSizeable:
        // A sizeable window without the minimise or maximise icon (a
        // dialog the user may resize) asks for only the icons it keeps.
        if ((borderIcons_ & (biMinimize | biMaximize)) != (biMinimize | biMaximize)) {
            // CustomizeWindowHint drops the default buttons, so only the hints added below appear;
            // biSystemMenu|biMinimize gives close and minimise but no maximise. With both icons
            // set, f stays a plain Qt::Window with the default buttons.
            f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            if (borderIcons_ & biSystemMenu)
                f |= Qt::WindowCloseButtonHint;
            if (borderIcons_ & biMinimize)
                f |= Qt::WindowMinimizeButtonHint;
            if (borderIcons_ & biMaximize)
                f |= Qt::WindowMaximizeButtonHint;
        }
        break;
    }
    if (stayOnTop_)
        f |= Qt::WindowStaysOnTopHint;
    bool shown = isVisible();
    // Qt hides a visible widget when its flags change, hence the show() that follows.
    setWindowFlags(f);
    if (shown)
        show();
}

void TForm::SetBorderStyle(TFormBorderStyle s)
{
    borderStyle_ = s;
    ApplyFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    borderIcons_ = icons;
    ApplyFlags();
}

void TForm::SetStayOnTop(bool on)
{
    stayOnTop_ = on;
    ApplyFlags();
}

void TForm::CentreOnScreen()
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    QRect a = s->availableGeometry();
    // Example: available area 0,0 1920x1040 and a 400x300 form give move(760, 370).
    move(a.x() + (a.width() - width()) / 2, a.y() + (a.height() - height()) / 2);
}

void TForm::CentreOver(QWidget* other)
{
    if (!other) {
        CentreOnScreen();
        return;
    }
    QWidget* w = other->window();
    // Frame geometry includes the other window's title bar. The result is not clamped to the
    // screen.
    QRect g = w->frameGeometry();
    move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
}

void TForm::SetWindowRegion(const TRegion& r)
{
    shape_ = r;
    if (r.IsEmpty())
        clearMask();
    else
        setMask(r.qregion());
}

void TForm::SetAlphaBlend(bool on, int value)
{
    // Example: value 128 gives an opacity of about 0.502; values outside 0..255 are clamped; off
    // is fully opaque.
    setWindowOpacity(on ? std::clamp(value, 0, 255) / 255.0 : 1.0);
}

void TForm::SetTransparentColor(bool on, TColor key)
{
    colourKey_ = on;
    keyColour_ = key;
    // ApplyColourKey returns early once the key is off, so the plain shape must be restored here
    // or the old cut-outs would stay.
    if (!on)
        SetWindowRegion(shape_);
    // The repaint reaches paintEvent, which rebuilds the keyed mask.
    Invalidate();
}

void TForm::ApplyColourKey()
{
    if (!colourKey_)
        return;
    const QImage& img = BackBuffer();
    // Only RGB is compared; the alpha byte of each 32-bit pixel is masked off.
    uint32_t key = ToPixel(keyColour_) & 0xFFFFFFu;
    QRegion keep;
    for (int y = 0; y < img.height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        int x = 0;
        while (x < img.width()) {
            // Each row is split into runs: key pixels are skipped, and each run of other pixels
            // becomes a 1-pixel-high rectangle. Example: row K A A K B gives rectangles at x=1
            // width 2 and x=4 width 1.
            while (x < img.width() && (row[x] & 0xFFFFFFu) == key)
                ++x;
            int start = x;
            while (x < img.width() && (row[x] & 0xFFFFFFu) != key)
                ++x;
            if (x > start)
                keep += QRect(start, y, x - start, 1);
        }
    }
    // The colour key can only remove pixels, never add back ones the window region cut away.
    if (!shape_.IsEmpty())
        keep = keep.intersected(shape_.qregion());
    setMask(keep);
}

void TForm::paintEvent(QPaintEvent* e)
{
    TControl::paintEvent(e);
    // Applied after the base paint, so the mask follows what was just drawn.
    ApplyColourKey();
}

void TForm::Show()
{
    if (Position == TPosition::poScreenCenter)
        CentreOnScreen();
    else if (Position == TPosition::poOwnerFormCenter || Position == TPosition::poMainFormCenter)
        CentreOver(parentWidget());
    show();
}

void TForm::Hide()
{
    hide();
}

void TForm::showEvent(QShowEvent* e)
{
    // Installed on the whole application so keys sent to inner Qt widgets reach eventFilter, which
    // keeps only those of this visible window.
    qApp->installEventFilter(this);
    DoShow();
    if (OnShow)
        OnShow(this);
    TWinControl::showEvent(e);
}

TModalResult TForm::ShowModal()
{
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    // OnShow runs inside Show while inModal_ is still false, so a result it sets is only stored,
    // and the test below then skips the loop.
    Show();
    QEventLoop loop;
    loop_ = &loop;
    inModal_ = true;
    if (modalResult_ == mrNone && isVisible())
        loop.exec();
    inModal_ = false;
    loop_ = nullptr;
    // Ends with hide(), not close(), so closeEvent and OnClose do not run a second time.
    hide();
    setWindowModality(Qt::NonModal);
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
    return modalResult_;
}

void TForm::SetModalResult(TModalResult r)
{
    modalResult_ = r;
    // Outside a modal run, or for mrNone, the value is only stored.
    if (!inModal_ || r == mrNone)
        return;
    if (!CloseQuery()) {
        // A veto resets the result, so the loop keeps running.
        modalResult_ = mrNone;
        return;
    }
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    if (action == TCloseAction::caNone) {
        modalResult_ = mrNone;
        return;
    }
    if (loop_)
        loop_->quit();
}

void TForm::Close()
{
    close();
}

bool TForm::CloseQuery()
{
    bool can = true;
    if (OnCloseQuery)
        OnCloseQuery(this, can);
    return can;
}

void TForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

void TForm::closeEvent(QCloseEvent* e)
{
    if (!CloseQuery()) {
        e->ignore();
        return;
    }
    TCloseAction action = TCloseAction::caHide;
    DoClose(action);
    // Any action other than caNone accepts the close, so caFree and caMinimize also just hide the
    // form.
    if (action == TCloseAction::caNone) {
        e->ignore();
        return;
    }
    // Removed only on a close; a form hidden by ShowModal stays installed, and the isVisible test
    // in eventFilter then ignores its keys.
    qApp->removeEventFilter(this);
    if (inModal_) {
        if (modalResult_ == mrNone)
            modalResult_ = mrCancel;
        if (loop_)
            loop_->quit();
    }
    e->accept();
}

bool TForm::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->window() != this || !isVisible())
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const TShiftState shift = ShiftStateOf(k->modifiers(), 0);
    uint16_t vk = VirtualKeyOf(*k);
    if (KeyPreview && w != this) {
        if (vk != 0) {
            // KeyDown may zero vk, which swallows the key before the focused control sees it; a
            // KeyPress that zeroes a character does the same.
            KeyDown(vk, shift);
            if (vk == 0)
                return true;
        }
        bool swallowed = false;
        for (char32_t ch : k->text().toUcs4()) {
            char32_t c = ch;
            KeyPress(c);
            if (c == 0)
                swallowed = true;
        }
        if (swallowed)
            return true;
    }
    // Only Return and Escape go on as dialog keys.
    if (vk != VK_RETURN && vk != VK_ESCAPE)
        return false;
    // While a claimed key is being re-sent, this filter sees it again and must let it through.
    if (dispatchingClaimed_)
        return false;
    if (FormKeyClaimant(w, vk, shift)) {
        // Delivered here and now, so that the controls it passes through on
        // its way up (Qt hands an unused key to the parent) do not offer it
        // to the buttons after all.
        dispatchingClaimed_ = true;
        QApplication::sendEvent(w, e);
        dispatchingClaimed_ = false;
        return true;
    }
    // TControl has no meta-object of its own, so findChildren<TControl*> would
    // hand out every widget (a QLineEdit too): cast each one properly.
    for (QWidget* child : findChildren<QWidget*>())
        if (auto* c = dynamic_cast<TControl*>(child);
            c && c->window() == this && c->isVisible() && c->isEnabled() && c->DialogKey(vk, shift))
            return true;
    return DialogKey(vk, shift);
}

TControl* FormKeyClaimant(QWidget* focus, uint16_t key, TShiftState shift)
{
    if (!focus)
        return nullptr;
    QWidget* window = focus->window();
    // The walk stops below the window, so the form itself never claims a key.
    for (QWidget* p = focus; p && p != window; p = p->parentWidget())
        if (auto* c = dynamic_cast<TControl*>(p); c && c->ClaimsDialogKey(key, shift))
            return c;
    return nullptr;
}

TTranslatable* TForm::FindComponent(const std::string& name)
{
    if (name.empty())
        return nullptr;
    // No meta-object of our own classes: findChildren would match any
    // QObject, so each child is asked with dynamic_cast.
    for (QWidget* child : findChildren<QWidget*>()) {
        auto* c = dynamic_cast<TControl*>(child);
        // The GetParentForm test skips controls that belong to another top-level window parented
        // under this one.
        if (c && SameText(c->Name, name) && GetParentForm(c) == this)
            return c;
    }
    // Menus made with the form as owner count as its components too.
    std::vector<TPopupMenu*> menus = menus_;
    for (QObject* child : findChildren<QObject*>()) {
        auto* menu = dynamic_cast<TPopupMenu*>(child);
        if (menu && std::find(menus.begin(), menus.end(), menu) == menus.end())
            menus.push_back(menu);
    }
    for (TPopupMenu* menu : menus) {
        // A name that matches a menu ends the search with nullptr, even when a later menu has an
        // item of that name.
        if (SameText(menu->Name, name))
            return nullptr; // the menu itself carries no text
        if (TMenuItem* item = menu->FindItem(name))
            return item;
    }
    return nullptr;
}

TForm* GetParentForm(QWidget* control)
{
    return control ? dynamic_cast<TForm*>(control->window()) : nullptr;
}

void ProcessMessages()
{
    // Clicks and keys wait until the fill ends, while paints and timers still run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace cf
