// Footer values of the formula columns.

#include <algorithm>
#include <optional>
#include <set>

#include "grid/CellText.h"
#include "grid/CfGrid.h"
#include "platform/SameText.h"

using namespace cf;

namespace {
std::string FoldCase(const std::string& text) {
  std::string folded = text;
  for (char& ch : folded) ch = AsciiLower(ch);
  return folded;
}
}  // namespace

// Stores DisplayedOnly in FFooterDisplayedOnly because CalculateFooterValues reads the field, not
// a parameter. FUpdateCount is raised before the calculation and LeaveQuietUpdate is called after
// it, so the captions set per column are repainted together by the one RefreshArea call on the
// footer band.
void TCfGrid::UpdateFooter(bool DisplayedOnly) {
  FFooterDisplayedOnly = DisplayedOnly;
  ++FUpdateCount;  // captions are drawn together below
  CalculateFooterValues();
  FFooterDue = false;
  LeaveQuietUpdate();
  RefreshArea(gaFooter);
}

void TCfGrid::CalculateFooterValues() {
  const bool DisplayedOnly = FFooterDisplayedOnly;
  const int count = FCells->RowCount();
  // Decides whether a row takes part: with DisplayedOnly false every row counts, and with it true
  // only rows for which RowVisible holds.
  auto counts = [&](int r) { return !DisplayedOnly || RowVisible(r); };
  for (int c = 0; c < FColumns->Count(); ++c) {
    TCfCustomColumn* column = FColumns->Item(c);
    TColumnFooter& footer = column->Footer();
    const TFormulaKind kind = footer.FormulaKind();
    if (kind == fkNone) continue;
    double value = 0;
    int counted = 0;
    if (kind == fkCustom) {
      // Without an OnColumnFooterValue handler, a custom footer keeps the value 0.
      if (OnColumnFooterValue) OnColumnFooterValue(this, c, value);
    } else if (kind == fkCount) {
      for (int r = 0; r < count; ++r)
        if (counts(r)) ++counted;
      value = counted;
    } else if (kind == fkDistinct) {
      std::set<std::string> seen;
      for (int r = 0; r < count; ++r)
        if (counts(r)) seen.insert(FoldCase(FCells->GetCell(c, r).AsString()));
      value = static_cast<double>(seen.size());
    } else {
      std::optional<double> best;
      double sum = 0;
      for (int r = 0; r < count; ++r) {
        if (!counts(r)) continue;
        double v;
        // A cell that does not read as a number is left out.
        try {
          v = FCells->GetCell(c, r).AsFloat();
        } catch (const std::exception&) {
          continue;
        }
        ++counted;
        sum += v;
        // Maximum keeps the larger value; every other kind in this branch keeps the smaller one,
        // which only the default case below reads.
        if (!best || (kind == fkMaximum ? v > *best : v < *best)) best = v;
      }
      switch (kind) {
        case fkSum: value = sum; break;
        case fkAverage: value = counted > 0 ? sum / counted : 0; break;
        // With no cell that reads as a number, best stays empty and the value is 0.
        default: value = best.value_or(0); break;
      }
    }
    // The handler sees each computed value before it is stored, for every kind except fkNone.
    if (OnFooterCalculate) OnFooterCalculate(this, c, value);
    footer.SetValue(value);
    // An empty grid always shows "0", even when a custom handler produced another value. SetValue
    // still keeps that value.
    footer.SetCaption(count == 0 ? std::string("0") : celltext::FloatToText(value));
  }
}
