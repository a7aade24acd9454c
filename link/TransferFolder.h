#pragma once

#include "link/NetworkHost.h"

#include <string>

struct TY_PROFILES;

// Makes a new transfer folder in `space` (the user's temporary space when
// empty). Each transfer gets one of its own, so a second running copy of the
// program never reads, writes or removes this one's files. Gives the
// folder's path, or an empty text with the message for the user in `error`.
std::string MakeTransferFolder(const std::string& space, std::string& error);

// The main window's side of a successful read: loads `folder` as the current
// set, then empties and removes it; the load folder the user chose stays
// what it was.
void OpenTransferFolder(TNetworkHost& host, const std::string& folder);

// Empties and removes a transfer folder. The folder is the program's own, so
// every file in it goes, whatever its name: a receiver sends files (its
// "settings", for one) that the settings-folder clean-up rightly keeps in a
// user's folder.
void RemoveTransferFolder(const std::string& folder);

// The main window's caption after a read: the set came from the receiver of
// `profile`, as the transfer folder it passed through is gone by then.
std::string ReceiverCaption(const TY_PROFILES& profile);
