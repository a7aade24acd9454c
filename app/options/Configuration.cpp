/*
 * Loads the per-user configuration into the program's globals at start-up and repairs it along the
 * way. It also holds the helpers that lay out each receiver profile as a numbered group of ten
 * values. GetConfiguration opens the key and reads each option through typed helpers, which write
 * a default back where a value is missing. It then walks the profile groups, keeping each one that
 * reads whole and recording the rest in a report. ProfileNumbers and StoredProfileCount map list
 * positions to stored numbers, so later writers must go through ProfileNumber and
 * KeepProfileNumbers rather than positions.
 */
#include "app/options/Configuration.h"

#include "controls/MessageService.h"
#include "platform/Registry.h"
#include "settings/MessageTexts.h"
#include "settings/Unit_lib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using cf::TRegDataType;
using cf::TRegistry;

bool RememberW = false;
bool Dec_Format = false;
bool ShowGrid = false;
bool ShowSplash = true;
std::string LanguageName;
TMainGeometry MainGeometry;

namespace {

constexpr const char* DefaultLanguage = "English (United States)";

// Typed reads that give nothing where the stored value is missing or of
// another type, so that one damaged value can never stop the start.
std::optional<int> StoredInteger(TRegistry& reg, const std::string& name)
{
    // Checking the type first means a string stored where a number belongs reads as missing
    // instead of being converted.
    if (reg.GetDataType(name) != TRegDataType::rdInteger)
        return std::nullopt;
    try {
        return reg.ReadInteger(name);
    } catch (const cf::ERegistryException&) {
        return std::nullopt;
    }
}

std::optional<std::string> StoredString(TRegistry& reg, const std::string& name)
{
    if (reg.GetDataType(name) != TRegDataType::rdString)
        return std::nullopt;
    return reg.ReadString(name);
}

// A missing or wrong-typed value is overwritten with `def` and its name recorded, so the next
// start finds it present.
int IntegerOrDefault(TRegistry& reg, const std::string& name, int def, TConfigurationReport& report)
{
    if (auto v = StoredInteger(reg, name))
        return *v;
    reg.WriteInteger(name, def);
    report.DefaultsWritten.push_back(name);
    return def;
}

// A switch is read as an integer and any nonzero value counts as true; only a missing or
// non-integer value gets `def` written.
bool BoolOrDefault(TRegistry& reg, const std::string& name, bool def, TConfigurationReport& report)
{
    if (auto v = StoredInteger(reg, name))
        return *v != 0;
    reg.WriteBool(name, def);
    report.DefaultsWritten.push_back(name);
    return def;
}

// A remembered folder that is gone (or was never a folder here, such as a
// Windows path) becomes the default folder, in memory and in the key.
std::string FolderOrDefault(TRegistry& reg, const std::string& name, TConfigurationReport& report)
{
    // Only a missing or non-string value is reported; an empty string or one naming a folder that
    // no longer exists is still replaced by the default, but silently.
    if (auto v = StoredString(reg, name)) {
        std::error_code ec;
        if (!v->empty() && fs::is_directory(*v, ec))
            return *v;
    } else {
        report.DefaultsWritten.push_back(name);
    }
    const std::string def = DefaultFolder();
    reg.WriteString(name, def);
    return def;
}

// Reads profile `index`; nothing when one of its numbers or switches is
// missing or damaged. Missing texts read as empty, as they always did.
std::optional<TY_PROFILES> ReadProfile(TRegistry& reg, int index)
{
    const std::string p = ProfilePrefix(index);
    TY_PROFILES r;
    // Each text is read whether or not the profile will be kept; a missing or non-string text
    // becomes empty rather than a reason to skip.
    auto text = [&](const char* suffix) { return StoredString(reg, p + suffix).value_or(std::string()); };
    r.Name = text("PRO_Name");
    const auto type = StoredInteger(reg, p + "PRO_Type");
    r.Address = text("PRO_Address");
    r.User = text("PRO_User");
    r.Password = text("PRO_Pwd");
    const auto http = StoredInteger(reg, p + "PRO_Http_Port");
    const auto ftp = StoredInteger(reg, p + "PRO_Ftp_Port");
    const auto passive = StoredInteger(reg, p + "PRO_Passive");
    r.PRO_Sdir = text("PRO_Sdir");
    r.PRO_Xdir = text("PRO_Xdir");
    // Only the type, the two ports and the passive switch decide; a profile with every text
    // missing but these four present is still returned.
    if (!type || !http || !ftp || !passive)
        return std::nullopt;
    r.Type = *type;
    r.HttpPort = *http;
    r.FtpPort = *ftp;
    r.Passive = *passive != 0;
    return r;
}

} // namespace

std::string DefaultFolder()
{
    // HOME is used only when it is set, non-empty and an existing folder; otherwise the
    // file-system root is returned.
    const char* home = std::getenv("HOME");
    std::error_code ec;
    if (home && *home && fs::is_directory(home, ec))
        return home;
    return fs::path("/").string();
}

std::vector<TY_PROFILES> DefaultProfiles()
{
    struct Row {
        const char* name;
        int type;
        const char* pwd;
        const char* sdir;
        const char* xdir;
    };
    // The rows fill numbers 00 to 05 in this order; the fields not in the table are the same for
    // every row: local address, user root, ports 80 and 21, passive on.
    static const Row rows[] = {
        {"Enigma 2.4 (Qbox-HD)", 3, "fenrak", "/etc/enigma2", "/etc/tuxbox"},
        {"Enigma 1 (Qbox-One)", 4, "tolvemar", "/var/tuxbox/config/enigma", "/var/etc"},
        {"Enigma 1 (Box 7000)", 1, "quillbank", "/var/tuxbox/config/enigma", "/var/etc"},
        {"Enigma 2.3 (Box 7025)", 2, "quillbank", "/etc/enigma2", "/etc/tuxbox"},
        {"Enigma 2.4 (Box 800)", 3, "quillbank", "/etc/enigma2", "/etc/tuxbox"},
        {"Box 600", 1, "quillbank", "/etc/enigma", "/etc/tuxbox"},
    };
    std::vector<TY_PROFILES> out;
    for (const Row& r : rows) {
        TY_PROFILES p;
        p.Name = r.name;
        p.Type = r.type;
        p.Address = "127.0.0.1";
        p.User = "root";
        p.Password = r.pwd;
        p.HttpPort = 80;
        p.FtpPort = 21;
        p.Passive = true;
        p.PRO_Sdir = r.sdir;
        p.PRO_Xdir = r.xdir;
        out.push_back(p);
    }
    return out;
}

std::string ProfilePrefix(int index)
{
    char buf[16];
    // The cast makes a negative index print as a large hex number rather than with a sign; the
    // buffer holds eight hex digits, the underscore and the terminator. For example 26 gives "1A_"
    // and 256 gives "100_".
    std::snprintf(buf, sizeof buf, "%02X_", static_cast<unsigned>(index));
    return buf;
}

// These are the ten suffixes ReadProfile reads back, so a profile written here reads back whole.
void WriteProfile(TRegistry& reg, int index, const TY_PROFILES& p)
{
    const std::string x = ProfilePrefix(index);
    reg.WriteString(x + "PRO_Name", p.Name);
    reg.WriteInteger(x + "PRO_Type", p.Type);
    reg.WriteString(x + "PRO_Address", p.Address);
    reg.WriteString(x + "PRO_User", p.User);
    reg.WriteString(x + "PRO_Pwd", p.Password);
    reg.WriteInteger(x + "PRO_Http_Port", p.HttpPort);
    reg.WriteInteger(x + "PRO_Ftp_Port", p.FtpPort);
    reg.WriteBool(x + "PRO_Passive", p.Passive);
    reg.WriteString(x + "PRO_Sdir", p.PRO_Sdir);
    reg.WriteString(x + "PRO_Xdir", p.PRO_Xdir);
}

std::vector<int> ProfileNumbers;
int StoredProfileCount = 0;

// When the lengths already match, the numbers are kept and StoredProfileCount is only raised to
// one past the highest number, never lowered, so a count that includes a left-out profile
// survives. When they differ, both are rebuilt as 0, 1, 2 ... by position.
void KeepProfileNumbers()
{
    const int count = static_cast<int>(Session.Profiles.size());
    if (static_cast<int>(ProfileNumbers.size()) != count) {
        ProfileNumbers.resize(Session.Profiles.size());
        StoredProfileCount = 0;
        for (int i = 0; i < count; ++i)
            ProfileNumbers[static_cast<std::size_t>(i)] = i;
    }
    for (int n : ProfileNumbers)
        StoredProfileCount = std::max(StoredProfileCount, n + 1);
}

int ProfileNumber(int row)
{
    KeepProfileNumbers();
    // A row outside the list is returned unchanged, which matches position numbering.
    return row >= 0 && row < static_cast<int>(ProfileNumbers.size()) ? ProfileNumbers[static_cast<std::size_t>(row)]
                                                                      : row;
}

TConfigurationReport GetConfiguration(TRegistry& reg)
{
    TConfigurationReport report;
    // The root must be set before OpenKey; the true argument creates the key on a first start.
    reg.RootKey = cf::HKEY_CURRENT_USER;
    reg.OpenKey(ConfigurationKey, true);

    LoadedSet.TheLoadDir = FolderOrDefault(reg, "TheLoadDir", report);
    Session.TheSaveDir = FolderOrDefault(reg, "TheSaveDir", report);
    RememberW = BoolOrDefault(reg, "RememberW", false, report);
    // A default-constructed geometry supplies the member initializers as defaults, for example 700
    // for the height.
    const TMainGeometry def;
    MainGeometry.Height = IntegerOrDefault(reg, "MainW_Height", def.Height, report);
    MainGeometry.Width = IntegerOrDefault(reg, "MainW_Width", def.Width, report);
    MainGeometry.Top = IntegerOrDefault(reg, "MainW_Top", def.Top, report);
    MainGeometry.Left = IntegerOrDefault(reg, "MainW_Left", def.Left, report);
    MainGeometry.PanelDX_Width = IntegerOrDefault(reg, "PanelDX_Width", def.PanelDX_Width, report);
    MainGeometry.PanelDX_T_Height = IntegerOrDefault(reg, "PanelDX_T_Height", def.PanelDX_T_Height, report);
    Dec_Format = BoolOrDefault(reg, "Dec_Format", false, report);
    ShowGrid = BoolOrDefault(reg, "ShowGrid", false, report);
    ShowSplash = BoolOrDefault(reg, "ShowSplash", true, report);
    Session.ReadNew = BoolOrDefault(reg, "ReadNew", true, report);
    if (auto lang = StoredString(reg, "Languages")) {
        LanguageName = *lang;
    } else {
        reg.WriteString("Languages", DefaultLanguage);
        report.DefaultsWritten.push_back("Languages");
        LanguageName.clear();
    }
    // This is a stored number, equal to the list position until a profile is skipped below.
    Session.SelectedProfile = IntegerOrDefault(reg, "SelectedProfile", 0, report);

    Session.Profiles.clear();
    // Both mapping globals are cleared with the list, so that ProfileNumbers is rebuilt by the
    // walk at the same length as Profiles.
    ProfileNumbers.clear();
    StoredProfileCount = 0;
    if (auto n = StoredInteger(reg, "NoOfProfiles")) {
        // Ten values a profile: a count beyond what the key can hold names
        // profiles that were never stored, so the walk ends there.
        const int stored = static_cast<int>(reg.GetValueNames().size() / 10);
        // For example, NoOfProfiles 8 in a key holding 75 values allows 7 groups; a stored count
        // of -3 gives no walk at all.
        const int count = *n < 0 ? 0 : std::min(*n, stored);
        int i = 0;
        for (; i < count; ++i) {
            // A group counts as present while either its type or its name exists; the first group
            // with neither ends the walk, even if later groups exist.
            if (!reg.ValueExists(ProfilePrefix(i) + "PRO_Type") && !reg.ValueExists(ProfilePrefix(i) + "PRO_Name"))
                break; // past the last profile stored
            if (auto p = ReadProfile(reg, i)) {
                Session.Profiles.push_back(*p);
                ProfileNumbers.push_back(i);
            } else {
                report.SkippedProfiles.push_back(ProfilePrefix(i));
            }
        }
        // The count becomes the number of groups walked, skipped ones included, so that new
        // profiles get numbers past them.
        StoredProfileCount = i;
        // The default is stored by its number: with a profile left out the
        // list positions after it are one lower.
        if (!report.SkippedProfiles.empty()) {
            const auto at = std::find(ProfileNumbers.begin(), ProfileNumbers.end(), Session.SelectedProfile);
            // Example: numbers 0, 1, 2, 4 after group 03 was skipped and a stored default of 4
            // give position 3; a default of 3, the skipped one, falls back to 0.
            Session.SelectedProfile = at == ProfileNumbers.end() ? 0 : static_cast<int>(at - ProfileNumbers.begin());
        }
    } else {
        const auto defaults = DefaultProfiles();
        reg.WriteInteger("NoOfProfiles", static_cast<int>(defaults.size()));
        report.DefaultsWritten.push_back("NoOfProfiles");
        for (std::size_t i = 0; i < defaults.size(); ++i)
            WriteProfile(reg, static_cast<int>(i), defaults[i]);
        Session.Profiles = defaults;
        // The built-in profiles are numbered by position, 0 to 5, which leaves StoredProfileCount
        // at 6.
        KeepProfileNumbers();
    }
    // Flushing here commits every default written above in one go.
    reg.Flush();

    const std::string skipped = SkippedProfilesText(report);
    if (!skipped.empty() && cf::HasMessageService())
        cf::Messages().ShowError(skipped);
    return report;
}

std::string SkippedProfilesText(const TConfigurationReport& report)
{
    if (report.SkippedProfiles.empty())
        return {};
    std::string names;
    for (const auto& p : report.SkippedProfiles) {
        if (!names.empty())
            names += ", ";
        // Each prefix loses its trailing underscore, so "03_" and "07_" give "03, 07" for the
        // message.
        names += p.substr(0, p.size() - 1);
    }
    return LoadRsFmt(rs::DamagedProfiles, {names});
}
