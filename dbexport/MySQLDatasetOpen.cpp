// The dataset's open road: properties, the connection it runs on, the
// statement run, the column information and the row fetch.

#include "dbexport/MySQLDataset.h"
#include "dbexport/MySQLServer.h"
#include "dbexport/MySQLSplitter.h"
#include "dbexport/uMysqlClient.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstring>
#include <set>

// An optional screen cursor hook. Each user leaves it alone when it is empty, and sets the cursor
// back to 0 on leaving.
std::function<void(int cursor)> MySQLSetScreenCursor;

namespace {

using cf::SameText;

// Splits on LF and drops a CR before it. An empty text gives no lines, and a trailing newline adds
// no empty last line: "a\r\nb\r\n" gives "a" and "b".
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The wait cursor for the length of a scope.
class CursorScope {
public:
    // Same scoped cursor handling as the Cursor struct in ExecSQL: set on entry, 0 on exit.
    CursorScope(bool on, int cursor) : on_(on && MySQLSetScreenCursor)
    {
        if (on_)
            MySQLSetScreenCursor(cursor);
    }
    ~CursorScope()
    {
        if (on_)
            MySQLSetScreenCursor(0);
    }

private:
    bool on_;
};

} // namespace

TMySQLDatasetBase::TMySQLDatasetBase()
{
    // A new dataset starts with the default select, update, insert and delete templates.
    SetSQLText(kSQLTemplate);
    sqlUpdate_ = kSQLUpdateTemplate;
    sqlInsert_ = kSQLInsertTemplate;
    sqlDelete_ = kSQLDeleteTemplate;
}

TMySQLDatasetBase::~TMySQLDatasetBase()
{
    // Waits for thread-open workers to finish, then marks alive_ false so that events still queued
    // for a window are dropped. Errors from Close are swallowed because the destructor must not
    // throw.
    while (openWorkers_ > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    *alive_ = false;
    try {
        Close();
    } catch (...) {
    }
    if (server_)
        server_->UnRegisterClient(this);
    if (ownDriver_ && ownHandle_)
        ownDriver_->Close(ownHandle_);
}

std::string TMySQLDatasetBase::JoinLines(const std::vector<std::string>& lines)
{
    // Every line gets CRLF, including the last one.
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

void TMySQLDatasetBase::CloseOnChange()
{
    if (TDataSet::Active())
        Close();
}

void TMySQLDatasetBase::SetServer(TMySQLServer* s)
{
    if (s == server_)
        return;
    // Closes first, then leaves the old server's client list and closes the dataset's own
    // connection, which was made from the old server's settings. Resetting ownDriver_ makes Driver
    // build a new one for the new server.
    CloseOnChange();
    if (server_)
        server_->UnRegisterClient(this);
    if (ownDriver_ && ownHandle_)
        ownDriver_->Close(ownHandle_);
    ownDriver_.reset();
    server_ = s;
    if (server_)
        server_->RegisterClient(this);
}

void TMySQLDatasetBase::ConnectionGone()
{
    // Only forgets the server: no unregistering and no closing of handles.
    server_ = nullptr;
}

void TMySQLDatasetBase::SetDatabaseName(const std::string& name)
{
    if (name == databaseName_)
        return;
    CloseOnChange();
    databaseName_ = name;
}

void TMySQLDatasetBase::SetTableName(const std::string& name)
{
    if (name == tableName_)
        return;
    CloseOnChange();
    tableName_ = name;
}

void TMySQLDatasetBase::SetSQLText(const std::string& text)
{
    // Exactly the same text only: one that differs in letter case alone is
    // another statement (a name written otherwise) and must replace it.
    if (text == SQLText() || text + "\r\n" == SQLText())
        return;
    CloseOnChange();
    // The text is stored as lines. MacrosChanged receives the stored text rather than the
    // argument.
    sql_ = SplitLines(text);
    MacrosChanged(SQLText());
}

void TMySQLDatasetBase::SetOptions(TMySQLDatasetOptions o)
{
    // doSetToWord implies doRetrieveFieldValues, because SetsToWords reads the values list that
    // RetrieveExtraDetails fills.
    if (o & doSetToWord)
        o |= doRetrieveFieldValues;
    if (o == options_)
        return;
    CloseOnChange();
    // Switching caching off runs the queued statements once the new options are stored.
    const bool cachedOff = (options_ & doCachedUpdates) && !(o & doCachedUpdates);
    options_ = o;
    // A shared connection forces a local result type. SetResultType clears sharing for the other
    // result types.
    if (options_ & doShareConnection)
        resultType_ = rtLocal;
    if (cachedOff)
        RunCached();
}

void TMySQLDatasetBase::SetResultType(TMySQLResultOptions r)
{
    if (r == resultType_)
        return;
    CloseOnChange();
    resultType_ = r;
    if (r != rtLocal)
        options_ &= ~static_cast<uint32_t>(doShareConnection);
}

void TMySQLDatasetBase::SetShareConnection(bool on)
{
    SetOptions(on ? (options_ | doShareConnection) : (options_ & ~static_cast<uint32_t>(doShareConnection)));
}

void TMySQLDatasetBase::SetUseCursor(bool on)
{
    SetOptions(on ? (options_ | doUseCursor) : (options_ & ~static_cast<uint32_t>(doUseCursor)));
}

void TMySQLDatasetBase::SetParamCheck(bool on)
{
    SetOptions(on ? (options_ | doMacroCheck) : (options_ & ~static_cast<uint32_t>(doMacroCheck)));
}

void TMySQLDatasetBase::SetRawData(bool on)
{
    // Always closes and drops the field defs and fields, even when the setting is unchanged. Raw
    // data changes the auto-increment handling in BuildFieldDefs.
    Close();
    rawData_ = on;
    FieldDefs.clear();
    DestroyFields();
}

void TMySQLDatasetBase::SetCachedUpdates(bool on)
{
    if (on == CachedUpdates())
        return;
    // Switching caching on only sets the flag. Switching it off runs the queue and refreshes an
    // active dataset.
    if (on) {
        options_ |= doCachedUpdates;
        return;
    }
    options_ &= ~static_cast<uint32_t>(doCachedUpdates);
    RunCached();
    if (TDataSet::Active()) {
        Refresh();
        DataEvent(deDataSetChange);
    }
}

TMySQLBase& TMySQLDatasetBase::Driver()
{
    if (!server_)
        throw EMySQLError("No dataset server selected for open");
    // A shared connection uses the server's own driver. Otherwise a driver of the server's kind is
    // created once, given the server's options and, for a library, its library name, and reused
    // until SetServer.
    if (ShareConnection())
        return server_->DriverProperties();
    if (!ownDriver_) {
        switch (server_->DriverKind()) {
        case dtLibrary: {
            auto lib = std::make_unique<TMySQLLibrary>();
            lib->LibraryName = static_cast<TMySQLLibrary&>(server_->DriverProperties()).LibraryName;
            ownDriver_ = std::move(lib);
            break;
        }
        case dtEmbedded: ownDriver_ = std::make_unique<TMySQLEmbedded>(); break;
        default: ownDriver_ = std::make_unique<TMySQLDirect>(); break;
        }
        ownDriver_->SetOptions(server_->DriverProperties().Options());
    }
    return *ownDriver_;
}

template <class F>
auto TMySQLDatasetBase::OnSession(F&& call) -> decltype(call())
{
    // A connection-lost error drops the session before it is rethrown. Any other error passes
    // through untouched.
    try {
        return call();
    } catch (const EMySQLError& e) {
        if (e.ConnectionLost())
            LoseConnection();
        throw;
    }
}

void TMySQLDatasetBase::LoseConnection()
{
    if (!server_)
        return;
    TMySQLBase& d = Driver();
    // The result belongs to the dead session: dropped without reading on.
    d.FreeResult(result_);
    const TMySQLHandle lost = handle_;
    handle_ = nullptr;
    // When the lost handle is the server's, the server is told; losingConnection_ is set while
    // that runs, and its errors are swallowed. A connection of the dataset's own is closed
    // instead.
    if (ShareConnection() || lost == server_->Handle()) {
        losingConnection_ = true;
        try {
            server_->ConnectionLost();
        } catch (...) {
        }
        losingConnection_ = false;
    } else if (ownHandle_) {
        d.Close(ownHandle_);
    }
}

bool TMySQLDatasetBase::BackslashEscapes()
{
    // Backslash escapes are assumed unless there is a handle and the driver reports that they are
    // off.
    return !(handle_ && server_ && Driver().NoBackslashEscapes(handle_));
}

void TMySQLDatasetBase::Prepare()
{
    // An active dataset that already has a handle is left as it is.
    if (TDataSet::Active() && handle_)
        return;
    if (!server_)
        throw EMySQLError("No dataset server selected for open");
    if (!server_->Connected())
        server_->Open();
    if (!server_->Connected())
        throw EMySQLError("Dataset server could not connect");
    if (ShareConnection()) {
        handle_ = server_->Handle();
    } else {
        TMySQLBase& d = Driver();
        // The dataset's own connection is made only once, from the server's settings, with the
        // server options masked by kServerFlagMask.
        if (!ownHandle_) {
            const uint32_t flags = server_->Options() & kServerFlagMask;
            ownHandle_ = d.Connect(server_->Host(), server_->UserName(), server_->DatabaseName(), flags,
                                   server_->Port(), server_->Password());
            if (!server_->DatabaseName().empty()) {
                // handle_ is set before SelectDb, so a connection lost inside OnSession is
                // recognised as this connection and closed.
                handle_ = ownHandle_;
                OnSession([&] { return d.SelectDb(ownHandle_, server_->DatabaseName()); });
            }
        }
        handle_ = ownHandle_;
    }
    if (!handle_)
        throw EMySQLError("No server connection");
    // The dataset's own database is selected after the server's one, so it takes precedence.
    if (!databaseName_.empty())
        OnSession([&] { return Driver().SelectDb(handle_, databaseName_); });
}

void TMySQLDatasetBase::ReleaseResult()
{
    if (!result_)
        return;
    TMySQLBase& d = Driver();
    // Rows still unread are drained before the free, because a streamed result must be read to its
    // end before the connection takes another query.
    while (d.FetchRow(result_)) {
    }
    d.FreeResult(result_);
}

void TMySQLDatasetBase::SendStatement(std::string statement)
{
    TMySQLBase& d = Driver();
    // Below server version 32200, a trailing semicolon is removed.
    if (d.ServerVer() < 32200 && !statement.empty() && statement.back() == ';')
        statement.pop_back();
    lastSQL_ = statement;
    // The previous result is released before the new query, so result_ only ever holds the latest
    // statement's result.
    ReleaseResult();
    OnSession([&] { d.Query(handle_, statement); });
    // A statement without rows may leave result_ empty, which RunOpenSQL checks before building
    // the column information.
    result_ = d.UseResult(handle_);
    insertId_ = d.ServerVer() < 32112 ? "0" : d.InsertId(handle_);
    affectedRows_ = d.AffectedRows(handle_);
    info_ = d.Info(handle_);
}

void TMySQLDatasetBase::RunOpenSQL()
{
    CursorScope cursor((options_ & doUseCursor) != 0, Cursor);
    if (sql_.empty())
        throw EMySQLError("Must have SQL");
    const std::string text = SQLText();
    std::vector<std::string> statements;
    // With doSingleSQL the whole text is sent as one statement. Otherwise the statements are sent
    // in order, and the last one's result is kept.
    if (options_ & doSingleSQL)
        statements.push_back(text);
    else
        statements = SplitStatements(text, BackslashEscapes());
    for (std::string s : statements) {
        if (options_ & doMacrosEnabled)
            s = Expand(s);
        bool go = true;
        if (OnExecSQL)
            OnExecSQL(this, s, go);
        // A cancel by OnExecSQL aborts the open, unlike in ExecSQL, where it counts as success.
        if (!go)
            throw EAbort();
        SendStatement(s);
    }
    infos_.clear();
    tables_.clear();
    if (result_)
        BuildColumnInfo();
}

void TMySQLDatasetBase::AddKey(std::string& list, const std::string& name)
{
    // Builds a comma-joined list: "" then "id" then "id,code".
    if (!list.empty())
        list += ",";
    list += name;
}

void TMySQLDatasetBase::BuildColumnInfo()
{
    TMySQLBase& d = Driver();
    infos_.clear();
    tables_.clear();
    primaryKeys_.clear();
    uniqueKeys_.clear();
    multipleKeys_.clear();
    databases_.clear();
    aliases_.clear();
    std::set<std::string> dbs, als;
    const unsigned n = d.NumFields(result_);
    for (unsigned i = 0; i < n; ++i) {
        // Each call returns the next column's description, in result order.
        const TMySQLFieldDesc f = d.FetchField(result_);
        TFieldInfo fi;
        fi.Name = f.Name;
        // The original names fall back to the shown ones. A table name containing "#" counts as no
        // table, and a column without a table also loses its original table.
        fi.OrgName = f.OrgName.empty() ? f.Name : f.OrgName;
        fi.Table = f.Table.find('#') != std::string::npos ? std::string() : f.Table;
        fi.OrgTable = f.OrgTable.empty() ? fi.Table : f.OrgTable;
        if (fi.Table.empty())
            fi.OrgTable.clear();
        fi.Database = f.Database;
        fi.Default = f.Default;
        fi.HasDefault = f.HasDefault;
        fi.Type = f.Type;
        fi.Length = f.Length;
        fi.MaxLength = f.MaxLength;
        fi.Decimals = f.Decimals;
        fi.Flags = f.Flags;
        // Master/detail: the master's value is the default of a linked column.
        if (master_ && master_->Active() && !master_->IsEmpty()) {
            // masterFields_ holds detail=master pairs separated by "," or ";". A pair without "="
            // is ignored. With "cust_id=id", a column named cust_id, compared case-insensitively,
            // takes the master's current id as its default when that id is not null.
            for (const auto& [detail, masterName] : [&] {
                     std::vector<std::pair<std::string, std::string>> pairs;
                     for (int k = 1;; ++k) {
                         const std::string pair = ExtractWord(k, masterFields_, ",;");
                         if (pair.empty())
                             break;
                         const size_t eq = pair.find('=');
                         if (eq != std::string::npos)
                             pairs.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
                     }
                     return pairs;
                 }()) {
                if (SameText(detail, fi.Name))
                    if (TField* mf = master_->FindField(masterName); mf && !mf->IsNull()) {
                        fi.Default = mf->AsString();
                        fi.HasDefault = true;
                    }
            }
        }
        if (fi.Flags & fiEnum)
            fi.Type = FIELD_TYPE_ENUM;
        if (fi.Flags & fiSet)
            fi.Type = FIELD_TYPE_SET;
        // With do2KStrToMemo, types 15, 253 and 254 longer than 2048 become blobs.
        if ((options_ & do2KStrToMemo) &&
            (fi.Type == 15 || fi.Type == 253 || fi.Type == 254) && fi.Length > 2048) {
            fi.Type = FIELD_TYPE_BLOB;
            fi.Flags |= fiBlob;
        }
        if (fi.Type >= 249 && fi.Type <= 252)
            fi.Flags |= fiBlob;
        // With doFieldsAsString, every type outside 249 to 252 becomes type 253 with length 255.
        if ((options_ & doFieldsAsString) && !(fi.Type >= 249 && fi.Type <= 252)) {
            fi.Type = 253;
            fi.Length = 255;
        }
        // With doSmallMemoToStr, non-binary blobs of length 65535 or less become type 253 and lose
        // the blob flag.
        if ((options_ & doSmallMemoToStr) && (fi.Flags & fiBlob) && !(fi.Flags & fiBinary) &&
            fi.Length <= 65535) {
            fi.Type = 253;
            fi.Flags &= ~static_cast<uint32_t>(fiBlob);
        }
        if (!fi.Database.empty())
            dbs.insert(fi.Database);
        // tables_ gets one entry per alias, in first-seen order, and collects its key columns by
        // their original names.
        if (!fi.Table.empty()) {
            als.insert(fi.Table);
            auto t = std::find_if(tables_.begin(), tables_.end(),
                                  [&](const TTableInfo& ti) { return ti.Alias == fi.Table; });
            if (t == tables_.end()) {
                TTableInfo ti;
                ti.Alias = fi.Table;
                ti.OrgTable = fi.OrgTable;
                ti.Database = fi.Database;
                tables_.push_back(ti);
                t = tables_.end() - 1;
            }
            if (fi.Flags & fiPrimaryKey)
                AddKey(t->PrimaryKeys, fi.OrgName);
            if (fi.Flags & fiUniqueKey)
                AddKey(t->UniqueKeys, fi.OrgName);
            if (fi.Flags & fiMultipleKey)
                AddKey(t->MultipleKeys, fi.OrgName);
        }
        infos_.push_back(fi);
    }
    // Custom field defs are appended outside the result, so FetchRow takes their values from
    // OnCustomValue. ftMemo gets the blob flag, and ftBlob gets no flags.
    for (const TFieldDef& cd : CustomFieldDefs) {
        TFieldInfo fi;
        fi.Name = fi.OrgName = cd.Name;
        fi.Table = fi.OrgTable = "MyDatasetCustomTable";
        fi.Length = static_cast<uint32_t>(cd.Size);
        fi.Type = 253;
        fi.InResult = false;
        if (cd.DataType == ftBlob)
            fi.Flags = 0;
        if (cd.DataType == ftMemo)
            fi.Flags = fiBlob;
        infos_.push_back(fi);
    }
    databases_.assign(dbs.begin(), dbs.end());
    aliases_.assign(als.begin(), als.end());

    // Field names: shared names take their qualified name, then a number.
    const bool singleDb = databases_.size() <= 1 &&
                          (databaseName_.empty() || databases_.empty() || databaseName_ == databases_[0]);
    // Names shared by several columns are prefixed with their table and, across databases, their
    // database. Two id columns from tables a and b become a.id and b.id.
    for (size_t i = 0; i < infos_.size(); ++i) {
        TFieldInfo& fi = infos_[i];
        const size_t same = std::count_if(infos_.begin(), infos_.end(),
                                          [&](const TFieldInfo& o) { return o.Name == fi.Name; });
        fi.FieldName = fi.Name;
        if (same > 1) {
            std::string q;
            if (!singleDb && !fi.Database.empty())
                q = fi.Database + ".";
            if (!fi.Table.empty())
                q += fi.Table + ".";
            fi.FieldName = q + fi.Name;
        }
    }
    // A name that is still repeated gets "_" and its 1-based column number from the second
    // occurrence on. Two id columns without a table give "id" and "_2id".
    for (size_t i = 0; i < infos_.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (infos_[j].FieldName == infos_[i].FieldName) {
                infos_[i].FieldName = "_" + std::to_string(i + 1) + infos_[i].FieldName;
                break;
            }
    uint32_t offset = 0;
    const bool singleTable = aliases_.size() == 1;
    for (TFieldInfo& fi : infos_) {
        // Each column sits Length+1 bytes after the previous one: lengths 11 and 20 give offsets 0
        // and 12, and a total of 33.
        fi.Offset = offset;
        offset += fi.Length + 1;
        std::string qn;
        if (!fi.Database.empty())
            qn = fi.Database + ".";
        if (!fi.Table.empty())
            qn += fi.Table + ".";
        fi.QualifiedName = qn + fi.Name;
        std::string qo;
        // The quoted origin carries the database only across databases, and the table only when
        // there is more than one table or database.
        if (!fi.Database.empty() && !singleDb)
            qo = d.QuoteName(fi.Database) + ".";
        if (!fi.OrgTable.empty() && !(singleDb && singleTable))
            qo += d.QuoteName(fi.OrgTable) + ".";
        fi.QualifiedOrigin = qo + d.QuoteName(fi.OrgName);
        // The dataset-wide key lists use FieldName, while the per-table lists use the original
        // column names.
        if (fi.Flags & fiPrimaryKey)
            AddKey(primaryKeys_, fi.FieldName);
        if (fi.Flags & fiUniqueKey)
            AddKey(uniqueKeys_, fi.FieldName);
        if (fi.Flags & fiMultipleKey)
            AddKey(multipleKeys_, fi.FieldName);
    }
    for (TTableInfo& t : tables_)
        t.QualifiedName = (!singleDb && !t.Database.empty() ? d.QuoteName(t.Database) + "." : std::string()) +
                          d.QuoteName(t.OrgTable.empty() ? t.Alias : t.OrgTable);
    const uint32_t s = offset;
    recordSize_ = static_cast<int>((s / 2 == 0 ? s + 2 : s + 3) + 25) & 0xFFFF;
    // Rows restart before the first row with the result not yet exhausted. A local result type
    // reads every row now.
    rows_.clear();
    position_ = -1;
    endOfResult_ = false;
    if (resultType_ == rtLocal)
        FetchAll();
}

bool TMySQLDatasetBase::FetchRow()
{
    if (endOfResult_ || !result_)
        return false;
    TMySQLBase& d = Driver();
    char** row = d.FetchRow(result_);
    // At the end of the rows, the result is freed before RetrieveExtraDetails, so the connection
    // can take its show queries. Later calls return false at the first check.
    if (!row) {
        endOfResult_ = true;
        d.FreeResult(result_);
        RetrieveExtraDetails();
        return false;
    }
    // In unidirectional mode, the previous row's data is blanked but its entry stays in rows_.
    if (resultType_ == rtUnidirectional && !rows_.empty()) {
        // Only the latest row stays in memory.
        TMySQLRecord& prev = *rows_.back();
        prev.Texts.assign(prev.Texts.size(), std::nullopt);
        prev.Blobs.assign(prev.Blobs.size(), std::string());
    }
    auto rec = std::unique_ptr<TMySQLRecord>(static_cast<TMySQLRecord*>(AllocRecordBuffer().release()));
    rec->RecNo = static_cast<int64_t>(rows_.size());
    const unsigned long* lengths = d.FetchLengths(result_);
    for (size_t i = 0; i < infos_.size(); ++i) {
        const TFieldInfo& fi = infos_[i];
        // Columns outside the result read no row value. A null or custom column asks OnCustomValue
        // when it is set, and an empty answer leaves the column null.
        const char* value = fi.InResult ? row[i] : nullptr;
        if (value) {
            // Blobs take the full reported length, while texts stop at the first NUL within that
            // length.
            if (fi.Flags & fiBlob)
                rec->Blobs[i].assign(value, lengths[i]);
            else
                rec->Texts[i] = std::string(value, strnlen(value, lengths[i]));
        } else if (OnCustomValue) {
            std::string v;
            OnCustomValue(this, fi.FieldName, v, rec->RecNo);
            if (!v.empty()) {
                if (fi.Flags & fiBlob)
                    rec->Blobs[i] = v;
                else
                    rec->Texts[i] = v;
            }
        }
    }
    rows_.push_back(std::move(rec));
    return true;
}

void TMySQLDatasetBase::FetchAll()
{
    while (FetchRow()) {
    }
}

void TMySQLDatasetBase::RetrieveExtraDetails()
{
    if (options_ & doRetrieveFieldValues) {
        TMySQLBase& d = Driver();
        for (const TTableInfo& t : tables_) {
            // For each table, column 0 of the show-columns output is the name, column 1 the type
            // and column 4 the default.
            d.Query(handle_, "show columns from " + t.QualifiedName);
            TMySQLResultHandle r = d.UseResult(handle_);
            while (char** row = d.FetchRow(r)) {
                const std::string field = row[0] ? row[0] : "";
                const std::string type = row[1] ? row[1] : "";
                TFieldInfo* fi = nullptr;
                // A match is by alias and original name, where the last match wins, and only then
                // by field name.
                for (TFieldInfo& c : infos_)
                    if (c.Table == t.Alias && c.OrgName == field)
                        fi = &c;
                if (!fi)
                    for (TFieldInfo& c : infos_)
                        if (c.FieldName == field)
                            fi = &c;
                if (!fi)
                    continue;
                // For enum and set columns, the text between the first "(" and the last ")" is
                // kept with single quotes turned to double: "enum('a','b')" gives "a","b".
                if (fi->Type == FIELD_TYPE_ENUM || fi->Type == FIELD_TYPE_SET) {
                    const size_t a = type.find('('), b = type.rfind(')');
                    std::string v = a != std::string::npos && b != std::string::npos && b > a
                                        ? type.substr(a + 1, b - a - 1)
                                        : std::string();
                    std::replace(v.begin(), v.end(), '\'', '"');
                    fi->Values = v;
                } else if (row[4] && !fi->HasDefault) {
                    fi->Default = row[4];
                    fi->HasDefault = true;
                }
            }
            d.FreeResult(r);
        }
    }
    if (options_ & doSetToWord)
        SetsToWords();
    IndexDefs.clear();
    // Index definitions are read only for a single table. Column 2 is the key name, column 1 equal
    // to "0" marks it unique, and column 4 is a column name; the columns are joined with ";".
    if ((options_ & doRetrieveIndexDefs) && !infos_.empty() && tables_.size() == 1) {
        TMySQLBase& d = Driver();
        d.Query(handle_, "show index from " + tables_[0].QualifiedName);
        TMySQLResultHandle r = d.UseResult(handle_);
        while (char** row = d.FetchRow(r)) {
            if (!row[1] || !row[2] || !row[4])
                continue;
            const std::string key = row[2];
            auto it = std::find_if(IndexDefs.begin(), IndexDefs.end(),
                                   [&](const TIndexDef& x) { return x.Name == key; });
            if (it == IndexDefs.end()) {
                TIndexDef def;
                def.Name = key;
                def.Primary = SameText(key, "PRIMARY");
                def.Unique = std::string(row[1]) == "0";
                IndexDefs.push_back(def);
                it = IndexDefs.end() - 1;
            }
            it->Fields += (it->Fields.empty() ? "" : ";") + std::string(row[4]);
        }
        d.FreeResult(r);
    }
}

// A set's members each set the bit of their place in the values list.
void TMySQLDatasetBase::SetsToWords()
{
    // The members come from Values split on commas, with surrounding quotes removed, and only the
    // first 16 count. With values "a","b","c", a stored "a,c" becomes "5".
    for (size_t c = 0; c < infos_.size(); ++c) {
        TFieldInfo& fi = infos_[c];
        if (fi.Type != FIELD_TYPE_SET)
            continue;
        std::vector<std::string> members;
        for (int k = 1;; ++k) {
            std::string m = ExtractWord(k, fi.Values, ",");
            if (m.empty())
                break;
            if (m.size() >= 2 && m.front() == '"' && m.back() == '"')
                m = m.substr(1, m.size() - 2);
            members.push_back(m);
        }
        auto word = [&](const std::string& value) {
            unsigned w = 0;
            for (int k = 1;; ++k) {
                const std::string m = ExtractWord(k, value, ",");
                if (m.empty())
                    break;
                for (size_t i = 0; i < members.size() && i < 16; ++i)
                    if (members[i] == m)
                        w |= 1u << i;
            }
            return std::to_string(w & 0xFFFF);
        };
        for (auto& row : rows_)
            if (row->Texts[c])
                row->Texts[c] = word(*row->Texts[c]);
        // The default is converted the same way, or set to "0" when there is none, and counts as
        // known afterwards.
        fi.Default = fi.HasDefault ? word(fi.Default) : "0";
        fi.HasDefault = true;
    }
}

void TMySQLDatasetBase::BuildFieldDefs()
{
    FieldDefs.clear();
    const int serverVer = Driver().ServerVer();
    // Field numbers start at 1, in column order.
    int no = 1;
    for (const TFieldInfo& fi : infos_) {
        TFieldDef def;
        def.Name = fi.FieldName;
        def.FieldNo = no++;
        def.Size = 0;
        const bool isUnsigned = fi.Flags & fiUnsigned;
        // The members are counted from the commas in Values. An enum becomes boolean only with
        // exactly two members and doEnumToBool.
        const int members = fi.Values.empty() ? 0 : static_cast<int>(std::count(fi.Values.begin(), fi.Values.end(), ',')) + 1;
        switch (fi.Type) {
        case 1: def.DataType = (options_ & doTinyIntToBool) ? ftBoolean : isUnsigned ? ftWord : ftSmallint; break;
        case 2: def.DataType = isUnsigned ? ftWord : ftSmallint; break;
        case 3: def.DataType = isUnsigned ? ftLargeint : ftInteger; break;
        case 8:
            // An unsigned type 8 becomes a string of size 20.
            if (isUnsigned) {
                def.DataType = ftString;
                def.Size = 20;
            } else {
                def.DataType = ftLargeint;
            }
            break;
        case 9: def.DataType = ftInteger; break;
        case 13: def.DataType = ftWord; break;
        case 6: def.DataType = ftVariant; break;
        case 7:
        case 12:
        case 14: def.DataType = ftDateTime; break;
        case 10: def.DataType = ftDate; break;
        case 11: def.DataType = ftTime; break;
        case 15:
        case 253:
        case 254: def.DataType = ftString; def.Size = static_cast<int>(fi.Length); break;
        case 16:
            // Above server version 50002, type 16 maps by length. At or below it, type 16 is
            // boolean.
            if (serverVer > 50002) {
                if (fi.Length < 3) def.DataType = ftWord;
                else if (fi.Length <= 4) def.DataType = ftInteger;
                else { def.DataType = ftString; def.Size = 20; }
            } else {
                def.DataType = ftBoolean;
            }
            break;
        case 247:
            if (members == 2 && (options_ & doEnumToBool)) def.DataType = ftBoolean;
            else { def.DataType = ftString; def.Size = static_cast<int>(fi.Length); }
            break;
        case 248:
            if (options_ & doSetToWord) def.DataType = ftWord;
            else { def.DataType = ftString; def.Size = static_cast<int>(fi.Length); }
            break;
        case 249:
        case 250:
        case 251:
        case 252:
            def.DataType = (fi.Flags & fiBinary) ? ftBlob : ftMemo;
            def.Size = static_cast<int>(fi.Length);
            break;
        case 0:
        case 4:
        case 5:
        case 246: def.DataType = ftFloat; break;
        default: def.DataType = ftUnknown; break;
        }
        // Columns without a table are read-only and internally calculated unless doEditCalcFields
        // is set.
        if (fi.Table.empty() && !(options_ & doEditCalcFields)) {
            def.ReadOnly = true;
            def.InternalCalc = true;
        }
        // Auto-increment columns become read-only ftAutoInc unless raw data is on.
        if (!rawData_ && (fi.Flags & fiAutoIncrement)) {
            def.DataType = ftAutoInc;
            def.ReadOnly = true;
        }
        // Only not-null columns that can be edited are required.
        def.Required = (fi.Flags & fiNotNull) && def.DataType != ftAutoInc && !def.ReadOnly;
        FieldDefs.push_back(def);
    }
}

void TMySQLDatasetBase::InternalOpen()
{
    // Order matters: connect, optionally create the table, run the SQL, then build the defs and
    // the fields from the column information.
    Prepare();
    if ((options_ & doAutoCreate) && !tableName_.empty())
        CreateTableScript(true);
    RunOpenSQL();
    BuildFieldDefs();
    CreateFields();
    for (const auto& f : Fields) {
        const TFieldInfo* fi = InfoOf(f.get());
        // The origin is table.original-name when the column has a table, and the field name
        // otherwise.
        f->Origin = fi && !fi->Table.empty() ? fi->Table + "." + fi->OrgName : f->FieldName;
    }
}

void TMySQLDatasetBase::InternalClose()
{
    // Queued statements run first, while the connection is still open.
    RunCached();
    if (handle_)
        ReleaseResult();
    ReleaseRows();
    infos_.clear();
    tables_.clear();
    DestroyFields();
    FieldDefs.clear();
    oldValues_.reset();
    handle_ = nullptr;
    // A connection of its own is given back with the close; the next open
    // makes a new one.
    if (ownDriver_ && ownHandle_)
        ownDriver_->Close(ownHandle_);
    if (server_)
        server_->ChildClosed();
}

void TMySQLDatasetBase::ReleaseRows()
{
    rows_.clear();
    position_ = -1;
    // endOfResult_ is true, so RecordCount reports 0 and GetRecord fetches nothing.
    endOfResult_ = true;
}

std::vector<std::string> TMySQLDatasetBase::AutoCreateStatements()
{
    // Returns nothing unless auto-create is on and a table name is set.
    if (!(options_ & doAutoCreate) || tableName_.empty())
        return {};
    return SplitStatements(CreateTableScript(false));
}
