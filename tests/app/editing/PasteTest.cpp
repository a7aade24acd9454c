// Copy and paste of services and entries through the clipboard, between
// two running copies (two clipboard doubles sharing one store) and within
// one: what is matched, what is added, the count message, damaged blocks,
// own names, and what a declined cut leaves on the clipboard.

#include "EditingFixture.h"

#include "app/editing/BlockClipboard.h"
#include "app/editing/BouquetCommands.h"
#include "app/editing/ClipboardBlock.h"
#include "app/editing/ClipboardFormat.h"
#include "app/editing/ServicePaste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cftest::EditingTest;

// Lines another copy wrote: its own set, differing from the fixture.
std::vector<std::string> OtherCopyLines()
{
    // Three service lines and one title line: the first service line carries service 200's key
    // under the number 412, and the title turns into a "D" marker entry. Pasted lines come back as
    // entries in this same order.
    return {
        // Service 200's key: already here.
        "00C00000|0437|0001|S|11836500|27500000|1|3|019.2E|2|0|1|2|0|2|6DCA|0|1|412|Das Erste|ARD|0065|0066|0068|0065||0|0|0",
        "TITLE|Films",
        // New service on a known transponder (0438).
        "00C00000|0438|0001|S|11953500|27500000|1|3|019.2E|2|0|1|2|0|2|6D67|1|1|413|3sat|ZDFvision|00D2|00DC|00E6|00D2||0|1|0",
        // New service on a transponder the fixture lacks.
        "00DC0000|0001|0002|S|10832000|22000000|0|3|022.0E|2|0|0|1|0|2|0ABC|7|2|414|Radio 1|SRG||0100|||0101|4|0|1",
    };
}

struct TwoCopies : EditingTest {
    cf::TMemoryClipboard other{clipboard, 77};
    void PutFromOther(const std::vector<std::string>& lines)
    {
        // The block is stamped with the double's owner handle; that stamp is what marks it as
        // foreign.
        other.SetBlock(ClipboardFormat, EncodeBlock(other.OwnerHandle(), lines));
    }
};

} // namespace

TEST_F(TwoCopies, PasteFromAnotherCopyAddsMissingServicesAndTransponders)
{
    // The fixture starts with 6 services, 5 transponders and a service counter of 206. The line
    // keyed like 200 adds nothing. 3sat and Radio 1 get numbers 206 and 207, which leaves the
    // counter at 208. Only Radio 1's transponder is new.
    PutFromOther(OtherCopyLines());
    const TClipboardPaste paste = PasteFromClipboard(false);
    ASSERT_TRUE(paste.Present);
    EXPECT_TRUE(paste.OtherCopy);
    EXPECT_TRUE(paste.Result.Skipped.empty());
    EXPECT_EQ(paste.Result.NewServices, (std::vector<std::int32_t>{206, 207}));
    EXPECT_EQ(paste.Result.TranspondersAdded, 1);
    EXPECT_EQ(LoadedSet.ServiceCounter, 208);
    ASSERT_EQ(LoadedSet.Services.size(), 8u);
    ASSERT_EQ(LoadedSet.Transponders.size(), 6u);

    // 3sat joins existing transponder 1, whose key is 00C00000+0438+0001. Its service key is the
    // line's 6D67, then that transponder key, then a trailing 1.
    const TY_ENIG_CH& sat3 = LoadedSet.Services[6];
    EXPECT_EQ(sat3.Number, 206) << "numbered here, not by the other copy";
    EXPECT_EQ(sat3.TpIndex, 1);
    EXPECT_EQ(sat3.Key, "6D6700C0000004380001" "1");
    EXPECT_EQ(sat3.Name, "3sat");
    EXPECT_EQ(sat3.Black, 1);
    const TY_ENIG_CH& radio = LoadedSet.Services[7];
    // Radio 1 stands on the transponder this paste appended, at index 5. Empty PID fields in the
    // line stay empty strings, giving "", "0100", "", "", "0101". Its last three fields, 4|0|1,
    // arrive as Flags 4, Black 0 and White 1. The 3sat line's 0|1|0 gives Black 1 in the same way.
    EXPECT_EQ(radio.TpIndex, 5);
    EXPECT_EQ(radio.ServiceType, 2);
    EXPECT_EQ(radio.Flags, 4);
    EXPECT_EQ(radio.White, 1);
    EXPECT_EQ(radio.Pids, (decltype(TY_ENIG_CH::Pids){"", "0100", "", "", "0101"}));
    const TY_ENIG_TP& tp = LoadedSet.Transponders[5];
    // The new transponder's key joins the line's first three fields: 00DC0000 + 0001 + 0002.
    EXPECT_EQ(tp.Key, "00DC000000010002");
    EXPECT_EQ(tp.Position, "022.0E");
    EXPECT_EQ(tp.Frequency, "10832000");
    EXPECT_EQ(tp.Modulation, 1);

    // A successful paste takes the block off the clipboard, so a second paste of the same block
    // cannot add the services twice.
    EXPECT_FALSE(ClipboardHasOwnFormat()) << "a block is pasted once";
    EXPECT_TRUE(LoadedSet.Modified);
    // The message is the channel count line and CRLF, then a blank line and the transponder line
    // when any transponder was added. With zero transponders only the first line and its CRLF
    // remain.
    EXPECT_EQ(PasteCountMessage(paste.Result.NewServices.size(), paste.Result.TranspondersAdded),
              "2 channel(s) inserted in main list\r\n\r\n1 transponder inserted");
    EXPECT_EQ(PasteCountMessage(3, 0), "3 channel(s) inserted in main list\r\n");
}

TEST_F(TwoCopies, EnigmaOneSettingsStoreNoDvbS2System)
{
    // Under SetEnigmaVer(2) the pasted transponder's System is stored as 0, while its Modulation
    // of 1 still comes through.
    SetEnigmaVer(2);
    PutFromOther({"00DC0000|0001|0002|S|10832000|22000000|0|3|022.0E|2|0|1|1|0|2|0ABC|7|1|414|X|Y||||||0|0|0"});
    PasteFromClipboard(false);
    EXPECT_EQ(LoadedSet.Transponders.back().System, 0);
    EXPECT_EQ(LoadedSet.Transponders.back().Modulation, 1);
}

TEST_F(TwoCopies, EntryPasteFromAnotherCopyMatchesByKey)
{
    PutFromOther(OtherCopyLines());
    // Entry paste maps each service line to a service here by key. The number 412 therefore
    // becomes entry S200, and the title becomes a "D" marker with an empty own name.
    const TClipboardPaste paste = PasteFromClipboard(true);
    EXPECT_EQ(paste.Result.Entries,
              (ARR_ARR_OF_STRING{{"S", "200", ""}, {"D", "Films", ""}, {"S", "206", ""}, {"S", "207", ""}}));
    // Bouquet 1 holds two entries. Inserting at row 1 puts the four pasted entries at rows 1 to 4,
    // so the Films marker lands at row 2 and the total is 6.
    InsertEntries(TListKind::TvBouquets, 1, 1, paste.Result.Entries);
    EXPECT_EQ(LoadedSet.TvBouquets[1].Entries.size(), 6u);
    EXPECT_EQ(LoadedSet.TvBouquets[1].Entries[2], (TY_TEXT_TRIPLE{"D", "Films", ""}));
}

TEST_F(TwoCopies, MalformedSlotsAreSkippedAndReported)
{
    std::vector<std::string> lines = OtherCopyLines();
    lines.insert(lines.begin() + 1, "00C00000|0437|0001|S|x|27500000|1|3|019.2E|2|0|1|2|0|2|6DCB|0|1|1|A|B||||||0|0|0");
    lines.push_back("garbage");
    PutFromOther(lines);
    const TClipboardPaste paste = PasteFromClipboard(true);
    EXPECT_EQ(paste.Result.Skipped,
              (std::vector<std::string>{"line 2: bad tuning data", "line 6: not a service or description line"}));
    EXPECT_EQ(paste.Result.Entries.size(), 4u) << "the good lines still arrive";
    EXPECT_EQ(paste.Result.NewServices.size(), 2u);
    // The message states the skip count and lists each reason behind "- ".
    const std::string message = SkippedLinesMessage(paste.Result.Skipped);
    EXPECT_NE(message.find("2 line(s) skipped"), std::string::npos);
    EXPECT_NE(message.find("- line 6: not a service or description line"), std::string::npos);
}

TEST_F(TwoCopies, ShortBlockPastesNothing)
{
    // Cutting one byte off the encoded block leaves it present but damaged. Nothing is pasted, the
    // services stay equal to the snapshot, and Modified stays false.
    std::vector<std::uint8_t> block = EncodeBlock(77, OtherCopyLines());
    block.resize(block.size() - 1);
    other.SetBlock(ClipboardFormat, block);
    const ARR_ENIG_CH before = LoadedSet.Services;
    const TClipboardPaste paste = PasteFromClipboard(true);
    EXPECT_TRUE(paste.Present);
    EXPECT_TRUE(paste.Damaged);
    EXPECT_TRUE(paste.Result.Entries.empty());
    EXPECT_EQ(LoadedSet.Services, before);
    EXPECT_FALSE(LoadedSet.Modified);
}

TEST_F(EditingTest, SameCopyServicePasteFindsTheServicesAndEmptiesTheClipboard)
{
    // Number 999 has no service, so only three lines are copied.
    EXPECT_EQ(CopyServicesToClipboard({200, 202, 203, 999}), 3u);
    ASSERT_TRUE(ClipboardHasOwnFormat());
    EXPECT_FALSE(ClipboardFromOtherInstance());
    // A paste within the same copy finds the services already there: it adds none and still
    // empties the clipboard.
    const TClipboardPaste paste = PasteFromClipboard(false);
    EXPECT_FALSE(paste.OtherCopy);
    EXPECT_TRUE(paste.Result.NewServices.empty());
    EXPECT_EQ(LoadedSet.Services.size(), 6u);
    EXPECT_FALSE(ClipboardHasOwnFormat());
    EXPECT_FALSE(PasteFromClipboard(true).Present) << "the second paste finds an empty clipboard";
}

TEST_F(EditingTest, EntriesCopiedWithinOneCopyKeepOwnNamesAndTheirVeryService)
{
    // Service 206 shares 201's key; the bouquet names 206, with its own name.
    TY_ENIG_CH twin = LoadedSet.Services[1];
    twin.Number = 206;
    twin.Name = "ZDF (second)";
    LoadedSet.Services.push_back(twin);
    LoadedSet.TvBouquets[0].Entries.push_back({"S", "206", "Twin"});

    // Rows 0, 1, 2 and 4 of bouquet 0 are S200, the News marker, S201 "Zweites" and the twin's
    // S206 "Twin". Within one copy the numbers are kept as they are, so 206 is not folded onto
    // 201, and own names survive.
    EXPECT_EQ(CopyEntriesToClipboard(TakeEntries(TListKind::TvBouquets, 0, {0, 1, 2, 4})), 4u);
    const TClipboardPaste paste = PasteFromClipboard(true);
    EXPECT_EQ(paste.Result.Entries, (ARR_ARR_OF_STRING{{"S", "200", ""},
                                                        {"D", "News", ""},
                                                        {"S", "201", "Zweites"},
                                                        {"S", "206", "Twin"}}));
    EXPECT_TRUE(paste.Result.NewServices.empty());

    // Services copied from the service list name their very service too.
    CopyServicesToClipboard({206});
    // A service-list copy carries no own name, so the entry's third field is empty.
    EXPECT_EQ(PasteFromClipboard(true).Result.Entries, (ARR_ARR_OF_STRING{{"S", "206", ""}}));
}

TEST_F(TwoCopies, AnotherCopysBlockMatchesByKeyOnly)
{
    // The other copy's line names number 201, but here 201 has another key;
    // the number means nothing across copies.
    TY_ENIG_CH twin = LoadedSet.Services[1];
    twin.Number = 206;
    LoadedSet.Services.push_back(twin);
    // This line's key (6DCA on 0437) is service 200's. Its number 201 is ignored, so the entry is
    // S200 and not 201 or its twin.
    PutFromOther({"00C00000|0437|0001|S|11836500|27500000|1|3|019.2E|2|0|1|2|0|2|6DCA|0|1|201|Das Erste|ARD||||||0|0|0"});
    EXPECT_EQ(PasteFromClipboard(true).Result.Entries, (ARR_ARR_OF_STRING{{"S", "200", ""}}));
}

TEST_F(EditingTest, DeletedServiceIsAddedAgainFromItsLine)
{
    // Row 3 of bouquet 0 is S202. Erasing index 2 deletes 202, so the paste rebuilds it from the
    // copied line as new service 206 named Rai 1.
    CopyEntriesToClipboard(TakeEntries(TListKind::TvBouquets, 0, {3}));
    LoadedSet.Services.erase(LoadedSet.Services.begin() + 2); // 202
    const TClipboardPaste paste = PasteFromClipboard(true);
    EXPECT_EQ(paste.Result.NewServices, (std::vector<std::int32_t>{206}));
    EXPECT_EQ(paste.Result.Entries, (ARR_ARR_OF_STRING{{"S", "206", ""}}));
    EXPECT_EQ(LoadedSet.Services.back().Name, "Rai 1");
}

TEST_F(EditingTest, DeclinedCutWithdrawsOnlyItsOwnBlock)
{
    CopyServicesToClipboard({200});
    // Withdrawing succeeds only while the clipboard still holds the block this copy put there.
    EXPECT_TRUE(WithdrawOwnBlock());
    EXPECT_FALSE(ClipboardHasOwnFormat());

    // Another copy's block, or one this copy put there earlier and then
    // replaced, is none of a declined cut's business.
    cf::TMemoryClipboard other(clipboard, 5);
    CopyServicesToClipboard({200});
    // Copy 5 overwrites the block, so the withdraw returns false and copy 5's block stays where it
    // is.
    other.SetBlock(ClipboardFormat, EncodeBlock(5, {"TITLE|x"}));
    EXPECT_FALSE(WithdrawOwnBlock());
    EXPECT_TRUE(ClipboardHasOwnFormat());
}

TEST_F(EditingTest, CopiedLinesSkipEntriesWhoseServiceIsGone)
{
    // The unknown service 999 goes first. EntryLinesOf drops it, leaving four lines for S200,
    // News, S201 and S202, with the marker written as a TITLE line.
    LoadedSet.TvBouquets[0].Entries.insert(LoadedSet.TvBouquets[0].Entries.begin(), {"S", "999", "ghost"});
    ARR_ARR_OF_STRING kept;
    const std::vector<std::string> lines = EntryLinesOf(LoadedSet.TvBouquets[0].Entries, &kept);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "TITLE|News");
    // `kept` parallels `lines` one-to-one, so index i in each names the same entry.
    EXPECT_EQ(kept.size(), lines.size());
    EXPECT_EQ(kept[0], (TY_TEXT_TRIPLE{"S", "200", ""}));
}
