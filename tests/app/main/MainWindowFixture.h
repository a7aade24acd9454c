#pragma once
// The main window as a user meets it: its own configuration and home in a
// scratch folder, a private clipboard and scripted message and file dialogs,
// the window shown at a fixed size, and a settings folder loaded through the
// program's own open. Unasked questions fail the test once the set is in.

#include "app/startup/AppForms.h"
#include "app/main/Unit_Main.h"
#include "controls/ScriptedMessages.h"
#include "platform/Clipboard.h"
#include "platform/FileDialogs.h"
#include "settings/FolderIO.h"
#include "settings/Unit_lib.h"

#include "common/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

class MainWindowFixture : public ::testing::Test {
protected:
    cftest::ScratchDir tmp;
    cf::TScriptedMessages messages;
    cf::TMessageServiceScope scope{messages};
    cf::TMemoryClipboard clipboard{0x11};
    cf::TScriptedFileDialogs files;
    std::unique_ptr<TAppForms> forms;
    TForm_Main* m = nullptr;

    void OpenMainWindow()
    {
        setenv("CHANFORGE_CONFIG", (tmp / "config.ini").c_str(), 1);
        std::filesystem::create_directories(tmp / "home");
        setenv("HOME", (tmp / "home").c_str(), 1);
        ClearModel();
        cf::SetClipboard(&clipboard);
        cf::SetFileDialogs(&files);
        messages.Unscripted = cf::TScriptedMessages::TUnscripted::PressEnter;
        forms = std::make_unique<TAppForms>();
        m = &forms->Main();
        m->setWindowState(Qt::WindowNoState);
        m->SetBounds(0, 0, 1270, 760);
        m->Show();
    }

    // Call through ASSERT_NO_FATAL_FAILURE: a set that does not load ends
    // the test.
    void LoadSet(const std::filesystem::path& set)
    {
        LoadedSet.TheLoadDir = set.string();
        ASSERT_TRUE(VerFile() && OpenFile());
        messages.Clear();
        messages.Unscripted = cf::TScriptedMessages::TUnscripted::Fail;
    }

    void TearDown() override
    {
        LoadedSet.Modified = false;
        messages.Unscripted = cf::TScriptedMessages::TUnscripted::PressEnter;
        forms.reset();
        cf::SetFileDialogs(nullptr);
        cf::SetClipboard(nullptr);
        ClearModel();
    }
};
