#pragma once

// A small Enigma 2.4 set written by hand for what an Enigma 1 file loses:
// five satellite transponders, one service on each.
//
//   tsid  system  FEC    lost in an Enigma 1 "services" file
//   0001  DVB-S2  9/10   system, modulation, roll-off, pilot; FEC
//   0002  DVB-S2  3/4    system, modulation, roll-off, pilot
//   0003  DVB-S   7/8    nothing
//   0004  DVB-S2  3/5    system, modulation, roll-off, pilot; FEC
//   0005  DVB-S   2/3    nothing
//
// So 3 DVB-S2 transponders and 2 FECs (index 9 and 7; Enigma 1 writes only
// up to 7/8, index 5).

#include <filesystem>
#include <fstream>

namespace cftest {

inline void WriteDvbs2Set(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "lamedb", std::ios::binary) << "eDVB services /4/\n"
                                                          "transponders\n"
                                                          "00c00000:0001:0001\n"
                                                          "\ts 11778000:27500000:1:9:192:2:0:1:2:0:2\n"
                                                          "/\n"
                                                          "00c00000:0002:0001\n"
                                                          "\ts 11817000:27500000:1:3:192:2:0:1:1:0:2\n"
                                                          "/\n"
                                                          "00c00000:0003:0001\n"
                                                          "\ts 11856000:22000000:0:5:192:2:0\n"
                                                          "/\n"
                                                          "00c00000:0004:0001\n"
                                                          "\ts 11895000:27500000:0:7:192:2:0:1:2:1:1\n"
                                                          "/\n"
                                                          "00c00000:0005:0001\n"
                                                          "\ts 12012000:27500000:1:2:192:2:0\n"
                                                          "/\n"
                                                          "end\n"
                                                          "services\n"
                                                          "0101:00c00000:0001:0001:25:0\n"
                                                          "Nine Ten HD\n"
                                                          "p:Test\n"
                                                          "0102:00c00000:0002:0001:25:0\n"
                                                          "Three Four HD\n"
                                                          "p:Test\n"
                                                          "0103:00c00000:0003:0001:1:0\n"
                                                          "Seven Eight\n"
                                                          "p:Test\n"
                                                          "0104:00c00000:0004:0001:25:0\n"
                                                          "Three Five HD\n"
                                                          "p:Test\n"
                                                          "0105:00c00000:0005:0001:2:0\n"
                                                          "Two Three Radio\n"
                                                          "p:Test\n"
                                                          "end\n";
    std::ofstream(folder / "satellites.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<satellites>\n"
           "\t<sat name=\"Astra 1 (19.2E)\" flags=\"0\" position=\"192\">\n"
           "\t\t<transponder frequency=\"11778000\" symbol_rate=\"27500000\" polarization=\"1\" fec_inner=\"9\" "
           "system=\"1\" modulation=\"2\" />\n"
           "\t</sat>\n"
           "</satellites>\n";
}

// The question the Save button and a Write to an Enigma 1 profile ask for it.
inline const char* const Dvbs2SetToEnigma1Question =
    "Loaded file is ENIGMA 2.4\xC2\xA0"
    "but you are saving ENIGMA.Are you sure ?\n\n"
    "ENIGMA cannot hold all of this set:\n"
    "- DVB-S2 transponders written as DVB-S, without their system, modulation, roll-off and pilot : 3\n"
    "- FECs that ENIGMA cannot write, written as Auto : 2";

} // namespace cftest
