#pragma once

// A copy of a set that the compare dialog shows a row of each kind for:
// service 0 renamed, service 1 of the other type, service 2 gone, and two
// new services (ids 7001 and 7002, named `newNames`) on one new transponder.

#include "settings/LoadedSet.h"

#include <array>
#include <cstdint>

inline TLoadedSet EditedCopy(const TLoadedSet& set, const std::array<const char*, 2>& newNames)
{
    TLoadedSet copy = set;
    copy.Services[0].Name = "Renamed In Copy";
    copy.Services[1].ServiceType = copy.Services[1].ServiceType == 2 ? 1 : 2;
    copy.Services.erase(copy.Services.begin() + 2);
    TY_ENIG_TP tp = copy.Transponders[0];
    tp.Tsid = "7777";
    tp.Frequency = "12777000";
    tp.Key = tp.Namespace + tp.Tsid + tp.Onid;
    copy.Transponders.push_back(tp);
    const char* const sids[] = {"7001", "7002"};
    for (std::size_t i = 0; i < 2; ++i) {
        TY_ENIG_CH s = copy.Services[5];
        s.Name = newNames[i];
        s.Sid = sids[i];
        s.TpIndex = static_cast<std::int32_t>(copy.Transponders.size() - 1);
        copy.Services.push_back(s);
    }
    return copy;
}
