#include "settings/FormatLoss.h"

#include "settings/MessageTexts.h"
#include "settings/NameTables.h"
#include "settings/ServicesFile.h"
#include "settings/Unit_lib.h"

TFormatLoss FormatLossOf(std::int32_t version)
{
    TFormatLoss loss;
    const bool system = WritesTransmissionSystem(version);
    for (const TY_ENIG_TP& tp : Transponders) {
        if (!system && tp.Kind == "S" && tp.System != 0)
            ++loss.DvbS2;
        if (FecWrittenAsAuto(tp, version))
            ++loss.Fec;
    }
    return loss;
}

std::string FormatLossText(std::int32_t version)
{
    const TFormatLoss loss = FormatLossOf(version);
    if (loss.DvbS2 == 0 && loss.Fec == 0)
        return {};
    const std::string name = VersionName(version);
    std::string text = LoadRsFmt(rs::FormatLossHeading, {name});
    if (loss.DvbS2 > 0)
        text += LoadRsFmt(rs::DvbS2Lost, {std::to_string(loss.DvbS2)});
    if (loss.Fec > 0)
        text += LoadRsFmt(rs::FecLost, {name, std::to_string(loss.Fec)});
    return text;
}

std::string SaveFormatQuestionText(std::int32_t namedVersion, std::int32_t writtenVersion)
{
    std::string text = LoadRsFmt(rs::SaveFormatQuestion, {VersionName(EnigmaVersion), VersionName(namedVersion)});
    if (writtenVersion != EnigmaVersion)
        text += FormatLossText(writtenVersion);
    return text;
}
