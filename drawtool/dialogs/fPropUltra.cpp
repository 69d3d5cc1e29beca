/*
 * Builds the ultrasound dialog: a frequency list, a minutes field with up/down arrows and a pulse
 * type list, laid out in a two-column grid above the shared comment field. The editor reads both
 * lists by index, so their order is part of how values are stored.
 */
#include "drawtool/dialogs/fPropUltra.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

TfrmPropUltra::TfrmPropUltra(QWidget* parent) : TPropDialog(parent) {
    setObjectName(QStringLiteral("frmPropUltra"));
    setWindowTitle(QStringLiteral("Egenskaper Ultraljud"));
    auto* grid = new QGridLayout;
    body()->addLayout(grid);

    lblHertz = new QLabel(QStringLiteral("Frekvens"), this);
    lblHertz->setObjectName(QStringLiteral("lblHertz"));
    // Lists to choose from only: a typed text would be lost on saving.
    cboHertz = new QComboBox(this);
    cboHertz->setObjectName(QStringLiteral("cboHertz"));
    // The editor shows stored 1 as index 0 and anything else as index 1. It saves index 1 as 3 and
    // any other index as 1.
    cboHertz->addItems({QStringLiteral("1 MHz"), QStringLiteral("3 MHz")});
    lblMinutes = new QLabel(QStringLiteral("Minuter"), this);
    lblMinutes->setObjectName(QStringLiteral("lblMinutes"));
    edMinutes = new QLineEdit(this);
    edMinutes->setObjectName(QStringLiteral("edMinutes"));
    edMinutes->setFixedWidth(48);
    MakeDigitsOnly(edMinutes, true);
    // Minutes run from 5 to 90 in steps of 5, starting at 5; Position clamps a typed 0 up to 5.
    udMinutes = new TUpDown(edMinutes, 5, 90, 5, 5, this);
    udMinutes->setObjectName(QStringLiteral("udMinutes"));
    lblPulse = new QLabel(QStringLiteral("Pulstyp"), this);
    lblPulse->setObjectName(QStringLiteral("lblPulse"));
    cboPulse = new QComboBox(this);
    cboPulse->setObjectName(QStringLiteral("cboPulse"));
    // The selected index is saved as the pulse type, so 0 and 1 follow this order.
    cboPulse->addItems({QStringLiteral("Kontinuerlig"), QStringLiteral("Pulserande")});

    grid->addWidget(lblHertz, 0, 0);
    grid->addWidget(cboHertz, 0, 1);
    auto* minutes = new QHBoxLayout;
    minutes->addWidget(edMinutes);
    minutes->addWidget(udMinutes);
    minutes->addStretch();
    grid->addWidget(lblMinutes, 1, 0);
    grid->addLayout(minutes, 1, 1);
    grid->addWidget(lblPulse, 2, 0);
    grid->addWidget(cboPulse, 2, 1);
}
