#pragma once
// Properties of an acupuncture needle: its point (meridian and number on the page's image) or
// free placement, depth, side, direction, stimulation with its settings, minutes and comment.
#include "drawtool/dialogs/uPropDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;
class TAkuTable;

class TfrmNeedleProp : public TPropDialog {
    Q_OBJECT
public:
    explicit TfrmNeedleProp(QWidget* parent = nullptr);

    // The table and the image whose points the lists offer; null leaves them empty.
    void SetPointSource(const TAkuTable* table, int image);
    // Selects the code, else the first entry, and fills the points.
    void FillMeridians(const QString& code);
    // Selects the number, else the first entry; 0 always selects the first.
    void FillPoints(int point);
    // Depth in tenths of a cun; no entry is selected when the list lacks it.
    void SetDepth(int cun);
    void SetSide(int place);
    // Unchecked when the low frequency is 0 or less or the high one below 80.
    void SetCombination(bool combine, int freqLo, int freqHi);
    void SetFreeNeedle(bool free);

    void cboStimuliChange();
    void cboMeridianChange();
    void chkFreeNeedleClick();

    // The depth chosen, in tenths of a cun; nothing when none is selected.
    std::optional<int> ChosenDepth() const;

    QLabel* lblMeridian;
    QComboBox* cboMeridian;
    QLabel* lblPoint;
    QComboBox* cboPoint;
    QCheckBox* chkFreeNeedle;
    QLabel* lblDepth;
    QComboBox* cboCun;
    QLabel* lblPlaceNeedle;
    QComboBox* cboPlaceNeedle;
    QLabel* lblDirection;
    QComboBox* cboDirection;
    QLabel* lblStimuli;
    QComboBox* cboStimuli;
    QWidget* panElectric;
    QLineEdit* edFreqLo;
    TUpDown* udFreqLo;
    QLineEdit* edFreqHi;
    TUpDown* udFreqHi;
    QCheckBox* chkLoAndHi;
    QLineEdit* edAmpere;
    TUpDown* udAmpere;
    QWidget* panManual;
    QLineEdit* edDeqi;
    TUpDown* udDeqi;
    QLabel* lblMinutes;
    QLineEdit* edMinutes;
    TUpDown* udMinutes;
    QLabel* lblPainid;

private:
    const TAkuTable* table_ = nullptr;
    int image_ = 0;
    int rememberedMeridian_ = -1;
    int rememberedPoint_ = -1;
};
