#pragma once

#include "settings/Model.h"

// Sorts texts ascending by upper-cased text (satellite positions).
void SortStringArray(ARR_OF_STRING& texts);
// Sorts a satellite list by position, largest (East) first.
void SortSatellitesByPosition(ARR_ENIG_SAT& satellites);
