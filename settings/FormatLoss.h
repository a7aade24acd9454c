#pragma once

// What writing the set in another format than the loaded one loses, told
// beneath the question that asks whether to go on: the Save button and a
// Write to the receiver ask the same.

#include <cstddef>
#include <cstdint>
#include <string>

// Transponders of Transponders whose values the services file of `version`
// cannot carry.
struct TFormatLoss {
    std::size_t DvbS2 = 0; // satellite transponders written as DVB-S
    std::size_t Fec = 0;   // FECs written as "Auto"
};
TFormatLoss FormatLossOf(std::int32_t version);

// The lines telling that loss, "" when nothing is lost.
std::string FormatLossText(std::int32_t version);

// "Loaded file is ... but you are saving ...", naming the loaded version and
// `namedVersion`, with the loss of writing `writtenVersion` beneath it (the
// QB-One profile is named while the loaded format is written).
std::string SaveFormatQuestionText(std::int32_t namedVersion, std::int32_t writtenVersion);
