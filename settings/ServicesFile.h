#pragma once

// The services file ("services", Enigma 1) and lamedb (Enigma 2): reader and
// writer for settings versions 2 to 5.

#include "settings/LoadedSet.h"
#include "settings/Model.h"
#include "settings/TextFile.h"

#include <cstdint>
#include <string>

// The footer line the writer puts after the last "end".
extern const std::string ServicesFooter;

// ErrorReport lines of a file without the transponders or the services
// section.
inline constexpr const char* NoTransponderSectionText = "- No transponders in services file";
inline constexpr const char* NoServiceSectionText = "- No services in services file";
// How the line about a header without a version begins.
inline constexpr const char* BadVersionTextStart = "- Bad version in services file header";

// A services file read into memory once: a load reads its transponders and
// then its services from the same text.
struct TServicesText {
    explicit TServicesText(const std::string& path) : Path(path), Text(path) {}
    std::string Path;
    TTextFile Text;
};

// Reads the header and the transponders section of `path` into `set`:
// appends to its Transponders and sets its version to the header's with
// SetEnigmaVer. EInOutError when the file cannot be read. A header without a
// version 2..5 is reported in the set's ErrorReport and its version is kept;
// a transponder with a bad number is skipped with a line in ErrorReport.
void LoadTp(TLoadedSet& set, const std::string& path);
void LoadTp(TLoadedSet& set, const TServicesText& text);

// Reads the services section of `path` against the set's Transponders and
// appends to its Services. With setCounter, the set's ServiceCounter becomes
// the number after the last loaded service (200 when none). Damaged entries
// are repaired in memory, never on disk, and reported in ErrorReport. False
// when the file ends before its final "end" (cut off: what followed the cut
// is missing), which is reported too.
bool LoadChannel(TLoadedSet& set, bool setCounter, const std::string& path);
bool LoadChannel(TLoadedSet& set, bool setCounter, const TServicesText& text);

// Number of service entries of `path` after the in-memory repair; adds the
// repair line to the set's ErrorReport when entries had to be repaired.
std::int32_t CountServices(TLoadedSet& set, const std::string& path);

// Writes the set into folder + "/" + its ServicesFileName in the format of
// its EnigmaVersion, for a profile of type `profileType` (0: none); replaces
// the file only once the new one is complete. EInOutError when it cannot be
// written.
void SaveService(const TLoadedSet& set, const std::string& folder, std::int32_t profileType);
