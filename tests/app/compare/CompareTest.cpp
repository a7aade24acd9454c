// The compare dialog on a real set: compared with itself, with an edited
// copy from a folder and from a receiver's FTP server on 127.0.0.1, and
// the set saved after the rows were applied.

#include "app/DialogFixture.h"
#include "app/EditedCopy.h"
#include "link/LinkFixture.h"

#include "app/compare/CompareSets.h"
#include "app/compare/Unit_compare.h"
#include "controls/CfButton.h"
#include "controls/CfPanel.h"
#include "controls_panels/SyntheticInput.h"
#include "link/Unit_Network.h"
#include "settings/ServicesFile.h"

#include <map>

using namespace cf;
using cftest::DialogFixture;

namespace {

class Compare : public DialogFixture {
protected:
    // Dereferences the global Form_Compare, so the form must exist before any test calls c();
    // every test here reaches the dialog through this reference.
    TForm_Compare& c() { return *Form_Compare; }
    // Folder that WriteEditedCopy fills with the edited copy; it stays empty until that helper
    // runs, so tests that compare against it call WriteEditedCopy first.
    fs::path other;
    fs::path transferSpace; // where the compare's download goes

    void SetUp() override
    {
        // The base set-up runs first because tmp, used on the next line, comes from it.
        DialogFixture::SetUp();
        transferSpace = tmp / "transfers";
        fs::create_directories(transferSpace);
        // Downloads of a compare from the receiver land in this folder, so FromTheReceiverOverFtp
        // can check it is empty again afterwards.
        Form_Network->Link().TransferSpace = transferSpace.string();
    }

    // The rows' actions in order, as "INS Name" texts.
    std::vector<std::string> Actions()
    {
        // Order follows c().Rows, not the grid, so the list shows the order in which the compare
        // built its rows.
        std::vector<std::string> out;
        for (const TCompareRow& r : c().Rows)
            out.push_back(std::string(ActionText(r.Action)) + " " + r.Service);
        return out;
    }

    // The edited copy (see EditedCopy) written into `other`.
    void WriteEditedCopy()
    {
        // Each call writes into the same folder; a second call in one test would save over the
        // first copy.
        other = tmp / "other";
        fs::create_directories(other);
        // SaveService writes into Session.TheSaveDir, which is left pointing at `other` after this
        // helper returns.
        Session.TheSaveDir = other.string();
        // The two names become the inserted services; the tests expect Services[0] renamed,
        // Services[1] with its type changed and Services[2] gone in the copy.
        SaveService(EditedCopy(LoadedSet, {"New One", "New Two"}), Session.TheSaveDir, SaveProfileType());
    }
};

TEST_F(Compare, ASetComparedWithItselfHasNoRows)
{
    // Answers the one message box ahead of time, because the box comes up while the dialog runs
    // modal and nothing else could press it.
    messages.PressEnter();
    // The first lambda opens the dialog with the main form's button; the second runs while it is
    // modal and must close it.
    WhileModal(c(), [&] { Click(*m->BitBtn_Compare); }, [&] {
        // Replaces the folder dialog: it points TheLoadDir at the set's own folder and returns
        // true as a chosen folder would.
        c().SelDir = [&] { LoadedSet.TheLoadDir = set.string(); return true; };
        Click(*c().BitBtn_FromFile);
        EXPECT_EQ(c().LV_Serv->RowCount(), 0);
        Click(*c().BitBtn_Exit);
    });
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_EQ(messages.Log()[0].Text, CompareSameText);
}

TEST_F(Compare, EditedCopyGivesInsUpdAndDelRowsAndUpdateAppliesThem)
{
    WriteEditedCopy();
    // Taken before the compare, since applying the rows changes LoadedSet.Services and their
    // indices.
    const std::string renamedKey = LoadedSet.Services[0].Key, typeChanged = LoadedSet.Services[1].Name,
                      gone = LoadedSet.Services[2].Name;
    // With the transponder count below, these let the test check three inserts and one new
    // transponder after Update.
    const std::int32_t counter = LoadedSet.ServiceCounter;
    const std::size_t tps = LoadedSet.Transponders.size();
    messages.PressEnter(); // the report
    WhileModal(c(), [&] { Click(*m->BitBtn_Compare); }, [&] {
        c().SelDir = [&] { LoadedSet.TheLoadDir = other.string(); return true; };
        Click(*c().BitBtn_FromFile);
        // UPD rows come first, then INS, then DEL; the type-changed service shows up twice,
        // inserted with its new type and deleted with its old one.
        EXPECT_EQ(Actions(), (std::vector<std::string>{"UPD Renamed In Copy", "INS " + typeChanged, "INS New One",
                                                       "INS New Two", "DEL " + typeChanged, "DEL " + gone}));
        ASSERT_EQ(c().LV_Serv->RowCount(), 6);
        // The grid holds the rows in the same order as Rows: row 0 is the UPD row.
        EXPECT_EQ(c().LV_Serv->Cells(CmpColAction, 0), "UPD");
        // An INS row starts ticked and a DEL row (row 4) starts unticked.
        EXPECT_TRUE(c().LV_Serv->Cell(CmpColCheck, 1).AsBoolean());
        EXPECT_FALSE(c().LV_Serv->Cell(CmpColCheck, 4).AsBoolean());
        // Three INS rows: the type-changed service and the two new names.
        EXPECT_EQ(c().Count2Add(), 3);
        // Tick the two DEL rows, untick nothing else.
        c().LV_Serv->SetSelected(4, true);
        // BitBtn_Check then ticks the selected rows 4 and 5, the two DEL rows.
        c().LV_Serv->SetSelected(5, true);
        Click(*c().BitBtn_Check);
        EXPECT_TRUE(c().LV_Serv->Cell(CmpColCheck, 5).AsBoolean());
        // Update applies the ticked rows and ends the dialog, which writes the report answered
        // above.
        Click(*c().BitBtn_Update);
    });
    ASSERT_EQ(messages.Log().size(), 1u);
    // Two deletions are the type-changed service's old entry and the one gone; 1 update and 3
    // inserts match the UPD and INS rows.
    EXPECT_EQ(messages.Log()[0].Text, " Compare results\n\n2 services deleted\n1 services updated\n"
                                      "3 services inserted\n1 transponder inserted\n");
    EXPECT_EQ(LoadedSet.Transponders.size(), tps + 1);
    // ServiceCounter grows by one for each inserted service: counter + 3.
    EXPECT_EQ(LoadedSet.ServiceCounter, counter + 3);
    const std::int32_t renamed = ServiceNamed("Renamed In Copy");
    EXPECT_EQ(LoadedSet.Services[renamed].Key, renamedKey);
    // The updated service keeps its key and is marked with FLAG_NEW.
    EXPECT_TRUE(LoadedSet.Services[renamed].Flags & FLAG_NEW);
    const std::int32_t one = ServiceNamed("New One"), two = ServiceNamed("New Two");
    // Both new services end on one transponder, and the first inserted gets the number right after
    // the old counter.
    EXPECT_EQ(LoadedSet.Services[one].TpIndex, LoadedSet.Services[two].TpIndex);
    EXPECT_EQ(LoadedSet.Services[one].Number, counter + 1);
    EXPECT_TRUE(LoadedSet.Modified);
    // A negative result would mean no channel with that number was found.
    EXPECT_GE(m->JumpToChNo(LoadedSet.Services[two].Number), 0);

    // Saved and read again, the set holds what the copy holds.
    SaveAndReload("applied");
    // The copy is read on its own: transponders first, then the services that refer to them.
    TLoadedSet copySet;
    LoadTp(copySet, (other / "lamedb").string());
    LoadChannel(copySet, false, (other / "lamedb").string());
    const ARR_ENIG_CH& copy = copySet.Services;
    // Multimaps sort by key and keep repeated keys, so the two lists match whatever their order in
    // the set.
    std::multimap<std::string, std::string> a, b;
    for (const TY_ENIG_CH& s : LoadedSet.Services)
        a.emplace(s.Key, s.Name);
    for (const TY_ENIG_CH& s : copy)
        b.emplace(s.Key, s.Name);
    EXPECT_EQ(a, b);
}

// The tick of a row is the user's to set: a click on it or Space on it
// toggles it, and Update applies what is ticked.
TEST_F(Compare, TicksFollowClicksAndSpace)
{
    WriteEditedCopy();
    // The key of the service gone from the copy, whose DEL row is row 5.
    const std::string gone = LoadedSet.Services[2].Key;
    messages.PressEnter(); // the report
    WhileModal(c(), [&] { Click(*m->BitBtn_Compare); }, [&] {
        c().SelDir = [&] { LoadedSet.TheLoadDir = other.string(); return true; };
        Click(*c().BitBtn_FromFile);
        TCfGrid& g = *c().LV_Serv;
        ASSERT_EQ(g.RowCount(), 6);
        // Clicks the middle of the row's check cell; ClientOffset turns the cell rectangle into
        // widget coordinates, so a cell at 0..20 across with an offset of 2 is clicked at x = 12.
        auto tick = [&](int row) {
            const TRect r = g.CellRect(CmpColCheck, row);
            const TPoint o = g.ClientOffset();
            ClickAt(g, QPoint((r.Left + r.Right) / 2 + o.X, (r.Top + r.Bottom) / 2 + o.Y));
        };
        // Rows 4 and 5 are DEL rows, not ticked; row 2 is an INS row, ticked.
        tick(5);
        // A click on an unticked DEL row ticks it.
        EXPECT_TRUE(g.Cell(CmpColCheck, 5).AsBoolean());
        tick(4);
        // The click also makes row 4 the current row, so the Space below toggles row 4.
        EXPECT_TRUE(g.Cell(CmpColCheck, 4).AsBoolean());
        KeyTo(&g, Qt::Key_Space, Qt::NoModifier, " ");
        // Space toggles the current row: row 4, ticked by the click, is unticked again.
        EXPECT_FALSE(g.Cell(CmpColCheck, 4).AsBoolean());
        tick(2);
        // A click on the ticked INS row 2 unticks it; two Spaces then tick it and untick it.
        EXPECT_FALSE(g.Cell(CmpColCheck, 2).AsBoolean());
        KeyTo(&g, Qt::Key_Space, Qt::NoModifier, " ");
        EXPECT_TRUE(g.Cell(CmpColCheck, 2).AsBoolean());
        KeyTo(&g, Qt::Key_Space, Qt::NoModifier, " ");
        EXPECT_FALSE(g.Cell(CmpColCheck, 2).AsBoolean());
        // Left ticked: row 5 (the gone service), row 1 (the type-changed INS), row 3 (New Two),
        // and the UPD row.
        Click(*c().BitBtn_Update);
    });
    ASSERT_EQ(messages.Log().size(), 1u);
    // One deletion from row 5 alone and two inserts, since New One's row was left unticked.
    EXPECT_EQ(messages.Log()[0].Text, " Compare results\n\n1 services deleted\n1 services updated\n"
                                      "2 services inserted\n1 transponder inserted\n");
    // The service ticked for deletion is gone from the set.
    for (const TY_ENIG_CH& s : LoadedSet.Services)
        EXPECT_NE(s.Key, gone);
    // New One, unticked, was not inserted.
    for (const TY_ENIG_CH& s : LoadedSet.Services)
        EXPECT_NE(s.Name, "New One");
}

TEST_F(Compare, ReadingTheComparedFileLeavesTheSetsVersionAndFileNames)
{
    // An Enigma 1 services file of the same set.
    const fs::path e1 = tmp / "enigma1";
    // The Enigma 1 version is set only for this save, which writes a "services" file, and is set
    // back before the compare reads it.
    fs::create_directories(e1);
    SetEnigmaVer(VER_ENIGMA1);
    Session.TheSaveDir = e1.string();
    SaveService(LoadedSet, Session.TheSaveDir, SaveProfileType());
    SetEnigmaVer(VER_ENIGMA2_4);
    ASSERT_TRUE(fs::exists(e1 / "services"));
    // The version panel's caption, kept to check the read does not change it.
    const std::string panel = m->Panel_Version->Caption();
    // ReadCompareFile returns its own TLoadedSet; LoadedSet must keep its version and file name.
    const TLoadedSet compared = ReadCompareFile(CompareFilePath(e1.string()));
    EXPECT_EQ(LoadedSet.EnigmaVersion, VER_ENIGMA2_4);
    EXPECT_EQ(LoadedSet.ServicesFileName, "lamedb");
    EXPECT_EQ(m->Panel_Version->Caption(), panel);
    // The same number of services shows the Enigma 1 file was read in full.
    EXPECT_EQ(compared.Services.size(), LoadedSet.Services.size());
}

// A folder the compare cannot take, told as the load tells it: the folder,
// the files looked for, those not there and those that are no files.
std::string Refusal(const fs::path& dir, const std::string& missing, const std::vector<std::string>& folders)
{
    // The first lines are always there; a "Not found" line only when something is missing, then
    // one line per folder in the order given.
    std::string text = "File(s) not found : cannot proceed\nFolder : " + dir.string() +
                       "\nFiles looked for : services, or lamedb";
    if (!missing.empty())
        text += "\nNot found : " + missing;
    for (const std::string& name : folders)
        text += "\n" + name + " is there but cannot be read : it is a folder";
    return text;
}

TEST_F(Compare, AFolderWithoutASettingsFileAfterASuccessfulCompare)
{
    WriteEditedCopy();
    const fs::path empty = tmp / "empty";
    fs::create_directories(empty);
    // Queued answers; the log must still hold only the refusal of the empty folder.
    messages.PressEnter();
    messages.Answer(mrYes);
    WhileModal(c(), [&] { Click(*m->BitBtn_Compare); }, [&] {
        c().SelDir = [&] { LoadedSet.TheLoadDir = other.string(); return true; };
        Click(*c().BitBtn_FromFile);
        // The first compare must have rows, so the test shows what a refused folder does after
        // one.
        EXPECT_GT(c().LV_Serv->RowCount(), 0);
        c().SelDir = [&] { LoadedSet.TheLoadDir = empty.string(); return true; };
        Click(*c().BitBtn_FromFile);
        Click(*c().BitBtn_Exit);
    });
    ASSERT_EQ(messages.Log().size(), 1u);
    // Neither file is in the empty folder, so both names are missing and no folders are named.
    EXPECT_EQ(messages.Log()[0].Text, Refusal(empty, "services, lamedb", {}));
}

// The compare finds a folder's file as the load does, whatever the case of
// its letters.
TEST_F(Compare, AFolderIsComparedByItsFileWhateverTheCaseOfItsName)
{
    WriteEditedCopy();
    const fs::path upper = tmp / "upper";
    fs::create_directories(upper);
    // The same file under an upper-case name; the compare must find it as it finds "lamedb".
    fs::copy_file(other / "lamedb", upper / "LAMEDB");
    std::vector<std::string> fromOther, fromUpper;
    messages.PressEnter();
    messages.Answer(mrYes);
    WhileModal(c(), [&] { Click(*m->BitBtn_Compare); }, [&] {
        c().SelDir = [&] { LoadedSet.TheLoadDir = other.string(); return true; };
        Click(*c().BitBtn_FromFile);
        fromOther = Actions();
        c().SelDir = [&] { LoadedSet.TheLoadDir = upper.string(); return true; };
        Click(*c().BitBtn_FromFile);
        fromUpper = Actions();
        Click(*c().BitBtn_Exit);
    });
    EXPECT_FALSE(fromOther.empty());
    EXPECT_EQ(fromUpper, fromOther);
    // The streamed text is only built when the log is not empty, so Log()[0] exists whenever it is
    // read.
    EXPECT_TRUE(messages.Log().empty()) << messages.Log()[0].Text;
}

TEST_F(Compare, FromTheReceiverOverFtp)
{
    WriteEditedCopy();
    // A receiver with its own file tree under r.root, served over FTP on 127.0.0.1.
    Receiver r;
    fs::copy_file(other / "lamedb", r.root / "etc/enigma2/lamedb");
    // The only profile, and the selected one, so FromRec talks to this receiver.
    Session.Profiles = {r.Profile(3)};
    Session.SelectedProfile = 0;
    // Limits for the link's FTP connect and read while the receiver is asked for its file.
    Form_Network->Link().Timeouts.FtpConnect = 2000;
    Form_Network->Link().Timeouts.FtpRead = 2000;
    WhileModal(c(), [&] { Click(*m->BitBtn_Compare); }, [&] {
        Click(*c().BitBtn_FromRec);
        // The same six rows as the compare from the folder holding this file.
        EXPECT_EQ(c().Rows.size(), 6u);
        EXPECT_TRUE(fs::is_empty(transferSpace)) << "the transfer folder went";
        Click(*c().BitBtn_Exit);
    });
    EXPECT_TRUE(messages.Log().empty());
    // A compare from the receiver leaves the set's version as it was.
    EXPECT_EQ(LoadedSet.EnigmaVersion, VER_ENIGMA2_4);

    // A receiver without the file: its message, and no transfer folder left.
    fs::remove(r.root / "etc/enigma2/lamedb");
    messages.PressEnter();
    WhileModal(c(), [&] { Click(*m->BitBtn_Compare); }, [&] {
        Click(*c().BitBtn_FromRec);
        // No rows are shown after the failed download.
        EXPECT_EQ(c().LV_Serv->RowCount(), 0);
        Click(*c().BitBtn_Exit);
    });
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_EQ(messages.Log()[0].Text, "/etc/enigma2/lamedb -> File not found in your receiver");
    EXPECT_TRUE(fs::is_empty(transferSpace)) << "no transfer folder is left";
}

TEST_F(Compare, ADeadReceiverIsSaidSo)
{
    // A port that refuses connections, so the FTP connect fails.
    cftest::RefusedPort port;
    TY_PROFILES p;
    p.Address = "127.0.0.1";
    p.FtpPort = port.port();
    p.Type = 3;
    p.PRO_Sdir = "/etc/enigma2";
    Session.Profiles = {p};
    Session.SelectedProfile = 0;
    Form_Network->Link().Timeouts.FtpConnect = 1000;
    // Answers the one box telling of the failed connection.
    messages.PressEnter();
    WhileModal(c(), [&] { Click(*m->BitBtn_Compare); }, [&] {
        Click(*c().BitBtn_FromRec);
        Click(*c().BitBtn_Exit);
    });
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_EQ(messages.Log()[0].Text, NoConnectionText);
}

// A folder whose settings file cannot be compared: a message, and no rows
// (the compare before read its file away); a folder without one leaves the
// compare before as it was.
TEST_F(Compare, AFileThatCannotBeReadGivesAMessageAndNoRows)
{
    WriteEditedCopy();
    // A non-empty message means the file was found but refused; an empty one means the folder was
    // refused, with `missing` and `folders` giving the text.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string message; // after the folder's path
        // Or the folder is refused: the files not there, the folders there.
        std::string missing = {};
        std::vector<std::string> folders = {};
    };
    const Case cases[] = {
        {"empty", [](const fs::path& d) { std::ofstream(d / "lamedb"); }, "/lamedb cannot be read : no settings file"},
        {"text", [](const fs::path& d) { std::ofstream(d / "lamedb") << "My channel list\nBBC One\nBBC Two\n"; },
         "/lamedb cannot be read : no settings file"},
        {"no services", [](const fs::path& d) {
             // A services file with a transponders section and its "end", and nothing more; it
             // still cannot be read as a settings file.
             std::ofstream(d / "services") << "eDVB services /3/\ntransponders\n00c00000:0441:0001\n"
                                              "\ts 11778000:27500000:1:3:192:2:0\n/\nend\n";
         }, "/services cannot be read : no settings file"},
        {"folder", [](const fs::path& d) { fs::create_directories(d / "lamedb"); }, "", "services", {"lamedb"}},
        {"services folder", [](const fs::path& d) { fs::create_directories(d / "services"); }, "", "lamedb",
         {"services"}},
        {"two folders", [](const fs::path& d) {
             // Both names are taken by folders, "Services" in mixed case, so nothing counts as
             // missing and both are named as folders.
             fs::create_directories(d / "Services");
             fs::create_directories(d / "lamedb");
         }, "", "", {"Services", "lamedb"}},
        // Cut off before its final end: the services after the cut would be
        // offered for deletion.
        {"cut", [](const fs::path& d) {
             // One transponder and one service are read before the text stops short of its final
             // end.
             std::ofstream(d / "lamedb") << "eDVB services /4/\ntransponders\n00c00000:0441:0001\n"
                                            "\ts 11778000:27500000:1:3:192:2:0\n/\nend\nservices\n"
                                            "0001:00c00000:0441:0001:1:0\nA\np:P\n";
         }, "/lamedb cannot be read : File <lamedb> ends early (cut off before its final end) : 1 transponders and 1 "
            "services read"},
    };
    // Each case has its own folder under tmp named after it.
    for (const Case& k : cases) {
        const fs::path folder = tmp / k.name;
        fs::create_directories(folder);
        k.make(folder);
        // The log is cleared per case, so each case is checked against its own message alone.
        messages.Clear();
        messages.PressEnter();
        WhileModal(c(), [&] { Click(*m->BitBtn_Compare); }, [&] {
            // A compare with the edited copy first, so there are rows that the case may clear or
            // leave.
            c().SelDir = [&] { LoadedSet.TheLoadDir = other.string(); return true; };
            Click(*c().BitBtn_FromFile);
            ASSERT_GT(c().LV_Serv->RowCount(), 0);
            c().SelDir = [&] { LoadedSet.TheLoadDir = folder.string(); return true; };
            Click(*c().BitBtn_FromFile);
            // A rejected file clears the rows of the compare before; a refused folder leaves them
            // as they were.
            EXPECT_EQ(c().LV_Serv->RowCount() == 0, !k.message.empty()) << k.name;
            EXPECT_EQ(c().Rows.empty(), !k.message.empty()) << k.name;
            Click(*c().BitBtn_Exit);
        });
        // Each case gives one message: the folder's path and the reason, or the refusal text.
        ASSERT_EQ(messages.Log().size(), 1u) << k.name;
        EXPECT_EQ(messages.Log()[0].Text,
                  k.message.empty() ? Refusal(folder, k.missing, k.folders) : folder.string() + k.message);
    }
    // None of the files read changes the set's version.
    EXPECT_EQ(LoadedSet.EnigmaVersion, VER_ENIGMA2_4);
}

// A folder chosen in the folder dialog for a compare is only compared: the
// set still comes from the folder it was loaded from, and Export writes
// exported.txt there, not into the compared folder.
TEST_F(Compare, ExportAfterCompareWritesIntoTheLoadFolder)
{
    WriteEditedCopy();
    WhileModal(c(), [&] { Click(*m->BitBtn_Compare); }, [&] {
        // SelDir is not replaced here, so FromFile opens the real folder dialog, which runs modal
        // inside the compare dialog.
        WhileModal(*Form_SelDir, [&] { Click(*c().BitBtn_FromFile); }, [&] {
            ActivateModal();
            // The edit is emptied first so the typed path is its whole text.
            Form_SelDir->Edir->SetText("");
            Type(Form_SelDir->Edir->NativeEdit(), other.string());
            // BitBtn1 confirms the folder typed in.
            Click(*Form_SelDir->BitBtn1);
        });
        EXPECT_EQ(c().LV_Serv->RowCount(), 6) << "the copy was compared";
        Click(*c().BitBtn_Exit);
    });
    // The load folder is still the set's, though another folder was chosen for the compare.
    EXPECT_EQ(LoadedSet.TheLoadDir, set.string());
    // Answers the box that tells where the export was written.
    messages.PressEnter(); // "exported to"
    Click(*m->BitBtn_Export);
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_NE(messages.Log()[0].Text.find((set / "exported.txt").string()), std::string::npos)
        << messages.Log()[0].Text;
    EXPECT_TRUE(fs::exists(set / "exported.txt"));
    // Nothing was written into the compared folder.
    EXPECT_FALSE(fs::exists(other / "exported.txt"));
}

} // namespace
