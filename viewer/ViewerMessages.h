/*
 * Holds the user-visible texts as inline constants and functions shared by the viewer's files;
 * messages about a picture file go through namingFile, which puts the path, in native form, on its
 * own line below the text.
 */
#pragma once
// The viewer's texts, exactly as users know them.
#include <QDir>
#include <QSize>
#include <QString>

namespace ViewerMessages {

inline const QString applicationTitle = QStringLiteral("Quorvik Image Viewer");
inline const QString captionPrefix = QStringLiteral("Quorvik Image Viewer 2: ");

// The target is appended as given, with no line break and no separator conversion, unlike the file
// messages below.
inline QString cannotCreate(const QString& target) {
    return QStringLiteral("Kan inte skapa filen ") + target;
}
// The messages about a picture file name it on a line of its own.
inline QString namingFile(const QString& text, const QString& path) {
    // Example: on Windows, "C:/bilder/a.jpg" is shown as "C:\bilder\a.jpg" on the second line.
    return text + QLatin1Char('\n') + QDir::toNativeSeparators(path);
}
inline QString cannotOpen(const QString& path) {
    return namingFile(QStringLiteral("Kan inte öppna filen / Filen finns inte."), path);
}
inline QString noPermission(const QString& path) {
    return namingFile(QStringLiteral("Kan inte öppna filen: du saknar behörighet att läsa den."),
                      path);
}
inline QString invalidFormat(const QString& path) {
    return namingFile(QStringLiteral("Ogiltigt bildformat."), path);
}
// With a known size the message gives the width and height; otherwise it states only the limit.
// PictureLoader passes maxPixels divided by a million as maxMegapixels.
inline QString tooLarge(const QString& path, QSize statedSize, qint64 maxMegapixels) {
    const QString limit =
        QStringLiteral("högst %1 miljoner bildpunkter kan visas").arg(maxMegapixels);
    return namingFile(statedSize.isValid()
                          ? QStringLiteral("Bilden är för stor: %1 × %2 bildpunkter, %3.")
                                .arg(statedSize.width())
                                .arg(statedSize.height())
                                .arg(limit)
                          : QStringLiteral("Filen är för stor för en bild: %1.").arg(limit),
                      path);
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

// Both file dialogs use this filter.
inline const QString jpegFilter = QStringLiteral("JPEG Image File (*.jpg *.jpeg *.jpe)");

} // namespace ViewerMessages
