#pragma once

// The user's temporary space: where a running copy of the program keeps the
// files of one transfer. Every folder made here is new and the caller's
// alone, so two copies of the program never share one.

#include <string>

namespace cf {

// The user's folder for temporary files.
std::string UserTempSpace();

// Makes a new, empty folder in `parent` whose name starts with `prefix`
// (only the user can enter it) and gives its path; an empty text when it
// cannot be made, with the reason in `error`.
std::string MakeFreshFolder(const std::string& parent, const std::string& prefix, std::string& error);

} // namespace cf
