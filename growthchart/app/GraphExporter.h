#pragma once
// Export of the shown chart page as an image: the format names (upper-cased, sorted) with their
// encoders, and the size and line drawing emulation of the picture.
#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <functional>

class TGraphX;

class TGraphExporter {
public:
    using Encoder = std::function<QByteArray(const QImage& image)>;

    // Throws Exception "AGraphX is not inherited from TGraphX" without a host.
    explicit TGraphExporter(TGraphX* host);

    // A second registration of a name is ignored.
    void AddFormat(const QString& name, Encoder encoder);
    QStringList Formats() const { return encoders_.keys(); }

    // The page as format (case ignored) at width x height pixels with line mode; throws
    // Exception "Unsupported export format NAME" for an unknown format.
    QByteArray Export(const QString& format, int width, int height, int lineMode);

    // Pictures larger than this are refused before anything is drawn.
    static constexpr qint64 maxPixels = 100'000'000;

private:
    TGraphX* host_;
    QMap<QString, Encoder> encoders_;
};
