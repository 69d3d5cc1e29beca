#pragma once
// Properties of a symbol: its free value and comment.
#include "drawtool/dialogs/uPropDialog.h"

class QLabel;

class TfrmPropSymbol : public TPropDialog {
    Q_OBJECT
public:
    explicit TfrmPropSymbol(QWidget* parent = nullptr);

    QLabel* lblValue;
    TMemo* memValue;
    // Hidden: the resource file and index of the symbol.
    QLabel* lblSymDll;
    QLabel* lblSymIndex;
};
