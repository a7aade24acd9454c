#include "link/NamedFiles.h"

#include "settings/Fields.h"
#include "settings/ListFileIo.h"

std::vector<std::string> BouquetListFileNames(std::int32_t version)
{
    if (version == 2)
        return {"userbouquets.tv.epl", "userbouquets.radio.epl"};
    return {"bouquets.tv", "bouquets.radio"};
}

std::vector<std::string> FilesNamedByList(std::string_view listText, std::int32_t version)
{
    // As the load reads a list, but with the names as written: the receiver's
    // file system tells case apart.
    std::vector<std::string> named;
    const auto lines = SplitListLines(listText);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (i == 0) {
            // A name line that runs on into the first reference.
            const auto start = line.find_first_not_of(" \t");
            if (start == std::string_view::npos || line.substr(start, 5) == "#NAME") {
                const auto runOn = line.find("#SERVICE");
                if (runOn == std::string_view::npos)
                    continue;
                line = line.substr(runOn);
            }
        }
        const auto at = line.find("#SERVICE");
        if (at == std::string_view::npos)
            continue; // Enigma 1 lists repeat each path on a line of its own
        std::string_view fields[13];
        if (SplitFieldViews(line.substr(at + 8), 12, ':', fields) < 11)
            continue;
        std::string_view ref = fields[10];
        if (version != 2) {
            const auto from = ref.find("FROM");
            if (from != std::string_view::npos) {
                const auto q1 = ref.find('"', from);
                const auto q2 = q1 == std::string_view::npos ? q1 : ref.find('"', q1 + 1);
                if (q2 == std::string_view::npos)
                    continue;
                ref = ref.substr(q1 + 1, q2 - q1 - 1);
            }
        }
        // Enigma 1 lists name the file by its full path on the receiver; the
        // file itself sits in the settings folder.
        const auto slash = ref.rfind('/');
        const std::string_view name = Trim(slash == std::string_view::npos ? ref : ref.substr(slash + 1));
        if (!name.empty())
            named.emplace_back(name);
    }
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
