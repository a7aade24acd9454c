// What the service details show and ask, on a set read from a file: a name
// with DVB emphasis codes is shown as the lists show it (the codes kept for
// the file while the name is left alone), a cable transponder has no
// polarisation, and leaving the dialog asks only when something changed.

#include "app/lists/MainLists.h"
#include "app/main/Unit_Main.h"
#include "app/service_details/Unit_ChDetails.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfLabel.h"
#include "settings/Unit_lib.h"

#include "app/main/MainWindowFixture.h"
#include "controls_panels/DialogTestHelpers.h"
#include "controls_panels/SyntheticInput.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace cf;

namespace {

// "Das Erste" with its first word between the emphasis codes (C2 86, C2
// 87) on a satellite transponder, "Kabel Eins" on a cable one.
const std::string EmphasisName = "\xC2\x86" "Das\xC2\x87 Erste";

class DetailsShown : public MainWindowFixture {
protected:
    void SetUp() override
    {
        OpenMainWindow();
        const fs::path set = tmp / "set";
        fs::create_directories(set);
        std::ofstream(set / "lamedb", std::ios::binary)
            << "eDVB services /4/\ntransponders\n"
               "00c00000:0441:0001\n\ts 11778000:27500000:1:3:192:2:0\n/\n"
               "ffff0000:0085:0001\n\tc 346000:6900000:2:3:5:0\n/\n"
               "end\nservices\n"
               "0001:00c00000:0441:0001:1:0\n" << EmphasisName << "\np:ARD\n"
               "0002:ffff0000:0085:0001:1:0\nKabel Eins\np:Cable\n"
               "end\n";
        std::ofstream(set / "satellites.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<satellites>\n"
               "\t<sat name=\"Astra 1 (19.2E)\" flags=\"0\" position=\"192\">\n"
               "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" polarization=\"1\" fec_inner=\"3\" />\n"
               "\t</sat>\n</satellites>\n";
        ASSERT_NO_FATAL_FAILURE(LoadSet(set));
    }

    int RowOf(const std::string& name)
    {
        for (int r = 0; r < m->LV_Serv->RowCount(); ++r)
            if (m->LV_Serv->Cells(ServColService, r) == name)
                return r;
        ADD_FAILURE() << "no row " << name;
        return -1;
    }

    // Enter on the service's row; `inside` runs while its details are up.
    void Details(const std::string& name, const std::function<void(TForm_ChDetails&)>& inside)
    {
        m->SelectRowQuietly(*m->LV_Serv, RowOf(name));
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
        Key(m->LV_Serv, Qt::Key_Return, "\r");
        EXPECT_TRUE(ran);
    }
    static void Esc() { Key(QApplication::focusWidget(), Qt::Key_Escape, QString(QChar(27))); }
};

TEST_F(DetailsShown, EmphasisCodesAreHiddenAndKeptWhileTheNameIsLeftAlone)
{
    Details("Das Erste", [](TForm_ChDetails& d) {
        EXPECT_EQ(d.Tx_Ch_Name->Text(), "Das Erste");
        Click(*d.CfButt_Save);
    });
    EXPECT_EQ(LoadedSet.Services[0].Name, EmphasisName) << "the file keeps its codes";
    Details("Das Erste", [](TForm_ChDetails& d) {
        d.Tx_Ch_Name->SetText("Das Zweite");
        Click(*d.CfButt_Save);
    });
    EXPECT_EQ(LoadedSet.Services[0].Name, "Das Zweite");
    EXPECT_TRUE(messages.Log().empty());
}

TEST_F(DetailsShown, ACableTransponderHasNoPolarisation)
{
    // Frequency and symbol rate in MHz and kS/s, FEC 3 is 3/4.
    EXPECT_EQ(m->LV_Serv->Cells(ServColSynt, RowOf("Kabel Eins")), "346 6900 3/4");
    EXPECT_EQ(m->LV_Serv->Cells(ServColSynt, RowOf("Das Erste")), "11778V 27500 3/4");
    Details("Kabel Eins", [](TForm_ChDetails& d) {
        EXPECT_EQ(d.Label_Ch_Tp_Type->Caption(), "CABLE");
        EXPECT_EQ(d.Tx_Ch_Tp_Pol->Text(), "");
        EXPECT_EQ(d.GV_Tp_List->Cells(0, d.GV_Tp_List->SelectedRow()), "Cable 346000  6900000 3/4");
        Esc();
    });
    Details("Das Erste", [](TForm_ChDetails& d) {
        EXPECT_EQ(d.Tx_Ch_Tp_Pol->Text(), "V");
        EXPECT_EQ(d.GV_Tp_List->Cells(0, d.GV_Tp_List->SelectedRow()), "019.2E 11778000 V  27500000 3/4");
        Esc();
    });
}

TEST_F(DetailsShown, LeavingAsksOnlyWhenSomethingChanged)
{
    const ARR_ENIG_CH before = LoadedSet.Services;
    // Esc, and Exit after fields were visited and left as they were (the
    // id rewritten in capitals is the same id): nothing asked.
    Details("Kabel Eins", [](TForm_ChDetails&) { Esc(); });
    Details("Kabel Eins", [](TForm_ChDetails& d) {
        d.TX_Ch_Sid->SetText("2");
        d.TX_CH_PID_Vid->SetText("");
        Click(*d.CfButt_Exit);
    });
    EXPECT_TRUE(messages.Log().empty());
    // A change: asked; No keeps the dialog open, Yes leaves it.
    messages.Answer(mrNo);
    messages.Answer(mrYes);
    Details("Kabel Eins", [](TForm_ChDetails& d) {
        d.Tx_Ch_Name->SetText("Kabel Zwei");
        Esc();
        EXPECT_TRUE(d.Modal() && d.ModalResult() == mrNone) << "No keeps it open";
        Esc();
    });
    ASSERT_EQ(messages.Log().size(), 2u);
    EXPECT_EQ(messages.Log()[0].Text, ChangesLostText);
    EXPECT_EQ(LoadedSet.Services, before);
}

// Left without a save after a change (Esc, Exit, the close button, each
// agreeing to lose it), the set is exactly as it was, its mark of unsaved
// changes included. The dialog reads the set where it stands.
TEST_F(DetailsShown, LeftWithoutASaveTheSetIsAsItWas)
{
    const TLoadedSet before = LoadedSet;
    ASSERT_FALSE(before.Modified);
    struct Way {
        const char* name;
        std::function<void(TForm_ChDetails&)> leave;
    };
    const Way ways[] = {
        {"Esc", [](TForm_ChDetails&) { Esc(); }},
        {"Exit", [](TForm_ChDetails& d) { Click(*d.CfButt_Exit); }},
        {"close button", [](TForm_ChDetails& d) { d.close(); }},
    };
    for (const Way& way : ways) {
        messages.Clear();
        messages.Answer(mrYes); // all changes will be lost
        Details("Kabel Eins", [&](TForm_ChDetails& d) {
            EXPECT_EQ(d.Request().AllServices.data(), LoadedSet.Services.data()) << way.name;
            EXPECT_EQ(d.Request().AllTransponders.data(), LoadedSet.Transponders.data()) << way.name;
            d.Tx_Ch_Name->SetText("Kabel Zwei");
            d.TX_CH_Provider->SetText("Other");
            d.CB_Ch_ParLock->SetChecked(!d.CB_Ch_ParLock->Checked());
            way.leave(d);
            EXPECT_EQ(d.ModalResult(), mrCancel) << way.name;
        });
        EXPECT_TRUE(messages.ScriptDone()) << way.name;
        EXPECT_TRUE(LoadedSet == before) << way.name;
    }
}

} // namespace
