#pragma once

#include "settings/Model.h"

// Sorts SatPositions ascending by upper-cased text.
void SortStringArray();
// Sorts Satellites by position, largest (East) first.
void SortSatellitesByPosition();
// The same for a satellite list of its own (the list editor's copy).
void SortSatellitesByPosition(ARR_ENIG_SAT& satellites);
