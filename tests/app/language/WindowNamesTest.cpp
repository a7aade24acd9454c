// Every window whose caption a language module words has the name the
// module's entries are keyed by, so choosing a language in the Options
// window translates its caption too.

#include "app/startup/AppForms.h"
#include "app/language/LcUnit.h"
#include "app/language/PeWriter.h"
#include "app/options/Unit_Option.h"
#include "app/folders/Unit_SelDir.h"
#include "controls/CfEdit.h"
#include "controls/CfNativeEdit.h"
#include "link/Unit_Network.h"

#include "common/OwnConfigTest.h"
#include "controls_panels/SyntheticInput.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace cf;

namespace {

// Each test writes its own language module and chooses a language in it; TearDown drops that
// language before the base fixture's own teardown.
class WindowNames : public cftest::OwnConfigTest {
protected:
    void TearDown() override
    {
        DropLanguage();
        OwnConfigTest::TearDown();
    }
};

TEST_F(WindowNames, ChosenLanguageWordsTheFolderAndNetworkCaptions)
{
    const std::string module = (tmp / "chanforge.lcf").string();
    // Header flags 1 with languages 1033 and 1040, in that order. Each form entry's texts follow
    // the same slot order, English first and Italian second, under keys of the form window name
    // plus "-Caption".
    pe::WriteFile(module,
                  pe::Module({
                      {"LCHEADER", pe::Header(1, {1033, 1040})},
                      {"TFORM_SELDIR", pe::Form({{"Form_SelDir-Caption",
                                                  {"Chanforge - Select Directory", "Chanforge - Scegli cartella"}}})},
                      {"TFORM_NETWORK", pe::Form({{"Form_Network-Caption", {"Chanforge - Network", "Chanforge - Rete"}}})},
                  }));
    TAppForms forms;
    TForm_Option& o = forms.Option();
    o.ModulePath = module;
    // FormCreate reads the module at ModulePath and lists the header's languages by their display
    // names.
    o.FormCreate();
    ASSERT_EQ(o.CB_Languages->Items(), (std::vector<std::string>{"English (United States)", "Italian (Italy)"}));
    ASSERT_EQ(o.CB_Languages->ItemIndex(), 0);
    EXPECT_EQ(Form_SelDir->Caption(), "Chanforge - Select Directory");
    EXPECT_EQ(Form_Network->Caption(), "Chanforge - Network");

    // The user picks Italian with the arrow key, and English again.
    o.Show();
    // One Down key moves the combo box from index 0 to index 1. The captions change at once, with
    // no confirming step in between.
    Key(o.CB_Languages->NativeEdit(), Qt::Key_Down);
    ASSERT_EQ(o.CB_Languages->Text(), "Italian (Italy)");
    EXPECT_EQ(Form_SelDir->Caption(), "Chanforge - Scegli cartella");
    EXPECT_EQ(Form_Network->Caption(), "Chanforge - Rete");
    Key(o.CB_Languages->NativeEdit(), Qt::Key_Up);
    ASSERT_EQ(o.CB_Languages->Text(), "English (United States)");
    EXPECT_EQ(Form_SelDir->Caption(), "Chanforge - Select Directory");
    EXPECT_EQ(Form_Network->Caption(), "Chanforge - Network");
    o.Close();
}

} // namespace
