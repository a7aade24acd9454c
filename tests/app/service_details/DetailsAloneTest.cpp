// The service details dialog on its own, with no main window and no loaded
// set: it is given a small set as a value, driven with clicks and keys, and
// gives back the service as edited (or nothing when it was left).

#include "app/UserInput.h"
#include "app/dialog_parts/DialogBuild.h"
#include "app/service_details/ServiceDetails.h"
#include "app/service_details/Unit_ChDetails.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfLabel.h"
#include "controls/CfPanel.h"
#include "controls/ScriptedMessages.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace cf;

namespace {

TY_ENIG_TP Satellite(const char* ns, const char* tsid, const char* onid, const char* position, const char* frequency)
{
    TY_ENIG_TP tp;
    tp.Namespace = ns;
    tp.Tsid = tsid;
    tp.Onid = onid;
    tp.Key = std::string(ns) + tsid + onid;
    tp.Kind = "S";
    tp.Position = position;
    tp.Frequency = frequency;
    tp.SymbolRate = "27500000";
    tp.Polarisation = "1";
    tp.Fec = "3";
    return tp;
}

TY_ENIG_CH Service(std::int32_t number, const char* sid, std::int32_t tp, std::int32_t type, const char* name,
                   const ARR_ENIG_TP& tps)
{
    TY_ENIG_CH s;
    s.Number = number;
    s.Sid = sid;
    s.TpIndex = tp;
    s.ServiceType = type;
    s.Name = name;
    s.Provider = "ARD";
    s.Key = std::string(sid) + tps[static_cast<std::size_t>(tp)].Key.str() + std::to_string(type);
    return s;
}

class DetailsAlone : public ::testing::Test, public cftest::UserInput {
protected:
    TScriptedMessages messages;
    TMessageServiceScope scope{messages};
    // The set the dialog reads while it is open.
    ARR_ENIG_TP tps;
    ARR_ENIG_CH services;
    TServiceDetailsRequest request;

    void SetUp() override
    {
        messages.Unscripted = TScriptedMessages::TUnscripted::Fail;
        tps = {Satellite("00C00000", "0441", "0001", "019.2E", "11778000"),
               Satellite("00820000", "0003", "00FF", "013.0E", "10992000")};
        services = {Service(201, "0001", 0, 1, "One", tps), Service(202, "0002", 1, 1, "Two", tps),
                    Service(203, "0003", 0, 2, "Three", tps)};
        request.AllTransponders = tps;
        request.AllServices = services;
    }
    void TearDown() override { messages.Unscripted = TScriptedMessages::TUnscripted::PressEnter; }

    // Builds the dialog alone, gives it the request and runs `inside` while
    // it is up; answers what it gave back.
    std::optional<TY_ENIG_CH> EditWith(const std::function<void(TForm_ChDetails&)>& inside)
    {
        TForm_ChDetails d;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ActivateModal();
            ran = d.Modal();
            inside(d);
            if (d.Modal() && d.ModalResult() == mrNone) {
                ADD_FAILURE() << "the details were left open";
                d.SetModalResult(mrAbort);
            }
        });
        std::optional<TY_ENIG_CH> saved = d.Edit(request);
        EXPECT_TRUE(ran);
        return saved;
    }
    // A click on a check box's box (its caption does not toggle it).
    static void ClickBox(TCfCheckBox& box)
    {
        const TRect r = box.BoxRect();
        const TPoint o = box.ClientOffset();
        ClickAt(box, QPoint((r.Left + r.Right) / 2 + o.X, (r.Top + r.Bottom) / 2 + o.Y));
    }
    static int TpRow(TForm_ChDetails& d, std::int32_t tp) { return dlg::FindRow(*d.GV_Tp_List, 1, std::to_string(tp)); }
};

TEST_F(DetailsAlone, GivesBackTheServiceItWasGivenAsEdited)
{
    struct Case {
        std::int32_t index;
        TLockList lockList;
        const char* name;   // typed over the name
        const char* sid;    // typed over the SID (hexadecimal)
        std::int32_t tp;    // transponder clicked in the list
        // What comes back.
        const char* savedSid;
        const char* savedKey; // SID + the transponder's namespace, TSID and ONID + type
        bool black, white;
    };
    const Case cases[] = {
        {0, TLockList::Black, "Renamed", "abc", 1, "0ABC", "0ABC00820000000300FF1", true, false},
        {1, TLockList::White, "Two", "0002", 0, "0002", "000200C0000004410001" "1", false, true},
        {2, TLockList::Black, "Three", "1f", 1, "001F", "001F00820000000300FF2", true, false},
    };
    for (const Case& c : cases) {
        const TY_ENIG_CH given = request.AllServices[static_cast<std::size_t>(c.index)];
        request.Index = c.index;
        request.LockList = c.lockList;
        const std::optional<TY_ENIG_CH> saved = EditWith([&](TForm_ChDetails& d) {
            EXPECT_EQ(d.Tx_Ch_Name->Text(), given.Name.str());
            EXPECT_EQ(d.Label_ChNo->Caption(), std::to_string(given.Number));
            EXPECT_EQ(d.Panel_BlackList->Visible(), c.lockList == TLockList::Black);
            EXPECT_EQ(d.Panel_Whitelist->Visible(), c.lockList == TLockList::White);
            TypeInto(*d.Tx_Ch_Name, c.name);
            TypeInto(*d.TX_Ch_Sid, c.sid);
            ClickRow(*d.GV_Tp_List, TpRow(d, c.tp));
            EXPECT_EQ(d.Tx_Ch_Tp_Sat->Text(), request.AllTransponders[static_cast<std::size_t>(c.tp)].Position.str());
            ClickBox(c.lockList == TLockList::Black ? *d.CB_Ch_ParLock : *d.CB_Ch_Allo);
            Click(*d.CfButt_Save);
        });
        ASSERT_TRUE(saved) << c.name;
        EXPECT_TRUE(messages.Log().empty()) << c.name;
        EXPECT_EQ(saved->Number, given.Number);
        EXPECT_EQ(saved->Name.str(), c.name);
        EXPECT_EQ(saved->Sid.str(), c.savedSid);
        EXPECT_EQ(saved->TpIndex, c.tp);
        EXPECT_EQ(saved->Key.str(), c.savedKey);
        EXPECT_EQ(saved->Provider.str(), "ARD");
        EXPECT_EQ(saved->Black == 1, c.black) << c.name;
        EXPECT_EQ(saved->White == 1, c.white) << c.name;
    }
}

// A SID, transponder and type another service of the set has are refused
// with the other service named; the dialog stays open, and when it is then
// left (agreeing to lose the change) nothing comes back.
TEST_F(DetailsAlone, TheReferenceOfAnotherServiceInTheGivenSetIsRefused)
{
    request.Index = 2; // "Three", type 2: typed to 1 it would be "Two"
    const std::optional<TY_ENIG_CH> saved = EditWith([&](TForm_ChDetails& d) {
        TypeInto(*d.Tx_Ch_Type, "1");
        TypeInto(*d.TX_Ch_Sid, "2");
        ClickRow(*d.GV_Tp_List, TpRow(d, 1));
        messages.PressEnter();
        Click(*d.CfButt_Save);
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(Focused(), d.TX_Ch_Sid->NativeEdit());
        messages.Answer(mrYes); // all changes will be lost
        Click(*d.CfButt_Exit);
    });
    EXPECT_FALSE(saved);
    ASSERT_EQ(messages.Log().size(), 2u);
    EXPECT_EQ(messages.Log()[0].Text, "The service Two (number 202) has this Service Id, transponder and type already : "
                                      "the receiver could not tell the two apart");
    EXPECT_EQ(messages.Log()[1].Text, ChangesLostText);
}

} // namespace
