/*
 * Reads and writes the viewer's settings through the platform registry wrapper: the last dialog
 * folder under the root key, and a start zoom per extension in a subkey named by the extension
 * with its dot. Zoom values are stored as text that ZoomRules parses and formats.
 */
#include "viewer/ViewerSettings.h"

#include "platform/Locale.h"
#include "platform/Registry.h"
#include "viewer/ZoomRules.h"

#include <QFileInfo>

namespace ViewerSettings {

static const QString rootKey = QStringLiteral("Software\\Quorvik\\QVImg2");

static qv::Registry extensionKey(const QString& extension) {
    return qv::Registry(rootKey + "\\" + extension);
}

QString lastDir() {
    return qv::Registry(rootKey).readString("LastDir");
}

bool setLastDir(const QString& folder) {
    qv::Registry key(rootKey);
    return key.writeString("LastDir", folder);
}

std::optional<double> startZoom(const QString& extension) {
    const std::optional<QString> stored = extensionKey(extension).string("StartUpZoomValue");
    if (!stored)
        return std::nullopt;
    return ZoomRules::parseStartZoom(*stored);
}

bool setStartZoom(const QString& extension, double zoom) {
    // The value is written with the current locale's decimal separator.
    qv::Registry key = extensionKey(extension);
    return key.writeString("StartUpZoomValue", ZoomRules::formatStartZoom(
                                                   zoom, qv::Locale::current().decimalSeparator()));
}

// QFileInfo::suffix takes the part after the last dot: "x.tar.jpg" gives ".jpg", and "README"
// gives an empty string.
QString extensionOf(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : "." + suffix;
}

} // namespace ViewerSettings
