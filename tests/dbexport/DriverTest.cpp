// The driver layer and the connection component without a server: quoting,
// escaping, version numbers, neutral answers, the splitter, the settings rules.

#include "dbexport/MySQLDrivers.h"
#include "dbexport/MySQLServer.h"
#include "dbexport/MySQLSplitter.h"
#include "dbexport/uMysqlHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Plain names and names with $ or _ pass unchanged. Reserved words in any case, a leading digit, a
// blank or a non-ASCII letter get backquotes. Dotted names are quoted part by part, an inner
// backquote is doubled, and a backquoted or empty name comes back as given.
TEST(DbDriver, QuoteNameTable)
{
    TMySQLDirect d;
    const struct {
        std::string in, out;
    } cases[] = {
        {"satellites", "satellites"},
        {"order", "`order`"},
        {"ORDER", "`ORDER`"},
        {"2nd", "`2nd`"},
        {"afs.my table", "afs.`my table`"},
        {"afs.satellites.name", "afs.satellites.name"},
        {"db.select", "db.`select`"},
        {"sat$_1", "sat$_1"},
        {"Straße", "`Straße`"},
        {"a`b c", "`a``b c`"},
        {"", ""},
        {"`done`", "`done`"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.QuoteName(c.in), c.out) << c.in;
}

TEST(DbDriver, ReservedWordsAreWholeWords)
{
    TMySQLDirect d;
    // rfind at position 0 matches only at the start, so the list must open with a comma and fence
    // each word with commas; that is what lets a lookup reject a fragment such as "sel".
    EXPECT_EQ(d.ReservedWords.rfind(",ACTION,ADD,ALL,ALTER,ANALYZE,AND,AS,ASC,", 0), 0u);
    EXPECT_TRUE(d.IsReservedWord("select"));
    EXPECT_TRUE(d.IsReservedWord("Order"));
    EXPECT_FALSE(d.IsReservedWord("sel"));
    EXPECT_FALSE(d.IsReservedWord("satellites"));
}

// The driver method and the free MySQLEscape must agree. Quotes, backslash, tab, NUL, CR and LF
// become backslash sequences, and all other bytes pass unchanged.
TEST(DbDriver, EscapeTable)
{
    TMySQLDirect d;
    const struct {
        std::string in, out;
    } cases[] = {
        {"a'b", "a\\'b"},
        {"a\tb", "a\\tb"},
        {std::string("a\0b", 3), "a\\0b"},
        {"a\nb\rc", "a\\nb\\rc"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"back\\slash", "back\\\\slash"},
        {"Hot Bird 13°E", "Hot Bird 13°E"},
        {"x'); drop table t; --", "x\\'); drop table t; --"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d.Escape(c.in), c.out);
        EXPECT_EQ(MySQLEscape(c.in), c.out);
    }
}

// A client whose connect always fails, telling which options it was given.
std::vector<int> gOptionsSeen;
// The stubs capture nothing, so they report through these globals; each connect overwrites
// gDatabaseSent.
bool gDatabaseSent = false;

class RefusingDriver : public TMySQLBase {
protected:
    // The table is cleared first, then stubs replace the client calls. Init returns a static int's
    // address as a non-null handle, options are recorded, connect notes whether a database came
    // with it and returns null to fail, and the error number, error text and client version are
    // fixed.
    void BindTable() override
    {
        TMySQLBase::BindTable();
        ops_ = {};
        ops_.mysql_init = [](TMySQLHandle) -> TMySQLHandle {
            static int client;
            return &client;
        };
        ops_.mysql_options = [](TMySQLHandle, int option, const void*) {
            gOptionsSeen.push_back(option);
            return 0;
        };
        ops_.mysql_real_connect = [](TMySQLHandle, const char*, const char*, const char*, const char* db,
                                     unsigned int, const char*, unsigned long) -> TMySQLHandle {
            gDatabaseSent = db != nullptr;
            return nullptr;
        };
        ops_.mysql_close = [](TMySQLHandle) {};
        ops_.mysql_errno = [](TMySQLHandle) -> unsigned int { return 2003; };
        ops_.mysql_error = [](TMySQLHandle) { return "Can't connect"; };
        ops_.mysql_get_client_info = [] { return "4.1.14"; };
    }
};

// The named-pipe request: a "pipe" line counts whatever its value, also an
// empty one; "protocol=pipe" asks too.
TEST(DbDriver, PipeLinePresentAsksForTheNamedPipe)
{
    const struct {
        const char* options;
        bool pipe;
    } cases[] = {
        {"pipe=\r\n", true},
        {"pipe\r\n", true},
        {"pipe=1\r\n", true},
        {"protocol=pipe\r\n", true},
        {"protocol=tcp\r\n", false},
        {"pipes=1\r\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        RefusingDriver d;
        d.SetOptions(c.options);
        // Cleared right before Connect so that options from the previous case don't count.
        gOptionsSeen.clear();
        EXPECT_THROW(d.Connect("db.local", "me", "", 0, 3306, ""), EMySQLError);
        // Option value 2 reaching the options stub counts as the pipe request.
        const bool asked = std::find(gOptionsSeen.begin(), gOptionsSeen.end(), 2) != gOptionsSeen.end();
        EXPECT_EQ(asked, c.pipe) << c.options;
    }
}

// The refusal names the database also when it would have been selected
// after the connect rather than sent with it.
TEST(DbDriver, RefusedConnectNamesTheDatabase)
{
    // Runs once with no flags and once with coConnectWithDB. The stub refuses both, and the
    // message must name the port and the database either way.
    for (uint32_t flags : {0u, static_cast<uint32_t>(coConnectWithDB)}) {
        RefusingDriver d;
        try {
            d.Connect("db.local", "me", "afs", flags, 3306, "secret");
            FAIL();
        } catch (const EMySQLError& e) {
            EXPECT_EQ(e.ErrorNo, 2003);
            EXPECT_NE(std::string(e.what()).find("\r\nPort:3306\r\nDB:afs\r\nPlease check"), std::string::npos)
                << e.what();
            EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos);
        }
        // The database reaches the connect call only when coConnectWithDB is set.
        EXPECT_EQ(gDatabaseSent, flags != 0);
    }
}

TEST(DbDriver, VersionNumbers)
{
    // Each number is major*10000 + minor*100 + patch, taken from the leading digits of each part.
    // For example, "10.11.6" gives 101106, and tails such as "a-log" are ignored.
    EXPECT_EQ(MySQLVersionNumber("4.1.14"), 40114);
    EXPECT_EQ(MySQLVersionNumber("3.20.32"), 32032);
    EXPECT_EQ(MySQLVersionNumber("5.0.96-fake"), 50096);
    EXPECT_EQ(MySQLVersionNumber("4.0.30a-log"), 40030);
    EXPECT_EQ(MySQLVersionNumber("10.11.6-MariaDB"), 101106);
    // Missing parts default to 3 and 21, with patch 0: "5" gives 50000 + 2100 = 52100, and the
    // empty string gives 30000 + 2100 = 32100.
    EXPECT_EQ(MySQLVersionNumber("5"), 52100);
    EXPECT_EQ(MySQLVersionNumber(""), 32100);
}

// With a null handle every call answers a neutral value, FreeResult and Close must accept null,
// and ClientVersion needs no handle at all.
TEST(DbDriver, NeutralAnswersWithoutHandle)
{
    TMySQLDirect d;
    EXPECT_EQ(d.ErrorNo(nullptr), 0);
    EXPECT_EQ(d.ErrorText(nullptr), "");
    EXPECT_EQ(d.HostInfo(nullptr), "No server connection");
    EXPECT_EQ(d.ServerVersion(nullptr), "-1");
    EXPECT_EQ(d.ProtoInfo(nullptr), 0u);
    EXPECT_FALSE(d.Ping(nullptr));
    EXPECT_EQ(d.ThreadId(nullptr), 0u);
    EXPECT_FALSE(d.Kill(nullptr, 1));
    EXPECT_FALSE(d.CreateDb(nullptr, "x"));
    EXPECT_FALSE(d.SelectDb(nullptr, "x"));
    EXPECT_FALSE(d.DropDb(nullptr, "x"));
    EXPECT_EQ(d.NumFields(nullptr), 0u);
    EXPECT_EQ(d.NumRows(nullptr), 0u);
    EXPECT_EQ(d.FetchRow(nullptr), nullptr);
    EXPECT_EQ(d.FetchField(nullptr).Name, "");
    TMySQLResultHandle none = nullptr;
    d.FreeResult(none);
    TMySQLHandle h = nullptr;
    d.Close(h);
    EXPECT_EQ(d.ClientVersion(), "4.1.14");
}

TEST(DbDriver, ErrorRaiserTexts)
{
    // Without an error number the message is the text alone and ErrorNo is -1. With one, "[number]
    // " is put before the text.
    TMySQLDirect d;
    try {
        d.RaiseError("Could not initialize mysql driver.");
        FAIL();
    } catch (const EMySQLError& e) {
        EXPECT_STREQ(e.what(), "Could not initialize mysql driver.");
        EXPECT_EQ(e.ErrorNo, -1);
    }
    try {
        d.RaiseError("text", nullptr, 2003);
        FAIL();
    } catch (const EMySQLError& e) {
        EXPECT_STREQ(e.what(), "[2003] text");
        EXPECT_EQ(e.ErrorNo, 2003);
    }
}

TEST(DbDriver, MissingLibraryNamesItself)
{
    // A default TMySQLLibrary finds no client library here, so Load throws. The second find
    // searches past the first hit, so the name must appear at least twice in the message.
    TMySQLLibrary lib;
    try {
        lib.Load();
        FAIL();
    } catch (const std::exception& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("libmysql.dll"), std::string::npos) << m;
        EXPECT_NE(m.find("libmysql.dll", m.find("libmysql.dll") + 1), std::string::npos) << m;
    }
    EXPECT_FALSE(lib.Loaded());
}

// Statements keep their semicolon, and semicolons inside quotes or comments don't split. Comments
// are dropped, blank runs collapse to one space and bracket macros stay whole; empty input gives
// nothing and ";;" gives two statements.
TEST(DbSplitter, Table)
{
    const struct {
        std::string in;
        std::vector<std::string> out;
    } cases[] = {
        {"insert into t set a=1; insert into t set a=2",
         {"insert into t set a=1;", "insert into t set a=2"}},
        {"insert into t set a='x;y';", {"insert into t set a='x;y';"}},
        {"select 1 -- a;b\n;", {"select 1 ;"}},
        {"select  1   from\n\n  t", {"select 1 from t"}},
        {"/* a;b */ select 2 # c;d\n", {"select 2"}},
        {"", {}},
        {";;", {";", ";"}},
        {"update t set n=\"a;\\\"b\" where id=1;\r\n", {"update t set n=\"a;\\\"b\" where id=1;"}},
        {"select [$FIELDS] from [$TABLENAME] [WHERE]", {"select [$FIELDS] from [$TABLENAME] [WHERE]"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitStatements(c.in), c.out) << c.in;
}

TEST(DbServerComponent, DefaultsAndSetters)
{
    // A fresh component targets localhost:3306 as root, using the direct driver over TCP. It
    // reports the client version, but "-1" for the server until connected.
    TMySQLServer s;
    EXPECT_EQ(s.Host(), "localhost");
    EXPECT_EQ(s.Port(), 3306);
    EXPECT_EQ(s.UserName(), "root");
    EXPECT_EQ(s.Password(), "");
    EXPECT_EQ(s.DatabaseName(), "");
    EXPECT_FALSE(s.LoginPrompt);
    EXPECT_EQ(s.DriverKind(), dtDirect);
    EXPECT_EQ(s.Protocol(), ptTCP);
    EXPECT_EQ(s.Options(), static_cast<uint32_t>(coInteractive | coTransactions | coProtocol41));
    EXPECT_FALSE(s.Compression());
    EXPECT_FALSE(s.Connected());
    EXPECT_EQ(s.ClientVersion(), "4.1.14");
    EXPECT_EQ(s.ServerVersion(), "-1");

    // The protocol is stored as a line in the [direct] section of Params and in the driver's
    // options; switching to the library driver adds the same line under [client].
    s.SetProtocol(ptPipe);
    EXPECT_EQ(s.Params(), "[direct]\r\nprotocol=pipe\r\n");
    EXPECT_EQ(s.DriverProperties().Options(), "protocol=pipe\r\n");
    s.SetDriverKind(dtLibrary);
    EXPECT_EQ(s.Params(), "[direct]\r\nprotocol=pipe\r\n[client]\r\nprotocol=pipe\r\n");
    s.SetCompression(true);
    EXPECT_TRUE(s.Options() & coCompress);
}

} // namespace
