// A message that names a folder shows the path as it is: the real message
// box, in the program's own look, raised by the folder dialog's OK on a
// folder that is not there.

#include "app/folders/Unit_SelDir.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfNativeEdit.h"
#include "controls/MessDlgs.h"
#include "platform/Label.h"
#include "settings/Unit_lib.h"

#include "controls_panels/DialogTestHelpers.h"
#include "controls_panels/SyntheticInput.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using namespace cf;

namespace {

// Widths of the runs of blank pixel columns between the first and the last
// inked column of a one-line text.
std::vector<int> BlankRuns(const QImage& img)
{
    std::vector<bool> ink(static_cast<std::size_t>(img.width()), false);
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 200)
                ink[static_cast<std::size_t>(x)] = true;
    std::vector<int> runs;
    int run = 0;
    bool started = false;
    for (bool inked : ink) {
        if (inked) {
            if (started && run > 0)
                runs.push_back(run);
            run = 0;
            started = true;
        } else {
            ++run;
        }
    }
    return runs;
}

class FolderPathMessage : public ::testing::Test {
protected:
    TDialogMessages dialogs;
    TMessageServiceScope scope{dialogs};

    void SetUp() override
    {
        ClearModel();
        TY_PROFILES p;
        p.Name = "Enigma 2.4 (Qbox-HD)";
        Session.Profiles.push_back(p);
        Session.TheSaveDir = "/";
        SetApplicationDialogLook();
    }
    void TearDown() override
    {
        ResetDialogLook();
        ClearModel();
    }
};

TEST_F(FolderPathMessage, ThePathIsShownAsItIsWithNoBlanksAfterItsSlashes)
{
    const std::string path = "/cf-none/out/set";
    ASSERT_FALSE(fs::exists("/cf-none"));
    TForm_SelDir form;
    form.Tag = 1;  // saving: a folder that is not there is refused
    form.Show();
    form.FormShow();
    form.Edir->SetText("");
    Type(form.Edir->NativeEdit(), path);

    const std::string said = "The folder " + path + " does not exist";
    std::string caption;
    int lineHeight = 0, labelHeight = 0;
    std::vector<int> blanks;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<TLabel*>("Message");
        ASSERT_NE(label, nullptr);
        caption = label->Caption();
        lineHeight = QFontMetrics(label->Font.ToQFont()).height();
        labelHeight = label->Height();
        blanks = BlankRuns(label->grab().toImage());
        PressKeysLater({Qt::Key_Return});
    });
    CloseModalsAfter(5000);
    Click(*form.BitBtn1);

    EXPECT_EQ(caption, said);
    ASSERT_LT(labelHeight, 2 * lineHeight) << "one line";
    // Only the message's own blanks open a gap as wide as a blank; the
    // slashes stand as close to their letters as any other character.
    const int wide = static_cast<int>(std::count_if(blanks.begin(), blanks.end(), [](int w) { return w >= 4; }));
    EXPECT_EQ(wide, static_cast<int>(std::count(said.begin(), said.end(), ' ')));
    EXPECT_LE(*std::max_element(blanks.begin(), blanks.end()), 12);
    EXPECT_EQ(form.ModalResult(), mrNone) << "the folder dialog stays open";
    form.Close();
}

} // namespace
