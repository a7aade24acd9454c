// Record buffers, field values read from and written to the stored texts,
// the blob stream and the enum/set-aware string field.

#include "dbexport/MySQLDataset.h"
#include "dbexport/DbCalcFields.h"
#include "dbexport/uMysqlClient.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Returns the text without leading and trailing spaces, tabs, CR and LF; for example "  ab \n"
// gives "ab". Text made only of these characters gives an empty string.
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// The members of a values list ("a","b"), without their quotes.
std::vector<std::string> Members(const std::string& values)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= values.size() && !values.empty()) {
        size_t end = values.find(',', start);
        if (end == std::string::npos)
            end = values.size();
        std::string m = values.substr(start, end - start);
        if (m.size() >= 2 && m.front() == '"' && m.back() == '"')
            m = m.substr(1, m.size() - 2);
        out.push_back(m);
        start = end + 1;
    }
    return out;
}

// The whole text as a number of the given width: an optional sign and
// digits, nothing else; anything else (also "12abc", or a number the width
// cannot hold) reads as 0.
int64_t WholeInt(const std::string& s, bool thirtyTwoBits)
{
    // Skips one leading sign so that only the remaining characters must be digits. For example
    // "-12" passes and reads as -12, while a lone "+" or "-" reads as 0.
    size_t i = s.empty() || (s[0] != '-' && s[0] != '+') ? 0 : 1;
    if (i >= s.size())
        return 0;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return 0;
    // std::stoll throws when the digits overflow long long, so the catch turns that case into 0 as
    // well. For 32 bits, "3000000000" parses but falls outside the int32 range and also reads as
    // 0.
    try {
        const long long v = std::stoll(s);
        if (thirtyTwoBits && (v < INT32_MIN || v > INT32_MAX))
            return 0;
        return v;
    } catch (...) {
        return 0;
    }
}

std::string DateText(const char* format, double d)
{
    int y, mo, da, h, mi, s;
    DecodeDateTime(d, y, mo, da, h, mi, s);
    char buf[40];
    // The format word picks the layout. "date" and "time" give the two halves, "stamp14" gives
    // fourteen digits with no separators, and any other word gives the full "YYYY-MM-DD HH:MM:SS".
    if (std::strcmp(format, "date") == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, mo, da);
    else if (std::strcmp(format, "time") == 0)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, mi, s);
    else if (std::strcmp(format, "stamp14") == 0)
        std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", y, mo, da, h, mi, s);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, da, h, mi, s);
    return buf;
}

} // namespace

std::unique_ptr<TRecBuf> TMySQLDatasetBase::AllocRecordBuffer()
{
    // Gives every column one optional text slot and one blob slot, and sizes the calculated-field
    // area to CalcFieldsSize() zero bytes.
    auto r = std::make_unique<TMySQLRecord>();
    r->Texts.resize(infos_.size());
    r->Blobs.resize(infos_.size());
    r->Calc.assign(static_cast<size_t>(CalcFieldsSize()), 0);
    return r;
}

void TMySQLDatasetBase::ClearCalcFields(TRecBuf& buffer)
{
    auto& rec = static_cast<TMySQLRecord&>(buffer);
    rec.Calc.assign(static_cast<size_t>(CalcFieldsSize()), 0);
}

// Succeeds only with an active buffer, in a browse, edit, insert, calc-fields or filter state, and
// only when the field's value fits in the Calc area. For example, offset 8 with an 8-byte value
// needs at least 16 bytes.
bool TMySQLDatasetBase::CalcSlot(const TField* field, size_t& offset) const
{
    if (!ActiveBuffer())
        return false;
    const TDataSetState s = State();
    if (s != dsBrowse && s != dsEdit && s != dsInsert && s != dsCalcFields && s != dsFilter)
        return false;
    offset = static_cast<size_t>(field->CalcOffset);
    return offset + static_cast<size_t>(CalcValueSize(field->DataType, field->Size)) <= Rec().Calc.size();
}

std::unique_ptr<TField> TMySQLDatasetBase::CreateField(const TFieldDef& def)
{
    if (def.DataType == ftString || def.DataType == ftFixedChar)
        return std::make_unique<TMySQLStringField>(this, def);
    return std::make_unique<TField>(this, def);
}

int TMySQLDatasetBase::ColumnOf(const TField* field) const
{
    // FieldNo is 1-based. Numbers outside 1..column count, or a null field, give -1, and callers
    // treat -1 as "no stored column".
    if (!field || field->FieldNo <= 0 || field->FieldNo > static_cast<int>(infos_.size()))
        return -1;
    return field->FieldNo - 1;
}

const TFieldInfo* TMySQLDatasetBase::InfoOf(const TField* field) const
{
    const int c = ColumnOf(field);
    return c < 0 ? nullptr : &infos_[static_cast<size_t>(c)];
}

bool TMySQLDatasetBase::IsIndexField(const TField* field) const
{
    // Comparison is case-insensitive, and commas are added on both sides so only whole names
    // match. For example, keys "ID,NAME" become ",ID,NAME,", which contains ",NAME," but not
    // ",AME,".
    return ("," + UpperCase(multipleKeys_) + ",").find("," + UpperCase(field->FieldName) + ",") != std::string::npos;
}

TMySQLRecord* TMySQLDatasetBase::CurrentRow()
{
    if (rows_.empty())
        return nullptr;
    // Clamps the position into the row range, so -1 with 3 rows gives row 0 and 5 gives row 2.
    const int64_t p = std::clamp<int64_t>(position_, 0, static_cast<int64_t>(rows_.size()) - 1);
    return rows_[static_cast<size_t>(p)].get();
}

void TMySQLDatasetBase::InternalInitRecord(TRecBuf& buffer)
{
    auto& rec = static_cast<TMySQLRecord&>(buffer);
    rec.Texts.assign(infos_.size(), std::nullopt);
    rec.Blobs.assign(infos_.size(), std::string());
    std::fill(rec.Calc.begin(), rec.Calc.end(), 0);
    // Every column's Modified flag is reset here. Only non-blob columns get a default text, and
    // blob columns stay empty.
    for (size_t i = 0; i < infos_.size(); ++i) {
        TFieldInfo& fi = infos_[i];
        fi.Modified = false;
        if (fi.Flags & fiBlob)
            continue;
        std::string def = fi.Default;
        // The handler may replace the column default for this record number before it is stored.
        if (OnDefaultValue)
            OnDefaultValue(this, fi.FieldName, def, rec.RecNo);
        // An empty default is an empty text, not NULL; only a default of
        // its own makes the column part of the INSERT.
        rec.Texts[i] = def;
        if (!def.empty())
            fi.Modified = fi.InResult;
    }
}

std::string TMySQLDatasetBase::BlobValue(const TField* field)
{
    const int c = ColumnOf(field);
    if (c < 0 || !ActiveBuffer())
        return {};
    // Returns a copy of the active buffer's bytes. An empty string stands for both "no data" and
    // "empty blob".
    return Rec().Blobs[static_cast<size_t>(c)];
}

void TMySQLDatasetBase::SetBlobValue(TField* field, const std::string& bytes)
{
    const int c = ColumnOf(field);
    if (c < 0)
        return;
    Rec().Blobs[static_cast<size_t>(c)] = bytes;
    // While editing, the cached row in rows_ is updated too, so it matches the buffer.
    if (State() == dsEdit)
        if (TMySQLRecord* row = CurrentRow())
            row->Blobs[static_cast<size_t>(c)] = bytes;
    // The column is marked modified only when it belongs to the result set.
    infos_[static_cast<size_t>(c)].Modified = infos_[static_cast<size_t>(c)].InResult;
}

bool TMySQLDatasetBase::GetFieldData(const TField* field, TValue& value)
{
    if (field->IsCalculated()) {
        size_t at = 0;
        // A calculated value is loaded only when its slot fits, and in browse mode only when a
        // record is active.
        if (!CalcSlot(field, at) || (State() == dsBrowse && !HasActiveRecord()))
            return false;
        return LoadCalcValue(Rec().Calc.data() + at, *field, value);
    }
    // While calculating, the row being read is not yet the current record.
    if (!ActiveBuffer() || (!HasActiveRecord() && State() != dsCalcFields))
        return false;
    const int c = ColumnOf(field);
    if (c < 0)
        return false;
    const TFieldInfo& fi = infos_[static_cast<size_t>(c)];
    const TMySQLRecord& rec = Rec();
    if (field->IsBlob()) {
        const std::string& b = rec.Blobs[static_cast<size_t>(c)];
        // An empty blob reads as NULL, with no value.
        if (b.empty())
            return false;
        value = b;
        return true;
    }
    const auto& text = rec.Texts[static_cast<size_t>(c)];
    if (!text)
        return false;
    // String columns return the stored text untrimmed. All other types are trimmed first, and text
    // that trims to empty reads as NULL.
    if (field->DataType == ftString) {
        value = *text;
        return true;
    }
    const std::string t = Trim(*text);
    if (t.empty())
        return false;
    switch (field->DataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: value = WholeInt(t, true); break;
    case ftLargeint: value = WholeInt(t, false); break;
    case ftBoolean:
        // An ENUM column read as boolean is true only when its text equals the first enum member,
        // ignoring case. For example, values "\"Y\",\"N\"" with text "y" give true, and any other
        // member gives false.
        if (fi.Type == FIELD_TYPE_ENUM) {
            const auto m = Members(fi.Values);
            value = !m.empty() && cf::SameText(m[0], t);
        } else {
            value = WholeInt(t, false) != 0;
        }
        break;
    case ftFloat:
    case ftCurrency: {
        double d = 0;
        // Text that does not parse with a dot decimal separator reads as 0.0 rather than NULL.
        value = TryStrToFloatDot(t, d) ? d : 0.0;
        break;
    }
    case ftDate: value = MySQLStrToDate(t); break;
    case ftTime: value = MySQLStrToTime(t); break;
    case ftDateTime:
    case ftTimeStamp:
        // The same condition chooses "stamp14" in SetFieldData, so reading and writing use one
        // layout per server.
        value = (fi.Type == FIELD_TYPE_TIMESTAMP && Driver().ServerVer() < 40100) ? MySQLTimeStampToDateTime(t)
                                                                                  : MySQLStrToDateTime(t);
        break;
    default: value = *text; break;
    }
    return true;
}

void TMySQLDatasetBase::SetFieldData(TField* field, const TValue& value)
{
    if (!ActiveBuffer())
        return;
    if (field->IsCalculated()) {
        size_t at = 0;
        if (CalcSlot(field, at)) {
            StoreCalcValue(Rec().Calc.data() + at, *field, value);
            // No change event is sent while values are being calculated or filtered.
            if (State() != dsCalcFields && State() != dsFilter)
                DataEvent(deFieldChange, field);
        }
        return;
    }
    const int c = ColumnOf(field);
    if (c < 0)
        return;
    TFieldInfo& fi = infos_[static_cast<size_t>(c)];
    TMySQLRecord& rec = Rec();
    // During edit, the matching cached row receives the same text as the buffer.
    TMySQLRecord* row = State() == dsEdit ? CurrentRow() : nullptr;
    // The column is marked modified before conversion, so writing NULL also marks it for the
    // update.
    fi.Modified = fi.InResult;
    if (field->IsBlob()) {
        SetBlobValue(field, IsNullValue(value) ? std::string() : ValueText(value));
        DataEvent(deFieldChange, field);
        return;
    }
    // Both copies are cleared first, so a NULL value leaves the column as NULL, with no text.
    rec.Texts[static_cast<size_t>(c)].reset();
    if (row)
        row->Texts[static_cast<size_t>(c)].reset();
    if (IsNullValue(value)) {
        DataEvent(deFieldChange, field);
        return;
    }
    std::string text;
    switch (field->DataType) {
    case ftString:
        text = ValueText(value);
        // Text longer than the column length is cut. For example, length 5 stores "abcdefg" as
        // "abcde". A length of 0 keeps the text whole.
        if (fi.Length > 0 && text.size() > fi.Length)
            text.resize(fi.Length);
        break;
    case ftBoolean: {
        // A non-bool value counts as true only when its text is exactly "True".
        const bool b = std::holds_alternative<bool>(value) ? std::get<bool>(value) : ValueText(value) == "True";
        if (fi.Type == FIELD_TYPE_ENUM) {
            const auto m = Members(fi.Values);
            // For ENUM columns, true stores the first member and false stores the second. A
            // missing member stores an empty text.
            text = b ? (m.size() > 0 ? m[0] : "") : (m.size() > 1 ? m[1] : "");
        } else {
            text = b ? "1" : "0";
        }
        break;
    }
    case ftFloat:
    // These branches expect the value to hold a double. Otherwise std::get throws
    // std::bad_variant_access before any text is stored.
    case ftCurrency: text = FloatToStrDot(std::get<double>(value)); break;
    case ftDate: text = DateText("date", std::get<double>(value)); break;
    case ftTime: text = DateText("time", std::get<double>(value)); break;
    case ftDateTime:
    case ftTimeStamp:
        text = DateText(fi.Type == FIELD_TYPE_TIMESTAMP && Driver().ServerVer() < 40100 ? "stamp14" : "full",
                        std::get<double>(value));
        break;
    default: text = ValueText(value); break;
    }
    rec.Texts[static_cast<size_t>(c)] = text;
    if (row)
        row->Texts[static_cast<size_t>(c)] = text;
    DataEvent(deFieldChange, field);
}

// The blob stream.

TMySQLBlobStream::TMySQLBlobStream(TField* field, Mode mode)
    : field_(field), ds_(dynamic_cast<TMySQLDatasetBase*>(field->DataSet())), mode_(mode)
{
    // Reading also needs an active buffer, because the bytes come from it.
    if (!ds_ || !ds_->ActiveBuffer())
        throw EMySQLError("Dataset not in edit or insert mode");
    const TFieldInfo* fi = ds_->InfoOf(field);
    // Write modes on a column that is already modified skip the read-only and state checks.
    if (mode != bmRead && !(fi && fi->Modified)) {
        if (field->ReadOnly)
            throw EMySQLError("Field is readonly");
        if (ds_->State() != dsEdit && ds_->State() != dsInsert)
            throw EMySQLError("Dataset not in edit or insert mode");
    }
    data_ = ds_->BlobValue(field);
    // Write mode empties the stored blob at once, so later Write calls rebuild it from position 0.
    if (mode == bmWrite) {
        data_.clear();
        ds_->SetBlobValue(field_, data_);
        changed_ = true;
    }
}

TMySQLBlobStream::~TMySQLBlobStream()
{
    // One change event is sent, when the stream is destroyed, for all writes together. The column
    // is marked modified even when it is not in the result set.
    if (changed_) {
        const int c = ds_->ColumnOf(field_);
        if (c >= 0)
            ds_->infos_[static_cast<size_t>(c)].Modified = true;
        ds_->DataEvent(deFieldChange, field_);
    }
}

size_t TMySQLBlobStream::Read(void* buffer, size_t count)
{
    // A position at or past the end copies nothing and returns 0.
    const size_t n = pos_ < data_.size() ? std::min(count, data_.size() - pos_) : 0;
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return n;
}

size_t TMySQLBlobStream::Write(const void* buffer, size_t count)
{
    if (mode_ == bmRead)
        return 0;
    // Writing past the end grows the data, and any gap is filled with zero bytes. For example,
    // after Seek(10, 0) on 4 bytes, writing 2 bytes gives 12 bytes.
    if (data_.size() < pos_ + count)
        data_.resize(pos_ + count);
    std::memcpy(data_.data() + pos_, buffer, count);
    pos_ += count;
    // The whole data is stored back after every write, so the record always holds the current
    // bytes.
    ds_->SetBlobValue(field_, data_);
    changed_ = true;
    return count;
}

int64_t TMySQLBlobStream::Seek(int64_t offset, int origin)
{
    // Origin 0 counts from the start, 1 from the current position, and any other value from the
    // end. For example, 10 bytes with Seek(-3, 2) gives 7. A negative result becomes 0.
    int64_t base = origin == 0 ? 0 : origin == 1 ? static_cast<int64_t>(pos_) : static_cast<int64_t>(data_.size());
    pos_ = static_cast<size_t>(std::max<int64_t>(0, base + offset));
    return static_cast<int64_t>(pos_);
}

// The string field.

TMySQLStringTypes TMySQLStringField::StringType()
{
    // Recomputed from the column type on each call. Without a column info, the last cached type is
    // returned.
    if (auto* ds = dynamic_cast<TMySQLDatasetBase*>(DataSet()))
        if (const TFieldInfo* fi = ds->InfoOf(this))
            stringType_ = fi->Type == FIELD_TYPE_SET ? stSet : fi->Type == FIELD_TYPE_ENUM ? stEnum : stNormal;
    return stringType_;
}

const std::vector<std::string>& TMySQLStringField::StringValues()
{
    // A non-empty values list from the column replaces any list set through SetStringValues.
    if (auto* ds = dynamic_cast<TMySQLDatasetBase*>(DataSet()))
        if (const TFieldInfo* fi = ds->InfoOf(this); fi && !fi->Values.empty())
            values_ = Members(fi->Values);
    return values_;
}

void TMySQLStringField::SetStringValues(const std::vector<std::string>& values)
{
    if (values != values_)
        values_ = values;
}
