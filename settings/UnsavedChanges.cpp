/*
 * An unmodified set may be discarded at once; otherwise the folder dialogs must confirm, and with
 * no dialogs attached the answer is no.
 */
#include "settings/UnsavedChanges.h"

#include "settings/FolderIO.h"
#include "settings/Unit_lib.h"

bool ConfirmLosingChanges()
{
    if (!LoadedSet.Modified)
        return true;
    TFolderDialogs* dialogs = FolderUi().Dialogs;
    return dialogs && dialogs->Confirm(UnsavedChangesText());
}
