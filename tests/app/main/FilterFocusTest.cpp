// The type and satellite filters changed with the arrow keys keep the
// keyboard: the list's refill disables them for its time, and the next key
// still goes to the filter the user was changing.

#include "app/startup/AppForms.h"
#include "app/lists/MainLists.h"
#include "app/main/Unit_Main.h"
#include "controls/CfEdit.h"
#include "settings/Unit_lib.h"

#include "SmallSet.h"
#include "common/TestData.h"
#include "controls_panels/SyntheticInput.h"
#include "app/main/MainWindowFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace cf;

namespace {

class FilterFocus : public MainWindowFixture {
protected:
    void SetUp() override
    {
        OpenMainWindow();
        const fs::path set = tmp / "set";
        cftest::WriteSmallSet(set, {{1, "Tv"}, {2, "Radio"}, {3, "Data"}});
        ASSERT_NO_FATAL_FAILURE(LoadSet(set));
    }
};

TEST_F(FilterFocus, ArrowKeysInAFilterKeepTheFocusThere)
{
    struct TCase {
        TCfComboBox* box;
        std::vector<std::pair<int, std::string>> keys; // key, the box's text after it
    };
    const std::vector<TCase> cases = {
        {m->CB_Type, {{Qt::Key_Down, "Television"}, {Qt::Key_Down, "Radio"}, {Qt::Key_Up, "Television"}}},
        {m->CB_Sat, {{Qt::Key_Down, "019.2E"}, {Qt::Key_Up, " All "}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.box->Name);
        c.box->SetFocus();
        QWidget* const keyboard = m->focusWidget();
        ASSERT_TRUE(keyboard == c.box || c.box->isAncestorOf(keyboard));
        for (const auto& [key, text] : c.keys) {
            Key(m->focusWidget(), key);
            EXPECT_EQ(c.box->Text(), text);
            EXPECT_EQ(m->focusWidget(), keyboard) << "after " << text;
        }
    }
    EXPECT_EQ(m->CB_Type->Text(), "Television");
    EXPECT_EQ(m->LV_Serv->RowCount(), 1) << "the television service";
}

} // namespace
