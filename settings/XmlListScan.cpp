/*
 * Walks a tuning list with XmlScanner, tracking whether it is inside the root and which group is
 * current. It hands group and transponder tags to the reader's callbacks and records damage flags.
 * Malformed tags the scanner skipped are named afterwards through LooseAttribute, so the report
 * can say which group or frequency was lost. XmlErrorLine and XmlLossLines turn those findings
 * into report lines, showing ten names at most and counting the rest.
 */
#include "settings/XmlListScan.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// An attribute's value in the text of a malformed tag, read as loosely as
// the damage may leave it: a quote lost (either or both), blanks around the
// "=". A quoted value ends at its closing quote, unless that quote closes
// the next attribute (the value then ends before that attribute's name);
// a value without its opening quote ends at the first blank or quote.
// Empty when the attribute is not there.
std::string LooseAttribute(std::string_view tag, std::string_view name)
{
    // Each occurrence is tried in turn; one at position 0 or not preceded by a blank is part of a
    // longer word and is skipped, as is one not followed by "=".
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !IsBlank(tag[at - 1]))
            continue;
        std::size_t p = at + name.size();
        while (p < tag.size() && IsBlank(tag[p]))
            ++p;
        if (p >= tag.size() || tag[p] != '=')
            continue;
        ++p;
        while (p < tag.size() && IsBlank(tag[p]))
            ++p;
        // A single or a double quote both count, and the value must close with the same one.
        const bool quoted = p < tag.size() && (tag[p] == '"' || tag[p] == '\'');
        std::string_view value = tag.substr(quoted ? p + 1 : p);
        const std::size_t close = quoted ? value.find(tag[p]) : std::string_view::npos;
        if (close != std::string_view::npos) {
            value = value.substr(0, close);
            // Example: in `<sat name="Astra pos="19.2E">` the quoted run is `Astra pos=`; its "="
            // is at 9 and the last blank before it at 5, so the value is "Astra".
            if (const std::size_t eq = value.find('='); eq != std::string_view::npos) {
                const std::size_t blank = value.find_last_of(" \t\r\n", eq);
                value = value.substr(0, blank == std::string_view::npos ? eq : blank);
            }
        } else {
            // Unquoted or never-closed value: cut at the first blank, quote, "/" or ">", so
            // `name=Astra>` gives "Astra".
            value = value.substr(0, value.find_first_of(" \t\r\n\"'/>"));
        }
        return std::string(value);
    }
    return {};
}

} // namespace

TXmlListScan ScanXmlList(std::string_view text, std::string_view root, std::string_view group,
                         const std::function<bool(const XmlTag&)>& onGroup,
                         const std::function<bool(const XmlTag&)>& onTransponder, std::string_view frequency,
                         std::string_view item)
{
    // None until the first group; Taken or Dropped remember whether the latest group was accepted,
    // so its transponders follow it.
    enum class Group { None, Taken, Dropped };
    TXmlListScan result;
    XmlScanner scanner(text);
    XmlTag tag;
    bool inRoot = false;
    bool closed = false;
    Group current = Group::None;
    std::string groupName; // of the latest group, as read
    const std::string groupOpen = "<" + std::string(group);
    // Names what the malformed tags passed over since the last call cost.
    const auto nameBroken = [&] {
        if (!scanner.HasBroken())
            return;
        for (std::string_view b : scanner.TakeBroken()) {
            // Broken tags outside the root are still taken, which empties the scanner's list, but
            // they are not named.
            if (!inRoot || closed)
                continue;
            // A prefix counts only when a blank, "/" or ">" follows, so "<transponders" does not
            // match "<transponder".
            const auto opens = [&](std::string_view name) {
                return b.starts_with(name) && b.size() > name.size() &&
                       (b[name.size()] == ' ' || b[name.size()] == '\t' || b[name.size()] == '\r' ||
                        b[name.size()] == '\n' || b[name.size()] == '/' || b[name.size()] == '>');
            };
            if (opens("<transponder")) {
                const std::string f = LooseAttribute(b, frequency);
                // Named under the latest group name, even when that group was dropped; an
                // unreadable frequency gives the item word, e.g. "<Astra> transponder".
                result.broken.push_back("<" + groupName + "> " + (f.empty() ? std::string(item) : f));
            } else if (opens(groupOpen)) {
                // A broken group start replaces groupName, so later broken transponders are named
                // under it, though onGroup never saw it.
                groupName = LooseAttribute(b, "name");
                result.broken.push_back("<" + groupName + ">");
            }
        }
    };

    while (scanner.Next(tag)) {
        // Run before each tag is handled, so broken entries keep file order relative to the group
        // names they mention.
        nameBroken();
        if (!inRoot) {
            // Everything before the root's start tag is passed over; an empty-element root does
            // not open it.
            inRoot = tag.name == root && tag.kind == XmlTag::Start;
            continue;
        }
        if (tag.name == root && tag.kind == XmlTag::End) {
            closed = true;
            break;
        }
        // Group end tags are ignored, so current stays set after "</sat>" and a later transponder
        // still goes to that group.
        if (tag.kind == XmlTag::End)
            continue;
        if (tag.name == group) {
            const std::string* name = tag.Find("name");
            groupName = name ? *name : std::string();
            // A rejected group marks the scan damaged; its transponders are then neither passed on
            // nor flagged.
            current = onGroup(tag) ? Group::Taken : Group::Dropped;
            if (current == Group::Dropped)
                result.damaged = true;
        } else if (tag.name == "transponder") {
            // Orphan only when no group start has been seen yet.
            if (current == Group::None)
                result.orphan = true;
            else if (current == Group::Taken && !onTransponder(tag))
                result.damaged = true;
        }
    }
    // Catches tags broken after the last one the scanner gave, when the text ends without the root
    // closing.
    nameBroken();
    // Any scanner error marks damage even when every broken tag was named, as do a missing or
    // unclosed root.
    if (scanner.HadErrors() || !inRoot || !closed)
        result.damaged = true;
    return result;
}

std::string XmlErrorLine(const std::string& text, const TXmlListScan& scan)
{
    // Example: 13 broken names show the first ten followed by " and 3 more".
    constexpr std::size_t Shown = 10;
    // Without named losses the reader's text is returned unchanged.
    if (scan.broken.empty())
        return text;
    std::string line = text + " : not loaded : ";
    for (std::size_t i = 0; i < scan.broken.size() && i < Shown; ++i)
        line += (i ? ", " : "") + scan.broken[i];
    if (scan.broken.size() > Shown)
        line += " and " + std::to_string(scan.broken.size() - Shown) + " more";
    return line;
}

namespace {

std::string Plural(std::int32_t n, const std::string& word)
{
    // Gives "1 transponder" but "0 transponders" and "2 transponders".
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string GroupText(const TXmlGroupLosses& g, const std::string& group)
{
    // An unnamed group is told by its place, e.g. "Satellite no. 3 (no name)".
    if (g.name.empty())
        return group + " no. " + std::to_string(g.place) + " (no name)";
    return group + " <" + g.name + ">";
}

} // namespace

std::string XmlLostItemLabel(const std::string* frequency, std::size_t place)
{
    // An empty frequency text counts as none, so the place is used instead.
    if (frequency && !frequency->empty())
        return *frequency;
    return "no. " + std::to_string(place);
}

std::vector<std::string> XmlLossLines(const std::vector<TXmlGroupLosses>& losses, const std::string& group,
                                      const std::string& item, const std::string& file)
{
    constexpr std::size_t Shown = 10;
    std::vector<std::string> lines;
    for (const auto& g : losses) {
        const std::string where = "- " + GroupText(g, group) + " in " + file;
        // A dropped group gets one line counting what went with it; its own lost list is not
        // reported.
        if (g.dropped) {
            lines.push_back(where + " not loaded (damaged values), with its " + Plural(g.lostWithGroup, item));
            continue;
        }
        // A kept group that lost nothing gives no line.
        if (g.lost.empty())
            continue;
        std::string list;
        for (std::size_t i = 0; i < g.lost.size() && i < Shown; ++i)
            list += (i ? ", " : "") + g.lost[i];
        if (g.lost.size() > Shown)
            list += " and " + std::to_string(g.lost.size() - Shown) + " more";
        // Example: group "Satellite", group name "Astra", item "transponder", file satellites.xml
        // and one lost "11778" give "- Satellite <Astra> in satellites.xml : transponder 11778 not
        // loaded (damaged values)".
        lines.push_back(where + " : " + item + (g.lost.size() == 1 ? " " : "s ") + list +
                        " not loaded (damaged values)");
    }
    return lines;
}
