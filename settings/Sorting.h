#pragma once

#include "settings/Model.h"

// Sorts SatPositions ascending by upper-cased text.
void SortStringArray();
// Sorts a satellite list by position, largest (East) first.
void SortSatellitesByPosition(ARR_ENIG_SAT& satellites);
