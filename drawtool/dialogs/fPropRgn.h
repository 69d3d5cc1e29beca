#pragma once
// Properties of a pain region: VAS minimum and maximum (each can be left out), pain type and
// comment.
#include "drawtool/dialogs/uPropDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

class TfrmPropRgn : public TPropDialog {
    Q_OBJECT
public:
    explicit TfrmPropRgn(QWidget* parent = nullptr);

    // -1 leaves a value out: its box unchecked and its slider covered.
    void InitVas(int min, int max);
    // Selects the pain type; a stored name the list lacks is offered as an extra entry so
    // that saving keeps it.
    void InitPain(const QString& name);

    // The box's tag: 1 the minimum, 2 the maximum.
    void ActivateVas(int tag);
    void VasChange();

    // What "&Spara" applies: -1 for an unchecked value.
    int Vas1Value() const;
    int Vas2Value() const;
    QString PainTypeValue() const;

    QCheckBox* chkVas1;
    QSlider* TrackBar1;
    QLabel* lblVas1Value;
    QLabel* Panel1;
    QCheckBox* chkVas2;
    QSlider* TrackBar2;
    QLabel* lblVas2Value;
    QLabel* Panel2;
    QLabel* lblPainType;
    QComboBox* cboPainType;

private:
    void showVas(QCheckBox* box, QSlider* slider, QLabel* value, QLabel* panel, bool active);
};
