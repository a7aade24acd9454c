// Moving over the row store, editing rows and writing the changes back
// through the statement templates; transactions, cached updates, refresh,
// locate and lookup.

#include "dbexport/MySQLDataset.h"
#include "dbexport/MySQLServer.h"
#include "dbexport/MySQLSplitter.h"
#include "dbexport/MySQLThread.h"

#include <algorithm>
#include <climits>

// Navigation.

int64_t TMySQLDatasetBase::RecordCount()
{
    // An exhausted result with no rows counts zero, and a local or fully read result counts its
    // stored rows. A result still streaming reports one more than it holds, so that further rows
    // are assumed to follow: 10 fetched rows of an open stream give 11.
    if (rows_.empty() && endOfResult_)
        return 0;
    if (resultType_ == rtLocal || endOfResult_)
        return static_cast<int64_t>(rows_.size());
    return static_cast<int64_t>(rows_.size()) + 1;
}

// Returns -1 when there is no active buffer or no active record.
int64_t TMySQLDatasetBase::RecNo()
{
    if (!ActiveBuffer() || !HasActiveRecord())
        return -1;
    return Rec().RecNo;
}

// Returns early when already on that record, so the scroll events fire only on a real move. Resync
// rebuilds the buffers from position_, which GetRecord reads.
void TMySQLDatasetBase::SetRecNo(int64_t n)
{
    CheckBrowseMode();
    if (n == RecNo())
        return;
    if (BeforeScroll)
        BeforeScroll(this);
    position_ = n;
    Resync();
    if (AfterScroll)
        AfterScroll(this);
}

// -1 sits before the first row, so the next gmNext in GetRecord steps to index 0.
void TMySQLDatasetBase::InternalFirst()
{
    position_ = -1;
}

// While rows are still unread, INT_MAX makes GetRecord fetch to the end of the result and then
// clamp the position to the row count. Otherwise the position is set one past the last row.
void TMySQLDatasetBase::InternalLast()
{
    if (resultType_ != rtLocal && !endOfResult_)
        position_ = INT_MAX;
    else
        position_ = static_cast<int64_t>(rows_.size());
}

// Keeps at least one stored row beyond the position, so gmNext can tell whether a next row exists
// before stepping. The loop stops at the end of the result or when FetchRow yields nothing.
TGetResult TMySQLDatasetBase::GetRecord(TRecBuf& buffer, TGetMode mode, bool check)
{
    while (!endOfResult_ && position_ >= static_cast<int64_t>(rows_.size()) - 1)
        if (!FetchRow())
            break;
    // A position past the rows, such as INT_MAX from InternalLast, is clamped to the row count,
    // which is one past the last index.
    if (position_ > static_cast<int64_t>(rows_.size()))
        position_ = static_cast<int64_t>(rows_.size());
    TGetResult r = grOK;
    const int64_t count = static_cast<int64_t>(rows_.size());
    if (count == 0) {
        r = grEOF;
    } else if (mode == gmCurrent) {
        if (position_ < 0 || position_ >= count)
            r = grError;
    } else if (mode == gmNext) {
        // gmNext steps only while a later stored row exists: from -1 with 3 rows it moves to 0,
        // and from 2 it returns grEOF.
        if (position_ < count - 1)
            ++position_;
        else
            r = grEOF;
    } else {
        // Every mode other than current and next is treated as prior; a position of 0 or less
        // gives grBOF.
        if (position_ > 0) {
            if (resultType_ != rtUnidirectional)
                --position_;
        } else {
            r = grBOF;
        }
    }
    if (r != grOK) {
        // Only grError with check set raises. EOF and BOF are returned to the caller.
        if (check && r == grError)
            throw EDatabaseError("No Records");
        return r;
    }
    auto& buf = static_cast<TMySQLRecord&>(buffer);
    const TMySQLRecord& row = *rows_[static_cast<size_t>(position_)];
    buf.Texts = row.Texts;
    buf.Blobs = row.Blobs;
    buf.BookmarkFlag = 0;
    buf.RecNo = row.RecNo;
    // Calculated fields are computed after the row's texts and blobs are in the buffer, so they
    // can read them.
    CalculateFields(buffer);
    return grOK;
}

// Bookmarks are record numbers, which equal the row's index in rows_ because insert and delete
// renumber from the changed index onward.
TBookmark TMySQLDatasetBase::GetBookmark()
{
    return RecNo();
}

bool TMySQLDatasetBase::BookmarkValid(TBookmark b)
{
    return b >= 0 && b < static_cast<int64_t>(rows_.size());
}

int TMySQLDatasetBase::CompareBookmarks(TBookmark a, TBookmark b)
{
    // An invalid a sorts first even when b is also invalid. An invalid b sorts last only when a is
    // valid.
    if (!BookmarkValid(a))
        return -1;
    if (!BookmarkValid(b))
        return 1;
    return a < b ? -1 : a > b ? 1 : 0;
}

void TMySQLDatasetBase::InternalGotoBookmark(TBookmark b)
{
    position_ = b;
}

void TMySQLDatasetBase::SetBookmarkFlag(TRecBuf& buffer, TBookmarkFlag flag)
{
    static_cast<TMySQLRecord&>(buffer).BookmarkFlag = flag;
}

// Editing.

void TMySQLDatasetBase::CopyRow(const TMySQLRecord& from, TMySQLRecord& to) const
{
    // Copies the data and the record number but not BookmarkFlag.
    to.Texts = from.Texts;
    to.Blobs = from.Blobs;
    to.RecNo = from.RecNo;
}

void TMySQLDatasetBase::InternalEdit()
{
    // Saves the current record before editing, so that InternalCancel can put back each modified
    // column.
    oldValues_ = std::make_unique<TMySQLRecord>();
    CopyRow(Rec(), *oldValues_);
}

void TMySQLDatasetBase::InternalInsert()
{
    // A new row has no old values, which makes InternalCancel skip the restore.
    oldValues_.reset();
    // The key columns, from FieldName and the primary keys, start as modified when they are part
    // of the result.
    const std::string keys = FieldName + "," + primaryKeys_;
    for (TFieldInfo& fi : infos_)
        if (InNameList(keys, fi.FieldName))
            fi.Modified = fi.InResult;
}

void TMySQLDatasetBase::InternalCancel()
{
    // Only the columns flagged as modified are restored into the current row from the saved copy.
    if (oldValues_) {
        if (TMySQLRecord* row = CurrentRow())
            for (size_t i = 0; i < infos_.size(); ++i)
                if (infos_[i].Modified) {
                    row->Texts[i] = oldValues_->Texts[i];
                    row->Blobs[i] = oldValues_->Blobs[i];
                    infos_[i].Modified = false;
                }
        oldValues_.reset();
    }
    // Runs even when there are no old values, as after a cancelled insert.
    ClearModified();
}

bool TMySQLDatasetBase::InKeyColumns(const TFieldInfo& info) const
{
    return InNameList(FieldName, info.FieldName) || InNameList(primaryKeys_, info.FieldName);
}

void TMySQLDatasetBase::ClearModified()
{
    for (TFieldInfo& fi : infos_)
        fi.Modified = false;
}

void TMySQLDatasetBase::InternalPost()
{
    // Nothing changed outside the keys: write every column.
    bool any = false;
    // Key columns are not counted, because InternalInsert marks them as modified up front.
    for (const TFieldInfo& fi : infos_)
        if (fi.Modified && !InKeyColumns(fi))
            any = true;
    if (!any)
        for (TFieldInfo& fi : infos_)
            fi.Modified = fi.InResult;

    // The insert runs in a transaction. A template that reports failure rolls back and leaves
    // rows_ untouched.
    if (State() == dsInsert) {
        StartTransaction();
        try {
            if (!RunTemplate(sqlInsert_, false)) {
                Rollback();
                ClearModified();
                return;
            }
            // Rows that are not held locally are re-read from the server instead of the new row
            // being added by hand.
            if (resultType_ != rtLocal) {
                InternalRefresh();
                ClearModified();
                return;
            }
            // The new row takes only the modified columns from the buffer. The other columns keep
            // the values the row was built with.
            auto row = std::make_unique<TMySQLRecord>();
            row->Texts.resize(infos_.size());
            row->Blobs.resize(infos_.size());
            const TMySQLRecord& buf = Rec();
            for (size_t i = 0; i < infos_.size(); ++i) {
                const TFieldInfo& fi = infos_[i];
                if (fi.Flags & fiAutoIncrement) {
                    // Auto-increment columns take the server's insert id, or "0" below server
                    // version 32112, and also store it in insertId_.
                    const std::string id = Driver().ServerVer() < 32112 ? "0" : Driver().InsertId(handle_);
                    insertId_ = id;
                    row->Texts[i] = id;
                } else if (fi.Modified) {
                    row->Texts[i] = buf.Texts[i];
                    row->Blobs[i] = buf.Blobs[i];
                }
            }
            ClearModified();
            row->BookmarkFlag = buf.BookmarkFlag;
            // The row is inserted at the current position, at 0 when before the first row, and at
            // the end when the buffer is flagged bfEOF or the position lies past the rows. For
            // example, position 2 of 5 rows inserts at index 2 and renumbers indices 2 to 5.
            int64_t at = position_ < 0 ? 0 : position_;
            if (buf.BookmarkFlag == bfEOF || at > static_cast<int64_t>(rows_.size()))
                at = static_cast<int64_t>(rows_.size());
            rows_.insert(rows_.begin() + at, std::move(row));
            for (size_t i = static_cast<size_t>(at); i < rows_.size(); ++i)
                rows_[i]->RecNo = static_cast<int64_t>(i);
            position_ = at;
            // The commit comes only after rows_ is updated. Any exception rolls back, clears the
            // flags and is rethrown.
            Commit();
            if (OnAfterAdd)
                OnAfterAdd(this);
        } catch (...) {
            Rollback();
            ClearModified();
            throw;
        }
        return;
    }
    StartTransaction();
    try {
        // Only an exception from the update rolls back. In that case the refresh and the clearing
        // of old values and flags are skipped.
        RunTemplate(sqlUpdate_, false);
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
    if (resultType_ != rtLocal)
        InternalRefresh();
    oldValues_.reset();
    ClearModified();
}

void TMySQLDatasetBase::InternalDelete()
{
    StartTransaction();
    try {
        if (!RunTemplate(sqlDelete_, true)) {
            Rollback();
            return;
        }
        if (resultType_ != rtLocal) {
            InternalRefresh();
            return;
        }
        // The row is removed only if the position lies inside rows_. The position then stays on
        // the following row, or moves to the last row when the end was deleted, and never goes
        // below 0. For example, deleting index 4 of 5 leaves position 3.
        if (position_ >= 0 && position_ < static_cast<int64_t>(rows_.size()))
            rows_.erase(rows_.begin() + position_);
        position_ = std::min<int64_t>(position_, static_cast<int64_t>(rows_.size()) - 1);
        if (position_ < 0)
            position_ = 0;
        for (size_t i = static_cast<size_t>(position_); i < rows_.size(); ++i)
            rows_[i]->RecNo = static_cast<int64_t>(i);
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

bool TMySQLDatasetBase::RunTemplate(const std::string& tmpl, bool isDelete)
{
    // With recursive updates and more than one table, the template runs once per table, scoped to
    // that table's database and alias. A table takes part when any of its columns is modified, and
    // every table takes part in a delete. The first failing table stops the rest and returns
    // false.
    if ((options_ & doRecursiveUpdates) && tables_.size() > 1) {
        for (const TTableInfo& t : tables_) {
            bool takesPart = isDelete;
            for (const TFieldInfo& fi : infos_)
                if (fi.Table == t.Alias && fi.Modified)
                    takesPart = true;
            if (takesPart && !RunStatements(tmpl, true, t.Database, t.Alias, CachedUpdates()))
                return false;
        }
        return true;
    }
    return RunStatements(tmpl, true, {}, {}, CachedUpdates());
}

// Statements.

bool TMySQLDatasetBase::RunStatements(const std::string& text, bool expand, const std::string& database,
                                      const std::string& table, bool cache)
{
    // An empty text goes to ExecSQL, which reopens the dataset instead of running a statement.
    if (text.empty()) {
        return ExecSQL(text, expand);
    }
    for (std::string s : SplitStatements(text, BackslashEscapes())) {
        if (expand)
            s = Expand(s, database, table);
        // Statements of two characters or fewer, such as a lone ";", are skipped.
        if (s.size() <= 2)
            continue;
        if (cache) {
            // With caching on, each statement is queued in sqlCached_ with a closing semicolon and
            // CRLF, to be run later by RunCached.
            sqlCached_ += s + (s.back() == ';' ? "" : ";") + "\r\n";
            continue;
        }
        if (!ExecSQL(s, false))
            return false;
    }
    return true;
}

bool TMySQLDatasetBase::ExecSQL(const std::string& statement, bool expand)
{
    // An empty statement reopens the dataset, in a worker when threaded updates are on.
    if (statement.empty()) {
        if (options_ & doThreadedUpdate)
            OpenInThread(false);
        else
            Open();
        return true;
    }
    std::string s = expand ? Expand(statement) : statement;
    if (s.size() <= 2)
        return true;
    // Sets the screen cursor for the rest of the call and resets it to 0 on exit, including on
    // exceptions. It acts only with doUseCursor set and a setter installed.
    struct Cursor {
        bool on;
        explicit Cursor(bool o, int c) : on(o && MySQLSetScreenCursor)
        {
            if (on)
                MySQLSetScreenCursor(c);
        }
        ~Cursor()
        {
            if (on)
                MySQLSetScreenCursor(0);
        }
    } cursor((options_ & doUseCursor) != 0, this->Cursor);
    Prepare();
    bool go = true;
    // The handler may rewrite the statement, or cancel it by clearing go. A cancelled statement
    // counts as success.
    if (OnExecSQL)
        OnExecSQL(this, s, go);
    if (!go)
        return true;
    // A threaded update returns true at once. The outcome arrives later through OnThreadPosted,
    // routed by ThreadEventSink.
    if ((options_ & doThreadedUpdate) && server_) {
        lastSQL_ = s;
        RunSQLInThread(*server_, s, {}, [this, deliver = ThreadEventSink()](TMySQLThread* w) {
            const bool ok = static_cast<TMySQLThreadedSQL*>(w)->Succeeded();
            deliver([this, ok] {
                if (OnThreadPosted)
                    OnThreadPosted(this, ok);
            });
        });
        return true;
    }
    SendStatement(s);
    // The statement's result is freed at once, without its rows being read.
    Driver().FreeResult(result_);
    return true;
}

void TMySQLDatasetBase::StartTransaction()
{
    // The server's version decides; unknown before the first connect, which
    // would quietly leave the statements that follow outside any transaction.
    if ((options_ & doTransactions) && server_ && !CachedUpdates() && Driver().ServerVer() == 0)
        Prepare();
    // Transactions need doTransactions, a server and server version 40011 or later. Without all
    // three, this call, Commit and Rollback do nothing.
    if (!(options_ & doTransactions) || !server_ || Driver().ServerVer() < 40011)
        return;
    // An open transaction is committed first, so transactions never nest.
    if (inTransaction_)
        Commit();
    // With cached updates, the start statement is queued along with the rest.
    RunStatements("start transaction;", (options_ & doMacrosEnabled) != 0, {}, {}, CachedUpdates());
    inTransaction_ = true;
}

void TMySQLDatasetBase::Commit()
{
    if (!(options_ & doTransactions) || !server_ || Driver().ServerVer() < 40011)
        return;
    // Commit and Rollback first start a transaction when none is open, then clear the flag and
    // send their statement.
    if (!inTransaction_)
        StartTransaction();
    inTransaction_ = false;
    RunStatements("commit;", (options_ & doMacrosEnabled) != 0, {}, {}, CachedUpdates());
}

void TMySQLDatasetBase::Rollback()
{
    if (!(options_ & doTransactions) || !server_ || Driver().ServerVer() < 40011)
        return;
    if (!inTransaction_)
        StartTransaction();
    inTransaction_ = false;
    RunStatements("rollback;", (options_ & doMacrosEnabled) != 0, {}, {}, CachedUpdates());
}

void TMySQLDatasetBase::RunCached()
{
    if (sqlCached_.empty())
        return;
    // The queue is emptied before running it, so statements after a failure are dropped rather
    // than repeated, and a second call finds nothing.
    const std::string text = sqlCached_;
    sqlCached_.clear();
    RunStatements(text, false, {}, {}, false);
}

void TMySQLDatasetBase::InternalRefresh()
{
    // Queued statements run before the reread, so the reread includes their effect.
    RunCached();
    if (!server_)
        return;
    DisableControls();
    // Re-enables the controls when the scope ends, even if the reread throws.
    struct Enable {
        TMySQLDatasetBase* d;
        ~Enable() { d->EnableControls(); }
    } enable{this};
    const size_t columns = infos_.size();
    const int64_t keep = position_;
    RunOpenSQL();
    // The column count is compared because the rows, flags and fields are laid out per column.
    if (infos_.size() != columns) {
        Close();
        throw EMySQLError("Columns have changed. Please close and reopen.");
    }
    // The old position is kept within the new rows: 7 with 5 rows becomes 4, and with no rows it
    // becomes 0.
    position_ = std::max<int64_t>(0, std::min<int64_t>(keep, static_cast<int64_t>(rows_.size()) - 1));
}

// Locate and lookup.

bool TMySQLDatasetBase::Locate(const std::string& keyFields, const std::vector<TValue>& values,
                               TLocateOptions options)
{
    CheckBrowseMode();
    std::vector<TField*> fields;
    // The key field names are split on ";" or "," until an empty word.
    for (int k = 1;; ++k) {
        const std::string name = ExtractWord(k, keyFields, ";,");
        if (name.empty())
            break;
        fields.push_back(FieldByName(name));
    }
    // Compares each key field's text in the active buffer with its value. A missing value counts
    // as null, and null compares as an empty string. A partial key matches as a prefix, so "Sm"
    // matches "Smith".
    auto matches = [&]() {
        for (size_t i = 0; i < fields.size(); ++i) {
            const TValue& want = i < values.size() ? values[i] : TValue{};
            std::string have = fields[i]->IsNull() ? std::string() : fields[i]->AsString();
            std::string key = IsNullValue(want) ? std::string() : ValueText(want);
            if (options & loCaseInsensitive) {
                have = UpperCase(have);
                key = UpperCase(key);
            }
            const bool ok = (options & loPartialKey) ? have.rfind(key, 0) == 0 : have == key;
            if (!ok)
                return false;
        }
        return true;
    };
    if (IsEmpty())
        return false;
    // From the first row, whatever row is current: the first match wins.
    DisableControls();
    const int64_t keep = position_;
    bool found = false;
    // Starts at -1, so the first gmNext reads row 0. GetRecord fetches further rows as the search
    // moves on.
    position_ = -1;
    while (GetRecord(*ActiveBuffer(), gmNext, false) == grOK) {
        if (matches()) {
            found = true;
            break;
        }
        if (position_ >= static_cast<int64_t>(rows_.size()) - 1 && endOfResult_)
            break;
    }
    // On a miss, the record that was current before the search is restored.
    if (!found)
        position_ = keep;
    EnableControls();
    Resync();
    return found;
}

std::vector<TValue> TMySQLDatasetBase::Lookup(const std::string& keyFields, const std::vector<TValue>& values,
                                              const std::string& resultFields)
{
    std::vector<TValue> out;
    // Locate with no options matches exactly and case-sensitively. On a hit it also moves the
    // dataset to the matching row.
    if (!Locate(keyFields, values, 0))
        return out;
    for (int k = 1;; ++k) {
        const std::string name = ExtractWord(k, resultFields, ";,");
        if (name.empty())
            break;
        out.push_back(FieldByName(name)->Value());
    }
    return out;
}

void TMySQLDatasetBase::OpenInThread(bool wait)
{
    // Without threaded updates, the dataset opens synchronously and OnThreadOpened fires at once.
    if (!(options_ & doThreadedUpdate)) {
        Open();
        if (OnThreadOpened)
            OnThreadOpened(this);
        return;
    }
    // The destructor waits for this count to drop: a worker never opens a
    // dataset that is gone.
    ++openWorkers_;
    OpenDatasetInThread(*this, wait, [this, deliver = ThreadEventSink()](TMySQLThread*) {
        deliver([this] {
            if (OnThreadOpened)
                OnThreadOpened(this);
        });
        // The event is run or posted before the count drops, so the destructor cannot complete in
        // between.
        --openWorkers_;
    });
}

std::function<void(std::function<void()>)> TMySQLDatasetBase::ThreadEventSink() const
{
    // Taken on the dataset's thread, so the worker never reads the dataset
    // to find out where its event goes.
    std::weak_ptr<bool> alive = alive_;
    TMySQLWindowRef windowRef = ThreadWindow;
    const bool hasWindow = !windowRef.expired();
    // The returned sink runs the event at once on the calling thread when no window existed at
    // creation. Otherwise it posts the event to the window and drops it when the window is gone.
    return [alive, windowRef, hasWindow](std::function<void()> event) {
        auto guarded = [alive, event = std::move(event)] {
            // Checked where it runs: on the window's thread that is where
            // the dataset is also destroyed.
            const std::shared_ptr<bool> living = alive.lock();
            // The event runs only while alive_ still exists and holds true. The destructor sets it
            // false.
            if (living && *living)
                event();
        };
        if (!hasWindow) {
            guarded();
            return;
        }
        // The window went away: so did whoever wanted to hear.
        if (std::shared_ptr<TMySQLWindow> window = windowRef.lock()) {
            TMySQLMessage m;
            m.Call = std::move(guarded);
            window->Post(std::move(m));
        }
    };
}
