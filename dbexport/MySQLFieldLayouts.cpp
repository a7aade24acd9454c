/*
 * Turns one column record from the client library into a TMySQLFieldDesc, reading it with the
 * layout of the client version: 40100 and up the 4.1 layout, 40000 to 40099 the 4.0 one, anything
 * lower the 3.23 one. ReadCommon copies the members all layouts share.
 */
#include "dbexport/MySQLFieldLayouts.h"

namespace {

std::string TextOrEmpty(const char* s) { return s ? std::string(s) : std::string(); }

template <class Record>
void ReadCommon(const Record& f, TMySQLFieldDesc& d)
{
    d.Name = TextOrEmpty(f.name);
    d.Table = TextOrEmpty(f.table);
    // Kept apart from Default so a null default can be told from an empty one.
    d.HasDefault = f.def != nullptr;
    d.Default = TextOrEmpty(f.def);
    d.Length = static_cast<uint32_t>(f.length);
    d.MaxLength = static_cast<uint32_t>(f.max_length);
    d.Flags = f.flags;
    d.Decimals = f.decimals;
    d.Type = static_cast<uint8_t>(f.type);
}

} // namespace

TMySQLFieldDesc ReadFieldRecord(const void* record, int clientVer)
{
    TMySQLFieldDesc d;
    if (!record)
        return d;
    if (clientVer >= 40100) {
        const auto& f = *static_cast<const TMySQLField41*>(record);
        ReadCommon(f, d);
        d.OrgName = TextOrEmpty(f.org_name);
        // Exactly 40100 reads OrgName but leaves OrgTable and Database empty.
        if (clientVer != 40100) {
            d.OrgTable = TextOrEmpty(f.org_table);
            d.Database = TextOrEmpty(f.db);
        }
    } else if (clientVer >= 40000) {
        ReadCommon(*static_cast<const TMySQLField40*>(record), d);
    } else {
        ReadCommon(*static_cast<const TMySQLField323*>(record), d);
    }
    return d;
}
