#include "link/NamedFiles.h"

#include "settings/BouquetFiles.h"
#include "settings/ListFileIo.h"

std::vector<std::string> BouquetListFileNames(std::int32_t version)
{
    if (version == 2)
        return {"userbouquets.tv.epl", "userbouquets.radio.epl"};
    return {"bouquets.tv", "bouquets.radio"};
}

std::vector<std::string> FilesNamedByList(std::string_view listText, std::int32_t version, bool radio)
{
    std::vector<std::string> named;
    std::string listName;
    ARR_ARR_OF_STRING entries;
    // The reader hands over each file it would open; none is opened here.
    ParseBouquetList(listText, version, radio, listName, entries, [&](const std::string& path) {
        named.push_back(path.substr(1));
        return false;
    });
    return named;
}

std::vector<std::string> SubBouquetsNamedIn(std::string_view bouquetText)
{
    std::vector<std::string> named;
    for (std::string_view line : SplitListLines(bouquetText)) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line.substr(start, 8) != "#SERVICE")
            continue;
        const auto from = line.find("FROM BOUQUET", start);
        if (from == std::string_view::npos)
            continue;
        const auto q1 = line.find('"', from);
        const auto q2 = q1 == std::string_view::npos ? q1 : line.find('"', q1 + 1);
        if (q2 == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(q1 + 1, q2 - q1 - 1);
        // Receivers take the name in their own folder; anything with a path
        // is not one of the set's files.
        if (name.empty() || name.front() == '.' || name.find_first_of("/\\") != std::string_view::npos)
            continue;
        named.emplace_back(name);
    }
    return named;
}
