/*
 * Provides an edit control with a small button at its right edge. TCfSmallButton tracks its
 * pressed (Down) and hover (Hot) state and calls OnPress on a left press and OnRelease on the
 * following mouse-up. TCfExecuteButton and TDropDownButton draw that state with the active theme,
 * or with plain frames when no theme draws it. TCfCustomButtonEdit owns one such button: its press
 * and release become OnButtonDown and OnButtonClick, the button fills the client height at the
 * right, and the edit's right margin equals its width. Option flags can block typing, deleting and
 * pasting into the edit.
 */
#include "controls/CfEdit.h"

#include "controls/CfNativeEdit.h"
#include "controls/CfPopupControl.h"
#include "controls/CfSharedDraw.h"
#include "controls/DeRudaduZevari.h"
#include "platform/FrameControls.h"
#include "platform/Themes.h"

namespace cf {

// ---------------------------------------------------------------- small buttons

TCfSmallButton::TCfSmallButton(TCfCustomEdit* edit, QWidget* parent) : TWinControl(parent), edit_(edit)
{
    setFocusPolicy(Qt::NoFocus);
}

void TCfSmallButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The edit gets focus before OnPress runs, so the handler sees a focused edit.
    if (button == mbLeft) {
        if (edit_ && edit_->isVisible() && !edit_->Focused())
            edit_->SetFocus();
        Down = true;
        Invalidate();
        if (OnPress)
            OnPress();
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TCfSmallButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // OnRelease runs on any mouse-up while Down, with no test that the pointer is still over the
    // button.
    if (Down) {
        Down = false;
        Invalidate();
        if (OnRelease)
            OnRelease();
    }
    TWinControl::MouseUp(button, shift, x, y);
}

void TCfSmallButton::MouseEnter()
{
    Hot = true;
    Invalidate();
    TWinControl::MouseEnter();
}

void TCfSmallButton::MouseLeave()
{
    Hot = false;
    Invalidate();
    TWinControl::MouseLeave();
}

TCfExecuteButton::TCfExecuteButton(TCfCustomEdit* edit, QWidget* parent) : TCfSmallButton(edit, parent)
{
    // Only the width is fixed; PlaceButton later sets the height to the edit's client height.
    resize(21, height());
}

void TCfExecuteButton::Paint(TCanvas& canvas)
{
    TRect r = ClientRect();
    bool disabled = edit_ && !edit_->isEnabled();
    bool themed = false;
    if (ThemeServices().Active()) {
        // State 4 (disabled) wins over 3 (down), then 2 (hot) and 1 (normal). If DrawPart returns
        // false, the plain frame below is drawn instead.
        int state = disabled ? 4 : Down ? 3 : Hot ? 2 : 1;
        themed = ThemeServices().DrawPart(canvas, InflateRect(r, 1, 1), "button", 1, state);
    }
    if (!themed) {
        if (Down) {
            canvas.Brush.Style = bsSolid;
            canvas.Brush.Color = clBtnFace;
            canvas.Pen.Color = clBtnShadow;
            canvas.Rectangle(r);
        } else {
            DrawPushFrame(canvas, r, false, disabled);
        }
    }
    // The glyph is centred and drawn on top of whichever frame was drawn.
    if (!ButtonGlyph.Empty())
        canvas.Draw((r.Width() - ButtonGlyph.Width()) / 2, (r.Height() - ButtonGlyph.Height()) / 2, ButtonGlyph);
    if (!ButtonCaption.empty()) {
        canvas.Font = Font;
        canvas.Font.Color = disabled ? clGrayText : clBtnText;
        DrawTextRect(canvas, r, TAlignment::taCenter, true, ButtonCaption);
    }
}

TDropDownButton::TDropDownButton(TCfCustomEdit* edit, QWidget* parent) : TCfSmallButton(edit, parent)
{
    resize(16, height());
}

void TDropDownButton::Paint(TCanvas& canvas)
{
    TRect r = ClientRect();
    // Filled with the window colour first, so the themed part or arrow frame is drawn over a clean
    // background.
    canvas.FillRect(r, clWindow);
    bool disabled = edit_ && !edit_->isEnabled();
    if (ThemeServices().Active()) {
        int state = disabled ? 4 : Down ? 3 : Hot ? 2 : 1;
        if (ThemeServices().DrawPart(canvas, r, "combobox", 1, state))
            return;
    }
    DrawArrowFrame(canvas, r, TFrameArrow::faCombo, Down, Down, disabled);
}

// ---------------------------------------------------------------- button edit

TCfCustomButtonEdit::TCfCustomButtonEdit(QWidget* owner) : TCfEdit(owner)
{
    InitButton(ButtonClass());
}

TCfSmallButton* TCfCustomButtonEdit::ButtonClass()
{
    return new TCfExecuteButton(this, this);
}

TCfCustomButtonEdit::~TCfCustomButtonEdit() = default;

void TCfCustomButtonEdit::InitButton(TCfSmallButton* button)
{
    // Any earlier button is deleted, so InitButton can replace the button.
    delete button_;
    button_ = button;
    button_->OnPress = [this] { ButtonDown(); };
    button_->OnRelease = [this] { ButtonClick(); };
    // PlaceButton then shows it only when showButton_ is set.
    button_->hide();
    PlaceButton();
    UpdateMargins();
}

void TCfCustomButtonEdit::SetShowButton(bool v)
{
    showButton_ = v;
    PlaceButton();
    UpdateMargins();
}

void TCfCustomButtonEdit::PlaceButton()
{
    if (!button_)
        return;
    int w = button_->Width();
    // Client coordinates, as every child's bounds.
    button_->SetBounds(ClientWidth() - w, 0, w, ClientHeight());
    button_->setVisible(showButton_);
}

void TCfCustomButtonEdit::GetMargins(int& left, int& right)
{
    TCfEdit::GetMargins(left, right);
    // The base class's right margin is replaced rather than added to; the left margin is kept.
    right = (button_ && showButton_) ? button_->Width() : 0;
}

void TCfCustomButtonEdit::Resize()
{
    PlaceButton();
    TCfEdit::Resize();
}

void TCfCustomButtonEdit::EditingStarted()
{
    TCfEdit::EditingStarted();
    if (button_)
        button_->Invalidate();
}

void TCfCustomButtonEdit::MouseEnter()
{
    if (button_) {
        // The button stays highlighted while the pointer is anywhere over the edit.
        button_->Hot = true;
        button_->Invalidate();
    }
    TCfEdit::MouseEnter();
}

void TCfCustomButtonEdit::MouseLeave()
{
    if (button_) {
        button_->Hot = false;
        button_->Invalidate();
    }
    TCfEdit::MouseLeave();
}

void TCfCustomButtonEdit::ButtonClick()
{
    if (OnButtonClick)
        OnButtonClick(this);
}

void TCfCustomButtonEdit::ButtonDown()
{
    if (OnButtonDown)
        OnButtonDown(this);
}

void TCfCustomButtonEdit::EditKeyDown(uint16_t& key, TShiftState shift)
{
    // Only the deleting keys are swallowed by setting key to 0. Other keys, such as arrows, still
    // reach the edit.
    if ((Options & epDisableTyping) && (key == VK_BACK || key == VK_CLEAR || key == VK_DELETE)) {
        key = 0;
        return;
    }
    TCfEdit::EditKeyDown(key, shift);
}

void TCfCustomButtonEdit::EditKeyPress(char32_t& key)
{
    // Every typed character is dropped, so text changes only by paste, ApplyText or the popup.
    if (Options & epDisableTyping) {
        key = 0;
        return;
    }
    TCfEdit::EditKeyPress(key);
}

void TCfCustomButtonEdit::PasteText(const std::string& text)
{
    if (Options & epDisablePaste)
        return;
    TCfEdit::PasteText(text);
}

void TCfCustomButtonEdit::ApplyText(const std::string& text)
{
    SetText(text);
}

// The index is ignored and only the chosen text is applied. The button is then reset so it draws
// as neither hot nor pressed.
void TCfCustomButtonEdit::PopupSelected(int, const std::string& text)
{
    ApplyText(text);
    if (popup_)
        popup_->hide();
    if (button_) {
        button_->Hot = false;
        button_->Down = false;
        button_->Invalidate();
    }
}

} // namespace cf
