// EditProperties of the objects that carry clinical data: each fills its dialog, shows it
// modally and applies it on "&Spara". Kept here so that the object folder has no widget code.
#include "drawtool/dialogs/fPropRgn.h"
#include "drawtool/dialogs/fPropSymbol.h"
#include "drawtool/objects/uPainRgn.h"
#include "drawtool/objects/uPainSymbol.h"

#include <QLabel>

void TPainRgn::EditProperties() {
    TfrmPropRgn dialog(Owner ? Owner->DialogParent() : nullptr);
    dialog.InitVas(Vas1, Vas2);
    dialog.InitPain(PainName);
    dialog.memComment->setPlainText(Comment);
    dialog.setWindowTitle(QStringLiteral("Egenskaper områdesmarkering"));
    dialog.SetInputsEnabled(!ReadOnly);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    MarkChanged();
    PainName = dialog.PainTypeValue();
    SetVas1(dialog.Vas1Value());
    SetVas2(dialog.Vas2Value());
    SetComment(dialog.memComment->toPlainText());
}

void TPainSymbol::EditProperties() {
    TfrmPropSymbol dialog(Owner ? Owner->DialogParent() : nullptr);
    dialog.setWindowTitle(QStringLiteral("Egenskaper symbol ") + SymName);
    dialog.memValue->setPlainText(Value);
    dialog.memComment->setPlainText(Comment);
    dialog.lblSymDll->setText(SymDll);
    dialog.lblSymIndex->setText(QString::number(SymIndex));
    dialog.SetInputsEnabled(!ReadOnly);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    MarkChanged();
    SetValue(dialog.memValue->toPlainText());
    SetComment(dialog.memComment->toPlainText());
}
