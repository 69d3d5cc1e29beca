// The 0-2 year chart's grid drawn: lines end and start where their rules say.
#include "BvcPage1GridFixture.h"
#include "support/Pixels.h"

#include <QPainter>

using namespace bvcgrid;

namespace {

constexpr int pxPerMM = 8;
constexpr double origin = 5; // the container's drawing margin

// Dark (not silver) pixels in a rectangle of the container's data area, in millimetres.
int darkPixels(const QImage& image, double left, double top, double right, double bottom) {
    int n = 0;
    for (int y = int((origin + top) * pxPerMM); y < int((origin + bottom) * pxPerMM); ++y)
        for (int x = int((origin + left) * pxPerMM); x < int((origin + right) * pxPerMM); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

} // namespace

TEST_F(GridPage, DrawnLinesStopWhereTheirRulesSay) {
    const int w = int(chartWidth + 10), h = int(containerHeight + 10);
    manager.setPageSizeX(w);
    manager.setPageSizeY(h);
    QImage image(w * pxPerMM, h * pxPerMM, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    manager.Paint(painter, 0, QRegion(image.rect()), image.rect());
    painter.end();

    // The black 40 cm line ends at 14.5 months; past it only the silver 15 month line crosses.
    const double y40 = headPos(40), end40 = agePos(14.5);
    EXPECT_GT(darkPixels(image, 30, y40 - 0.3, end40 - 1, y40 + 0.3), 100);
    EXPECT_EQ(darkPixels(image, end40 + 0.5, y40 - 0.3, agePos(18) - 1, y40 + 0.3), 0);

    // The 6 month line (the definition's black pen) starts on its head circumference.
    const double months = 6 * 0.999996;
    const double x6 = agePos(months), top6 = headPos(logLine(months, 4, 45.3, 8, 48));
    EXPECT_EQ(darkPixels(image, x6 - 0.3, 1, x6 + 0.3, top6 - 0.6), 0);
    EXPECT_GT(darkPixels(image, x6 - 0.3, top6 + 0.5, x6 + 0.3, top6 + 20), 50);
    if (HasFailure())
        qvtest::saveForInspection(image, "bvc-grid");
}
