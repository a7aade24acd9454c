// The operation table filled with the program's own client.

#include "dbexport/MySQLDrivers.h"
#include "dbexport/uMysqlClient.h"
#include "dbexport/uMysqlHelpers.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The driver's client, and the result class its queries give.
class TMySQLDirectClient : public TMysqlClient {};
using TMySQLDirectResult = TMysqlResult;

namespace direct {

// Read and write time-outs set through the options apply to every client
// made afterwards.
std::atomic<int> gDefaultTimeout{kMysqlDefaultTimeout};

// Holds one connection's client. The opaque connection handle points at this.
struct DirectClient {
    TMySQLDirectClient client;
    std::string serverInfo;
};

// Holds one result set together with the C-style field records and the row and length arrays
// handed out from it.
struct DirectResult {
    std::unique_ptr<TMySQLDirectResult> result;
    std::vector<TMySQLField41> fields;
    // Each column adds at most seven names. UseResult reserves that room up front, so push_back
    // never reallocates and the name pointers stay valid.
    std::vector<std::string> texts; // the names the column records point at
    std::vector<char*> row;
    std::vector<unsigned long> lengths;
    size_t nextField = 0;
    bool started = false;
};

// These casts check nothing, so the handles must come from Init and UseResult in this namespace.
DirectClient* C(TMySQLHandle h) { return static_cast<DirectClient*>(h); }
DirectResult* R(TMySQLResultHandle r) { return static_cast<DirectResult*>(r); }

TMySQLHandle Init(TMySQLHandle)
{
    // The argument is ignored and a new client is always created. Reconnect and compression start
    // off, and the read/write time-out is taken from the shared default.
    auto* c = new DirectClient;
    c->client.SetReconnect(false);
    c->client.SetCompress(false);
    c->client.SetTimeout(gDefaultTimeout.load());
    return c;
}

int Options(TMySQLHandle h, int option, const void* arg)
{
    // The argument is read as an unsigned int. A null argument counts as 0.
    const int value = arg ? static_cast<int>(*static_cast<const unsigned*>(arg)) : 0;
    switch (option) {
    // Options 0, 1 and 2 affect only this client, options 11 and 12 set the default for later
    // clients, and all others are ignored. Every option returns 0.
    case 0: C(h)->client.SetTimeout(value); break;
    case 1: C(h)->client.SetCompress(true); break;
    case 2: C(h)->client.SetNamedPipe(true, true); break;
    case 11:
    case 12: gDefaultTimeout = value; break;
    default: break;
    }
    return 0;
}

TMySQLHandle RealConnect(TMySQLHandle h, const char* host, const char* user, const char* pass,
                         const char* db, unsigned port, const char*, unsigned long flags)
{
    DirectClient* c = C(h);
    // Null strings become empty strings, and the socket argument is ignored. On failure nullptr is
    // returned, but the handle stays allocated.
    const bool ok = c->client.RealConnect(host ? host : "", user ? user : "", pass ? pass : "",
                                          db ? db : "", static_cast<int>(port),
                                          static_cast<uint32_t>(flags), c->client.UseNamedPipe());
    return ok ? h : nullptr;
}

void Close(TMySQLHandle h) { delete C(h); }
// A null handle reports error number 1 and an empty message.
unsigned ErrNo(TMySQLHandle h) { return h ? static_cast<unsigned>(C(h)->client.ErrorNo()) : 1; }
const char* Error(TMySQLHandle h) { return h ? C(h)->client.Error().c_str() : ""; }
const char* HostInfo(TMySQLHandle) { return nullptr; }
const char* ClientInfo() { return "4.1.14"; }
const char* ServerInfo(TMySQLHandle h) { return C(h)->client.ServerVersion().c_str(); }
unsigned ProtoInfo(TMySQLHandle h) { return C(h)->client.Connected() ? 10u : 0u; }
// These map the client's true/false to the C-style 0 for success and 1 for failure.
int Ping(TMySQLHandle h) { return C(h)->client.Ping() ? 0 : 1; }
unsigned long ThreadId(TMySQLHandle h) { return C(h)->client.ThreadId(); }
int Kill(TMySQLHandle h, unsigned long id) { return C(h)->client.Kill(static_cast<uint32_t>(id)) ? 0 : 1; }
const char* Info(TMySQLHandle h) { return C(h)->client.Info().c_str(); }
int CreateDb(TMySQLHandle h, const char* n) { return C(h)->client.CreateDb(n) ? 0 : 1; }
int SelectDb(TMySQLHandle h, const char* n) { return C(h)->client.SelectDb(n) ? 0 : 1; }
int DropDb(TMySQLHandle h, const char* n) { return C(h)->client.DropDb(n) ? 0 : 1; }
int RealQuery(TMySQLHandle h, const char* q, unsigned long len)
{
    return C(h)->client.Query(std::string_view(q, len));
}

TMySQLResultHandle UseResult(TMySQLHandle h)
{
    auto r = C(h)->client.UseResult();
    if (!r)
        return nullptr;
    auto* d = new DirectResult;
    d->result = std::move(r);
    const auto& fs = d->result->Fields();
    // Reserves seven slots per column, one for each name kept below.
    d->texts.reserve(fs.size() * 7);
    // Copies a present name into texts and returns a pointer to that copy. A missing name becomes
    // nullptr.
    auto keep = [&](const std::optional<std::string>& s) -> char* {
        if (!s)
            return nullptr;
        d->texts.push_back(*s);
        return d->texts.back().data();
    };
    for (const TMysqlField& f : fs) {
        TMySQLField41 rec{};
        rec.name = keep(f.Name);
        rec.org_name = keep(f.OrgName);
        rec.table = keep(f.Table);
        rec.org_table = keep(f.OrgTable);
        rec.db = keep(f.Db);
        rec.catalog = keep(f.Catalog);
        rec.def = keep(f.Def);
        rec.length = f.Length;
        rec.max_length = f.MaxLength;
        rec.flags = f.Flags;
        rec.decimals = f.Decimals;
        rec.charsetnr = f.CharsetNr;
        rec.type = f.Type;
        d->fields.push_back(rec);
    }
    return d;
}

void FreeResult(TMySQLResultHandle r) { delete R(r); }
unsigned NumFields(TMySQLResultHandle r) { return static_cast<unsigned>(R(r)->fields.size()); }
uint64_t NumRows(TMySQLResultHandle r) { return R(r)->result->RowCount(); }
unsigned long* FetchLengths(TMySQLResultHandle r) { return R(r)->lengths.data(); }

void* FetchField(TMySQLResultHandle r)
{
    DirectResult* d = R(r);
    // Walks the field records once, with no rewind, and returns nullptr after the last one.
    return d->nextField < d->fields.size() ? &d->fields[d->nextField++] : nullptr;
}

char** FetchRow(TMySQLResultHandle r)
{
    DirectResult* d = R(r);
    TMysqlResult& res = *d->result;
    // The first fetch returns the row already current in the result. Only later fetches advance
    // with Next.
    if (d->started) {
        if (res.Eof() || !res.Next())
            return nullptr;
    }
    d->started = true;
    if (res.Eof())
        return nullptr;
    const TMysqlRow& row = res.Row();
    d->row.resize(row.size());
    d->lengths.resize(row.size());
    for (size_t i = 0; i < row.size(); ++i) {
        // The row's texts stay put until the next fetch.
        d->row[i] = row[i] ? const_cast<char*>(row[i]->data()) : nullptr;
        d->lengths[i] = row[i] ? static_cast<unsigned long>(row[i]->size()) : 0;
    }
    // The length array is filled here, so FetchLengths reflects only the most recent FetchRow.
    return d->row.data();
}

unsigned long Escape(TMySQLHandle, char* to, const char* from, unsigned long len)
{
    // The connection handle is not used, so escaping is the same for every connection.
    return static_cast<unsigned long>(MySQLEscapeInto(to, from, len));
}

uint64_t InsertId(TMySQLHandle h) { return C(h)->client.InsertId(); }
// Does nothing and reports success.
int Refresh(TMySQLHandle, unsigned) { return 0; }
uint64_t AffectedRows(TMySQLHandle h) { return C(h)->client.AffectedRows(); }

} // namespace direct

bool TMySQLDirect::NoBackslashEscapes(TMySQLHandle h)
{
    // False when there is no handle or the library is not loaded. Otherwise it reads the flag from
    // the server status bits.
    return h && Loaded() && (direct::C(h)->client.ServerStatus() & SERVER_STATUS_NO_BACKSLASH_ESCAPES);
}

void TMySQLDirect::BindTable()
{
    // The base table is bound first and then replaced as a whole. The entries are positional, so
    // their order must match the member order of TMySQLOps.
    TMySQLBase::BindTable();
    ops_ = TMySQLOps{direct::Init, direct::Options, direct::RealConnect, direct::Close, direct::ErrNo, direct::Error, direct::HostInfo, direct::ClientInfo, direct::ServerInfo, direct::ProtoInfo, direct::Ping, direct::ThreadId, direct::Kill, direct::Info, direct::CreateDb, direct::SelectDb, direct::DropDb, direct::RealQuery, direct::UseResult, direct::FreeResult, direct::NumFields, direct::NumRows, direct::FetchLengths, direct::FetchField, direct::FetchRow, direct::Escape, direct::InsertId, direct::Refresh, direct::AffectedRows};
}
