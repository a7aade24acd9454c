#pragma once

// The outline satellites.xml and terrestrial.xml share: a root element
// (satellites, locations) holding groups (sat, terrestrial) that hold
// transponders. The readers only say what a group and a transponder are.

#include "settings/XmlScanner.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TXmlListScan {
    // Not well-formed, no closed root, or a group or transponder rejected.
    bool damaged = false;
    // A transponder before any group: there is nothing to add it to.
    bool orphan = false;
    // What malformed tags cost, in file order: a group as "<name>", a
    // transponder as "<group name> " + its frequency (or the item word when
    // the frequency cannot be made out either).
    std::vector<std::string> broken;
};

// Scans `text`. `onGroup` gets each group's start tag and gives false to
// reject it: the transponders inside then go with it. `onTransponder` gets
// each transponder of an accepted group (the latest one) and gives false
// when its values are bad. Nothing else is looked at.
// `frequency` names a transponder's frequency attribute and `item` what a
// transponder is called, for naming a malformed one.
TXmlListScan ScanXmlList(std::string_view text, std::string_view root, std::string_view group,
                         const std::function<bool(const XmlTag&)>& onGroup,
                         const std::function<bool(const XmlTag&)>& onTransponder,
                         std::string_view frequency = "frequency", std::string_view item = "transponder");

// The reader's "- Error(s) in ..." line `text`, followed by what malformed
// tags cost when they cost anything: the first ten, then "and N more".
std::string XmlErrorLine(const std::string& text, const TXmlListScan& scan);

// What a tuning-list reader could not keep of one group (a satellite or a
// location), gathered while it reads and told in the load's report by name.
struct TXmlGroupLosses {
    std::string name;                // the group's name as read
    std::int32_t place = 0;          // 1 for the file's first group
    bool dropped = false;            // the group itself could not be kept
    std::int32_t lostWithGroup = 0;  // transponders that went with it
    std::vector<std::string> lost;   // each transponder lost on its own
};

// The report lines of `losses`: `group` names the kind ("Satellite",
// "Location"), `item` a transponder ("transponder", "channel"), `file` the
// file. A transponder is named by its frequency as written, or by its place
// in the group when it has none.
std::vector<std::string> XmlLossLines(const std::vector<TXmlGroupLosses>& losses, const std::string& group,
                                      const std::string& item, const std::string& file);

// How a lost transponder is named: its frequency text, else "no. " + place.
std::string XmlLostItemLabel(const std::string* frequency, std::size_t place);
