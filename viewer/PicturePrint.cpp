/*
 * Prints one picture on one page: the platform printer object lets the user choose a printer, and
 * the picture is drawn with smooth scaling into fittedRect of the printable area.
 */
#include "viewer/PicturePrint.h"

#include "platform/Printer.h"

#include <QPainter>
#include <QPrinter>

namespace PicturePrint {

QRectF fittedRect(QSizeF picture, QRectF area) {
    if (picture.isEmpty() || area.isEmpty())
        return {};
    // Example: a 400 × 300 picture in a 1000 × 1000 area scales to 1000 × 750 and is centred, so
    // its top edge is at y 125.
    const QSizeF size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    QRectF rect(QPointF(), size);
    rect.moveCenter(area.center());
    return rect;
}

Result print(const QImage& picture, const QString& documentName, QWidget* parent) {
    qv::Printer printer;
    printer.setDocumentName(documentName);
    if (!printer.choose(parent))
        return Result::Cancelled;
    QPrinter& device = printer.device();
    QPainter painter;
    if (!painter.begin(&device))
        return Result::Failed;
    const QRectF page = device.pageLayout().paintRectPixels(device.resolution());
    // The painter's origin is the printable area's corner.
    const QRectF area(QPointF(), page.size());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fittedRect(picture.size(), area), picture);
    return painter.end() ? Result::Printed : Result::Failed;
}

} // namespace PicturePrint
