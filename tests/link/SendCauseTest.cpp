// Every Write that does not put its set on the receiver ends with a message
// that says which set the receiver holds and why, in plain words: a full
// disk reads the same whether the receiver refuses the upload (552) or
// breaks it off (426), small file or large.

#include "SendFixture.h"

using LinkSendCause = SendTestBase;

TEST_F(LinkSendCause, EveryFailedWriteSaysWhy)
{
    const std::string noRoom = "\nThe receiver has no room left for the new files: ";
    // The old set and every file of the new one but half of lamedb, the last.
    Receiver probe;
    FillOld(probe);
    std::size_t bytes = 0;
    for (const auto& [path, text] : oldFiles)
        bytes += text.size();
    for (const auto& [path, text] : newFiles)
        if (path != "etc/tuxbox/terrestrial.xml" && path != "etc/enigma2/lamedb")
            bytes += text.size();
    bytes += newFiles.at("etc/enigma2/lamedb").size() / 2;

    struct Case {
        const char* what;
        std::vector<std::string> ftp;
        std::string message;
    };
    const std::vector<Case> cases{
        {"the disk is full: uploads refused", {"--full-after", "5"},
         StillOld + noRoom + "552 Requested file action aborted. Exceeded storage allocation."},
        {"the disk is full: an upload broken off", {"--full-426-after", "5"},
         StillOld + noRoom + "426 None; transfer aborted."},
        {"the disk fills up inside lamedb", {"--quota", std::to_string(bytes)},
         StillOld + noRoom + "426 None; transfer aborted."},
        {"the receiver takes no upload at all", {"--deny", "STOR:*"},
         StillOld + "\nThe receiver refused " + SentAt(0) + ": 550 Permission denied."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Receiver r(ReceiverOptions().Ftp(c.ftp));
        FillOld(r);
        ui.Errors.clear();
        auto link = Link(r);
        EXPECT_FALSE(link->Write());
        EXPECT_EQ(ui.Errors, std::vector<std::string>{c.message});
        EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
    }
}

TEST_F(LinkSendCause, NoConnectionOrLoginIsSaidInTheMessage)
{
    Receiver r;
    FillOld(r);
    RefusedPort closed;
    TY_PROFILES unreachable = r.Profile(3);
    unreachable.FtpPort = closed.port();
    TY_PROFILES wrongPassword = r.Profile(3);
    wrongPassword.Password = "guess";
    for (const auto& [profile, why] :
         {std::pair{unreachable, "Could not connect to receiver. Check IP Address,network settings and status of "
                                 "receiver"},
          std::pair{wrongPassword, "Could not login to receiver. Check username and password"}}) {
        SCOPED_TRACE(why);
        ui.Errors.clear();
        auto link = MakeLink(profile);
        EXPECT_FALSE(link->Write());
        EXPECT_EQ(ui.Errors, std::vector<std::string>{StillOld + "\n" + why});
        EXPECT_EQ(host.Saves, 0);
    }
    EXPECT_TRUE(Same(ReceiverFiles(r), oldFiles));
}
