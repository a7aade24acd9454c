#include "link/SetDownload.h"

#include "link/FilePlan.h"
#include "link/NamedFiles.h"
#include "link/RemoteFile.h"
#include "settings/Fields.h"
#include "settings/FolderIO.h"
#include "settings/ListFileIo.h"
#include "settings/MessageTexts.h"
#include "settings/ServicesFile.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string FolderOf(const std::string& remotePath)
{
    const auto slash = remotePath.rfind('/');
    return slash == std::string::npos ? std::string() : remotePath.substr(0, slash);
}

// "5" for 5000 ms, "0.3" for 300 ms.
std::string Seconds(int ms)
{
    std::ostringstream s;
    s << ms / 1000.0;
    return s.str();
}

// What a receiver needs of a file whose length cannot be checked: a services
// file must reach the closing "end" of its services (a cut one does not);
// other files have no such mark.
bool EndsWhole(const std::string& local)
{
    const std::string name = ToLowerAscii(fs::path(local).filename().string());
    if (name != "lamedb" && name != "services")
        return true;
    try {
        TLoadedSet scratch;
        const TServicesText text(local);
        LoadTp(scratch, text);
        return LoadChannel(scratch, false, text);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

TSetDownload::TSetDownload(cf::net::TIdFTP& ftp, std::function<void(const std::string&)> log,
                           std::function<void()> serve)
    : ftp_(ftp), log_(std::move(log)), serve_(std::move(serve))
{
}

void TSetDownload::ConnectionLost(const std::string& what, const cf::net::ENetError& e)
{
    if (lost_)
        return;
    lost_ = true;
    log_(e.what());
    if (dynamic_cast<const cf::net::ENetTimeout*>(&e))
        causes_.push_back(LoadRsFmt(rs::ReadTimedOut, {what, Seconds(ftp_.ReadTimeout)}));
    else
        causes_.push_back(LoadRsFmt(rs::ReadConnectionLost, {what, e.what()}));
}

void TSetDownload::NotWhole(const std::string& remote, const std::string& reason)
{
    if (reported_.insert(remote).second)
        notWhole_.push_back(remote + " : " + reason);
}

std::string TSetDownload::ArrivedAs(const std::string& name) const
{
    auto it = arrived_.find(ToLowerAscii(name));
    return it == arrived_.end() ? std::string() : it->second;
}

void TSetDownload::Arrived(const std::string& name)
{
    const std::string lower = ToLowerAscii(name);
    // An exact name wins over one that differs in case, as in the load.
    auto it = arrived_.find(lower);
    if (it == arrived_.end() || name == lower)
        arrived_[lower] = name;
}

bool TSetDownload::CheckWhole(const std::string& remote, const std::string& local)
{
    const TRemoteFile fact = LearnFile(ftp_, remote);
    if (!ftp_.Connected()) {
        ConnectionLost(remote, cf::net::ENetError(fact.Why));
        return false;
    }
    std::error_code ec;
    const auto got = fs::file_size(local, ec);
    std::string reason;
    if (fact.Size >= 0) {
        if (!ec && static_cast<long long>(got) >= fact.Size)
            return true;
        reason = LoadRsFmt(rs::FileCutShort, {std::to_string(ec ? 0 : got), std::to_string(fact.Size)});
    } else {
        // No length to check against: what the receiver needs of the file
        // is checked where it can be, and the log names it either way.
        log_(LoadRsFmt(rs::LengthUnchecked, {remote}));
        if (EndsWhole(local))
            return true;
        reason = LoadRs(rs::FileEndsEarly);
    }
    log_(LoadRsFmt(rs::DownloadRefused, {remote, reason}));
    NotWhole(remote, reason);
    fs::remove(local, ec);
    return false;
}

TSetDownload::TFetch TSetDownload::Fetch(const std::string& remote, const std::string& local)
{
    try {
        ftp_.Get(remote, local);
    } catch (const cf::net::ELocalFileError& e) {
        // A name this computer cannot make (too long, say) of a file the
        // receiver does not have either is no loss.
        if (ftp_.Connected() && LearnFile(ftp_, remote).State == TRemoteFile::Absent)
            return TFetch::Absent;
        // The receiver did its part; this computer could not keep it.
        log_(e.what());
        causes_.push_back(LoadRsFmt(rs::ReadNotStored, {remote, e.what()}));
        reported_.insert(remote);
        if (ftp_.Connected())
            return TFetch::Failed;
        lost_ = true; // cut off mid-file: the connection is out of step
        return TFetch::Lost;
    } catch (const cf::net::ENetError& e) {
        // Refused: not there, or there and not given (then the set read
        // without it would lack it). Not known counts as the second.
        const TRemoteFile fact = LearnFile(ftp_, remote);
        if (!ftp_.Connected()) {
            ConnectionLost(remote, e);
            return TFetch::Lost;
        }
        if (fact.State == TRemoteFile::Absent)
            return TFetch::Absent;
        log_(LoadRsFmt(rs::DownloadRefused, {remote, e.what()}));
        if (fact.State == TRemoteFile::NotKnown)
            log_(LoadRsFmt(rs::NotLearnt, {remote, fact.Why}));
        NotWhole(remote, LoadRsFmt(rs::FileRefusedReason, {e.what()}));
        return TFetch::Failed;
    }
    if (!CheckWhole(remote, local))
        return lost_ ? TFetch::Lost : TFetch::Failed;
    Arrived(BaseName(local));
    return TFetch::Arrived;
}

void TSetDownload::FetchNamedFiles(const TY_PROFILES& profile, std::int32_t version)
{
    struct TNamed {
        std::string name, namedBy;
    };
    std::deque<TNamed> pending;
    auto readArrived = [&](const std::string& name, std::string& text) {
        const std::string as = ArrivedAs(name);
        if (as.empty())
            return false;
        try {
            text = ReadListFile(folder_ + "/" + as);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    };
    const auto lists = BouquetListFileNames(version);
    for (std::size_t i = 0; i < lists.size(); ++i) {
        std::string text;
        if (readArrived(lists[i], text))
            for (auto& n : FilesNamedByList(text, version))
                pending.push_back({std::move(n), lists[i]});
    }
    std::set<std::string> seen;
    while (!pending.empty() && !lost_) {
        const TNamed named = std::move(pending.front());
        pending.pop_front();
        if (!seen.insert(ToLowerAscii(named.name)).second)
            continue;
        const std::string remote = profile.PRO_Sdir + "/" + named.name;
        if (ArrivedAs(named.name).empty()) {
            if (!IsSafeFileName(named.name)) {
                log_(LoadRsFmt(rs::FileNameRefused, {named.name}));
                NotWhole(remote, LoadRs(rs::FileNameNotUsable));
                continue;
            }
            serve_();
            log_(remote);
            const TFetch got = Fetch(remote, folder_ + "/" + named.name);
            if (got == TFetch::Absent) {
                // Receivers pass over such a reference; the load names it.
                log_(LoadRsFmt(rs::NamedButAbsent, {remote, named.namedBy}));
                continue;
            }
            if (got != TFetch::Arrived)
                continue;
        }
        std::string text;
        if (readArrived(named.name, text))
            for (auto& sub : SubBouquetsNamedIn(text))
                pending.push_back({std::move(sub), ArrivedAs(named.name)});
    }
}

bool TSetDownload::Run(const TY_PROFILES& profile, std::int32_t version, const std::string& folder)
{
    folder_ = folder;
    std::vector<std::string> entries = FixedDownloads(profile);
    bool listingFailed = false;
    for (const auto& pattern : BouquetListings(profile)) {
        std::vector<std::string> names;
        try {
            ftp_.List(pattern, names);
        } catch (const cf::net::ENetError& e) {
            log_(e.what());
            if (!ftp_.Connected()) {
                ConnectionLost(FolderOf(pattern), e);
                break;
            }
            if (!listingFailed)
                causes_.push_back(LoadRsFmt(rs::ReadListingRefused, {FolderOf(pattern), e.what()}));
            listingFailed = true;
            continue;
        }
        for (const auto& listed : names) {
            std::string name = ListedName(listed);
            if (!IsSafeFileName(name)) {
                log_(LoadRsFmt(rs::FileNameRefused, {listed}));
                continue;
            }
            entries.push_back(profile.PRO_Sdir + "/" + name);
        }
    }
    if (version == 3 || version == 4)
        for (const auto& e : entries)
            log_(e);

    for (const auto& entry : entries) {
        serve_();
        if (!lost_ && !ftp_.Connected()) {
            lost_ = true;
            causes_.push_back(LoadRsFmt(rs::ReadConnectionLost, {entry, "Not connected."}));
        }
        if (lost_)
            break;
        log_(entry);
        const std::string name = BaseName(entry);
        const std::string local = folder + "/" + name;
        const TFetch got = Fetch(entry, local);
        if (got == TFetch::Absent && (name == "satellites.xml" || name == "terrestrial.xml"))
            Fetch("/share/" + name, local);
    }
    if (!lost_ && ftp_.Connected())
        FetchNamedFiles(profile, version);

    // A folder the main window cannot load is no read: the set in memory
    // must not be replaced by a partial one.
    if (!lost_) {
        std::string missing;
        for (const auto& f : RequiredFiles(version))
            if (ArrivedAs(f).empty() && !reported_.count(profile.PRO_Sdir + "/" + f))
                missing += (missing.empty() ? "" : ", ") + f;
        if (!missing.empty()) {
            log_(FilesNotFoundText());
            causes_.push_back(LoadRsFmt(rs::ReadNoSettings, {missing, profile.PRO_Sdir}));
        }
    }
    return causes_.empty() && notWhole_.empty();
}
