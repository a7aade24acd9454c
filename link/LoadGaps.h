#pragma once

#include <string>
#include <vector>

// What the set in the editor lacks of the folder it was loaded from: the
// list files the load did not find or could not read, and every other file
// it could not read. Sending such a set replaces a receiver's whole set with
// one that lacks what those files hold, so the user is asked first.

struct TLoadGap {
    std::string Name;        // as the load knew it
    bool Unreadable = false; // there, but could not be read
    // For a list file that was not there: which list ("tv", "radio",
    // "black", "white"); it matters only when the receiver has one.
    std::string List;
};

// The gaps of the last load (none when no folder was loaded).
std::vector<TLoadGap> LoadGaps();
// The name of `list` in the format now set; empty when it has none.
std::string ListFileNameNow(const std::string& list);
// The question that names the gaps.
std::string LoadGapsQuestion(const std::vector<TLoadGap>& gaps);
