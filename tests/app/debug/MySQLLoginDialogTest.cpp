// The database login dialog: its texts and limits, OK taking the values
// back, Cancel leaving them.

#include "app/debug/MySQLLoginDialog.h"
#include "controls/CfButton.h"
#include "controls/CfEdit.h"
#include "controls/CfLabel.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Builds the dialog without showing it and checks its captions, the default button, the length
// limits of the edits and the port field's key filter.
TEST(MySQLLoginDialog, TextsAndLimits)
{
    TMySQLLoginDialog d;
    EXPECT_EQ(d.Caption(), "Database Login");
    EXPECT_EQ(d.Label_Server->Caption(), "Server:");
    EXPECT_EQ(d.Label_Port->Caption(), "Port:");
    EXPECT_EQ(d.Label_User->Caption(), "&User Name:");
    EXPECT_EQ(d.Label_Password->Caption(), "&Password:");
    EXPECT_EQ(d.Button_OK->Caption(), "&OK");
    EXPECT_TRUE(d.Button_OK->Default());
    EXPECT_EQ(d.Button_Cancel->Caption(), "Cancel");
    // Five characters fit the largest port number, 65535.
    EXPECT_EQ(d.Edit_Port->MaxLength(), 5);
    EXPECT_EQ(d.Edit_User->MaxLength(), 31);
    EXPECT_EQ(d.Edit_Password->MaxLength(), 31);
    EXPECT_EQ(d.Edit_Password->PasswordChar(), U'*');
    // OnKeyPress takes the character by reference and rejects a key by setting it to 0, so 'a'
    // turns into 0 and '7' stays as typed.
    char32_t letter = 'a', digit = '7';
    d.Edit_Port->OnKeyPress(d.Edit_Port, letter);
    d.Edit_Port->OnKeyPress(d.Edit_Port, digit);
    EXPECT_EQ(letter, 0u);
    EXPECT_EQ(digit, U'7');
}

TEST(MySQLLoginDialog, OkTakesTheValuesCancelLeavesThem)
{
    TMySQLLoginValues v{"db.local", "3307", "me", "old"};
    {
        TMySQLLoginDialog d;
        // Execute blocks in its own loop, so this shot has to be scheduled first; 100 ms later it
        // runs inside that loop while the dialog is shown.
        QTimer::singleShot(100, [&] {
            EXPECT_EQ(d.Edit_Server->Text(), "db.local");
            EXPECT_EQ(d.Edit_Port->Text(), "3307");
            EXPECT_EQ(d.Edit_User->Text(), "me");
            // The password field starts empty even though v holds "old".
            EXPECT_EQ(d.Edit_Password->Text(), "");
            d.Edit_Password->SetText("typed");
            d.Button_OK->Click();
        });
        // True from OK, after the edits' values are written back into v.
        EXPECT_TRUE(d.Execute(v));
    }
    EXPECT_EQ(v.Password, "typed");
    EXPECT_EQ(v.Host, "db.local");
    {
        TMySQLLoginDialog d;
        QTimer::singleShot(100, [&] {
            d.Edit_Password->SetText("never");
            d.Button_Cancel->Click();
        });
        // False from Cancel, with v left as the first dialog wrote it.
        EXPECT_FALSE(d.Execute(v));
    }
    EXPECT_EQ(v.Password, "typed");
}

} // namespace
