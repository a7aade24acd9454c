#include "app/startup/AppForms.h"
#include "app/main/Unit_Main.h"
#include "app/startup/Unit_Splash.h"
#include "controls/MessDlgs.h"
#include "platform/FileSizeLimit.h"
#include "platform/LargeMemory.h"

#include <QApplication>

int main(int argc, char** argv)
{
    cf::LetWritesFailAtFileSizeLimit();
    cf::TuneAllocatorForLargeSets();
    QApplication app(argc, argv);
    cf::UseDialogMessages();
    int result = 0;
    {
        // Before any other window; it is gone before the message loop runs.
        TForm_Splash splash;
        splash.Splash();
    }
    {
        TAppForms forms;
        forms.Main().Show();
        result = app.exec();
    }
    return result;
}
