// show_editor_dialogs <folder> <tp|xml-open|xml-small|xml-sat|xml-ter|details|same-service|format-loss|compare|debug>:
// opens the program on a settings folder and shows one dialog over the main window as
// a user would see it, for the screenshots: the transponder editor in edit
// mode, the list editor as it opens or made as small as it goes, either tab
// of the list editor editing, the service details of a selected
// service, or the compare dialog filled from an edited copy of the set (a
// renamed, a retyped, a removed and two new services), or the developer form
// with a few log lines; or the refusal of the service details given the
// Service Id, transponder and type of another service, or the question of a
// save for an Enigma 1 receiver (format-loss) or an Enigma 2.3 one
// (format-loss-23) with what that format loses. Also: the save
// dialog of "Export User Bouquet" (export-cbu) and the open dialog of
// "Import From ini" (import-ini), both in the working folder; the folder
// dialog in save mode after a path was typed into its name box (seldir-typed
// <path>); the developer form after an export against a server port where
// nothing listens (debug-error <port>). Runs until killed.

#include "app/startup/AppForms.h"
#include "app/service_details/Unit_ChDetails.h"
#include "app/debug/Unit_Debug.h"
#include "app/main/Unit_Main.h"
#include "app/folders/Unit_SelDir.h"
#include "controls/CfEdit.h"
#include "platform/Registry.h"
#include "app/options/Configuration.h"
#include "app/transponders/Unit_Tp.h"
#include "app/xml_lists/Unit_Xml.h"
#include "app/compare/Unit_compare.h"
#include "app/dialog_parts/DialogBuild.h"
#include "EditedCopy.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "grid/CfGrid.h"
#include "controls/CfPageControl.h"
#include "controls/MessDlgs.h"
#include "settings/FolderIO.h"
#include "settings/ServicesFile.h"
#include "settings/Unit_lib.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <cstdlib>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The edited copy the compare dialog reads.
std::string WriteEditedCopy()
{
    const fs::path dir = fs::temp_directory_path() / ("chanforge-compare-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SaveService(EditedCopy(LoadedSet, {"New service 7001", "New service 7002"}), dir.string(), SaveProfileType());
    return dir.string();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    cf::UseDialogMessages();
    TAppForms forms;
    TForm_Main& main = forms.Main();
    main.setWindowState(Qt::WindowNoState);
    main.SetBounds(0, 0, 1270, 760);
    main.Show();
    if (argc > 1) {
        LoadedSet.TheLoadDir = argv[1];
        if (VerFile())
            OpenFile();
    }
    const std::string what = argc > 2 ? argv[2] : "";
    const std::string extra = argc > 3 ? argv[3] : "";
    main.SelectRowQuietly(*main.LV_Serv, 3);
    QTimer::singleShot(300, [&main, what, extra] {
        if (what == "tp") {
            QTimer::singleShot(300, [] {
                Form_Tp->Inserting = true; // no question before editing
                Form_Tp->BitBtn_Tp_ModifyClick();
                Form_Tp->Inserting = false;
            });
            main.BitBtn_TpClick();
        } else if (what == "xml-open") {
            main.BitBtn_XMLClick();
        } else if (what == "xml-small") {
            QTimer::singleShot(300, [] {
                Form_Xml->resize(Form_Xml->minimumSize());
                Form_Xml->LV_SatXML->SetSelectedRow(2);
                Form_Xml->LV_SatDataXML->SetFocus();
            });
            main.BitBtn_XMLClick();
        } else if (what == "xml-sat" || what == "xml-ter") {
            if (what == "xml-ter")
                QTimer::singleShot(300, [] {
                    Form_Xml->CfPageControl1->SetActivePageIndex(1);
                    Form_Xml->Pop_TerXMLPopup(true);
                    Form_Xml->pop_ter_insertClick();
                    Form_Xml->pop_ter_modifyClick();
                });
            else
                QTimer::singleShot(300, [] {
                    Form_Xml->LV_SatXML->SetSelectedRow(2);
                    Form_Xml->Pop_SatXMLPopup(false);
                    Form_Xml->pop_sat_modifyClick();
                });
            main.BitBtn_XMLClick();
        } else if (what == "details") {
            main.Lv_ServDblClick();
        } else if (what == "same-service") {
            QTimer::singleShot(300, [] {
                TForm_ChDetails& d = *Form_ChDetails;
                const TY_ENIG_CH& self = LoadedSet.Services[static_cast<std::size_t>(d.DetailServiceIndex)];
                for (const TY_ENIG_CH& other : LoadedSet.Services)
                    if (other.TpIndex != self.TpIndex) {
                        d.TX_Ch_Sid->SetText(other.Sid);
                        d.Tx_Ch_Type->SetText(std::to_string(other.ServiceType));
                        dlg::SelectRow(*d.GV_Tp_List, dlg::FindRow(*d.GV_Tp_List, 1, std::to_string(other.TpIndex)));
                        break;
                    }
                d.CfButt_SaveClick();
            });
            main.Lv_ServDblClick();
        } else if (what == "format-loss" || what == "format-loss-23") {
            const std::int32_t type = what == "format-loss" ? 1 : 2;
            for (std::size_t i = 0; i < Session.Profiles.size(); ++i)
                if (Session.Profiles[i].Type == type) {
                    Session.SaveProfile = static_cast<std::int32_t>(i);
                    break;
                }
            Session.TheSaveDir = fs::temp_directory_path().string();
            ConfirmSaveFormat(Session.SaveProfile); // the question only: nothing is written
        } else if (what == "debug") {
            for (const TY_ENIG_SAT& sat : LoadedSet.Satellites)
                Form_Debug->AddAline(sat.PositionText);
            main.Dialogs.Debug();
        } else if (what == "seldir") {
            // A folder with more folders and files than the lists show.
            LoadedSet.TheLoadDir = "/usr/lib/x86_64-linux-gnu";
            main.BitBtn_OpenClick();
        } else if (what == "export-cbu") {
            main.LV_TypeOfList->SetSelectedRow(1);
            main.Pop_Lv_TypeOfList.Invoke("save1");
        } else if (what == "import-ini") {
            QTimer::singleShot(300, [] {
                Form_Xml->LV_SatXML->SetFocus();
                Form_Xml->Pop_SatXMLPopup(true);
                Form_Xml->Pop_Sat_ImportClick();
            });
            main.BitBtn_XMLClick();
        } else if (what == "seldir-typed") {
            const std::string typed = extra;
            QTimer::singleShot(300, [typed] {
                QWidget* edit = QApplication::focusWidget();
                if (!edit)
                    return;
                for (char ch : typed) {
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar::fromLatin1(ch)));
                    QApplication::sendEvent(edit, &press);
                }
            });
            main.BitBtn_SaveClick();
        } else if (what == "debug-error") {
            cf::TRegistry reg;
            if (reg.OpenKey(ConfigurationKey, true)) {
                reg.WriteString(DebugDbHostValue, "127.0.0.1");
                reg.WriteInteger(DebugDbPortValue, std::atoi(extra.c_str()));
            }
            Form_Debug->LoadServerSettings();
            main.Dialogs.Debug();
            QTimer::singleShot(300, [] { Form_Debug->Button1->Click(); });
        } else if (what == "compare") {
            const std::string copy = WriteEditedCopy();
            QTimer::singleShot(300, [copy] {
                Form_Compare->CompareFolder(copy);
                Form_Compare->LV_Serv->SetSelectedRow(0);
            });
            main.BitBtn_CompareClick();
        }
    });
    return app.exec();
}
