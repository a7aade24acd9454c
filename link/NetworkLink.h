#pragma once

#include "link/NetworkHost.h"
#include "link/ReceiverLock.h"
#include "platform/net/FtpClient.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TelnetClient.h"
#include "settings/Model.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The receiver link: reads a receiver's settings files into the transfer
// folder, sends the set back, asks the web interface for the services the
// receiver found by itself, and makes the receiver reload its settings over
// HTTP or, for Enigma 2, over Telnet. It runs on the caller's thread; every
// network wait is bounded by the time-outs below.
class TNetworkLink {
public:
    struct TTimeouts {
        int FtpConnect = 5000;   // ms
        int FtpRead = 5000;      // ms
        int HttpConnect = 5000;  // ms
        int HttpRead = 5000;     // ms
        int TelnetConnect = 5000; // ms
        // After the reload command was answered the connection stays open
        // this long so the command takes effect before we hang up.
        int TelnetSettle = 5000; // ms
        // The whole Telnet dialogue up to the answer to the reload command.
        int TelnetDialogue = 20000; // ms
        // A shell prompt that comes before any log-in prompt is taken for
        // one when nothing follows it for this long.
        int TelnetQuiet = 1000; // ms
    };

    TNetworkLink(TNetworkHost& host, TNetworkUi& ui);
    // A transfer folder still there (a read never loaded) goes with the link.
    ~TNetworkLink();
    TNetworkLink(const TNetworkLink&) = delete;
    TNetworkLink& operator=(const TNetworkLink&) = delete;

    TTimeouts Timeouts;
    // How long a send waits for another one on the same receiver, and when
    // it takes a lock over that a dead send left.
    TLockTimes LockTimes;
    int TelnetPort = 23;

    // Index into Profiles of the profile chosen in the dialog (-1: none,
    // SelectedProfile is then taken).
    std::int32_t ProfileIndex = -1;
    // "Reload settings" after a successful write.
    bool ReloadAfterWrite = true;

    // Every line added to the log; the dialog shows them.
    std::function<void(const std::string&)> OnLog;
    const std::vector<std::string>& LogLines() const { return log_; }
    std::string LogText() const;
    void ClearLog() { log_.clear(); }

    // The clients, reachable for the compare dialog's single download.
    cf::net::TIdFTP FTP;
    cf::net::TIdHTTP IdHTTP;
    cf::net::TIdTelnet IdTelnet;

    // Where transfer folders are made: empty for the user's temporary space.
    std::string TransferSpace;
    // The transfer folder: made new in TransferSpace for each transfer and
    // removed after it. After a successful Read it holds the receiver's files
    // until the main window has loaded them (OpenTransferFolder).
    std::string TempDir;

    // Sets up the FTP client from the chosen profile, connects and logs in.
    bool Connect2Rec();
    // Downloads the profile's files into TempDir, once what an earlier, cut
    // send left on the receiver is settled (as a Write settles it). True
    // when the folder holds the receiver's set whole (the dialog then closes
    // with OK): every file of it the receiver has arrived, at the size the
    // receiver gives. Else the user is told why (a receiver another program
    // is sending to, or one that cannot be settled, is not read), and the
    // set in memory stays as it was.
    bool Read();
    // Saves the set into TempDir in the profile's format and uploads it.
    // True when every file arrived (and the reload, if asked, succeeded).
    bool Write();

    // Appends the receiver's running services (Enigma 1 web interface) to
    // NewChannels.
    void GetNews();
    // Asks the receiver to reload; for Enigma 2 falls back to Telnet.
    bool ReloadRec();
    // Logs in over Telnet and restarts the receiver's user interface. True
    // only when the reload command was sent and answered.
    bool ReloadRecTelnet();

    // The Telnet dialogue, one step per received text, and its timer. Public
    // so the dialogue can be driven without a peer.
    void IdTelnetDataAvailable(const std::string& text);
    void IdTelnetStatus(const std::string& status);
    void Timer_TelnetTimer();
    // Serves the dialogue's waits between received texts: a shell prompt
    // that came without a log-in is answered once it has stayed quiet.
    void TelnetTick();
    void TelnetCmd(const std::string& text);
    std::int32_t TelnetState() const { return telnetState_; }
    bool TelnetTimerRunning() const { return Timer_Telnet.Enabled; }

    // The timer that ends the dialogue a while after the reload command was
    // answered; the dialogue loop fires it when it is due.
    struct TTelnetTimer {
        bool Enabled = false;
        std::chrono::steady_clock::time_point Due;
    };
    TTelnetTimer Timer_Telnet;

    // The profile the operations use.
    const TY_PROFILES& Profile() const;

    void Log(const std::string& line);

private:
    // The hourglass for the length of one operation (operations nest).
    struct Busy {
        explicit Busy(TNetworkUi& ui) : ui_(ui) { ui_.SetBusy(true); }
        ~Busy() { ui_.SetBusy(false); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        TNetworkUi& ui_;
    };
    std::string BaseUrl() const;
    // GET with the profile's credentials; an error's message becomes the
    // reply and `ok` false.
    std::string HttpGet(const std::string& pathAndQuery, bool& ok, bool& answered);
    bool ReloadEnigma2();
    bool ReloadEnigma1();
    void ReadNewServices(const std::string& bouquetListPath);
    // Makes TempDir new for this transfer; tells the user when it cannot.
    bool NewTransferFolder();
    // Connects and logs in again after the receiver dropped the connection.
    bool Reconnect();

    TNetworkHost& host_;
    TNetworkUi& ui_;
    std::vector<std::string> log_;
    // Why the last Connect2Rec failed, as the log has it.
    std::string connectError_;
    // Sends of this link that ended holding the receiver's lock (the
    // connection was gone): the next send takes their lock over at once.
    std::set<std::string> sendsLeft_;

    std::int32_t telnetState_ = 0;
    bool timerFired_ = false;
    bool telnetResult_ = false;
    // The log-in before the shell prompt: each prompt is answered once it
    // has come, in its order.
    enum class TTelnetLogin { WaitingForLogin, UserSent, PasswordSent, Refused };
    TTelnetLogin telnetLogin_ = TTelnetLogin::WaitingForLogin;
    // What came since the last answer: a prompt is its last, unfinished line.
    std::string telnetPending_;
    bool telnetLoneShell_ = false;
    std::chrono::steady_clock::time_point telnetLoneShellDue_;
    void SendReloadCommand();
};
