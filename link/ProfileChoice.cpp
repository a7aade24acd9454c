/*
 * Fills the combo box with every profile's name in stored order and selects the session's chosen
 * profile, or nothing when that index is out of range.
 */
#include "link/ProfileChoice.h"

#include "controls/CfEdit.h"
#include "settings/Unit_lib.h"

#include <string>
#include <vector>

void ShowProfileChoice(cf::TCfComboBox& combo)
{
    std::vector<std::string> names;
    names.reserve(Session.Profiles.size());
    for (const auto& p : Session.Profiles)
        names.push_back(p.Name);
    combo.SetItems(names);
    combo.SetItemIndex(Session.SelectedProfile >= 0 && Session.SelectedProfile < static_cast<int>(names.size())
                           ? Session.SelectedProfile
                           : -1);
}
