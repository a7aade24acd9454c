// What the main window shows of a set as the receiver would: the load
// report naming bouquet files no list names, and the names that bouquet
// references carry.

#include "app/lists/MainLists.h"
#include "app/main/MainWindowFixture.h"
#include "SmallSet.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace cf;

namespace {

// The whole file as raw bytes. A file that cannot be opened gives an empty string.
std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LoadReport : public MainWindowFixture {
protected:
    void SetUp() override { OpenMainWindow(); }

    // Loads `set` through the program's own open; the messages it showed
    // are in `messages`.
    void Open(const fs::path& set)
    {
        // The log is cleared, and Enter answers each report, so the messages of this load alone
        // stay in `messages` to be checked.
        messages.Clear();
        messages.Unscripted = TScriptedMessages::TUnscripted::PressEnter;
        LoadedSet.TheLoadDir = set.string();
        ASSERT_TRUE(VerFile() && OpenFile());
    }
    // The names of the entries of the bouquet in row `row`, as listed.
    std::vector<std::string> EntryNames(int row)
    {
        // A real press and release on the bouquet's name cell selects it. Processing the events
        // lets the entry list refill before its name column is read.
        TCfGrid& g = *m->LV_TypeOfList;
        const TRect r = g.CellRect(1, row);
        const TPoint o = g.ClientOffset();
        const QPointF at(r.Left + 5 + o.X, (r.Top + r.Bottom) / 2 + o.Y);
        QMouseEvent press(QEvent::MouseButtonPress, at, g.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&g, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, g.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&g, &release);
        QApplication::processEvents();
        std::vector<std::string> names;
        for (int e = 0; e < m->LV_Details->RowCount(); ++e)
            names.push_back(m->LV_Details->Cells(DetColName, e));
        return names;
    }
};

TEST_F(LoadReport, BouquetFilesNoListNamesAreNamedAndASaveInPlaceLeavesThem)
{
    // Each file holds one service reference. Both references point into the small set written
    // below, so only the file's missing mention in a bouquets list can keep it from loading.
    const std::string favourites = "#NAME Favourites\n#SERVICE 1:0:1:1:441:1:C00000:0:0:0:\n";
    const std::string sport = "#NAME Sport\n#SERVICE 1:0:1:2:441:1:C00000:0:0:0:\n";
    struct Case {
        std::string what;
        std::string tvList; // empty: no bouquets.tv
        std::vector<std::string> named;
    };
    // With no bouquets.tv, neither TV file is named, and the report lists both in this order. When
    // bouquets.tv names only favourites, sport alone is reported. bouquets.radio names the music
    // file in both cases, so that file never appears in the report.
    const Case cases[] = {
        {"no bouquets.tv", "", {"userbouquet.favourites.tv", "userbouquet.sport.tv"}},
        {"a file left out of bouquets.tv",
         "#NAME User - bouquets (TV)\n"
         "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.favourites.tv\" ORDER BY bouquet\n",
         {"userbouquet.sport.tv"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path set = tmp / ("set" + std::to_string(n++));
        cftest::WriteSmallSet(set, {{1, "One"}, {1, "Two"}});
        if (!c.tvList.empty())
            std::ofstream(set / "bouquets.tv", std::ios::binary) << c.tvList;
        std::ofstream(set / "bouquets.radio", std::ios::binary)
            << "#NAME User - bouquets (Radio)\n"
               "#SERVICE 1:7:2:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.music.radio\" ORDER BY bouquet\n";
        std::ofstream(set / "userbouquet.favourites.tv", std::ios::binary) << favourites;
        std::ofstream(set / "userbouquet.sport.tv", std::ios::binary) << sport;
        std::ofstream(set / "userbouquet.music.radio", std::ios::binary) << "#NAME Music\n";
        std::ofstream(set / "satellites.xml", std::ios::binary) << "<satellites>\n</satellites>\n";
        ASSERT_NO_FATAL_FAILURE(Open(set));

        // One report, an error: the set shown lacks what those files hold.
        ASSERT_EQ(messages.Log().size(), 1u);
        EXPECT_EQ(messages.Log()[0].Type, mtError);
        // The expected report has one line for each unnamed file in the order of `named`, framed
        // by the heading and the closing sentence.
        std::string expected = " Error report\n\n";
        for (const std::string& name : c.named)
            expected += "\n- Bouquet file <" + name +
                        "> is named by neither bouquets.tv nor bouquets.radio : not loaded, left in the folder as it "
                        "stands";
        expected += "\n\n Not everything could be loaded : the settings shown lack what the lines above name";
        EXPECT_EQ(messages.Log()[0].Text, expected);

        // Saved in place, they stay as they were.
        messages.Clear();
        Session.TheSaveDir = set.string();
        ASSERT_TRUE(SaveFile());
        // The unnamed sport file must keep its bytes after a save into its own folder. Favourites
        // is compared only when it was unnamed too. Otherwise it was loaded as a bouquet, and the
        // save writes it out itself.
        EXPECT_EQ(Bytes(set / "userbouquet.sport.tv"), sport);
        if (c.tvList.empty()) {
            EXPECT_EQ(Bytes(set / "userbouquet.favourites.tv"), favourites);
        }
    }
}

// From the shown file the expected names follow. The marker's %3a escapes read as colons. The
// plain service shows its own name, One. A #DESCRIPTION line replaces the name its reference
// carries, so Described replaces Carried and Stream Two replaces Carried two. The stream's carried
// name is unescaped to Live : One.
TEST_F(LoadReport, NamesReferencesCarryAreShownAsTheReceiverShowsThem)
{
    const fs::path set = tmp / "names";
    cftest::WriteSmallSet(set, {{1, "One"}});
    std::ofstream(set / "bouquets.tv", std::ios::binary)
        << "#NAME User - bouquets (TV)\n"
           "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.t2mi.tv\" ORDER BY bouquet\n";
    std::ofstream(set / "satellites.xml", std::ios::binary) << "<satellites>\n</satellites>\n";
    std::ofstream(set / "userbouquet.t2mi.tv", std::ios::binary)
        << "#NAME T2-MI\n"
           "#SERVICE 1:64:F3:0:0:0:0:0:0:0::%3a%3a T2Mi %3a%3a 11761H T2-MI PLP0 %3a%3a\n"
           "#SERVICE 1:0:1:1:441:1:C00000:0:0:0:\n"
           "#SERVICE 1:64:F4:0:0:0:0:0:0:0::Carried\n"
           "#DESCRIPTION Described\n"
           "#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//example.com/live.m3u8:Live %3a One\n"
           "#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%3a//example.com/two.m3u8:Carried two\n"
           "#DESCRIPTION Stream Two\n";
    ASSERT_NO_FATAL_FAILURE(Open(set));
    // These references load without loss, so no report appears.
    EXPECT_TRUE(messages.Log().empty()) << "nothing lost, nothing to report";
    const std::vector<std::string> names = EntryNames(0);
    EXPECT_EQ(names, (std::vector<std::string>{":: T2Mi :: 11761H T2-MI PLP0 ::", "One", "Described", "Live : One",
                                               "Stream Two"}));

    // Saved and loaded again, the same.
    Session.TheSaveDir = set.string();
    // Saving in place and loading again must give the same five names, so the escapes and
    // descriptions survive being written back.
    ASSERT_TRUE(SaveFile());
    ASSERT_NO_FATAL_FAILURE(Open(set));
    EXPECT_EQ(EntryNames(0), names);
}

} // namespace
