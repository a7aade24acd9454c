#include "settings/Sorting.h"
#include "settings/Fields.h"

#include <utility>

// Both are selection sorts on purpose: on ties the first remaining element
// wins, and the lists are short (satellites of one dish, their positions).

void SortStringArray(ARR_OF_STRING& texts)
{
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (const auto& s : texts)
        keys.push_back(ToUpperAscii(s));
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (keys[j] < keys[best])
                best = j;
        if (best != i) {
            std::swap(texts[i], texts[best]);
            std::swap(keys[i], keys[best]);
        }
    }
}

void SortSatellitesByPosition(ARR_ENIG_SAT& satellites)
{
    for (std::size_t i = 0; i + 1 < satellites.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < satellites.size(); ++j)
            if (satellites[j].Position > satellites[best].Position)
                best = j;
        if (best != i)
            std::swap(satellites[i], satellites[best]);
    }
}
