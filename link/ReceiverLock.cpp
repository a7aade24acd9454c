/*
 * Keeps one send at a time on a receiver over FTP by making a lock folder beside its settings,
 * putting an owner mark and a text journal into it, and rewriting that journal as a heartbeat.
 * Take loops making the folder; when the folder is already there, it watches the other send's
 * journal and waits while the journal changes. It takes the folder over by rename once the journal
 * stalls or belongs to one of this program's own cut sends. Record, StillOurs and Release then
 * work on the lock Take got, and each checks the owner mark first. Journal, mark and downloaded
 * copies pass through local scratch files named from one prefix.
 */
#include "link/ReceiverLock.h"

#include "link/FilePlan.h"
#include "link/RemoteFile.h"
#include "settings/MessageTexts.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace {

constexpr const char* JournalHeading = "Chanforge send";

using Clock = std::chrono::steady_clock;

// Milliseconds on the steady clock since t, so the stale and wait limits do not move when the wall
// clock is changed.
long long MsSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

bool WriteLocal(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty text, which Parse then reads as no journal.
std::string ReadLocal(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

std::string TSendJournal::Text() const
{
    std::string t = std::string(JournalHeading) + "\n";
    t += "id " + Id + "\n";
    t += "holder " + Holder + "\n";
    t += "beat " + std::to_string(Beat) + "\n";
    t += "phase " + Phase + "\n";
    for (const auto& f : Files)
        t += "file " + f + "\n";
    for (const auto& f : Created)
        t += "new " + f + "\n";
    return t;
}

TSendJournal TSendJournal::Parse(const std::string& text)
{
    TSendJournal j;
    std::istringstream in(text);
    std::string line;
    // Text that does not start with the heading, an empty download included, yields a journal with
    // an empty Id.
    if (!std::getline(in, line) || line != JournalHeading)
        return j;
    while (std::getline(in, line)) {
        // The key is the text before the first blank and the value is the rest; a line without a
        // blank gets an empty value, and unknown keys are skipped.
        const auto blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (key == "id")
            j.Id = value;
        else if (key == "holder")
            j.Holder = value;
        else if (key == "beat")
            j.Beat = std::atol(value.c_str());
        else if (key == "phase")
            j.Phase = value;
        else if (key == "file" && !value.empty())
            j.Files.push_back(value);
        else if (key == "new" && !value.empty())
            j.Created.push_back(value);
    }
    // An id is part of names on the receiver: only a plain one is taken.
    for (char c : j.Id)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return {};
    return j;
}

// Seeds from two random_device draws and the steady clock, prints 64 bits as 16 hex digits and
// keeps the first 10, so every id is lowercase hex and passes Parse's alphanumeric check.
std::string NewSendId()
{
    std::random_device rd;
    std::mt19937_64 gen((static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^
                        static_cast<std::uint64_t>(Clock::now().time_since_epoch().count()));
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(gen()));
    return std::string(buf, 10);
}

std::string ThisSender()
{
    char host[256] = {};
    // The buffer is zero-filled and gethostname gets one byte less, so a cut name stays
    // terminated; an error or an empty name gives a fixed text instead.
    if (gethostname(host, sizeof host - 1) != 0 || !host[0])
        std::snprintf(host, sizeof host, "this computer");
    return std::string(host) + ", process " + std::to_string(::getpid());
}

TReceiverLock::TReceiverLock(cf::net::TIdFTP& ftp, std::string settingsFolder, std::string localScratch,
                             std::function<void(const std::string&)> log, std::function<void()> serve,
                             std::function<bool()> reconnect, TLockTimes times)
    : ftp_(ftp), folder_(PathIn(settingsFolder)), scratch_(std::move(localScratch)), log_(std::move(log)),
      serve_(std::move(serve)), reconnect_(std::move(reconnect)), times_(times)
{
}

std::string TReceiverLock::PathIn(const std::string& settingsFolder)
{
    return settingsFolder + "/.chanforge-lock";
}

bool TReceiverLock::EnsureConnected()
{
    return ftp_.Connected() || (reconnect_ && reconnect_());
}

// Sleeps in steps of at most 20 ms and calls serve between them, so Wait(1000) serves the UI about
// 50 times rather than blocking it.
void TReceiverLock::Wait(int ms)
{
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
        if (serve_)
            serve_();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 20)));
    }
}

// A successful MakeDir means the lock is taken. A refusal while still connected is ambiguous and
// is settled by the probe below. A broken connection is Lost.
TReceiverLock::TMake TReceiverLock::Make()
{
    try {
        ftp_.MakeDir(folder_);
        return TMake::Made;
    } catch (const cf::net::EFtpReplyError&) {
        if (!ftp_.Connected())
            return TMake::Lost;
    } catch (const cf::net::ENetError&) {
        return TMake::Lost;
    }
    // Refused: the folder is there, or no folder may be made here at all.
    // A folder of a name nobody uses tells which (once).
    if (foldersMade_)
        return TMake::There;
    // The probe name carries this send's id, so sends probing at the same time cannot refuse each
    // other. After one probe succeeds, foldersMade_ makes later refusals count as There without
    // probing again.
    const std::string probe = folder_ + ".probe-" + journal_.Id;
    try {
        ftp_.MakeDir(probe);
    } catch (const cf::net::EFtpReplyError& e) {
        if (!ftp_.Connected())
            return TMake::Lost;
        log_(LoadRsFmt(rs::NoLockOnReceiver, {e.what()}));
        return TMake::Refused;
    } catch (const cf::net::ENetError&) {
        return TMake::Lost;
    }
    foldersMade_ = true;
    try {
        ftp_.RemoveDir(probe);
    } catch (const cf::net::ENetError& e) {
        log_(LoadRsFmt(rs::UnfinishedNotRemoved, {BaseName(probe), e.what()}));
    }
    return TMake::There;
}

bool TReceiverLock::WriteOwn()
{
    // The mark is an empty file; StillOurs only checks whether owner-<id> exists.
    const std::string mark = scratch_ + "mark";
    WriteLocal(mark, "");
    try {
        ftp_.Put(mark, folder_ + "/owner-" + journal_.Id);
    } catch (const cf::net::ENetError& e) {
        log_(LoadRsFmt(rs::NoLockOnReceiver, {e.what()}));
        // The folder would only make other sends wait (one left is taken
        // over as stale).
        if (EnsureConnected())
            RemoveFolder(folder_, journal_);
        return false;
    }
    // held_ is set before Record, which writes nothing without it; the forced first beat puts the
    // journal in place at once.
    held_ = true;
    Record(journal_.Phase, true);
    return true;
}

bool TReceiverLock::ReadJournal(const std::string& path, std::string& text, bool& lost)
{
    text.clear();
    lost = false;
    // The download goes to a local copy that is removed after reading. lost is set only when the
    // connection is gone, so a missing journal on a live connection just returns false with an
    // empty text.
    const std::string local = scratch_ + "seen";
    try {
        ftp_.Get(path, local);
    } catch (const cf::net::EFtpReplyError&) {
        lost = !ftp_.Connected();
        return false;
    } catch (const cf::net::ENetError&) {
        lost = true;
        return false;
    }
    text = ReadLocal(local);
    std::error_code ec;
    std::filesystem::remove(local, ec);
    return true;
}

bool TReceiverLock::RemoveFolder(const std::string& folder, const TSendJournal& j)
{
    // Whatever is inside is the dead send's: its journal, its mark (a send
    // that died early has neither) and whatever a listing shows.
    std::vector<std::string> names{"journal", "owner-" + j.Id};
    try {
        ftp_.List(folder, names);
    } catch (const cf::net::ENetError&) {
    }
    for (const auto& n : names)
        try {
            if (IsSafeFileName(ListedName(n)))
                ftp_.Delete(folder + "/" + ListedName(n));
        } catch (const cf::net::ENetError&) {
        }
    try {
        ftp_.RemoveDir(folder);
        return true;
    } catch (const cf::net::ENetError&) {
        // A lock some program made as a plain file goes as a file.
        return RemoveOrLog(ftp_, folder, log_);
    }
}

bool TReceiverLock::TakeOver(const TSendJournal& seen)
{
    // Only one taker can win the rename. The target carries this send's id, so two takers never
    // aim at the same name.
    const std::string stale = folder_ + ".stale-" + journal_.Id;
    try {
        ftp_.Rename(folder_, stale);
    } catch (const cf::net::EFtpReplyError&) {
        if (!ftp_.Connected())
            return false;
        // A receiver that renames nothing: the folder goes where it is.
        earlier_ = seen;
        log_(LoadRsFmt(rs::EarlierSendTakenOver, {seen.Holder.empty() ? LoadRs(rs::UnknownHolder) : seen.Holder}));
        RemoveFolder(folder_, seen);
        return true;
    } catch (const cf::net::ENetError&) {
        return false;
    }
    // Only one taker gets the folder: the journal in it is the one to settle.
    std::string text;
    bool lost = false;
    ReadJournal(stale + "/journal", text, lost);
    earlier_ = TSendJournal::Parse(text);
    // The journal read from the renamed folder wins; if it cannot be read or parsed, the journal
    // seen before the rename is used.
    if (earlier_.Id.empty())
        earlier_ = seen;
    log_(LoadRsFmt(rs::EarlierSendTakenOver,
                   {earlier_.Holder.empty() ? LoadRs(rs::UnknownHolder) : earlier_.Holder}));
    RemoveFolder(stale, earlier_);
    return true;
}

TReceiverLock::TTake TReceiverLock::Take(const TSendJournal& journal, const std::set<std::string>& ownLeft)
{
    journal_ = journal;
    // The beat restarts at 0 for this send, and earlier_ is cleared so Earlier reports only a
    // take-over made by this call.
    journal_.Beat = 0;
    earlier_ = {};
    const auto start = Clock::now();
    auto lastChange = start;
    std::string lastSeen;
    bool seenOnce = false, told = false, tookOver = false;
    int losses = 0;
    for (;;) {
        if (serve_)
            serve_();
        // Connection breaks are counted over the whole loop: after the fourth one, Take returns
        // Lost even if reconnecting still works.
        if (!EnsureConnected() || losses > 3)
            return TTake::Lost;
        const TMake m = Make();
        if (m == TMake::Lost) {
            ++losses;
            continue;
        }
        if (m == TMake::Refused)
            return TTake::NoLock;
        if (m == TMake::Made) {
            if (!WriteOwn())
                return TTake::NoLock;
            if (!tookOver)
                return TTake::Taken;
            // A send that was only slow may be in its last step now.
            Wait(times_.Grace);
            if (StillOurs())
                return TTake::Taken;
            held_ = false;
            tookOver = false;
            seenOnce = false;
            continue;
        }
        std::string seen;
        bool lost = false;
        ReadJournal(folder_ + "/journal", seen, lost);
        if (lost) {
            ++losses;
            continue;
        }
        const TSendJournal other = TSendJournal::Parse(seen);
        // The stale clock restarts whenever the journal text changes. A live send beats at least
        // every quarter of StaleAfter (15000 ms against 60000 by default), so it is never taken
        // for dead.
        if (!seenOnce || seen != lastSeen) {
            seenOnce = true;
            lastSeen = seen;
            lastChange = Clock::now();
        }
        // A journal whose id is one of this program's own cut sends is taken over at once, without
        // waiting StaleAfter.
        const bool ours = !other.Id.empty() && ownLeft.count(other.Id) > 0;
        if (ours || MsSince(lastChange) >= times_.StaleAfter) {
            if (TakeOver(other))
                tookOver = true;
            seenOnce = false;
            continue;
        }
        const std::string holder = other.Holder.empty() ? LoadRs(rs::UnknownHolder) : other.Holder;
        if (!told) {
            log_(LoadRsFmt(rs::WaitingForOtherSend, {holder}));
            told = true;
        }
        // MaxWait counts from the start of Take, not from the last change, so a live holder that
        // never finishes ends the wait with Busy and the holder's name.
        if (MsSince(start) >= times_.MaxWait) {
            busyHolder_ = holder;
            return TTake::Busy;
        }
        Wait(times_.Poll);
    }
}

void TReceiverLock::Record(const std::string& phase, bool force)
{
    // The phase is stored even when no lock is held, so a later beat writes the current phase.
    journal_.Phase = phase;
    if (!held_)
        return;
    // Unforced calls write at most once per quarter of StaleAfter.
    if (!force && MsSince(lastBeat_) < times_.StaleAfter / 4)
        return;
    if (!StillOurs())
        return;
    ++journal_.Beat;
    lastBeat_ = Clock::now();
    const std::string local = scratch_ + "journal";
    WriteLocal(local, journal_.Text());
    // Two tries are made. A reply error while still connected is a refusal, so it is logged and
    // dropped. A broken connection is made again and the put repeated.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            ftp_.Put(local, folder_ + "/journal");
            return;
        } catch (const cf::net::EFtpReplyError& e) {
            if (ftp_.Connected()) {
                log_(LoadRsFmt(rs::UnfinishedNotRemoved, {"journal", e.what()}));
                return;
            }
        } catch (const cf::net::ENetError&) {
        }
        if (!EnsureConnected())
            return;
    }
}

bool TReceiverLock::StillOurs()
{
    // Without a lock this is true unless a lock was lost earlier, so a send that never got one is
    // not stopped.
    if (!held_)
        return !lostOurs_;
    const std::string mark = folder_ + "/owner-" + journal_.Id;
    TRemoteFile fact = LearnFile(ftp_, mark);
    if (!ftp_.Connected() && EnsureConnected())
        fact = LearnFile(ftp_, mark);
    // Only a mark known to be gone means another send took the receiver;
    // without a connection nothing can be changed either, and the step that
    // follows finds that out itself.
    if (fact.State != TRemoteFile::Absent) {
        if (fact.State == TRemoteFile::NotKnown && ftp_.Connected())
            log_(LoadRsFmt(rs::NotLearnt, {mark, fact.Why}));
        return true;
    }
    // From here on held_ stays false and lostOurs_ true, so later StillOurs, Record and Release
    // calls change nothing on the receiver.
    held_ = false;
    lostOurs_ = true;
    return false;
}

void TReceiverLock::Release()
{
    if (!held_ || !StillOurs())
        return;
    // held_ stays true when the folder could not be removed; the local scratch copies are deleted
    // either way.
    held_ = !RemoveFolder(folder_, journal_);
    std::error_code ec;
    for (const char* f : {"mark", "journal", "seen"})
        std::filesystem::remove(scratch_ + f, ec);
}
