/*
 * Small factories that each create one control under a parent and set its name, caption and
 * bounds, with a fixed height per kind: 16 for labels, 22 for edits and combos, 18 for check boxes
 * and 26 for buttons. The grid makers build a read-only, full-row list and add its columns.
 * SelectRow, FindRow, ItemStartingWith and SelectItemText search or select by text. FieldValues
 * reads every field of a panel as strings, so two readings can be compared.
 */
#include "app/dialog_parts/DialogBuild.h"

#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfHeaderPanel.h"
#include "controls/CfLabel.h"
#include "controls/CfPanel.h"
#include "grid/CfColumnClasses.h"

#include <QWidget>

using namespace cf;

namespace dlg {

TCfLabel* Label(QWidget* parent, const std::string& caption, int x, int y, int w)
{
    // A language module reaches a text only through its component's name:
    // caption labels are numbered in the order the form makes them, which
    // stays the same from run to run. A label the form refers to by its
    // own name is renamed by the caller.
    int made = 0;
    // Counts every TCfLabel in the whole window, not just under parent, including ones a caller
    // has renamed; with two already made, the new one is "Label3", even when the labels sit in
    // different panels.
    for (QWidget* child : parent->window()->findChildren<QWidget*>())
        if (dynamic_cast<TCfLabel*>(child))
            ++made;
    auto* l = new TCfLabel(parent);
    l->Name = "Label" + std::to_string(made + 1);
    l->SetCaption(caption);
    l->SetTransparent(true);
    l->SetBounds(x, y, w, 16);
    return l;
}

TCfEdit* Edit(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* e = new TCfEdit(parent);
    e->Name = name;
    e->SetBounds(x, y, w, 22);
    return e;
}

TCfComboBox* Combo(QWidget* parent, const char* name, const std::vector<std::string>& items, int x, int y, int w)
{
    auto* c = new TCfComboBox(parent);
    c->Name = name;
    c->SetStyle(TDropDownStyle::dsDropDownList);
    c->SetItems(items);
    c->SetBounds(x, y, w, 22);
    return c;
}

TCfCheckBox* Check(QWidget* parent, const char* name, const std::string& caption, int x, int y, int w)
{
    auto* c = new TCfCheckBox(parent);
    c->Name = name;
    c->SetCaption(caption);
    c->SetBounds(x, y, w, 18);
    return c;
}

TCfButton* Button(QWidget* parent, const char* name, const std::string& caption, int x, int y, int w)
{
    auto* b = new TCfButton(parent);
    b->Name = name;
    b->SetCaption(caption);
    b->SetBounds(x, y, w, 26);
    return b;
}

TCfPanel* Panel(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* p = new TCfPanel(parent);
    p->Name = name;
    p->SetBounds(x, y, w, h);
    return p;
}

TCfHeaderPanel* Group(QWidget* parent, const char* name, const std::string& caption, int x, int y, int w, int h)
{
    auto* g = new TCfHeaderPanel(parent);
    g->Name = name;
    g->SetCaption(caption);
    g->SetBounds(x, y, w, h);
    return g;
}

TCfGrid* Grid(QWidget* parent, const char* name, int x, int y, int w, int h, bool multiSelect)
{
    auto* g = new TCfGrid(parent);
    g->Name = name;
    // The flag is cast so both arms of the conditional share one unsigned type; without
    // multiSelect it adds nothing to the mask.
    g->SetOptions(goHeader | goGrid | goSelectFullRow | (multiSelect ? static_cast<unsigned>(goMultiSelect) : 0u));
    g->SetReadOnly(true);
    g->SetAppearanceOptions(g->AppearanceOptions() & ~aoHideSelection);
    g->SetRowSize(18);
    g->SetTabStop(true);
    g->SetBounds(x, y, w, h);
    return g;
}

TCfCustomColumn* TextColumn(TCfGrid& grid, const std::string& caption, int width)
{
    auto* c = grid.Columns().Add<TCfTextColumn>();
    c->Header().SetCaption(caption);
    c->SetWidth(width);
    c->SetSortType(stCaseInsensitive);
    // A sorted column shows its arrow even where the caption leaves no room.
    c->Header().SetHideArrow(false);
    return c;
}

TCfCustomColumn* CheckColumn(TCfGrid& grid, const std::string& caption, int width)
{
    auto* c = grid.Columns().Add<TCfCheckBoxColumn>();
    c->Header().SetCaption(caption);
    c->SetWidth(width);
    c->SetAlignment(taCenter);
    return c;
}

TCfCustomColumn* IndexColumn(TCfGrid& grid)
{
    auto* c = grid.Columns().Add<TCfTextColumn>();
    c->SetVisible(false);
    // A numeric sort keeps "10" after "9", where a text sort would put it between "1" and "2".
    c->SetSortType(stNumeric);
    return c;
}

void SelectRow(TCfGrid& grid, int row)
{
    // A row outside 0..RowCount-1, such as the -1 FindRow gives for no match, is ignored.
    if (row < 0 || row >= grid.RowCount())
        return;
    grid.SetSelectedRow(row);
    grid.ScrollToRow(row);
}

int FindRow(TCfGrid& grid, int column, const std::string& text)
{
    // The comparison is exact and case-sensitive, and the first match from the top wins.
    for (int r = 0; r < grid.RowCount(); ++r)
        if (grid.Cells(column, r) == text)
            return r;
    return -1;
}

int ItemStartingWith(TCfComboBox& combo, const std::string& prefix)
{
    const auto& items = combo.Items();
    // compare(0, n, prefix) looks at no more than prefix.size() characters, so an item shorter
    // than the prefix never matches, while an empty prefix matches the first item.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].compare(0, prefix.size(), prefix) == 0)
            return static_cast<int>(i);
    return -1;
}

void SelectItemText(TCfComboBox& combo, const std::string& text)
{
    const auto& items = combo.Items();
    // Stops at the first exact match; when nothing matches, the selection is cleared with -1
    // rather than left on the old item.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text)
            return combo.SetItemIndex(static_cast<int>(i));
    combo.SetItemIndex(-1);
}

std::vector<std::string> FieldValues(QWidget& panel)
{
    std::vector<std::string> values;
    // findChildren walks all descendants, so fields in nested panels count too. Combo boxes are
    // tested first and recorded as "#" with their index, e.g. "#2", or "#-1" when nothing is
    // chosen. A control of none of the three kinds adds no value, so labels and buttons do not
    // shift the others.
    for (QWidget* child : panel.findChildren<QWidget*>()) {
        if (auto* combo = dynamic_cast<TCfComboBox*>(child))
            values.push_back("#" + std::to_string(combo->ItemIndex()));
        else if (auto* edit = dynamic_cast<TCfCustomEdit*>(child))
            values.push_back(edit->Text());
        else if (auto* box = dynamic_cast<TCfTwoStateControl*>(child))
            values.push_back(box->Checked() ? "1" : "0");
    }
    return values;
}

} // namespace dlg
