#pragma once

// The receiver link over the real folder drivers: what comes from the
// receiver is loaded as the Open button loads a folder, and what goes to it
// is what the Save button writes.

#include "LinkFixture.h"
#include "link/FolderNetworkHost.h"
#include "settings/FolderIO.h"

class FolderLinkTestBase : public ::testing::Test {
protected:
    cftest::ScratchDir program;
    TFolderNetworkHost host;
    StubUi ui;

    void SetUp() override
    {
        ClearModel();
        SetFolderUi({});
        Session.VersionText = "Ver.1.3.7";
        Session.ReadNew = false;
        LoadedSet.Modified = false;
    }
    void TearDown() override { ClearModel(); }

    std::unique_ptr<TNetworkLink> MakeLink(const TY_PROFILES& p)
    {
        Session.Profiles = {p};
        Session.SelectedProfile = 0;
        auto link = std::make_unique<TNetworkLink>(host, ui);
        link->ProfileIndex = 0;
        link->TransferSpace = program.path().string();
        return link;
    }

    // Loads a folder as the Open button does.
    static void LoadFolder(const fs::path& dir)
    {
        LoadedSet.TheLoadDir = dir.string();
        ASSERT_TRUE(VerFile());
        ASSERT_TRUE(OpenFile());
    }
};
