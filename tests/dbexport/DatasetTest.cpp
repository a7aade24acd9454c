// The dataset on real tables: open, walk, field types, editing with the
// statements it generates (caught through OnExecSQL), cached updates,
// locate, filter and master/detail, blobs, refresh.

#include "ServerHelpers.h"
#include "dbexport/MySQLDataset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace cftest;

// Fixture: each test gets a fresh schema holding table t with five rows (ids 1 to 5 from
// auto_increment), a server for that schema, and a dataset whose OnExecSQL hook copies each
// statement text it reports into sent, so tests can compare the exact SQL produced.
class DbDataset : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The script below names its tables without a schema, so the admin connection selects the
        // schema first.
        schema.Admin().SetDatabaseName(schema.Name());
        // The rows are chosen as edge cases. Row 1 fills every column but big, including a blob
        // with a NUL byte, the largest bigint unsigned and a bigint beyond 32 bits. Row 2 is
        // mostly NULL, row 3 has an empty text and zeros, and row 4 sets only c. big is NULL in
        // every row.
        schema.Admin().Execute(std::vector<std::string>{
            "create table t (id int not null auto_increment primary key, c varchar(20), n int, f double,"
            " d date, dt datetime, b blob, tx text, e enum('Y','N'), ub bigint unsigned, sb bigint,"
            " ti tinyint, big varchar(3000));",
            "insert into t (c, n, f, d, dt, b, tx, e, ub, sb, ti) values"
            " ('Astra', 1, 1.5, '2024-02-29', '2024-02-29 12:34:56', 0x00FF01, 'memo', 'Y',"
            "  18446744073709551615, -9000000000, 7),"
            " ('Hotbird', 2, NULL, NULL, NULL, NULL, NULL, 'N', NULL, NULL, NULL),"
            " ('Eutelsat', 3, -2.25, '1999-12-31', NULL, NULL, '', NULL, 0, 0, 0),"
            " ('Thor', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            " ('Turksat', 5, 0, NULL, NULL, NULL, NULL, 'Y', 1, 1, 1);"});
        PointAtTestServer(server, schema.Name());
        ds.SetServer(&server);
        // The hook only copies the text and leaves the statement and the flag untouched.
        ds.OnExecSQL = [this](TMySQLDatasetBase*, std::string& s, bool&) { sent.push_back(s); };
    }

    std::string Scalar(const std::string& sql)
    {
        TMySQLServer& a = schema.Admin();
        a.ConnectWhenNeeded();
        TMySQLBase& d = a.DriverProperties();
        d.Query(a.Handle(), sql);
        TMySQLResultHandle r = d.UseResult(a.Handle());
        char** row = d.FetchRow(r);
        // The length from FetchLengths keeps values with NUL bytes (the blob) whole, where a C
        // string would stop at the first zero.
        std::string v = row ? (row[0] ? std::string(row[0], d.FetchLengths(r)[0]) : "<NULL>") : "<none>";
        // Drains any further rows so the admin connection has no pending result when the next
        // query runs.
        while (d.FetchRow(r)) {
        }
        d.FreeResult(r);
        return v;
    }

    // Declared first, so the schema exists before server and ds are built and outlives both.
    Schema schema{"cf_dataset"};
    TMySQLServer server;
    TMySQLDataset ds;
    // Statements in the order reported; tests clear it just before the step whose SQL they check.
    std::vector<std::string> sent;
};

TEST_F(DbDataset, OpenWalkAndFieldTypes)
{
    ds.SetSQLText("select * from t order by id");
    ds.Open();
    ASSERT_TRUE(ds.Active());
    // Open sends the select once, exactly as set.
    EXPECT_EQ(sent, std::vector<std::string>{"select * from t order by id"});
    EXPECT_EQ(ds.RecordCount(), 5);
    // A size of 0 means the size is not checked. c (varchar(20)) expects 80 and big
    // (varchar(3000)) expects 12000, four times the declared length, and big is typed as a memo.
    // ub, a bigint unsigned, is a 20-character string: its largest value 18446744073709551615 has
    // 20 digits.
    const struct {
        const char* name;
        TFieldType type;
        int size;
    } types[] = {{"id", ftAutoInc, 0}, {"c", ftString, 80}, {"n", ftInteger, 0}, {"f", ftFloat, 0},
                 {"d", ftDate, 0},     {"dt", ftDateTime, 0}, {"b", ftBlob, 65535}, {"tx", ftMemo, 262140},
                 {"e", ftString, 4},   {"ub", ftString, 20}, {"sb", ftLargeint, 0}, {"ti", ftSmallint, 0},
                 {"big", ftMemo, 12000}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.name);
        TField* f = ds.FieldByName(t.name);
        EXPECT_EQ(f->DataType, t.type);
        if (t.size) {
            EXPECT_EQ(f->Size, t.size);
        }
    }
    // The auto-increment key is expected to be read-only, and Origin is expected in the form
    // table.column.
    EXPECT_TRUE(ds.FieldByName("id")->ReadOnly);
    EXPECT_EQ(ds.FieldByName("c")->Origin, "t.c");

    // First row: every value; the blob keeps its NUL byte.
    EXPECT_EQ(ds.FieldByName("id")->AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName("c")->AsString(), "Astra");
    EXPECT_DOUBLE_EQ(ds.FieldByName("f")->AsFloat(), 1.5);
    EXPECT_EQ(ds.FieldByName("d")->AsString(), "2024-02-29");
    EXPECT_EQ(ds.FieldByName("dt")->AsString(), "2024-02-29 12:34:56");
    // Compared with a three-byte std::string; a plain literal would end at the NUL.
    EXPECT_EQ(ds.FieldByName("b")->AsString(), std::string("\x00\xFF\x01", 3));
    EXPECT_EQ(ds.FieldByName("ub")->AsString(), "18446744073709551615");
    // -9000000000 does not fit in 32 bits, so AsInteger must yield a 64-bit value here.
    EXPECT_EQ(ds.FieldByName("sb")->AsInteger(), -9000000000LL);
    EXPECT_EQ(ds.FieldByName("e")->AsString(), "Y");
    ds.Next();
    // Second row: NULLs read as NULL, not as zero dates or numbers.
    for (const char* n : {"f", "d", "dt", "b", "tx", "ub", "sb", "ti", "big"})
        EXPECT_TRUE(ds.FieldByName(n)->IsNull()) << n;
    ds.Next();
    EXPECT_TRUE(ds.FieldByName("tx")->IsNull()); // an empty memo reads as NULL
    // Rows 1 to 3 have been visited. Next reaches row 4 (seen 4), then row 5 (seen 5), and the
    // third Next sets Eof, so seen is not raised again.
    int seen = 3;
    while (!ds.Eof()) {
        ds.Next();
        if (!ds.Eof())
            ++seen;
    }
    EXPECT_EQ(seen, 5);
    // Moving past the end sets Eof but leaves the current record on the last row.
    EXPECT_EQ(ds.FieldByName("c")->AsString(), "Turksat");
    ds.Prior();
    EXPECT_EQ(ds.FieldByName("c")->AsString(), "Thor");
    EXPECT_TRUE(ds.FieldByName("n")->IsNull());
    ds.First();
    EXPECT_TRUE(ds.Bof());
    ds.Last();
    // RecNo counts from zero: the fifth row is 4.
    EXPECT_EQ(ds.RecNo(), 4);
    const TBookmark mark = ds.GetBookmark();
    ds.First();
    ds.GotoBookmark(mark);
    EXPECT_EQ(ds.FieldByName("c")->AsString(), "Turksat");
    // The results run -1, -1 and 1 for 0 against mark (4), -1 against 0, and 0 against 99, so
    // bookmarks order by position, and 99 need not name a real row.
    EXPECT_EQ(ds.CompareBookmarks(0, mark), -1);
    EXPECT_EQ(ds.CompareBookmarks(-1, 0), -1);
    EXPECT_EQ(ds.CompareBookmarks(0, 99), 1);
}

TEST_F(DbDataset, EditPostsTheTemplateUpdate)
{
    ds.SetSQLText("select id, c, n from t");
    ds.Open();
    // Option 0 means neither partial nor case-insensitive matching.
    ASSERT_TRUE(ds.Locate("id", {TValue{int64_t{5}}}, 0));
    sent.clear();
    ds.Edit();
    ds.FieldByName("c")->SetAsString("x");
    ds.Post();
    // Only the changed column is in SET; WHERE names the primary key with the record's value.
    EXPECT_EQ(sent, std::vector<std::string>{"update t set c='x' where (id=5)"});
    EXPECT_EQ(Scalar("select c from t where id=5"), "x");
    EXPECT_EQ(ds.FieldByName("c")->AsString(), "x");

    // Nothing changed: every column is written.
    sent.clear();
    ds.Edit();
    ds.Post();
    // With no change, Post still sends an update listing every writable column: c and n, but not
    // the read-only id. n=5 is the row's own value.
    EXPECT_EQ(sent, std::vector<std::string>{"update t set c='x',n=5 where (id=5)"});

    // Cancel puts the old text back.
    ds.Edit();
    ds.FieldByName("c")->SetAsString("changed");
    // Cancel sends nothing; the table keeps the posted value.
    ds.Cancel();
    EXPECT_EQ(ds.FieldByName("c")->AsString(), "x");
    EXPECT_EQ(Scalar("select c from t where id=5"), "x");
}

TEST_F(DbDataset, InsertTakesTheAutoIncrementKeyAndDeleteRemoves)
{
    ds.SetSQLText("select id, c, n from t order by id");
    ds.Open();
    sent.clear();
    ds.Append();
    ds.FieldByName("c")->SetAsString("Nilesat 'new'");
    ds.FieldByName("n")->SetAsInteger(70);
    ds.Post();
    // The quotes in the value are escaped with backslashes, and id is left out of the insert.
    EXPECT_EQ(sent, std::vector<std::string>{"insert into t set c='Nilesat \\'new\\'',n=70"});
    // The new record takes the assigned key, 6, since five rows came before; InsertId gives it as
    // text.
    EXPECT_EQ(ds.FieldByName("id")->AsInteger(), 6);
    EXPECT_EQ(ds.InsertId(), "6");
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_EQ(Scalar("select c from t where id=6"), "Nilesat 'new'");

    sent.clear();
    ASSERT_TRUE(ds.Locate("c", {TValue{std::string("Hotbird")}}, 0));
    // Delete goes by primary key, and afterwards the current record is the next row, Eutelsat (id
    // 3).
    ds.Delete();
    EXPECT_EQ(sent, std::vector<std::string>{"delete from t where (id=2)"});
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(Scalar("select count(*) from t where id=2"), "0");
    EXPECT_EQ(ds.FieldByName("c")->AsString(), "Eutelsat");
    // With id 2 gone, the second record (RecNo 1) is id 3.
    ds.First();
    ds.Next();
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.FieldByName("id")->AsInteger(), 3);
}

// A new record: columns without a default of their own read as empty
// texts, not NULL, and stay out of the INSERT, so the server's default
// applies.
TEST_F(DbDataset, NewRecordTakesEmptyTextsForEmptyDefaults)
{
    ds.SetSQLText("select id, c, n from t order by id");
    ds.Open();
    sent.clear();
    ds.Append();
    EXPECT_FALSE(ds.FieldByName("c")->IsNull());
    EXPECT_EQ(ds.FieldByName("c")->AsString(), "");
    EXPECT_TRUE(ds.FieldByName("n")->IsNull()); // an empty text is no number
    ds.FieldByName("n")->SetAsInteger(9);
    ds.Post();
    // Only n, set explicitly, is written. c is not written although it reads as "", and the table
    // then holds NULL for it.
    EXPECT_EQ(sent, std::vector<std::string>{"insert into t set n=9"});
    EXPECT_EQ(Scalar("select c from t where n=9"), "<NULL>");
}

// Integer fields read a text that is not wholly a number as 0.
TEST_F(DbDataset, IntegerTextsThatAreNoNumbersReadZero)
{
    ds.SetSQLText("select id, c, n, sb from t order by id");
    ds.Open();
    const struct {
        const char* text;
        int64_t n;
    } cases[] = {{"12abc", 0}, {"12", 12}, {"-7", -7}, {"+3", 3}, {"1e3", 0}, {"0x10", 0}, {"3.5", 0}, {"-", 0}};
    for (const auto& c : cases) {
        // The handler is replaced for each case and captures c by reference, so Append gets that
        // case's text as the default for n and sb. Other columns keep their defaults.
        ds.OnDefaultValue = [&](TMySQLDatasetBase*, const std::string& column, std::string& value, int64_t) {
            if (column == "n" || column == "sb")
                value = c.text;
        };
        ds.Append();
        EXPECT_EQ(ds.FieldByName("n")->AsInteger(), c.n) << c.text;
        EXPECT_EQ(ds.FieldByName("sb")->AsInteger(), c.n) << c.text;
        // Cancel drops the appended record, so each case starts from the same five rows.
        ds.Cancel();
    }
}

// RawData shows auto-increment columns as plain numbers; changing it
// closes the dataset and drops its fields, which the next open makes anew.
TEST_F(DbDataset, RawDataClosesAndDropsTheFields)
{
    ds.SetSQLText("select id, c from t order by id");
    ds.Open();
    EXPECT_EQ(ds.FieldByName("id")->DataType, ftAutoInc);
    ds.SetRawData(true);
    EXPECT_FALSE(ds.Active());
    EXPECT_TRUE(ds.Fields.empty());
    EXPECT_TRUE(ds.FieldDefs.empty());
    ds.Open();
    // With raw data, id is a plain integer field that can be written.
    EXPECT_EQ(ds.FieldByName("id")->DataType, ftInteger);
    EXPECT_FALSE(ds.FieldByName("id")->ReadOnly);
}

// UseCursor and ParamCheck are the two option bits; the wait cursor shows
// only with UseCursor, and goes back to the default afterwards.
TEST_F(DbDataset, UseCursorAndParamCheckAreTheirOptions)
{
    std::vector<int> cursors;
    // Records each value passed to the global cursor hook, in order.
    MySQLSetScreenCursor = [&](int c) { cursors.push_back(c); };
    // The destructor clears the global hook when the test ends, so the lambda, which captures the
    // local vector, is not called after the vector is gone.
    struct Restore {
        ~Restore() { MySQLSetScreenCursor = nullptr; }
    } restore;
    EXPECT_TRUE(ds.UseCursor());
    EXPECT_TRUE(ds.ParamCheck());
    ds.SetSQLText("select 1");
    ds.Open();
    // One open leaves exactly two calls: a cursor value, then 0.
    EXPECT_EQ(cursors, (std::vector<int>{-17, 0}));
    // Changing UseCursor closes the dataset and clears the doUseCursor bit.
    ds.SetUseCursor(false);
    EXPECT_FALSE(ds.Active());
    EXPECT_FALSE(ds.Options() & doUseCursor);
    cursors.clear();
    ds.Open();
    EXPECT_TRUE(cursors.empty());
    // ParamCheck maps to the doMacroCheck bit, and the bit follows each setting.
    ds.SetParamCheck(false);
    EXPECT_FALSE(ds.Options() & doMacroCheck);
    ds.SetParamCheck(true);
    EXPECT_TRUE(ds.Options() & doMacroCheck);
}

// A dataset with a connection of its own gives it back when it closes.
TEST_F(DbDataset, CloseGivesBackItsOwnConnection)
{
    // With sharing off, the dataset opens its own connection, whose handle differs from the
    // server's.
    ds.SetShareConnection(false);
    ds.SetSQLText("select c from t");
    ds.Open();
    ASSERT_NE(ds.Handle(), server.Handle());
    // ThreadId is the server-side id of that connection, and the process list shows it while the
    // connection is open.
    const std::string id = std::to_string(ds.Driver().ThreadId(ds.Handle()));
    EXPECT_EQ(Scalar("select count(*) from information_schema.processlist where id=" + id), "1");
    ds.Close();
    std::string left = "1";
    // Polls up to 100 times at 20 ms (about 2 s), since the server may list the session for a
    // moment after the client closes it.
    for (int i = 0; i < 100 && left != "0"; ++i) {
        left = Scalar("select count(*) from information_schema.processlist where id=" + id);
        if (left != "0")
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(left, "0");
    ds.Open(); // and makes a new one for the next open
    EXPECT_EQ(ds.RecordCount(), 5);
}

// The server ends a session under an open dataset: the statement that
// meets the dead line fails and the dead handle is let go, so the next
// statement connects again. On a shared connection the component tells it
// has disconnected and the other datasets on it close; the dataset itself
// keeps its rows.
TEST_F(DbDataset, LostSessionConnectsAgainAtTheNextStatement)
{
    // The same scenario runs with a shared and with an own connection. The table and ds carry over
    // between passes, so each pass sets its mode and closes everything at its end.
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared connection" : "own connection");
        // other keeps the default connection setting. The checks below show it closes only when ds
        // shares the server's connection.
        TMySQLDataset other;
        other.SetServer(&server);
        other.SetSQLText("select c from t");
        int disconnects = 0;
        server.AfterDisconnect = [&](TCustomConnection*) { ++disconnects; };
        ds.SetShareConnection(shared);
        ds.SetSQLText("select c from t order by id");
        ds.Open();
        other.Open();
        // The killed session is whichever connection ds uses: the server's when shared, its own
        // otherwise.
        const std::string id = std::to_string(ds.Driver().ThreadId(ds.Handle()));
        schema.Admin().Execute("kill " + id);
        // Waits, at most 100 × 20 ms, until the killed session leaves the process list before the
        // next statement is sent.
        for (int i = 0; i < 100; ++i) {
            if (Scalar("select count(*) from information_schema.processlist where id=" + id) == "0")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        try {
            ds.ExecSQL("insert into t set c='lost'", false);
            FAIL() << "the dead session went unnoticed";
        } catch (const EMySQLError& e) {
            EXPECT_TRUE(e.ConnectionLost()) << e.what();
        }
        // The failed statement leaves a null handle, yet the dataset stays open and keeps its
        // fetched rows.
        EXPECT_EQ(ds.Handle(), nullptr);
        EXPECT_TRUE(ds.Active());
        EXPECT_EQ(ds.FieldByName("c")->AsString(), "Astra");
        // Shared: the server reports one disconnect and other closes. Own: the server stays
        // connected, other stays open, and no disconnect is reported.
        EXPECT_EQ(server.Connected(), !shared);
        EXPECT_EQ(other.Active(), !shared);
        EXPECT_EQ(disconnects, shared ? 1 : 0);
        // With the handle gone, ExecSQL connects again and succeeds.
        EXPECT_TRUE(ds.ExecSQL("insert into t set c='again'", false));
        // The own pass counts 2 because the row inserted in the shared pass is still in the table.
        EXPECT_EQ(Scalar("select count(*) from t where c='again'"), shared ? "1" : "2");
        ds.Close();
        // The hook is cleared before the counter it captures goes out of scope, and the server is
        // closed so the next pass starts disconnected.
        server.AfterDisconnect = nullptr;
        server.Close();
    }
}

TEST_F(DbDataset, TransactionsWrapThePost)
{
    ds.SetOptions(ds.Options() | doTransactions);
    ds.SetSQLText("select id, c from t");
    ds.Open();
    sent.clear();
    ds.Edit();
    ds.FieldByName("c")->SetAsString("T");
    ds.Post();
    // The begin and commit statements are reported through OnExecSQL like the update, and no
    // transaction stays open afterwards.
    EXPECT_EQ(sent, (std::vector<std::string>{"start transaction;", "update t set c='T' where (id=1)", "commit;"}));
    EXPECT_FALSE(ds.InTransaction());
}

TEST_F(DbDataset, CachedUpdatesCollectUntilRefresh)
{
    ds.SetSQLText("select id, c from t order by id");
    ds.Open();
    // Switched on while open: Post adds the statement, ended by ";\r\n", to SQLCached, sends
    // nothing, and the table keeps its 5 rows.
    ds.SetCachedUpdates(true);
    sent.clear();
    ds.Append();
    ds.FieldByName("c")->SetAsString("cached");
    ds.Post();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ds.SQLCached(), "insert into t set c='cached';\r\n");
    EXPECT_EQ(Scalar("select count(*) from t"), "5");
    // Refresh sends the cached statements, empties the cache and reads the rows again, now six.
    ds.Refresh();
    EXPECT_EQ(ds.SQLCached(), "");
    EXPECT_EQ(Scalar("select count(*) from t where c='cached'"), "1");
    EXPECT_EQ(ds.RecordCount(), 6);
}

TEST_F(DbDataset, LocateAndLookup)
{
    ds.SetSQLText("select id, c, n from t order by id");
    ds.Open();
    // Partial keys match a prefix: "Ast" finds Astra, while "stra" (inside the name, not at its
    // start) finds nothing.
    EXPECT_TRUE(ds.Locate("c", {TValue{std::string("Ast")}}, loPartialKey));
    EXPECT_EQ(ds.FieldByName("id")->AsInteger(), 1);
    ds.Last();
    // A failed Locate leaves the current record where it was.
    EXPECT_FALSE(ds.Locate("c", {TValue{std::string("stra")}}, loPartialKey));
    EXPECT_EQ(ds.FieldByName("c")->AsString(), "Turksat"); // stays where it was
    // From the first row, not from the current one: Thor comes before Turksat.
    EXPECT_TRUE(ds.Locate("c", {TValue{std::string("T")}}, loPartialKey));
    EXPECT_EQ(ds.FieldByName("c")->AsString(), "Thor");
    // The search matches regardless of case only with loCaseInsensitive; without it "THOR" misses
    // Thor.
    EXPECT_TRUE(ds.Locate("c", {TValue{std::string("THOR")}}, loCaseInsensitive));
    EXPECT_FALSE(ds.Locate("c", {TValue{std::string("THOR")}}, 0));
    // Several fields are separated by ';', one value each, and the integer n matches the text "3".
    EXPECT_TRUE(ds.Locate("c;n", {TValue{std::string("Eutelsat")}, TValue{std::string("3")}}, 0));
    EXPECT_TRUE(ds.Locate("n", {TValue{}}, 0)); // NULL compares as empty text
    EXPECT_EQ(ds.FieldByName("c")->AsString(), "Thor");
    // Lookup returns the listed fields of the first match in list order (id 2, then n), and an
    // empty vector when nothing matches.
    const auto v = ds.Lookup("c", {TValue{std::string("Hotbird")}}, "id;n");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(ValueText(v[0]), "2");
    EXPECT_TRUE(ds.Lookup("c", {TValue{std::string("none")}}, "id").empty());
}

TEST_F(DbDataset, FilterRewritesSelect)
{
    ds.SetSQLText("select id, c, n from t order by n");
    // The filter goes in as a parenthesised WHERE before ORDER BY. n>=3 keeps n=3 and n=5 (NULL n
    // drops out), giving 2 rows.
    ds.SetFilter("n>=3");
    ds.SetFiltered(true);
    ds.Open();
    EXPECT_EQ(sent.back(), "select id, c, n from t where (n>=3) order by n");
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Close();
    // When the select has its own WHERE, the filter is put in front with AND: (n>=3) and id<5
    // leaves only Eutelsat (id 3).
    ds.SetSQLText("select id, c from t where id<5");
    ds.Open();
    EXPECT_EQ(sent.back(), "select id, c from t where (n>=3) and id<5");
    EXPECT_EQ(ds.RecordCount(), 1);
    // Switching the filter off while open sends the select again without it: 4 rows with id<5.
    ds.SetFiltered(false);
    EXPECT_EQ(sent.back(), "select id, c from t where id<5");
    EXPECT_EQ(ds.RecordCount(), 4);
}

TEST_F(DbDataset, MasterDetailFollowsTheMaster)
{
    // Satellite 1 has two frequencies, satellite 3 one, and satellite 2 none.
    schema.Admin().Execute(std::vector<std::string>{
        "create table tp (id int auto_increment primary key, sat_id int, freq int);",
        "insert into tp (sat_id, freq) values (1, 10714), (1, 10729), (3, 11000);"});
    TMySQLDataset master;
    master.SetServer(&server);
    master.SetSQLText("select id, c from t order by id");
    master.Open();
    ds.SetSQLText("select sat_id, freq from tp order by freq");
    ds.SetMasterSource(&master);
    // Detail column on the left, master column on the right. The master's current id goes into the
    // detail's WHERE, and each master move reruns the detail select: id 2 gives 0 rows, id 3 gives
    // 1.
    ds.SetMasterFields("sat_id=id");
    ds.Open();
    EXPECT_EQ(sent.back(), "select sat_id, freq from tp where (sat_id=1) order by freq");
    EXPECT_EQ(ds.RecordCount(), 2);
    master.Next();
    EXPECT_EQ(ds.RecordCount(), 0);
    master.Next();
    EXPECT_EQ(sent.back(), "select sat_id, freq from tp where (sat_id=3) order by freq");
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("freq")->AsInteger(), 11000);
    // Making ds the master of its own master would form a loop, and this throws EDatabaseError.
    EXPECT_THROW(master.SetMasterSource(&ds), EDatabaseError); // a circle
}

TEST_F(DbDataset, BlobWithNulBytesThroughTheStream)
{
    ds.SetSQLText("select id, b from t where id=2");
    ds.Open();
    // Six bytes, including two NULs and 0xFF.
    const std::string bytes("\x00\x01\x02\xFF\x00z", 6);
    ds.Edit();
    {
        TMySQLBlobStream s(ds.FieldByName("b"), TMySQLBlobStream::bmWrite);
        s.Write(bytes.data(), bytes.size());
    }
    sent.clear();
    ds.Post();
    // The blob is sent as a hex literal, so NUL and 0xFF need no escaping; 'z' appears as 7A.
    EXPECT_EQ(sent, std::vector<std::string>{"update t set b=0x000102FF007A where (id=2)"});
    EXPECT_EQ(Scalar("select b from t where id=2"), bytes);
    TMySQLBlobStream r(ds.FieldByName("b"), TMySQLBlobStream::bmRead);
    std::string back(r.Size(), '\0');
    EXPECT_EQ(r.Read(back.data(), back.size()), bytes.size());
    EXPECT_EQ(back, bytes);
    // Opening a write stream after Post throws EMySQLError.
    EXPECT_THROW(TMySQLBlobStream(ds.FieldByName("b"), TMySQLBlobStream::bmWrite), EMySQLError);
}

TEST_F(DbDataset, RefreshAfterTheColumnsChanged)
{
    ds.SetSQLText("select * from t");
    ds.Open();
    // select * depends on the table's columns, so adding one makes Refresh throw, close the
    // dataset, and lets the next open pick up extra.
    schema.Admin().Execute("alter table t add column extra int");
    try {
        ds.Refresh();
        FAIL();
    } catch (const EMySQLError& e) {
        EXPECT_STREQ(e.what(), "Columns have changed. Please close and reopen.");
    }
    EXPECT_FALSE(ds.Active());
    ds.Open();
    EXPECT_NE(ds.FindField("extra"), nullptr);
}

TEST_F(DbDataset, SqlTextChangesAndStatementsWithoutRows)
{
    ds.SetSQLText("insert into t set c='a'; insert into t set c='b'");
    ds.Open();
    // The two statements are sent one at a time, the first keeping its ';'. Without a result set
    // the dataset is open with no fields and no records.
    EXPECT_EQ(sent, (std::vector<std::string>{"insert into t set c='a';", "insert into t set c='b'"}));
    EXPECT_TRUE(ds.Active());
    EXPECT_TRUE(ds.Fields.empty());
    EXPECT_EQ(ds.RecordCount(), 0);
    ds.SetSQLText("insert into t set c='a'; insert into t set c='b'");
    EXPECT_TRUE(ds.Active()); // the same text
    // Other letter case is another text: it replaces the old one and runs.
    ds.SetSQLText("insert into t set c='A'");
    EXPECT_FALSE(ds.Active());
    // The stored text ends with a CRLF.
    EXPECT_EQ(ds.SQLText(), "insert into t set c='A'\r\n");
    ds.Open();
    EXPECT_EQ(Scalar("select count(*) from t where binary c='A'"), "1");
    ds.SetSQLText("select 1");
    EXPECT_FALSE(ds.Active());
    // 8 rows: the 5 originals, 'a' and 'b' from the first text, and 'A'. Setting "select 1" closes
    // the dataset without running it.
    EXPECT_EQ(Scalar("select count(*) from t"), "8");
    ds.SetSQLText("");
    EXPECT_THROW(ds.Open(), EMySQLError);
    TMySQLDataset lone;
    try {
        lone.Open();
        FAIL();
    } catch (const EMySQLError& e) {
        EXPECT_STREQ(e.what(), "No dataset server selected for open");
        // Without a server, Open throws with ErrorNo -1.
        EXPECT_EQ(e.ErrorNo, -1);
    }
}

TEST_F(DbDataset, JoinNamesAndTypeOptions)
{
    schema.Admin().Execute(std::vector<std::string>{"create table a (id int primary key, x int);",
                                                    "create table b (id int primary key, y int);",
                                                    "insert into a values (1, 10); insert into b values (1, 20);"});
    ds.SetSQLText("select * from a join b on a.id=b.id");
    ds.Open();
    // The two id columns share a name, so each is qualified with its table; x and y stay plain.
    ASSERT_EQ(ds.Fields.size(), 4u);
    EXPECT_EQ(ds.Fields[0]->FieldName, "a.id");
    EXPECT_EQ(ds.Fields[1]->FieldName, "x");
    EXPECT_EQ(ds.Fields[2]->FieldName, "b.id");
    EXPECT_EQ(ds.Fields[3]->FieldName, "y");
    ds.Close();

    ds.SetSQLText("select big, e from t");
    // With do2KStrToMemo cleared, varchar(3000) stays a normal string. doEnumToBool with
    // doRetrieveFieldValues turns the Y/N enum into a boolean.
    ds.SetOptions((ds.Options() & ~static_cast<uint32_t>(do2KStrToMemo)) | doEnumToBool | doRetrieveFieldValues);
    ds.Open();
    EXPECT_EQ(ds.FieldByName("big")->DataType, ftString);
    EXPECT_EQ(ds.FieldByName("e")->DataType, ftBoolean);
    EXPECT_TRUE(ds.FieldByName("e")->AsBoolean());
    auto* e = dynamic_cast<TMySQLStringField*>(ds.FindField("big"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->StringType(), stNormal);
}

TEST_F(DbDataset, EnumAsBooleanWritesItsMembers)
{
    ds.SetOptions(ds.Options() | doEnumToBool | doRetrieveFieldValues);
    ds.SetSQLText("select id, e from t where id=1");
    ds.Open();
    ASSERT_EQ(ds.FieldByName("e")->DataType, ftBoolean);
    sent.clear();
    ds.Edit();
    ds.FieldByName("e")->SetAsBoolean(false);
    ds.Post();
    // false is written as the enum member 'N' and true as 'Y'.
    EXPECT_EQ(sent, std::vector<std::string>{"update t set e='N' where (id=1)"});
    ds.Edit();
    ds.FieldByName("e")->SetAsBoolean(true);
    ds.Post();
    EXPECT_EQ(Scalar("select e from t where id=1"), "Y");
}

TEST_F(DbDataset, DeleteWithoutKeyUsesEveryPlainColumn)
{
    schema.Admin().Execute(std::vector<std::string>{"create table nk (a int, s varchar(5), f float, m text);",
                                                    "insert into nk values (1, 'p', 0.5, 'x'), (2, 'q', 1, 'y');"});
    ds.SetSQLText("select * from nk order by a");
    ds.Open();
    sent.clear();
    ds.Delete();
    // Without a key, WHERE joins a and s with AND. The float f and the text m are left out.
    EXPECT_EQ(sent, std::vector<std::string>{"delete from nk where (a=1) AND (s='p')"});
    EXPECT_EQ(Scalar("select count(*) from nk"), "1");
}

TEST_F(DbDataset, MacrosExpandByTheirTable)
{
    ds.SetTableName("t");
    // Without persistent fields $FIELDS expands to *, and $TABLENAME to the table name. The empty
    // WHERE and the unknown name expand to nothing, leaving their spaces. ORDER by id desc puts id
    // 5 first.
    ds.SetSQLText("select [$FIELDS] from [$TABLENAME] [WHERE] [ORDER] [unknown]");
    ds.FindMacro("ORDER")->Value = std::string("order by id desc");
    ds.Open();
    EXPECT_EQ(sent.back(), "select * from t  order by id desc ");
    EXPECT_EQ(ds.FieldByName("id")->AsInteger(), 5);
    EXPECT_EQ(ds.MacroValue("$TABLENAME"), "t");
    EXPECT_EQ(ds.MacroValue("$DATABASENAME"), "");
    // A column name yields the current record's value as a quoted SQL literal; an unknown name
    // yields "".
    EXPECT_EQ(ds.MacroValue("c"), "'Turksat'");
    EXPECT_EQ(ds.MacroValue("no such name"), "");
    // A new delimiter pair rewrites the stored texts, both SQLText and the update template.
    ds.SetMacroDel("{,}");
    EXPECT_EQ(ds.MacroDel(), "{,}");
    EXPECT_EQ(ds.SQLText(), "select {$FIELDS} from {$TABLENAME} {WHERE} {ORDER} {unknown}\r\n");
    EXPECT_EQ(ds.SQLUpdate(), "update {$TABLENAME} set {$MODIFIED$FIELDS&VALUES} where {$PRIMARYFIELDS&VALUES}");
}

// Macro names in list order.
std::vector<std::string> MacroNames(const TMySQLDatasetBase& d)
{
    std::vector<std::string> names;
    for (const TMacroParam& m : d.Macros)
        names.push_back(m.Name);
    return names;
}

// With ParamCheck the macro list follows the current texts: names no text
// refers to any more go, names that remain keep their values. Without it
// references only add up.
TEST_F(DbDataset, MacroListFollowsTheCurrentTexts)
{
    using Names = std::vector<std::string>;
    // Five default names before any text is set.
    EXPECT_EQ(MacroNames(ds), (Names{"JOIN", "WHERE", "GROUPBY", "ORDER", "LIMIT"}));
    ds.FindMacro("WHERE")->Value = std::string("where n>1");
    ds.SetSQLText("select * from t [WHERE] [ORDER]");
    EXPECT_EQ(MacroNames(ds), (Names{"WHERE", "ORDER"}));
    EXPECT_EQ(ValueText(ds.FindMacro("WHERE")->Value), "where n>1");
    ds.SetSQLText("insert into t set c='a'");
    EXPECT_TRUE(ds.Macros.empty());
    // The other templates and the filter count too.
    ds.SetSQLBatch("delete from t where id=:gone [EXTRA]");
    ds.SetFilter("n=[LEVEL]");
    EXPECT_EQ(MacroNames(ds), (Names{"gone", "EXTRA", "LEVEL"}));
    EXPECT_TRUE(ds.FindMacro("gone")->Input);
    ds.SetSQLBatch("");
    EXPECT_EQ(MacroNames(ds), (Names{"LEVEL"}));

    TMySQLDataset piling;
    // Without ParamCheck, a text that refers to no macro leaves the five defaults in place.
    piling.SetParamCheck(false);
    piling.SetSQLText("insert into t set c='a'");
    EXPECT_EQ(MacroNames(piling), (Names{"JOIN", "WHERE", "GROUPBY", "ORDER", "LIMIT"}));
}

// The templates are replaced only by a text that differs other than in
// letter case; each setting collects its macros.
TEST_F(DbDataset, TemplateSettersReplaceOnRealChangesOnly)
{
    ds.SetSQLUpdate("UPDATE [$TABLENAME] SET [$MODIFIED$FIELDS&VALUES] WHERE [$PRIMARYFIELDS&VALUES]");
    // A text that differs only in letter case leaves the stored constant as it was.
    EXPECT_EQ(ds.SQLUpdate(), TMySQLDatasetBase::kSQLUpdateTemplate);
    ds.SetSQLUpdate("update t set c=[NEWNAME] where [$PRIMARYFIELDS&VALUES]");
    EXPECT_EQ(ds.SQLUpdate(), "update t set c=[NEWNAME] where [$PRIMARYFIELDS&VALUES]");
    EXPECT_NE(ds.FindMacro("NEWNAME"), nullptr);
    ds.SetSQLInsert("insert into t set c=:name");
    ds.SetSQLDelete("delete from t where id=[KEY]");
    ds.SetSQLCached("insert into t set n=[CACHEDN];");
    for (const char* name : {"NEWNAME", "name", "KEY", "CACHEDN"})
        EXPECT_NE(ds.FindMacro(name), nullptr) << name;
    EXPECT_EQ(ds.SQLInsert(), "insert into t set c=:name");
    EXPECT_EQ(ds.SQLDelete(), "delete from t where id=[KEY]");
    EXPECT_EQ(ds.SQLCached(), "insert into t set n=[CACHEDN];");
}

// With fields of its own the dataset asks for those columns only.
TEST_F(DbDataset, FieldsMacroNamesThePersistentFields)
{
    ds.SetTableName("t");
    // The column is added after the fields are declared but before the open. $FIELDS lists the
    // persistent fields and quotes the reserved word order; the empty macros leave trailing
    // spaces.
    ds.AddPersistentField("c");
    ds.AddPersistentField("order");
    schema.Admin().Execute("alter table t add column `order` int");
    ds.Open();
    EXPECT_EQ(sent.back(), "select c,`order` from t     ");
    ASSERT_EQ(ds.Fields.size(), 2u);
    EXPECT_EQ(ds.Fields[0]->FieldName, "c");
    EXPECT_EQ(ds.Fields[1]->FieldName, "order");
    EXPECT_EQ(ds.FieldByName("c")->AsString(), "Astra");

    // A table with the same persistent field still expands $FIELDS to "*".
    TMySQLTable table;
    table.SetServer(&server);
    table.SetTableName("t");
    table.AddPersistentField("c");
    EXPECT_EQ(table.MacroValue("$FIELDS"), "*");
}

TEST_F(DbDataset, CreateTableScriptFromDefinitions)
{
    TMySQLTable table;
    table.SetServer(&server);
    table.SetTableName("made");
    table.SetOptions(table.Options() | doDropIfExists);
    TFieldDef id{"id", ftAutoInc};
    TFieldDef name{"name", ftString, 40};
    name.Required = true;
    TFieldDef note{"order", ftMemo, 70000};
    table.FieldDefs = {id, name, note};
    TIndexDef pk{"PRIMARY", "id", true, true};
    TIndexDef byName{"by name", "name", false, true};
    table.IndexDefs = {pk, byName};
    // The script starts with use and, with doDropIfExists, a drop. Required makes not null, the
    // 70000-byte memo becomes mediumtext, and the reserved name order and the spaced index name
    // are back-quoted.
    EXPECT_EQ(table.CreateTableScript(false),
              "use " + schema.Name() + ";\r\ndrop table if exists made;\r\ncreate  table if not exists made ("
              "id int not null auto_increment,name varchar(40) not null,`order` mediumtext ,"
              " primary key (id), unique index `by name` (name));\r\n");
    // Passing true also runs the script, so the table exists with 3 columns.
    table.CreateTableScript(true);
    EXPECT_EQ(Scalar("select count(*) from information_schema.columns where table_name='made'"), "3");
}

} // namespace

namespace {

using namespace cftest;

// The rest of the column types, each once with a value and once NULL.
TEST(DbDatasetTypes, EveryColumnTypeWithNulls)
{
    Schema schema("cf_types");
    schema.Admin().SetDatabaseName(schema.Name());
    schema.Admin().Execute(std::vector<std::string>{
        "create table ty (k int primary key, tu tinyint unsigned, sm smallint, md mediumint, iu int unsigned,"
        " yr year, tm time, ts timestamp null default null, de decimal(8,3), fl float, b1 bit(1), b20 bit(20),"
        " st set('a','b','c'), en enum('x','y','z'), ch char(3));",
        "insert into ty values (1, 250, -300, 8000000, 4000000000, 2024, '12:34:56', '2024-02-29 01:02:03',"
        " 12.5, 0.25, b'1', b'101', 'a,c', 'y', 'abc');",
        "insert into ty (k) values (2);"});
    TMySQLServer server;
    PointAtTestServer(server, schema.Name());
    TMySQLDataset ds;
    ds.SetServer(&server);
    // With doSetToWord the set column reads as the sum of its member bits: 'a,c' gives 1 + 4 = 5.
    ds.SetOptions(ds.Options() | doSetToWord);
    ds.SetSQLText("select * from ty order by k");
    ds.Open();
    const struct {
        const char* name;
        TFieldType type;
        const char* text;
    } cases[] = {{"tu", ftWord, "250"},       {"sm", ftSmallint, "-300"},  {"md", ftInteger, "8000000"},
                 {"iu", ftLargeint, "4000000000"}, {"yr", ftWord, "2024"}, {"tm", ftTime, "12:34:56"},
                 {"ts", ftDateTime, "2024-02-29 01:02:03"}, {"de", ftFloat, "12.5"}, {"fl", ftFloat, "0.25"},
                 {"b1", ftWord, nullptr},     {"st", ftWord, "5"},        {"en", ftString, "y"},
                 {"ch", ftString, "abc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TField* f = ds.FieldByName(c.name);
        EXPECT_EQ(f->DataType, c.type);
        if (c.text) {
            EXPECT_EQ(f->AsString(), c.text);
        }
        EXPECT_FALSE(f->IsNull());
    }
    EXPECT_EQ(ds.FieldByName("b20")->DataType, ftString);
    auto* en = dynamic_cast<TMySQLStringField*>(ds.FieldByName("en"));
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->StringType(), stEnum);
    EXPECT_EQ(en->StringValues(), (std::vector<std::string>{"x", "y", "z"}));
    // Row 2 sets only k, so every case column must read NULL, ts included.
    ds.Next();
    for (const auto& c : cases)
        EXPECT_TRUE(ds.FieldByName(c.name)->IsNull()) << c.name;
}

} // namespace
