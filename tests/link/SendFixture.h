#pragma once

// A receiver that holds a real set (the old one) and an editor that sends
// another real set (the new one), with what the tests of a send compare:
// both folders a send writes to, byte for byte.

#include "LinkFixture.h"

#include <chrono>
#include <cstring>

namespace cftest {

using TFiles = std::map<std::string, std::string>;

inline const std::string Retry = "Please retry sending settings to your receiver";
inline const std::string StillOld = Retry + "\nYour receiver still holds its previous settings.";
inline const std::string MaybePart =
    Retry + "\nYour receiver may hold only part of the new settings: send them again before restarting it.";
inline const char* const TempSuffix = ".chanforge-new";
inline const std::string LostWhile = "\nThe connection to the receiver was lost while sending ";

// The order a set goes up and takes its place on the receiver: bouquet
// files (by name), satellites.xml, the lock lists, the bouquet lists,
// lamedb last. The real multisat set has 77 bouquet files.
inline std::string SentAt(int n)
{
    static const std::vector<std::string> tail{"satellites.xml", "blacklist", "whitelist", "bouquets.radio",
                                               "bouquets.tv", "lamedb"};
    if (n >= 77)
        return tail.at(static_cast<std::size_t>(n - 77));
    std::vector<std::string> bouquets;
    for (const auto& e : fs::directory_iterator(cftest::RealSet("enigma2-v4-multisat")))
        if (e.path().filename().string().rfind("userbouquet.", 0) == 0)
            bouquets.push_back(e.path().filename().string());
    std::sort(bouquets.begin(), bouquets.end());
    return bouquets.at(static_cast<std::size_t>(n));
}

// The files of a folder; a folder in it (a send's lock) as "<folder>".
inline TFiles ReadSet(const fs::path& dir)
{
    TFiles files;
    for (auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = e.is_directory() ? "<folder>" : ReadText(e.path());
    return files;
}

// Both folders a send writes to, as "folder/name" -> bytes.
inline TFiles ReceiverFiles(const Receiver& r)
{
    TFiles all;
    for (const char* dir : {"etc/enigma2", "etc/tuxbox"})
        for (const auto& [name, text] : ReadSet(r.root / dir))
            all[std::string(dir) + "/" + name] = text;
    return all;
}

// A file on its way under a send's temporary name ("<name>.chanforge-new-<id>").
inline bool IsTemporary(const std::string& path)
{
    return path.find(TempSuffix) != std::string::npos;
}

// What a receiver reads: no file on its way, no lock folder of a send that
// died.
inline TFiles WithoutTemporaries(TFiles files)
{
    std::erase_if(files, [](const auto& f) { return IsTemporary(f.first) || f.second == "<folder>"; });
    return files;
}

// Equal sets, or the names that differ (the files are too large to print).
inline ::testing::AssertionResult Same(const TFiles& got, const TFiles& want)
{
    std::string diff;
    for (const auto& [name, text] : got)
        if (!want.count(name))
            diff += " extra:" + name;
        else if (want.at(name) != text)
            diff += " differs:" + name + "(" + std::to_string(text.size()) + " bytes)";
    for (const auto& [name, text] : want)
        if (!got.count(name))
            diff += " missing:" + name;
    if (diff.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << diff;
}

class SendTestBase : public LinkTestBase {
protected:
    // The receiver holds a real set (the old one); the editor sends another
    // real set (the new one, which has a satellites.xml for the XML folder).
    void SetUp() override
    {
        LinkTestBase::SetUp();
        LoadedSet.Services.resize(1);
        SetEnigmaVer(4);
        LoadedSet.Modified = true;
        host.SaveFiles = ReadSet(cftest::RealSet("enigma2-v4-multisat"));
        for (const auto& [name, text] : host.SaveFiles)
            newFiles[(name == "satellites.xml" ? "etc/tuxbox/" : "etc/enigma2/") + name] = text;
        newFiles["etc/tuxbox/terrestrial.xml"] = "<locations old=\"1\"/>\n";
    }

    void FillOld(const Receiver& r)
    {
        cftest::CopyTree(cftest::RealSet("enigma2-v4-astra-bouquets"), r.root / "etc/enigma2");
        WriteText(r.root / "etc/tuxbox/satellites.xml", "<satellites old=\"1\"/>\n");
        WriteText(r.root / "etc/tuxbox/terrestrial.xml", "<locations old=\"1\"/>\n");
        oldFiles = ReceiverFiles(r);
    }

    // The receiver comes back (same folders, a fresh server).
    static void Restart(Receiver& r)
    {
        r.ftp = std::make_unique<cftest::Peer>(
            "ftp_peer.py",
            std::vector<std::string>{"--root", r.root.path().string(), "--user", "root", "--password", "secret"});
    }

    std::unique_ptr<TNetworkLink> Link(const Receiver& r)
    {
        auto link = MakeLink(r.Profile(3));
        link->ReloadAfterWrite = false;
        link->Timeouts.FtpConnect = 1000;
        link->Timeouts.FtpRead = 1000;
        return link;
    }

    // A send after the receiver came back completes the new set and leaves
    // nothing of the broken one.
    void ExpectASecondSendCompletes(Receiver& r)
    {
        Restart(r);
        ui.Errors.clear();
        auto again = Link(r);
        EXPECT_TRUE(again->Write());
        EXPECT_TRUE(ui.Errors.empty());
        EXPECT_TRUE(Same(ReceiverFiles(r), newFiles));
        EXPECT_FALSE(LoadedSet.Modified);
    }

    // The receiver's folder as the receiver reads it: lamedb whole (the old
    // one or the new one), and every file its bouquet lists name there.
    void ExpectReadable(const Receiver& r)
    {
        const fs::path s = r.root / "etc/enigma2";
        const std::string lamedb = ReadText(s / "lamedb");
        EXPECT_TRUE(lamedb == oldFiles.at("etc/enigma2/lamedb") || lamedb == newFiles.at("etc/enigma2/lamedb"))
            << lamedb.size() << " bytes";
        // (The old set's bouquets.tv names one file the real receiver
        // never had: userbouquet.LastScanned.tv.)
        for (const auto& named : cftest::NamedBouquetFiles(s)) {
            const std::string file = named.substr(named.find(": ") + 2);
            const bool inASet = oldFiles.count("etc/enigma2/" + file) || newFiles.count("etc/enigma2/" + file);
            EXPECT_TRUE(fs::exists(s / file) || !inASet) << named;
        }
    }

    TFiles oldFiles, newFiles;
};


} // namespace cftest

using cftest::LostWhile;
using cftest::MaybePart;
using cftest::ReceiverFiles;
using cftest::Retry;
using cftest::Same;
using cftest::SendTestBase;
using cftest::SentAt;
using cftest::StillOld;
using cftest::TFiles;
using cftest::ReadSet;
using cftest::WithoutTemporaries;
