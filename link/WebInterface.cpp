/*
 * Talks to the receiver's web interface with plain HTTP GET requests built from the current
 * profile's address, port, user and password. HttpGet returns either the reply body or the error
 * text and reports through `ok` and `answered` which one it was. The reload runs a fixed chain of
 * requests, one chain for each receiver kind, and stops at the first request whose reply lacks
 * that kind's success marker. On the kind that ReloadRec treats as Enigma2, a failed chain falls
 * back to the telnet reload. GetNews walks two bouquet lists and appends each parsed new-service
 * line to LoadedSet.NewChannels.
 */
#include "link/NetworkLink.h"

#include "link/FilePlan.h"
#include "link/NewServices.h"
#include "link/ReplaceAll.h"
#include "link/UrlText.h"
#include "settings/MessageTexts.h"
#include "settings/Unit_lib.h"

namespace {

// A reply counts as confirmed only when it contains the marker for its receiver kind, anywhere in
// the body.
const char* const E2Ok = "<e2state>True</e2state>";
const char* const E1Ok = "+ok";

// Splits on '\n' and drops one trailing '\r' from each line; "a\r\nb\n" gives {"a","b"}, an empty
// text gives no lines, and blank lines inside the text are kept as empty strings.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = nl == std::string::npos ? text.size() : nl + 1;
    }
    return lines;
}

bool Contains(const std::string& text, const char* what)
{
    return text.find(what) != std::string::npos;
}

} // namespace

std::string TNetworkLink::BaseUrl() const
{
    const TY_PROFILES& p = Profile();
    return "http://" + p.Address + ":" + std::to_string(p.HttpPort);
}

std::string TNetworkLink::HttpGet(const std::string& pathAndQuery, bool& ok, bool& answered)
{
    const TY_PROFILES& p = Profile();
    // The credentials and timeouts are set again on every call, so a profile changed between
    // requests is used on the next one.
    IdHTTP.BasicAuthentication = true;
    IdHTTP.Username = p.User;
    IdHTTP.Password = p.Password;
    IdHTTP.ConnectTimeout = Timeouts.HttpConnect;
    IdHTTP.ReadTimeout = Timeouts.HttpRead;
    try {
        std::string body = IdHTTP.Get(BaseUrl() + pathAndQuery);
        // `answered` tells a reply with an HTTP error code apart from no reply at all
        // (ResponseCode 0); in both cases the body returned is the error text, so callers must
        // check `ok` before reading it.
        ok = answered = true;
        return body;
    } catch (const cf::net::EIdHTTPError& e) {
        ok = false;
        answered = e.ResponseCode != 0;
        return e.what();
    }
}

void TNetworkLink::ReadNewServices(const std::string& bouquetListPath)
{
    bool ok = false, answered = false;
    std::string list = HttpGet(bouquetListPath, ok, answered);
    if (!ok)
        return;
    for (const auto& line : Lines(list)) {
        // Only lines containing that reference text are followed; every other line of the list is
        // skipped.
        if (line.find("1:31:fffffffb") == std::string::npos)
            continue;
        // The reference is the text before the first ';', or the whole line when it has none.
        std::string ref = line.substr(0, line.find(';'));
        std::string reply = HttpGet("/cgi-bin/getServices?ref=" + EscapeQueryValue(ref), ok, answered);
        // A failed request lists no services (its error text is no service).
        if (!ok)
            continue;
        for (const auto& svc : Lines(reply)) {
            TY_ENIG_NEW_CH ch;
            // Lines that do not parse are dropped without a message.
            if (ParseNewServiceLine(svc, ch))
                LoadedSet.NewChannels.push_back(std::move(ch));
        }
    }
}

void TNetworkLink::GetNews()
{
    // The busy state lasts until the function returns, covering both lists.
    Busy busy(ui_);
    Log(LoadRs(rs::GettingNewChannels));
    // NewChannels is not cleared here: services from both lists add to whatever the set already
    // holds.
    ReadNewServices("/cgi-bin/getServices?ref=1:15:fffffffc:12:0:0:0:0:0:0:");
    ReadNewServices("/cgi-bin/getServices?ref=1:15:fffffffc:4:0:0:0:0:0:0:");
}

// Each request goes only when the receiver confirmed the one before; the
// result is what the last reply received said. A receiver that does not
// confirm the message before the reload gets no reload request over HTTP.
bool TNetworkLink::ReloadEnigma2()
{
    // Only spaces are escaped, turning "2 beta" into "2%20beta" inside the query.
    const std::string v = ReplaceAll(Session.VersionText, " ", "%20");
    const std::string chain[] = {
        "/web/message?timeout=4&type=1&text=Chanforge%20" + v + ":%20Reloading%20your%20settings%20...",
        "/web/servicelistreload?mode=0",
        "/web/message?timeout=4&type=1&text=Chanforge%20" + v + ":%20Setting%20reload%20succesfully",
    };
    for (const auto& request : chain) {
        bool ok = false, answered = false;
        const std::string reply = HttpGet(request, ok, answered);
        // A failure stops the chain, so the requests after it are never sent.
        if (!ok || !Contains(reply, E2Ok))
            return false;
    }
    return true;
}

bool TNetworkLink::ReloadEnigma1()
{
    const std::string v = ReplaceAll(Session.VersionText, " ", "%20");
    const std::string chain[] = {
        "/cgi-bin/xmessage?timeout=4&caption=Chanforge%20" + v + "&body=Reloading%20your%20settings%20...",
        "/cgi-bin/reloadSettings",
        "/cgi-bin/reloadUserBouquets",
        "/cgi-bin/xmessage?timeout=4&caption=Chanforge%20" + v + "&body=Setting%20reload%20succesfully",
    };
    for (const auto& request : chain) {
        bool ok = false, answered = false;
        const std::string reply = HttpGet(request, ok, answered);
        if (!ok || !Contains(reply, E1Ok))
            return false;
    }
    return true;
}

bool TNetworkLink::ReloadRec()
{
    Busy busy(ui_);
    Log(LoadRs(rs::ReloadingSettings));
    // The receiver we talk to decides the requests, not the set in memory.
    bool enigma2 = IsEnigma2ProfileType(Profile().Type);
    bool result = enigma2 ? ReloadEnigma2() : ReloadEnigma1();
    // The telnet fallback runs only for Enigma2 profiles and only after the HTTP chain failed;
    // Enigma1 has no second way.
    if (enigma2 && !result)
        result = ReloadRecTelnet();
    return result;
}
