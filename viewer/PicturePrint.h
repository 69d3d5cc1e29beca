#pragma once
// "Skriv ut": one page with the picture centred and fitted to the printable area.
#include <QImage>
#include <QRectF>
#include <QString>

class QWidget;

namespace PicturePrint {

// The largest rectangle of the picture's proportions inside `area`, centred in it.
QRectF fittedRect(QSizeF picture, QRectF area);

enum class Result { Printed, Cancelled, Failed };

// Shows the print dialog (none when printing into a PDF file) and prints.
Result print(const QImage& picture, const QString& documentName, QWidget* parent);

} // namespace PicturePrint
