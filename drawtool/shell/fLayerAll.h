#pragma once
// "Ej valda registreringar": the unsigned registrations of the run that the active image does
// not show yet, to put one of them on it.
#include "drawtool/sheet/uLayer.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTreeWidget;

class TfrmLayerAll : public QDialog {
    Q_OBJECT
public:
    // Lists every unsigned record of `all` whose PainID none of `shown` has; the record with
    // PainID `current` gets the focus.
    TfrmLayerAll(const std::vector<TLayer*>& all, const std::vector<TLayer*>& shown, int current,
                 QWidget* parent = nullptr);

    // The record of the chosen item; null when none is chosen.
    TLayer* Chosen() const;

    QTreeWidget* lvLayerAll = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    // "&Lägg till" and a double click close only with a chosen item.
    void acceptChosen();
};
