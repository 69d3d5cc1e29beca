// One manager drawing the pages of two others into the halves of its own page, as a two-page
// sheet does: on an image and through a PDF writer, with each page's screen conversion left
// as it was and one data change reaching each page once.
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExVisu.h"
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/patient/GExData.h"
#include "support/Pixels.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qvtest::pixelIs;

namespace {

const QColor red(255, 0, 0), blue(0, 0, 255), white(255, 255, 255);

struct Page {
    TGExManager manager;
    TGExVisualObject* main = new TGExVisualObject(&manager);
    TGExVisualObject* box = new TGExVisualObject(main);
    int boxDraws = 0;
    int dataChanges = 0;

    Page(TGPointValue width, TGPointValue height, TColor boxColor) {
        manager.setPageSizeX(width);
        manager.setPageSizeY(height);
        main->setBackGroundColor(clWhite);
        box->setAlign(TGExVisualObject::gaNone);
        box->SetBoundsMM({10, 10, 40, 40});
        box->setBackGroundColor(boxColor);
        box->OnDraw = [this](QObject*, TGExManager*, TGExDrawEventType type) {
            boxDraws += type == deAfterDraw;
        };
        manager.OnDataChanged = [this](QObject*, TGExCustomData*, TGExDataChangedEventType type,
                                       bool) { dataChanges += type == dceAfterDoDefault; };
    }
    QImage paint(int pxPerMM) {
        QImage image(int(manager.PageSizeX()) * pxPerMM, int(manager.PageSizeY()) * pxPerMM,
                     QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        manager.Paint(painter, 0, QRegion(image.rect()), image.rect());
        return image;
    }
};

struct Sheet : ::testing::Test {
    Page first{100, 140, clRed};
    Page second{100, 140, clBlue};
    Page sheet{200, 140, clNone};
    TGExData* data = new TGExData(&sheet.manager);

    void SetUp() override {
        sheet.box->setVisible(false);
        // The sheet's own page draws the two pages into its halves, on whatever it is drawn on.
        sheet.main->OnDraw = [this](QObject*, TGExManager* m, TGExDrawEventType type) {
            if (type != deAfterDraw)
                return;
            QPainter& painter = m->GDrawer()->Canvas();
            const QRect whole = m->GManager()->Rect().translated(-m->GManager()->Rect().topLeft());
            const QRect left(whole.left(), whole.top(), whole.width() / 2, whole.height());
            const int scaling = TGExManager::gpsKeepProportion | TGExManager::gpsCenterH |
                                TGExManager::gpsCenterV;
            first.manager.Print(painter, scaling, left);
            second.manager.Print(painter, scaling, left.translated(left.width(), 0));
        };
        for (Page* p : {&first, &second, &sheet})
            p->manager.setData(data);
    }
};

} // namespace

TEST_F(Sheet, TwoPagesDrawnIntoTheHalvesKeepTheirOwnScreenScale) {
    // The first page is shown on its own at 2 px/mm: its box covers 20..80 px.
    first.paint(2);
    ASSERT_EQ(first.manager.HitTestPixel(50, 50, false), first.box);
    ASSERT_NE(first.manager.HitTestPixel(100, 100, false), first.box);

    const QImage image = sheet.paint(4); // 800 x 560 px, each half a page at 4 px/mm
    EXPECT_TRUE(pixelIs(image, 100, 100, red, 40));
    EXPECT_TRUE(pixelIs(image, 500, 100, blue, 40));
    EXPECT_TRUE(pixelIs(image, 100, 300, white));
    EXPECT_TRUE(pixelIs(image, 500, 300, white));
    EXPECT_TRUE(pixelIs(image, 300, 100, white)); // the first box ends at 40 mm = 160 px
    EXPECT_EQ(first.boxDraws, 2);
    EXPECT_EQ(second.boxDraws, 1);

    // Mouse positions on the page shown on its own still land where they did.
    EXPECT_EQ(first.manager.HitTestPixel(50, 50, false), first.box);
    EXPECT_NE(first.manager.HitTestPixel(100, 100, false), first.box);
    if (HasFailure())
        qvtest::saveForInspection(image, "sheet-two-pages");
}

TEST_F(Sheet, TwoPagesPrintedThroughAPdfWriter) {
    first.paint(2);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("sheet.pdf");
    {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QSizeF(200, 140), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF());
        writer.setResolution(300);
        QPainter painter(&writer);
        sheet.manager.Print(painter, TGExManager::gpsFitToPage | TGExManager::gpsKeepProportion);
    }
    EXPECT_EQ(first.boxDraws, 2);
    EXPECT_EQ(second.boxDraws, 1);
    EXPECT_GT(QFileInfo(file).size(), 500);
    EXPECT_EQ(first.manager.HitTestPixel(50, 50, false), first.box);
    EXPECT_NE(first.manager.HitTestPixel(100, 100, false), first.box);
}

TEST_F(Sheet, OneDataChangeRunsEachPagesHandlerOnce) {
    for (Page* p : {&first, &second, &sheet})
        p->dataChanges = 0;
    data->notifyChanged();
    EXPECT_EQ(first.dataChanges, 1);
    EXPECT_EQ(second.dataChanges, 1);
    EXPECT_EQ(sheet.dataChanges, 1);
}
