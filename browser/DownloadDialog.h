#pragma once
// The dialog that asks where a download is saved: Qt's own file dialog with Swedish labels,
// opening in the user's download folder with the offered file name.
#include <QString>

class QFileDialog;

namespace qvbrows {

void prepareDownloadDialog(QFileDialog& dialog, const QString& offeredName);

} // namespace qvbrows
