#include "browser/DesktopSchemes.h"

#include <QStringList>

namespace qvbrows {

bool isHandedToDesktop(const QUrl& url) {
    // What the web engine loads and shows on its own, its internal pages included.
    static const QStringList shownInWindow{
        QStringLiteral("http"),   QStringLiteral("https"),        QStringLiteral("file"),
        QStringLiteral("about"),  QStringLiteral("data"),         QStringLiteral("blob"),
        QStringLiteral("qrc"),    QStringLiteral("view-source"),  QStringLiteral("javascript"),
        QStringLiteral("chrome"), QStringLiteral("chrome-error"), QStringLiteral("filesystem"),
    };
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !scheme.isEmpty() && !shownInWindow.contains(scheme);
}

} // namespace qvbrows
