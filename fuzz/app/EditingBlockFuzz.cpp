// The clipboard block reader and the .CBU line reader on arbitrary bytes,
// pasting into a small model: whatever comes in, every line is either
// refused or read whole, a service line or a kept entry written again reads
// back the same, and the model stays consistent (every entry names a
// service, every service a transponder).

#include "app/editing/BouquetCommands.h"
#include "app/editing/ClipboardBlock.h"
#include "app/editing/ExchangeFiles.h"
#include "app/editing/ServicePaste.h"
#include "settings/Unit_lib.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <unordered_set>

namespace {

void SmallModel()
{
    ClearModel();
    EmptyCutBuffers();
    SetEnigmaVer(4);
    TY_ENIG_TP tp;
    tp.Namespace = "00C00000";
    tp.Tsid = "0437";
    tp.Onid = "0001";
    tp.Key = tp.Namespace + tp.Tsid + tp.Onid;
    tp.Kind = "S";
    tp.Frequency = "11836500";
    tp.SymbolRate = "27500000";
    tp.Polarisation = "1";
    tp.Fec = "3";
    tp.Position = "019.2E";
    LoadedSet.Transponders = {tp};
    TY_ENIG_CH ch;
    ch.Sid = "6DCA";
    ch.ServiceType = 1;
    ch.Key = ch.Sid + tp.Key + "1";
    ch.Number = 200;
    ch.Name = "Das Erste";
    LoadedSet.Services = {ch};
    LoadedSet.ServiceCounter = 201;
    LoadedSet.TvBouquets = {{"Fav", "0000", 0, 0, 1, {{"S", "200", ""}}, {}, {}}};
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void PasteAndCheck(const std::vector<std::string>& lines, bool sameCopy)
{
    const std::vector<std::string> whole = JoinContinuedLines(lines);
    for (const std::string& line : whole) {
        const TLineSlot slot = ParseLine(line);
        if (slot.Kind == TLineSlot::TKind::Kept) {
            // A kept entry written again, over as many slots as it takes,
            // reads back the same.
            const std::vector<std::string> slots = KeptEntryLines(slot.Reference, slot.Description);
            for (const std::string& piece : slots)
                Check(piece.size() <= MaxLineBytes);
            const std::vector<std::string> joined = JoinContinuedLines(slots);
            Check(joined.size() == 1);
            const TLineSlot again = ParseLine(joined[0]);
            Check(again.Kind == TLineSlot::TKind::Kept && again.Reference == slot.Reference &&
                  again.Description == slot.Description);
            continue;
        }
        // Lines a file may hold beyond the slot size are read, but only
        // those that fit a slot must survive being written again.
        if (slot.Kind != TLineSlot::TKind::Service || line.size() > MaxLineBytes)
            continue;
        const TLineSlot again = ParseLine(ServiceLine(slot.Ch, slot.Tp, 0));
        Check(again.Kind == TLineSlot::TKind::Service);
        Check(again.Ch.Key == slot.Ch.Key && again.Tp == slot.Tp);
        Check(slot.Ch.Name.starts_with(again.Ch.Name) && slot.Ch.Provider.starts_with(again.Ch.Provider));
        Check(again.Ch.Pids == slot.Ch.Pids && again.Ch.Flags == slot.Ch.Flags);
    }
    TPasteOptions options;
    options.EntryMode = true;
    options.SameCopy = sameCopy;
    const TPasteResult result = PasteLines(lines, options);
    InsertEntries(TListKind::TvBouquets, 0, 1, result.Entries);
    InsertEntries(TListKind::Providers, 0, 0, result.Entries); // no provider: nothing

    std::unordered_set<std::int32_t> numbers;
    for (const auto& ch : LoadedSet.Services) {
        Check(ch.TpIndex >= 0 && static_cast<std::size_t>(ch.TpIndex) < LoadedSet.Transponders.size());
        numbers.insert(ch.Number);
    }
    for (const auto& e : LoadedSet.TvBouquets[0].Entries) {
        // A kept reference is one line of a bouquet file: never empty, never broken.
        const bool kept = e[0] == "R" && !e[1].empty() && e[1].view().find_first_of("\r\n") == std::string_view::npos;
        Check(e.size() == 3 && (e[0] == "D" || kept || numbers.count(std::stoi(e[1])) == 1));
    }
    Check(result.Entries.size() + result.Skipped.size() == whole.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SmallModel();
    const std::span<const std::uint8_t> bytes(data, size);
    TDecodedBlock block;
    if (DecodeBlock(bytes, block)) {
        Check(block.Lines.size() * BlockSlotSize + BlockHeaderSize <= size);
        PasteAndCheck(block.Lines, size % 2 == 0);
    }
    SmallModel();
    PasteAndCheck(UserBouquetLines(std::string(reinterpret_cast<const char*>(data), size)), false);
    return 0;
}
