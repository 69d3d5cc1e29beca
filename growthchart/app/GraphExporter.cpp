/*
 * Keeps encoders by upper-cased format name and draws the host's page into a white RGB image of
 * the requested size, then hands that image to the chosen encoder.
 */
#include "growthchart/app/GraphExporter.h"

#include "growthchart/app/GraphX.h"
#include "growthchart/engine/core/GExTypes.h"

#include <QPainter>

TGraphExporter::TGraphExporter(TGraphX* host) : host_(host) {
    if (!host)
        throw Exception("AGraphX is not inherited from TGraphX");
}

void TGraphExporter::AddFormat(const QString& name, Encoder encoder) {
    const QString key = name.toUpper();
    if (!encoders_.contains(key))
        encoders_.insert(key, std::move(encoder));
}

QByteArray TGraphExporter::Export(const QString& format, int width, int height, int lineMode) {
    const auto encoder = encoders_.constFind(format.toUpper());
    if (encoder == encoders_.constEnd())
        throw Exception("Unsupported export format " + format);
    // The 64-bit product avoids int overflow: 50000 x 50000 is refused, while 10000 x 10000 equals
    // maxPixels and passes.
    if (width <= 0 || height <= 0 || qint64(width) * height > maxPixels)
        throw Exception(QString("Invalid export size %1 x %2").arg(width).arg(height));
    QImage bitmap(width, height, QImage::Format_RGB888);
    // A failed allocation gives a null image.
    if (bitmap.isNull())
        throw Exception(QString("Invalid export size %1 x %2").arg(width).arg(height));
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        host_->DrawPageWithLineMode(painter, QRect(0, 0, width, height), lineMode);
    }
    return encoder.value()(bitmap);
}
