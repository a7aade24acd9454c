#pragma once

// Whether a settings file is in a folder, and whether it can be read there:
// a folder or a device standing under a file's name is no file to read, and
// the user must be told rather than find the file's data silently gone.

#include <string>

enum class TFileLook { Absent, Readable, Unreadable };

struct TFileFound {
    TFileLook Look = TFileLook::Absent;
    std::string Why;  // for an unreadable one, the reason as the user reads it
    std::string Name; // the name as it stands in the folder, when there
};

// Looks for `name` in `dir` whatever the case of its letters (receivers do
// not care about case, Linux does). Readable when a plain file of that name
// is there and opens for reading; Unreadable when it does not (no read
// permission) or when only something else is.
TFileFound LookForFile(const std::string& dir, const std::string& name);
