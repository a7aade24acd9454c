/*
 * Builds the Options window in code and moves values between its fields and the in-memory session
 * and options. The constructor lays out both pages and binds the events. FormCreate fills the
 * language list and applies the stored language. FormShow, through DoShow, reloads the option
 * boxes and the profile grid each time the window opens. Picking a grid row copies that profile
 * into the edits; Save stores the page on view, while New, Delete and Default change the profiles
 * or the default one and rebuild the grid. All storing goes through the OptionProfiles routines,
 * and nothing is stored while Registry is null.
 */
#include "app/options/Unit_Option.h"

#include "app/options/Configuration.h"
#include "app/language/LcUnit.h"
#include "app/language/LcidNames.h"
#include "app/options/OptionProfiles.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfLabel.h"
#include "controls/CfNotebook.h"
#include "controls/CfPageControl.h"
#include "controls/MessageService.h"
#include "grid/CfGrid.h"
#include "platform/Registry.h"
#include "settings/MessageTexts.h"
#include "settings/NameTables.h"
#include "settings/Unit_lib.h"

#include <algorithm>

using namespace cf;

TForm_Option* Form_Option = nullptr;

namespace {

// Layout in pixels: the page control starts PageTop down and is TabStripHeight + PageHeight = 362
// high, so it ends 370 down.
constexpr int PageTop = 8;
constexpr int TabStripHeight = 26;
constexpr int PageWidth = 544;
constexpr int PageHeight = 336;
constexpr TColor DefaultProfileColour = 255; // red


// The four helpers differ only in control and height: labels 16, moved 3 below `top`, edits 22,
// check boxes 20 and buttons 26. All but labels join the tab order.
TCfLabel* AddLabel(QWidget* parent, const char* name, const char* caption, int left, int top, int width)
{
    auto* l = new TCfLabel(parent);
    l->Name = name;
    l->SetCaption(caption);
    l->SetBounds(left, top + 3, width, 16);
    return l;
}

TCfEdit* AddEdit(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* e = new TCfEdit(parent);
    e->Name = name;
    e->SetBounds(left, top, width, 22);
    e->SetTabStop(true);
    return e;
}

TCfCheckBox* AddCheck(QWidget* parent, const char* name, const char* caption, int left, int top, int width)
{
    auto* c = new TCfCheckBox(parent);
    c->Name = name;
    c->SetCaption(caption);
    c->SetBounds(left, top, width, 20);
    c->SetTabStop(true);
    return c;
}

TCfButton* AddButton(QWidget* parent, const char* name, const char* caption, int left, int top, int width)
{
    auto* b = new TCfButton(parent);
    b->Name = name;
    b->SetCaption(caption);
    b->SetBounds(left, top, width, 26);
    b->SetTabStop(true);
    return b;
}

} // namespace

TForm_Option::TForm_Option(QWidget* owner) : TForm(owner)
{
    Name = "Form_Option";
    SetBorderStyle(TFormBorderStyle::bsDialog);
    SetCaption("Chanforge - Options");
    Position = TPosition::poScreenCenter;
    // The client area is 544 + 16 = 560 wide and 8 + 26 + 336 + 46 = 416 high, which leaves 46
    // below the pages for the button row.
    SetClientSize(PageWidth + 16, PageTop + TabStripHeight + PageHeight + 46);
    // A fixed border: the window manager offers no resizing and no maximise.
    setFixedSize(width(), height());
    ModulePath = LanguageModulePath();

    PageControl_Opt = new TCfPageControl(this);
    PageControl_Opt->Name = "PageControl_Opt";
    PageControl_Opt->SetBounds(8, PageTop, PageWidth, PageHeight + TabStripHeight);
    PageControl_Opt->SetTabStop(true);
    // Both pages belong to the window for good: no close button beside the
    // tabs (a closed page would be gone the next time Options opens).
    PageControl_Opt->SetOptions(PageControl_Opt->Options() & ~pgCloseButton);
    Tab_Sheet_pro = new TCfTabSheet(PageControl_Opt);
    Tab_Sheet_pro->Name = "Tab_Sheet_pro";
    Tab_Sheet_pro->SetCaption("Profiles");
    Tab_Sheet_Var = new TCfTabSheet(PageControl_Opt);
    Tab_Sheet_Var->Name = "Tab_Sheet_Var";
    Tab_Sheet_Var->SetCaption("Various");
    // These handlers use BitBtn_Save, which is made only further down; ShowPage(0) runs once it
    // exists.
    Tab_Sheet_pro->OnShow = [this](TCfTabSheet*) { TabSheet_ProShow(); };
    Tab_Sheet_Var->OnShow = [this](TCfTabSheet*) { TabSheet_VarShow(); };
    BuildProfilesPage();
    BuildVariousPage();

    // The buttons sit 10 below the pages, at 380. Exit spans 470..552 and so ends at the pages'
    // right edge (8 + 544); Save spans 292..462, 8 left of Exit.
    const int bottom = PageTop + TabStripHeight + PageHeight + 10;
    BitBtn_Save = AddButton(this, "BitBtn_Save", rs::SaveProfileCaption.Text, PageWidth + 8 - 260, bottom, 170);
    BitBtn_Exit = AddButton(this, "BitBtn_Exit", "Exit", PageWidth + 8 - 82, bottom, 82);
    BitBtn_Exit->ModalResult = mrCancel;
    BitBtn_Exit->Cancel = true;
    BitBtn_Save->OnClick = [this](TControl*) { BitBtn_SaveClick(); };
    ShowPage(0);
}

TForm_Option::~TForm_Option()
{
    // The grid outlives this part of the form and may still paint while the
    // window is taken down: its row colours must no longer ask the form.
    if (GV_Profiles)
        GV_Profiles->OnCellFormating = nullptr;
}

void TForm_Option::BuildProfilesPage()
{
    QWidget* p = Tab_Sheet_pro;
    GV_Profiles = new TCfGrid(p);
    GV_Profiles->Name = "GV_Profiles";
    // Rows are picked whole and cannot be edited in place; a profile's name changes only through
    // Save.
    GV_Profiles->SetOptions(goHeader | goSelectFullRow);
    GV_Profiles->SetReadOnly(true);
    GV_Profiles->SetAppearanceOptions(GV_Profiles->AppearanceOptions() & ~aoHideSelection);
    GV_Profiles->SetRowSize(18);
    GV_Profiles->SetTabStop(true);
    GV_Profiles->SetBounds(8, 8, 200, 280);
    auto* column = GV_Profiles->Columns().Add<TCfTextColumn>();
    column->Header().SetCaption("Profiles");
    column->SetWidth(194);
    // Picking a row loads that profile into the edits; the formatting handler only recolours the
    // default profile's text.
    GV_Profiles->OnSelectCell = [this](QObject*, int, int row) { GV_ProfilesSelectCell(row); };
    GV_Profiles->OnCellFormating = [this](QObject*, int, int row, TColor& text, TFontStyles&, TCellState) {
        GV_ProfilesCellFormating(row, text);
    };
    CfBu_Profile_new = AddButton(p, "CfBu_Profile_new", "New", 8, 296, 64);
    CfBu_Profile_del = AddButton(p, "CfBu_Profile_del", "Delete", 76, 296, 64);
    CfBu_profile_def = AddButton(p, "CfBu_profile_def", "Default", 144, 296, 64);
    CfBu_Profile_new->OnClick = [this](TControl*) { CfBu_Profile_newClick(); };
    CfBu_Profile_del->OnClick = [this](TControl*) { CfBu_Profile_delClick(); };
    CfBu_profile_def->OnClick = [this](TControl*) { CfBu_profile_defClick(); };

    // Each `row` call puts a label at y and moves y 18 down to where its field goes, and each
    // field step adds 26. Traced: Label_Name is at 6, TX_Name at 24, Label_Type at 50 and CB_Type
    // at 68.
    const int labelLeft = 220, fieldLeft = 220, width = 310;
    int y = 6;
    auto row = [&](const char* labelName, const char* caption) {
        ProfileLabels.push_back(AddLabel(p, labelName, caption, labelLeft, y, width));
        y += 18;
    };
    row("Label_Name", "Profile name");
    TX_Name = AddEdit(p, "TX_Name", fieldLeft, y, width);
    y += 26;
    row("Label_Type", "Settings type");
    CB_Type = new TCfComboBox(p);
    CB_Type->Name = "CB_Type";
    CB_Type->SetStyle(TDropDownStyle::dsDropDownList);
    // Item i stands for profile type i + 1, and GV_ProfilesSelectCell and SaveProfilePage convert
    // each way.
    CB_Type->SetItems({"Enigma 1", "Enigma 2.3", "Enigma 2.4", "Enigma 1 QB-One"});
    CB_Type->SetBounds(fieldLeft, y, 150, 22);
    CB_Type->SetTabStop(true);
    // The address label goes beside the type label (68 - 18 = 50) rather than through `row`, so y
    // is not moved twice.
    ProfileLabels.push_back(AddLabel(p, "Label_Ip", "Receiver Address", fieldLeft + 160, y - 18, 150));
    Tx_Ip = AddEdit(p, "Tx_Ip", fieldLeft + 160, y, 150);
    y += 26;
    ProfileLabels.push_back(AddLabel(p, "Label_UserName", "User Name", fieldLeft, y, 150));
    ProfileLabels.push_back(AddLabel(p, "Label_Password", "Password", fieldLeft + 160, y, 150));
    y += 18;
    Tx_UserName = AddEdit(p, "Tx_UserName", fieldLeft, y, 150);
    Tx_Password = AddEdit(p, "Tx_Password", fieldLeft + 160, y, 150);
    // The receiver's password is not for whoever looks at the screen; the
    // edit still holds (and the profile stores) the letters as typed.
    Tx_Password->SetPasswordChar(U'*');
    y += 26;
    ProfileLabels.push_back(AddLabel(p, "Label_Http_Port", "Http port", fieldLeft, y, 100));
    ProfileLabels.push_back(AddLabel(p, "Label_Ftp_Port", "Ftp port", fieldLeft + 110, y, 100));
    y += 18;
    TX_Http_Port = AddEdit(p, "TX_Http_Port", fieldLeft, y, 100);
    Tx_Ftp_Port = AddEdit(p, "Tx_Ftp_Port", fieldLeft + 110, y, 100);
    // The passive box ends at 220 + 216 + 98 = 534, inside the 544-wide page, and sits one pixel
    // below the port edits.
    rb_passive = AddCheck(p, "rb_passive", "Passive Mode       ", fieldLeft + 216, y + 1, 98);
    y += 30;
    row("Label_Remote_ser", "Services, bouquets  and user bouquets directory");
    TX_Remote_ser = AddEdit(p, "TX_Remote_ser", fieldLeft, y, width);
    y += 26;
    row("Label_Remote_Xml", "Xml directory");
    TX_Remote_Xml = AddEdit(p, "TX_Remote_Xml", fieldLeft, y, width);
}

void TForm_Option::BuildVariousPage()
{
    QWidget* p = Tab_Sheet_Var;
    // The five boxes are 28 apart, at 12, 40, 68, 96 and 124. That leaves y at 152, and the
    // language row goes 8 lower, at 160.
    int y = 12;
    auto check = [&](TCfCheckBox*& box, const char* name, const char* caption) {
        box = AddCheck(p, name, caption, 16, y, 300);
        y += 28;
    };
    check(CB_RememberWind, "CB_RememberWind", "Remember windows dimension");
    check(CB_ShowSplash, "CB_ShowSplash", "Show splash screen");
    check(CB_DecFormat, "CB_DecFormat", "Show Pid/Id in decimal format");
    check(CB_ShowGrid, "CB_ShowGrid", "Show grid lines");
    check(CB_ReadNew, "CB_ReadNew", "Always read new channel from receiver");
    y += 8;
    Label_Language = AddLabel(p, "Label_Language", "Language", 16, y, 120);
    CB_Languages = new TCfComboBox(p);
    CB_Languages->Name = "CB_Languages";
    CB_Languages->SetStyle(TDropDownStyle::dsDropDownList);
    CB_Languages->SetBounds(136, y, 260, 22);
    CB_Languages->SetTabStop(true);
    CB_Languages->OnChange = [this](QObject*) { CB_LanguagesChange(); };
}

int TForm_Option::ActivePageIndex() const
{
    return PageControl_Opt->ActivePageIndex();
}

void TForm_Option::ShowPage(int index)
{
    // Showing the page already shown raises no show event: the save
    // button's caption is set here for that case too.
    PageControl_Opt->SetActivePageIndex(index);
    // Index 1 is the Various page; any other index counts as Profiles.
    if (ActivePageIndex() == 1)
        TabSheet_VarShow();
    else
        TabSheet_ProShow();
}

void TForm_Option::TabSheet_ProShow()
{
    BitBtn_Save->SetCaption(LoadRs(rs::SaveProfileCaption));
}

void TForm_Option::TabSheet_VarShow()
{
    BitBtn_Save->SetCaption(LoadRs(rs::SaveOptionsCaption));
}

void TForm_Option::FormCreate()
{
    // Code chooses the items here; the change event runs once, on purpose, below.
    const auto onChange = std::move(CB_Languages->OnChange);
    CB_Languages->OnChange = nullptr;
    CB_Languages->Items().clear();
    LanguageIds.clear();
    // The callback adds an item and its LCID together, so item i always has LanguageIds[i];
    // CB_LanguagesChange relies on that pairing.
    const int result = LoadLanguage(ModulePath, 1033, [this](int lcid) {
        CB_Languages->Items().push_back(LcidName(lcid));
        LanguageIds.push_back(lcid);
        return 1;
    });
    if (result == 1) {
        const auto english = std::find(LanguageIds.begin(), LanguageIds.end(), 1033);
        CB_Languages->SetItemIndex(int(english - LanguageIds.begin()));
    }
    TranslateForm(*this);
    const auto& items = CB_Languages->Items();
    // LanguageName is matched against the item texts after TranslateForm. An empty name, or one
    // not in the list, leaves the choice as it is and raises no change.
    const auto stored = std::find(items.begin(), items.end(), LanguageName);
    const bool chosen = !LanguageName.empty() && stored != items.end();
    if (chosen)
        CB_Languages->SetItemIndex(int(stored - items.begin()));
    // The handler is back before the single call below, so a listed stored language is loaded and
    // every window translated once.
    CB_Languages->OnChange = onChange;
    if (chosen)
        CB_LanguagesChange();
    ShowPage(0);
}

void TForm_Option::FormShow()
{
    // This runs on each showing: the boxes are set from the in-memory options, so changes left
    // unsaved last time are dropped.
    CB_RememberWind->SetChecked(RememberW);
    CB_ShowSplash->SetChecked(ShowSplash);
    CB_DecFormat->SetChecked(Dec_Format);
    CB_ShowGrid->SetChecked(ShowGrid);
    CB_ReadNew->SetChecked(Session.ReadNew);
    FillProfiles();
}

void TForm_Option::FillProfiles()
{
    // The grid gets one row per profile in list order, so row i is Session.Profiles[i] throughout
    // this window.
    GV_Profiles->BeginUpdate();
    GV_Profiles->ClearRows();
    GV_Profiles->AddRows(static_cast<int>(Session.Profiles.size()));
    for (std::size_t i = 0; i < Session.Profiles.size(); ++i)
        GV_Profiles->CellStore().GetCell(0, static_cast<int>(i)).SetAsString(Session.Profiles[i].Name);
    GV_Profiles->EndUpdate();
    // The default profile is selected and loaded into the edits. When SelectedProfile is outside
    // the list, nothing is selected here and the edits keep their text.
    if (Session.SelectedProfile >= 0 && Session.SelectedProfile < static_cast<int>(Session.Profiles.size())) {
        GV_Profiles->ScrollToRow(Session.SelectedProfile);
        GV_Profiles->SetSelectedRow(Session.SelectedProfile);
        GV_ProfilesSelectCell(Session.SelectedProfile);
    }
    GV_Profiles->Invalidate();
}

void TForm_Option::GV_ProfilesCellFormating(int row, TColor& text)
{
    // Only the default profile's row changes, and only its text colour.
    if (row == Session.SelectedProfile)
        text = DefaultProfileColour;
}

void TForm_Option::GV_ProfilesSelectCell(int row)
{
    if (row < 0 || row >= static_cast<int>(Session.Profiles.size()))
        return;
    const TY_PROFILES& p = Session.Profiles[static_cast<std::size_t>(row)];
    TX_Name->SetText(p.Name);
    CB_Type->SetItemIndex(p.Type - 1);
    Tx_Ip->SetText(p.Address);
    Tx_UserName->SetText(p.User);
    Tx_Password->SetText(p.Password);
    TX_Http_Port->SetText(std::to_string(p.HttpPort));
    Tx_Ftp_Port->SetText(std::to_string(p.FtpPort));
    rb_passive->SetChecked(p.Passive);
    TX_Remote_ser->SetText(p.PRO_Sdir);
    TX_Remote_Xml->SetText(p.PRO_Xdir);
}

bool TForm_Option::OpenKey()
{
    // This is false with no Registry or when the configuration key does not open; callers then
    // store nothing.
    return Registry && Registry->OpenKey(ConfigurationKey, false);
}

void TForm_Option::BitBtn_SaveClick()
{
    // What Save stores follows the page on view, as its caption does; the other page's fields stay
    // unsaved.
    if (ActivePageIndex() == 1)
        SaveVariousPage();
    else
        SaveProfilePage();
}

void TForm_Option::SaveVariousPage()
{
    if (!OpenKey())
        return;
    TOptionValues v;
    v.RememberW = CB_RememberWind->Checked();
    v.ShowSplash = CB_ShowSplash->Checked();
    v.Dec_Format = CB_DecFormat->Checked();
    v.ShowGrid = CB_ShowGrid->Checked();
    v.ReadNew = CB_ReadNew->Checked();
    // The language is stored by its shown name, which is the text FormCreate compares LanguageName
    // with.
    v.Languages = CB_Languages->Text();
    StoreOptions(*Registry, v);
    if (OnOptionsSaved)
        OnOptionsSaved();
}

void TForm_Option::SaveProfilePage()
{
    // The row saved is the selected grid row, which need not be the default profile.
    const int row = GV_Profiles->SelectedRow();
    if (row < 0 || row >= static_cast<int>(Session.Profiles.size()))
        return;
    // Both ports are checked before anything is stored.
    const auto http = ParsePort(TX_Http_Port->Text());
    const auto ftp = ParsePort(Tx_Ftp_Port->Text());
    if (!http || !ftp) {
        // The message names the first bad port, Http before Ftp. Http "80" with Ftp "x" reports
        // "x" and focuses the Ftp edit; when both are bad only Http is reported.
        Messages().ShowError(LoadRs(rs::PortNotNumber) + (http ? Tx_Ftp_Port : TX_Http_Port)->Text());
        (http ? Tx_Ftp_Port : TX_Http_Port)->SetFocus();
        return;
    }
    if (!OpenKey())
        return;
    TY_PROFILES p;
    p.Name = TX_Name->Text();
    // Item i becomes type i + 1, so with no item chosen (-1) the type is 0.
    p.Type = CB_Type->ItemIndex() + 1;
    p.Address = Tx_Ip->Text();
    p.User = Tx_UserName->Text();
    p.Password = Tx_Password->Text();
    p.HttpPort = *http;
    p.FtpPort = *ftp;
    p.Passive = rb_passive->Checked();
    p.PRO_Sdir = TX_Remote_ser->Text();
    p.PRO_Xdir = TX_Remote_Xml->Text();
    // On success only the row's name is refreshed, so the selection and the edits stay as they
    // are.
    if (StoreProfile(*Registry, row, p)) {
        GV_Profiles->CellStore().GetCell(0, row).SetAsString(p.Name);
        GV_Profiles->Invalidate();
    }
}

void TForm_Option::CfBu_Profile_newClick()
{
    if (!Registry)
        return;
    // The new profile comes last. FillProfiles moves the selection back to the default profile, so
    // the new row is selected again below and its defaults shown.
    const int index = AddProfile(*Registry);
    FillProfiles();
    GV_Profiles->ScrollToRow(index);
    GV_Profiles->SetSelectedRow(index);
    GV_ProfilesSelectCell(index);
}

void TForm_Option::CfBu_Profile_delClick()
{
    const int row = GV_Profiles->SelectedRow();
    if (row < 0)
        return;
    // The test goes by ProfileNumber(row), not the row, and comes before the Registry test, so the
    // refusal shows even without a key.
    if (ProfileNumber(row) < BuiltInProfileCount) {
        Messages().ShowError(LoadRs(rs::DefaultProfileNotDeleted));
        return;
    }
    if (!Registry)
        return;
    // The grid is rebuilt only on Deleted; BuiltIn and NoSuchProfile leave it as it was.
    if (DeleteProfile(*Registry, row) == TDeleteProfile::Deleted)
        FillProfiles();
}

void TForm_Option::CfBu_profile_defClick()
{
    const int row = GV_Profiles->SelectedRow();
    if (row < 0 || row >= static_cast<int>(Session.Profiles.size()))
        return;
    // Only the in-memory default changes here. It reaches the configuration with the next profile
    // save or delete, both of which store SelectedProfile.
    Session.SelectedProfile = row;
    FillProfiles();
}

void TForm_Option::CB_LanguagesChange()
{
    const int index = CB_Languages->ItemIndex();
    // The index reads LanguageIds in step with the items; with nothing chosen (-1) no language is
    // loaded.
    if (index < 0 || index >= static_cast<int>(LanguageIds.size()))
        return;
    LoadLanguage(ModulePath, LanguageIds[static_cast<std::size_t>(index)]);
    TranslateForm(*this);
    ShowPage(ActivePageIndex()); // the save button's caption follows the page again
    // Other windows follow in TranslatedForms order, and null entries are skipped.
    for (TForm* form : TranslatedForms)
        if (form)
            TranslateForm(*form);
    // Every version keeps its own name, the Qbox-One one included; before a
    // set is loaded there is no version to name.
    if (SetVersionText) {
        // "NONE" is shown when no set folder is loaded or the version has no name.
        const std::string name = LoadedSet.FolderLoaded ? VersionName(LoadedSet.EnigmaVersion) : std::string();
        SetVersionText(name.empty() ? "NONE" : name);
    }
    Repaint();
}
