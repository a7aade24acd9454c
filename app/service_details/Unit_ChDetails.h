#pragma once

// The service details dialog: edits the one service it is given, moves it
// to another of the transponders it is given, shows where it is used, and
// gives back the service as saved; the caller stores it. Nothing is given
// back unless Save was pressed, and Save closes the dialog only when every
// field is sound.

#include "app/service_details/ServiceDetails.h"
#include "grid/CfGrid.h"
#include "platform/Forms.h"
#include "settings/Model.h"

#include <array>
#include <cstdint>
#include <optional>

namespace cf {
class TCfButton;
class TCfCheckBox;
class TCfEdit;
class TCfHeaderPanel;
class TCfLabel;
class TCfPanel;
} // namespace cf

inline constexpr const char* ChangesLostText = "All changes will be lost : proceed anyway ? ";

class TForm_ChDetails : public cf::TForm {
public:
    explicit TForm_ChDetails(QWidget* owner = nullptr);

    // Shows the dialog, modal, on the request's service; the service as
    // saved, or nothing when it was left without saving.
    std::optional<TY_ENIG_CH> Edit(TServiceDetailsRequest request);

    // Service panel
    cf::TCfHeaderPanel* Group_Service = nullptr;
    cf::TCfLabel* Label_ChNo = nullptr;
    cf::TCfEdit* Tx_Ch_Type = nullptr;
    cf::TCfEdit* Tx_Ch_Name = nullptr;
    cf::TCfEdit* TX_CH_Provider = nullptr;
    cf::TCfEdit* TX_Ch_Sid = nullptr;
    cf::TCfPanel* Panel_BlackList = nullptr;
    cf::TCfCheckBox* CB_Ch_ParLock = nullptr;
    cf::TCfPanel* Panel_Whitelist = nullptr;
    cf::TCfCheckBox* CB_Ch_Allo = nullptr;
    cf::TCfCheckBox* CB_NODVB = nullptr;
    cf::TCfCheckBox* CB_DONOTSHOW = nullptr;
    cf::TCfCheckBox* CB_NOPMT = nullptr;
    cf::TCfEdit* TX_CH_PID_Vid = nullptr;
    cf::TCfEdit* TX_CH_PID_AUD = nullptr;
    cf::TCfEdit* TX_CH_PID_Pcr = nullptr;
    cf::TCfEdit* TX_CH_PID_Txt = nullptr;
    cf::TCfEdit* TX_CH_PID_ac3 = nullptr;
    // Transponder panel (display only)
    cf::TCfHeaderPanel* Group_Tp = nullptr;
    cf::TCfLabel* Label_Ch_Tp_Type = nullptr;
    cf::TCfLabel* Label_Tsid = nullptr;
    cf::TCfLabel* Label_ONID = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_Sat = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_TSID = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_ONID = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_Freq = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_Srate = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_Pol = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_FEC = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_Names = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_Inversion = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_System = nullptr;
    cf::TCfPanel* Panel_dvbs2 = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_Mod = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_RollOff = nullptr;
    cf::TCfPanel* Panel_E24 = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_Flag = nullptr;
    cf::TCfEdit* Tx_Ch_Tp_Pilot = nullptr;
    TCfGrid* GV_Tp_List = nullptr;
    TCfGrid* GV_PresentIn = nullptr;
    cf::TCfButton* CfButt_Save = nullptr;
    cf::TCfButton* CfButt_Exit = nullptr;

    // Array index of the service being edited (-1 when none).
    std::int32_t DetailServiceIndex = -1;
    // What the dialog was given.
    const TServiceDetailsRequest& Request() const { return request_; }

    void FormShow();
    void FillTp();
    void GV_Tp_ListClick();
    void CfButt_SaveClick();
    // The exit checks: false (message shown, focus back) when refused.
    bool TX_Ch_SidExit();
    bool PidExit(int pid);
    bool TX_CH_PID_VidExit() { return PidExit(PID_VIDEO); }
    bool TX_CH_PID_AUDExit() { return PidExit(PID_AUDIO); }
    bool TX_CH_PID_TxtExit() { return PidExit(PID_TELETEXT); }
    bool TX_CH_PID_PcrExit() { return PidExit(PID_PCR); }
    bool TX_CH_PID_ac3Exit() { return PidExit(PID_AC3); }
    void FormCloseQuery(bool& canClose);

    cf::TCfEdit* PidEdit(int pid) const { return pidEdits_[static_cast<std::size_t>(pid)]; }

    void DoShow() override { FormShow(); }
    bool CloseQuery() override;

    // The fields as they stand in the edits.
    TServiceDetails Edited() const;

private:
    void BuildControls();
    bool CheckIdEdit(cf::TCfEdit& edit, bool emptyAllowed);
    TServiceDetailsRequest request_;
    std::optional<TY_ENIG_CH> saved_; // the service as Save checked it
    TServiceDetails shown_; // the fields as shown, to tell whether anything changed
    std::array<cf::TCfEdit*, 5> pidEdits_{};
    bool saving_ = false;
    bool closing_ = false;
};

extern TForm_ChDetails* Form_ChDetails;
