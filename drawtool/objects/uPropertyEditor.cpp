/*
 * Holds a single installed property editor. Each object's EditProperties hands the object to the
 * editor method for its kind, and does nothing when no editor is installed.
 */
#include "drawtool/objects/uPropertyEditor.h"

#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainRgn.h"
#include "drawtool/objects/uPainSymbol.h"
#include "drawtool/objects/uPainTNS.h"

namespace {

// The pointer is not owned.
IPropertyEditor* installed = nullptr;

} // namespace

IPropertyEditor* PropertyEditor() {
    return installed;
}

void InstallPropertyEditor(IPropertyEditor* editor) {
    // This replaces any earlier editor, and null removes it.
    installed = editor;
}

void TPainRgn::EditProperties() {
    if (installed)
        installed->EditRgn(*this);
}

void TPainSymbol::EditProperties() {
    if (installed)
        installed->EditSymbol(*this);
}

void TPainTNS::EditProperties() {
    if (installed)
        installed->EditTNS(*this);
}

void TPainUltra::EditProperties() {
    if (installed)
        installed->EditUltra(*this);
}

void TPainNeedle::EditProperties() {
    if (installed)
        installed->EditNeedle(*this);
}
