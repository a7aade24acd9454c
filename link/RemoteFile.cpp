/*
 * Learns from the receiver whether a file is there, removes receiver files with the failure
 * logged, and restores a set-aside file under its final name by download and re-upload. LearnFile
 * tries SIZE first. When SIZE gives nothing, it falls back to listing the parent folder. If that
 * listing fails, it asks the same question about the folder itself, one level up each time. The
 * other two helpers report failure through the caller's log callback and a false result, and never
 * throw.
 */
#include "link/RemoteFile.h"

#include "link/FilePlan.h"

#include "settings/MessageTexts.h"

#include <filesystem>
#include <vector>

TRemoteFile LearnFile(cf::net::TIdFTP& ftp, const std::string& path)
{
    bool sizeRefused = false;
    std::string why;
    try {
        const long long size = ftp.Size(path);
        if (size >= 0)
            return {TRemoteFile::Known, size, {}};
        why = "SIZE is not offered";
    } catch (const cf::net::EFtpReplyError& e) {
        // A reply error that also dropped the connection says nothing about the file, so it stays
        // NotKnown.
        if (!ftp.Connected())
            return {TRemoteFile::NotKnown, -1, e.what()};
        sizeRefused = true;
        why = e.what();
    } catch (const cf::net::ENetError& e) {
        return {TRemoteFile::NotKnown, -1, e.what()};
    }
    // SIZE cannot say; the folder's listing can, in whatever form it comes.
    const auto slash = path.rfind('/');
    // For "a/b/c" the folder is "a/b"; for "/c" it is empty and the root is listed; a bare "c"
    // lists ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    std::vector<std::string> lines;
    try {
        ftp.List(folder.empty() ? "/" : folder, lines);
    } catch (const cf::net::ENetError& e) {
        // SIZE's refusal stands when nothing contradicts it; and a folder that
        // is not there cannot be listed, nor is the file there.
        if (ftp.Connected() &&
            (sizeRefused || (folder.size() > 1 && LearnFile(ftp, folder).State == TRemoteFile::Absent)))
            return {TRemoteFile::Absent, -1, {}};
        return {TRemoteFile::NotKnown, -1, why + "; " + e.what()};
    }
    const std::string name = BaseName(path);
    for (const auto& line : lines)
        if (ListedName(line) == name)
            return {TRemoteFile::Known, -1, {}};
    // An empty listing with SIZE merely not offered proves nothing, so only a refusal or a listing
    // naming other files makes the file Absent.
    if (sizeRefused || !lines.empty())
        return {TRemoteFile::Absent, -1, {}};
    return {TRemoteFile::NotKnown, -1, why + "; the listing is empty"};
}

bool RemoveOrLog(cf::net::TIdFTP& ftp, const std::string& path, const std::function<void(const std::string&)>& log)
{
    try {
        ftp.Delete(path);
        return true;
    } catch (const cf::net::ENetError& e) {
        log(LoadRsFmt(rs::UnfinishedNotRemoved, {BaseName(path), e.what()}));
        return false;
    }
}

bool PutBackByValue(cf::net::TIdFTP& ftp, const std::string& kept, const std::string& final, const std::string& local,
                    const std::function<void(const std::string&)>& log)
{
    std::error_code ec;
    try {
        ftp.Get(kept, local);
        ftp.Put(local, final);
    } catch (const cf::net::ENetError& e) {
        // The local copy is removed on both paths, with errors ignored through ec, so a failed
        // put-back leaves no scratch file.
        std::filesystem::remove(local, ec);
        log(LoadRsFmt(rs::OldFileNotPutBack, {BaseName(final), e.what()}));
        return false;
    }
    std::filesystem::remove(local, ec);
    // A spare copy of a file that stands again; the next send removes it.
    RemoveOrLog(ftp, kept, log);
    log(LoadRsFmt(rs::OldFilePutBack, {BaseName(final)}));
    return true;
}
