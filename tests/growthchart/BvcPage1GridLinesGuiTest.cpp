// The 0-2 year chart's grid drawn: lines end and start where their rules say, on a fixture
// page and on the stored page itself.
#include "BvcPage1GridFixture.h"
#include "TestChartForms.h"
#include "growthchart/pages/BvcPage1.h"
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

TEST(BvcPage1Grid, ThePageCarriesTheGridRulesOfItsEightScales) {
    FailOnWarnings warnings;
    TFormBvcPage1 form;
    TGExManager& page = *form.GraphManager();
    struct Case {
        const char* scale;
        double value;
        bool exists;
        TColor pen;
        const char *text1, *text2;
    };
    const Case cases[] = {
        {"XGraphScale", 0, true, clBlack, "F", ""},
        {"XGraphScale", 0.0416665, true, clSilver, "", ""},
        {"XGraphScale", 13 * 0.083333, false, 0, "", ""},
        {"XGraphScale", 18 * 0.083333, true, clBlack, "18", ""},
        {"ScaleForYHC", 26, false, 0, "", ""},
        {"ScaleForYHC", 45, true, clBlack, "45", "45"},
        {"ScaleForYHeight", 68, true, clSilver, "", "kg"},
        {"ScaleForYHeight", 80, true, clBlack, "80", "80"},
        {"ScaleForYWeight", 1.89225, true, clBlack, "", ""},
        {"ScaleForYWeight", 7.2, false, 0, "", ""},
        {"ScaleForYWeight", 12, true, clBlack, "", "12"},
        {"XGraphLeft", 30, true, clBlack, "30", ""},
        {"YGraphLeftWeight", 5, true, clBlack, "30", "SD"},
        {"YGraphLeftWeight", 4.2, true, clSilver, "", ""},
        {"YGraphLeftHeight", 30, false, 0, "", ""},
        {"YGraphLeftHeight", 57, true, clSilver, "", "SD"},
        {"YGraphLeftHC", 19, false, 0, "", ""},
        {"YGraphLeftHC", 40, true, clBlack, "40", "SD"},
    };
    for (const Case& c : cases) {
        auto* scale = qobject_cast<TGExScaleObject*>(page.FindByName(c.scale));
        ASSERT_NE(scale, nullptr) << c.scale;
        scale->BuildLines();
        const TScaleLine* line = GridPage::line(scale, c.value);
        ASSERT_EQ(line != nullptr, c.exists) << c.scale << " " << c.value;
        if (!line)
            continue;
        EXPECT_EQ(line->Pen.Color(), c.pen) << c.scale << " " << c.value;
        EXPECT_EQ(line->Text1(), c.text1) << c.scale << " " << c.value;
        EXPECT_EQ(line->Text2(), c.text2) << c.scale << " " << c.value;
    }

    // Drawn on A4: the head circumference line of 40 cm stops at 14.5 months, and the 6 month
    // line starts on its head circumference. The charts' data area starts 64 mm from the
    // left and 21 mm from the top of the page and is 132 mm wide.
    QImage image(210 * pxPerMM, 297 * pxPerMM, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.Print(painter, TGExManager::gpsFitToPage | TGExManager::gpsKeepProportion);
    painter.end();
    const auto dark = [&](double left, double top, double right, double bottom) {
        return darkPixels(image, 64 + left - origin, 21 + top - origin, 64 + right - origin,
                          21 + bottom - origin);
    };
    const auto ageAt = [](double months) {
        return agePos(months) * 132 / chartWidth;
    };
    const double y40 = headPos(40), end40 = ageAt(14.5);
    EXPECT_GT(dark(30, y40 - 0.3, end40 - 1, y40 + 0.3), 100);
    EXPECT_EQ(dark(end40 + 0.5, y40 - 0.3, ageAt(18) - 1, y40 + 0.3), 0);
    const double months = 6 * 0.083333 * 12;
    const double x6 = ageAt(months), top6 = headPos(logLine(months, 4, 45.3, 8, 48));
    // (Above 21 mm lies the header text.)
    EXPECT_EQ(dark(x6 - 0.3, 21, x6 + 0.3, top6 - 0.6), 0);
    EXPECT_GT(dark(x6 - 0.3, top6 + 0.5, x6 + 0.3, top6 + 20), 50);
    // The black base line under the month labels lies below the weight chart's data area
    // (139 mm high from 120.8 mm, 2 to 20 kg), yet inside the chart.
    const double base = 120.8 + 139 * (1 + std::log(2 / 1.89225) / std::log(10.0));
    EXPECT_GT(dark(10, base - 0.2, 120, base + 0.2), 400);
    if (HasFailure())
        qvtest::saveForInspection(image, "bvc-page1-grid");
}
