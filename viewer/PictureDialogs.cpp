/*
 * Sets up Qt's file dialogs for the viewer's two file operations, opening a picture and saving it
 * under a new name; each call only configures a dialog that the caller owns and later shows.
 */
#include "viewer/PictureDialogs.h"

#include "platform/FileDialog.h"
#include "viewer/ViewerMessages.h"

#include <QFileDialog>

namespace PictureDialogs {

void prepareOpenDialog(QFileDialog& dialog) {
    dialog.setWindowTitle(QStringLiteral("Öppna bild"));
    dialog.setNameFilter(ViewerMessages::jpegFilter);
    qv::prepareSwedishFileDialog(dialog, QStringLiteral("Öppna"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
}

void prepareSaveDialog(QFileDialog& dialog) {
    dialog.setWindowTitle(QStringLiteral("Spara som"));
    dialog.setNameFilter(ViewerMessages::jpegFilter);
    qv::prepareSwedishFileDialog(dialog, QStringLiteral("Spara"));
    // Overwrite confirmation is off because the caller refuses existing names itself, and a name
    // typed without extension gets ".jpg".
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    dialog.setSizeGripEnabled(true);
}

} // namespace PictureDialogs
