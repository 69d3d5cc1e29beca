/*
 * Builds each tool bar image by reading an SVG template from the Qt resources, putting one of two
 * colour sets into its placeholders and rendering it into a transparent square pixmap. actionIcon
 * pairs the normal and hot renderings of one image as an icon's Normal and Active modes. An index
 * outside the table, or a resource that cannot be opened, gives a blank transparent pixmap instead
 * of an error.
 */
#include "browser/ActionImages.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace qvbrows {

namespace {

struct ImageSource {
    const char* file;
    const char* normalFill;
    const char* hotFill;
    const char* normalEdge;
    const char* hotEdge;
};

// actionPixmap picks an entry by the ActionImage number, so the order here must follow that enum:
// 4, ImageStopBusy, selects stop-busy.svg.
const ImageSource sources[] = {
    {"back.svg", "#6f8fa6", "#1f7fd0", "#4f6676", "#0d4f8a"},
    {"forward.svg", "#6f8fa6", "#1f7fd0", "#4f6676", "#0d4f8a"},
    {"stop.svg", "#b07a7a", "#d8262c", "#7a5050", "#8c0f14"},
    {"refresh.svg", "#7aa07a", "#2ea043", "#506e50", "#17692a"},
    {"stop-busy.svg", "#e0262c", "#ff3b30", "#8c0f14", "#8c0f14"},
};

} // namespace

QPixmap actionPixmap(int image, bool hot, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    if (image < 0 || image >= int(std::size(sources)))
        return pixmap;
    const ImageSource& source = sources[image];
    QFile file(QStringLiteral(":/qvbrows/images/") + QLatin1String(source.file));
    if (!file.open(QIODevice::ReadOnly))
        return pixmap;
    QByteArray svg = file.readAll();
    // QByteArray::replace changes every occurrence, so a template may use each placeholder as
    // often as it needs.
    svg.replace("@FILL@", hot ? source.hotFill : source.normalFill);
    svg.replace("@EDGE@", hot ? source.hotEdge : source.normalEdge);
    QSvgRenderer renderer(svg);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QIcon actionIcon(int image) {
    QIcon icon;
    icon.addPixmap(actionPixmap(image, false), QIcon::Normal);
    icon.addPixmap(actionPixmap(image, true), QIcon::Active);
    return icon;
}

} // namespace qvbrows
