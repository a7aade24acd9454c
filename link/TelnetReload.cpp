#include "link/NetworkLink.h"

#include "settings/Fields.h"
#include "settings/MessageTexts.h"

#include <algorithm>

namespace {

std::string TrimLineEnds(std::string s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && (s[start] == '\r' || s[start] == '\n'))
        ++start;
    return s.substr(start);
}

constexpr std::size_t MaxPendingText = 4096;

enum class TPrompt { None, Login, Password, Shell };

// The prompt a receiver waits at: the last line of what it sent so far, not
// yet ended, ending in "login:" or "Password:" (any case), or in "#", "$" or
// ">" for a shell (blanks after them aside). A line still on its way ("Last
// login: Mon ...") is none. A line that names the log-in and ends like a
// shell prompt is taken for the log-in prompt: a user name is harmless where
// the reload command is not.
TPrompt PromptOf(const std::string& received)
{
    const auto end = received.find_last_of("\r\n");
    std::string line = ToLowerAscii(end == std::string::npos ? received : received.substr(end + 1));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    auto endsWith = [&](const char* tail) {
        const std::size_t n = std::char_traits<char>::length(tail);
        return line.size() >= n && line.compare(line.size() - n, n, tail) == 0;
    };
    if (endsWith("login:"))
        return TPrompt::Login;
    if (endsWith("password:"))
        return TPrompt::Password;
    if (endsWith("#") || endsWith("$") || endsWith(">"))
        return line.find("login:") != std::string::npos ? TPrompt::Login : TPrompt::Shell;
    return TPrompt::None;
}

} // namespace

void TNetworkLink::TelnetCmd(const std::string& text)
{
    try {
        for (char c : text)
            IdTelnet.SendCh(c);
        IdTelnet.SendCh('\r');
    } catch (const cf::net::ENetError&) {
        // The dialogue loop sees the dropped connection and ends.
    }
}

void TNetworkLink::IdTelnetDataAvailable(const std::string& text)
{
    Log(TrimLineEnds(text));
    if (telnetState_ == 1) {
        // The command was answered: it has reached the shell.
        Timer_Telnet.Enabled = true;
        Timer_Telnet.Due = std::chrono::steady_clock::now() + std::chrono::milliseconds(Timeouts.TelnetSettle);
        telnetState_ = 2;
        return;
    }
    if (telnetState_ != 0 || telnetLogin_ == TTelnetLogin::Refused)
        return;
    // A greeting may say anything ("#" and "~" included) before the first
    // prompt, and arrive in pieces: only a prompt the receiver now waits at,
    // its last line so far, is answered.
    telnetLoneShell_ = false;
    telnetPending_ += text;
    if (telnetPending_.size() > MaxPendingText)
        telnetPending_.erase(0, telnetPending_.size() - MaxPendingText);
    const TPrompt prompt = PromptOf(telnetPending_);
    if (prompt == TPrompt::None)
        return;
    const TY_PROFILES& p = Profile();
    const TTelnetLogin step = telnetLogin_;
    if (prompt == TPrompt::Login && step == TTelnetLogin::WaitingForLogin) {
        Log(LoadRs(rs::SendingUserName));
        TelnetCmd(p.User);
        telnetLogin_ = TTelnetLogin::UserSent;
    } else if (prompt == TPrompt::Password && step != TTelnetLogin::PasswordSent) {
        Log(LoadRs(rs::SendingPassword));
        TelnetCmd(p.Password);
        telnetLogin_ = TTelnetLogin::PasswordSent;
    } else if (prompt == TPrompt::Shell && step == TTelnetLogin::WaitingForLogin) {
        // A shell before any log-in (a receiver that asks for none), or a
        // greeting line cut before its end: only a prompt that stays the
        // last thing said for a while is one.
        telnetLoneShell_ = true;
        telnetLoneShellDue_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(Timeouts.TelnetQuiet);
        return;
    } else if (prompt == TPrompt::Shell) {
        SendReloadCommand();
    } else {
        // Asked again for what was answered: the log-in was refused.
        Log(LoadRs(rs::TelnetLoginRefused));
        telnetLogin_ = TTelnetLogin::Refused;
    }
    telnetPending_.clear();
}

void TNetworkLink::SendReloadCommand()
{
    Log(LoadRs(rs::SendingReloadCommand));
    TelnetCmd("killall -9 enigma2");
    telnetState_ = 1;
    telnetLoneShell_ = false;
}

void TNetworkLink::TelnetTick()
{
    if (telnetLoneShell_ && telnetState_ == 0 && std::chrono::steady_clock::now() >= telnetLoneShellDue_) {
        telnetPending_.clear();
        SendReloadCommand();
    }
}

void TNetworkLink::IdTelnetStatus(const std::string& status) { Log(LoadRsFmt(rs::TelnetStatus, {status})); }

void TNetworkLink::Timer_TelnetTimer()
{
    Timer_Telnet.Enabled = false;
    timerFired_ = true;
    IdTelnet.Disconnect();
    telnetResult_ = telnetState_ == 2;
    Log(LoadRs(telnetResult_ ? rs::ReloadCommandSent : rs::TelnetCommandFailed));
}

bool TNetworkLink::ReloadRecTelnet()
{
    using clock = std::chrono::steady_clock;
    telnetState_ = 0;
    telnetLogin_ = TTelnetLogin::WaitingForLogin;
    telnetPending_.clear();
    telnetLoneShell_ = false;
    Timer_Telnet.Enabled = false;
    timerFired_ = false;
    telnetResult_ = false;
    IdTelnet.Disconnect();
    IdTelnet.Host = Profile().Address;
    IdTelnet.Port = TelnetPort;
    IdTelnet.ConnectTimeout = Timeouts.TelnetConnect;
    IdTelnet.WriteTimeout = Timeouts.TelnetConnect;
    IdTelnet.OnStatus = [this](const std::string& s) { IdTelnetStatus(s); };
    IdTelnet.OnDataAvailable = [this](const std::string& t) { IdTelnetDataAvailable(t); };
    try {
        IdTelnet.Connect();
    } catch (const cf::net::ENetError&) {
        Log(LoadRs(rs::TelnetConnectFailed));
        return false;
    }
    // The result is known only at the end of the dialogue: the command must
    // have been answered before the deadline, then the settle time passes.
    const auto deadline = clock::now() + std::chrono::milliseconds(Timeouts.TelnetDialogue);
    while (!timerFired_) {
        auto now = clock::now();
        auto until = Timer_Telnet.Enabled ? Timer_Telnet.Due : deadline;
        if (now >= until || !IdTelnet.Connected() || telnetLogin_ == TTelnetLogin::Refused) {
            Timer_TelnetTimer();
            break;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        IdTelnet.Poll(static_cast<int>(std::min<long long>(left, 50)));
        TelnetTick();
        ui_.ProcessMessages();
    }
    return telnetResult_;
}
