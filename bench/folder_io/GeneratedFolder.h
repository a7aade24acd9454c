/*
 * Generates settings folders as plain text for the folder benchmarks to load. Write builds the
 * base folder, and WriteWithMixedBouquets first calls Write and then overwrites its 50
 * user-bouquet files with mixed lines. Both derive every transponder and service reference from
 * the service index by the same arithmetic, so the plain bouquet references match entries that
 * Write put into lamedb. WriteText writes every file.
 */
#pragma once

// Writes a receiver settings folder of a given size straight as text, the
// way a receiver would have written it: lamedb 4 with `services` services on
// services / 10 transponders, bouquets.tv naming 50 user-bouquet files that
// together reference every service, an empty bouquets.radio, satellites.xml
// with 40 satellites of 100 transponders, and empty blacklist and whitelist.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace genfolder {

inline void WriteText(const std::filesystem::path& file, const std::string& text)
{
    // Binary mode keeps each "\n" as written, and operator<< writes the string's full length, so a
    // NUL inside a line reaches the file too.
    std::ofstream(file, std::ios::binary) << text;
}

inline void Write(const std::filesystem::path& dir, int services)
{
    std::filesystem::create_directories(dir);
    // Ten consecutive services share one transponder, because ref takes t = s / 10; 50,000
    // services give 5,000 transponders.
    const int tps = services / 10;
    char buf[256];

    std::string lamedb = "eDVB services /4/\ntransponders\n";
    for (int t = 0; t < tps; ++t) {
        // pos cycles through seven values, 130, 192, …, 502. For t = 8 it is 192, written "%04x"
        // as 00c0 followed by "0000". t % 65536 and 1 + t / 65536 keep both fields within 16 bits:
        // t = 70000 gives 1170 and 2.
        const int pos = 130 + (t % 7) * 62;
        std::snprintf(buf, sizeof buf, "%04x0000:%04x:%04x\n", pos, t % 65536, 1 + t / 65536);
        lamedb += buf;
        // Every third transponder gets the short line with symbol rate 27500000, the others the
        // longer one. The frequency repeats every 400 transponders in steps of 5000.
        if (t % 3 == 0)
            std::snprintf(buf, sizeof buf, "\ts %d:%d:%d:%d:%d:2:0\n/\n", 10700000 + (t % 400) * 5000, 27500000,
                          t % 2, 3, pos);
        else
            std::snprintf(buf, sizeof buf, "\ts %d:%d:%d:%d:%d:2:0:1:2:0:2\n/\n", 10700000 + (t % 400) * 5000,
                          22000000, t % 2, 4, pos);
        lamedb += buf;
    }
    lamedb += "end\nservices\n";
    // One reference in either lamedb's form or the bouquet's form. Type is 2 for every fifth
    // service, else 25. For s = 12 it gives "000c:00c00000:0001:0001:25:0" or "#SERVICE
    // 1:0:19:C:1:1:C00000:0:0:0:". It returns a copy, because buf is reused.
    auto ref = [&](int s, bool lamedbForm) {
        const int t = s / 10;
        const int pos = 130 + (t % 7) * 62;
        const int type = s % 5 == 0 ? 2 : 25;
        if (lamedbForm)
            std::snprintf(buf, sizeof buf, "%04x:%04x0000:%04x:%04x:%d:0\n", s % 65536, pos, t % 65536,
                          1 + t / 65536, type);
        else
            std::snprintf(buf, sizeof buf, "#SERVICE 1:0:%X:%X:%X:%X:%X0000:0:0:0:\n", type, s % 65536, t % 65536,
                          1 + t / 65536, pos);
        return std::string(buf);
    };
    for (int s = 0; s < services; ++s) {
        lamedb += ref(s, true);
        // Every eleventh service's name carries non-ASCII text.
        std::snprintf(buf, sizeof buf, "Channel %d HD %s\n", s, s % 11 == 0 ? "Первый канал" : "Television");
        lamedb += buf;
        std::snprintf(buf, sizeof buf, "p:Provider %d,c:00%04x,c:01%04x,c:03%04x,c:050001,C:0d05,C:1830,f:40\n",
                      s % 97, 0x100 + s % 50, 0x200 + s % 50, 0x100 + s % 50);
        lamedb += buf;
    }
    lamedb += "end\n";
    WriteText(dir / "lamedb", lamedb);

    constexpr int kBouquets = 50;
    std::string list = "#NAME Bouquets (TV)\n";
    // per is the ceiling of services / 50, so the 50 files cover every service: 50,000 gives 1,000
    // each. With 101 services per is 3, and the bouquets from 34 on hold only their name line.
    const int per = (services + kBouquets - 1) / kBouquets;
    for (int b = 0; b < kBouquets; ++b) {
        std::snprintf(buf, sizeof buf, "userbouquet.gen%02d.tv", b);
        const std::string name = buf;
        list += "#SERVICE 1:7:1:0:0:0:0:0:0:0:FROM BOUQUET \"" + name + "\" ORDER BY bouquet\n";
        std::string text = "#NAME Bouquet " + std::to_string(b) + "\n";
        for (int s = b * per; s < services && s < (b + 1) * per; ++s) {
            // A marker with its description comes before the first service of each file and every
            // 500th after it.
            if ((s - b * per) % 500 == 0)
                text += "#SERVICE 1:64:0:0:0:0:0:0:0:0:\n#DESCRIPTION --- " + std::to_string(s) + " ---\n";
            text += ref(s, false);
        }
        WriteText(dir / name, text);
    }
    WriteText(dir / "bouquets.tv", list);
    WriteText(dir / "bouquets.radio", "#NAME Bouquets (Radio)\n");
    WriteText(dir / "blacklist", "");
    WriteText(dir / "whitelist", "");

    std::string sat = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<satellites>\n";
    // 40 satellites at positions 50, 80, …, 1220, each with 100 transponders 20,000 apart and
    // alternating polarization.
    for (int s = 0; s < 40; ++s) {
        std::snprintf(buf, sizeof buf, "\t<sat name=\"Satellite %d\" flags=\"1\" position=\"%d\">\n", s, 50 + s * 30);
        sat += buf;
        for (int t = 0; t < 100; ++t) {
            std::snprintf(buf, sizeof buf,
                          "\t\t<transponder frequency=\"%d\" symbol_rate=\"27500000\" polarization=\"%d\" "
                          "fec_inner=\"3\" inversion=\"2\" modulation=\"1\" system=\"0\"/>\n",
                          10700000 + t * 20000, t % 2);
            sat += buf;
        }
        sat += "\t</sat>\n";
    }
    sat += "</satellites>\n";
    WriteText(dir / "satellites.xml", sat);
}

// The folder of Write, its user bouquets rewritten the way users keep them:
// beside a reference to each service of the set, in every 100 entries about
// 5 markers with their texts, 6 streams with their names, 2 services the set
// lacks, 2 or 3 descriptions of the service before them, and half a damaged
// line (a ";" for a ":", a stray byte for the separator after "#SERVICE", a
// NUL in a reference, a line of cut text), each kind in turn.
inline void WriteWithMixedBouquets(const std::filesystem::path& dir, int services)
{
    Write(dir, services);
    constexpr int kBouquets = 50;
    // The same per as Write, so each rewritten file keeps the same services.
    const int per = (services + kBouquets - 1) / kBouquets;
    char buf[256];
    // Counted over all bouquets, not per file, so the four kinds of damage rotate through the
    // whole folder.
    int damaged = 0;
    for (int b = 0; b < kBouquets; ++b) {
        std::string text = "#NAME Bouquet " + std::to_string(b) + "\n";
        int entry = 0;
        for (int s = b * per; s < services && s < (b + 1) * per; ++s, ++entry) {
            // entry restarts at 0 in each file. For example, entry 0 gets a marker, 3 a stream, 7
            // the odd reference, 11 a damaged line and 21 a description after its service.
            if (entry % 20 == 0) {
                std::snprintf(buf, sizeof buf, "#SERVICE 1:64:%X:0:0:0:0:0:0:0:\n#DESCRIPTION --- Group %d ---\n",
                              entry / 20 + 1, entry / 20 + 1);
                text += buf;
            }
            if (entry % 16 == 3) {
                std::snprintf(buf, sizeof buf,
                              "#SERVICE 4097:0:1:0:0:0:0:0:0:0:http%%3a//192.0.2.%d%%3a8001/live/%d.ts:Stream %d\n"
                              "#DESCRIPTION Stream %d\n",
                              1 + s % 200, s, s, s);
                text += buf;
            }
            if (entry % 50 == 7) {
                // Unlike ref, the fourth field here is s % 65536 rather than the transponder's,
                // and the second is at least F000.
                std::snprintf(buf, sizeof buf, "#SERVICE 1:0:19:%X:%X:2:%X0000:0:0:0:\n", 0xF000 + s % 4096,
                              s % 65536, 130 + (s % 7) * 62);
                text += buf;
            }
            if (entry % 200 == 11) {
                const int t = s / 10;
                std::snprintf(buf, sizeof buf, "1:0:19:%X:%X:%X:%X0000:0:0:0:", s % 65536, t % 65536, 1 + t / 65536,
                              130 + (t % 7) * 62);
                std::string ref = buf;
                switch (damaged++ % 4) {
                case 0:
                    // The search starts at byte 6 of "1:0:19:…", which is the colon after "19", so
                    // that colon becomes ';'.
                    ref[ref.find(':', 6)] = ';';
                    text += "#SERVICE " + ref + "\n";
                    break;
                case 1:
                    text += "#SERVICE!" + ref + "\n";
                    break;
                case 2:
                    // Byte 8 falls within or just after the field that follows "1:0:19:", so the
                    // reference breaks there.
                    ref.insert(8, 1, '\0');
                    text += "#SERVICE " + ref + "\n";
                    break;
                default:
                    text += "ICE 1:0:19:" + std::to_string(s) + " cut off\n";
                    break;
                }
            }
            // Built as ref builds it, so this line names the service Write put into lamedb.
            const int t = s / 10;
            const int type = s % 5 == 0 ? 2 : 25;
            std::snprintf(buf, sizeof buf, "#SERVICE 1:0:%X:%X:%X:%X:%X0000:0:0:0:\n", type, s % 65536, t % 65536,
                          1 + t / 65536, 130 + (t % 7) * 62);
            text += buf;
            if (entry % 40 == 21)
                text += "#DESCRIPTION My channel " + std::to_string(s) + "\n";
        }
        // Same name as in Write's bouquets.tv, so this file replaces Write's.
        std::snprintf(buf, sizeof buf, "userbouquet.gen%02d.tv", b);
        WriteText(dir / buf, text);
    }
}

} // namespace genfolder
