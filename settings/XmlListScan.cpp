#include "settings/XmlListScan.h"

TXmlListScan ScanXmlList(std::string_view text, std::string_view root, std::string_view group,
                         const std::function<bool(const XmlTag&)>& onGroup,
                         const std::function<bool(const XmlTag&)>& onTransponder)
{
    enum class Group { None, Taken, Dropped };
    TXmlListScan result;
    XmlScanner scanner(text);
    XmlTag tag;
    bool inRoot = false;
    bool closed = false;
    Group current = Group::None;

    while (scanner.Next(tag)) {
        if (!inRoot) {
            inRoot = tag.name == root && tag.kind == XmlTag::Start;
            continue;
        }
        if (tag.name == root && tag.kind == XmlTag::End) {
            closed = true;
            break;
        }
        if (tag.kind == XmlTag::End)
            continue;
        if (tag.name == group) {
            current = onGroup(tag) ? Group::Taken : Group::Dropped;
            if (current == Group::Dropped)
                result.damaged = true;
        } else if (tag.name == "transponder") {
            if (current == Group::None)
                result.orphan = true;
            else if (current == Group::Taken && !onTransponder(tag))
                result.damaged = true;
        }
    }
    if (scanner.HadErrors() || !inRoot || !closed)
        result.damaged = true;
    return result;
}

namespace {

std::string Plural(std::int32_t n, const std::string& word)
{
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string GroupText(const TXmlGroupLosses& g, const std::string& group)
{
    if (g.name.empty())
        return group + " no. " + std::to_string(g.place) + " (no name)";
    return group + " <" + g.name + ">";
}

} // namespace

std::string XmlLostItemLabel(const std::string* frequency, std::size_t place)
{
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
        if (g.dropped) {
            lines.push_back(where + " not loaded (damaged values), with its " + Plural(g.lostWithGroup, item));
            continue;
        }
        if (g.lost.empty())
            continue;
        std::string list;
        for (std::size_t i = 0; i < g.lost.size() && i < Shown; ++i)
            list += (i ? ", " : "") + g.lost[i];
        if (g.lost.size() > Shown)
            list += " and " + std::to_string(g.lost.size() - Shown) + " more";
        lines.push_back(where + " : " + item + (g.lost.size() == 1 ? " " : "s ") + list +
                        " not loaded (damaged values)");
    }
    return lines;
}
