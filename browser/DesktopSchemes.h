#pragma once
// Which addresses the window shows itself and which belong to another program of the desktop
// (mailto:, tel:, an office program's scheme ...). Those are handed over and never become a
// page: they do not enter the history and leave the window as it is.
#include <QUrl>

namespace qvbrows {

bool isHandedToDesktop(const QUrl& url);

} // namespace qvbrows
