#pragma once

// A save gives every user bouquet the file id it is written under. When
// the save, or the send it was made for, does not stand, the set must be
// the one it was: the ids it had go back, so its next save in place still
// finds the files its load read under the names it knows them by.

#include "settings/LoadedSet.h"

#include <string>
#include <vector>

class TKeptBouquetIds {
public:
    explicit TKeptBouquetIds(TLoadedSet& set) : set_(set), tv_(Ids(set.TvBouquets)), radio_(Ids(set.RadioBouquets)) {}

    void PutBack() const
    {
        PutBack(tv_, set_.TvBouquets);
        PutBack(radio_, set_.RadioBouquets);
    }

private:
    static std::vector<std::string> Ids(const ARR_ENIG_UB& bouquets)
    {
        std::vector<std::string> ids;
        ids.reserve(bouquets.size());
        for (const auto& b : bouquets)
            ids.push_back(b.FileId);
        return ids;
    }
    static void PutBack(const std::vector<std::string>& ids, ARR_ENIG_UB& bouquets)
    {
        for (std::size_t i = 0; i < ids.size() && i < bouquets.size(); ++i)
            bouquets[i].FileId = ids[i];
    }

    TLoadedSet& set_;
    std::vector<std::string> tv_, radio_;
};
