/*
 * Compares pictures channel by channel within a stated tolerance. sameColor is the only rule, and
 * pixelIs and countPixels apply it to one point or to every pixel of a rectangle. pixelIs returns
 * a gtest assertion result whose failure message carries both colours in hex ARGB.
 */
#include "support/Pixels.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdlib>

namespace qvtest {

bool sameColor(QColor a, QColor b, int tolerance) {
    // Alpha counts too: opaque black and transparent black differ by 255 even though red, green
    // and blue agree.
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance &&
           std::abs(a.alpha() - b.alpha()) <= tolerance;
}

::testing::AssertionResult pixelIs(const QImage& image, int x, int y, QColor expected,
                                   int tolerance) {
    // A point outside the image fails with a message and nothing is read.
    if (!image.valid(x, y))
        return ::testing::AssertionFailure()
               << "(" << x << ", " << y << ") lies outside the " << image.width() << " x "
               << image.height() << " picture";
    const QColor actual = image.pixelColor(x, y);
    if (sameColor(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << actual.name(QColor::HexArgb).toStdString()
           << ", expected " << expected.name(QColor::HexArgb).toStdString() << " within "
           << tolerance;
}

int countPixels(const QImage& image, const QRect& rect, QColor color, int tolerance) {
    int n = 0;
    // Clipping means a rect that reaches past the edges counts only pixels that exist, and a rect
    // wholly outside gives 0.
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (sameColor(image.pixelColor(x, y), color, tolerance))
                ++n;
    return n;
}

QString saveForInspection(const QImage& image, const QString& name) {
    // The folder is created beside the test executable if it is missing. The save result is not
    // checked, so the path is returned either way.
    const QString dir = QCoreApplication::applicationDirPath() + "/pictures";
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    image.save(path);
    return path;
}

} // namespace qvtest
