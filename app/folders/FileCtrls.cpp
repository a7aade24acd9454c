/*
 * Implements the folder dialog's lists on a shared row list. TFileListBase keeps the rows, their
 * indent levels, the selected row and the first row shown, and keeps the vertical bar in step
 * after each change. The file list fills its rows with a folder's files. The folder list rebuilds
 * the chain from "/" down to the current folder, plus its sub-folders, with a parallel list of
 * full paths. The drive box shows one mount point and picks another from a menu or the arrow keys.
 */
#include "app/folders/FileCtrls.h"

#include "app/folders/DirListing.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace cf {

// ---- rows -----------------------------------------------------------------

TFileListBase::TFileListBase(QWidget* parent) : TCfScrollControl(parent)
{
    Color = clWindow;
    SetBorderStyle(TBorderStyle::bsSingle);
    SetTabStop(true);
    RollAllowed = false;
    // Shown exactly when rows are cut off (see UpdateScrollBar).
    VertScrollBar()->SetAutoHide(false);
    VertScrollBar()->SetVisible(false);
}

int TFileListBase::RowHeight() { return Canvas().TextHeight("Wg") + 2; }

int TFileListBase::VisibleRows() { return std::max(1, ClientHeight() / std::max(1, RowHeight())); }

int TFileListBase::RowAt(int y)
{
    // A negative y is refused before its row is used, because the division rounds toward zero and
    // -5 would still give the top row.
    const int row = topIndex_ + y / std::max(1, RowHeight());
    return y >= 0 && row < Count() ? row : -1;
}

void TFileListBase::SetRows(std::vector<std::string> items, std::vector<int> indents, int selected)
{
    items_ = std::move(items);
    indents_ = std::move(indents);
    // Missing indent levels become 0 and surplus ones are dropped, so Paint can index indents_ by
    // any row.
    indents_.resize(items_.size(), 0);
    itemIndex_ = selected < Count() ? selected : -1;
    // The view restarts at the top and moves only as far as needed to show the selection;
    // UpdateScrollBar then clamps it.
    topIndex_ = 0;
    ScrollIntoView(itemIndex_);
    UpdateScrollBar();
    Invalidate();
}

void TFileListBase::SetItemIndex(int i)
{
    if (i < -1 || i >= Count() || i == itemIndex_)
        return;
    itemIndex_ = i;
    ScrollIntoView(i);
    UpdateScrollBar();
    Invalidate();
}

void TFileListBase::ScrollIntoView(int row)
{
    if (row < 0)
        return;
    const int rows = VisibleRows();
    // Moves the view the least distance. With 10 rows shown, top 0 and row 15, the top becomes 15
    // - 10 + 1 = 6, so row 15 is the last one shown.
    if (row < topIndex_)
        topIndex_ = row;
    else if (row >= topIndex_ + rows)
        topIndex_ = row - rows + 1;
}

void TFileListBase::UpdateScrollBar()
{
    TCfScrollBar* bar = VertScrollBar();
    const int rows = VisibleRows();
    // The top is clamped so the last page stays full: 25 rows with 10 shown allow tops 0 to 15.
    topIndex_ = std::clamp(topIndex_, 0, std::max(0, Count() - rows));
    bar->BeginUpdate();
    bar->SetPageSize(rows);
    bar->SetMax(std::max(0, Count() - 1));
    bar->LargeChange = std::max(1, rows - 1);
    bar->SetPosition(topIndex_);
    bar->SetVisible(Count() > rows);
    bar->EndUpdate();
}

void TFileListBase::ScrollMessage(int kind, int code)
{
    TCfScrollControl::ScrollMessage(kind, code);
    // Only kind 1 messages, and only a bar position other than the current top, move the rows; the
    // top is then clamped again.
    if (kind != 1 || VertScrollBar()->Position() == topIndex_)
        return;
    topIndex_ = VertScrollBar()->Position();
    UpdateScrollBar();
    Invalidate();
}

void TFileListBase::Resize()
{
    TCfScrollControl::Resize();
    UpdateScrollBar();
    Invalidate();
}

void TFileListBase::Paint(TCanvas& c)
{
    const int w = ClientWidth(), h = ClientHeight();
    c.FillRect(TRect(0, 0, w, h), Color);
    const int rh = RowHeight();
    // A clear brush draws text without a background box, so the highlight fill stays visible
    // behind selected text.
    c.Brush.Style = bsClear;
    for (int row = topIndex_, y = 0; row < Count() && y < h; ++row, y += rh) {
        // Each indent level shifts the row 8 pixels right. The highlight covers the text plus 4
        // pixels, cut off at the client width.
        const int x = 2 + indents_[row] * 8;
        const bool selected = row == itemIndex_;
        if (selected)
            c.FillRect(TRect(x, y, std::min(w, x + c.TextWidth(items_[row]) + 4), y + rh), clHighlight);
        c.Font.Color = selected ? clHighlightText : clWindowText;
        c.TextOut(x + 2, y + 1, items_[row]);
    }
}

void TFileListBase::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCfScrollControl::MouseDown(button, shift, x, y);
    SetFocus();
    const int row = RowAt(y);
    if (row >= 0)
        SetItemIndex(row);
}

bool TFileListBase::MouseWheel(TShiftState, int delta, TPoint)
{
    const int maxTop = std::max(0, Count() - VisibleRows());
    // The wheel scrolls 3 rows per 120 units, up for positive deltas. The division comes first, so
    // a delta under 120 scrolls nothing. The selection does not move.
    topIndex_ = std::clamp(topIndex_ - delta / 120 * 3, 0, maxTop);
    UpdateScrollBar();
    Invalidate();
    return true;
}

void TFileListBase::KeyDown(uint16_t& key, TShiftState shift)
{
    TCfScrollControl::KeyDown(key, shift);
    // An empty list takes no keys; with no selection, Up and Down both select row 0.
    if (Count() == 0)
        return;
    if (key == VK_UP)
        SetItemIndex(std::max(0, itemIndex_ - 1));
    else if (key == VK_DOWN)
        SetItemIndex(std::min(Count() - 1, itemIndex_ + 1));
    else if (key == VK_HOME)
        SetItemIndex(0);
    else if (key == VK_END)
        SetItemIndex(Count() - 1);
}

// ---- files ----------------------------------------------------------------

TFileListBox::TFileListBox(QWidget* parent) : TFileListBase(parent) {}

void TFileListBox::SetDirectory(const std::string& dir)
{
    dir_ = dir;
    SetRows(FilesOf(dir), {}, -1);
}

void TFileListBox::Clear()
{
    dir_.clear();
    SetRows({}, {}, -1);
}

// ---- folders --------------------------------------------------------------

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : TFileListBase(parent) {}

void TDirectoryListBox::SetDirectory(const std::string& dir)
{
    std::error_code ec;
    // The path is normalized, made absolute, then cut back one level at a time to a folder that
    // exists. The root is its own parent, which ends the walk, and a failed lookup falls back to
    // "/".
    fs::path p = fs::path(dir).lexically_normal();
    if (p.is_relative())
        p = fs::absolute(p, ec);
    while (!p.empty() && !fs::is_directory(p, ec) && p != p.parent_path())
        p = p.parent_path();
    if (p.empty() || !fs::is_directory(p, ec))
        p = "/";
    std::string s = p.string();
    // lexically_normal keeps a trailing separator, as in "/a/b/". It is dropped so the comparison
    // with dir_ and the path split see one spelling; "/" itself stays.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    // Taken before dir_ is replaced: setting the same folder again rebuilds the rows but does not
    // call OnChange.
    const bool changed = s != dir_;
    dir_ = s;

    // The chain from the root down to the folder, then its sub-folders.
    std::vector<std::string> items;
    std::vector<int> indents;
    paths_.clear();
    fs::path walk = "/";
    items.push_back("/");
    indents.push_back(0);
    paths_.push_back("/");
    for (const auto& part : fs::path(dir_).relative_path()) {
        walk /= part;
        items.push_back(part.string());
        // Each step of the chain is indented by its row number: "/home/u" gives "/" at 0, "home"
        // at 1 and "u" at 2, whose sub-folders get 3.
        indents.push_back(static_cast<int>(indents.size()));
        // paths_ grows row for row with items, so PathOfRow(row) is the folder that row shows.
        paths_.push_back(walk.string());
    }
    const int current = static_cast<int>(items.size()) - 1;
    const int subIndent = current + 1;
    for (const auto& sub : SubFolders(dir_)) {
        items.push_back(sub);
        indents.push_back(subIndent);
        paths_.push_back((fs::path(dir_) / sub).string());
    }
    SetRows(std::move(items), std::move(indents), current);
    if (changed && OnChange)
        OnChange(this);
}

std::string TDirectoryListBox::PathOfRow(int row) const
{
    return row >= 0 && row < static_cast<int>(paths_.size()) ? paths_[row] : std::string();
}

void TDirectoryListBox::OpenSelected()
{
    const std::string p = PathOfRow(itemIndex_);
    if (!p.empty())
        SetDirectory(p);
}

void TDirectoryListBox::DblClick()
{
    TFileListBase::DblClick();
    OpenSelected();
}

void TDirectoryListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // The second press of a double click comes after the double click has
    // opened the folder and rebuilt the rows: the row now under the mouse is
    // another folder, and the highlight stays on the one opened.
    if (shift & ssDouble) {
        TCfScrollControl::MouseDown(button, shift, x, y);
        return;
    }
    TFileListBase::MouseDown(button, shift, x, y);
}

void TDirectoryListBox::KeyDown(uint16_t& key, TShiftState shift)
{
    if (key == VK_RETURN) {
        OpenSelected();
        return;
    }
    TFileListBase::KeyDown(key, shift);
}

void TDirectoryListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TFileListBase::MouseUp(button, shift, x, y);
    if (button == TMouseButton::mbRight && PopupMenu) {
        const TPoint p = ClientToScreen(TPoint(x, y));
        PopupMenu->Popup(p.X, p.Y);
    }
}

// ---- drives ---------------------------------------------------------------

TDriveComboBox::TDriveComboBox(QWidget* parent) : TWinControl(parent)
{
    Color = clWindow;
    SetBorderStyle(TBorderStyle::bsSingle);
    SetTabStop(true);
    // The drive list is read once here and replaced only by SetDrives. The shown drive starts as
    // "/", which DriveRoots always includes.
    drives_ = DriveRoots();
    drive_.assign(1, '/');
}

void TDriveComboBox::SetDrives(std::vector<std::string> drives)
{
    drives_ = std::move(drives);
    Invalidate();
}

void TDriveComboBox::SetDrive(const std::string& drive)
{
    // Names not in the list are ignored. A listed name notifies OnChange even when it is already
    // shown.
    if (std::find(drives_.begin(), drives_.end(), drive) == drives_.end())
        return;
    drive_ = drive;
    Invalidate();
    if (OnChange)
        OnChange(this);
}

void TDriveComboBox::ShowDriveOf(const std::string& folder)
{
    drive_ = DriveOf(folder, drives_);
    Invalidate();
}

void TDriveComboBox::Paint(TCanvas& c)
{
    const int w = ClientWidth(), h = ClientHeight();
    c.FillRect(TRect(0, 0, w, h), Color);
    c.Brush.Style = bsClear;
    c.Font.Color = clWindowText;
    c.TextOut(4, (h - c.TextHeight(drive_)) / 2, drive_);
    // The drop-down button.
    const int bw = std::min(17, w);
    c.FillRect(TRect(w - bw, 0, w, h), clBtnFace);
    c.Pen.Color = clBlack;
    c.Brush.Color = clBlack;
    c.Brush.Style = bsSolid;
    const int cx = w - bw / 2 - 1, cy = h / 2;
    c.Polygon({{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}});
}

void TDriveComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TWinControl::MouseDown(button, shift, x, y);
    SetFocus();
    if (button != TMouseButton::mbLeft)
        return;
    auto* menu = new QMenu(this);
    // A new menu is made on each press and deletes itself on closing. Each action holds its own
    // copy of the name and goes through SetDrive, which ignores a name no longer listed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& d : drives_) {
        QAction* a = menu->addAction(QString::fromStdString(d));
        connect(a, &QAction::triggered, this, [this, d] { SetDrive(d); });
    }
    menu->popup(mapToGlobal(QPoint(0, height())));
}

void TDriveComboBox::KeyDown(uint16_t& key, TShiftState shift)
{
    TWinControl::KeyDown(key, shift);
    auto it = std::find(drives_.begin(), drives_.end(), drive_);
    // A shown drive that is not in the list (see ShowDriveOf) disables the arrow keys. At either
    // end of the list the key does nothing.
    if (it == drives_.end())
        return;
    if (key == VK_DOWN && it + 1 != drives_.end())
        SetDrive(*(it + 1));
    else if (key == VK_UP && it != drives_.begin())
        SetDrive(*(it - 1));
}

} // namespace cf
