/*
 * Field values are read through the dataset's GetFieldData and written through SetFieldData. Reads
 * turn the stored variant into text, integer, float or boolean according to which alternative it
 * holds. Writes first check the read-only flag and the dataset state, then convert the value to
 * the field's data type. After storing it, a write on a data field tells the dataset through
 * DataFieldChanged. Date and time values travel as doubles and are printed in the server's text
 * form.
 */
#include "dbexport/DbFields.h"
#include "dbexport/DbDataSet.h"

#include <cmath>
#include <cstdio>

std::string ValueText(const TValue& v)
{
    // The cases follow TValue's alternative order: 1 string, 2 int64_t, 3 double, 4 bool; NULL
    // (index 0) gives an empty string.
    switch (v.index()) {
    case 1: return std::get<std::string>(v);
    case 2: return std::to_string(std::get<int64_t>(v));
    case 3: return FloatToStrDot(std::get<double>(v));
    case 4: return std::get<bool>(v) ? "True" : "False";
    default: return {};
    }
}

bool IsIntegerFieldType(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
}

std::string FieldDateText(TFieldType t, double d)
{
    int y, mo, da, h, mi, s;
    // DecodeDateTime splits the double into its parts; ftDate prints only the date, ftTime only
    // the time, and any other type prints both.
    DecodeDateTime(d, y, mo, da, h, mi, s);
    char buf[40];
    if (t == ftDate)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, mo, da);
    else if (t == ftTime)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, mi, s);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, da, h, mi, s);
    return buf;
}

namespace {

bool IsDateType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp; }

int64_t TextToInt(const std::string& s)
{
    try {
        size_t used = 0;
        // std::stoll reads a leading number, so "12abc" gives 12; non-numeric or out-of-range text
        // becomes an EDatabaseError quoting the text.
        const long long v = std::stoll(s, &used);
        return v;
    } catch (...) {
        throw EDatabaseError("'" + s + "' is not a valid integer value");
    }
}

} // namespace

TField::TField(TDataSet* dataSet, const TFieldDef& def)
    : FieldName(def.Name), DataType(def.DataType), Size(def.Size), FieldNo(def.FieldNo),
      ReadOnly(def.ReadOnly), Required(def.Required), dataSet_(dataSet)
{
    // InternalCalc changes only the kind; FieldNo still comes from the definition.
    if (def.InternalCalc)
        FieldKind = fkInternalCalc;
}

TValue TField::Value() const
{
    TValue v;
    // When the dataset reports no data, the field reads as NULL whatever v may hold.
    if (!dataSet_->GetFieldData(this, v))
        return TValue{};
    return v;
}

bool TField::IsNull() const
{
    return IsNullValue(Value());
}

void TField::SetValue(const TValue& in)
{
    const TDataSetState state = dataSet_->State();
    // A read-only field can still be set while inserting or while calculating.
    if (ReadOnly && state != dsInsert && state != dsCalcFields)
        throw EDatabaseError("Field '" + FieldName + "' cannot be modified");
    // While calculating, only the calculated fields take values.
    if (state == dsCalcFields && !IsCalculated())
        throw EDatabaseError("Field '" + FieldName + "' cannot be modified");
    if (state != dsEdit && state != dsInsert && state != dsCalcFields)
        throw EDatabaseError("Dataset not in edit or insert mode");
    TValue v = in;
    if (!IsNullValue(v)) {
        // For example, an integer field given "42" stores 42 and given 2.5 stores 3, since llround
        // rounds halves away from zero.
        if (IsIntegerFieldType(DataType)) {
            if (auto* s = std::get_if<std::string>(&v))
                v = TextToInt(*s);
            else if (auto* d = std::get_if<double>(&v))
                v = static_cast<int64_t>(std::llround(*d));
            else if (auto* b = std::get_if<bool>(&v))
                v = static_cast<int64_t>(*b);
        } else if (DataType == ftFloat || DataType == ftCurrency || IsDateType(DataType)) {
            if (auto* s = std::get_if<std::string>(&v))
                v = IsDateType(DataType) ? (DataType == ftDate   ? MySQLStrToDate(*s)
                                            : DataType == ftTime ? MySQLStrToTime(*s)
                                                                 : MySQLStrToDateTime(*s))
                                         : StrToFloatDot(*s);
            else if (auto* i = std::get_if<int64_t>(&v))
                v = static_cast<double>(*i);
        } else if (DataType == ftBoolean) {
            // Only these four spellings give true; any other text stores false.
            if (auto* s = std::get_if<std::string>(&v))
                v = (*s == "1" || *s == "True" || *s == "true" || *s == "TRUE");
            else if (auto* i = std::get_if<int64_t>(&v))
                v = *i != 0;
        } else if (!std::holds_alternative<std::string>(v)) {
            // Types without a rule of their own, such as strings and blobs, keep the value as
            // text.
            v = ValueText(v);
        }
    }
    dataSet_->SetFieldData(this, v);
    // Calculated fields skip DataFieldChanged, so setting one from OnCalcFields does not start
    // another calculation.
    if (!IsCalculated())
        dataSet_->DataFieldChanged();
}

std::string TField::AsString() const
{
    const TValue v = Value();
    // A date field holding a double prints as server date text, for example "2024-01-31"; any
    // other value goes through ValueText.
    if (IsDateType(DataType) && std::holds_alternative<double>(v))
        return FieldDateText(DataType, std::get<double>(v));
    return ValueText(v);
}

void TField::SetAsString(const std::string& s)
{
    SetValue(TValue{s});
}

int64_t TField::AsInteger() const
{
    const TValue v = Value();
    switch (v.index()) {
    // Empty text reads as 0 instead of raising; a double is rounded to the nearest integer.
    case 1: return std::get<std::string>(v).empty() ? 0 : TextToInt(std::get<std::string>(v));
    case 2: return std::get<int64_t>(v);
    case 3: return static_cast<int64_t>(std::llround(std::get<double>(v)));
    case 4: return std::get<bool>(v) ? 1 : 0;
    default: return 0;
    }
}

double TField::AsFloat() const
{
    const TValue v = Value();
    switch (v.index()) {
    case 1: return std::get<std::string>(v).empty() ? 0 : StrToFloatDot(std::get<std::string>(v));
    case 2: return static_cast<double>(std::get<int64_t>(v));
    case 3: return std::get<double>(v);
    case 4: return std::get<bool>(v) ? 1 : 0;
    default: return 0;
    }
}

bool TField::AsBoolean() const
{
    const TValue v = Value();
    switch (v.index()) {
    // Reading text as a boolean accepts only "True" and "1", fewer spellings than SetValue takes.
    case 1: return std::get<std::string>(v) == "True" || std::get<std::string>(v) == "1";
    case 2: return std::get<int64_t>(v) != 0;
    case 3: return std::get<double>(v) != 0;
    case 4: return std::get<bool>(v);
    default: return false;
    }
}
