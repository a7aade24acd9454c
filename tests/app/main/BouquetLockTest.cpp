// A parental lock on a bouquet, as a user sets it: the bouquet chosen in the
// main window's list, locked through its context menu, the set saved with
// the Save button into its own folder; then the black list read as an
// Enigma 2 receiver reads it: a bouquet is locked by a line that holds
// FROM BOUQUET "<file>", the file being one its bouquet list names.

#include "app/DialogFixture.h"

#include "app/folders/Unit_SelDir.h"
#include "app/lists/MainLists.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"

#include <QMenu>

#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace cf;
using cftest::DialogFixture;

namespace {

// Four TV bouquets, two of them in files that carry no id in their names,
// and one radio bouquet. "Adult" is locked already, by the line a receiver
// writes for it.
const std::map<std::string, std::string> kSet = {
    {"lamedb", "eDVB services /4/\n"
               "transponders\n"
               "00c00000:0001:0001\n"
               "\ts 11778000:27500000:1:3:192:2:0\n"
               "/\n"
               "end\n"
               "services\n"
               "0001:00c00000:0001:0001:1:0\nDas Erste\np:ARD\n"
               "0002:00c00000:0001:0001:1:0\nZDF\np:ZDF\n"
               "0003:00c00000:0001:0001:2:0\nBayern 3\np:ARD\n"
               "end\n"},
    {"bouquets.tv", "#NAME User - bouquets (TV)\n"
                    "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.fav.tv\" ORDER BY bouquet\n"
                    "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"adult.tv\" ORDER BY bouquet\n"
                    "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.sport.tv\" ORDER BY bouquet\n"
                    "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"kids.tv\" ORDER BY bouquet\n"},
    {"userbouquet.fav.tv", "#NAME Favourites\n#SERVICE 1:0:1:1:1:1:C00000:0:0:0:\n"},
    {"adult.tv", "#NAME Adult\n#SERVICE 1:0:1:2:1:1:C00000:0:0:0:\n"},
    {"userbouquet.sport.tv", "#NAME Sport\n#SERVICE 1:0:1:2:1:1:C00000:0:0:0:\n"},
    {"kids.tv", "#NAME Kids\n#SERVICE 1:0:1:1:1:1:C00000:0:0:0:\n"},
    {"bouquets.radio", "#NAME User - bouquets (Radio)\n"
                       "#SERVICE 1:7:2:0:0:0:0:0:0:0:FROM BOUQUET \"userbouquet.fav.radio\" ORDER BY bouquet\n"},
    {"userbouquet.fav.radio", "#NAME Radio\n#SERVICE 1:0:2:3:1:1:C00000:0:0:0:\n"},
    {"blacklist", "1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"adult.tv\" ORDER BY bouquet\n"},
    {"whitelist", ""},
    {"satellites.xml", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<satellites>\n"
                       "\t<sat name=\"Astra 19.2E\" flags=\"0\" position=\"192\">\n"
                       "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" polarization=\"1\" "
                       "fec_inner=\"3\"/>\n"
                       "\t</sat>\n</satellites>\n"},
};

class BouquetLock : public DialogFixture {
protected:
    fs::path folder;

    void SetUp() override
    {
        DialogFixture::SetUp();
        folder = tmp / "locks";
        fs::create_directories(folder);
        for (const auto& [name, text] : kSet)
            std::ofstream(folder / name, std::ios::binary) << text;
        LoadedSet.TheLoadDir = folder.string();
        ASSERT_TRUE(VerFile() && OpenFile());
        ASSERT_EQ(LoadedSet.EnigmaVersion, 4);
        messages.Clear();
    }

    // The row of the bouquet list that shows the bouquet of that name.
    int RowNamed(const std::string& name)
    {
        for (int r = 0; r < m->LV_TypeOfList->RowCount(); ++r)
            if (m->LV_TypeOfList->Cells(TypeColName, r) == name)
                return r;
        ADD_FAILURE() << "no bouquet " << name << " in the list";
        return 0;
    }

    // Right click on the bouquet, then " Parental Lock (BlackList)" and "On"
    // in its submenu, with the mouse and the arrow key a user would use.
    void LockWithTheMenu(const std::string& bouquet)
    {
        ClickRow(*m->LV_TypeOfList, RowNamed(bouquet));
        RightClick(*m->LV_TypeOfList, RowNamed(bouquet));
        QMenu* shown = m->Pop_Lv_TypeOfList.Menu();
        ASSERT_TRUE(shown && shown->isVisible()) << "no menu on " << bouquet;
        QAction* lock = nullptr;
        for (QAction* a : shown->actions())
            if (a->text().toStdString() == " Parental Lock (BlackList)")
                lock = a;
        ASSERT_TRUE(lock && lock->menu());
        const QPoint at = shown->actionGeometry(lock).center();
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(shown->mapToGlobal(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(shown, &move);
        KeyTo(shown, Qt::Key_Right);
        QMenu* sub = lock->menu();
        for (int i = 0; i < 100 && !sub->isVisible(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(sub->isVisible()) << "the submenu did not open";
        for (QAction* a : sub->actions())
            if (a->text() == "On") {
                ClickAt(*sub, sub->actionGeometry(a).center());
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no On in the submenu";
    }

    // The Save button; the folder dialog gets `to` typed and `profile`
    // chosen, then OK.
    void Save(const fs::path& to, const std::string& profile = "Enigma 2.4 (Box 800)")
    {
        messages.Answer(mrYes); // "All settings file in the target directory will be deleted"
        QTimer::singleShot(0, [&] {
            ActivateModal();
            TForm_SelDir& f = *Form_SelDir;
            f.Edir->SetText("");
            Type(f.Edir->NativeEdit(), to.string());
            const auto& items = f.CB_Profile->Items();
            const auto at = std::find(items.begin(), items.end(), profile);
            ASSERT_NE(at, items.end());
            f.CB_Profile->SetFocus();
            for (std::size_t i = 0; i < items.size(); ++i)
                Key(f.CB_Profile, Qt::Key_Up);
            for (auto i = items.begin(); i != at; ++i)
                Key(f.CB_Profile, Qt::Key_Down);
            Click(*f.BitBtn1);
        });
        CloseModalsAfter(5000);
        Click(*m->BitBtn_Save);
    }

    static std::vector<std::string> Lines(const fs::path& file)
    {
        std::vector<std::string> lines;
        std::istringstream in(Read(file));
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
            if (!l.empty())
                lines.push_back(l);
        }
        return lines;
    }
};

} // namespace

// Favourites, Kids (kids.tv) and the radio bouquet locked with the menu,
// Adult (adult.tv) locked before the load: after the save every one of them
// is locked on the receiver, each by the usual line naming the file the save
// gave it, and nothing else is.
TEST_F(BouquetLock, LocksSetWithTheMenuAreTheLocksTheReceiverReads)
{
    LockWithTheMenu("Favourites");
    LockWithTheMenu("Kids");
    ClickAt(*m->RB_UB_RADIO, QPoint(8, m->RB_UB_RADIO->height() / 2));
    ASSERT_EQ(m->LV_TypeOfList->RowCount(), 1);
    LockWithTheMenu("Radio");
    EXPECT_EQ(LoadedSet.TvBouquets[0].Black + LoadedSet.TvBouquets[1].Black + LoadedSet.TvBouquets[2].Black +
                  LoadedSet.TvBouquets[3].Black,
              3);
    EXPECT_EQ(LoadedSet.TvBouquets[2].Black, 0) << "Sport";
    EXPECT_EQ(LoadedSet.RadioBouquets[0].Black, 1);

    Save(folder);

    // The receiver's reading: every line with FROM BOUQUET "<file>" locks
    // the bouquet in that file, which a list must name.
    std::map<std::string, std::string> listed; // file -> "tv" / "radio"
    for (const char* kind : {"tv", "radio"})
        for (const auto& l : Lines(folder / (std::string("bouquets.") + kind))) {
            const auto q1 = l.find('"'), q2 = l.rfind('"');
            if (l.rfind("#SERVICE", 0) == 0 && q1 != std::string::npos && q2 > q1)
                listed[l.substr(q1 + 1, q2 - q1 - 1)] = kind;
            else if (l.rfind("#SERVICE", 0) == 0)
                listed[l.substr(l.rfind(':') + 1)] = kind;
        }
    std::set<std::string> locked;
    for (const auto& line : Lines(folder / "blacklist")) {
        const auto from = line.find("FROM BOUQUET \"");
        ASSERT_NE(from, std::string::npos) << "a line that locks no bouquet: " << line;
        const auto start = from + 14, end = line.find('"', start);
        const std::string file = line.substr(start, end - start);
        ASSERT_TRUE(listed.count(file)) << file << " is not in a bouquet list";
        const std::string kind = listed[file];
        EXPECT_EQ(line, std::string(kind == "tv" ? "1:7:1" : "1:7:2") + ":0:0:0:0:0:0:0:FROM BOUQUET \"" + file +
                            "\" ORDER BY bouquet");
        const std::vector<std::string> text = Lines(folder / file);
        ASSERT_FALSE(text.empty()) << file;
        locked.insert(kind + ":" + text[0]);
    }
    EXPECT_EQ(locked, (std::set<std::string>{"tv:#NAME Favourites", "tv:#NAME Adult", "tv:#NAME Kids",
                                             "radio:#NAME Radio"}));
    EXPECT_FALSE(fs::exists(folder / "adult.tv")) << "the bouquet moved into the file the save gave it";
}

// Enigma 1 finds a locked bouquet by the path its lock line ends in, which
// must be the path its bouquet list gives: the locks set with the menu and
// the one read are written so in services.locked, after the line the
// receiver skips.
TEST_F(BouquetLock, LocksSavedForEnigma1AreTheLocksItReads)
{
    LockWithTheMenu("Favourites");
    ClickAt(*m->RB_UB_RADIO, QPoint(8, m->RB_UB_RADIO->height() / 2));
    LockWithTheMenu("Radio");
    const fs::path e1 = tmp / "e1";
    fs::create_directories(e1);
    messages.Answer(mrYes); // the format question, after the folder dialog's
    Save(e1, "Enigma 1 (Box 7000)");
    ASSERT_TRUE(fs::exists(e1 / "services.locked"));

    // The path after the tenth colon, as the receiver's references hold it.
    auto pathOf = [](const std::string& reference) {
        std::size_t at = 0;
        for (int colons = 0; colons < 10 && at != std::string::npos; ++colons)
            at = reference.find(':', at == 0 ? 0 : at + 1);
        return at == std::string::npos ? std::string() : reference.substr(at + 1);
    };
    std::map<std::string, std::string> listed; // path -> "tv" / "radio"
    for (const char* kind : {"tv", "radio"})
        for (const auto& l : Lines(e1 / (std::string("userbouquets.") + kind + ".epl")))
            if (l.rfind("#SERVICE: ", 0) == 0)
                listed[pathOf(l.substr(10))] = kind;
    const std::vector<std::string> locks = Lines(e1 / "services.locked");
    ASSERT_FALSE(locks.empty());
    EXPECT_EQ(locks[0], "Parentallocked Services");
    std::set<std::string> locked;
    for (std::size_t i = 1; i < locks.size(); ++i) {
        const std::string path = pathOf(locks[i]);
        ASSERT_TRUE(listed.count(path)) << locks[i] << " names no listed bouquet";
        const std::vector<std::string> text = Lines(e1 / fs::path(path).filename());
        ASSERT_FALSE(text.empty()) << path;
        locked.insert(listed[path] + ":" + text[0]);
    }
    EXPECT_EQ(locked, (std::set<std::string>{"tv:#NAME Favourites", "tv:#NAME Adult", "radio:#NAME Radio"}));
}
