/*
 * Implements the property editor that the objects call: one method per object kind. Each method
 * loads the object's values into its dialog, disables the inputs for a read-only object and runs
 * the dialog modally. Only on an accepted, editable dialog does it mark the document changed and
 * write the values back. Values that the dialog's lists cannot show are kept as stored rather than
 * overwritten. Any object without an Owner is edited with no parent window and no change mark.
 */
#include "drawtool/dialogs/uDialogPropertyEditor.h"

#include "drawtool/dialogs/fPropNeedle.h"
#include "drawtool/dialogs/fPropRgn.h"
#include "drawtool/dialogs/fPropSymbol.h"
#include "drawtool/dialogs/fPropTNS.h"
#include "drawtool/dialogs/fPropUltra.h"
#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainRgn.h"
#include "drawtool/objects/uPainSymbol.h"
#include "drawtool/objects/uPainTNS.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>

namespace {

// Shows the dialog; true when its input is to be applied. The dialog of an object of a signed
// registration only shows, so "&Spara" there changes nothing.
bool editAccepted(QDialog& dialog, bool readOnly) {
    return RunModal(dialog) == QDialog::Accepted && !readOnly;
}

// Returns a null parent for an object without an Owner. RunModal then skips centring and shows the
// dialog where the platform puts it.
QWidget* parentOf(const TPainGraphic& g) {
    return g.Owner ? g.Owner->DialogParent() : nullptr;
}

// Runs before the new values are written, and only after an accepted edit. Cancelling leaves the
// document's changed state untouched.
void markChanged(const TPainGraphic& g) {
    if (g.Owner)
        g.Owner->SetDocumentChanged();
}

} // namespace

// A function-local static, built on first call and shared by every caller.
IPropertyEditor& DialogPropertyEditor() {
    static TDialogPropertyEditor editor;
    return editor;
}

void TDialogPropertyEditor::EditRgn(TPainRgn& region) {
    TfrmPropRgn dialog(parentOf(region));
    dialog.InitVas(region.Vas1, region.Vas2);
    dialog.InitPain(region.PainName);
    dialog.memComment->setPlainText(region.Comment);
    dialog.setWindowTitle(QStringLiteral("Egenskaper områdesmarkering"));
    // A read-only object still gets its dialog, but only the labels and buttons stay enabled.
    dialog.SetInputsEnabled(!region.ReadOnly);
    if (!editAccepted(dialog, region.ReadOnly))
        return;
    markChanged(region);
    region.PainName = dialog.PainTypeValue();
    region.SetVas1(dialog.Vas1Value());
    region.SetVas2(dialog.Vas2Value());
    region.SetComment(dialog.memComment->toPlainText());
}

void TDialogPropertyEditor::EditSymbol(TPainSymbol& symbol) {
    TfrmPropSymbol dialog(parentOf(symbol));
    dialog.setWindowTitle(QStringLiteral("Egenskaper symbol ") + symbol.SymName);
    dialog.memValue->setPlainText(symbol.Value);
    dialog.memComment->setPlainText(symbol.Comment);
    dialog.lblSymDll->setText(symbol.SymDll);
    dialog.lblSymIndex->setText(QString::number(symbol.SymIndex));
    dialog.SetInputsEnabled(!symbol.ReadOnly);
    if (!editAccepted(dialog, symbol.ReadOnly))
        return;
    markChanged(symbol);
    symbol.SetValue(dialog.memValue->toPlainText());
    symbol.SetComment(dialog.memComment->toPlainText());
}

void TDialogPropertyEditor::EditTNS(TPainTNS& tens) {
    TfrmPropTNS dialog(parentOf(tens));
    dialog.tbarPulse->setValue(tens.Pulse);
    dialog.tbarHertz->setValue(tens.Hertz);
    // Slider setValue clamps to 0–300, 0–150 and 0–80. A stored value above the maximum shows as
    // the maximum and is saved as that on "&Spara".
    dialog.tbarIntensity->setValue(tens.Intensity);
    dialog.udMinutes->SetPosition(tens.Minutes);
    dialog.memComment->setPlainText(tens.Comment);
    dialog.setWindowTitle(QStringLiteral("Egenskaper TENS"));
    dialog.SetInputsEnabled(!tens.ReadOnly);
    if (!editAccepted(dialog, tens.ReadOnly))
        return;
    markChanged(tens);
    tens.Pulse = dialog.tbarPulse->value();
    tens.Hertz = dialog.tbarHertz->value();
    tens.Intensity = dialog.tbarIntensity->value();
    // Position reads the field text clamped to 0–90, so a value typed but never stepped is still
    // taken.
    tens.Minutes = dialog.udMinutes->Position();
    tens.SetComment(dialog.memComment->toPlainText());
}

void TDialogPropertyEditor::EditUltra(TPainUltra& ultra) {
    TfrmPropUltra dialog(parentOf(ultra));
    // Any stored frequency other than 1 shows as the second entry. For example, a stored 2 shows
    // as index 1 and is saved back as 3.
    dialog.cboHertz->setCurrentIndex(ultra.Hertz == 1 ? 0 : 1);
    dialog.cboPulse->setCurrentIndex(
        ultra.Pulse >= 0 && ultra.Pulse < dialog.cboPulse->count() ? ultra.Pulse : -1);
    dialog.udMinutes->SetPosition(ultra.Minutes);
    dialog.memComment->setPlainText(ultra.Comment);
    dialog.SetInputsEnabled(!ultra.ReadOnly);
    if (!editAccepted(dialog, ultra.ReadOnly))
        return;
    markChanged(ultra);
    ultra.SetHertz(dialog.cboHertz->currentIndex() == 1 ? 3 : 1);
    // A stored pulse type the list does not offer stays as it was.
    if (dialog.cboPulse->currentIndex() >= 0)
        ultra.SetPulse(dialog.cboPulse->currentIndex());
    ultra.SetMinutes(dialog.udMinutes->Position());
    ultra.SetComment(dialog.memComment->toPlainText());
}

void TDialogPropertyEditor::EditNeedle(TPainNeedle& needle) {
    TfrmNeedleProp dialog(parentOf(needle));
    // Without an Owner there is no point table and the image index is 0, so the meridian and point
    // lists may stay empty.
    dialog.SetPointSource(needle.Owner ? needle.Owner->AkuTable() : nullptr,
                          needle.Owner ? needle.Owner->ImageIndex() : 0);
    dialog.FillMeridians(needle.Meridian);
    dialog.FillPoints(needle.Point);
    dialog.cboDirection->setCurrentIndex(
        needle.Direction >= 0 && needle.Direction < 4 ? needle.Direction : -1);
    dialog.cboStimuli->setCurrentIndex(needle.Stimuli >= 0 && needle.Stimuli < 3 ? needle.Stimuli
                                                                                 : -1);
    dialog.SetDepth(needle.Cun);
    dialog.SetSide(needle.Place);
    dialog.udFreqLo->SetPosition(needle.FreqLo);
    dialog.udFreqHi->SetPosition(needle.FreqHi);
    // Called after both frequency positions are set, because it is handed FreqLo and FreqHi along
    // with the combine flag.
    dialog.SetCombination(needle.Combine, needle.FreqLo, needle.FreqHi);
    dialog.udDeqi->SetPosition(needle.Deqi);
    dialog.udAmpere->SetPosition(needle.Ampere);
    dialog.udMinutes->SetPosition(needle.Minutes);
    dialog.memComment->setPlainText(needle.Comment);
    dialog.lblPainid->setText(QString::number(needle.PainID));
    dialog.setWindowTitle(QStringLiteral("Egenskaper akupunkturnål"));
    dialog.SetInputsEnabled(!needle.ReadOnly);
    dialog.SetFreeNeedle(needle.Libero);
    // Called once by hand after all fields are filled, so it runs with the loaded stimuli and
    // free-needle state in place.
    dialog.cboStimuliChange();
    const QString oldMeridian = needle.Meridian;
    const int oldPoint = needle.Point;
    // Saved before the dialog runs; they are compared afterwards to tell whether the point or the
    // direction moved.
    const int oldDirection = needle.Direction;
    if (!editAccepted(dialog, needle.ReadOnly))
        return;

    markChanged(needle);
    needle.Libero = dialog.chkFreeNeedle->isChecked();
    // A table needle whose point cannot be read from the lists (an image without table points)
    // keeps the meridian and point it has.
    QString meridian = needle.Meridian;
    int point = needle.Point;
    if (needle.Libero) {
        meridian.clear();
        // A free needle has no table point: an empty meridian and point 0.
        point = 0;
    } else if (dialog.cboMeridian->currentIndex() >= 0 && dialog.cboPoint->currentIndex() >= 0) {
        meridian = dialog.cboMeridian->currentText();
        // The point text is parsed as a number; text that does not parse gives 0.
        point = dialog.cboPoint->currentText().toInt();
    }
    if (dialog.cboDirection->currentIndex() >= 0)
        needle.Direction = dialog.cboDirection->currentIndex();
    if (dialog.cboPlaceNeedle->currentIndex() >= 0)
        needle.Place = dialog.cboPlaceNeedle->currentIndex();
    // A depth the list does not offer stays as it was.
    needle.Cun = dialog.ChosenDepth().value_or(needle.Cun);
    if (dialog.cboStimuli->currentIndex() >= 0)
        needle.SetStimuli(dialog.cboStimuli->currentIndex());
    needle.FreqLo = dialog.udFreqLo->Position();
    needle.FreqHi = dialog.udFreqHi->Position();
    needle.Combine = dialog.chkLoAndHi->isChecked();
    needle.Deqi = dialog.udDeqi->Position();
    needle.Ampere = dialog.udAmpere->Position();
    needle.Minutes = dialog.udMinutes->Position();
    needle.SetComment(dialog.memComment->toPlainText());

    // Only a table point that actually changed is checked for a clash. If it is taken, a message
    // is shown, and the old meridian and point stay while every other field is already applied.
    if (needle.Libero || (meridian == oldMeridian && point == oldPoint)) {
        needle.Meridian = meridian;
        needle.Point = point;
    } else if (TPainNeedle::IsPointTaken(needle.Owner, meridian, point)) {
        qv::MessageBox::showMessage(QStringLiteral("Nålen finns redan."));
    } else {
        needle.Meridian = meridian;
        needle.Point = point;
    }

    if (needle.Libero) {
        if (needle.Direction != oldDirection) {
            const QPoint offset =
                TPainNeedle::DirectionChangeOffset(oldDirection, needle.Direction);
            needle.StartX += offset.x();
            needle.StartY += offset.y();
            needle.EndX = needle.StartX + 48;
            needle.EndY = needle.StartY + 28;
        }
    } else {
        // A table needle is always repositioned on its (possibly unchanged) point, whatever
        // happened to the direction.
        needle.PlaceAtPoint(needle.Meridian, needle.Point);
    }
    needle.DrawLabel();
    if (needle.Owner)
        needle.Owner->Repaint();
}
