/*
 * Runs a telnet session over a TcpSocket. Connect opens a fresh socket with a new parser, Send
 * doubles byte 255, and Poll reads once, feeds the bytes to the parser, sends back its answers and
 * passes text to OnDataAvailable. A socket error or an empty read disconnects; Poll returns false
 * then, while Send rethrows.
 */
#include "platform/net/TelnetClient.h"

namespace cf::net {

namespace {
// Telnet's escape byte: one in the text to send goes out doubled.
constexpr unsigned char EscapeByte = 255;
} // namespace

void TIdTelnet::Status(const std::string& text)
{
    if (OnStatus)
        OnStatus(text);
}

void TIdTelnet::Connect()
{
    // Closing first means a repeated Connect drops the old link; the new parser starts with no
    // state left from it.
    Disconnect();
    parser_ = TTelnetParser(TerminalType);
    Status("Connecting to " + Host + ".");
    socket_ = TcpSocket::Connect(Host, Port, ConnectTimeout);
    Status("Connected.");
}

void TIdTelnet::Disconnect()
{
    if (!socket_.IsOpen())
        return;
    Status("Disconnecting.");
    socket_.Close();
    Status("Disconnected.");
}

void TIdTelnet::Send(const std::string& text)
{
    if (!socket_.IsOpen())
        throw ENetError("Not connected.");
    // A data byte 255 must be doubled so it is not read as a command.
    std::string wire;
    // Example: "a\xFF" goes out as "a\xFF\xFF", three bytes.
    for (char c : text) {
        wire += c;
        if (static_cast<unsigned char>(c) == EscapeByte)
            wire += c;
    }
    try {
        socket_.SendAll(wire, WriteTimeout);
    } catch (const ENetError&) {
        Disconnect();
        throw;
    }
}

void TIdTelnet::SendCh(char c)
{
    Send(std::string(1, c));
}

bool TIdTelnet::Poll(int timeoutMs)
{
    if (!socket_.IsOpen())
        return false;
    if (!socket_.WaitReadable(timeoutMs))
        return false;
    unsigned char buf[4096];
    std::size_t n = 0;
    try {
        n = socket_.Receive(buf, sizeof buf, 0);
    } catch (const ENetError&) {
        Disconnect();
        return false;
    }
    // Zero bytes after the wait reported readable means the peer closed the connection.
    if (n == 0) {
        Disconnect();
        return false;
    }
    std::string text, answers;
    parser_.Feed(buf, n, text, answers);
    if (!answers.empty()) {
        try {
            socket_.SendAll(answers, WriteTimeout);
        } catch (const ENetError&) {
            Disconnect();
            return false;
        }
    }
    if (!text.empty() && OnDataAvailable)
        OnDataAvailable(text);
    return true;
}

} // namespace cf::net
