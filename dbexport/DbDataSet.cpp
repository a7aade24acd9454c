/*
 * Gives the dataset its generic behaviour: finding and building fields, the state changes between
 * inactive, browse, edit, insert and calculation, moving through records, and telling listeners.
 * The storage work is done by the Internal* calls and GetRecord, which fill one active record
 * buffer. The public methods wrap those calls with the Before/After events, state changes and a
 * data event. Calculated fields come after the data fields, each at a running CalcOffset.
 */
#include "dbexport/DbDataSet.h"
#include "dbexport/DbCalcFields.h"
#include "dbexport/MySQLStrUtils.h"

#include <algorithm>

// The name match ignores case and the first match in Fields wins, so a data field hides a
// calculated field of the same name; no match gives nullptr.
TField* TDataSet::FindField(const std::string& name) const
{
    for (const auto& f : Fields)
        if (cf::SameText(f->FieldName, name))
            return f.get();
    return nullptr;
}

TField* TDataSet::FieldByName(const std::string& name) const
{
    if (TField* f = FindField(name))
        return f;
    throw EDatabaseError("Field '" + name + "' not found");
}

// Only a positive count is lowered, so an extra call does nothing; reaching zero sends one
// deDataSetChange, because events sent while disabled were dropped, not queued.
void TDataSet::EnableControls()
{
    if (disableCount_ > 0 && --disableCount_ == 0)
        DataEvent(deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent event, TField* field)
{
    if (disableCount_ > 0)
        return;
    // Listeners is iterated over a copy, so a listener may add or remove listeners while the event
    // is being sent.
    for (const auto& l : std::vector<std::function<void(TDataEvent, TField*)>>(Listeners))
        l(event, field);
}

std::unique_ptr<TField> TDataSet::CreateField(const TFieldDef& def)
{
    return std::make_unique<TField>(this, def);
}

// With no persistent names, every FieldDef becomes a field; otherwise only the named ones do, in
// the order they were named.
void TDataSet::CreateFields()
{
    Fields.clear();
    if (persistent_.empty()) {
        for (const TFieldDef& d : FieldDefs)
            Fields.push_back(CreateField(d));
    }
    for (const std::string& name : persistent_) {
        auto def = std::find_if(FieldDefs.begin(), FieldDefs.end(),
                                [&](const TFieldDef& d) { return cf::SameText(d.Name, name); });
        if (def == FieldDefs.end()) {
            // Fields is emptied again so a failed build leaves no partial field list.
            Fields.clear();
            throw EDatabaseError("Field '" + name + "' not found");
        }
        Fields.push_back(CreateField(*def));
    }
    // Offsets are running sums: if CalcValueSize gives 21 and then 8, the two calculated fields
    // sit at 0 and 21, and CalcFieldsSize returns 29.
    int offset = 0;
    for (const TFieldDef& d : calcDefs_) {
        auto f = CreateField(d);
        f->FieldKind = fkCalculated;
        f->FieldNo = 0;
        f->CalcOffset = offset;
        offset += CalcValueSize(d.DataType, d.Size);
        Fields.push_back(std::move(f));
    }
}

void TDataSet::AddCalculatedField(const std::string& name, TFieldType type, int size)
{
    if (Active())
        throw EDatabaseError("Cannot perform this operation on an open dataset");
    for (const TFieldDef& d : calcDefs_)
        if (cf::SameText(d.Name, name))
            throw EDatabaseError("Duplicate field name '" + name + "'");
    TFieldDef d;
    d.Name = name;
    d.DataType = type;
    // A string or fixed-char field with no positive size gets 20; other types keep 0.
    d.Size = size > 0 ? size : (type == ftString || type == ftFixedChar ? 20 : 0);
    calcDefs_.push_back(d);
}

void TDataSet::AddPersistentField(const std::string& name)
{
    if (Active())
        throw EDatabaseError("Cannot perform this operation on an open dataset");
    for (const std::string& n : persistent_)
        if (cf::SameText(n, name))
            throw EDatabaseError("Duplicate field name '" + name + "'");
    persistent_.push_back(name);
}

int TDataSet::CalcFieldsSize() const
{
    int size = 0;
    for (const TFieldDef& d : calcDefs_)
        size += CalcValueSize(d.DataType, d.Size);
    return size;
}

void TDataSet::CalculateFields(TRecBuf& buffer)
{
    if (calcDefs_.empty())
        return;
    // Calculated values are cleared even when no handler can refill them, so no stale value stays
    // in the buffer.
    ClearCalcFields(buffer);
    // Fields read and write the active buffer, so only it can be filled.
    if (!OnCalcFields || &buffer != activeBuffer_.get())
        return;
    // The state shows dsCalcFields only while the handler runs, and the old state comes back even
    // if the handler throws.
    const TDataSetState saved = state_;
    state_ = dsCalcFields;
    try {
        OnCalcFields(this);
    } catch (...) {
        state_ = saved;
        throw;
    }
    state_ = saved;
}

void TDataSet::DataFieldChanged()
{
    if (AutoCalcFields && (state_ == dsEdit || state_ == dsInsert) && activeBuffer_)
        CalculateFields(*activeBuffer_);
}

void TDataSet::SetState(TDataSetState s)
{
    if (s == state_)
        return;
    state_ = s;
    DataEvent(deUpdateState);
}

void TDataSet::Open()
{
    if (Active())
        return;
    if (BeforeOpen)
        BeforeOpen(this);
    // If opening or buffer allocation fails, the buffer is dropped and InternalClose is tried; its
    // own error is swallowed so the first error is the one rethrown.
    try {
        InternalOpen();
        activeBuffer_ = AllocRecordBuffer();
    } catch (...) {
        activeBuffer_.reset();
        try {
            InternalClose();
        } catch (...) {
        }
        throw;
    }
    state_ = dsBrowse;
    // While controls are disabled, First's deDataSetChange is dropped. The direct decrement at 832
    // ends this without EnableControls's event, so listeners get only the single event that
    // follows.
    DisableControls();
    try {
        First();
    } catch (...) {
        EnableControls();
        // The state is already dsBrowse here, so Close really tears the dataset down before the
        // error goes on.
        Close();
        throw;
    }
    --disableCount_;
    DataEvent(deDataSetChange);
    if (AfterOpen)
        AfterOpen(this);
}

void TDataSet::Close()
{
    if (!Active())
        return;
    if (BeforeClose)
        BeforeClose(this);
    // Pending edits are discarded, not posted, when the dataset closes.
    if (state_ == dsEdit || state_ == dsInsert)
        Cancel();
    state_ = dsInactive;
    hasRecord_ = false;
    eof_ = bof_ = true;
    InternalClose();
    activeBuffer_.reset();
    DataEvent(deDataSetChange);
    if (AfterClose)
        AfterClose(this);
}

void TDataSet::CheckBrowseMode()
{
    if (!Active())
        throw EDatabaseError("Cannot perform this operation on a closed dataset");
    // Moving through records posts pending edits first; a failing Post throws before any movement.
    if (state_ == dsEdit || state_ == dsInsert)
        Post();
}

void TDataSet::First()
{
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(this);
    InternalFirst();
    hasRecord_ = GetRecord(*activeBuffer_, gmNext, false) == grOK;
    bof_ = true;
    // On an empty dataset GetRecord fails, so bof and eof are both true.
    eof_ = !hasRecord_;
    DataEvent(deDataSetChange);
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::Last()
{
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(this);
    InternalLast();
    hasRecord_ = GetRecord(*activeBuffer_, gmPrior, false) == grOK;
    eof_ = true;
    bof_ = !hasRecord_;
    DataEvent(deDataSetChange);
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::Next()
{
    CheckBrowseMode();
    // At eof, Next returns without firing scroll events.
    if (eof_)
        return;
    if (BeforeScroll)
        BeforeScroll(this);
    if (GetRecord(*activeBuffer_, gmNext, false) == grOK) {
        bof_ = false;
        hasRecord_ = true;
    } else {
        eof_ = true;
    }
    DataEvent(deDataSetScroll);
    if (AfterScroll)
        AfterScroll(this);
}

void TDataSet::Prior()
{
    CheckBrowseMode();
    if (bof_)
        return;
    if (BeforeScroll)
        BeforeScroll(this);
    if (GetRecord(*activeBuffer_, gmPrior, false) == grOK) {
        eof_ = false;
        hasRecord_ = true;
    } else {
        bof_ = true;
    }
    DataEvent(deDataSetScroll);
    if (AfterScroll)
        AfterScroll(this);
}

// Only steps that land on a record are counted. For example, at the first of 3 records, MoveBy(5)
// reaches the 2nd and 3rd records; the third Next finds nothing and sets eof, so 2 is returned.
int TDataSet::MoveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !eof_) {
        Next();
        if (!eof_)
            ++moved;
        --distance;
    }
    while (distance < 0 && !bof_) {
        Prior();
        if (!bof_)
            --moved;
        ++distance;
    }
    return moved;
}

void TDataSet::GotoBookmark(TBookmark b)
{
    CheckBrowseMode();
    if (!BookmarkValid(b))
        throw EDatabaseError("Record not found");
    InternalGotoBookmark(b);
    Resync();
}

// If the current record is gone (for example the last row was deleted), the prior one is taken. If
// there is neither, the dataset is empty and both bof and eof are set.
void TDataSet::Resync()
{
    hasRecord_ = GetRecord(*activeBuffer_, gmCurrent, false) == grOK;
    if (!hasRecord_)
        hasRecord_ = GetRecord(*activeBuffer_, gmPrior, false) == grOK;
    eof_ = bof_ = !hasRecord_;
    DataEvent(deDataSetChange);
}

void TDataSet::Edit()
{
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    if (!Active())
        throw EDatabaseError("Cannot perform this operation on a closed dataset");
    if (!CanModify())
        throw EDatabaseError("Cannot modify a read-only dataset");
    // Editing with no current record turns into an insert.
    if (!hasRecord_) {
        Insert();
        return;
    }
    InternalEdit();
    SetState(dsEdit);
}

void TDataSet::Insert()
{
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError("Cannot modify a read-only dataset");
    // The new record is initialised first; the insert start then marks the keys.
    InternalInitRecord(*activeBuffer_);
    ClearCalcFields(*activeBuffer_);
    InternalInsert();
    // An insert next to an existing record is flagged bfInserted; on an empty dataset it is
    // flagged bfEOF.
    SetBookmarkFlag(*activeBuffer_, hasRecord_ ? bfInserted : bfEOF);
    SetState(dsInsert);
    if (OnNewRecord)
        OnNewRecord(this);
}

void TDataSet::Append()
{
    CheckBrowseMode();
    if (!CanModify())
        throw EDatabaseError("Cannot modify a read-only dataset");
    InternalLast();
    // The new record is initialised first; the insert start then marks the keys.
    InternalInitRecord(*activeBuffer_);
    ClearCalcFields(*activeBuffer_);
    InternalInsert();
    SetBookmarkFlag(*activeBuffer_, bfEOF);
    SetState(dsInsert);
    if (OnNewRecord)
        OnNewRecord(this);
}

void TDataSet::Post()
{
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    if (BeforePost)
        BeforePost(this);
    // Required values are checked only for new records and only for writable data fields; a posted
    // edit is not checked.
    if (state_ == dsInsert)
        for (const auto& f : Fields)
            if (f->Required && !f->ReadOnly && f->FieldKind == fkData && f->IsNull())
                throw EDatabaseError("Field '" + f->FieldName + "' must have a value");
    InternalPost();
    SetState(dsBrowse);
    Resync();
    if (AfterPost)
        AfterPost(this);
}

void TDataSet::Cancel()
{
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    InternalCancel();
    SetState(dsBrowse);
    Resync();
}

void TDataSet::Delete()
{
    if (!Active())
        throw EDatabaseError("Cannot perform this operation on a closed dataset");
    // Deleting an unposted insert just discards it, with no delete events.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (!hasRecord_)
        throw EDatabaseError("Cannot perform this operation on an empty dataset");
    if (state_ == dsEdit)
        Cancel();
    if (BeforeDelete)
        BeforeDelete(this);
    InternalDelete();
    SetState(dsBrowse);
    Resync();
    if (AfterDelete)
        AfterDelete(this);
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    InternalRefresh();
    Resync();
}
