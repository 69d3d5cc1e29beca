#include "browser/DownloadDialog.h"

#include "platform/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace qvbrows {

void prepareDownloadDialog(QFileDialog& dialog, const QString& offeredName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    dialog.setWindowTitle(QStringLiteral("Spara hämtad fil"));
    dialog.setDirectory(folder);
    dialog.setNameFilter(QStringLiteral("Alla filer (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    qv::prepareSwedishFileDialog(dialog, QStringLiteral("&Spara"));
    // Labels are plain text: only the file name label has a field to give an accelerator to,
    // on the others an ampersand would be printed.
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Spara i:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Filtyp:"));
    dialog.selectFile(offeredName);
}

} // namespace qvbrows
