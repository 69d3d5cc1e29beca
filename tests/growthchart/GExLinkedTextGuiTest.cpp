// A linked text drawn on a page shows the data, not its template, and follows data changes.
#include "growthchart/app/GExLinkedText.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GExMan.h"
#include "support/Pixels.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Pixels per millimetre; the 120 x 15 mm page renders as 960 x 120 pixels, and the width limits
// below are scaled by it.
constexpr int pxPerMM = 8;

// Width in pixels of the dark pixels of the picture; 0 when there are none.
int inkWidth(const QImage& image) {
    // left starts past the last column and right before the first, so right < 0 after the scan
    // means nothing was dark; ink in columns 10 to 29 gives 29 - 10 + 1 = 20.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < 0 ? 0 : right - left + 1;
}

} // namespace

TEST(LinkedTextGui, DrawsTheResolvedTextAfterEachDataChange) {
    TGExManager manager;
    manager.setPageSizeX(120);
    manager.setPageSizeY(15);
    auto* data = new TGExData(&manager);
    manager.setData(data);
    auto* main = new TGExVisualObject(&manager);
    main->SetBoundsMM({0, 0, 120, 15});
    main->setBackGroundColor(clWhite);
    auto* name = new TGExLinkedTextObject(main);
    name->setAlign(TGExVisualObject::gaClient);
    name->Font()->setSize(14);
    name->setText({"<FirstName>"});

    // Each call paints a fresh white image, so every check sees only the state at that moment.
    const auto render = [&] {
        QImage image(120 * pxPerMM, 15 * pxPerMM, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        manager.Paint(painter, 0, QRegion(image.rect()), image.rect());
        return image;
    };
    // Before any name is set the tag resolves to empty, so nothing may be drawn: neither the value
    // nor the tag itself.
    EXPECT_EQ(inkWidth(render()), 0)
        << qvtest::saveForInspection(render(), "linked-empty").toStdString();
    data->Patient().Field("FirstName")->setAsString("Bo");
    data->notifyChanged();
    const int shortName = inkWidth(render());
    // "Bo" at 14 pt must span more than 16 pixels, 2 mm.
    EXPECT_GT(shortName, 2 * pxPerMM);
    data->Patient().Field("FirstName")->setAsString("Bartholomeus Maximilian");
    data->notifyChanged();
    const QImage longName = render();
    // 23 characters against 2: more than five times the width shows the redraw used the value
    // announced by notifyChanged.
    EXPECT_GT(inkWidth(longName), 5 * shortName)
        << qvtest::saveForInspection(longName, "linked-long").toStdString();
}
