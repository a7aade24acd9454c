/*
 * Implements the setters, copying and translatable-text lookup of a column's header, footer and
 * slide rectangle. A setter given an equal caption or colour does nothing; a new caption fires
 * OnCaptionChange and then asks for a repaint of area 0, while a new colour only repaints.
 */
#include "grid/CfColumnParts.h"
#include "platform/SameText.h"

void TColumnPart::SetCaption(const std::string& v) {
  if (FCaption == v) return;
  FCaption = v;
  if (OnCaptionChange) OnCaptionChange();
  Repaint(0);
}

void TColumnPart::SetColor(TColor v) {
  if (FColor == v) return;
  FColor = v;
  Repaint(0);
}

void TColumnPart::SetGlyph(const cf::TBitmap& v) {
  FGlyph = v;
  // An empty glyph has no bottom row to take the colour from.
  if (!FGlyph.Empty()) {
    FGlyph.SetTransparentColor(FGlyph.Canvas().GetPixel(0, FGlyph.Height() - 1));
    FGlyph.Transparent = true;
  }
  if (OnChange) OnChange();
}

// Every field goes through its setter, so the receiving part raises its own notes for each changed
// value; the glyph is always re-set and so always fires OnChange.
void TColumnPart::AssignPart(const TColumnPart& source) {
  SetCaption(source.Caption());
  SetColor(source.Color());
  SetDisplayMode(source.DisplayMode());
  SetGlyph(source.Glyph());
}

void TColumnHeader::Assign(const TColumnHeader& source) {
  SetAlignment(source.Alignment());
  AssignPart(source);
  SetHideArrow(source.HideArrow());
  SetHint(source.Hint());
  SetMultiLine(source.MultiLine());
  SetOrientation(source.Orientation());
}

void TColumnFooter::Assign(const TColumnFooter& source) {
  SetAlignment(source.Alignment());
  SetFormulaKind(source.FormulaKind());
  SetFormatMask(source.FormatMask());
  SetFormatMaskKind(source.FormatMaskKind());
  SetTextAfter(source.TextAfter());
  SetTextBefore(source.TextBefore());
}

// SetLeft and SetTop always notify, so an Assign raises at least two OnChange calls even from an
// identical source.
void TCfSlideBounds::Assign(const TCfSlideBounds& source) {
  SetHeight(source.Height());
  SetLeft(source.Left());
  SetTop(source.Top());
  SetWidth(source.Width());
}

std::optional<std::string> TColumnPart::TextProperty(const std::string& name) const
{
  if (cf::SameText(name, "Caption")) return FCaption;
  if (cf::SameText(name, "Hint")) return FHint;
  return std::nullopt;
}

// An unknown name returns false with nothing changed; a Hint set here is stored without any
// notification.
bool TColumnPart::SetTextProperty(const std::string& name, const std::string& value)
{
  if (cf::SameText(name, "Caption"))
    SetCaption(value);
  else if (cf::SameText(name, "Hint"))
    SetHint(value);
  else
    return false;
  return true;
}
