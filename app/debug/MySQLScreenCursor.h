#pragma once

// Makes the database components show their wait cursor over every window
// of the program while statements run.
void InstallMySQLScreenCursor();
