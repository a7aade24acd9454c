#pragma once

// The settings model's form: empty, made at start-up with the others and
// never shown.

#include "platform/Forms.h"

class TForm_Lib : public cf::TForm {
public:
    explicit TForm_Lib(QWidget* owner = nullptr);
    ~TForm_Lib() override;
};

extern TForm_Lib* Form_Lib;
