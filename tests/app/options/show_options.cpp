// show_options <folder> <profiles|profiles-report|various|italian>: the
// program's windows on a settings folder, for the screenshots. "profiles"
// and "various" show the Options window on that page over the main window
// ("profiles-report" also prints each change of "Settings type"); "italian"
// writes a small Italian language module, chooses Italian in the Options
// window and shows the translated main window; "xml-italian" shows the satellite list editor
// translated by the same module over it. Runs until killed.

#include "app/startup/AppForms.h"
#include "app/language/PeWriter.h"
#include "app/main/Unit_Main.h"
#include "app/options/Unit_Option.h"
#include "app/xml_lists/Unit_Xml.h"
#include "controls/CfEdit.h"
#include "controls/MessDlgs.h"
#include "settings/FolderIO.h"
#include "settings/Unit_lib.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Builds an Italian language module in memory and writes it to a file whose name holds the process
// id, so runs at the same time don't overwrite each other; returns the path, which main deletes
// once the event loop ends.
std::string WriteItalianModule()
{
    using E = pe::TFormEntry;
    // Each entry pairs a key with its English text first and its Italian text second.
    auto it = [](const char* key, const char* en, const char* itText) { return E{key, {en, itText}}; };
    // Sections are keyed by form name; entry keys have the form "Control-Property", and list
    // columns are picked by the number in angle brackets.
    const pe::TBytes bytes = pe::Module({
        {"LCHEADER", pe::Header(0, {1033, 1040})},
        {"TFORM_MAIN",
         pe::Form({it("BitBtn_Open-Caption", "Open", "Apri"), it("BitBtn_Save-Caption", "Save", "Salva"),
                   it("BitBtn_Net-Caption", "Net", "Rete"), it("BitBtn_Compare-Caption", "Compare", "Confronta"),
                   it("BitBtn_Option-Caption", "Options", "Opzioni"), it("BitBtn_Export-Caption", "Export", "Esporta"),
                   it("BitBtn_About-Caption", "About", "Info"),
                   it("RB_UB_TV-Caption", "TV User Bouquets", "Bouquet TV"),
                   it("RB_UB_RADIO-Caption", "Radio User Bouquets", "Bouquet radio"),
                   it("RB_PROV-Caption", "Providers", "Fornitori"),
                   it("LV_Serv-Columns<2>.Header.Caption", "Number", "Numero"),
                   it("LV_Serv-Columns<3>.Header.Caption", "Type", "Tipo"),
                   it("LV_Serv-Columns<4>.Header.Caption", "Service", "Servizio"),
                   it("LV_Serv-Columns<5>.Header.Caption", "Package", "Pacchetto"),
                   it("LV_Serv-Columns<6>.Header.Caption", "Synt Data", "Dati di sintonia"),
                   it("LV_TypeOfList-Columns<1>.Header.Caption", "Name", "Nome"),
                   it("LV_Details-Columns<2>.Header.Caption", "Name", "Nome"),
                   it("LV_Details-Columns<3>.Header.Caption", "Type", "Tipo")})},
        {"TFORM_XML",
         pe::Form({it("Form_Xml-Caption", "Chanforge - Satellite.xml", "Chanforge - Satelliti.xml"),
                   it("Tab_Sat-Caption", "Satellite", "Satelliti"), it("Tab_Ter-Caption", "Terrestrial", "Terrestri"),
                   it("LV_SatXML-Columns<1>.Header.Caption", "Satellite (Name & Position)", "Satellite (nome e posizione)"),
                   it("LV_SatXML-Columns<2>.Header.Caption", "Net  Scan", "Scansione rete"),
                   it("LV_SatDataXML-Columns<0>.Header.Caption", "Frequency", "Frequenza"),
                   it("LV_SatDataXML-Columns<1>.Header.Caption", "Polarity", "Polarità"),
                   it("LV_SatDataXML-Columns<2>.Header.Caption", "Sym Rate", "Symbol rate"),
                   it("CfHeaderPanel_tp-Caption", "Transponder", "Trasponditore"),
                   it("pop_sat_modify-Caption", "Edit", "Modifica"), it("pop_sat_insert-Caption", "Insert", "Inserisci"),
                   it("pop_sat_delete-Caption", "Delete ", "Elimina ")})},
        {"TFORM_OPTION",
         pe::Form({it("Form_Option-Caption", "Chanforge - Options", "Chanforge - Opzioni"),
                   it("Tab_Sheet_pro-Caption", "Profiles", "Profili"), it("Tab_Sheet_Var-Caption", "Various", "Varie")})},
    });
    const std::string path = "/tmp/show-options-" + std::to_string(QCoreApplication::applicationPid()) + ".lcf";
    pe::WriteFile(path, bytes);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    cf::UseDialogMessages();
    TAppForms forms;
    TForm_Main& main = forms.Main();
    main.setWindowState(Qt::WindowNoState);
    // Fixed bounds, with the maximized state cleared first, so every screenshot run shows the main
    // window at the same size and place.
    main.SetBounds(0, 0, 1270, 760);
    main.Show();
    if (argc > 1) {
        // The folder becomes the load directory, and its set is opened only when VerFile accepts
        // it; otherwise the main window shows no set.
        LoadedSet.TheLoadDir = argv[1];
        if (VerFile())
            OpenFile();
    }
    // With no second argument the Profiles page is shown; any word other than the Italian ones
    // also takes the else branch and shows page 0.
    const std::string what = argc > 2 ? argv[2] : "profiles";
    TForm_Option& o = forms.Option();
    std::string module;
    if (what == "italian" || what == "xml-italian") {
        module = WriteItalianModule();
        // ModulePath must be set before FormCreate so that the language list is built with the
        // module's language in it.
        o.ModulePath = module;
        o.FormCreate();
        const auto& items = o.CB_Languages->Items();
        // The box is set to the index of "Italian (Italy)" found in its items.
        o.CB_Languages->SetItemIndex(int(std::find(items.begin(), items.end(), "Italian (Italy)") - items.begin()));
        // Calls the change handler directly, as a user's pick would, so the translation reaches
        // the main window.
        o.CB_LanguagesChange();
        if (what == "xml-italian")
            QTimer::singleShot(300, [] {
                // Run from a timer so the editor opens only after app.exec has started and the
                // main window is on screen.
                Form_Xml->Edit({{LoadedSet.Satellites, LoadedSet.Terrestrials}, LoadedSet.EnigmaVersion});
            });
    } else {
        // "profiles-report" also writes "Settings type <index>" on every
        // change of that box, for combo_click_wm.sh.
        if (what == "profiles-report") {
            // The handler already set is kept and called after the print, so the window's own
            // reaction to the change still happens.
            auto previous = o.CB_Type->OnChange;
            o.CB_Type->OnChange = [&o, previous](QObject* sender) {
                std::printf("Settings type %d\n", o.CB_Type->ItemIndex());
                // Flushed at once so a script reading the pipe sees each line as it is printed.
                std::fflush(stdout);
                if (previous)
                    previous(sender);
            };
        }
        // ShowModal blocks in its own loop, so the page choice and focus are set by a second
        // timer, started before ShowModal, that fires while the dialog is already up.
        QTimer::singleShot(300, [&o, what] {
            QTimer::singleShot(200, [&o, what] {
                o.ShowPage(what == "various" ? 1 : 0);
                o.GV_Profiles->SetFocus();
            });
            o.ShowModal();
        });
    }
    const int result = app.exec();
    // The module file exists only in the Italian modes; it is removed after the last window
    // closes.
    if (!module.empty())
        std::remove(module.c_str());
    return result;
}
