// The folder dialog of the Save button starts in the folder the shown set
// came from (opened from, or last saved into), so saving back is one OK.

#include "app/DialogFixture.h"

#include "app/folders/Unit_SelDir.h"
#include "controls/CfButton.h"

namespace fs = std::filesystem;
using namespace cf;
using cftest::DialogFixture;

namespace {

class SaveFolderStart : public DialogFixture {
protected:
    // Opens the folder dialog with `button`; `inside` runs while it is up.
    void WithFolderDialog(TCfButton& button, const std::function<void(TForm_SelDir&)>& inside)
    {
        WhileModal(*Form_SelDir, [&] { Click(button); }, [&] {
            ActivateModal();
            inside(*Form_SelDir);
        });
    }
    // The folder the dialog starts in, then Cancel.
    std::string SaveDialogStart()
    {
        std::string shown;
        WithFolderDialog(*m->BitBtn_Save, [&](TForm_SelDir& f) {
            shown = f.Edir->Text();
            Click(*f.BitBtn2);
        });
        return shown;
    }
};

TEST_F(SaveFolderStart, TheSaveDialogStartsWhereTheSetCameFrom)
{
    const fs::path mine = tmp / "mine", other = tmp / "other";
    cftest::CopyTree(set, mine);
    fs::create_directories(other);
    Session.TheSaveDir = (tmp / "home").string(); // where the last save went, before this set

    // Open: the folder typed into the dialog.
    WithFolderDialog(*m->BitBtn_Open, [&](TForm_SelDir& f) {
        f.Edir->SetText("");
        Type(f.Edir->NativeEdit(), mine.string());
        Click(*f.BitBtn1);
    });
    ASSERT_EQ(LoadedSet.TheLoadDir, mine.string());
    EXPECT_EQ(SaveDialogStart(), mine.string());

    // Saved into another folder: the next save starts there.
    messages.Answer(mrYes); // all settings files in the folder will be deleted
    WithFolderDialog(*m->BitBtn_Save, [&](TForm_SelDir& f) {
        f.Edir->SetText("");
        Type(f.Edir->NativeEdit(), other.string());
        Click(*f.BitBtn1);
    });
    ASSERT_TRUE(fs::exists(other / "lamedb"));
    EXPECT_EQ(SaveDialogStart(), other.string());
    EXPECT_EQ(messages.Log().size(), 1u);
}

} // namespace
