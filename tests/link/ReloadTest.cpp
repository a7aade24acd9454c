/*
 * Tests how the link reloads a receiver and gathers newly found services, against a Receiver peer
 * that serves the web interface and Telnet and records what it gets. Each test makes a link from
 * one of the peer's profiles, then calls ReloadRec, ReloadRecTelnet, GetNews or Read, or feeds
 * Telnet text straight to IdTelnetDataAvailable. It then checks three things: the web requests the
 * peer saw, in order; the link's log lines; and the link's Telnet state and timer. Profiles 2 and
 * 3 use the /web paths and go on to Telnet when the web reload fails; profile 4 uses /cgi-bin and
 * never uses Telnet.
 */
#include "LinkFixture.h"

#include <chrono>

namespace {

// The message shown on the receiver before the reload, with each blank in the caption written as
// %20 because it goes into a query string.
const std::string E2Before = "/web/message?timeout=4&type=1&text=Chanforge%20Ver.1.3.7:%20Reloading%20your%20settings%20...";
const std::string E2Reload = "/web/servicelistreload?mode=0";
const std::string E2After = "/web/message?timeout=4&type=1&text=Chanforge%20Ver.1.3.7:%20Setting%20reload%20succesfully";

// Builds a row in the form GetNews appends, so that expected lists compare field by field with
// LoadedSet.NewChannels.
TY_ENIG_NEW_CH Ch(const char* sid, int type, const char* ns, const char* tsid, const char* onid, const char* name,
                  const char* f12)
{
    TY_ENIG_NEW_CH c;
    c.Sid = sid;
    c.ServiceType = type;
    c.Namespace = ns;
    c.Tsid = tsid;
    c.Onid = onid;
    c.Name = name;
    c.Field12 = f12;
    return c;
}

} // namespace

// Adds nothing to LinkTestBase; every test uses its MakeLink, Session, LoadedSet and Logged.
class LinkReload : public LinkTestBase {};

TEST_F(LinkReload, GetNewsCollectsTheServicesOfTheNewFoundBouquets)
{
    Receiver r;
    auto link = MakeLink(r.Profile(1));
    // A row that is already there must stay first: GetNews appends to NewChannels and does not
    // replace it.
    LoadedSet.NewChannels.push_back(Ch("0001", 1, "00000000", "0001", "0001", "kept", ""));
    link->GetNews();
    // Worked out from the peer's replies: ";" -> ":", "::" -> ":", fields
    // split and padded; the type is read as the hexadecimal it is in a
    // service reference; the DVB emphasis codes C2 86 / C2 87 removed.
    std::vector<TY_ENIG_NEW_CH> expected{
        Ch("0001", 1, "00000000", "0001", "0001", "kept", ""),
        Ch("6D66", 1, "00C00000", "0437", "0001", "DAS ERSTE HD", "ARD"),
        Ch("2B66", 25, "00C00000", "03F3", "0001", "ZDF HD", "ZDF"),
        Ch("006F", 2, "00C00000", "000D", "0001", "BAYERN 3", "BR"),
    };
    EXPECT_EQ(LoadedSet.NewChannels, expected);
    // The order is fixed: both reference kinds for 12, then both for 4. EXPECT_EQ on the vector
    // fails on any reordering.
    EXPECT_EQ(r.WebRequests(), (std::vector<std::string>{"/cgi-bin/getServices?ref=1:15:fffffffc:12:0:0:0:0:0:0:",
                                                         "/cgi-bin/getServices?ref=1:31:fffffffb:12:0:0:0:0:0:0:",
                                                         "/cgi-bin/getServices?ref=1:15:fffffffc:4:0:0:0:0:0:0:",
                                                         "/cgi-bin/getServices?ref=1:31:fffffffb:4:0:0:0:0:0:0:"}));
    EXPECT_TRUE(Logged(*link, "Trying to get new channels from receiver memory, please wait for a while ..."));
}

TEST_F(LinkReload, GetNewsWithWrongPasswordAddsNothing)
{
    Receiver r(ReceiverOptions().ProfilePassword("wrong"));
    auto link = MakeLink(r.Profile(1));
    link->GetNews();
    // With the peer refusing the log-in, the list that started empty here stays empty.
    EXPECT_TRUE(LoadedSet.NewChannels.empty());
}

TEST_F(LinkReload, ReadWithReadNewMarksNewServicesAndReloadsInTheProfilesGeneration)
{
    Receiver r;
    // One-character files that only need to exist at the Enigma 1 paths that profile 1 reads.
    WriteText(r.root / "var/tuxbox/config/enigma/services", "s");
    WriteText(r.root / "var/tuxbox/config/enigma/bouquets", "b");
    Session.ReadNew = true;
    SetEnigmaVer(4); // an Enigma 2 set is still loaded
    auto link = MakeLink(r.Profile(1));
    ASSERT_TRUE(link->Read());
    EXPECT_EQ(LoadedSet.NewChannels.size(), 3u);
    EXPECT_TRUE(Logged(*link, "Reloading settings/UserBouquet from memory"));
    auto req = r.WebRequests();
    // The exact count pins the whole exchange; the reload request must be the sixth.
    ASSERT_EQ(req.size(), 8u);
    EXPECT_EQ(req[5], "/cgi-bin/reloadSettings");
}

TEST_F(LinkReload, Enigma2OverTheWebInterface)
{
    Receiver r;
    SetEnigmaVer(2); // an Enigma 1 set is loaded: the profile decides, not the set
    auto link = MakeLink(r.Profile(3));
    EXPECT_TRUE(link->ReloadRec());
    // Three requests in order: the message before, servicelistreload with mode 0, and the message
    // after.
    EXPECT_EQ(r.WebRequests(), (std::vector<std::string>{E2Before, E2Reload, E2After}));
    EXPECT_TRUE(Logged(*link, "Reloading settings, please wait for a while ..."));
}

TEST_F(LinkReload, VersionTextBlanksAreEscaped)
{
    Receiver r;
    // The blank inside the version is escaped like the caption's own blanks, so "Ver 1.3.7"
    // becomes Ver%201.3.7.
    Session.VersionText = "Ver 1.3.7";
    auto link = MakeLink(r.Profile(2));
    EXPECT_TRUE(link->ReloadRec());
    EXPECT_EQ(r.WebRequests().front(),
              "/web/message?timeout=4&type=1&text=Chanforge%20Ver%201.3.7:%20Reloading%20your%20settings%20...");
}

TEST_F(LinkReload, Enigma1ChainStopsAtTheFirstRefusedReload)
{
    // refuse names the step the peer refuses, and an empty name refuses none. result is what
    // ReloadRec must return; requests is the exact list the peer must see.
    struct Case {
        const char* refuse;
        bool result;
        std::vector<std::string> requests;
    };
    const std::string before = "/cgi-bin/xmessage?timeout=4&caption=Chanforge%20Ver.1.3.7&body=Reloading%20your%20settings%20...";
    const std::string after = "/cgi-bin/xmessage?timeout=4&caption=Chanforge%20Ver.1.3.7&body=Setting%20reload%20succesfully";
    for (const auto& c : {
             Case{"", true, {before, "/cgi-bin/reloadSettings", "/cgi-bin/reloadUserBouquets", after}},
             Case{"reload", false, {before, "/cgi-bin/reloadSettings"}},
             Case{"reload-bouquets", false, {before, "/cgi-bin/reloadSettings", "/cgi-bin/reloadUserBouquets"}},
             // An unconfirmed message before gets no reload request; the
             // result is what the last reply said.
             Case{"message-before", false, {before}},
             Case{"message-after", false, {before, "/cgi-bin/reloadSettings", "/cgi-bin/reloadUserBouquets", after}},
         }) {
        SCOPED_TRACE(c.refuse);
        Receiver r(ReceiverOptions().Web({"--refuse", c.refuse}));
        auto link = MakeLink(r.Profile(4));
        EXPECT_EQ(link->ReloadRec(), c.result);
        EXPECT_EQ(r.WebRequests(), c.requests);
        // One log line and no more: the Enigma 1 profile never opens Telnet, even when the web
        // chain fails.
        EXPECT_TRUE(link->LogLines().size() == 1); // no Telnet for Enigma 1
    }
}

TEST_F(LinkReload, Enigma2UnconfirmedMessageGetsNoReloadRequestAndGoesOnToTelnet)
{
    struct Case {
        const char* refuse;
        std::vector<std::string> requests;
    };
    // With message-after refused, all three web requests went out, yet the reload is still treated
    // as failed and Telnet is used.
    for (const auto& c : {Case{"message-before", {E2Before}}, Case{"message-after", {E2Before, E2Reload, E2After}}}) {
        SCOPED_TRACE(c.refuse);
        Receiver r(ReceiverOptions().Web({"--refuse", c.refuse}).Telnet());
        // Tests that reach the Telnet peer also pass the receiver to MakeLink.
        auto link = MakeLink(r.Profile(3), &r);
        EXPECT_TRUE(link->ReloadRec()); // the Telnet reload went through
        EXPECT_EQ(r.WebRequests(), c.requests);
        EXPECT_TRUE(Logged(*link, "Sending reload command"));
        EXPECT_TRUE(Logged(*link, "Reload command sent"));
    }
}

TEST_F(LinkReload, Enigma2FallsBackToTelnet)
{
    Receiver r(ReceiverOptions().Web({"--refuse", "reload"}).Telnet());
    auto link = MakeLink(r.Profile(3), &r);
    EXPECT_TRUE(link->ReloadRec());
    // No closing message is sent once the reload request is refused.
    EXPECT_EQ(r.WebRequests(), (std::vector<std::string>{E2Before, E2Reload}));
    for (const char* line : {"Telnet : Connected.", "Sending username ", "Sending password", "Sending reload command",
                             "Reload command sent", "Telnet : Disconnected."})
        EXPECT_TRUE(Logged(*link, line)) << line;
    EXPECT_FALSE(link->IdTelnet.Connected());
    // The peer saw the log-in and the command.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    std::vector<std::string> seen;
    while (std::chrono::steady_clock::now() < deadline) {
        seen = r.TelnetLines();
        if (std::find(seen.begin(), seen.end(), "CMD killall -9 enigma2") != seen.end())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), "USER root"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "PASS secret"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "CMD killall -9 enigma2"), seen.end());
}

TEST_F(LinkReload, HttpRefusedAndSilentTelnetPeerFailsWithinTheDeadline)
{
    // The wrong profile password makes the web interface refuse, so Telnet is tried against a peer
    // that never answers.
    Receiver r(ReceiverOptions().Telnet("silent").ProfilePassword("wrong"));
    auto link = MakeLink(r.Profile(3), &r);
    link->Timeouts.TelnetDialogue = 500;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(link->ReloadRec());
    // The half-second dialogue limit has to bound the whole call; 5 seconds leaves room for the
    // HTTP attempt.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
    EXPECT_TRUE(Logged(*link, "Telnet : Connected."));
    EXPECT_TRUE(Logged(*link, "Error sending telnet command"));
    EXPECT_FALSE(link->IdTelnet.Connected());
}

TEST_F(LinkReload, TelnetRefusedConnection)
{
    Receiver r(ReceiverOptions().Web({"--refuse", "reload"}));
    auto link = MakeLink(r.Profile(2));
    RefusedPort refused;
    // RefusedPort gives a port where no one accepts, so the connect itself fails after the web
    // reload is refused.
    link->TelnetPort = refused.port();
    EXPECT_FALSE(link->ReloadRec());
    EXPECT_TRUE(Logged(*link, "Connect error in telnet session "));
}

TEST_F(LinkReload, WebInterfaceThatNeverAnswersIsBounded)
{
    Receiver r(ReceiverOptions().Web({"--silent"}));
    auto link = MakeLink(r.Profile(1));
    // A 300 ms read limit bounds the wait for a peer that takes requests but never replies.
    link->Timeouts.HttpRead = 300;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(link->ReloadRec());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
    EXPECT_EQ(r.WebRequests().size(), 1u); // nobody there: no reload request waits again
}

TEST_F(LinkReload, TelnetDialogueSteps)
{
    Receiver r;
    auto link = MakeLink(r.Profile(3));
    // Not connected: the answers go nowhere, the steps are what matters.
    link->IdTelnetDataAvailable("receiver login: #");
    EXPECT_EQ(link->TelnetState(), 0); // the user name only
    EXPECT_TRUE(Logged(*link, "Sending username "));
    EXPECT_FALSE(Logged(*link, "Sending reload command"));
    link->IdTelnetDataAvailable("Password: ");
    EXPECT_TRUE(Logged(*link, "Sending password"));
    link->IdTelnetDataAvailable("\r\nroot@receiver:~# ");
    // Once the shell prompt comes, the state is 1 and the timer is not running yet.
    EXPECT_EQ(link->TelnetState(), 1);
    EXPECT_FALSE(link->TelnetTimerRunning());
    link->IdTelnetDataAvailable("killall -9 enigma2\r\n");
    // The echoed command moves the state to 2 and starts the timer. A later prompt leaves it at 2,
    // and only the timer's firing logs the reload as sent.
    EXPECT_EQ(link->TelnetState(), 2);
    EXPECT_TRUE(link->TelnetTimerRunning());
    link->IdTelnetDataAvailable("root@receiver:~# ");
    EXPECT_EQ(link->TelnetState(), 2);
    link->Timer_TelnetTimer();
    EXPECT_FALSE(link->TelnetTimerRunning());
    EXPECT_EQ(link->LogLines().back(), "Reload command sent");
}

namespace {

// The dialogue lines of the Telnet peer's log, once `count` of them came.
std::vector<std::string> TelnetDialogue(const Receiver& r, std::size_t count)
{
    // Collects the peer's USER, PASS and CMD lines, polling every 20 ms until count have come or 3
    // seconds pass. On the deadline it returns what there is.
    std::vector<std::string> said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        said.clear();
        // rfind with position 0 matches only at the start, so this keeps the lines that begin with
        // each prefix.
        for (const auto& l : r.TelnetLines())
            if (l.rfind("USER ", 0) == 0 || l.rfind("PASS ", 0) == 0 || l.rfind("CMD ", 0) == 0)
                said.push_back(l);
        if (said.size() >= count || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Anything said after them would have come by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Reads afresh after the pause, so a line sent beyond the expected ones makes the caller's
    // comparison fail.
    said.clear();
    for (const auto& l : r.TelnetLines())
        if (l.rfind("USER ", 0) == 0 || l.rfind("PASS ", 0) == 0 || l.rfind("CMD ", 0) == 0)
            said.push_back(l);
    return said;
}

} // namespace

// Receivers greet before they ask for the log-in, and a greeting may hold
// "#" (a frame of them, a shell-like line); each prompt is answered only when
// the receiver waits at it, and the reload counts as done only when the
// command went to the shell.
TEST_F(LinkReload, TelnetAnswersEachPromptOnlyOnceItHasCome)
{
    struct Case {
        const char* what;
        std::vector<std::string> peer;
        const char* profilePassword;
        bool reloaded;
        std::vector<std::string> said; // what the receiver got, in order
    };
    const std::vector<std::string> loggedIn{"USER root", "PASS secret", "CMD killall -9 enigma2"};
    const std::vector<Case> cases{
        {"greeting framed in #", {"--banner", "##########\\n# Welcome to your receiver #\\n##########\\n"}, "secret",
         true, loggedIn},
        {"greeting ending in # without a line end", {"--banner", "OpenPLi receiver #"}, "secret", true, loggedIn},
        {"no password asked", {"--no-password"}, "secret", true, {"USER root", "CMD killall -9 enigma2"}},
        {"no log-in asked", {"--no-login", "--banner", "# Welcome #\\n"}, "secret", true, {"CMD killall -9 enigma2"}},
        {"password refused", {"--banner", "# Welcome #\\n"}, "wrong", false, {"USER root", "PASS wrong"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Receiver r(ReceiverOptions().Telnet("shell", c.peer).ProfilePassword(c.profilePassword));
        auto link = MakeLink(r.Profile(3), &r);
        // Half a second of quiet here, not the 60 seconds used below, so the cases that end at a
        // lone prompt finish well inside the 2-second bound.
        link->Timeouts.TelnetQuiet = 500;
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(link->ReloadRecTelnet(), c.reloaded);
        // A refused log-in ends the dialogue at once, not at its deadline.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2000));
        EXPECT_EQ(TelnetDialogue(r, c.said.size()), c.said);
        EXPECT_EQ(link->LogLines().back(), c.reloaded ? "Reload command sent" : "Error sending telnet command");
        // Every failing case here is a refused log-in, so the refusal line is logged exactly when
        // no reload happened.
        EXPECT_EQ(Logged(*link, "The receiver refused the Telnet log-in: check username and password"), !c.reloaded);
        EXPECT_FALSE(link->IdTelnet.Connected());
    }
}

TEST_F(LinkReload, TelnetStepsWaitForEachPrompt)
{
    struct Case {
        const char* what;
        std::vector<std::string> received; // in the pieces they arrive
        std::vector<std::string> answers;  // the steps logged, in order
        // The value TelnetState must hold after the last piece: 1 once the command went to the
        // shell, 0 while still logging in or after a refusal.
        std::int32_t state;
    };
    const std::string user = "Sending username ", password = "Sending password", command = "Sending reload command";
    const std::vector<Case> cases{
        {"greeting then login", {"#####\r\n# OpenPLi #\r\n", "receiver login: "}, {user}, 0},
        {"prompt in pieces", {"\r\nreceiver lo", "gin: "}, {user}, 0},
        {"greeting cut before its end",
         {"Welcome #", " to your receiver\r\nreceiver login: ", "root\r\nPassword: ", "\r\n",
          "Last login: Mon Jan 1 from 1.2.3.4\r\nroot@box:~# "},
         {user, password, command}, 1},
        {"login and # in one line", {"receiver login: #"}, {user}, 0},
        {"a line naming the last log-in, cut at its end",
         {"login: ", "Password: ", "\r\nLast login: Mon Jan 1 from 1.2.3.4", "\r\nroot@box:~# "},
         {user, password, command}, 1},
        {"asked for the user name again", {"receiver login: ", "\r\nLogin incorrect\r\nreceiver login: "},
         {user, "The receiver refused the Telnet log-in: check username and password"}, 0},
        {"asked for the password again", {"login: ", "Password: ", "\r\nPassword: "},
         {user, password, "The receiver refused the Telnet log-in: check username and password"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With no peer, the profile is filled in by hand; type 3 gives the Enigma 2 dialogue.
        TY_PROFILES p; // not connected: the answers go nowhere, the steps are what matters
        p.Type = 3;
        p.User = "root";
        p.Password = "secret";
        auto link = MakeLink(p);
        link->Timeouts.TelnetQuiet = 60000; // a lone shell prompt is not taken here
        for (const auto& piece : c.received) {
            link->IdTelnetDataAvailable(piece);
            // TelnetTick runs after each piece, as a timer would, so a step taken on a partial
            // prompt such as "receiver lo" would show up in the answers.
            link->TelnetTick();
        }
        std::vector<std::string> answers;
        // Keeps only the step lines and refusal lines, so other log lines do not disturb the
        // comparison with answers.
        for (const auto& l : link->LogLines())
            if (l == user || l == password || l == command || l.rfind("The receiver refused", 0) == 0)
                answers.push_back(l);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(link->TelnetState(), c.state);
    }
}
