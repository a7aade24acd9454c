// The parts every header style shares (header content, sort arrow, footer,
// input and indicator cells) and the default style.

#include "grid/CfStyleDisplay.h"

#include <algorithm>

#include "controls/CfSharedDraw.h"
#include "grid/CellText.h"
#include "grid/CfCustomGridControl.h"
#include "grid/EditMask.h"
#include "grid/FormatFloat.h"
#include "platform/DrawText.h"
#include "platform/Frame3D.h"
#include "platform/Themes.h"

using namespace cf;

// Keeps the grid pointer as given; every member that reads FGrid checks it for null and falls
// back: one visible column, the window colour, no open editor.
TStyleDisplay::TStyleDisplay(TCfCustomGridControl* Grid) : FGrid(Grid) {}
TStyleDisplay::~TStyleDisplay() = default;

// Forgets the pressed and hot columns, so the next paint draws no column as pressed, hot or
// inverted.
void TStyleDisplay::ClearState() {
  PressedColumn = nullptr;
  HotColumn = nullptr;
}

// Without a grid the count is 1, which makes HeaderPosition answer hpSingle for any column.
int TStyleDisplay::VisibleColumnCount() const { return FGrid ? FGrid->Columns().VisibleCount() : 1; }

// A single visible column wins over first and last. With three visible columns, index 0 is
// hpFirst, 2 is hpLast and 1 is hpMiddle. Column must not be null.
TStyleDisplay::THeaderPosition TStyleDisplay::HeaderPosition(const TCfCustomColumn* Column) const {
  const int count = VisibleColumnCount();
  if (count == 1) return hpSingle;
  if (Column->VisibleIndex() == 0) return hpFirst;
  if (Column->VisibleIndex() == count - 1) return hpLast;
  return hpMiddle;
}

// ---- header ----------------------------------------------------------------------------

void TStyleDisplay::DrawHeaderCell(TCfCustomColumn* Column, const TRect& Rect) {
  // The background is optional, but the content is always drawn after it, so the caption and arrow
  // stay on top.
  if (HeaderBackgrounds) DrawHeaderBackground(Column, Rect);
  DrawHeaderContent(Column, Rect);
}

// Themed, draws a filled 9-by-5 triangle in the gray text colour, pointing up for ascending.
// Otherwise draws a stepped outline whose left and bottom strokes are shadow and whose right
// strokes are highlight, so it looks raised. The classic ascending outline reaches one pixel above
// Y; the descending one reaches down to Y + 7.
void TStyleDisplay::DrawSortArrow(int X, int Y, TSortKind Kind) {
  TCanvas& c = *Canvas;
  // The pen is reset here because the canvas keeps whatever style, mode and width earlier drawing
  // left on it.
  c.Pen.Style = psSolid;
  c.Pen.Mode = pmCopy;
  c.Pen.Width = 1;
  if (Themed) {
    c.Pen.Color = clGrayText;
    c.Brush.Style = bsSolid;
    c.Brush.Color = clGrayText;
    if (Kind == skAscending)
      c.Polygon({{X, Y + 4}, {X + 4, Y}, {X + 8, Y + 4}});
    else
      c.Polygon({{X, Y}, {X + 4, Y + 4}, {X + 8, Y}});
    return;
  }
  if (Kind == skAscending) {
    c.Pen.Color = clBtnShadow;
    c.Polyline({{X + 7, Y + 6}, {X, Y + 6}, {X, Y + 5}, {X + 1, Y + 5}, {X + 1, Y + 3}, {X + 2, Y + 3},
                {X + 2, Y + 1}, {X + 3, Y + 1}, {X + 3, Y - 1}});
    c.Pen.Color = clBtnHighlight;
    c.Polyline({{X + 7, Y + 5}, {X + 6, Y + 5}, {X + 6, Y + 3}, {X + 5, Y + 3}, {X + 5, Y + 1}, {X + 4, Y + 1},
                {X + 4, Y - 1}});
  } else {
    c.Pen.Color = clBtnShadow;
    c.Polyline({{X + 7, Y}, {X, Y}, {X, Y + 1}, {X + 1, Y + 1}, {X + 1, Y + 3}, {X + 2, Y + 3}, {X + 2, Y + 5},
                {X + 3, Y + 5}, {X + 3, Y + 7}});
    c.Pen.Color = clBtnHighlight;
    c.Polyline({{X + 7, Y + 1}, {X + 6, Y + 1}, {X + 6, Y + 3}, {X + 5, Y + 3}, {X + 5, Y + 5}, {X + 4, Y + 5},
                {X + 4, Y + 7}});
  }
}

// Lays out the glyph, caption and sort arrow inside the rect that AdjustCaptionRect narrows. It
// then inverts the cell of a pressed column when the style asks for that.
void TStyleDisplay::DrawHeaderContent(TCfCustomColumn* Column, const TRect& Rect) {
  TCanvas& c = *Canvas;
  TColumnHeader& header = Column->Header();
  TRect r = Rect;
  AdjustCaptionRect(r);
  const std::string& caption = header.Caption();
  const bool vertical = header.Orientation() == hoVertical;
  const TDisplayMode mode = header.DisplayMode();
  // Gives the caption's extent along its writing direction plus 2, or 0 when only the image shows.
  // A vertical caption is measured by text height.
  const int captionWidth = mode == dmImageOnly ? 0 : (vertical ? c.TextHeight(caption) : c.TextWidth(caption)) + 2;
  // A sorted column keeps 31 pixels free at the right, and only right-aligned content moves left
  // for it.
  const int sortShift = Column->Sorted() ? 31 : 0;
  TBitmap& glyph = header.Glyph();
  int x = r.Left + 2;
  // Without a glyph, or in text-only mode, the caption stands alone. It goes at r.Left + 2, or
  // against r.Right less the sort room, or centred only when it fits. For example, a 42-pixel
  // caption in a 100-pixel rect starts at r.Left + 29, while a 120-pixel caption stays at the
  // left.
  if (glyph.Empty() || mode == dmTextOnly) {
    switch (header.Alignment()) {
      case taRightJustify: x = r.Right - captionWidth - sortShift; break;
      case taCenter:
        if (captionWidth <= r.Width()) x = r.Left + (r.Width() - captionWidth) / 2;
        break;
      default: break;
    }
  } else {
    // The glyph is centred vertically and the caption follows 2 pixels after it. Centring treats
    // glyph and caption as one block and ignores the sort room.
    const int gw = glyph.Width(), gy = r.Top + (r.Height() - glyph.Height()) / 2;
    int gx = r.Left + 3;
    if (header.Alignment() == taRightJustify) gx = r.Right - gw - captionWidth - 2 - sortShift;
    if (header.Alignment() == taCenter) gx = r.Left + (r.Width() - (gw + captionWidth)) / 2;
    c.Draw(gx, gy, glyph);
    x = gx + gw + 2;
  }
  // The arrow stands 19 pixels right of the caption. On a column too narrow
  // for that it moves in to the cell's right edge and the caption ends
  // before it, so a sorted column always shows which way it is sorted.
  const bool arrow = SortArrows && Column->Sorted() && !(GetStyleOptions() & soOwnSortMark);
  // This is the arrow start that ends the 8-pixel arrow 4 pixels short of the cell's right edge.
  const int arrowRoom = Rect.Right - 8 - 4;
  int ax = x + captionWidth + 19;
  bool arrowMoved = false;
  // For example, x = 10 and a 50-pixel caption give ax = 79. In a cell ending at 85, 79 + 8
  // reaches the edge, so the arrow moves to 73 (never left of Rect.Left + 2) and the caption is
  // cut at 71.
  if (arrow && ax + 8 >= Rect.Right && !header.HideArrow()) {
    ax = std::max(arrowRoom, Rect.Left + 2);
    arrowMoved = true;
  }
  if (mode != dmImageOnly) {
    // A clear brush keeps the header background under the text; the brush goes back to solid
    // afterwards for later fills.
    c.Brush.Style = bsClear;
    TRect tr(x, r.Top, arrowMoved ? std::min(r.Right, ax - 2) : r.Right, r.Bottom);
    if (vertical) {
      DrawVerticalText(c, tr, caption);
    } else {
      // The end ellipsis shortens a caption too long for its rect. Multi-line captions wrap
      // instead of staying on one line.
      unsigned flags = DT_NOPREFIX | DT_EXTERNALLEADING | DT_VCENTER | DT_END_ELLIPSIS;
      flags |= header.MultiLine() ? DT_WORDBREAK : DT_SINGLELINE;
      if (RightToLeft) flags |= DT_RTLREADING;
      DrawText(c, caption, tr, flags);
    }
    c.Brush.Style = bsSolid;
  }
  if (arrow) {
    const int ay = r.Top + r.Height() / 2 - 4;
    // With HideArrow set, an arrow that would reach the cell's right edge is left out; in every
    // other case it is drawn at ax.
    if (ax + 8 < Rect.Right || !header.HideArrow()) DrawSortArrow(ax, ay, Column->SortKind());
  }
  // Inversion needs both SortArrows and soInvertPressed. A lone visible column inverts one pixel
  // further left and up; otherwise the right-most pixel column is left as it is.
  if (SortArrows && (GetStyleOptions() & soInvertPressed) && PressedColumn == Column) {
    if (VisibleColumnCount() == 1)
      c.InvertRect(TRect(Rect.Left - 1, Rect.Top - 1, Rect.Right, Rect.Bottom));
    else
      c.InvertRect(TRect(Rect.Left, Rect.Top, Rect.Right - 1, Rect.Bottom));
  }
}

// ---- strips and indicator ----------------------------------------------------------------

void TStyleDisplay::DrawSeparatorStrip(const TRect& Rect) { DrawIndicatorCorner(Rect, false); }

// The flag is ignored. The area is filled with the grid's colour, or with the window colour when
// there is no grid; separator strips and the base indicator background share this fill.
void TStyleDisplay::DrawIndicatorCorner(const TRect& Rect, bool) {
  Canvas->FillRect(Rect, FGrid ? FGrid->Color : clWindow);
}

void TStyleDisplay::DrawIndicatorBackground(const TRect& Rect, int, bool, bool) { DrawIndicatorCorner(Rect, false); }

// Draws a raised button face for one indicator row. Horizontal positions count from canvas x 0,
// not Rect.Left, so only Rect.Top, Bottom and Right are used.
void TStyleDisplay::DrawClassicIndicator(const TRect& Rect, int Row) {
  TCanvas& c = *Canvas;
  const int top = Rect.Top, bottom = Rect.Bottom, right = Rect.Right;
  c.Pen.Style = psSolid;
  c.Pen.Mode = pmCopy;
  c.Pen.Width = 1;
  // The face leaves column 0 and the right-most column free for the edges.
  c.FillRect(TRect(1, top + 1, right - 1, bottom), clBtnFace);
  c.Pen.Color = clBtnHighlight;
  c.MoveTo(0, top);
  // LineTo stops short of its end point, so bottom + 1 carries the light edge down through row
  // bottom.
  c.LineTo(0, bottom + 1);
  int s = 1;
  // Rows after the first start the top highlight at x 2 and keep its two end pixels in the face
  // colour; row 0 gets a top line that runs further.
  if (Row > 0) {
    s = 2;
    c.SetPixel(1, top, clBtnFace);
    c.SetPixel(right - 2, top, clBtnFace);
  }
  c.MoveTo(s, top);
  c.LineTo(right - s, top);
  // The bottom corner pixels are set to face first. The shadow line that follows runs from x 2 and
  // stops before right - 2, so those pixels stay as they are.
  c.SetPixel(1, bottom - 1, clBtnFace);
  c.SetPixel(right - 2, bottom - 1, clBtnFace);
  c.Pen.Color = clBtnShadow;
  c.MoveTo(right - 1, top);
  c.LineTo(right - 1, bottom);
  c.MoveTo(2, bottom - 1);
  c.LineTo(right - 2, bottom - 1);
}

// The current-row mark is a right-pointing triangle 6 wide and 11 high, centred in the rect; in a
// 12-by-20 rect it starts at Left + 3, Top + 4. A marked row then inverts the whole rect, mark
// included.
void TStyleDisplay::DrawIndicatorMark(const TRect& Rect, bool Current, bool Marked) {
  TCanvas& c = *Canvas;
  if (Current) {
    const int x = Rect.Left + (Rect.Width() - 6) / 2, y = Rect.Top + (Rect.Height() - 11) / 2;
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    c.Pen.Color = clWindowText;
    c.Brush.Style = bsSolid;
    c.Brush.Color = clWindowText;
    c.Polygon({{x, y}, {x + 5, y + 5}, {x, y + 10}});
  }
  if (Marked) c.InvertRect(Rect);
}

// ---- footer and input cells ----------------------------------------------------------------

std::string TStyleDisplay::FooterText(const TCfCustomColumn& Column) {
  // The caption goes through the footer's mask when one is set. A text mask formats it as text;
  // any other mask kind parses it as a number and formats that number. TextBefore and TextAfter
  // are added whether or not a mask applies.
  const TColumnFooter& footer = Column.Footer();
  std::string text = footer.Caption();
  if (!footer.FormatMask().empty()) {
    if (footer.FormatMaskKind() == mkText) {
      text = FormatMaskText(footer.FormatMask(), text);
    } else {
      double value = 0;
      try {
        value = celltext::TextToFloat(text);
      } catch (const std::exception&) {
        value = 0;  // a caption that is not a number shows as 0
      }
      text = FormatFloat(footer.FormatMask(), value);
    }
  }
  return footer.TextBefore() + text + footer.TextAfter();
}

// With grid lines, the fill stops one pixel short on the right and bottom, and those edges get
// button-face lines. The content is clipped to the cell, and the saved canvas state is restored
// afterwards so the clip does not outlive this cell.
void TStyleDisplay::DrawFooterCell(TCfCustomColumn* Column, const TRect& Rect, bool GridLines) {
  TCanvas& c = *Canvas;
  c.Font = Column->Font();
  TRect fill = Rect;
  if (GridLines) {
    fill.Right -= 1;
    fill.Bottom -= 1;
  }
  c.FillRect(fill, Column->Footer().Color());
  if (GridLines) {
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    c.Pen.Color = clBtnFace;
    c.MoveTo(Rect.Left, Rect.Bottom - 1);
    c.LineTo(Rect.Right - 1, Rect.Bottom - 1);
    c.MoveTo(Rect.Right - 1, Rect.Top);
    c.LineTo(Rect.Right - 1, Rect.Bottom + 1);
  }
  const int depth = c.SaveState();
  c.IntersectClipRect(Rect);
  DrawFooterContent(Column, Rect);
  c.RestoreState(depth);
}

// Unlike the header, right alignment here also subtracts the column's padding, while centring
// ignores both the padding and the sort room.
void TStyleDisplay::DrawFooterContent(TCfCustomColumn* Column, const TRect& Rect) {
  TCanvas& c = *Canvas;
  TColumnFooter& footer = Column->Footer();
  const std::string text = FooterText(*Column);
  const TDisplayMode mode = footer.DisplayMode();
  const int width = mode == dmImageOnly ? 0 : c.TextWidth(text);
  const int sortShift = Column->Sorted() ? 31 : 0;
  const int padding = Column->Padding();
  TBitmap& glyph = footer.Glyph();
  int x = Rect.Left + 2;
  if (glyph.Empty() || mode == dmTextOnly) {
    if (footer.Alignment() == taRightJustify) x = Rect.Right - width - padding - sortShift;
    if (footer.Alignment() == taCenter) x = Rect.Left + Rect.Width() / 2 - width / 2;
  } else {
    const int gw = glyph.Width();
    int gx = Rect.Left + 3;
    if (footer.Alignment() == taRightJustify) gx = Rect.Right - gw - width - padding - 2 - sortShift;
    if (footer.Alignment() == taCenter) gx = Rect.Left + Rect.Width() / 2 - (gw + width) / 2;
    c.Draw(gx, Rect.Top + (Rect.Height() - glyph.Height()) / 2, glyph);
    x = gx + gw + 2;
  }
  // In image-only mode nothing follows the glyph.
  if (mode == dmImageOnly) return;
  // Text wider than the cell would start left of it when right-aligned or centred. It is pulled
  // back to Rect.Left, so its right end is the part that runs out.
  x = std::max(x, Rect.Left);
  c.Brush.Style = bsClear;
  unsigned flags = 0x8A24;
  if (RightToLeft) flags |= DT_RTLREADING;
  DrawText(c, text, TRect(x, Rect.Top, Rect.Right, Rect.Bottom), flags);
  c.Brush.Style = bsSolid;
}

// An input cell shows the column's pending input value, or its input caption when the value is
// empty. While the grid's input editor is on this column, only a frame is drawn and the interior
// is left unpainted.
void TStyleDisplay::DrawInputCell(TCfCustomColumn* Column, const TRect& Rect, bool GridLines, bool InputSelected,
                                  bool Focused) {
  TCanvas& c = *Canvas;
  c.Font = Column->Font();
  const bool editorOpen = FGrid && FGrid->InputColumn() == Column->Index();
  TColor brush = Column->Color();
  c.Font.Style = 0;
  c.Font.Color = clGrayText;
  // Selection colours apply only while the editor is closed. On the grid's selected column the
  // cell keeps its column colour and gray text. Any other selected cell takes the highlight colour
  // when focused or button face when not, with highlight text.
  if (InputSelected && !editorOpen) {
    if (FGrid && FGrid->SelectedColumn() == Column->Index()) {
      brush = Column->Color();
      c.Font.Color = clGrayText;
    } else {
      brush = Focused ? clHighlight : clBtnFace;
      c.Font.Color = clHighlightText;
    }
  }
  TRect r = Rect;
  // Grid lines shrink the fill only for a selected cell, which then gets highlight-coloured right
  // and bottom lines.
  if (GridLines && InputSelected) {
    r.Right -= 1;
    r.Bottom -= 1;
  }
  c.Brush.Style = bsSolid;
  c.Brush.Color = brush;
  if (editorOpen)
    c.FrameRect(r);
  else
    c.FillRect(r);
  if (GridLines && InputSelected) {
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    c.Pen.Color = clHighlight;
    c.MoveTo(Rect.Left, Rect.Bottom - 1);
    c.LineTo(Rect.Right - 1, Rect.Bottom - 1);
    c.MoveTo(Rect.Right - 1, Rect.Top);
    c.LineTo(Rect.Right - 1, Rect.Bottom + 1);
  }
  // The text sits 2 pixels in from the left and stops 1 short of the right and bottom.
  const TRect tr(Rect.Left + 2, Rect.Top, Rect.Right - 1, Rect.Bottom - 1);
  c.Brush.Style = bsClear;
  unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
  if (RightToLeft) flags |= DT_RTLREADING;
  if (!Column->InputValue().empty()) {
    TCellInfo info;
    info.Text = Column->InputValue();
    // A value that does not parse as a number gets Value 0; the text itself still reaches
    // GetDrawText unchanged.
    try {
      info.Value = celltext::TextToFloat(info.Text);
    } catch (const std::exception&) {
      info.Value = 0;
    }
    const TAlignment a = Column->Alignment();
    // The value follows the column's alignment; the caption in the other branch is always centred.
    flags |= a == taRightJustify ? DT_RIGHT : a == taCenter ? DT_CENTER : DT_LEFT;
    DrawText(c, Column->GetDrawText(info), tr, flags);
  } else {
    DrawText(c, Column->InputCaption(), tr, flags | DT_CENTER);
  }
  c.Brush.Style = bsSolid;
}

// ---- default style --------------------------------------------------------------------------

void TDefaultStyleDisplay::DrawHeaderBackground(TCfCustomColumn* Column, const TRect& Rect) {
  // When the theme cannot draw the part, DrawThemedHeader falls back to the styled drawing.
  if (Themed)
    DrawThemedHeader(Column, Rect);
  else
    DrawStyledHeader(Column, Rect);
}

// With one visible column the cell gets a full 3D frame. Otherwise light left and top edges and
// dark right and bottom edges are drawn by hand.
void TDefaultStyleDisplay::DrawStyledHeader(TCfCustomColumn* Column, const TRect& Rect) {
  TCanvas& c = *Canvas;
  const TColor face = Column->Header().Color();
  c.FillRect(Rect, face);
  if (VisibleColumnCount() == 1) {
    TRect r = Rect;
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    return;
  }
  c.Pen.Style = psSolid;
  c.Pen.Mode = pmCopy;
  c.Pen.Width = 1;
  c.Pen.Color = clBtnHighlight;
  c.MoveTo(Rect.Left, Rect.Bottom - 1);
  c.LineTo(Rect.Left, Rect.Top);
  c.LineTo(Rect.Right - 1, Rect.Top);
  c.Pen.Color = clBtnShadow;
  c.MoveTo(Rect.Right - 1, Rect.Top);
  c.LineTo(Rect.Right - 1, Rect.Bottom - 1);
  // Ending at Rect.Left - 1 makes the dark bottom line include Rect.Left, since LineTo stops short
  // of its end point; the corner pixel set below then covers it with the face colour.
  c.LineTo(Rect.Left - 1, Rect.Bottom - 1);
  // Where the light and dark edges meet, the face shows.
  c.SetPixel(Rect.Right - 1, Rect.Top, face);
  c.SetPixel(Rect.Left, Rect.Bottom - 1, face);
}

void TDefaultStyleDisplay::DrawThemedHeader(TCfCustomColumn* Column, const TRect& Rect) {
  // The part is drawn in state 3 for the pressed column, 2 for the hot one and 1 otherwise;
  // pressed wins when a column is both. When the theme part cannot be drawn, the styled header is
  // used.
  int state = 1;
  if (Column == PressedColumn)
    state = 3;
  else if (Column == HotColumn)
    state = 2;
  if (!ThemeServices().DrawPart(*Canvas, Rect, "header", 1, state)) DrawStyledHeader(Column, Rect);
}

// The default style ignores the two flags and always draws the classic raised indicator.
void TDefaultStyleDisplay::DrawIndicatorBackground(const TRect& Rect, int Row, bool, bool) {
  DrawClassicIndicator(Rect, Row);
}

// Uses the themed part in state 1, or a plain button-face fill when the theme cannot draw it.
void TDefaultStyleDisplay::DrawEmptyHeader(const TRect& Rect) {
  if (!ThemeServices().DrawPart(*Canvas, Rect, "header", 1, 1)) Canvas->FillRect(Rect, clBtnFace);
}
