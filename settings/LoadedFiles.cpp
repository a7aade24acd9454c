/*
 * Tells whether the last load read a bouquet file by a given name, ignoring letter case.
 */
#include "settings/LoadedFiles.h"

#include "settings/Fields.h"

bool LoadReadBouquetFile(const TY_LOADED_FILES& files, const std::string& name)
{
    const std::string wanted = ToLowerAscii(name);
    for (const auto& n : files.BouquetFiles)
        if (ToLowerAscii(n) == wanted)
            return true;
    // Sub-bouquet files, read through FROM BOUQUET lines, count as read too.
    for (const auto& f : files.SubBouquets)
        if (ToLowerAscii(f.Name) == wanted)
            return true;
    return false;
}
