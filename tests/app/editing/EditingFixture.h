/*
 * Sets up the shared editing state in two steps: FixtureTp and FixtureCh each build one
 * transponder or service, and SetUp fills the global LoadedSet from them after pointing the
 * program's clipboard at the test's own memory clipboard. FixtureCh reads LoadedSet.Transponders
 * to build a service key, so the transponder list must be in place before any service is built.
 * TearDown clears the model, detaches the clipboard and clears Modified again, and Service finds a
 * service by its number.
 */
#pragma once

// A small settings set in the global model, the same for every editing test:
// five transponders (three at 19.2E, two of them side by side), six
// services, two providers, two TV bouquets and one radio bouquet with a
// marker and an own name. Every test starts from it with Modified clear and
// its own clipboard.

#include "app/editing/BouquetCommands.h"
#include "platform/Clipboard.h"
#include "settings/Unit_lib.h"

#include <gtest/gtest.h>

#include <string>

namespace cftest {

inline TY_ENIG_TP FixtureTp(const std::string& ns, const std::string& tsid, const std::string& freq,
                            const std::string& pos)
{
    TY_ENIG_TP tp;
    tp.Namespace = ns;
    tp.Tsid = tsid;
    tp.Onid = "0001";
    // The key joins namespace, tsid and onid, e.g. "00C00000" + "0437" + "0001" =
    // "00C0000004370001", which ClipboardBlockTest reads back as Tp.Key.
    tp.Key = ns + tsid + "0001";
    tp.Kind = "S";
    tp.Frequency = freq;
    tp.SymbolRate = "27500000";
    tp.Polarisation = "1";
    tp.Fec = "3";
    tp.Position = pos;
    tp.Inversion = 2;
    tp.System = 1;
    tp.Modulation = 2;
    tp.Pilot = 2;
    return tp;
}

inline TY_ENIG_CH FixtureCh(std::int32_t number, const std::string& sid, std::int32_t tp, std::int32_t type,
                            const std::string& name, const std::string& provider)
{
    TY_ENIG_CH ch;
    ch.Number = number;
    ch.Sid = sid;
    ch.TpIndex = tp;
    ch.ServiceType = type;
    // The service key is sid + transponder key + type digits: service 200 gives "6DCA" +
    // "00C0000004370001" + "1" = "6DCA00C00000043700011". The transponder is read with an
    // unchecked index, so tp must point into the list SetUp already assigned.
    ch.Key = sid + LoadedSet.Transponders[static_cast<std::size_t>(tp)].Key + std::to_string(type);
    ch.Name = name;
    ch.Provider = provider;
    // Every fixture service has these five PIDs; the empty last one becomes the empty field before
    // the final three in a service line ("0065||0|0|0").
    ch.Pids = {"0065", "0066", "0068", "0065", ""};
    return ch;
}

class EditingTest : public ::testing::Test {
protected:
    // The number is the owner handle that blocks written through this clipboard carry in their
    // first four bytes.
    cf::TMemoryClipboard clipboard{0x01020304};

    void SetUp() override
    {
        cf::SetClipboard(&clipboard);
        ClearModel();
        SetSettingsView(nullptr);
        SetEnigmaVer(4);
        LoadedSet.Transponders = {
            FixtureTp("00C00000", "0437", "11836500", "019.2E"), // 0
            FixtureTp("00C00000", "0438", "11953500", "019.2E"), // 1
            FixtureTp("00820000", "0001", "10714000", "013.0E"), // 2
            FixtureTp("011A0000", "07D4", "10773000", "028.2E"), // 3
            FixtureTp("00C00000", "0441", "12187500", "019.2E"), // 4
        };
        LoadedSet.Services = {
            FixtureCh(200, "6DCA", 0, 1, "Das Erste", "ARD"),
            FixtureCh(201, "6D66", 1, 1, "ZDF", "ZDFvision"),
            FixtureCh(202, "0D49", 2, 1, "Rai 1", "RAI"),
            FixtureCh(203, "1B2D", 3, 1, "BBC One", "BSkyB"),
            FixtureCh(204, "0080", 4, 2, "Bayern 3", "ARD"),
            FixtureCh(205, "2EE3", 3, 25, "ITV HD", "BSkyB"),
        };
        // The next number a new service gets: ExchangeFilesTest's imported service comes out as
        // 206.
        LoadedSet.ServiceCounter = 206;
        // Provider members are service numbers (200, 204), not indexes into Services.
        LoadedSet.Providers = {{1, "ARD", 0, 0, {200, 204}}, {2, "RAI", 0, 0, {202}}};
        LoadedSet.ProviderCounter = 3;
        // Entries are triples: "S" with a service number or "D" with marker text, then an own
        // name; "Zweites" on 201 is the fixture's one renamed entry.
        LoadedSet.TvBouquets = {
            {"Favourites", "DBE00", 0, 0, 3, {{"S", "200", ""}, {"D", "News", ""}, {"S", "201", "Zweites"}, {"S", "202", ""}}, {}, {}},
            {"UK", "DBE01", 0, 0, 2, {{"S", "203", ""}, {"S", "200", ""}}, {}, {}},
        };
        LoadedSet.RadioBouquets = {{"Radio", "DBE00", 0, 0, 1, {{"S", "204", ""}}, {}, {}}};
        LoadedSet.TvBouquetCounter = 2;
        LoadedSet.RadioBouquetCounter = 1;
        // The model is global, so cut buffers are emptied here to keep a cut from one test out of
        // another's paste.
        EmptyCutBuffers();
        // Cleared only after all setup, so any later true value comes from the test's own
        // commands.
        LoadedSet.Modified = false;
    }

    void TearDown() override
    {
        ClearModel();
        cf::SetClipboard(nullptr);
        LoadedSet.Modified = false;
    }

    // Linear search by Number; returns nullptr if no service has it. The pointer points into
    // LoadedSet.Services and goes stale when that vector is resized.
    static TY_ENIG_CH* Service(std::int32_t number)
    {
        for (auto& ch : LoadedSet.Services)
            if (ch.Number == number)
                return &ch;
        return nullptr;
    }
};

} // namespace cftest
