// Bouquet entries that name no service of the set (streams, sub-bouquets,
// spacers, references with a name of their own) through the main window's
// entry commands, as a user gives them with the mouse and the keys: each
// command keeps them, the lists show them by their description, and they
// are numbered as the receiver numbers them.

#include "app/startup/AppForms.h"
#include "app/editing/BouquetCommands.h"
#include "app/editing/ClipboardBlock.h"
#include "app/main/Unit_Main.h"
#include "controls/CfHeaderPanel.h"
#include "controls/ScriptedMessages.h"
#include "platform/Clipboard.h"
#include "platform/FileDialogs.h"
#include "settings/FolderIO.h"
#include "settings/Unit_lib.h"

#include "common/TestData.h"
#include "controls_panels/SyntheticInput.h"
#include "app/main/MainWindowFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

namespace fs = std::filesystem;
using namespace cf;

namespace {

const std::string StreamRef = "4097:0:1:0:0:0:0:0:0:0:http%3a//rtvelivestream.akamaized.net/la1_hd.m3u8:La 1 HD";
// A stream whose address alone is longer than a clipboard slot.
const std::string LongStreamRef = "4097:0:1:0:0:0:0:0:0:0:http%3a//example.org/live/" + std::string(260, 'x') +
                                  "/index.m3u8?token=%7Cabc:Long Stream";
const std::string SubRef = "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.sub.tv\" ORDER BY bouquet";
const std::string SpacerRef = "1:832:D:0:0:0:0:0:0:0:";
const std::string OwnNameRef = "1:0:19:283D:3FB:1:C00000:0:0:0::Das Erste own";

class BouquetEntries : public MainWindowFixture {
protected:
    std::int32_t kept = -1; // the bouquet with the kept entries
    std::int32_t keptServices = 0; // its service entries

    void SetUp() override
    {
        OpenMainWindow();
        // The real set, with kept entries of every kind put into its second
        // TV bouquet between its services.
        const fs::path set = tmp / "multisat";
        cftest::CopyTree(cftest::RealSet("enigma2-v4-multisat"), set);
        std::istringstream in(Read(set / "userbouquet.dbe02.tv"));
        std::string text, line;
        int n = 0;
        while (std::getline(in, line)) {
            text += line + "\n";
            if (++n == 3) {
                text += "#SERVICE " + StreamRef + "\n#DESCRIPTION La 1 HD\n";
                text += "#SERVICE " + SubRef + "\n#DESCRIPTION Sub\n";
                text += "#SERVICE " + SpacerRef + "\n";
            }
            if (n == 6)
                text += "#SERVICE " + OwnNameRef + "\n#SERVICE " + LongStreamRef + "\n";
        }
        std::ofstream(set / "userbouquet.dbe02.tv", std::ios::binary) << text;
        std::ofstream(set / "userbouquet.sub.tv", std::ios::binary) << "#NAME Sub\n";
        // A bouquet short enough to leave room below its last entry.
        std::ofstream(set / "bouquets.tv", std::ios::binary | std::ios::app)
            << "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.short.tv\" ORDER BY bouquet\n";
        std::ofstream(set / "userbouquet.short.tv", std::ios::binary)
            << "#NAME Short\n#SERVICE 1:0:19:283d:3fb:1:c00000:0:0:0:\n#SERVICE 1:0:19:2b66:3f3:1:c00000:0:0:0:\n"
               "#SERVICE 1:64:1:0:0:0:0:0:0:0:\n#DESCRIPTION Spacer\n#SERVICE 1:0:19:ef10:421:1:c00000:0:0:0:\n";
        ASSERT_NO_FATAL_FAILURE(LoadSet(set));
        for (std::size_t i = 0; i < LoadedSet.TvBouquets.size(); ++i)
            if (LoadedSet.TvBouquets[i].FileId == "DBE02")
                kept = static_cast<std::int32_t>(i);
        ASSERT_GE(kept, 1) << "not the first bouquet, so another is shown at the load";
        ASSERT_EQ(LoadedSet.TvBouquets.back().Name, "Short");
        ASSERT_EQ(LoadedSet.TvBouquets.back().Entries.size(), 4u);
        for (const auto& e : Entries(kept))
            keptServices += e[0] == "S" ? 1 : 0;
    }

    const ARR_ARR_OF_STRING& Entries(std::int32_t list) const
    {
        return LoadedSet.TvBouquets[static_cast<std::size_t>(list)].Entries;
    }
    static std::size_t KeptCount(const ARR_ARR_OF_STRING& entries)
    {
        return static_cast<std::size_t>(
            std::count_if(entries.begin(), entries.end(), [](const TY_TEXT_TRIPLE& e) { return e[0] == "R"; }));
    }
    int TypeRowOf(std::int32_t index)
    {
        for (std::size_t r = 0; r < m->TypeRows.size(); ++r)
            if (m->TypeRows[r].Index == index)
                return static_cast<int>(r);
        return -1;
    }
    int DetailRowNamed(const std::string& name)
    {
        for (int r = 0; r < m->LV_Details->RowCount(); ++r)
            if (m->LV_Details->Cells(DetColName, r) == name)
                return r;
        return -1;
    }

    static void Press(TCfGrid& grid, uint16_t vk, TShiftState shift = 0)
    {
        Qt::KeyboardModifiers mods;
        if (shift & ssCtrl)
            mods |= Qt::ControlModifier;
        if (shift & ssShift)
            mods |= Qt::ShiftModifier;
        grid.SetFocus();
        QKeyEvent press(QEvent::KeyPress, QtKeyOf(vk), mods, vk == VK_RETURN ? "\r" : "");
        QApplication::sendEvent(&grid, &press);
        QKeyEvent release(QEvent::KeyRelease, QtKeyOf(vk), mods, vk == VK_RETURN ? "\r" : "");
        QApplication::sendEvent(&grid, &release);
    }
    // A point of the grid's body below its last row.
    static QPoint BelowLastRow(TCfGrid& grid)
    {
        const TRect r = grid.CellRect(1, grid.RowCount() - 1);
        const TPoint o = grid.ClientOffset();
        EXPECT_LT(r.Bottom + 20, grid.ClientHeight()) << "room below the last row";
        return grid.mapToGlobal(QPoint(r.Left + 5 + o.X, r.Bottom + 20 + o.Y));
    }
    static void RightClickRow(TCfGrid& grid, int row)
    {
        const QPoint at = RowPoint(grid, row);
        Mouse(grid, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        Mouse(grid, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        // The menu it opened goes again, as an Esc would close it.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QApplication::processEvents();
    }
    static std::vector<int> Marked(TCfGrid& grid) { return TForm_Main::SelectedRows(grid); }
    static QPoint RowPoint(TCfGrid& grid, int row)
    {
        grid.ScrollToRow(row);
        QApplication::processEvents();
        const TRect r = grid.CellRect(1, row);
        const TPoint o = grid.ClientOffset();
        return grid.mapToGlobal(QPoint(r.Left + 5 + o.X, (r.Top + r.Bottom) / 2 + o.Y));
    }
    static void Mouse(TControl& to, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(to.mapFromGlobal(global)), QPointF(global), button, held, mods);
        QApplication::sendEvent(&to, &e);
    }
    static void ClickRow(TCfGrid& grid, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint at = RowPoint(grid, row);
        Mouse(grid, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
        Mouse(grid, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, mods);
    }
    static void Drag(TCfGrid& from, int row, TCfGrid& onto, int ontoRow)
    {
        const QPoint start = RowPoint(from, row);
        Mouse(from, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        const QPoint end = RowPoint(onto, ontoRow);
        Mouse(from, QEvent::MouseMove, start + QPoint(0, 8), Qt::NoButton, Qt::LeftButton);
        Mouse(from, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
        Mouse(from, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    }
    void ShowKeptBouquet() { ClickRow(*m->LV_TypeOfList, TypeRowOf(kept)); }
    // Every entry of the shown bouquet marked: the first clicked, Shift+End.
    void MarkAllEntries()
    {
        ClickRow(*m->LV_Details, 0);
        Press(*m->LV_Details, VK_END, ssShift);
        ASSERT_EQ(m->SelectedEntryIndexes().size(), static_cast<std::size_t>(m->LV_Details->RowCount()));
    }
    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// Each kept entry is listed by its description, or the name its reference
// carries, or by its reference when it has neither; it takes a number as on the receiver (the streams, the spacer
// and the reference with its own name take one, the sub-bouquet none, and
// its file is empty), so the bouquets below show the same numbers whether
// or not this one was shown; double-clicking renames the description; the
// service commands are not offered for it.
TEST_F(BouquetEntries, KeptEntriesAreListedByTheirDescriptionAndNumberedAsOnTheReceiver)
{
    ASSERT_EQ(KeptCount(Entries(kept)), 5u);
    EXPECT_EQ(LoadedSet.TvBouquets[static_cast<std::size_t>(kept)].ServiceCount, keptServices);
    ASSERT_LT(TypeRowOf(kept) + 1, static_cast<int>(m->TypeRows.size()));
    // The bouquet below, before this one was ever shown.
    ClickRow(*m->LV_TypeOfList, TypeRowOf(kept) + 1);
    const std::int32_t baseBelow = m->ChannelBase;
    const std::string firstBelow = m->LV_Details->Cells(DetColRunning, 0);

    ShowKeptBouquet();
    // The caption counts the entries that take a number: the services, the
    // two streams, the spacer and the reference with its own name.
    EXPECT_EQ(m->Panel_List_Details->Caption(), std::to_string(keptServices + 4) + " items");
    for (const auto& [name, what, type, numbered] : std::vector<std::tuple<std::string, std::string, std::string, bool>>{
             {"La 1 HD", "a stream, by its description", "IPTV", true},
             {"Sub", "a sub-bouquet, by its description", "--", false},
             {SpacerRef, "a spacer, by its reference", "--", true},
             // By the name its reference carries, as the receiver shows it.
             {"Das Erste own", "a reference with its own name", "--", true},
             {"Long Stream", "a long stream", "IPTV", true}}) {
        SCOPED_TRACE(what);
        const int row = DetailRowNamed(name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(m->LV_Details->Cells(DetColRunning, row).empty(), !numbered);
        EXPECT_EQ(m->LV_Details->Cells(DetColType, row), type);
    }
    // The numbers run 1, 2, 3 ... over every entry that takes one.
    std::int32_t expected = m->ChannelBase;
    for (int r = 0; r < m->LV_Details->RowCount(); ++r) {
        if (!m->LV_Details->Cells(DetColRunning, r).empty()) {
            EXPECT_EQ(m->LV_Details->Cells(DetColRunning, r), std::to_string(++expected)) << r;
        }
    }
    EXPECT_EQ(expected - m->ChannelBase, keptServices + 4);
    EXPECT_EQ(LoadedSet.TvBouquets[static_cast<std::size_t>(kept)].ServiceCount, keptServices)
        << "the same after showing";

    // The entry menu on the stream: no service commands; its place is its number.
    const int stream = DetailRowNamed("La 1 HD");
    ClickRow(*m->LV_Details, stream);
    m->Pop_lvdetailsPopup();
    EXPECT_FALSE(m->Pop_lvdetails.FindItem("pop_det_modify")->Enabled);
    EXPECT_EQ(m->Pop_lvdetails.FindItem("pop_det_status")->Caption,
              "This is position " + m->LV_Details->Cells(DetColRunning, stream));
    const int sub = DetailRowNamed("Sub");
    ClickRow(*m->LV_Details, sub);
    m->Pop_lvdetailsPopup();
    EXPECT_EQ(m->Pop_lvdetails.FindItem("pop_det_status")->Caption, "--- This is a description line ---");
    ClickRow(*m->LV_Details, stream);

    // Enter on it renames its description; the reference stays.
    messages.AnswerQuery("La 1");
    Press(*m->LV_Details, VK_RETURN);
    ASSERT_FALSE(messages.Log().empty());
    EXPECT_EQ(messages.Log().back().Caption, "Rename description");
    EXPECT_EQ(messages.Log().back().Offered, "La 1 HD");
    const auto& e = Entries(kept);
    const auto it = std::find_if(e.begin(), e.end(), [](const TY_TEXT_TRIPLE& t) { return t[1] == StreamRef; });
    ASSERT_NE(it, e.end());
    EXPECT_EQ((*it)[2], "La 1");
    EXPECT_GE(DetailRowNamed("La 1"), 0);

    // The bouquet below counts on from the same base as before.
    ClickRow(*m->LV_TypeOfList, TypeRowOf(kept) + 1);
    EXPECT_EQ(m->ChannelBase, baseBelow);
    EXPECT_EQ(m->LV_Details->Cells(DetColRunning, 0), firstBelow);
}

// Cut of every entry then Paste gives the bouquet back whole, in order;
// Copy into another bouquet brings every entry; dragging moves them within
// the bouquet and onto another; a save writes them all back.
TEST_F(BouquetEntries, EveryEntryCommandCarriesKeptEntries)
{
    const ARR_ARR_OF_STRING original = Entries(kept);
    ShowKeptBouquet();
    ASSERT_EQ(m->LV_Details->RowCount(), static_cast<int>(original.size()));

    // Cut all, paste back: the same entries, none lost.
    MarkAllEntries();
    messages.Answer(mrYes);
    Press(*m->LV_Details, 'X', ssCtrl);
    EXPECT_TRUE(Entries(kept).empty());
    Press(*m->LV_Details, 'V', ssCtrl);
    EXPECT_EQ(Entries(kept).size(), original.size());
    EXPECT_TRUE(Entries(kept) == original);
    EXPECT_EQ(m->LV_Details->RowCount(), static_cast<int>(original.size()));

    // Copy all into the first bouquet: at its top, every kind there.
    const std::int32_t other = m->TypeRows[0].Index;
    const ARR_ARR_OF_STRING otherBefore = Entries(other);
    MarkAllEntries();
    Press(*m->LV_Details, 'C', ssCtrl);
    ClickRow(*m->LV_TypeOfList, 0);
    ClickRow(*m->LV_Details, 0);
    Press(*m->LV_Details, 'V', ssCtrl);
    ASSERT_EQ(Entries(other).size(), otherBefore.size() + original.size());
    EXPECT_TRUE(ARR_ARR_OF_STRING(Entries(other).begin(), Entries(other).begin() + static_cast<std::ptrdiff_t>(original.size())) == original);
    EXPECT_EQ(LoadedSet.TvBouquets[static_cast<std::size_t>(other)].ServiceCount,
              LoadedSet.TvBouquets[static_cast<std::size_t>(kept)].ServiceCount +
                  static_cast<std::int32_t>(std::count_if(otherBefore.begin(), otherBefore.end(),
                                                          [](const TY_TEXT_TRIPLE& t) { return t[0] == "S"; })));

    // The stream dragged down within its bouquet: it lands there, nothing lost.
    ShowKeptBouquet();
    const int stream = DetailRowNamed("La 1 HD");
    ASSERT_GE(stream, 0);
    ClickRow(*m->LV_Details, stream);
    Drag(*m->LV_Details, stream, *m->LV_Details, stream + 6);
    EXPECT_EQ(Entries(kept).size(), original.size());
    EXPECT_EQ(KeptCount(Entries(kept)), 5u);
    EXPECT_EQ(Entries(kept)[static_cast<std::size_t>(stream + 5)][1], StreamRef);

    // The long stream dragged onto the first bouquet: at its top.
    const int longStream = DetailRowNamed("Long Stream");
    ASSERT_GE(longStream, 0);
    ClickRow(*m->LV_Details, longStream);
    messages.Answer(mrYes);
    Drag(*m->LV_Details, longStream, *m->LV_TypeOfList, 0);
    EXPECT_EQ(Entries(other)[0][1], LongStreamRef);
    EXPECT_EQ(KeptCount(Entries(kept)), 4u);

    // Saved and loaded again: the kept references are in the files.
    fs::create_directories(tmp / "saved");
    Session.TheSaveDir = (tmp / "saved").string();
    ASSERT_TRUE(SaveFile());
    std::string all;
    for (auto& f : fs::directory_iterator(tmp / "saved"))
        if (f.path().filename().string().rfind("userbouquet.", 0) == 0)
            all += Read(f.path());
    for (const std::string& ref : {StreamRef, LongStreamRef, SubRef, SpacerRef, OwnNameRef})
        EXPECT_NE(all.find("#SERVICE " + ref + "\n"), std::string::npos) << ref;
}

// A bouquet exported to a .CBU file and imported again keeps its kept
// entries, the long stream too, though every file line stays within a slot.
TEST_F(BouquetEntries, ExchangeFileCarriesKeptEntries)
{
    ShowKeptBouquet();
    const ARR_ARR_OF_STRING original = Entries(kept);
    const std::string path = (tmp / "kept.CBU").string();
    files.Answers.push_back(path);
    ASSERT_TRUE(m->Pop_Lv_TypeOfList.Invoke("save1"));
    std::istringstream text(Read(path));
    std::string line;
    while (std::getline(text, line))
        EXPECT_LE(line.size(), 256u) << line; // 255 and the CR

    files.Answers.push_back(path);
    messages.Answer(mrOk);
    ASSERT_TRUE(m->Pop_Lv_TypeOfList.Invoke("ImportUserBouquet1"));
    const ARR_ARR_OF_STRING& made = Entries(m->ShownListIndex());
    ASSERT_EQ(made.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(made[i][0], original[i][0]) << i;
        EXPECT_EQ(made[i][1], original[i][1]) << i;
        if (original[i][0] == "R") {
            EXPECT_EQ(made[i][2], original[i][2]) << i;
        }
    }
}

// Entries dropped below the last entry of a bouquet go after it, and the
// red marker shows them there: services from the service list, and entries
// moved within the bouquet.
TEST_F(BouquetEntries, DropBelowTheLastEntryAppends)
{
    const auto shortList = static_cast<std::int32_t>(LoadedSet.TvBouquets.size() - 1);
    ClickRow(*m->LV_TypeOfList, TypeRowOf(shortList));
    ASSERT_EQ(m->LV_Details->RowCount(), 4);

    // A service dragged from the service list: the marker below the last
    // row while it hovers there, the service at the end after the drop.
    ClickRow(*m->LV_Serv, 10);
    const std::int32_t number = m->NumberOfRow(10);
    const QPoint start = RowPoint(*m->LV_Serv, 10);
    const QPoint below = BelowLastRow(*m->LV_Details);
    Mouse(*m->LV_Serv, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    Mouse(*m->LV_Serv, QEvent::MouseMove, start + QPoint(0, 8), Qt::NoButton, Qt::LeftButton);
    Mouse(*m->LV_Serv, QEvent::MouseMove, below, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m->LV_Details->DropRow(), 4) << "the marker under the last row";
    Mouse(*m->LV_Serv, QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(Entries(shortList).size(), 5u);
    EXPECT_EQ(Entries(shortList)[4], (TY_TEXT_TRIPLE{"S", std::to_string(number), ""}));
    EXPECT_EQ(m->LV_Details->SelectedRow(), 4);

    // The first entry dragged below the last: it comes last, the others move up.
    const ARR_ARR_OF_STRING before = Entries(shortList);
    ClickRow(*m->LV_Details, 0);
    const QPoint first = RowPoint(*m->LV_Details, 0);
    Mouse(*m->LV_Details, QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
    Mouse(*m->LV_Details, QEvent::MouseMove, first + QPoint(0, 8), Qt::NoButton, Qt::LeftButton);
    const QPoint end = BelowLastRow(*m->LV_Details);
    Mouse(*m->LV_Details, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m->LV_Details->DropRow(), 5);
    Mouse(*m->LV_Details, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    const ARR_ARR_OF_STRING expected = {before[1], before[2], before[3], before[4], before[0]};
    EXPECT_TRUE(Entries(shortList) == expected);
    EXPECT_EQ(m->LV_Details->SelectedRow(), 4);
}

// Below the last bouquet of the list is after it: a bouquet dragged there
// goes last, and entries dragged there go nowhere (no bouquet is under the
// mouse), never into the first bouquet.
TEST_F(BouquetEntries, DropBelowTheLastBouquet)
{
    // Two radio bouquets left, so the list has room below its last.
    m->RB_UB_RADIO->SetChecked(true);
    ASSERT_GT(m->LV_TypeOfList->RowCount(), 3);
    ClickRow(*m->LV_TypeOfList, 2);
    Press(*m->LV_TypeOfList, VK_END, ssShift);
    messages.Answer(mrYes);
    Press(*m->LV_TypeOfList, VK_DELETE);
    ASSERT_EQ(LoadedSet.RadioBouquets.size(), 2u);
    ASSERT_GT(LoadedSet.RadioBouquets[1].Entries.size(), 0u);
    const TY_ENIG_UB first = LoadedSet.RadioBouquets[0], second = LoadedSet.RadioBouquets[1];

    // Entries of the second bouquet let go below the last bouquet: nothing
    // asked, nothing moved.
    ClickRow(*m->LV_TypeOfList, 1);
    ClickRow(*m->LV_Details, 0);
    const QPoint entry = RowPoint(*m->LV_Details, 0);
    const QPoint below = BelowLastRow(*m->LV_TypeOfList);
    Mouse(*m->LV_Details, QEvent::MouseButtonPress, entry, Qt::LeftButton, Qt::LeftButton);
    Mouse(*m->LV_Details, QEvent::MouseMove, entry + QPoint(0, 8), Qt::NoButton, Qt::LeftButton);
    Mouse(*m->LV_Details, QEvent::MouseMove, below, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m->LV_TypeOfList->DropRow(), -1) << "no marker where no bouquet is";
    Mouse(*m->LV_Details, QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(LoadedSet.RadioBouquets[0] == first);
    EXPECT_TRUE(LoadedSet.RadioBouquets[1] == second);

    // The first bouquet dragged below the last: it comes last, the marker
    // under the last row shows where.
    ClickRow(*m->LV_TypeOfList, 0);
    const QPoint top = RowPoint(*m->LV_TypeOfList, 0);
    Mouse(*m->LV_TypeOfList, QEvent::MouseButtonPress, top, Qt::LeftButton, Qt::LeftButton);
    Mouse(*m->LV_TypeOfList, QEvent::MouseMove, top + QPoint(0, 8), Qt::NoButton, Qt::LeftButton);
    Mouse(*m->LV_TypeOfList, QEvent::MouseMove, below, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m->LV_TypeOfList->DropRow(), 2);
    Mouse(*m->LV_TypeOfList, QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(LoadedSet.RadioBouquets.size(), 2u);
    EXPECT_EQ(LoadedSet.RadioBouquets[0].Name, second.Name);
    EXPECT_EQ(LoadedSet.RadioBouquets[1].Name, first.Name);
    EXPECT_EQ(m->LV_TypeOfList->Cells(TypeColName, m->LV_TypeOfList->SelectedRow()), first.Name);
}

// The bouquet list's header is no bouquet: entries let go there go
// nowhere (nothing asked), and a bouquet let go there stays where it was.
TEST_F(BouquetEntries, ADropOnTheBouquetHeaderLandsNowhere)
{
    ClickRow(*m->LV_TypeOfList, 1);
    ASSERT_GT(m->LV_Details->RowCount(), 0);
    const ARR_ENIG_UB before = LoadedSet.TvBouquets;
    m->LV_TypeOfList->ScrollToRow(0);
    QApplication::processEvents();
    const TRect first = m->LV_TypeOfList->CellRect(1, 0);
    const TPoint o = m->LV_TypeOfList->ClientOffset();
    ASSERT_GT(first.Top, 4) << "the header is above the first row";
    const QPoint header = m->LV_TypeOfList->mapToGlobal(QPoint(first.Left + 5 + o.X, first.Top / 2 + o.Y));
    ASSERT_NE(m->LV_TypeOfList->HitArea(first.Left + 5, first.Top / 2), gaBody);

    ClickRow(*m->LV_Details, 0);
    const QPoint entry = RowPoint(*m->LV_Details, 0);
    Mouse(*m->LV_Details, QEvent::MouseButtonPress, entry, Qt::LeftButton, Qt::LeftButton);
    Mouse(*m->LV_Details, QEvent::MouseMove, entry + QPoint(0, 8), Qt::NoButton, Qt::LeftButton);
    Mouse(*m->LV_Details, QEvent::MouseMove, header, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m->LV_TypeOfList->DropRow(), -1) << "no marker on the header";
    Mouse(*m->LV_Details, QEvent::MouseButtonRelease, header, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(messages.Log().empty()) << "nothing to confirm";
    EXPECT_TRUE(LoadedSet.TvBouquets == before);

    ClickRow(*m->LV_TypeOfList, 2);
    const QPoint bouquet = RowPoint(*m->LV_TypeOfList, 2);
    Mouse(*m->LV_TypeOfList, QEvent::MouseButtonPress, bouquet, Qt::LeftButton, Qt::LeftButton);
    Mouse(*m->LV_TypeOfList, QEvent::MouseMove, bouquet + QPoint(0, 8), Qt::NoButton, Qt::LeftButton);
    Mouse(*m->LV_TypeOfList, QEvent::MouseMove, header, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m->LV_TypeOfList->DropRow(), -1);
    Mouse(*m->LV_TypeOfList, QEvent::MouseButtonRelease, header, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(LoadedSet.TvBouquets == before);
}

// The marks change only as each click's modifiers say: Ctrl+click takes one
// mark off and leaves the others; a right click, on a marked row or not,
// leaves the next Shift+click extending from the anchor; a row whose mark
// was taken off is not acted on.
TEST_F(BouquetEntries, MarksFollowTheClicksModifiers)
{
    ShowKeptBouquet();
    TCfGrid& g = *m->LV_Details;
    ClickRow(g, 2);
    ClickRow(g, 5, Qt::ShiftModifier);
    ASSERT_EQ(Marked(g), (std::vector<int>{2, 3, 4, 5}));
    ClickRow(g, 3, Qt::ControlModifier);
    EXPECT_EQ(Marked(g), (std::vector<int>{2, 4, 5})) << "Ctrl+click unmarks that row alone";

    // A right click on a marked row (for the menu) changes no mark, and the
    // next Shift+click extends from where the marking began.
    ClickRow(g, 2);
    ClickRow(g, 5, Qt::ShiftModifier);
    RightClickRow(g, 4);
    EXPECT_EQ(Marked(g), (std::vector<int>{2, 3, 4, 5}));
    ClickRow(g, 7, Qt::ShiftModifier);
    EXPECT_EQ(Marked(g), (std::vector<int>{2, 3, 4, 5, 6, 7}));

    // A right click on an unmarked row selects it alone; Shift+click then
    // extends from it, Ctrl+click adds to it.
    RightClickRow(g, 9);
    EXPECT_EQ(Marked(g), (std::vector<int>{9}));
    ClickRow(g, 11, Qt::ShiftModifier);
    EXPECT_EQ(Marked(g), (std::vector<int>{9, 10, 11}));
    RightClickRow(g, 14);
    ClickRow(g, 16, Qt::ControlModifier);
    EXPECT_EQ(Marked(g), (std::vector<int>{14, 16}));

    // The only mark Ctrl-clicked off: Del removes nothing.
    const ARR_ARR_OF_STRING entries = Entries(kept);
    ClickRow(g, 2);
    ClickRow(g, 2, Qt::ControlModifier);
    EXPECT_TRUE(Marked(g).empty());
    messages.Unscripted = TScriptedMessages::TUnscripted::PressEnter;
    Press(g, VK_DELETE);
    EXPECT_TRUE(Entries(kept) == entries);
}

// An entry paste or an import that brings a transponder at a new position
// offers that position in the satellite filter and the "Delete Satellite"
// items at once, and the filter keeps its choice.
TEST_F(BouquetEntries, PastedPositionsReachTheSatelliteFilter)
{
    const std::vector<std::string> before = m->CB_Sat->Items();
    ASSERT_GT(before.size(), 2u);
    const std::string chosen = before[1];
    m->CB_Sat->SetItemIndex(1);
    auto lineAt = [&](const std::string& position, const std::string& ns, const std::string& name) {
        TY_ENIG_TP tp = LoadedSet.Transponders[0];
        tp.Namespace = ns;
        tp.Tsid = "0777";
        tp.Onid = "0099";
        tp.Key = tp.Namespace + tp.Tsid + tp.Onid;
        tp.Position = position;
        TY_ENIG_CH ch = LoadedSet.Services[0];
        ch.Sid = "4321";
        ch.Name = name;
        return ServiceLine(ch, tp, 0);
    };
    auto offered = [&](const std::string& position) {
        const auto& items = m->CB_Sat->Items();
        m->Pop_Lv_ServPopup();
        const TMenuItem* sat = m->Pop_Lv_Serv.FindItem("Pop_Ch_DelSat");
        bool inMenu = false;
        for (int i = 0; sat && i < sat->Count(); ++i)
            inMenu = inMenu || (*sat)[i].Caption == position;
        return std::find(items.begin(), items.end(), position) != items.end() && inMenu;
    };
    ASSERT_FALSE(offered("045.0E"));

    // Entries another copy put on the clipboard, pasted into a bouquet.
    ShowKeptBouquet();
    ClickRow(*m->LV_Details, 0);
    TMemoryClipboard other(clipboard, 0x22);
    other.SetBlock("Kestro software", EncodeBlock(0x22, {lineAt("045.0E", "01C20000", "Pasted at 45E")}));
    messages.Answer(mrOk);
    Press(*m->LV_Details, 'V', ssCtrl);
    EXPECT_EQ(messages.Log().back().Text, "1 channel(s) inserted in main list\r\n\r\n1 transponder inserted");
    EXPECT_TRUE(offered("045.0E"));
    EXPECT_EQ(m->CB_Sat->Items()[static_cast<std::size_t>(m->CB_Sat->ItemIndex())], chosen);

    // An imported bouquet file.
    const std::string path = (tmp / "far.CBU").string();
    std::ofstream(path, std::ios::binary) << lineAt("050.0W", "FE0C0000", "Imported at 50W") << "\r\n";
    files.Answers.push_back(path);
    messages.Answer(mrOk);
    ASSERT_TRUE(m->Pop_Lv_TypeOfList.Invoke("ImportUserBouquet1"));
    EXPECT_TRUE(offered("050.0W"));
    EXPECT_TRUE(offered("045.0E"));
    EXPECT_EQ(m->CB_Sat->Items()[static_cast<std::size_t>(m->CB_Sat->ItemIndex())], chosen);
}

// "Paste" in the bouquet list is enabled only where it does something.
TEST_F(BouquetEntries, BouquetListPasteIsEnabledOnlyWhereItActs)
{
    auto pasteEnabled = [&] {
        m->Pop_Lv_TypeOfListPopup();
        return m->Pop_Lv_TypeOfList.FindItem("Pop_Ty_Paste")->Enabled;
    };
    // Entries on the clipboard: the TV list takes them into a bouquet.
    ShowKeptBouquet();
    ClickRow(*m->LV_Details, 0);
    Press(*m->LV_Details, 'C', ssCtrl);
    EXPECT_TRUE(pasteEnabled());

    // The provider list of this set is empty: nowhere to paste them.
    m->RB_PROV->SetChecked(true);
    ASSERT_EQ(m->LV_TypeOfList->RowCount(), 0);
    EXPECT_FALSE(pasteEnabled());

    // A provider, then a TV bouquet cut: the TV list pastes it back; the
    // provider list cannot take it, and its paste would do nothing.
    messages.AnswerQuery("A provider");
    Press(*m->LV_TypeOfList, VK_INSERT);
    ASSERT_EQ(LoadedSet.Providers.size(), 1u);
    EXPECT_TRUE(pasteEnabled()) << "nothing cut: the clipboard's entries go into the provider";
    m->RB_UB_TV->SetChecked(true);
    ClickRow(*m->LV_TypeOfList, 1);
    Press(*m->LV_TypeOfList, 'X', ssCtrl);
    ASSERT_FALSE(CutBouquets.empty());
    EXPECT_TRUE(pasteEnabled());
    m->RB_PROV->SetChecked(true);
    EXPECT_FALSE(pasteEnabled());
    const auto providers = LoadedSet.Providers;
    Press(*m->LV_TypeOfList, 'V', ssCtrl);
    EXPECT_TRUE(LoadedSet.Providers == providers);
}

} // namespace
