/*
 * Implements a drop-down edit that shows a popup list under its field, and a combo box built on it
 * that keeps an item list, a selected index and the field text in step. The edit creates its popup
 * lazily in EnsurePopup, and SetDropped opens and closes it. Keyboard, mouse, focus loss, show and
 * hide events and a picked item all route to SetDropped. The combo box fills the popup from its
 * own items in PreparePopup just before the popup opens. SetItemIndex writes the item text to the
 * field and the selection to the list together, and a flag stops TextChanged from undoing it.
 * Typed characters search the items by prefix for type-ahead and auto-completion.
 */
#include "controls/CfEdit.h"
#include "platform/SameText.h"

#include "controls/CfNativeEdit.h"
#include "controls/CfPopupControl.h"
#include "controls/DeRudaduZevari.h"
#include "platform/QtConvert.h"
#include "platform/Timer.h"

#include <QEvent>

namespace cf {

// ---------------------------------------------------------------- drop-down edit

TCfPopupEdit::TCfPopupEdit(QWidget* owner) : TCfCustomButtonEdit(owner)
{
    // This is called from the constructor, so this class's ButtonClass is the one used, even in a
    // subclass.
    InitButton(ButtonClass());
    SetShowButton(true);
}

TCfPopupEdit::~TCfPopupEdit()
{
    // The list goes first, while everything it calls back into still exists.
    if (popup_) {
        // Both callbacks capture this, so they are cleared before the list is destroyed. Nothing
        // the list does while it goes can then reach PopupSelected or the button.
        popup_->OnClose = nullptr;
        popup_->OnSelectText = nullptr;
    }
    popup_.reset();
}

TCfSmallButton* TCfPopupEdit::ButtonClass()
{
    return new TDropDownButton(this, this);
}

TCfPopupControl* TCfPopupEdit::PopupClass()
{
    // Factory for the popup; TCfComboBox overrides it to return a list tied to its items.
    return new TCfPopupList(this);
}

void TCfPopupEdit::EnsurePopup()
{
    if (popup_)
        return;
    // The popup is built on first need and hidden at once. OnClose releases the drop-down button's
    // pressed look when the list closes on its own, and a chosen text routes to PopupSelected,
    // which closes the list.
    popup_.reset(PopupClass());
    popup_->hide();
    popup_->OnClose = [this] {
        if (button_) {
            button_->Down = false;
            button_->Invalidate();
        }
    };
    popup_->OnSelectText = [this](int index, const std::string& text) { PopupSelected(index, text); };
}

void TCfPopupEdit::SetStyle(TDropDownStyle s)
{
    style_ = s;
    // List style makes the field read-only with an arrow cursor. UpdateTextVisibility then shows
    // or hides the native line edit according to HasEditableText.
    bool list = s == TDropDownStyle::dsDropDownList;
    SetReadOnly(list);
    SetCursor(list ? crArrow : crDefault);
    UpdateTextVisibility();
    UpdateMargins();
}

void TCfPopupEdit::SetDropped(bool value, bool byKeyboard)
{
    // A call with the current state does nothing, so the close path and OnCloseUp run once per
    // opening.
    if (value == dropped_)
        return;
    EnsurePopup();
    if (value) {
        // The list's top-left corner is one pixel left of the field and just below it, in screen
        // coordinates; a client height of 20 gives client point (-1, 20).
        TPoint p = ClientToScreen(TPoint(-1, ClientHeight()));
        popup_->Font = Font;
        // The width follows the field, and the height stays until PreparePopup, which the combo
        // box overrides, sizes it.
        popup_->resize(Width(), popup_->height());
        popup_->SetCaption(Text());
        PreparePopup(p);
        listDropped_ = true;
        dropped_ = true;
        popup_->PopupAt(p.X, p.Y);
        // Opened from the keyboard there is no click to finish: the first
        // mouse-up in the list is the user's own.
        if (byKeyboard)
            popup_->Armed = true;
        if (style_ == TDropDownStyle::dsDropDownList)
            Invalidate();
        return;
    }
    dropped_ = false;
    // Closing marks the list closed and disarmed, and releases any mouse grab it holds before
    // hiding it.
    popup_->Closed = true;
    popup_->Armed = false;
    if (QWidget::mouseGrabber() == popup_.get())
        popup_->releaseMouse();
    listDropped_ = false;
    if (button_) {
        button_->Down = false;
        button_->Invalidate();
    }
    popup_->hide();
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCfPopupEdit::ButtonDown()
{
    // The base reacts first; the list opens only if it is not already open.
    TCfCustomButtonEdit::ButtonDown();
    if (!dropped_)
        SetDropped(true);
}

void TCfPopupEdit::PopupSelected(int index, const std::string& text)
{
    // OnSelect fires while dropped_ is still true, before the base handles the text and before the
    // list closes.
    if (OnSelect)
        OnSelect(this);
    TCfCustomButtonEdit::PopupSelected(index, text);
    SetDropped(false);
}

bool TCfPopupEdit::ClaimsDialogKey(uint16_t key, TShiftState shift) const
{
    // While the list is open, Return and Escape belong to the field for closing it instead of
    // being handled as dialog keys.
    if (dropped_ && (key == VK_RETURN || key == VK_ESCAPE))
        return true;
    return TCfCustomButtonEdit::ClaimsDialogKey(key, shift);
}

void TCfPopupEdit::EditKeyDown(uint16_t& key, TShiftState shift)
{
    // Alt+Up or Alt+Down toggles the list, marked as coming from the keyboard so the list is
    // armed. Setting key to 0 keeps the base and ArrowKey from acting on the key.
    if ((key == VK_UP || key == VK_DOWN) && (shift & ssAlt)) {
        SetDropped(!dropped_, true);
        key = 0;
        return;
    }
    // Return or Escape only closes the list here; this path leaves the text unchanged.
    if ((key == VK_RETURN || key == VK_ESCAPE) && dropped_) {
        SetDropped(false);
        key = 0;
        return;
    }
    TCfCustomButtonEdit::EditKeyDown(key, shift);
}

void TCfPopupEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // In list style, a left click anywhere in the field acts as a press of the drop-down button:
    // the button is drawn pressed, then ButtonDown opens the list.
    if (button == mbLeft && style_ == TDropDownStyle::dsDropDownList) {
        if (button_) {
            button_->Down = true;
            button_->Invalidate();
        }
        ButtonDown();
    }
    TCfCustomButtonEdit::MouseDown(button, shift, x, y);
}

void TCfPopupEdit::MouseMove(TShiftState shift, int x, int y)
{
    TCfCustomButtonEdit::MouseMove(shift, x, y);
    // The base handles the move first, then list style sets the arrow cursor again.
    if (style_ == TDropDownStyle::dsDropDownList)
        SetCursor(crArrow);
}

void TCfPopupEdit::InfoMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Clicks on the glyph and preview strip count as clicks on the field, so in list style they
    // open the list too.
    MouseDown(button, shift, x, y);
}

void TCfPopupEdit::DoExit()
{
    // Losing focus closes the list, and the repaint removes the focus highlight that PaintTextArea
    // draws.
    SetDropped(false);
    Invalidate();
    TCfCustomButtonEdit::DoExit();
}

void TCfPopupEdit::DoEnter()
{
    // List style draws its own focus highlight, so the field must repaint when focus arrives.
    if (style_ == TDropDownStyle::dsDropDownList)
        Invalidate();
    TCfCustomButtonEdit::DoEnter();
}

void TCfPopupEdit::CancelMode()
{
    SetDropped(false);
}

bool TCfPopupEdit::event(QEvent* e)
{
    // Any show or hide of the field closes an open list.
    if (e->type() == QEvent::Hide || e->type() == QEvent::Show)
        SetDropped(false);
    return TCfCustomButtonEdit::event(e);
}

void TCfPopupEdit::PaintTextArea(TCanvas& canvas)
{
    // Only list style draws its text here; the other styles leave the text to the native line
    // edit.
    if (style_ != TDropDownStyle::dsDropDownList)
        return;
    TRect r = ClientRect();
    // The area under the drop-down button is kept out of the fill.
    if (button_ && ShowButton())
        r.Right -= button_->Width();
    bool focused = Focused();
    // When focused and not embedded, the field uses the highlight background and highlight text,
    // plus a focus rectangle unless HideFocus is set. When embedded, it keeps the field colour.
    TColor back = focused ? (Embedded ? Color : clHighlight) : Color;
    canvas.FillRect(r, back);
    if (focused && !HideFocus && !Embedded)
        canvas.DrawFocusRect(r);
    TRect t = r;
    // The text starts after the edit margins and after the info strip when it is visible. A single
    // border insets it a further borderWidth_ + 2 on each side, e.g. 4 px for a border width of 2.
    t.Left += EditMargins().Left() + (!info_->isHidden() ? info_->Width() : 0);
    t.Right -= EditMargins().Right();
    if (BorderStyle() == TBorderStyle::bsSingle) {
        t.Left += borderWidth_ + 2;
        t.Right -= borderWidth_ + 2;
    }
    if (t.IsEmpty())
        return;
    canvas.Font = Font;
    if (!isEnabled())
        canvas.Font.Color = clGrayText;
    else if (focused && !Embedded)
        canvas.Font.Color = clHighlightText;
    // A clear brush draws the text over the fill without a background box; the solid brush is
    // restored afterwards.
    canvas.Brush.Style = bsClear;
    // One line in a field, centred top to bottom, clear of the focus
    // rectangle; a text wider than the field ends in an ellipsis rather than
    // wrapping onto a second line the field has no room for.
    TGraphicsProvider::DrawTextLine(canvas, t, false, Text(), Alignment());
    canvas.Brush.Style = bsSolid;
}

// ---------------------------------------------------------------- combo box

TCfComboBox::TCfComboBox(QWidget* owner) : TCfPopupEdit(owner) {}

TCfComboBox::~TCfComboBox()
{
    items_.clear();
}

void TCfComboBox::SetItems(const std::vector<std::string>& items)
{
    items_ = items;
    // An index past the new list's end chooses nothing; no index leaves a
    // typed text alone.
    if (itemIndex_ >= 0)
        SetItemIndex(itemIndex_ < int(items_.size()) ? itemIndex_ : -1);
}

TCfPopupControl* TCfComboBox::PopupClass()
{
    auto* list = new TCfPopupList(this);
    // The list reads items_ through a pointer, so it sees later changes to the vector.
    // PreparePopup sets the pointer again before each opening.
    list->Items = &items_;
    return list;
}

TCfPopupList* TCfComboBox::List()
{
    // This creates the popup on first use, so List() works before the first drop-down. The cast
    // holds as long as PopupClass returns a TCfPopupList.
    EnsurePopup();
    return static_cast<TCfPopupList*>(popup_.get());
}

std::string TCfComboBox::ItemText(int index) const
{
    if (index < 0 || index >= int(items_.size()))
        return {};
    return ItemDisplayText(items_[size_t(index)], DisplayMode);
}

void TCfComboBox::SetItemIndex(int v)
{
    itemIndex_ = v;
    // While Loading, only the index is stored; Loaded applies it once loading ends.
    if (Loading)
        return;
    bool valid = v >= 0 && v < int(items_.size());
    // The text follows the index here, so the text hook must not reset it.
    settingIndex_ = true;
    SetText(valid ? ItemText(v) : std::string());
    settingIndex_ = false;
    // An invalid index clears both the text and the list's selection.
    List()->SelectIndex(valid ? v : -1);
    // DrawPreview draws the image at itemIndex_, so the preview is repainted for the new index.
    if (ShowPreview())
        RefreshPreview();
}

void TCfComboBox::Loaded()
{
    Loading = false;
    SetItemIndex(itemIndex_);
}

void TCfComboBox::PreparePopup(TPoint)
{
    TCfPopupList* list = List();
    list->DropDownColor = DropDownColor;
    list->VisibleCountLimit = DropDownCount;
    list->HighlightTextColor = HighlightTextColor;
    list->DisplayMode = DisplayMode;
    list->DrawingOptions = DrawingOptions;
    list->Items = &items_;
    list->Images = Images;
    list->SetItemHeight(ItemHeight);
    list->SelectionColor = SelectionColor;
    list->ShowImages = !Images.isNull();
    list->OnDrawItemCallback = [this](int index, TRect rect, bool selected) {
        if (OnDrawItem) {
            TCfItemState state;
            state.Selected = selected;
            OnDrawItem(this, index, rect, state);
        }
    };
    // The width is the larger of ListWidth and the field's width: ListWidth 0 or 80 with a 121-px
    // field gives 121. Rows are min(DropDownCount, item count) times ItemHeight, plus 4; 8 rows of
    // 20 items at 16 px give 132.
    int width = std::max(ListWidth > 0 ? ListWidth : Width(), Width());
    int rows = std::min(DropDownCount, int(items_.size()));
    list->resize(width, std::max(0, rows) * list->ItemHeight() + 4);
    // The bar must know the new size before the selection is scrolled into view.
    list->UpdateBar();
    // An out-of-range index selects nothing in the list.
    int index = itemIndex_ >= 0 && itemIndex_ < int(items_.size()) ? itemIndex_ : -1;
    list->SelectIndex(index);
}

void TCfComboBox::PopupSelected(int index, const std::string& text)
{
    // The list's own selection decides the index, not the index passed in, and an out-of-range
    // selection leaves itemIndex_ as it is. The base then fires OnSelect and closes the list.
    int selected = List()->SelectedIndex();
    if (selected >= 0 && selected < int(items_.size()))
        SetItemIndex(selected);
    TCfPopupEdit::PopupSelected(index, text);
}

void TCfComboBox::SetStyle(TDropDownStyle s)
{
    TCfPopupEdit::SetStyle(s);
    // Switching to list style re-applies the index, so the shown text is the chosen item's text or
    // empty.
    if (s == TDropDownStyle::dsDropDownList)
        SetItemIndex(itemIndex_);
}

void TCfComboBox::TextChanged()
{
    // This runs only in default display mode and not while SetItemIndex writes the text. A text
    // that matches no item exactly sets the index to -1, while a matching text keeps the old
    // index, even if it belongs to another item.
    if (DisplayMode != TItemsDisplayMode::dmDefault || settingIndex_)
        return;
    std::string t = Text();
    if (std::find(items_.begin(), items_.end(), t) == items_.end())
        itemIndex_ = -1;
}

void TCfComboBox::DrawPreview(TCanvas& canvas, const TRect& r)
{
    canvas.FillRect(r, Color);
    // The image at itemIndex_ is drawn one pixel in from the left and centred vertically.
    if (Images)
        Images->Draw(canvas, r.Left + 1, r.Top + (r.Height() - Images->Height()) / 2, itemIndex_);
    TCfPopupEdit::DrawPreview(canvas, r);
}

void TCfComboBox::EditKeyDown(uint16_t& key, TShiftState shift)
{
    // The base handles Alt+arrows, Return and Escape and zeroes them; only the keys it leaves
    // reach ArrowKey.
    TCfPopupEdit::EditKeyDown(key, shift);
    if (key != 0)
        ArrowKey(key, shift);
}

void TCfComboBox::ArrowKey(uint16_t& key, TShiftState shift)
{
    if ((key != VK_UP && key != VK_DOWN) || (shift & ssAlt))
        return;
    int count = int(items_.size());
    if (Dropped()) {
        // While the list is open, the step starts from the list's highlighted row and stops at
        // either end. The key is consumed either way.
        int sel = List()->SelectedIndex();
        if (key == VK_UP && sel >= 1)
            SetItemIndex(sel - 1);
        else if (key == VK_DOWN && sel < count - 1)
            SetItemIndex(sel + 1);
        key = 0;
        return;
    }
    if (Embedded)
        return;  // the host moves between rows
    // When closed, an out-of-range index counts as -1, so Down selects item 0 and Up does nothing.
    // With 3 items, index 2 stays on Down.
    int cur = itemIndex_ >= 0 && itemIndex_ < count ? itemIndex_ : -1;
    if (key == VK_UP && cur >= 1)
        SetItemIndex(cur - 1);
    else if (key == VK_DOWN && cur < count - 1)
        SetItemIndex(cur + 1);
    key = 0;
}

bool TCfComboBox::MouseWheel(TShiftState, int delta, TPoint)
{
    // An embedded field swallows the wheel without changing anything.
    if (Embedded)
        return true;
    // A positive delta moves up one item, and a negative one moves down.
    int step = delta > 0 ? -1 : 1;
    if (Dropped()) {
        List()->ScrollBar()->MoveBy(step);
        return true;
    }
    int count = int(items_.size());
    if (count == 0)
        return true;
    // With no valid index, moving down starts from -1 to reach item 0, and moving up starts from
    // count to reach the last item. With 5 items and no index, wheeling forward gives cur 5 and
    // next 4. SetItemIndex runs only on a real change.
    int cur = itemIndex_ >= 0 && itemIndex_ < count ? itemIndex_ : (step > 0 ? -1 : count);
    int next = std::clamp(cur + step, 0, count - 1);
    if (next != itemIndex_)
        SetItemIndex(next);
    return true;
}

void TCfComboBox::EditKeyPress(char32_t& key)
{
    // The base key press may consume the key by setting it to 0.
    TCfPopupEdit::EditKeyPress(key);
    if (key == 0)
        return;
    TypedChar(key);
}

void TCfComboBox::TypedChar(char32_t& key)
{
    // In list style, characters typed within AutoCompleteDelay ms of the previous one build up a
    // search prefix, and a longer pause starts a new one. Other styles take the whole current text
    // as the prefix.
    bool list = Style() == TDropDownStyle::dsDropDownList;
    if (list) {
        uint64_t now = Clock().NowMs();
        if (!haveLastKey_ || now - lastKeyTime_ >= uint64_t(std::max(0, AutoCompleteDelay)))
            typeAhead_.clear();
        lastKeyTime_ = now;
        haveLastKey_ = true;
    } else {
        typeAhead_ = ToU32(Text());
    }
    // Backspace (8) passes through unchanged when AutoComplete is off. In an editable field with a
    // selection, it deletes the selection. In list style, or with empty text, it shortens the
    // prefix and reports a change. Otherwise it deletes the character before the caret.
    if (key == 8) {
        if (!AutoComplete)
            return;
        std::u32string text = ToU32(Text());
        int selStart = SelStart(), selLen = SelLength();
        if (!list && selLen > 0) {
            text.erase(size_t(selStart), size_t(selLen));
            SetText(FromU32(text));
            SetSelStart(selStart);
        } else if (list || text.empty()) {
            if (!typeAhead_.empty())
                typeAhead_.pop_back();
            Change();
        } else if (selStart > 0) {
            text.erase(size_t(selStart - 1), 1);
            SetText(FromU32(text));
            SetSelStart(selStart - 1);
            typeAhead_ = text;
        }
        key = 0;
        return;
    }
    // Tab closes an auto-dropped list but is not consumed.
    if (key == 9) {
        if (AutoDropDown && Dropped())
            SetDropped(false);
        return;
    }
    if (key == 13 || key == 27)
        return;
    // Any other character first opens the list when AutoDropDown is set, armed as if from the
    // keyboard.
    if (AutoDropDown && !Dropped())
        SetDropped(true, true);
    if (AutoComplete) {
        std::u32string search = typeAhead_;
        // In an editable field with a selection, the prefix is the text before the selection. In
        // 'Apple' with 'ple' selected, the search is 'Ap' plus the new key.
        if (!list && SelLength() > 0)
            search = ToU32(Text()).substr(0, size_t(std::max(0, SelStart())));
        search += key;
        // A match consumes the key, because SelectItem has already written the text.
        if (SelectItem(search))
            key = 0;
    }
}

bool TCfComboBox::SelectItem(std::u32string text)
{
    // An empty search clears the selection, reports a change and returns false.
    if (text.empty()) {
        SetItemIndex(-1);
        Change();
        return false;
    }
    QString q = QString::fromStdU32String(text);
    int found = -1;
    // The search is a case-insensitive prefix match, and the first item in list order wins.
    // Value-list mode compares the display text; other modes compare the raw item.
    for (size_t i = 0; i < items_.size(); ++i) {
        std::string candidate = DisplayMode == TItemsDisplayMode::dmValueList
                                    ? ItemDisplayText(items_[i], TItemsDisplayMode::dmValueList)
                                    : items_[i];
        if (QString::fromStdString(candidate).startsWith(q, Qt::CaseInsensitive)) {
            found = int(i);
            break;
        }
    }
    if (found < 0)
        return false;
    bool changed = found != itemIndex_;
    SetItemIndex(found);
    if (DisplayMode == TItemsDisplayMode::dmDefault || DisplayMode == TItemsDisplayMode::dmValueList) {
        std::u32string own = ToU32(DisplayMode == TItemsDisplayMode::dmValueList
                                       ? ItemDisplayText(items_[size_t(found)], TItemsDisplayMode::dmValueList)
                                       : items_[size_t(found)]);
        // The search text is replaced by the same number of characters from the matched item, so
        // the prefix takes the item's own letter case: 'ap' against 'Apple' becomes 'Ap'.
        text = own.substr(0, text.size());
    }
    if (Style() == TDropDownStyle::dsDropDownList) {
        SetItemIndex(found);
        typeAhead_ = text;
    } else {
        // Editable styles show the whole item and select the completed tail: 'Ap' in 'Apple' puts
        // the caret at 2 and selects 3 characters.
        std::u32string whole = ToU32(ItemText(found));
        SetText(FromU32(whole));
        SetSelStart(int(text.size()));
        SetSelLength(int(whole.size()) - int(text.size()));
    }
    // Events fire only when the index actually moved. OnSelect, when set, replaces the change
    // notification.
    if (changed) {
        if (OnClick)
            OnClick(this);
        if (OnSelect)
            OnSelect(this);
        else
            Change();
    }
    return true;
}


std::unique_ptr<TTextLines> TCfComboBox::LinesProperty(const std::string& name)
{
    if (!SameText(name, "Items"))
        return TCfPopupEdit::LinesProperty(name);
    // Only the Items property is served from items_; other names go to the base.
    return std::make_unique<TVectorLines>(items_);
}

} // namespace cf
