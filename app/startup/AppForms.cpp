/*
 * Creates every program window in a fixed order, records each in forms_, and connects them: the
 * main form's Dialogs callbacks and ModifyService open the other forms, and the folder network
 * host reports back to the main form and the debug form. The options form comes last; it is handed
 * the registry and the forms it translates before its FormCreate runs. The destructor frees the
 * forms one by one, clearing the global handles that point at them, and frees the main form last.
 */
#include "app/startup/AppForms.h"

#include "app/language/LcUnit.h"
#include "app/about/Unit_About.h"
#include "app/debug/MySQLLoginDialog.h"
#include "app/debug/MySQLScreenCursor.h"
#include "app/startup/Unit_Lib.h"
#include "app/debug/Unit_Debug.h"
#include "platform/Memo.h"
#include "app/service_details/Unit_ChDetails.h"
#include "app/transponders/Unit_Tp.h"
#include "app/compare/Unit_compare.h"
#include "app/xml_lists/Unit_Xml.h"
#include "app/main/Unit_Main.h"
#include "app/options/Unit_Option.h"
#include "app/folders/Unit_SelDir.h"
#include "controls/CfPanel.h"
#include "link/FolderNetworkHost.h"
#include "link/TransferFolder.h"
#include "link/Unit_Network.h"

using namespace cf;

// Global handles set in the constructor; the destructor sets them back to nullptr.
TForm_SelDir* Form_SelDir = nullptr;
TForm_Network* Form_Network = nullptr;

// host_ is made in the initializer list, before any form, because the network form is built on it.
TAppForms::TAppForms() : host_(std::make_unique<TFolderNetworkHost>())
{
    // The order of creation: the main window first (it becomes the main
    // form), compare and options (which translates all the others) last.
    main_ = std::make_unique<TForm_Main>();
    forms_.push_back(main_.get());
    selDir_ = std::make_unique<TForm_SelDir>();
    forms_.push_back(selDir_.get());
    Form_SelDir = selDir_.get();
    xml_ = std::make_unique<TForm_Xml>();
    forms_.push_back(xml_.get());
    debug_ = std::make_unique<TForm_Debug>();
    forms_.push_back(debug_.get());
    InstallMySQLLoginDialog();
    InstallMySQLScreenCursor();
    chDetails_ = std::make_unique<TForm_ChDetails>();
    forms_.push_back(chDetails_.get());
    network_ = std::make_unique<TForm_Network>(*host_);
    forms_.push_back(network_.get());
    Form_Network = network_.get();
    tp_ = std::make_unique<TForm_Tp>();
    forms_.push_back(tp_.get());
    about_ = std::make_unique<TForm_About>();
    forms_.push_back(about_.get());
    lib_ = std::make_unique<TForm_Lib>();
    forms_.push_back(lib_.get());
    compare_ = std::make_unique<TForm_Compare>();
    forms_.push_back(compare_.get());

    TForm_Main& m = *main_;
    // The callbacks capture the main form by reference and the collection through this; both stay
    // valid until the destructor, which frees the main form last.
    host_->OnRepaint = [&m] { m.Repaint(); };
    // A write passes the set through the transfer folder, which is gone
    // right after: the caption keeps naming where the set came from.
    host_->CaptionNow = [&m] { return m.Caption(); };
    host_->SetCaption = [&m](const std::string& caption) { m.SetCaption(caption); };
    // The link's log replaces the developer form's whole text.
    host_->OnDebugLog = [this](const std::string& log) { debug_->RE->SetText(log); };
    m.Dialogs.Debug = [this] { debug_->Show(); };
    m.Dialogs.SelDir = [this, &m](int tag) {
        selDir_->Tag = tag;
        // Tag 0 opens with no start folder; any other tag starts from the main form's current
        // SetFolder.
        selDir_->StartFolder = tag != 0 ? m.SetFolder : std::string();
        return selDir_->ShowModal() == mrOk;
    };
    m.Dialogs.Network = [this] {
        if (network_->ShowModal() != mrOk)
            return false;
        // On OK the transfer folder is opened; the caption and folder change only when that open
        // succeeded, and true is returned either way.
        OpenTransferFolder(*host_, network_->Link().TempDir);
        if (host_->LastOpenSucceeded) {
            main_->SetCaption(ReceiverCaption(network_->Link().Profile()));
            main_->SetFolder.clear(); // the set has no folder of its own now
        }
        return true;
    };
    m.Dialogs.About = [this] { about_->ShowModal(); };
    m.Dialogs.Tp = [this](TTpEditRequest request) { return tp_->Edit(std::move(request)); };
    m.Dialogs.Compare = [this] { compare_->ShowModal(); };
    m.Dialogs.Xml = [this](TXmlListsRequest request) { return xml_->Edit(std::move(request)); };
    // The compare form's folder choice always uses tag 0, so it starts with no folder.
    compare_->SelDir = [this] {
        selDir_->Tag = 0;
        return selDir_->ShowModal() == mrOk;
    };
    compare_->Link = [this] { return &network_->Link(); };
    compare_->OnSetChanged = [&m] {
        m.FillSat();
        m.FillChannel();
        m.ShowEntriesAgain();
    };
    // The main form builds the request and applies the saved service; the result says whether
    // anything was saved, and nothing changes when the dialog was left.
    m.ModifyService = [this, &m](std::int32_t index) {
        const std::optional<TY_ENIG_CH> saved = chDetails_->Edit(m.ServiceDetailsRequest(index));
        if (saved)
            m.ApplyServiceDetails(index, *saved);
        return saved.has_value();
    };

    // Last, as its creation applies the stored language to all the others.
    option_ = std::make_unique<TForm_Option>();
    forms_.push_back(option_.get());
    Form_Option = option_.get();
    TForm_Option& o = *option_;
    o.Registry = &m.Registry;
    o.TranslatedForms = {about_.get(), main_.get(), network_.get(), selDir_.get(), chDetails_.get(),
                         tp_.get(), compare_.get(), xml_.get(), debug_.get()};
    o.OnOptionsSaved = [&m] { m.SetGrid(); };
    o.SetVersionText = [&m](const std::string& name) { m.Panel_Version->SetCaption(name); };
    m.Dialogs.Option = [this] { option_->ShowModal(); };
    // FormCreate runs only once the registry and the forms to translate are set.
    o.FormCreate();
}

TAppForms::~TAppForms()
{
    compare_.reset();
    Form_Compare = nullptr;
    // The module is released and message texts are the built-in ones again.
    DropLanguage();
    option_.reset();
    Form_Option = nullptr;
    // Form_Lib is not cleared here; the form's own destructor clears it while it still names that
    // form.
    lib_.reset();
    about_.reset();
    Form_About = nullptr;
    tp_.reset();
    Form_Tp = nullptr;
    network_.reset();
    Form_Network = nullptr;
    debug_.reset();
    chDetails_.reset();
    Form_ChDetails = nullptr;
    xml_.reset();
    Form_Xml = nullptr;
    selDir_.reset();
    Form_SelDir = nullptr;
    // The main form goes last, after every form its callbacks reach.
    main_.reset();
}
