#pragma once
// Properties of a TENS treatment: pulse width, frequency and intensity, each a slider with a
// number field, the minutes and the comment.
#include "drawtool/dialogs/uPropDialog.h"

class QLabel;
class QSlider;

class TfrmPropTNS : public TPropDialog {
    Q_OBJECT
public:
    explicit TfrmPropTNS(QWidget* parent = nullptr);

    QLabel* lblPulse;
    QSlider* tbarPulse;
    QLineEdit* edPulseValue;
    QLabel* lblHertz;
    QSlider* tbarHertz;
    QLineEdit* edHertzValue;
    QLabel* lblIntenity;
    QSlider* tbarIntensity;
    QLineEdit* edIntensityValue;
    QLabel* lblMinutes;
    QLineEdit* edMinutes;
    TUpDown* udMinutes;

private:
    void TrackChange(QSlider* slider, QLineEdit* field);
    void FieldChange(QLineEdit* field, QSlider* slider);
    bool syncing_ = false;
};
