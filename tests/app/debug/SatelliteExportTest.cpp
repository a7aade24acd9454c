// The export of the developer form against the real test server: the 45
// satellites of a real multi-satellite set, read back and compared.

#include "dbexport/ServerHelpers.h"
#include "common/TestData.h"
#include "dbexport/MySQLDataset.h"
#include "app/debug/SatelliteExport.h"
#include "settings/NameTables.h"
#include "settings/SatellitesXml.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <map>
#include <sstream>

namespace {

using namespace cftest;

// Both tables get an auto_increment id, and transponders point at satellites through sat_id; the
// foreign key is only enforced because the transponders table is InnoDB.
const char* const kSchema =
    "create table satellites (id int not null auto_increment primary key, name varchar(100) not null,"
    " position varchar(10) not null);"
    "create table transponders (id int not null auto_increment primary key, sat_id int not null,"
    " frequency int not null, polarity varchar(1), symbolrate int, fec varchar(10), inversion varchar(10),"
    " system varchar(10), modulation varchar(10), rolloff varchar(12), pilot varchar(10),"
    " foreign key (sat_id) references satellites(id)) engine=InnoDB;";

// The whole file is read as bytes into one string before parsing; the parser's problem list is
// dropped, so a missing or damaged file shows up only as a wrong satellite count.
ARR_ENIG_SAT RealSatellites()
{
    std::ifstream in(RealSet("enigma2-v4-multisat") / "satellites.xml", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    ARR_ENIG_SAT sats;
    std::vector<std::string> problems;
    ParseSatellitesXml(ss.str(), sats, problems);
    return sats;
}

// Returns every row of a query as text, in the server's order; a NULL column becomes "<NULL>" so
// that it differs from an empty string.
std::vector<std::vector<std::string>> Rows(TMySQLServer& s, const std::string& sql)
{
    std::vector<std::vector<std::string>> out;
    TMySQLBase& d = s.DriverProperties();
    // Connects first, so that Handle refers to a live session.
    s.ConnectWhenNeeded();
    d.Query(s.Handle(), sql);
    // UseResult streams the rows, so every row has to be fetched before FreeResult and before the
    // next query on this connection.
    TMySQLResultHandle r = d.UseResult(s.Handle());
    const unsigned n = d.NumFields(r);
    while (char** row = d.FetchRow(r)) {
        std::vector<std::string> v;
        for (unsigned i = 0; i < n; ++i)
            v.push_back(row[i] ? row[i] : "<NULL>");
        out.push_back(v);
    }
    d.FreeResult(r);
    return out;
}

class DbExport : public ::testing::Test {
protected:
    // The tables go into the schema's database and the server points at that same database;
    // nothing is connected here, which the empty-export test depends on.
    void SetUp() override
    {
        schema.Admin().SetDatabaseName(schema.Name());
        schema.Admin().Execute(std::vector<std::string>{kSchema});
        PointAtTestServer(server, schema.Name());
        ds.SetServer(&server);
    }

    Schema schema{"cf_export"};
    TMySQLServer server;
    TMySQLDataset ds;
    std::vector<std::string> log;
    // Collects one line for each satellite that ExportSatellites reports.
    std::function<void(const std::string&)> logger = [this](const std::string& l) { log.push_back(l); };
};

// Every satellite and every transponder, in order, as the model holds them;
// a satellite already in the table does not shift the transponders' ids.
TEST_F(DbExport, RealMultiSatelliteSetReadsBackAsTheModel)
{
    const ARR_ENIG_SAT sats = RealSatellites();
    ASSERT_EQ(sats.size(), 45u);
    // This row takes id 1, so the exported satellites begin at id 2 and the check below reads only
    // ids above 1.
    schema.Admin().Execute("insert into satellites set name='already here', position='000.0E'");

    ExportSatellites(ds, sats, logger);

    // One log line for each of the 45 satellites, the first being the first satellite's position
    // text.
    ASSERT_EQ(log.size(), 45u);
    EXPECT_EQ(log[0], sats[0].PositionText);
    // Ordering by id gives insertion order, so row i lines up with sats[i].
    const auto satRows = Rows(schema.Admin(), "select id, name, position from satellites where id > 1 order by id");
    ASSERT_EQ(satRows.size(), 45u);
    size_t total = 0;
    for (size_t i = 0; i < sats.size(); ++i) {
        SCOPED_TRACE(sats[i].Name);
        EXPECT_EQ(satRows[i][1], sats[i].Name);
        EXPECT_EQ(satRows[i][2], sats[i].PositionText);
        // The satellite's id is read back as text and used as sat_id; ordering by id keeps the
        // transponders in the order they were written.
        const auto tps = Rows(schema.Admin(),
                              "select frequency, polarity, symbolrate, fec, inversion, system, modulation,"
                              " rolloff, pilot from transponders where sat_id=" + satRows[i][0] + " order by id");
        ASSERT_EQ(tps.size(), sats[i].Transponders.size());
        for (size_t j = 0; j < tps.size(); ++j) {
            const TY_ENIG_SAT_DATA& tp = sats[i].Transponders[j];
            // Each expected column comes from the name table indexed by the stored value; polarity
            // keeps only its first letter because the column is varchar(1), so value 1 gives "V",
            // as the statement test below shows.
            const std::vector<std::string> want = {
                std::to_string(tp[SAT_FREQUENCY]),
                PolarisationNames[static_cast<size_t>(tp[SAT_POLARISATION])].substr(0, 1),
                std::to_string(tp[SAT_SYMBOLRATE]),
                FecNames[static_cast<size_t>(tp[SAT_FEC])],
                InversionNames[static_cast<size_t>(tp[SAT_INVERSION])],
                SystemNames[static_cast<size_t>(tp[SAT_SYSTEM])],
                ModulationNames[static_cast<size_t>(tp[SAT_MODULATION])],
                RollOffNames[static_cast<size_t>(tp[SAT_ROLLOFF])],
                PilotNames[static_cast<size_t>(tp[SAT_PILOT])]};
            EXPECT_EQ(tps[j], want) << "transponder " << j;
        }
        total += tps.size();
    }
    // 1156 transponders across the 45 satellites, checked against the sum and against the table's
    // own count.
    EXPECT_EQ(total, 1156u);
    EXPECT_EQ(Rows(schema.Admin(), "select count(*) from transponders")[0][0], "1156");
}

// The statement of the form for one transponder, with the ids of the server.
TEST_F(DbExport, StatementsAsTheFormWritesThem)
{
    // tp{} sets every field to 0, so inversion 0 comes out as "Off" and rolloff 0 as "Alpha 0/35".
    TY_ENIG_SAT_DATA tp{};
    tp[SAT_FREQUENCY] = 11778000;
    tp[SAT_SYMBOLRATE] = 27500000;
    tp[SAT_POLARISATION] = 1;
    tp[SAT_FEC] = 3;
    tp[SAT_SYSTEM] = 1;
    tp[SAT_MODULATION] = 2;
    tp[SAT_ROLLOFF] = 0;
    tp[SAT_PILOT] = 2;
    // Numbers go in bare and names in double quotes: FEC 3 gives "3/4", system 1 "DVB-S2",
    // modulation 2 "M8psk", pilot 2 "Unknown", and the satellite id is written as the text it was
    // given.
    EXPECT_EQ(TransponderStatement(ds, "7", tp),
              "insert into transponders set sat_id=7,frequency=11778000,polarity=\"V\",symbolrate=27500000,"
              "fec=\"3/4\",inversion=\"Off\",system=\"DVB-S2\",modulation=\"M8psk\",rolloff=\"Alpha 0/35\","
              "pilot=\"Unknown\"");
    TY_ENIG_SAT sat;
    sat.Name = "Astra 1KR/1L/1M/1N";
    sat.PositionText = "019.2E";
    EXPECT_EQ(SatelliteStatement(ds, sat), "insert into satellites set name=\"Astra 1KR/1L/1M/1N\",position=\"019.2E\"");
}

// Any name goes in as written: quotes, backslashes, statement text.
TEST_F(DbExport, NamesWithQuotesAndStatementTextGoInAsWritten)
{
    ARR_ENIG_SAT sats(3);
    sats[0].Name = "Hot \"Bird\" 13°E";
    // This name holds a closing quote, a second assignment and further statements; it must still
    // come back as one literal name, with the table still there.
    sats[1].Name = "x\", position=\"hack\"; drop table satellites; -- ";
    sats[2].Name = "back\\slash 'single'";
    for (size_t i = 0; i < sats.size(); ++i) {
        sats[i].PositionText = "01" + std::to_string(i) + ".0E";
        TY_ENIG_SAT_DATA tp{};
        tp[SAT_FREQUENCY] = 10714 + static_cast<int>(i);
        // Identical transponders are not merged: 3 satellites times 2 give 6 rows.
        sats[i].Transponders = {tp, tp}; // two identical rows: both are written
    }
    ExportSatellites(ds, sats, logger);
    const auto rows = Rows(schema.Admin(), "select name, position from satellites order by id");
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i][0], sats[i].Name);
        EXPECT_EQ(rows[i][1], sats[i].PositionText);
    }
    EXPECT_EQ(Rows(schema.Admin(), "select count(*) from transponders")[0][0], "6");
}

// A constraint violation in the middle: the server's error stops the
// export there, with its number and text; what went in stays.
TEST_F(DbExport, ConstraintViolationStopsAndKeepsWhatWentIn)
{
    // With a unique index on position, the third satellite's insert fails with duplicate-key error
    // 1062.
    schema.Admin().Execute("create unique index one_position on satellites (position)");
    ARR_ENIG_SAT sats = RealSatellites();
    sats.resize(4);
    sats[2].PositionText = sats[0].PositionText;
    try {
        ExportSatellites(ds, sats, logger);
        // Reached only if the export threw nothing.
        FAIL();
    } catch (const EMySQLError& e) {
        EXPECT_EQ(e.ErrorNo, 1062);
        // The message starts with the error number in brackets and then carries the server's own
        // text.
        EXPECT_EQ(std::string(e.what()).rfind("[1062] ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("Duplicate entry '" + sats[0].PositionText + "'"), std::string::npos);
    }
    // Three log lines but only two satellite rows: the third satellite is logged although its
    // insert fails.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(Rows(schema.Admin(), "select count(*) from satellites")[0][0], "2");
    // Only the transponders of the first two satellites stay; nothing is rolled back.
    EXPECT_EQ(Rows(schema.Admin(), "select count(*) from transponders")[0][0],
              std::to_string(sats[0].Transponders.size() + sats[1].Transponders.size()));
}

// The connection dies in the middle (the server ends it): the export stops
// with the client's error and keeps what was inserted.
TEST_F(DbExport, LostConnectionStopsAndKeepsWhatWentIn)
{
    ARR_ENIG_SAT sats = RealSatellites();
    sats.resize(3);
    int sent = 0;
    // The hook runs for each statement the dataset sends; on the fifth it ends the dataset's own
    // session from the admin connection.
    ds.OnExecSQL = [&](TMySQLDatasetBase* d, std::string&, bool&) {
        if (++sent == 5) {
            // ThreadId gives the session id that kill takes and that the processlist shows.
            const unsigned long id = d->Driver().ThreadId(d->Handle());
            schema.Admin().Execute("kill " + std::to_string(id));
            // Wait until the server has let it go, so the next statement meets a dead line.
            for (int i = 0; i < 100; ++i) {
                // Polls at most 100 times, 50 ms apart, so about 5 seconds, until the killed
                // session has left the processlist.
                if (Rows(schema.Admin(), "select count(*) from information_schema.processlist where id=" +
                                             std::to_string(id))[0][0] == "0")
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    };
    try {
        ExportSatellites(ds, sats, logger);
        FAIL();
    } catch (const EMySQLError& e) {
        // Client-side errors such as a lost connection have numbers from 2000 up, unlike server
        // errors like 1062.
        EXPECT_GE(e.ErrorNo, 2000) << e.what();
    }
    // One satellite and three transponders were inserted before the session died, and they remain.
    EXPECT_EQ(Rows(schema.Admin(), "select count(*) from satellites")[0][0], "1");
    EXPECT_EQ(Rows(schema.Admin(), "select count(*) from transponders")[0][0], "3");
}

// A satellites table without an id the server assigns: each satellite's
// transponders carry its 1-based place in the list, never 0.
TEST_F(DbExport, WithoutServerIdsTransponderTakesThePlaceInTheList)
{
    // Both tables are recreated without id columns, so the server assigns no id after a
    // satellite's insert.
    schema.Admin().Execute(std::vector<std::string>{
        "drop table transponders;", "drop table satellites;",
        "create table satellites (name varchar(100) not null, position varchar(10) not null);",
        "create table transponders (sat_id int not null, frequency int not null, polarity varchar(1),"
        " symbolrate int, fec varchar(10), inversion varchar(10), system varchar(10), modulation varchar(10),"
        " rolloff varchar(12), pilot varchar(10));"});
    ARR_ENIG_SAT sats(3);
    for (size_t i = 0; i < sats.size(); ++i) {
        sats[i].Name = "Sat " + std::to_string(i);
        sats[i].PositionText = "0" + std::to_string(10 + i) + ".0E";
        TY_ENIG_SAT_DATA tp{};
        tp[SAT_FREQUENCY] = 11000 + static_cast<int>(i);
        // Satellite i gets i+1 identical transponders: 1, 2 and 3 in all.
        sats[i].Transponders.assign(i + 1, tp);
    }
    ExportSatellites(ds, sats, logger);
    const auto rows = Rows(schema.Admin(), "select sat_id, frequency, count(*) from transponders group by sat_id, frequency"
                                           " order by sat_id");
    // Grouped by sat_id and frequency: sat_id 1 once with 11000, sat_id 2 twice with 11001, sat_id
    // 3 three times with 11002, so the ids are the 1-based places.
    const std::vector<std::vector<std::string>> want = {{"1", "11000", "1"}, {"2", "11001", "2"}, {"3", "11002", "3"}};
    EXPECT_EQ(rows, want);
}

// Two satellites whose names differ only in letter case: each goes in as
// written, not the first one twice.
TEST_F(DbExport, NamesDifferingOnlyInCaseBothGoIn)
{
    ARR_ENIG_SAT sats(2);
    sats[0].Name = "ASTRA 1";
    sats[1].Name = "Astra 1";
    // Same position for both; this schema has no unique index, so both inserts succeed.
    sats[0].PositionText = sats[1].PositionText = "019.2E";
    ExportSatellites(ds, sats, logger);
    const auto rows = Rows(schema.Admin(), "select name, position from satellites order by id");
    // Ordered by id, both spellings come back, upper case first as inserted.
    const std::vector<std::vector<std::string>> want = {{"ASTRA 1", "019.2E"}, {"Astra 1", "019.2E"}};
    EXPECT_EQ(rows, want);
}

// Backslash before a quote, statement ends, comments, macro brackets and
// parameter marks in names: every one stored exactly, nothing cut or run.
TEST_F(DbExport, BackslashQuoteAndStatementTextInNamesGoInExactly)
{
    // After C++ unescaping most names hold a literal backslash right before a double quote; one
    // ends in a backslash and one starts with two backslashes.
    const std::vector<std::string> names = {
        "A\\\"[B]x",
        "x\\\";drop table transponders;#",
        "y\\\" -- rest",
        "z\\\" :p [WHERE] 'q'",
        "ends in backslash\\",
        "\\\\\"[B]",
    };
    ARR_ENIG_SAT sats(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        sats[i].Name = names[i];
        // Positions 010.0W to 015.0W, each different.
        sats[i].PositionText = "0" + std::to_string(10 + i) + ".0W";
        TY_ENIG_SAT_DATA tp{};
        tp[SAT_FREQUENCY] = 12000 + static_cast<int>(i);
        sats[i].Transponders = {tp};
    }
    ExportSatellites(ds, sats, logger);
    const auto rows = Rows(schema.Admin(), "select name, position from satellites order by id");
    ASSERT_EQ(rows.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(rows[i][0], names[i]);
        EXPECT_EQ(rows[i][1], sats[i].PositionText);
    }
    // One transponder for each name.
    EXPECT_EQ(Rows(schema.Admin(), "select count(*) from transponders")[0][0], std::to_string(names.size()));
}

// The same names on a session that reads backslashes as plain characters.
TEST_F(DbExport, NamesGoInExactlyWithoutBackslashEscapes)
{
    // Open sends this statement on the server's session; the export that follows runs with
    // backslashes read as plain characters, so the names come back exactly only if the quoting
    // matches the session's mode.
    ds.SetSQLText("set session sql_mode=concat(@@sql_mode, ',NO_BACKSLASH_ESCAPES')");
    ds.Open();
    ds.Close();
    const std::vector<std::string> names = {"A\\\"[B]x", "x\\\";drop table transponders;#", "y\\' -- :p"};
    ARR_ENIG_SAT sats(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        sats[i].Name = names[i];
        sats[i].PositionText = "0" + std::to_string(20 + i) + ".0E";
        // One all-zero transponder for each satellite.
        sats[i].Transponders.assign(1, TY_ENIG_SAT_DATA{});
    }
    ExportSatellites(ds, sats, logger);
    const auto rows = Rows(schema.Admin(), "select name from satellites order by id");
    ASSERT_EQ(rows.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(rows[i][0], names[i]);
    EXPECT_EQ(Rows(schema.Admin(), "select count(*) from transponders")[0][0], "3");
}

// The server ends the session between two exports: the export that meets
// the dead line fails and leaves the component disconnected (its events
// told), and the next one connects again and goes through.
TEST_F(DbExport, SessionKilledBetweenExportsConnectsAgain)
{
    ARR_ENIG_SAT sats(1);
    sats[0].Name = "Astra";
    sats[0].PositionText = "019.2E";
    TY_ENIG_SAT_DATA tp{};
    tp[SAT_FREQUENCY] = 10714;
    sats[0].Transponders = {tp};
    int disconnects = 0, connects = 0;
    // Counters for the server's connect and disconnect events.
    server.AfterDisconnect = [&](TCustomConnection*) { ++disconnects; };
    server.AfterConnect = [&](TCustomConnection*) { ++connects; };

    // The first export opens the connection: connects becomes 1.
    ExportSatellites(ds, sats, logger);
    ASSERT_TRUE(server.Connected());
    // Id of the session that the server is about to end.
    const unsigned long id = server.DriverProperties().ThreadId(server.Handle());
    schema.Admin().Execute("kill " + std::to_string(id));
    // Same wait as above, so the next export meets a dead session.
    for (int i = 0; i < 100; ++i) {
        if (Rows(schema.Admin(), "select count(*) from information_schema.processlist where id=" +
                                     std::to_string(id))[0][0] == "0")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    try {
        ExportSatellites(ds, sats, logger);
        FAIL() << "the dead session went unnoticed";
    } catch (const EMySQLError& e) {
        // 2006 and 2013 are the client's errors for a server that has gone away or a lost
        // connection.
        EXPECT_TRUE(e.ErrorNo == 2006 || e.ErrorNo == 2013) << e.what();
    }
    // The failure leaves the component disconnected, and its disconnect event runs exactly once.
    EXPECT_FALSE(server.Connected());
    EXPECT_EQ(disconnects, 1);

    // The next export connects again on its own: connects reaches 2.
    ExportSatellites(ds, sats, logger);
    EXPECT_TRUE(server.Connected());
    EXPECT_EQ(connects, 2);
    // Two rows each: the first and third exports went through, while the failed one added nothing.
    EXPECT_EQ(Rows(schema.Admin(), "select count(*) from satellites")[0][0], "2");
    EXPECT_EQ(Rows(schema.Admin(), "select count(*) from transponders")[0][0], "2");
}

TEST_F(DbExport, NoSatellitesSendsNothingAndConnectsNot)
{
    // An empty list logs nothing and never opens the connection.
    ExportSatellites(ds, {}, logger);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(server.Connected());
}

} // namespace
