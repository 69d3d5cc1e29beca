#pragma once
// The data source a manager watches: patient and visits live in its descendants.
#include "growthchart/engine/core/GExClass.h"

class TGExCustomData : public TGExComponent {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGExCustomData(QObject* owner = nullptr) : TGExComponent(owner) {}

    // Announces a change of the data to every manager showing it.
    void notifyChanged() { emit changed(this); }

signals:
    void changed(TGExCustomData* data);
};
