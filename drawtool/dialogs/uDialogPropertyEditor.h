#pragma once
// The property dialogs behind the objects' EditProperties: each fills its dialog, shows it
// modally and applies it on "&Spara" unless the object is read-only. The main window installs
// it (InstallPropertyEditor).
#include "drawtool/objects/uPropertyEditor.h"

class TDialogPropertyEditor : public IPropertyEditor {
public:
    void EditRgn(TPainRgn& region) override;
    void EditSymbol(TPainSymbol& symbol) override;
    void EditTNS(TPainTNS& tens) override;
    void EditUltra(TPainUltra& ultra) override;
    void EditNeedle(TPainNeedle& needle) override;
};

// The one editor of the program.
IPropertyEditor& DialogPropertyEditor();
