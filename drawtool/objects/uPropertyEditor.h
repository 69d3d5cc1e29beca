#pragma once
// The property dialogs belong to the windows. The user interface installs an editor, and the
// objects that carry clinical data hand themselves to it from EditProperties; without one
// (the headless renderer, model tests) EditProperties opens nothing and changes nothing.
class TPainNeedle;
class TPainRgn;
class TPainSymbol;
class TPainTNS;
class TPainUltra;

class IPropertyEditor {
public:
    virtual ~IPropertyEditor() = default;
    // Each shows the object's dialog and applies it when the user saves.
    virtual void EditRgn(TPainRgn& region) = 0;
    virtual void EditSymbol(TPainSymbol& symbol) = 0;
    virtual void EditTNS(TPainTNS& tens) = 0;
    virtual void EditUltra(TPainUltra& ultra) = 0;
    virtual void EditNeedle(TPainNeedle& needle) = 0;
};

// The editor in use, or null; the caller keeps it alive while installed.
IPropertyEditor* PropertyEditor();
void InstallPropertyEditor(IPropertyEditor* editor);
