#pragma once
// Properties of an ultrasound treatment: frequency, minutes, pulse type and comment.
#include "drawtool/dialogs/uPropDialog.h"

class QComboBox;
class QLabel;

class TfrmPropUltra : public TPropDialog {
    Q_OBJECT
public:
    explicit TfrmPropUltra(QWidget* parent = nullptr);

    QLabel* lblHertz;
    QComboBox* cboHertz;
    QLabel* lblMinutes;
    QLineEdit* edMinutes;
    TUpDown* udMinutes;
    QLabel* lblPulse;
    QComboBox* cboPulse;
};
