#include "settings/LoadedFiles.h"

#include "settings/Fields.h"
#include "settings/LoadedSet.h"

bool LoadReadBouquetFile(const std::string& name)
{
    const std::string wanted = ToLowerAscii(name);
    for (const auto& n : LoadedSet.LoadedFiles.BouquetFiles)
        if (ToLowerAscii(n) == wanted)
            return true;
    for (const auto& f : LoadedSet.LoadedFiles.SubBouquets)
        if (ToLowerAscii(f.Name) == wanted)
            return true;
    return false;
}
