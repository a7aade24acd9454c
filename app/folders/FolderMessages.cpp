/*
 * Passes the folder drivers' errors, reports and questions to the installed message service,
 * choosing the error or information box for reports.
 */
#include "app/folders/FolderMessages.h"

#include "controls/MessageService.h"

void TMessageFolderDialogs::Error(const std::string& text)
{
    cf::Messages().ShowError(text);
}

void TMessageFolderDialogs::Report(const std::string& text, bool lost)
{
    if (lost)
        cf::Messages().ShowError(text);
    else
        cf::Messages().ShowInformation(text);
}

bool TMessageFolderDialogs::Confirm(const std::string& text)
{
    return cf::Messages().Confirm(text);
}
