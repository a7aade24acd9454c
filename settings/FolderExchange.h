#pragma once

// The file-system steps of a save that puts a whole new folder in place of
// the old one at once: two folders exchanged in one rename, the files the
// save does not write carried into the new folder, and the new folder given
// the old one's owner, permissions and attributes. Each step says whether it
// worked and changes nothing when it did not, so the save can take its
// slower way instead.

#include <filesystem>
#include <string>

// Exchanges two entries of one file system in one step: each path names the
// other's entry afterwards, and nobody looking at either path ever finds it
// missing or half done. 0, or the error number (EINVAL, ENOSYS and the like
// where the file system or the system cannot do it).
int ExchangeEntries(const std::filesystem::path& a, const std::filesystem::path& b);

// Renames `from` to `to` unless `to` exists; 0 or the error number.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes `to` the very same file as `from` (a second name for it), or, where
// that is refused, an exact copy (bytes, permissions, group, times, flushed to
// the disk) when `from` is a plain file or link of this user's own: a copy of
// someone else's file would be ours. False, with nothing left at `to`, when
// neither can be done.
bool CarryOver(const std::filesystem::path& from, const std::filesystem::path& to);

// Gives the folder `dir` the owner, group, permissions and extended
// attributes (access lists among them) of the folder `like`. False when any
// of them could not be given.
bool GiveFolderLook(const std::filesystem::path& like, const std::filesystem::path& dir);

// What a file made in `dir` takes from its folder (the group of a setgid
// folder, the default access list) made the same as for a file made in
// `like`. False when that could not be given.
bool GiveNewFileLook(const std::filesystem::path& like, const std::filesystem::path& dir);

// Whether `p` is the root of a mount (a bind mount of a folder of the same
// file system included): nothing can be renamed across it.
bool IsMountRoot(const std::filesystem::path& p);

// Whether this process may move the folder `p` into another folder of the
// same file system: such a rename writes into the folder itself (its ".."
// entry), so it needs write permission there, and in a sticky parent it
// needs to own the folder or the parent. Never for a mount point, which no
// rename moves and nothing of ours enters.
bool MayMoveFolder(const std::filesystem::path& p);

// Which folder or file stands at `p` (device and inode number, as text for a
// journal); empty when nothing does.
std::string EntryId(const std::filesystem::path& p);

// The same with the time of the entry's last change, which any write, even
// one into the file as it stands, moves on; empty when nothing is there.
std::string EntryStamp(const std::filesystem::path& p);

// Which file stands at `p` and how far it was written: device, inode number,
// time of the last write and size. A rename keeps it; a write into the file,
// or another file put in its place, changes it. Empty when nothing is there.
std::string EntryContentStamp(const std::filesystem::path& p);
