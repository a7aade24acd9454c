/*
 * Changes the stored receiver profiles and options from the Options window, keeping
 * Session.Profiles, the mapping globals and the key in step. The profile writers bring the mapping
 * in line with the list before writing. They write under stored numbers rather than list
 * positions, and every function that writes flushes before returning. Deleting renumbers the
 * groups above the deleted one, moving left-out damaged groups value by value so their contents
 * survive.
 */
#include "app/options/OptionProfiles.h"

#include "app/options/Configuration.h"
#include "platform/Registry.h"
#include "settings/Unit_lib.h"

#include <algorithm>

namespace {

// These must be the same ten values WriteProfile writes, since moving and clearing a group go
// through this list.
const char* const ProfileSuffixes[] = {"PRO_Name",      "PRO_Type",     "PRO_Address", "PRO_User",
                                       "PRO_Pwd",       "PRO_Http_Port", "PRO_Ftp_Port", "PRO_Passive",
                                       "PRO_Sdir",      "PRO_Xdir"};

// The count of stored numbers, a left-out damaged profile's included.
void StoreCount(cf::TRegistry& reg)
{
    KeepProfileNumbers();
    reg.WriteInteger("NoOfProfiles", StoredProfileCount);
}

void StoreDefault(cf::TRegistry& reg)
{
    reg.WriteInteger("SelectedProfile", ProfileNumber(Session.SelectedProfile));
}

// Moves the values stored under number `from` to number `to` as they are:
// a profile left out as damaged keeps what it holds.
void MoveStoredProfile(cf::TRegistry& reg, int from, int to)
{
    for (const char* suffix : ProfileSuffixes) {
        const std::string source = ProfilePrefix(from) + suffix, target = ProfilePrefix(to) + suffix;
        // A value missing at the source reads as unknown type and deletes the target, so the
        // target ends as a copy of the source; an expandable string is written back as a plain
        // string.
        switch (reg.GetDataType(source)) {
        case cf::TRegDataType::rdInteger: reg.WriteInteger(target, reg.ReadInteger(source)); break;
        case cf::TRegDataType::rdBinary: reg.WriteBinaryData(target, reg.ReadBinaryData(source)); break;
        case cf::TRegDataType::rdString:
        case cf::TRegDataType::rdExpandString: reg.WriteString(target, reg.ReadString(source)); break;
        case cf::TRegDataType::rdUnknown: reg.DeleteValue(target); break;
        }
    }
}

} // namespace

TY_PROFILES NewProfileDefaults()
{
    TY_PROFILES p;
    p.Name = "Enigma 1";
    p.Type = 1;
    p.Address = "127.0.0.1";
    p.User = "root";
    p.Password = "quillbank";
    p.HttpPort = 80;
    p.FtpPort = 21;
    p.Passive = false;
    p.PRO_Sdir = "/var/tuxbox/config/enigma";
    p.PRO_Xdir = "/var/etc";
    return p;
}

int AddProfile(cf::TRegistry& reg)
{
    KeepProfileNumbers();
    // A new number past every stored one, a left-out profile's included.
    const int number = StoredProfileCount++;
    Session.Profiles.push_back(NewProfileDefaults());
    ProfileNumbers.push_back(number);
    StoreCount(reg);
    WriteProfile(reg, number, Session.Profiles.back());
    reg.Flush();
    return static_cast<int>(Session.Profiles.size()) - 1;
}

TDeleteProfile DeleteProfile(cf::TRegistry& reg, int row)
{
    if (row < 0 || row >= static_cast<int>(Session.Profiles.size()))
        return TDeleteProfile::NoSuchProfile;
    // Rows stored under a number below BuiltInProfileCount cannot be deleted.
    if (ProfileNumber(row) < BuiltInProfileCount)
        return TDeleteProfile::BuiltIn;
    KeepProfileNumbers();
    const int number = ProfileNumbers[static_cast<std::size_t>(row)];
    const int formerLast = StoredProfileCount - 1;
    Session.Profiles.erase(Session.Profiles.begin() + row);
    ProfileNumbers.erase(ProfileNumbers.begin() + row);
    // The default follows its profile: rows after the deleted one move up one place, and deleting
    // the default itself selects row 0.
    if (Session.SelectedProfile == row)
        Session.SelectedProfile = 0;
    else if (Session.SelectedProfile > row)
        --Session.SelectedProfile;
    // Every number above the deleted one moves down one place, so that the
    // stored numbers run from 00 without a gap again.
    for (int from = number + 1; from <= formerLast; ++from) {
        // Example: numbers 0 to 6 and 8 with group 07 left out, count 9; deleting the profile at 6
        // moves group 07's values to 06, renumbers the listed 8 to 7 and writes it there, then
        // clears group 08 and stores a count of 8.
        const auto at = std::find(ProfileNumbers.begin(), ProfileNumbers.end(), from);
        if (at == ProfileNumbers.end()) {
            MoveStoredProfile(reg, from, from - 1);
            continue;
        }
        *at = from - 1;
        WriteProfile(reg, from - 1, Session.Profiles[static_cast<std::size_t>(at - ProfileNumbers.begin())]);
    }
    // The top group is now either a copy of the one below it or the deleted one itself, so its
    // values are removed.
    for (const char* suffix : ProfileSuffixes)
        reg.DeleteValue(ProfilePrefix(formerLast) + suffix);
    StoredProfileCount = formerLast;
    StoreCount(reg);
    StoreDefault(reg);
    reg.Flush();
    return TDeleteProfile::Deleted;
}

std::optional<int> ParsePort(const std::string& text)
{
    // Spaces and tabs at either end are ignored, and inside them only digits count. For example "
    // 8080 " gives 8080, while "80 80", "0" and "65536" give nothing; stopping past 65535 keeps
    // the sum from overflowing.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    long value = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 65535)
            return std::nullopt;
    }
    if (value < 1)
        return std::nullopt;
    return static_cast<int>(value);
}

bool StoreProfile(cf::TRegistry& reg, int row, const TY_PROFILES& values)
{
    if (row < 0 || row >= static_cast<int>(Session.Profiles.size()))
        return false;
    // The default and count are written before the profile itself; a row outside the list writes
    // nothing.
    StoreDefault(reg);
    StoreCount(reg);
    Session.Profiles[static_cast<std::size_t>(row)] = values;
    WriteProfile(reg, ProfileNumber(row), values);
    reg.Flush();
    return true;
}

void StoreOptions(cf::TRegistry& reg, const TOptionValues& v)
{
    // The key is written and flushed before the globals change; the language name is stored as
    // given, with no check.
    reg.WriteBool("RememberW", v.RememberW);
    reg.WriteBool("ShowSplash", v.ShowSplash);
    reg.WriteBool("Dec_Format", v.Dec_Format);
    reg.WriteBool("ShowGrid", v.ShowGrid);
    reg.WriteBool("ReadNew", v.ReadNew);
    reg.WriteString("Languages", v.Languages);
    reg.Flush();
    RememberW = v.RememberW;
    ShowSplash = v.ShowSplash;
    Dec_Format = v.Dec_Format;
    ShowGrid = v.ShowGrid;
    Session.ReadNew = v.ReadNew;
}
