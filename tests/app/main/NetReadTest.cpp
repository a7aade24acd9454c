// The Net button's read through the real windows, from a receiver's FTP
// server on 127.0.0.1: what the main window says it shows afterwards.

#include "app/DialogFixture.h"
#include "link/LinkFixture.h"

#include "controls/CfButton.h"
#include "controls_panels/SyntheticInput.h"
#include "link/Unit_Network.h"

using namespace cf;
using cftest::DialogFixture;

namespace {

// Tests that reading a set over FTP from a local Receiver through the Net dialog loads its
// services, empties the transfer folder and puts the profile name and host in the main window's
// caption. They also check that a write leaves the caption unchanged. SetUp points the link's
// TransferSpace at a fresh folder under tmp, so each test can check afterwards that it is empty.
// Each test then makes one profile from the Receiver, selects it and drives the dialog through
// WhileModal.
class NetRead : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        fs::create_directories(tmp / "transfers");
        Form_Network->Link().TransferSpace = (tmp / "transfers").string();
        Session.ReadNew = false;
    }
};

TEST_F(NetRead, TheCaptionNamesTheReceiverNotTheRemovedTransferFolder)
{
    Receiver r;
    // The receiver serves a real set, so a successful read changes the number of loaded services.
    cftest::CopyTree(cftest::RealSet("enigma2-v4-astra-bouquets"), r.root / "etc/enigma2");
    TY_PROFILES p = r.Profile(3);
    p.Name = "Living room";
    Session.Profiles = {p};
    Session.SelectedProfile = 0;
    Form_Network->Link().Timeouts.FtpConnect = 2000;
    Form_Network->Link().Timeouts.FtpRead = 2000;
    const std::size_t before = LoadedSet.Services.size();

    messages.PressEnter(); // the load's report of what the set lacks
    // The first action opens the modal Net dialog; the second runs while it is shown.
    WhileModal(*Form_Network, [&] { Click(*m->BitBtn_Net); }, [&] { Click(*Form_Network->BitBtn_FTP_Read); });

    EXPECT_NE(LoadedSet.Services.size(), before) << "the receiver's set is loaded";
    EXPECT_TRUE(fs::is_empty(tmp / "transfers")) << "the transfer folder went";
    EXPECT_EQ(m->Caption(), "Chanforge " + Session.VersionText + " - Living room (127.0.0.1)");
    // The transfer's temporary folder must not leak into the caption.
    EXPECT_EQ(m->Caption().find(Form_Network->Link().TempDir), std::string::npos);
    EXPECT_EQ(LoadedSet.TheLoadDir, set.string()) << "the user's load folder is kept";
}

TEST_F(NetRead, AWriteLeavesTheCaptionAsItWas)
{
    Receiver r;
    TY_PROFILES p = r.Profile(3);
    Session.Profiles = {p};
    Session.SelectedProfile = 0;
    Form_Network->Link().Timeouts.FtpConnect = 2000;
    Form_Network->Link().Timeouts.FtpRead = 2000;
    const std::string before = m->Caption();
    // The caption must name the load folder here, so the equality check after the write shows that
    // folder was kept.
    ASSERT_NE(before.find(set.string()), std::string::npos) << "the caption names the folder the set came from";

    WhileModal(*Form_Network, [&] { Click(*m->BitBtn_Net); }, [&] {
        Click(*Form_Network->BitBtn_FTP_Write);
        // Exit closes the dialog after the write, which ends the modal run.
        Click(*Form_Network->BitBtn_Exit);
    });

    EXPECT_TRUE(fs::exists(r.root / "etc/enigma2/lamedb")) << "the set was sent";
    EXPECT_EQ(m->Caption(), before);
    EXPECT_TRUE(fs::is_empty(tmp / "transfers")) << "the transfer folder went";
}

} // namespace
