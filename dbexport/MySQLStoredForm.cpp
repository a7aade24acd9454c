// The connection component and the dataset as a stored form keeps them:
// which properties are written (most only when they differ from their
// defaults), reading them back with the older forms' properties, and the
// component's connect after loading.

#include "dbexport/DbPropertyStream.h"
#include "dbexport/MySQLDataset.h"
#include "dbexport/MySQLServer.h"

#include <cstdlib>
#include <iterator>

namespace {

// A name's index is its bit: DatasetMembers and DatasetOptionsFrom both read name b as 1u << b, so
// "doRecursiveUpdates" at index 2 stands for 4. Moving a name changes what every stored form
// means.
const char* const kDatasetOptionNames[] = {
    "doShareConnection", "doTransactions",    "doRecursiveUpdates", "doCachedUpdates", "doThreadedUpdate",
    "doAutoCreate",      "doCreateTemp",      "doDropIfExists",     "doFieldsAsString", "doRetrieveFieldValues",
    "doRetrieveIndexDefs", "doMacrosEnabled", "doMacroCheck",       "do2KStrToMemo",   "doSmallMemoToStr",
    "doEnumToBool",      "doTinyIntToBool",   "doSetToWord",        "doEditCalcFields", "doUseCursor",
    "doSingleSQL"};

// Unlike the dataset names, the server option bits are not consecutive (coInteractive 1024, then
// coIgnoreSigpipe 4096), so each name carries its own bit.
struct Member {
    const char* name;
    uint32_t bit;
};
// Each of the 18 TMySQLServerOption members appears once, in declaration order, and
// WriteProperties lists a set's members in this order.
const Member kServerOptionNames[] = {
    {"coLongPassword", coLongPassword}, {"coFoundRows", coFoundRows},         {"coLongFlag", coLongFlag},
    {"coConnectWithDB", coConnectWithDB}, {"coNoSchema", coNoSchema},         {"coCompress", coCompress},
    {"coODBC", coODBC},                 {"coLocalFiles", coLocalFiles},       {"coIgnoreSpace", coIgnoreSpace},
    {"coProtocol41", coProtocol41},     {"coInteractive", coInteractive},     {"coIgnoreSigpipe", coIgnoreSigpipe},
    {"coTransactions", coTransactions}, {"coSecureConnection", coSecureConnection},
    {"coMultiQueries", coMultiQueries}, {"soAutoCreate", soAutoCreate},       {"soDropIfExists", soDropIfExists},
    {"soCloseOnChildren", soCloseOnChildren}};

// The index is the TFieldType value both ways: written as kFieldTypeNames[DataType] and read back
// by casting the index in FieldTypeFrom, so "ftInteger" is index 3.
const char* const kFieldTypeNames[] = {"ftUnknown", "ftString",   "ftSmallint", "ftInteger", "ftWord",
                                       "ftBoolean", "ftFloat",    "ftCurrency", "ftDate",    "ftTime",
                                       "ftDateTime", "ftBlob",    "ftMemo",     "ftFixedChar", "ftLargeint",
                                       "ftVariant", "ftTimeStamp", "ftAutoInc"};

using cf::SameText;

// Each malformed stored value ends the read with an EDatabaseError that names the property.
[[noreturn]] void Bad(const TStoredProperty& p)
{
    throw EDatabaseError("Invalid property value for " + p.Name);
}

// A property stored as another kind than the reader asks for, such as Text where Boolean is
// wanted, is rejected through Bad.
void Expect(const TStoredProperty& p, TStoredProperty::Kind kind)
{
    if (p.Type != kind)
        Bad(p);
}

// Lists the names of the set bits in table order; with 21 names only bits 0 to 20 can be written.
std::vector<std::string> DatasetMembers(uint32_t options)
{
    std::vector<std::string> out;
    for (size_t b = 0; b < std::size(kDatasetOptionNames); ++b)
        if (options & (1u << b))
            out.push_back(kDatasetOptionNames[b]);
    return out;
}

// An unknown member name rejects the whole property, a repeated one just sets its bit again, and
// an empty set gives 0.
uint32_t DatasetOptionsFrom(const TStoredProperty& p)
{
    Expect(p, TStoredProperty::Set);
    uint32_t o = 0;
    for (const std::string& m : p.Items) {
        size_t b = 0;
        while (b < std::size(kDatasetOptionNames) && m != kDatasetOptionNames[b])
            ++b;
        if (b == std::size(kDatasetOptionNames))
            Bad(p);
        o |= 1u << b;
    }
    return o;
}

// Case-sensitive search; an unknown name throws rather than falling back to ftUnknown.
TFieldType FieldTypeFrom(const std::string& name)
{
    for (size_t t = 0; t < std::size(kFieldTypeNames); ++t)
        if (name == kFieldTypeNames[t])
            return static_cast<TFieldType>(t);
    throw EDatabaseError("Invalid field type " + name);
}

// The separator goes only between lines, so {"a","b"} with "\r\n" gives "a\r\nb", and an empty
// list gives "".
std::string Join(const std::vector<std::string>& lines, const char* sep)
{
    std::string out;
    for (size_t k = 0; k < lines.size(); ++k)
        out += (k ? sep : "") + lines[k];
    return out;
}

// A template is kept unless it is the one the dataset starts with.
bool DiffersFromTemplate(const std::string& text, const std::string& tmpl)
{
    // A CR LF is added when the text does not end in "\n", and the comparison ignores case. So
    // both the template and the template plus "\r\n" count as unchanged, while the template plus a
    // bare "\n" counts as changed.
    const std::string asList = text.size() >= 1 && text.back() == '\n' ? text : text + "\r\n";
    return !SameText(asList, tmpl + "\r\n");
}

// Cuts at every tab and keeps empty fields, so there is always one field more than tabs: "a\t\tb"
// gives {"a","","b"} and "" gives {""}.
std::vector<std::string> TabFields(const std::string& line)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // With no tab left, the rest of the line becomes the last field.
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return out;
        start = tab + 1;
    }
}

} // namespace

// The starting texts that WriteProperties compares the select, update, insert and delete
// statements against; a text equal to its template is not stored.
const char* const TMySQLDatasetBase::kSQLTemplate =
    "select [$FIELDS] from [$TABLENAME] [JOIN] [WHERE] [GROUPBY] [ORDER] [LIMIT]";
const char* const TMySQLDatasetBase::kSQLUpdateTemplate =
    "update [$TABLENAME] set [$MODIFIED$FIELDS&VALUES] where [$PRIMARYFIELDS&VALUES]";
const char* const TMySQLDatasetBase::kSQLInsertTemplate = "insert into [$TABLENAME] set [$MODIFIED$FIELDS&VALUES]";
const char* const TMySQLDatasetBase::kSQLDeleteTemplate = "delete from [$TABLENAME] where [$PRIMARYFIELDS&VALUES]";

// Writes only what differs from a new dataset, so a fresh one writes nothing; ReadProperties meets
// the properties in this order.
void TMySQLDatasetBase::WriteProperties(TPropertyStream& s) const
{
    if (options_ != DefaultOptions())
        s.WriteSet("Options", DatasetMembers(options_));
    if (!databaseName_.empty())
        s.WriteString("DatabaseName", databaseName_);
    if (!tableName_.empty())
        s.WriteString("TableName", tableName_);
    if (!FieldName.empty())
        s.WriteString("FieldName", FieldName);
    if (resultType_ != rtLocal)
        s.WriteIdent("ResultType", resultType_ == rtIncremental ? "rtIncremental" : "rtUnidirectional");
    if (ReadOnly)
        s.WriteBoolean("ReadOnly", true);
    // Cursor is stored only when it differs from -17.
    if (Cursor != -17)
        s.WriteInteger("Cursor", Cursor);
    if (MacroDel() != "[,]")
        s.WriteString("MacroDel", MacroDel());
    // The select text is tested as joined by SQLText() but written from sql_ directly, while the
    // other statements are split with SplitStoredLines first.
    if (DiffersFromTemplate(SQLText(), kSQLTemplate))
        s.WriteLines("SQL.Strings", sql_);
    if (DiffersFromTemplate(sqlUpdate_, kSQLUpdateTemplate))
        s.WriteLines("SQLUpdate.Strings", SplitStoredLines(SQLUpdate()));
    if (DiffersFromTemplate(sqlInsert_, kSQLInsertTemplate))
        s.WriteLines("SQLInsert.Strings", SplitStoredLines(SQLInsert()));
    if (DiffersFromTemplate(sqlDelete_, kSQLDeleteTemplate))
        s.WriteLines("SQLDelete.Strings", SplitStoredLines(SQLDelete()));
    if (!SQLBatch().empty())
        s.WriteLines("SQLBatch.Strings", SplitStoredLines(SQLBatch()));
    // Macros are stored only with doMacrosEnabled on and doMacroCheck off. Each line holds name,
    // type name, input flag and, for a non-null value, its text, all tab-separated, such as
    // "id\tftInteger\t1\t5".
    if ((options_ & doMacrosEnabled) && !(options_ & doMacroCheck)) {
        std::vector<std::string> lines;
        for (const TMacroParam& m : Macros) {
            std::string line = m.Name + "\t" + kFieldTypeNames[m.DataType] + "\t" + (m.Input ? "1" : "0");
            if (!IsNullValue(m.Value))
                line += "\t" + ValueText(m.Value);
            lines.push_back(line);
        }
        s.WriteLines("Macros", lines);
    }
    // Definitions are stored only for an auto-created table that has a name. A field line holds
    // name, type, size, precision, required and fixed; an index line holds name, fields, primary
    // and unique, with flags written as "1" or "0".
    if ((options_ & doAutoCreate) && !tableName_.empty()) {
        std::vector<std::string> defs, indexes;
        for (const TFieldDef& d : FieldDefs)
            defs.push_back(d.Name + "\t" + kFieldTypeNames[d.DataType] + "\t" + std::to_string(d.Size) + "\t" +
                           std::to_string(d.Precision) + "\t" + (d.Required ? "1" : "0") + "\t" +
                           (d.Fixed ? "1" : "0"));
        for (const TIndexDef& x : IndexDefs)
            indexes.push_back(x.Name + "\t" + x.Fields + "\t" + (x.Primary ? "1" : "0") + "\t" +
                              (x.Unique ? "1" : "0"));
        s.WriteLines("FieldDefs", defs);
        s.WriteLines("IndexDefs", indexes);
    }
    if (!Constraints.empty()) {
        std::vector<std::string> lines;
        for (const TCheckConstraint& c : Constraints)
            lines.push_back(c.CustomConstraint + "\t" + c.ErrorMessage);
        s.WriteLines("Constraints", lines);
    }
    // Custom field lines hold only name, type and size, which the reader accepts as the short
    // form.
    if (!CustomFieldDefs.empty()) {
        std::vector<std::string> defs;
        for (const TFieldDef& d : CustomFieldDefs)
            defs.push_back(d.Name + "\t" + kFieldTypeNames[d.DataType] + "\t" + std::to_string(d.Size));
        s.WriteLines("CustomFieldDefs", defs);
    }
    if (!filter_.empty())
        s.WriteString("Filter", filter_);
    if (filtered_)
        s.WriteBoolean("Filtered", true);
    if (!masterFields_.empty())
        s.WriteString("MasterFields", masterFields_);
}

// Applies the stored properties in stream order through the setters; an unknown name or a wrong
// kind throws mid-way and leaves the properties applied so far in place.
void TMySQLDatasetBase::ReadProperties(const TPropertyStream& s)
{
    for (const TStoredProperty& p : s.Properties()) {
        const std::string& n = p.Name;
        // Each accessor checks the stored kind before taking the value, so a wrongly typed
        // property throws instead of reading a field of another kind.
        auto text = [&] {
            Expect(p, TStoredProperty::Text);
            return p.String;
        };
        auto lines = [&] {
            Expect(p, TStoredProperty::Lines);
            return p.Items;
        };
        auto flag = [&] {
            Expect(p, TStoredProperty::Boolean);
            return p.Flag;
        };
        // Flips one bit on top of the options set so far; an "Options" property read later
        // replaces the whole mask, dropping bits set this way.
        auto setBit = [&](uint32_t bit, bool on) { SetOptions(on ? (options_ | bit) : (options_ & ~bit)); };
        if (n == "Options")
            SetOptions(DatasetOptionsFrom(p));
        // Older forms kept these two as properties of their own.
        else if (n == "AllFieldValues")
            setBit(doRetrieveFieldValues, flag());
        else if (n == "MacrosEnabled")
            setBit(doMacrosEnabled, flag());
        else if (n == "DatabaseName")
            SetDatabaseName(text());
        else if (n == "TableName")
            SetTableName(text());
        else if (n == "FieldName")
            FieldName = text();
        else if (n == "ResultType") {
            Expect(p, TStoredProperty::Ident);
            if (p.String == "rtLocal")
                SetResultType(rtLocal);
            else if (p.String == "rtIncremental")
                SetResultType(rtIncremental);
            else if (p.String == "rtUnidirectional")
                SetResultType(rtUnidirectional);
            else
                Bad(p);
        } else if (n == "ReadOnly")
            ReadOnly = flag();
        else if (n == "Cursor") {
            Expect(p, TStoredProperty::Integer);
            Cursor = static_cast<int>(p.Number);
        } else if (n == "MacroDel")
            SetMacroDel(text());
        else if (n == "SQL.Strings")
            SetSQLText(Join(lines(), "\r\n"));
        else if (n == "SQLUpdate.Strings")
            SetSQLUpdate(Join(lines(), "\r\n"));
        else if (n == "SQLInsert.Strings")
            SetSQLInsert(Join(lines(), "\r\n"));
        else if (n == "SQLDelete.Strings")
            SetSQLDelete(Join(lines(), "\r\n"));
        else if (n == "SQLBatch.Strings")
            SetSQLBatch(Join(lines(), "\r\n"));
        else if (n == "Macros") {
            // Each line updates the macro of that name, or appends a new one, so macros missing
            // from the form keep their current state; a line needs at least name, type and input
            // flag.
            for (const std::string& line : lines()) {
                const std::vector<std::string> f = TabFields(line);
                if (f.size() < 3)
                    Bad(p);
                TMacroParam* m = FindMacro(f[0]);
                if (!m) {
                    Macros.push_back(TMacroParam{f[0], ftUnknown, false, TValue{}});
                    m = &Macros.back();
                }
                m->DataType = FieldTypeFrom(f[1]);
                m->Input = f[2] == "1";
                // The value is everything after the third tab, tabs included:
                // "m\tftString\t0\ta\tb" gives the offset 1 + 8 + 1 + 3 = 13 and the value "a\tb".
                // A line of three fields gives a null value.
                m->Value = f.size() > 3 ? TValue{line.substr(f[0].size() + f[1].size() + f[2].size() + 3)}
                                        : TValue{};
            }
        } else if (n == "FieldDefs" || n == "CustomFieldDefs") {
            // Both lists are cleared first, so a stored list replaces the current one. The size
            // goes through atoi, so a non-numeric size becomes 0.
            std::vector<TFieldDef>& target = n == "FieldDefs" ? FieldDefs : CustomFieldDefs;
            target.clear();
            for (const std::string& line : lines()) {
                const std::vector<std::string> f = TabFields(line);
                if (f.size() < 3)
                    Bad(p);
                TFieldDef d;
                d.Name = f[0];
                d.DataType = FieldTypeFrom(f[1]);
                d.Size = std::atoi(f[2].c_str());
                // The short three-field form leaves precision, required and fixed as a new
                // TFieldDef has them.
                if (f.size() >= 6) {
                    d.Precision = std::atoi(f[3].c_str());
                    d.Required = f[4] == "1";
                    d.Fixed = f[5] == "1";
                }
                target.push_back(d);
            }
        } else if (n == "Constraints") {
            Constraints.clear();
            for (const std::string& line : lines()) {
                // A constraint line is cut at its first tab only, so the message may hold tabs; a
                // line without a tab gets an empty message.
                const size_t tab = line.find('\t');
                Constraints.push_back(tab == std::string::npos
                                          ? TCheckConstraint{line, {}}
                                          : TCheckConstraint{line.substr(0, tab), line.substr(tab + 1)});
            }
        } else if (n == "IndexDefs") {
            IndexDefs.clear();
            for (const std::string& line : lines()) {
                const std::vector<std::string> f = TabFields(line);
                // Index lines need exactly four fields, while field lines accept extra ones.
                if (f.size() != 4)
                    Bad(p);
                IndexDefs.push_back(TIndexDef{f[0], f[1], f[2] == "1", f[3] == "1"});
            }
        } else if (n == "Filter")
            SetFilter(text());
        else if (n == "Filtered")
            SetFiltered(flag());
        else if (n == "MasterFields")
            SetMasterFields(text());
        else
            throw EDatabaseError("Property " + n + " does not exist");
    }
}

// The defaults tested here match the member initializers ("localhost", 3306, "root", dtDirect,
// ptTCP, kDefaultOptions), so a new component writes nothing. The password is stored as it is
// given.
void TMySQLServer::WriteProperties(TPropertyStream& s) const
{
    if (!databaseName_.empty())
        s.WriteString("DatabaseName", databaseName_);
    if (host_ != "localhost")
        s.WriteString("Host", host_);
    if (port_ != 3306)
        s.WriteInteger("Port", port_);
    if (userName_ != "root")
        s.WriteString("UserName", userName_);
    if (!password_.empty())
        s.WriteString("Password", password_);
    if (LoginPrompt)
        s.WriteBoolean("LoginPrompt", true);
    if (driverKind_ != dtDirect)
        s.WriteIdent("DriverKind", driverKind_ == dtEmbedded ? "dtEmbedded" : "dtLibrary");
    if (protocol_ != ptTCP)
        s.WriteIdent("Protocol", "ptPipe");
    // The whole set of members is written, so reading replaces the options rather than adding to
    // the defaults; the defaults plus coCompress write coCompress, coProtocol41, coInteractive and
    // coTransactions.
    if (options_ != kDefaultOptions) {
        std::vector<std::string> members;
        for (const Member& m : kServerOptionNames)
            if (options_ & m.bit)
                members.push_back(m.name);
        s.WriteSet("Options", members);
    }
    if (!params_.empty())
        s.WriteLines("Params.Strings", SplitStoredLines(params_));
    // Connected is written only while a handle is held.
    if (handle_)
        s.WriteBoolean("Connected", true);
}

// Connected is only noted during the loop and acted on by Loaded after every other property is
// set, so the connect uses the final host, user, driver and options.
void TMySQLServer::ReadProperties(const TPropertyStream& s)
{
    bool storedConnected = false;
    for (const TStoredProperty& p : s.Properties()) {
        const std::string& n = p.Name;
        auto text = [&] {
            Expect(p, TStoredProperty::Text);
            return p.String;
        };
        if (n == "DatabaseName")
            SetDatabaseName(text());
        else if (n == "Host")
            SetHost(text());
        else if (n == "Port") {
            Expect(p, TStoredProperty::Integer);
            // Values outside 0..65535 are rejected before the narrowing to uint16_t, which would
            // otherwise wrap them.
            if (p.Number < 0 || p.Number > 65535)
                Bad(p);
            SetPort(static_cast<uint16_t>(p.Number));
        } else if (n == "UserName")
            SetUserName(text());
        else if (n == "Password")
            SetPassword(text());
        else if (n == "LoginPrompt") {
            Expect(p, TStoredProperty::Boolean);
            LoginPrompt = p.Flag;
        } else if (n == "DriverKind") {
            Expect(p, TStoredProperty::Ident);
            if (p.String == "dtDirect")
                SetDriverKind(dtDirect);
            else if (p.String == "dtEmbedded")
                SetDriverKind(dtEmbedded);
            else if (p.String == "dtLibrary")
                SetDriverKind(dtLibrary);
            else
                Bad(p);
        } else if (n == "Protocol") {
            Expect(p, TStoredProperty::Ident);
            if (p.String != "ptTCP" && p.String != "ptPipe")
                Bad(p);
            SetProtocol(p.String == "ptTCP" ? ptTCP : ptPipe);
        } else if (n == "Options") {
            Expect(p, TStoredProperty::Set);
            TMySQLServerOptions o = 0;
            for (const std::string& name : p.Items) {
                const Member* found = nullptr;
                // Every table entry is scanned; a name matching none rejects the whole set.
                for (const Member& m : kServerOptionNames)
                    if (name == m.name)
                        found = &m;
                if (!found)
                    Bad(p);
                o |= found->bit;
            }
            SetOptions(o);
        } else if (n == "Params.Strings") {
            Expect(p, TStoredProperty::Lines);
            // Params keeps a break after every line, unlike the SQL texts, so {"a","b"} becomes
            // "a\r\nb\r\n" and an empty list gives "".
            SetParams(Join(p.Items, "\r\n") + (p.Items.empty() ? "" : "\r\n"));
        } else if (n == "Connected") {
            Expect(p, TStoredProperty::Boolean);
            storedConnected = p.Flag;
        } else {
            throw EDatabaseError("Property " + n + " does not exist");
        }
    }
    // Loaded runs even when no Connected was stored, then with false.
    Loaded(storedConnected);
}
