/*
 * Builds the symbol dialog: a 50-character free value memo above the shared comment field. Two
 * hidden labels hold the resource file and index that the editor writes in.
 */
#include "drawtool/dialogs/fPropSymbol.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmPropSymbol::TfrmPropSymbol(QWidget* parent) : TPropDialog(parent) {
    setObjectName(QStringLiteral("frmPropSymbol"));
    setWindowTitle(QStringLiteral("Egenskaper symbol"));
    lblValue = new QLabel(QStringLiteral("Fritt fält (max 50 tecken)"), this);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    memValue = new TMemo(50, this);
    memValue->setObjectName(QStringLiteral("memValue"));
    memValue->setFixedHeight(60);
    lblSymDll = new QLabel(this);
    lblSymDll->setObjectName(QStringLiteral("lblSymDll"));
    lblSymDll->hide();
    lblSymIndex = new QLabel(this);
    lblSymIndex->setObjectName(QStringLiteral("lblSymIndex"));
    lblSymIndex->hide();
    body()->addWidget(lblValue);
    body()->addWidget(memValue);
    // Escape typed in the value memo rejects the dialog, as Avbryt does.
    CancelOnEscape(memValue);
}
