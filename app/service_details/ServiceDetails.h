#pragma once

// The service details dialog's work: what it is given, what it shows of a
// service, where the service is used, and the checked edit of the fields
// into a copy of the service. The dialog only copies these into and out of
// its edits.

#include "app/lists/MainLists.h" // TLockList
#include "settings/Model.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// One row of the "Present in .." list; section rows are painted red.
struct TPresentInRow {
    std::string Text;
    bool Section = false;
    bool operator==(const TPresentInRow&) const = default;
};
inline constexpr const char* ProviderSectionText = "     Provider    ";

// The providers, then the TV and the radio user bouquets holding the
// service `number`, each under its section row and each named once however
// often it holds the service. One pass over every member list.
std::vector<TPresentInRow> PresentInRows(std::int32_t number);

// What the dialog is given: the service to edit by its place among the
// set's services, the services and transponders it is checked against and
// chooses from (read where they stand while the dialog is open), where it
// is used, and how the lists show it. The dialog changes none of it; it
// gives back the service as edited.
struct TServiceDetailsRequest {
    std::int32_t Index = -1; // the service edited, in AllServices
    std::span<const TY_ENIG_CH> AllServices;
    std::span<const TY_ENIG_TP> AllTransponders;
    std::vector<TPresentInRow> PresentIn;
    TLockList LockList = TLockList::Black; // which mark the lists show and set
    bool Decimal = false;                   // ids in decimal (else hexadecimal)
    std::int32_t Version = 0;               // the set's Enigma version
};

// The editable fields as the dialog shows them (ids and PIDs in the number
// display of Dec_Format).
struct TServiceDetails {
    std::string Type;
    std::string Name;
    std::string Provider;
    std::string Sid;
    std::array<std::string, PID_COUNT> Pids; // video, audio, teletext, PCR, AC3
    std::int32_t TpIndex = 0;
    bool NoDvb = false;
    bool DontShow = false;
    bool NoPmt = false;
    bool Black = false;
    bool White = false;

    bool operator==(const TServiceDetails&) const = default;
};

// The name is shown without the DVB emphasis codes (as the lists show it);
// StoreServiceDetails keeps them while the name is left as shown.
TServiceDetails DetailsOf(const TY_ENIG_CH& service, bool decimal);

// Whether the user changed anything between two readings of the fields: ids
// and PIDs compare by value ("1ff" is "01FF"), as a save would store them.
bool SameDetails(const TServiceDetails& a, const TServiceDetails& b, bool decimal);

// Which field a refused save points at.
enum class TDetailsField { Type, Sid, Pid, Transponder, Provider };
struct TDetailsError {
    TDetailsField Field = TDetailsField::Type;
    int Pid = 0; // with TDetailsField::Pid: PID_VIDEO .. PID_AC3
    std::string Message;
};

// Checks every field, then answers services[index] with them all stored, or
// the first field refused: the type as a number, ids and PIDs as four
// hexadecimal digits (an empty PID stays absent), the key rebuilt from SID,
// the transponder's key and the type, the flags from the three boxes (the
// NEW mark and every other bit cleared), the two list marks. Refused
// besides: a package name the services file cannot carry (its data line is
// cut at ","), and a SID, transponder and type that another service has
// already, once the service takes them on (a pair the set came with stays as
// it was: the dialog may still edit either).
std::variant<TY_ENIG_CH, TDetailsError> EditedService(std::span<const TY_ENIG_CH> services, std::int32_t index,
                                                      const TServiceDetails& details, bool decimal,
                                                      std::span<const TY_ENIG_TP> transponders);

// True when a service of this type at this position no longer passes the
// main window's type filter (CB_Type index) or satellite filter (CB_Sat index
// and item), so its list must be filled again.
bool LeavesFilters(std::int32_t serviceType, int typeIndex, int satIndex, const std::string& satItem,
                   const std::string& position);
