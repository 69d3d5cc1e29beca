// The A3 sheet of the child health care charts 0-2 and 2-7 years: both pages show the sheet's
// data, follow its changes, and are drawn side by side into its halves.
#include "BvcPageFixture.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/chart/GExText.h"
#include "growthchart/pages/BvcPage1Page2.h"
#include "growthchart/pages/BvcPage2.h"
#include "support/Pixels.h"

using namespace bvctest;
using qvtest::countPixels;

namespace {

using Sheet = BvcPage<TFormBvcPage1Page2>;

template <typename T> T* onPage(const Sheet& sheet, int page, const char* name) {
    T* object = qobject_cast<T*>(
        sheet.form.Page(page)->GraphManager()->FindByName(QString::fromLatin1(name)));
    EXPECT_NE(object, nullptr) << name;
    return object;
}

Child childWithVisits(bool male) {
    return Child{male, 0, 0, true, {{30, 54, 4.2, 37}, {913, 92, 13.5, 49}, {1800, 110, 18, 51}}};
}

} // namespace

TEST(BvcSheet, BothPagesShowTheSheetsDataAndFollowItsChanges) {
    Sheet sheet{childWithVisits(false)};
    ASSERT_EQ(sheet.form.PageCount(), 2);
    EXPECT_EQ(sheet.manager().PageSizeX(), 420);
    EXPECT_EQ(sheet.manager().PageSizeY(), 297);
    EXPECT_EQ(sheet.manager().Orientation(), TGExManager::goLandScape);
    for (int page : {0, 1})
        EXPECT_EQ(sheet.form.Page(page)->GraphManager()->Data(), sheet.form.Data()) << page;
    EXPECT_EQ(onPage<TGExCustomCurve>(sheet, 0, "CurveHeight")->Color(), clRed);
    EXPECT_EQ(onPage<TGExCustomCurve>(sheet, 1, "HeightCurve")->Color(), clRed);
    EXPECT_EQ(onPage<TGExTextObject>(sheet, 1, "CA1")->Text().join(""), "2 år, 6 m");

    // New data in the same object: both pages redo their data work.
    sheet.fill(Child{true, 0, 0, true, {{1100, 95, 14, 50}}});
    EXPECT_EQ(onPage<TGExCustomCurve>(sheet, 0, "CurveHeight")->Color(), clBlue);
    EXPECT_EQ(onPage<TGExCustomCurve>(sheet, 1, "HeightCurve")->Color(), clBlue);
    EXPECT_EQ(onPage<TGExTextObject>(sheet, 1, "CA0")->Text().join(""),
              VisitAgeText(1100 / 365.25));
    EXPECT_EQ(onPage<TGExTextObject>(sheet, 1, "CA1")->Text().join(""), "");
}

TEST(BvcSheet, PagesAreDrawnIntoTheirHalves) {
    for (const auto& [male, color] : {std::pair{false, QColor(Qt::red)}, {true, QColor(Qt::blue)}}) {
        Sheet sheet{childWithVisits(male)};
        const int px = 2;
        const QImage image = sheet.paint(px);
        ASSERT_EQ(image.size(), QSize(420 * px, 297 * px));
        const QRect left(0, 0, 210 * px, 297 * px), right(210 * px, 0, 210 * px, 297 * px);
        // The child's curves in the sex colour on each half.
        EXPECT_GT(countPixels(image, left, color), 200) << male;
        EXPECT_GT(countPixels(image, right, color), 200) << male;
        // Each half is a page of its own: the patient strip's boxes start at the top left of
        // both (the left border of the first box, 7.1 mm in, black on a white page).
        for (int x0 : {0, 210 * px}) {
            const QRect border(x0 + 6 * px, 10 * px, 3 * px, 5 * px);
            EXPECT_GT(countPixels(image, border, Qt::black), 0) << x0;
        }
        EXPECT_EQ(countPixels(image, QRect(205 * px, 100 * px, 8 * px, 1), color), 0);
    }
}

// Hints and clicks over the sheet reach the page under the pointer: a point on the right half is
// the 2-7 years page's point of that visit, one on the left half the 0-2 years page's.
TEST(BvcSheet, HintsAndClicksGoToThePageUnderThePointer) {
    Sheet sheet{childWithVisits(false)};
    TGExData& data = sheet.data();
    const struct {
        int page;
        const char* chart;
        int visit;
        double years, height;
    } cases[] = {
        {0, "GraphHeight", 0, 30 / 365.25, 54},
        {1, "GraphHeight", 1, 913 / 365.25, 92},
        {1, "GraphHeight", 2, 1800 / 365.25, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visit);
        const TGPoint mm = onPage<TGExGenericGraphObject>(sheet, c.page, c.chart)
                               ->ValuesTo(nullptr, c.years, c.height);
        const TGPointValue x = mm.X + 210 * c.page;
        TGExVisitData* hinted = nullptr;
        sheet.form.OnPointHint = [&](const TGExNearestVisit& point, QString&) {
            hinted = point.Visit;
        };
        QString hint;
        bool show = true;
        sheet.form.GraphShowHint(nullptr, nullptr, x, mm.Y, hint, show);
        EXPECT_EQ(hinted, data.Visits().Item(c.visit));
        EXPECT_TRUE(hint.startsWith("Längd ")) << hint.toStdString();

        TGExVisitData* clicked = nullptr;
        sheet.form.OnPointClick = [&](const TGExNearestVisit& point) { clicked = point.Visit; };
        auto* main = sheet.find<TGExGenericVisualObject>("MainVisualObject");
        sheet.form.GraphMouseUp(main, Qt::LeftButton, {}, x, mm.Y);
        EXPECT_EQ(clicked, data.Visits().Item(c.visit));

        // The same spot on the other half is no point of this visit.
        hinted = nullptr;
        const TGPointValue mirrored = c.page ? mm.X : mm.X + 210;
        sheet.form.GraphShowHint(nullptr, nullptr, mirrored, mm.Y, hint, show);
        EXPECT_NE(hinted, data.Visits().Item(c.visit));
    }
}

// On screen the sheet paints each page into its half as well; on a printer the pages draw their
// lines with the sheet's line drawing emulation, so dotted printing reaches both halves.
TEST(BvcSheet, ScreenPaintingAndPrinterLineDrawingReachBothPages) {
    Sheet sheet{childWithVisits(false)};
    const int px = 2;
    const QRect left(0, 0, 210 * px, 297 * px), right(210 * px, 0, 210 * px, 297 * px);
    QImage screen(420 * px, 297 * px, QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        sheet.manager().Paint(painter, 0, QRegion(screen.rect()), screen.rect());
    }
    for (const QRect& half : {left, right}) {
        EXPECT_GT(countPixels(screen, half, QColor(Qt::red)), 200) << half.x();
        EXPECT_GT(countPixels(screen, QRect(half.x() + 6 * px, 10 * px, 3 * px, 5 * px), Qt::black),
                  0)
            << half.x();
    }

    const QImage solid = sheet.paint(px);
    sheet.form.setLineDrawingEmulation(lmDotted);
    const QImage dotted = sheet.paint(px);
    for (int page : {0, 1})
        EXPECT_EQ(sheet.form.Page(page)->LineDrawingEmulation(), lmDotted) << page;
    for (const QRect& half : {left, right})
        EXPECT_NE(solid.copy(half), dotted.copy(half)) << half.x();
}
