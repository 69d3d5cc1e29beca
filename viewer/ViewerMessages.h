#pragma once
// The viewer's texts, exactly as users know them.
#include <QString>

namespace ViewerMessages {

inline const QString applicationTitle = QStringLiteral("Quorvik Image Viewer");
inline const QString captionPrefix = QStringLiteral("Quorvik Image Viewer 2: ");

inline QString cannotCreate(const QString& target) {
    return QStringLiteral("Kan inte skapa filen ") + target;
}
inline QString cannotOpen() {
    return QStringLiteral("Kan inte öppna filen / Filen finns inte.");
}
inline QString invalidFormat() {
    return QStringLiteral("Ogiltigt bildformat.");
}
inline QString zoomRange() {
    return QStringLiteral("Ange värde mellan 2 och 6400");
}
inline QString fileExists() {
    return QStringLiteral("Filen finns redan. Välj nytt filnamn.");
}
inline QString saveFailed() {
    return QStringLiteral("Fel vid spara bild.");
}
inline QString printFailed() {
    return QStringLiteral("Bilden kunde inte skrivas ut.");
}
inline QString saveZoomCaption(const QString& extension) {
    return QStringLiteral("Spara inställningar för filtypen ") + extension;
}

inline const QString jpegFilter = QStringLiteral("JPEG Image File (*.jpg)");

} // namespace ViewerMessages
