/*
 * Implements the link host's hooks with the global save and open routines, and passes repaint and
 * log requests to callbacks; each callback is skipped when it is not set.
 */
#include "link/FolderNetworkHost.h"

#include "settings/FolderIO.h"
#include "settings/MessageTexts.h"
#include "settings/Unit_lib.h"

#include <stdexcept>

void TFolderNetworkHost::SaveFile()
{
    const std::string caption = CaptionNow ? CaptionNow() : std::string();
    // The caption is put back before a failed save throws, so it is restored whether or not the
    // save worked.
    const bool saved = ::SaveFile();
    if (SetCaption && CaptionNow)
        SetCaption(caption);
    if (!saved)
        throw std::runtime_error(LoadRsFmt(rs::SettingsNotSavedInto, {Session.TheSaveDir}));
}

void TFolderNetworkHost::OpenFile()
{
    LastOpenSucceeded = ::OpenFile(&LoadedSet.NewChannels);
}

void TFolderNetworkHost::Repaint()
{
    if (OnRepaint)
        OnRepaint();
}

void TFolderNetworkHost::CopyLogToDebug(const std::string& log)
{
    if (OnDebugLog)
        OnDebugLog(log);
}
