/*
 * Installing routes the database components' cursor requests to the screen cursor.
 */
#include "app/debug/MySQLScreenCursor.h"

#include "dbexport/MySQLDataset.h"
#include "platform/Screen.h"

void InstallMySQLScreenCursor()
{
    MySQLSetScreenCursor = [](int cursor) { cf::SetScreenCursor(cursor); };
}
