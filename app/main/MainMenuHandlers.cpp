// The main window's menu handlers that have a command of their own name:
// each hands the click to the command it shares with the keys and the other
// menus, so one routine does the work however the user asks for it.

#include "app/main/Unit_Main.h"

#include "settings/Model.h"

void TForm_Main::Pop_Ch_InsertClick() { InsertCh(false, true); }

void TForm_Main::Pop_NODVBClick(cf::TMenuItem& item) { FlagClick(item, FLAG_NODVB); }

void TForm_Main::Pop_DONTSHOWClick(cf::TMenuItem& item) { FlagClick(item, FLAG_DONTSHOW); }

void TForm_Main::Pop_NoPMTClick(cf::TMenuItem& item) { FlagClick(item, FLAG_NOPMT); }

void TForm_Main::DeleteSat(cf::TMenuItem& item) { DeleteSat(static_cast<int>(item.Tag)); }

void TForm_Main::pop_ty_insertClick() { InsertUB(""); }

void TForm_Main::Pop_ty_deleteClick() { DeleteBouquet(false); }

void TForm_Main::Pop_Ty_CutClick() { DeleteBouquet(true); }

void TForm_Main::pop_det_removeClick() { RemoveFromDetails(true); }

void TForm_Main::pop_det_CopyClick() { det_Copy2clip(); }
