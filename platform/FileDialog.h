#pragma once
// Qt's own file dialog with Swedish texts: the desktop's dialogs are not there on every machine,
// and Qt's translations do not cover every label.
class QFileDialog;
class QString;

namespace qv {

// Turns off the desktop's dialog and sets the Swedish labels, `acceptText` on the accept button.
void prepareSwedishFileDialog(QFileDialog& dialog, const QString& acceptText);

} // namespace qv
