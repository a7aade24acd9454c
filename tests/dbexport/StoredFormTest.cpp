// The components as a stored form keeps them: which properties are written,
// the text they make and read back, the older forms' properties, and the
// connection component's connect after loading.

#include "ServerHelpers.h"
#include "dbexport/DbPropertyStream.h"
#include "dbexport/MySQLDataset.h"
#include "dbexport/MySQLServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace cftest;

// Collects the names in the order the stream holds them, so each comparison below checks the order
// of the written properties as well as which ones were written.
std::vector<std::string> Names(const TPropertyStream& s)
{
    std::vector<std::string> out;
    for (const TStoredProperty& p : s.Properties())
        out.push_back(p.Name);
    return out;
}

TEST(DbStoredForm, DatasetStoresOnlyWhatDiffers)
{
    using Names_ = std::vector<std::string>;
    // Each case changes a fresh dataset or table and lists exactly the properties it must write,
    // in order; an untouched dataset or table writes nothing at all.
    const struct {
        const char* what;
        bool table;
        std::function<void(TMySQLDatasetBase&)> change;
        Names_ stored;
    } cases[] = {
        {"a new dataset", false, [](TMySQLDatasetBase&) {}, {}},
        {"a new table", true, [](TMySQLDatasetBase&) {}, {}},
        {"a table with the dataset's options", true, [](TMySQLDatasetBase& d) { d.SetOptions(kDatasetDefaultOptions); },
         {"Options"}},
        {"the templates in other letter case", false,
         [](TMySQLDatasetBase& d) {
             // These are the default templates with only the letter case changed, so the case
             // expects nothing stored.
             d.SetSQLText("SELECT [$fields] FROM [$TABLENAME] [JOIN] [WHERE] [GROUPBY] [ORDER] [LIMIT]");
             d.SetSQLUpdate("UPDATE [$TABLENAME] SET [$MODIFIED$FIELDS&VALUES] WHERE [$PRIMARYFIELDS&VALUES]");
         },
         {}},
        {"other statements", false,
         [](TMySQLDatasetBase& d) {
             d.SetSQLText("select * from sat");
             d.SetSQLDelete("delete from sat where id=[$FIELDNAME$VALUE]");
         },
         {"SQL.Strings", "SQLDelete.Strings"}},
        // New delimiters rewrite the four templates, which then differ.
        {"other macro delimiters", false, [](TMySQLDatasetBase& d) { d.SetMacroDel("<<,>>"); },
         {"MacroDel", "SQL.Strings", "SQLUpdate.Strings", "SQLInsert.Strings", "SQLDelete.Strings"}},
        {"a batch", false, [](TMySQLDatasetBase& d) { d.SetSQLBatch("delete from log"); }, {"SQLBatch.Strings"}},
        // Macros only when enabled and not rebuilt from the statements.
        {"macros rebuilt from the statements", false,
         [](TMySQLDatasetBase& d) { d.FindMacro("WHERE")->Value = std::string("where id>3"); }, {}},
        {"macros kept", false,
         [](TMySQLDatasetBase& d) {
             // Clearing only doMacroCheck keeps macros enabled but stops them being rebuilt from
             // the statements, so the set macro value differs and is stored together with the
             // changed Options.
             d.SetOptions(d.Options() & ~static_cast<uint32_t>(doMacroCheck));
             d.FindMacro("WHERE")->Value = std::string("where id>3");
         },
         {"Options", "Macros"}},
        {"macros disabled", false,
         [](TMySQLDatasetBase& d) { d.SetOptions(d.Options() & ~static_cast<uint32_t>(doMacroCheck | doMacrosEnabled)); },
         {"Options"}},
        // Definitions only when the dataset makes its table.
        {"auto-create without a table", false,
         [](TMySQLDatasetBase& d) {
             // With no TableName the field definition is not written; only the changed Options
             // appear.
             d.SetOptions(d.Options() | doAutoCreate);
             d.FieldDefs.push_back(TFieldDef{"name", ftString, 30});
         },
         {"Options"}},
        {"auto-create with a table", false,
         [](TMySQLDatasetBase& d) {
             d.SetOptions(d.Options() | doAutoCreate);
             d.SetTableName("sat");
             d.FieldDefs.push_back(TFieldDef{"name", ftString, 30});
             d.IndexDefs.push_back(TIndexDef{"PRIMARY", "name", true, true});
         },
         {"Options", "TableName", "FieldDefs", "IndexDefs"}},
        {"constraints", false,
         [](TMySQLDatasetBase& d) { d.Constraints.push_back(TCheckConstraint{"pos > 0", "Position must be set"}); },
         {"Constraints"}},
        {"custom field definitions", false,
         [](TMySQLDatasetBase& d) { d.CustomFieldDefs.push_back(TFieldDef{"extra", ftInteger}); },
         {"CustomFieldDefs"}},
        {"filter, read-only, cursor, result type", false,
         [](TMySQLDatasetBase& d) {
             d.SetFilter("pos>0");
             d.SetFiltered(true);
             d.ReadOnly = true;
             d.Cursor = 0;
             d.SetShareConnection(false);
             d.SetResultType(rtIncremental);
         },
         {"Options", "ResultType", "ReadOnly", "Cursor", "Filter", "Filtered"}},
    };
    // Both a plain dataset and a table are built for every case, and c.table picks which one is
    // used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TMySQLDataset plain;
        TMySQLTable table;
        // The cast gives both branches of the conditional the same base type, so it binds a
        // TMySQLDatasetBase reference.
        TMySQLDatasetBase& d = c.table ? static_cast<TMySQLDatasetBase&>(table) : plain;
        c.change(d);
        TPropertyStream written;
        d.WriteProperties(written);
        EXPECT_EQ(Names(written), c.stored);

        // The text reads back to the same properties, and a dataset made
        // from it stores the same again.
        const std::string text = written.Text();
        // Parsing the written text must give back a stream equal to the written one.
        EXPECT_EQ(TPropertyStream::Parse(text), written) << text;
        TMySQLDataset plain2;
        TMySQLTable table2;
        TMySQLDatasetBase& again = c.table ? static_cast<TMySQLDatasetBase&>(table2) : plain2;
        // A second object of the same kind reads the text and writes it again; the identical text
        // shows that a property left unwritten reads back as its default.
        again.ReadProperties(TPropertyStream::Parse(text));
        TPropertyStream rewritten;
        again.WriteProperties(rewritten);
        EXPECT_EQ(rewritten.Text(), text);
        // Options is compared even when it was not stored, which checks that the defaults survive
        // the round trip.
        EXPECT_EQ(again.Options(), d.Options());
        // A text that is the template in other letter case is not stored:
        // the read-back has the template itself.
        EXPECT_EQ(UpperCase(again.SQLText()), UpperCase(d.SQLText()));
        EXPECT_EQ(again.SQLDelete(), d.SQLDelete());
        EXPECT_EQ(again.Constraints, d.Constraints);
        EXPECT_EQ(again.MacroDel(), d.MacroDel());
    }
}

TEST(DbStoredForm, OlderFormsPropertiesSetTheirOptions)
{
    // After reading, every bit in set must be on and every bit in cleared off; bits in neither
    // mask are not checked.
    const struct {
        const char* text;
        uint32_t set, cleared;
    } cases[] = {
        {"AllFieldValues = True\n", doRetrieveFieldValues, 0},
        {"AllFieldValues = False\n", 0, doRetrieveFieldValues},
        {"MacrosEnabled = False\n", 0, doMacrosEnabled},
        {"Options = [doShareConnection]\nMacrosEnabled = True\nAllFieldValues = True\n",
         doShareConnection | doMacrosEnabled | doRetrieveFieldValues, doMacroCheck | doUseCursor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TMySQLTable t;
        // doRetrieveFieldValues starts on, so "AllFieldValues = False" has a bit to clear. In the
        // last case, Options replaces the whole set with doShareConnection, and the two older
        // properties then add their bits, which leaves doMacroCheck and doUseCursor off.
        t.SetOptions(kDatasetDefaultOptions | doRetrieveFieldValues);
        t.ReadProperties(TPropertyStream::Parse(c.text));
        EXPECT_EQ(t.Options() & (c.set | c.cleared), c.set);
        // Written again as part of Options, never under the old names.
        TPropertyStream s;
        t.WriteProperties(s);
        // Find gives nullptr for a name that was not written.
        EXPECT_EQ(s.Find("AllFieldValues"), nullptr);
        EXPECT_EQ(s.Find("MacrosEnabled"), nullptr);
    }
}

TEST(DbStoredForm, TextsAndDamage)
{
    TPropertyStream s;
    // The expected text shows the quoting rules: a quote inside the string is doubled, and the
    // control characters CR, LF and TAB are written as #13#10#9 outside the quotes.
    s.WriteString("Password", "it's\r\n\tend");
    // A list is written as a parenthesised block with one quoted line per element, so the empty
    // element becomes ''.
    s.WriteLines("SQL.Strings", {"select *", "", "from 'x'"});
    s.WriteInteger("Port", 3307);
    s.WriteSet("Options", {});
    EXPECT_EQ(s.Text(), "Password = 'it''s'#13#10#9'end'\n"
                        "SQL.Strings = (\n  'select *'\n  ''\n  'from ''x''')\n"
                        "Port = 3307\n"
                        "Options = []\n");
    // Parsing must give back exactly the stream that was written.
    EXPECT_EQ(TPropertyStream::Parse(s.Text()), s);

    const struct {
        const char* text;
        const char* message;
    } damaged[] = {
        {"Host = 'open\n", "Stored properties damaged in line 1: a closing quote expected"},
        {"Host 'x'\n", "Stored properties damaged in line 1: '=' expected"},
        {"Port = 3306\nHost = #999\n", "Stored properties damaged in line 2: a character number expected"},
        {"SQL.Strings = (\n  'a'\n", "Stored properties damaged in line 3: a quoted line or ')' expected"},
        {"Port = 99999999999999999999\n", "Stored properties damaged in line 1: a number expected"},
    };
    // Parse must throw EDatabaseError with the exact message; if it returns, the case fails.
    for (const auto& d : damaged) {
        try {
            TPropertyStream::Parse(d.text);
            ADD_FAILURE() << d.text;
        } catch (const EDatabaseError& e) {
            EXPECT_STREQ(e.what(), d.message);
        }
    }
    TMySQLDataset ds;
    // These texts parse, and the error comes only when the object reads them: an unknown property
    // name, a port the server will not take, and an option name it does not know.
    EXPECT_THROW(ds.ReadProperties(TPropertyStream::Parse("Colour = clRed\n")), EDatabaseError);
    TMySQLServer server;
    EXPECT_THROW(server.ReadProperties(TPropertyStream::Parse("Port = 70000\n")), EDatabaseError);
    EXPECT_THROW(server.ReadProperties(TPropertyStream::Parse("Options = [coNothing]\n")), EDatabaseError);
}

TEST(DbStoredForm, ServerStoresOnlyWhatDiffersAndConnectsAfterLoading)
{
    TMySQLServer fresh;
    TPropertyStream none;
    fresh.WriteProperties(none);
    // A freshly made server differs from no default, so it writes no properties.
    EXPECT_TRUE(none.Properties().empty());

    // Stored connected: the loaded copy connects.
    TMySQLServer server;
    PointAtTestServer(server, "");
    server.SetOptions(server.Options() | coCompress);
    server.SetParams("[direct]\r\nconnect_timeout=5\r\n");
    server.Open();
    TPropertyStream stored;
    server.WriteProperties(stored);
    // Connected is written last, so a reader has the host, credentials, options and Params before
    // it connects.
    EXPECT_EQ(Names(stored),
              (std::vector<std::string>{"Host", "Port", "UserName", "Password", "Options", "Params.Strings", "Connected"}));
    TMySQLServer loaded;
    // Reading the text alone is enough to connect, and the Params and the compression option come
    // back as they were set.
    loaded.ReadProperties(TPropertyStream::Parse(stored.Text()));
    EXPECT_TRUE(loaded.Connected());
    EXPECT_EQ(loaded.Params(), server.Params());
    EXPECT_TRUE(loaded.Compression());

    // Nothing listens there: raised at run time, shown to the designer at
    // design time; left disconnected either way.
    TPropertyStream dead = TPropertyStream::Parse("Host = '127.0.0.1'\nPort = 1\nConnected = True\n");
    TMySQLServer running;
    // When not designing, the failed connect raises EMySQLError out of ReadProperties.
    EXPECT_THROW(running.ReadProperties(dead), EMySQLError);
    EXPECT_FALSE(running.Connected());
    TMySQLServer designed;
    designed.Designing = true;
    std::string shown;
    // When designing, the failure goes to DesignerMessage instead of being thrown.
    designed.DesignerMessage = [&](const std::string& m) { shown = m; };
    EXPECT_NO_THROW(designed.ReadProperties(dead));
    EXPECT_FALSE(designed.Connected());
    EXPECT_NE(shown.find("Could not connect to mysql server using:"), std::string::npos);
    // The message shown must not contain kPassNew.
    EXPECT_EQ(shown.find(kPassNew), std::string::npos);
}

} // namespace
