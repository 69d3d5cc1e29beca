/*
 * Sets up Qt's own file dialog with Swedish labels and the caller's accept text. Qt restores its
 * own Cancel text when the dialog shows, so a queued call runs after control returns to the event
 * loop and sets it again.
 */
#include "platform/FileDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

namespace qv {

void prepareSwedishFileDialog(QFileDialog& dialog, const QString& acceptText) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Leta i:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Filnamn:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Filformat:"));
    dialog.setLabelText(QFileDialog::Accept, acceptText);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Avbryt"));
    // Qt puts its own text back on the standard Cancel button when the dialog shows.
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog] {
            // If no button box or Cancel button is found, nothing changes; because the dialog is
            // the context object, the call is dropped if the dialog is destroyed first.
            if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
                if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
                    cancel->setText(QStringLiteral("Avbryt"));
        },
        Qt::QueuedConnection);
}

} // namespace qv
