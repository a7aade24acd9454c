/*
 * Moves lines between the program and the clipboard as an encoded block of a private format. A
 * function-local static keeps the last block this copy wrote and the entries behind it. A paste
 * compares the clipboard's bytes with that block, and only an identical block from this running
 * copy hands its entries to PasteLines.
 */
#include "app/editing/BlockClipboard.h"

#include "app/editing/ClipboardBlock.h"
#include "app/editing/ClipboardFormat.h"
#include "platform/Clipboard.h"
#include "settings/Unit_lib.h"

namespace {

// The block this copy put on the clipboard last and the entries behind it.
struct TLastCopy {
    std::vector<std::uint8_t> Block;
    ARR_ARR_OF_STRING Entries;
};

TLastCopy& LastCopy()
{
    static TLastCopy last;
    return last;
}

} // namespace

void PutLinesOnClipboard(const std::vector<std::string>& lines, ARR_ARR_OF_STRING entries)
{
    std::vector<std::uint8_t> block = EncodeBlock(OwnerHandle(), lines);
    cf::Clipboard().SetBlock(ClipboardFormat, block);
    // The remembered block is the very bytes put on the clipboard, so a later paste or withdrawal
    // can compare them byte for byte.
    LastCopy().Block = std::move(block);
    // One entry per whole line: a kept entry's line may run over slots.
    LastCopy().Entries =
        entries.size() == JoinContinuedLines(lines).size() ? std::move(entries) : ARR_ARR_OF_STRING();
}

std::size_t CopyServicesToClipboard(const std::vector<std::int32_t>& numbers)
{
    const std::vector<std::string> lines = ServiceLinesOf(numbers);
    PutLinesOnClipboard(lines);
    return lines.size();
}

std::size_t CopyEntriesToClipboard(const ARR_ARR_OF_STRING& entries)
{
    ARR_ARR_OF_STRING kept;
    const std::vector<std::string> lines = EntryLinesOf(entries, &kept);
    PutLinesOnClipboard(lines, std::move(kept));
    return lines.size();
}

TClipboardPaste PasteFromClipboard(bool entryMode, const TPasteProgress& progress)
{
    TClipboardPaste paste;
    const auto bytes = cf::Clipboard().GetBlock(ClipboardFormat);
    // With no block of the format, Present stays false and nothing is changed.
    if (!bytes)
        return paste;
    paste.Present = true;
    ServiceClipboardBlock block;
    if (!DecodeBlock(*bytes, block)) {
        // A damaged block returns before the clipboard is cleared, so it stays there, and Starting
        // is never called.
        paste.Damaged = true;
        return paste;
    }
    paste.OtherCopy = ClipboardFromOtherInstance();
    if (progress.Starting)
        progress.Starting(block.Lines.size());

    TPasteOptions options;
    options.EntryMode = entryMode;
    options.SameCopy = !paste.OtherCopy;
    // Entries are handed over only when the bytes equal this copy's last block exactly; a block
    // from another copy, or an older block, pastes without them.
    if (options.SameCopy && *bytes == LastCopy().Block)
        options.CopiedEntries = &LastCopy().Entries;
    options.Progress = progress.Step;
    paste.Result = PasteLines(block.Lines, options);
    LoadedSet.Modified = true;
    cf::Clipboard().Clear();
    return paste;
}

bool WithdrawOwnBlock()
{
    const auto bytes = cf::Clipboard().GetBlock(ClipboardFormat);
    // Only bytes equal to the remembered block are withdrawn; before any copy here the remembered
    // block is empty, so nothing is withdrawn.
    if (!bytes || LastCopy().Block.empty() || *bytes != LastCopy().Block)
        return false;
    cf::Clipboard().Clear();
    return true;
}
