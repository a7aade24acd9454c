// show_styles <settings folder> [seconds]: one sheet with a grid of the
// folder's services in each of the seven header styles and a page control
// in each tab style, tabs at the top and at the bottom, for screenshots.sh.
// Each grid has a sorted column and a footer; each page control a pressed
// look nowhere but its hot scroll button, and more tabs than fit.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "controls/CfPageControl.h"
#include "grid/CfGrid.h"
#include "platform/GraphicsObjects.h"
#include "settings/ServicesFile.h"

using namespace cf;

namespace {

// Creates a caption at (x, y) sized to its text; the Qt parent owns the label and deletes it with
// the sheet.
void Label(QWidget* parent, int x, int y, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->move(x, y);
  label->adjustSize();
}

// Builds a four-column grid holding up to 40 of the named services. It switches on the header,
// footer and indicator, marks the sorted column and selects one cell, so each header style is
// shown with all of its parts.
TCfGrid* MakeGrid(QWidget* parent, THeaderStyle style, const ARR_ENIG_CH& services) {
  auto* grid = new TCfGrid(parent);
  grid->SetOptions(goHeader | goGrid | goIndicator | goFooter | goSelectFullRow);
  grid->SetAppearanceOptions(aoIndicateSortedColumn);
  const struct {
    const char* caption;
    int width;
  } columns[] = {{"No.", 44}, {"Service name", 170}, {"Provider", 120}, {"SID", 50}};
  for (const auto& c : columns) {
    TCfCustomColumn* column = grid->Columns().Add<TCfTextColumn>();
    column->Header().SetCaption(c.caption);
    column->SetWidth(c.width);
  }
  // shown counts only the rows that were added, so the "No." column stays gapless when services
  // are skipped, and the loop stops at 40 rows even when more names remain.
  int shown = 0;
  for (size_t i = 0; i < services.size() && shown < 40; ++i) {
    const std::string& name = services[i].Name;
    // Skipped services do not count toward the 40 rows.
    if (services[i].Unnamed || name.empty() || name == ".") continue;  // data services without a name
    const int r = grid->AddRow();
    grid->SetCells(0, r, std::to_string(++shown));
    grid->SetCells(1, r, services[i].Name);
    grid->SetCells(2, r, services[i].Provider);
    grid->SetCells(3, r, services[i].Sid);
  }
  grid->Columns().Item(1)->SetSorted(true);
  grid->Columns().Item(1)->Footer().SetCaption("services");
  // The footer shows the size of the whole list, skipped services included: with 55 services, 10
  // of them unnamed, the grid shows 40 rows and the footer reads "55".
  grid->Columns().Item(2)->Footer().SetCaption(std::to_string(services.size()));
  grid->SetHeaderStyle(style);
  grid->SelectCell(1, 2);
  grid->resize(420, 112);
  return grid;
}

// Builds a page control with six sheets, each on the window colour rather than the parent's. Sheet
// 1 is made active so that the selected tab is not the first one.
TCfPageControl* MakePages(QWidget* parent, TTabStyle style, TTabPosition position) {
  auto* pages = new TCfPageControl(parent);
  pages->SetTabStyle(style);
  pages->SetTabPosition(position);
  pages->SetOptions(DefaultPageOptions | pgTabsPopup | pgPageBorder);
  for (const char* caption : {"&General", "&Profiles", "&Paths", "&Colours", "&Language", "&Debug"}) {
    auto* sheet = new TCfTabSheet(pages);
    sheet->SetCaption(caption);
    sheet->Color = clWindow;
    sheet->SetParentColor(false);
  }
  pages->resize(330, 80);
  // The index has to be set after the loop, because page 1 exists only once the sheets have been
  // created.
  pages->SetActivePageIndex(1);
  return pages;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  RegisterProgramFonts();
  TLoadedSet set;
  // With no folder argument the set stays empty, so every grid has no rows and its footer reads
  // "0".
  if (argc > 1) {
    const std::string lamedb = std::string(argv[1]) + "/lamedb";
    // Both loaders read the same lamedb file in the given folder.
    LoadTp(set, lamedb);
    LoadChannel(set, false, lamedb);
  }
  const ARR_ENIG_TP& transponders = set.Transponders;
  const ARR_ENIG_CH& services = set.Services;
  QWidget sheet;
  sheet.setWindowTitle("Header and tab styles");
  sheet.resize(1250, 960);
  const std::pair<THeaderStyle, const char*> styles[] = {
      {hsAuto, "hsAuto"},         {hsFlatBorders, "hsFlatBorders"}, {hsOffice2007, "hsOffice2007"},
      {hsOffice2010, "hsOffice2010"}, {hsOldStyle, "hsOldStyle"},   {hsOutlook, "hsOutlook"},
      {hsVista, "hsVista"}};
  // Each grid is 112 high and placed 124 apart, so the seven grids end at 8 + 6*124 + 112 = 864,
  // inside the 960-high sheet.
  int y = 8;
  for (const auto& [style, name] : styles) {
    Label(&sheet, 10, y, name);
    MakeGrid(&sheet, style, services)->move(110, y);
    y += 124;
  }
  const std::pair<TTabStyle, const char*> tabs[] = {{tsClassic, "tsClassic"},
                                                    {tsFlat, "tsFlat"},
                                                    {tsOneNote, "tsOneNote"},
                                                    {tsWhidbey, "tsWhidbey"},
                                                    {tsDexter, "tsDexter"}};
  y = 8;
  for (const auto& [style, name] : tabs) {
    Label(&sheet, 550, y, name);
    // The control sits 18 pixels below its label. At 80 high it ends at y + 98, which leaves room
    // before the next row at y + 110.
    MakePages(&sheet, style, tpTop)->move(550, y + 18);
    TCfPageControl* bottom = MakePages(&sheet, style, tpBottom);
    bottom->move(900, y + 18);
    // One hot button per row, to show the hover look of each style.
    bottom->MouseMove(0, bottom->ButtonRect(pbScrollRight).Left + 4, bottom->ButtonRect(pbScrollRight).Top + 4);
    y += 110;
  }
  Label(&sheet, 550, y, "tsWhidbey, scrolled, partial tabs, tab list and close buttons");
  TCfPageControl* scrolled = MakePages(&sheet, tsWhidbey, tpTop);
  scrolled->SetPartialTabs(true);
  // At 300 wide, narrower than the usual 330, even more tabs are cut. Making the last sheet (index
  // 5) active forces the tabs to scroll.
  scrolled->resize(300, 80);
  scrolled->SetActivePageIndex(5);
  scrolled->move(550, y + 18);
  sheet.show();
  // atoi gives 0 for text that is not a number, and the sheet then closes as soon as the event
  // loop runs.
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 4;
  QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
  return app.exec();
}
