/*
 * An empty form reachable through Form_Lib, which its destructor clears only while it still names
 * this form.
 */
#include "app/startup/Unit_Lib.h"

TForm_Lib* Form_Lib = nullptr;

TForm_Lib::TForm_Lib(QWidget* owner) : TForm(owner)
{
    Form_Lib = this;
    Name = "Form_Lib";
    SetCaption("Form_Lib");
}

TForm_Lib::~TForm_Lib()
{
    if (Form_Lib == this)
        Form_Lib = nullptr;
}
