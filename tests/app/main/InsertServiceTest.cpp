// Insert service (Ins on the service list) opens the new service's details:
// leaving them without saving takes the insert back whole, and no insert
// gives a reference (service id, transponder and type) another service has.

#include "app/lists/MainLists.h"
#include "app/main/Unit_Main.h"
#include "app/service_details/Unit_ChDetails.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"

#include "SmallSet.h"
#include "app/main/MainWindowFixture.h"
#include "controls_panels/DialogTestHelpers.h"
#include "controls_panels/SyntheticInput.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;
using namespace cf;

namespace {

class InsertService : public MainWindowFixture {
protected:
    void SetUp() override
    {
        OpenMainWindow();
        // Services 0001, 0002 and 0003, all of type 1, on the one transponder.
        cftest::WriteSmallSet(tmp / "set", {{1, "One"}, {1, "Two"}, {1, "Three"}});
        ASSERT_NO_FATAL_FAILURE(LoadSet(tmp / "set"));
    }

    // Ins on the service list; `inside` runs while the details dialog is up.
    void InsertWith(const std::function<void(TForm_ChDetails&)>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ActivateModal();
            TForm_ChDetails& d = *Form_ChDetails;
            ran = d.Modal();
            inside(d);
            if (d.Modal() && d.ModalResult() == mrNone) {
                ADD_FAILURE() << "the details were left open";
                d.SetModalResult(mrAbort);
            }
        });
        m->LV_Serv->SetFocus();
        Key(m->LV_Serv, Qt::Key_Insert);
        EXPECT_TRUE(ran) << "Ins opened the details";
    }

    int RowsNamed(const std::string& name)
    {
        int n = 0;
        for (int r = 0; r < m->LV_Serv->RowCount(); ++r)
            n += m->LV_Serv->Cells(ServColService, r) == name;
        return n;
    }
};

TEST_F(InsertService, LeavingTheDetailsTakesTheInsertBack)
{
    const ARR_ENIG_CH before = LoadedSet.Services;
    const std::int32_t counter = LoadedSet.ServiceCounter;
    const int rows = m->LV_Serv->RowCount();
    ASSERT_FALSE(LoadedSet.Modified);

    // Ins, Esc: nothing was changed, so nothing is asked.
    InsertWith([](TForm_ChDetails& d) {
        EXPECT_EQ(d.Tx_Ch_Name->Text(), "!! Chanforge channel");
        Key(QApplication::focusWidget(), Qt::Key_Escape, QString(QChar(27)));
    });
    EXPECT_TRUE(messages.Log().empty());
    EXPECT_EQ(LoadedSet.Services, before);
    EXPECT_EQ(LoadedSet.ServiceCounter, counter);
    EXPECT_EQ(m->LV_Serv->RowCount(), rows);
    EXPECT_EQ(RowsNamed("!! Chanforge channel"), 0);
    EXPECT_EQ(m->Tx_No_Of_Item->Text(), std::to_string(rows));
    EXPECT_FALSE(LoadedSet.Modified);

    // A name typed, then Exit and Yes to losing it: taken back as well.
    messages.Answer(mrYes);
    InsertWith([](TForm_ChDetails& d) {
        d.Tx_Ch_Name->SetText("Half made");
        Click(*d.CfButt_Exit);
    });
    ASSERT_EQ(messages.Log().size(), 1u);
    EXPECT_EQ(messages.Log()[0].Text, ChangesLostText);
    EXPECT_EQ(LoadedSet.Services, before);
    EXPECT_EQ(LoadedSet.ServiceCounter, counter);
    EXPECT_EQ(m->LV_Serv->RowCount(), rows);
    EXPECT_FALSE(LoadedSet.Modified);
}

TEST_F(InsertService, TwoInsertsNeverShareAReference)
{
    // The first new service takes 0000; the second finds 0000 to 0003
    // taken on the transponder and takes 0004.
    for (int i = 0; i < 2; ++i)
        InsertWith([](TForm_ChDetails& d) { Click(*d.CfButt_Save); });
    ASSERT_EQ(LoadedSet.Services.size(), 5u);
    EXPECT_EQ(LoadedSet.Services[3].Sid, "0000");
    EXPECT_EQ(LoadedSet.Services[4].Sid, "0004");
    EXPECT_EQ(LoadedSet.Services[3].Key, "000000C0000004410001" "1");
    EXPECT_EQ(LoadedSet.Services[4].Key, "000400C0000004410001" "1");
    EXPECT_EQ(RowsNamed("!! Chanforge channel"), 2);
    EXPECT_TRUE(LoadedSet.Modified);
    EXPECT_TRUE(messages.Log().empty());
}

} // namespace
