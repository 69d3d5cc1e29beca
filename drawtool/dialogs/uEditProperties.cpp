// EditProperties of the objects that carry clinical data: each fills its dialog, shows it
// modally and applies it on "&Spara" unless the object is read-only. Kept here so that the object
// folder has no widget code.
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

} // namespace

// The region's dialog is loaded and shown. Only an accepted, editable dialog marks the document
// changed and writes back the pain type, both VAS values (-1 for a left-out one) and the comment.
void TPainRgn::EditProperties() {
    TfrmPropRgn dialog(Owner ? Owner->DialogParent() : nullptr);
    dialog.InitVas(Vas1, Vas2);
    dialog.InitPain(PainName);
    dialog.memComment->setPlainText(Comment);
    dialog.setWindowTitle(QStringLiteral("Egenskaper områdesmarkering"));
    // For a read-only region the inputs are greyed, but Spara and Avbryt stay clickable;
    // editAccepted then discards the result.
    dialog.SetInputsEnabled(!ReadOnly);
    if (!editAccepted(dialog, ReadOnly))
        return;
    // Called before the fields change, and only after the dialog was accepted on an editable
    // object.
    MarkChanged();
    PainName = dialog.PainTypeValue();
    SetVas1(dialog.Vas1Value());
    SetVas2(dialog.Vas2Value());
    SetComment(dialog.memComment->toPlainText());
}

void TPainSymbol::EditProperties() {
    // The symbol's name is appended to the title. The hidden labels receive the resource file and
    // index, which are not written back.
    TfrmPropSymbol dialog(Owner ? Owner->DialogParent() : nullptr);
    dialog.setWindowTitle(QStringLiteral("Egenskaper symbol ") + SymName);
    dialog.memValue->setPlainText(Value);
    dialog.memComment->setPlainText(Comment);
    dialog.lblSymDll->setText(SymDll);
    dialog.lblSymIndex->setText(QString::number(SymIndex));
    dialog.SetInputsEnabled(!ReadOnly);
    if (!editAccepted(dialog, ReadOnly))
        return;
    MarkChanged();
    SetValue(dialog.memValue->toPlainText());
    SetComment(dialog.memComment->toPlainText());
}

void TPainTNS::EditProperties() {
    TfrmPropTNS dialog(Owner ? Owner->DialogParent() : nullptr);
    // The sliders clamp the stored values to their ranges, 0–300, 0–150 and 0–80. Each slider move
    // also fills its number field through TrackChange.
    dialog.tbarPulse->setValue(Pulse);
    dialog.tbarHertz->setValue(Hertz);
    dialog.tbarIntensity->setValue(Intensity);
    dialog.udMinutes->SetPosition(Minutes);
    dialog.memComment->setPlainText(Comment);
    dialog.setWindowTitle(QStringLiteral("Egenskaper TENS"));
    dialog.SetInputsEnabled(!ReadOnly);
    if (!editAccepted(dialog, ReadOnly))
        return;
    MarkChanged();
    Pulse = dialog.tbarPulse->value();
    Hertz = dialog.tbarHertz->value();
    Intensity = dialog.tbarIntensity->value();
    // Position parses the minutes field and clamps it to 0–90. It falls back to the last set
    // position only when the text is not a number.
    Minutes = dialog.udMinutes->Position();
    SetComment(dialog.memComment->toPlainText());
}

void TPainUltra::EditProperties() {
    TfrmPropUltra dialog(Owner ? Owner->DialogParent() : nullptr);
    // Stored 1 selects 1 MHz; any other stored value selects 3 MHz. Saving maps the selected index
    // back to 1 or 3.
    dialog.cboHertz->setCurrentIndex(Hertz == 1 ? 0 : 1);
    // An unknown stored pulse type leaves the list unselected, so it can be skipped when saving.
    dialog.cboPulse->setCurrentIndex(Pulse >= 0 && Pulse < dialog.cboPulse->count() ? Pulse : -1);
    dialog.udMinutes->SetPosition(Minutes);
    dialog.memComment->setPlainText(Comment);
    dialog.SetInputsEnabled(!ReadOnly);
    if (!editAccepted(dialog, ReadOnly))
        return;
    MarkChanged();
    SetHertz(dialog.cboHertz->currentIndex() == 1 ? 3 : 1);
    // A stored pulse type the list does not offer stays as it was.
    if (dialog.cboPulse->currentIndex() >= 0)
        SetPulse(dialog.cboPulse->currentIndex());
    // The minutes field is limited to 5–90 here, so a stored 0 comes back as 5 once saved.
    SetMinutes(dialog.udMinutes->Position());
    SetComment(dialog.memComment->toPlainText());
}

void TPainNeedle::EditProperties() {
    TfrmNeedleProp dialog(Owner ? Owner->DialogParent() : nullptr);
    // Without an Owner, the dialog gets no point table and image index 0.
    dialog.SetPointSource(Owner ? Owner->AkuTable() : nullptr, Owner ? Owner->ImageIndex() : 0);
    dialog.FillMeridians(Meridian);
    dialog.FillPoints(Point);
    // Direction must be 0–3 and stimuli 0–2 to be shown. Any other value gives no selection and is
    // left unchanged when saving.
    dialog.cboDirection->setCurrentIndex(Direction >= 0 && Direction < 4 ? Direction : -1);
    dialog.cboStimuli->setCurrentIndex(Stimuli >= 0 && Stimuli < 3 ? Stimuli : -1);
    dialog.SetDepth(Cun);
    dialog.SetSide(Place);
    dialog.udFreqLo->SetPosition(FreqLo);
    dialog.udFreqHi->SetPosition(FreqHi);
    dialog.SetCombination(Combine, FreqLo, FreqHi);
    dialog.udDeqi->SetPosition(Deqi);
    dialog.udAmpere->SetPosition(Ampere);
    dialog.udMinutes->SetPosition(Minutes);
    dialog.memComment->setPlainText(Comment);
    dialog.lblPainid->setText(QString::number(PainID));
    dialog.setWindowTitle(QStringLiteral("Egenskaper akupunkturnål"));
    dialog.SetInputsEnabled(!ReadOnly);
    dialog.SetFreeNeedle(Libero);
    dialog.cboStimuliChange();
    // These are captured before the dialog so that the point clash check and the direction offset
    // can compare old with new.
    const QString oldMeridian = Meridian;
    const int oldPoint = Point;
    const int oldDirection = Direction;
    if (!editAccepted(dialog, ReadOnly))
        return;

    MarkChanged();
    Libero = dialog.chkFreeNeedle->isChecked();
    // A table needle whose point cannot be read from the lists (an image without table points)
    // keeps the meridian and point it has.
    QString meridian = Meridian;
    int point = Point;
    // Switching to a free needle clears the meridian and sets point 0, with no clash check.
    if (Libero) {
        meridian.clear();
        point = 0;
    } else if (dialog.cboMeridian->currentIndex() >= 0 && dialog.cboPoint->currentIndex() >= 0) {
        meridian = dialog.cboMeridian->currentText();
        // The point list holds numbers as text; a text that does not parse as a number gives 0.
        point = dialog.cboPoint->currentText().toInt();
    }
    if (dialog.cboDirection->currentIndex() >= 0)
        Direction = dialog.cboDirection->currentIndex();
    if (dialog.cboPlaceNeedle->currentIndex() >= 0)
        Place = dialog.cboPlaceNeedle->currentIndex();
    // A depth the list does not offer stays as it was.
    Cun = dialog.ChosenDepth().value_or(Cun);
    if (dialog.cboStimuli->currentIndex() >= 0)
        SetStimuli(dialog.cboStimuli->currentIndex());
    FreqLo = dialog.udFreqLo->Position();
    FreqHi = dialog.udFreqHi->Position();
    Combine = dialog.chkLoAndHi->isChecked();
    Deqi = dialog.udDeqi->Position();
    Ampere = dialog.udAmpere->Position();
    Minutes = dialog.udMinutes->Position();
    SetComment(dialog.memComment->toPlainText());

    // The clash check runs only for a table needle whose meridian or point changed. If the point
    // is taken, the message is shown and the needle keeps its old meridian and point.
    if (Libero || (meridian == oldMeridian && point == oldPoint)) {
        Meridian = meridian;
        Point = point;
    } else if (IsPointTaken(Owner, meridian, point)) {
        qv::MessageBox::showMessage(QStringLiteral("Nålen finns redan."));
    } else {
        Meridian = meridian;
        Point = point;
    }

    if (Libero) {
        if (Direction != oldDirection) {
            const QPoint offset = DirectionChangeOffset(oldDirection, Direction);
            StartX += offset.x();
            StartY += offset.y();
            // After the direction offset moves the start, the end is set to start plus 48 by 28.
            // For example, a start of (100, 50) gives an end of (148, 78).
            EndX = StartX + 48;
            EndY = StartY + 28;
        }
    } else {
        // A table needle is placed on its (possibly unchanged) point after every accepted edit.
        PlaceAtPoint(Meridian, Point);
    }
    DrawLabel();
    RepaintPage();
}
