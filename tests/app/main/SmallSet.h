#pragma once

// A settings folder of a few services made up for a test: one transponder
// (11778 V on 19.2E) and, for each pair given, a service of that type and
// name, in that order.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace cftest {

inline void WriteSmallSet(const std::filesystem::path& dir, const std::vector<std::pair<int, std::string>>& services)
{
    std::filesystem::create_directories(dir);
    std::ofstream f(dir / "lamedb");
    f << "eDVB services /4/\ntransponders\n"
         "00c00000:0441:0001\n\ts 11778000:27500000:1:3:192:2:0\n/\nend\nservices\n";
    int sid = 1;
    for (const auto& [type, name] : services) {
        char id[16];
        std::snprintf(id, sizeof id, "%04x", static_cast<unsigned>(sid++ & 0xFFFF));
        f << id << ":00c00000:0441:0001:" << type << ":0\n" << name << "\np:Test\n";
    }
    f << "end\n";
}

} // namespace cftest
