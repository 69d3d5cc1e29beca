#pragma once
// The viewer's file dialogs: Qt's own with Swedish texts, listing JPEG pictures under every
// extension they are found with.
#include <QString>

class QFileDialog;
class QWidget;

namespace PictureDialogs {

// The import dialog "Öppna bild": one existing file.
void prepareOpenDialog(QFileDialog& dialog);
// "Spara som": existing names are refused by the caller, not confirmed here.
void prepareSaveDialog(QFileDialog& dialog);

} // namespace PictureDialogs
