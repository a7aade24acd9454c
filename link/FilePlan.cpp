/*
 * Maps a receiver profile's type to the settings versions it is read and written in, and lists the
 * remote paths a read fetches. It also checks, extracts and orders the file names a transfer
 * handles. A read takes the FixedDownloads paths, then the BouquetListings patterns; each listing
 * line goes through ListedName, and IsSafeFileName decides which results may become local names. A
 * send orders its files with SortForPlacing, whose PlacingRank also drives NamesOtherFiles.
 */
#include "link/FilePlan.h"

#include "settings/Fields.h"

#include <algorithm>
#include <cctype>

// Any type other than 1 and 2, including ones out of range, reads as version 4.
std::int32_t ReadVersionOfProfileType(std::int32_t type)
{
    switch (type) {
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return 4;
    }
}

// For example, type 2 writes version 3, while type 4 or any value outside 1 to 3 writes the
// version the set was loaded in.
std::int32_t WriteVersionOfProfileType(std::int32_t type, std::int32_t loadedVersion)
{
    if (type >= 1 && type <= 3)
        return type + 1;
    return loadedVersion;
}

bool IsEnigma2ProfileType(std::int32_t type)
{
    return type == 2 || type == 3;
}

// Type 1 fetches seven paths, including services and bouquets; every other type fetches eight,
// including lamedb. The XML lists come from PRO_Xdir and all the others from PRO_Sdir.
std::vector<std::string> FixedDownloads(const TY_PROFILES& p)
{
    const std::string& s = p.PRO_Sdir;
    const std::string& x = p.PRO_Xdir;
    if (p.Type == 1)
        return {s + "/services", s + "/bouquets", s + "/services.locked", x + "/satellites.xml",
                x + "/terrestrial.xml", s + "/userbouquets.tv.epl", s + "/userbouquets.radio.epl"};
    return {s + "/settings", s + "/lamedb", x + "/satellites.xml", x + "/terrestrial.xml",
            s + "/blacklist", s + "/whitelist", s + "/bouquets.radio", s + "/bouquets.tv"};
}

std::vector<std::string> BouquetListings(const TY_PROFILES& p)
{
    return {p.PRO_Sdir + "/*.tv", p.PRO_Sdir + "/*.radio"};
}

// A path without a slash comes back whole. One ending in a slash gives an empty name, which
// IsSafeFileName rejects.
std::string BaseName(const std::string& remotePath)
{
    auto slash = remotePath.rfind('/');
    return slash == std::string::npos ? remotePath : remotePath.substr(slash + 1);
}

bool IsSafeFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // Bytes are compared as unsigned, so non-ASCII bytes such as UTF-8 letters pass. Only
    // separators, control bytes below 0x20 and DEL are refused.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}

bool IsUserBouquetFileName(const std::string& name)
{
    // Case is folded first, so "UserBouquet.Fav.TV" counts. The marker may stand anywhere in the
    // name.
    std::string lower = ToLowerAscii(name);
    auto endsWith = [&](const std::string& tail) {
        return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
    };
    return lower.find("userbouquet.") != std::string::npos && (endsWith(".tv") || endsWith(".radio"));
}

std::vector<std::string> RequiredFiles(std::int32_t version)
{
    // Version 2 needs services and bouquets; any other version needs only lamedb.
    if (version == 2)
        return {"services", "bouquets"};
    return {"lamedb"};
}

std::string ListedName(const std::string& line)
{
    std::string name = line;
    // Blanks, tabs and carriage returns at the end are dropped, but the leading blanks of a plain
    // name are kept.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r'))
        name.pop_back();
    // "-rw-r--r--   1 root root  1234 Jan  1 12:00 name": type and nine
    // permission letters, then eight fields before the name.
    const auto permissions = [](const std::string& l) {
        if (l.size() < 10 || std::string("-dlcbps").find(l[0]) == std::string::npos)
            return false;
        for (std::size_t i = 1; i < 10; ++i)
            if (std::string("rwxsStTl-").find(l[i]) == std::string::npos)
                return false;
        return true;
    };
    if (permissions(name)) {
        std::size_t at = 0;
        // Each pass skips blanks, then moves to the next blank, so after eight passes at is on the
        // blank that ends the time field. A line that ends sooner gives npos and so an empty name.
        for (int field = 0; field < 8 && at != std::string::npos; ++field) {
            at = name.find_first_not_of(' ', at);
            at = at == std::string::npos ? at : name.find(' ', at);
        }
        if (at == std::string::npos)
            return {};
        name = name.substr(name.find_first_not_of(' ', at));
        if (const auto arrow = name.find(" -> "); arrow != std::string::npos)
            name.resize(arrow); // a link: its own name, not where it points
    }
    // A plain name, a path and a name taken from a long-format line all reduce to the part after
    // the last slash.
    return BaseName(name);
}

// Ranks are matched on the lower-cased name, so "LameDB" ranks 6 like "lamedb".
int PlacingRank(const std::string& name)
{
    const std::string n = ToLowerAscii(name);
    if (IsUserBouquetFileName(n))
        return 0;
    if (n == "satellites.xml" || n == "terrestrial.xml")
        return 1;
    if (n == "blacklist" || n == "whitelist" || n == "services.locked")
        return 2;
    if (n == "bouquets.tv" || n == "bouquets.radio" || n == "userbouquets.tv.epl" || n == "userbouquets.radio.epl")
        return 4;
    if (n == "bouquets")
        return 5;
    if (n == "lamedb" || n == "services")
        return 6;
    return 3; // any other file of the set: before the lists that might name it
}

bool NamesOtherFiles(const std::string& name)
{
    const int rank = PlacingRank(name);
    return rank == 0 || rank == 4;
}

void SortForPlacing(std::vector<std::string>& names)
{
    // Ties fall back to a byte-wise comparison of the names as written, so "B.tv" sorts before
    // "a.tv" within one rank. For example, lamedb, bouquets.tv, satellites.xml and
    // userbouquet.a.tv come out as userbouquet.a.tv, satellites.xml, bouquets.tv, lamedb.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int ra = PlacingRank(a), rb = PlacingRank(b);
        return ra != rb ? ra < rb : a < b;
    });
}

TBouquetKind BouquetKindOf(const std::string& name)
{
    if (!IsUserBouquetFileName(name))
        return TBouquetKind::None;
    const std::string n = ToLowerAscii(name);
    // Only names ending in .tv or .radio pass the check above, so any name that does not end in
    // .radio is Tv.
    return n.ends_with(".radio") ? TBouquetKind::Radio : TBouquetKind::Tv;
}
