/*
 * Works out the choices and the checked record for one edited transponder, and applies a record,
 * an insert placeholder or a delete to a loaded set. CheckTransponder validates the fields in a
 * fixed order and builds the new namespace and key without changing anything; StoreTransponder and
 * TTpEdits::Store write its result, with PutTransponder carrying a changed key into the key of
 * each service on that transponder. The position helpers chain: NormalizePosition feeds
 * PositionTenths, which feeds NamespacePosition.
 */
#include "app/transponders/TransponderEdit.h"

#include "app/dialog_parts/DialogFields.h"
#include "app/editing/ServiceCommands.h"
#include "settings/Fields.h"
#include "settings/NameTables.h"
#include "settings/Unit_lib.h"

#include <cstdio>

std::vector<std::string> TpSatItems(const std::vector<std::string>& satFilterItems,
                                    std::span<const TY_ENIG_SAT> satellites)
{
    std::vector<std::string> items;
    // The first filter item is skipped; one item or none gives an empty start.
    if (satFilterItems.size() > 1)
        items.assign(satFilterItems.begin() + 1, satFilterItems.end());
    for (const TY_ENIG_SAT& sat : satellites) {
        bool merged = false;
        for (std::string& item : items)
            if (item.compare(0, 6, sat.PositionText) == 0 && sat.PositionText.size() == 6) {
                item = item.substr(0, 6) + " --> " + sat.Name;
                merged = true;
                break;
            }
        if (!merged)
            items.push_back(sat.PositionText + " " + sat.Name);
    }
    return items;
}

std::vector<std::string> FecItems(std::int32_t v)
{
    if (v == VER_ENIGMA2_3 || v == VER_ENIGMA2_4)
        return {"Auto", "1/2", "2/3", "3/4", "3/5", "4/5", "5/6", "7/8", "8/9", "9/10", "None"};
    return {"Auto", "1/2", "2/3", "3/4", "5/6", "7/8", "None"};
}

std::optional<std::string> NormalizePosition(const std::string& text)
{
    const std::size_t dot = text.find('.');
    // The dot must follow one to three characters, and exactly one character and the side letter
    // must follow it.
    if (dot == std::string::npos || dot == 0 || dot > 3 || text.size() != dot + 3)
        return std::nullopt;
    const char side = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    if (side != 'E' && side != 'W')
        return std::nullopt;
    int degrees = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        degrees = degrees * 10 + (text[i] - '0');
    }
    // Degrees and tenths together are capped at 1800 tenths, so "180.0E" passes and "180.1E" does
    // not; this also keeps degrees to three digits, which the eight-byte buffer needs.
    if (!std::isdigit(static_cast<unsigned char>(text[dot + 1])) || degrees * 10 + (text[dot + 1] - '0') > 1800)
        return std::nullopt;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d.%c%c", degrees, text[dot + 1], side);
    return std::string(buf);
}

std::int32_t PositionTenths(const std::string& position)
{
    const auto p = NormalizePosition(position);
    if (!p)
        return 0;
    // Characters 0 to 2 are the degrees, 4 the tenth and 5 the side; text NormalizePosition
    // refuses counts as 0.
    const std::int32_t tenths = std::stoi(p->substr(0, 3)) * 10 + ((*p)[4] - '0');
    return (*p)[5] == 'W' ? -tenths : tenths;
}

std::string NamespacePosition(const std::string& position)
{
    const std::int32_t t = PositionTenths(position);
    // Example: "030.0W" gives -300, so "3300"; "019.2E" gives "192"; a refused position gives "0".
    return std::to_string(t < 0 ? 3600 + t : t);
}

namespace {

bool PositiveNumber(const std::string& text)
{
    std::int32_t v = 0;
    // Only plain digits pass, so a sign, a space or "0" is refused; TryParseInt must accept the
    // text as well.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && TryParseInt(text, v) && v > 0;
}

} // namespace

std::variant<TTpStored, TTpError> CheckTransponder(std::span<const TY_ENIG_TP> transponders, std::int32_t index,
                                                   const TTpFields& f, bool decimal)
{
    // An index that no longer names a row is reported against the frequency field.
    if (index < 0 || static_cast<std::size_t>(index) >= transponders.size())
        return TTpError{TTpField::Frequency, "The transponder is no longer in the list"};
    const TY_ENIG_TP& before = transponders[static_cast<std::size_t>(index)];
    const bool satellite = before.Kind == "S";

    std::string position = before.Position;
    if (satellite) {
        // No selected item gives an empty string here, which NormalizePosition refuses.
        const auto p = NormalizePosition(f.SatItem.substr(0, 6));
        if (!p)
            return TTpError{TTpField::Satellite, NoSatelliteText};
        position = *p;
    }
    // Checks run in a fixed order and only the first failure is answered: satellite, frequency,
    // symbol rate (satellite only), TSID, ONID, then the duplicate key.
    if (!PositiveNumber(f.Frequency))
        return TTpError{TTpField::Frequency, NotIntegerText(f.Frequency)};
    if (satellite && !PositiveNumber(f.SymbolRate))
        return TTpError{TTpField::SymbolRate, NotIntegerText(f.SymbolRate)};
    const auto tsid = IdFromText(f.Tsid, decimal, false);
    if (!tsid)
        return TTpError{TTpField::Tsid, IdErrorText(decimal)};
    const auto onid = IdFromText(f.Onid, decimal, false);
    if (!onid)
        return TTpError{TTpField::Onid, IdErrorText(decimal)};

    // Two transponders with one key could not be told apart: their
    // services would all go to the first after a save and load.
    const std::string ns = NamespaceHex(CalcNamespace(before.Kind, *tsid, *onid, f.Frequency,
                                                      satellite ? NamespacePosition(position) : std::string("0")));
    const std::string key = ns + *tsid + *onid;
    // The row being edited is skipped, so storing an unchanged transponder passes.
    for (std::size_t i = 0; i < transponders.size(); ++i)
        if (static_cast<std::int32_t>(i) != index && transponders[i].Key == key)
            return TTpError{TTpField::Tsid, SameTransponderText};

    // Starting from the old record keeps whatever the fields do not carry, such as a cable
    // transponder's polarisation and symbol rate.
    TTpStored stored{before, false};
    TY_ENIG_TP& tp = stored.Record;
    tp.Position = position;
    tp.Frequency = f.Frequency;
    if (satellite) {
        tp.Polarisation = std::to_string(f.Polarisation);
        tp.SymbolRate = f.SymbolRate;
        // A FEC the list does not offer (a DVB-S2 rate read with an Enigma 1
        // set) stays as it was.
        if (!f.FecText.empty())
            tp.Fec = FecTextToIndex(f.FecText);
    }
    tp.Tsid = *tsid;
    tp.Onid = *onid;
    tp.Namespace = ns;
    tp.Inversion = f.Inversion;
    tp.ScanFlags = f.ScanFlags;
    tp.System = f.System;
    tp.Modulation = f.Modulation;
    tp.RollOff = f.RollOff;
    tp.Pilot = f.Pilot;
    tp.Key = key;
    stored.ListChanged = tp.Position != before.Position || tp.Frequency != before.Frequency ||
                         tp.Polarisation != before.Polarisation || tp.SymbolRate != before.SymbolRate ||
                         tp.Fec != before.Fec;
    return stored;
}

std::variant<TTpStored, TTpError> StoreTransponder(TLoadedSet& set, std::int32_t index, const TTpFields& f,
                                                   bool decimal)
{
    auto result = CheckTransponder(set.Transponders, index, f, decimal);
    if (const auto* stored = std::get_if<TTpStored>(&result))
        PutTransponder(set, index, stored->Record);
    return result;
}

void PutTransponder(TLoadedSet& set, std::int32_t index, const TY_ENIG_TP& record)
{
    // An out-of-range index changes nothing and leaves Modified as it was.
    if (index < 0 || static_cast<std::size_t>(index) >= set.Transponders.size())
        return;
    TY_ENIG_TP& tp = set.Transponders[static_cast<std::size_t>(index)];
    // The keys are compared before the overwrite, after which they would be equal.
    const bool newKey = tp.Key != record.Key;
    tp = record;
    if (newKey)
        for (TY_ENIG_CH& s : set.Services)
            if (s.TpIndex == index)
                s.Key = s.Sid + tp.Key + std::to_string(s.ServiceType);
    set.Modified = true;
}

TY_ENIG_TP NewTransponder()
{
    TY_ENIG_TP tp;
    tp.Namespace = "00000000";
    tp.Tsid = "0000";
    tp.Onid = "0000";
    // The key is sixteen zeros and the position "13.0E" has five characters, so row selection does
    // not pick a satellite item for this record.
    tp.Key = std::string(16, '0');
    tp.Kind = "S";
    tp.Frequency = "10000000";
    tp.SymbolRate = "27500000";
    tp.Polarisation = "0";
    tp.Fec = "0";
    tp.Position = "13.0E";
    return tp;
}

std::size_t DeleteTransponder(TLoadedSet& set, std::int32_t index, bool withServices)
{
    if (index < 0 || static_cast<std::size_t>(index) >= set.Transponders.size())
        return 0;
    std::size_t removed = 0;
    if (withServices) {
        // Services are removed while their TpIndex still names this transponder; only then is it
        // erased and the later TpIndex values shifted down.
        std::vector<std::int32_t> numbers;
        for (const TY_ENIG_CH& s : set.Services)
            if (s.TpIndex == index)
                numbers.push_back(s.Number);
        removed = DeleteServices(set, numbers);
    }
    set.Transponders.erase(set.Transponders.begin() + index);
    for (TY_ENIG_CH& s : set.Services)
        if (s.TpIndex > index)
            --s.TpIndex;
    set.Modified = true;
    return removed;
}
