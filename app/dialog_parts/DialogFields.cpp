/*
 * Converts ids between the stored four-digit hexadecimal text and what the user sees or types, and
 * builds the one-line transponder texts and a parse error message, with no state of its own.
 */
#include "app/dialog_parts/DialogFields.h"

#include "settings/Fields.h"
#include "settings/NameTables.h"

#include <cstdio>

std::string ShowId(const std::string& hex, bool decimal)
{
    if (!decimal || hex.empty())
        return hex;
    // Text longer than eight hex digits, or holding any other character, is shown as stored, so
    // stoul neither exceeds 32 bits nor throws; "00FF" shows as "255".
    if (hex.size() > 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return hex;
    return std::to_string(std::stoul(hex, nullptr, 16));
}

std::optional<std::string> IdFromText(const std::string& text, bool decimal, bool emptyAllowed)
{
    if (text.empty())
        return emptyAllowed ? std::optional<std::string>(std::string()) : std::nullopt;
    // The length cap of five decimal or four hex characters keeps value within 32 bits before the
    // 0xFFFF check; "70000" passes the length but is refused by that check.
    if (text.size() > (decimal ? 5u : 4u))
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (!decimal && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (!decimal && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * (decimal ? 10u : 16u) + static_cast<std::uint32_t>(digit);
    }
    if (value > 0xFFFFu)
        return std::nullopt;
    char buf[8];
    // The result is padded to four upper-case digits: decimal "255" and hex "ff" both become
    // "00FF".
    std::snprintf(buf, sizeof buf, "%04X", value);
    return std::string(buf);
}

std::string PolarisationText(const TY_ENIG_TP& tp)
{
    // Cable and terrestrial lines hold other values in that field.
    if (tp.Kind == "C" || tp.Kind == "T" || tp.Kind == "t")
        return {};
    // Any polarisation text other than "0" reads as vertical.
    return tp.Polarisation == "0" ? "H" : "V";
}

std::string TpListText(const TY_ENIG_TP& tp)
{
    const std::string pol = PolarisationText(tp);
    return tp.Position + " " + tp.Frequency + " " + (pol.empty() ? "" : pol + " ") + " " + tp.SymbolRate + " " +
           FecIndexToText(tp.Fec);
}

std::string NotIntegerText(const std::string& text) { return "'" + text + "' is not a valid integer value"; }
