// The image series: thumbnails on one middle line, labels under them, the selection frame, the
// slot limit with its message, the dialog's results, and one image drawn per registration with
// hidden registrations included.
#include "drawtool/sheet/SheetFixture.h"

#include "drawtool/shell/fStrip.h"
#include "support/Pixels.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using qvtest::pixelIs;

namespace {

// Pure colours, so a thumbnail pixel can be checked against the colour of a line drawn on the page
// or against the page background.
const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor white(255, 255, 255);

// Pages of the given picture sizes, each captioned by its size.
struct Pages {
    // Each page is captioned "WxH", e.g. "200x100", so LabelText can be compared with the Alias it
    // was given.
    explicit Pages(std::initializer_list<QSize> sizes) {
        for (QSize size : sizes) {
            fixtures.push_back(std::make_unique<SheetFixture>(size.width(), size.height()));
            fixtures.back()->sheet.Alias =
                QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            list.push_back(&fixtures.back()->sheet);
        }
    }
    // Fixtures are held by unique_ptr so each sheet keeps its address when the vector grows; list
    // holds raw pointers to those sheets.
    std::vector<std::unique_ptr<SheetFixture>> fixtures;
    std::vector<TPainSheetModel*> list;
};

TEST(Strip, ThreeImagesOfDifferentHeightsShareOneMiddleLine) {
    Pages pages{{200, 100}, {300, 300}, {100, 160}};
    TfrmStrip strip(nullptr, 1280);
    strip.MakeSerie(pages.list, TfrmStrip::DefaultScale, TfrmStrip::DefaultGap);

    ASSERT_EQ(strip.SlotCount(), 3);
    // Half size, 5 pixels apart, centred on the tallest thumbnail's middle (5 + 150 / 2).
    EXPECT_EQ(strip.ThumbnailRect(0), QRect(5, 55, 100, 50));
    // Slot 1 starts at 5 + 100 + 5 = 110. Being the tallest at 150, it sets the middle line at 5 +
    // 75 = 80.
    EXPECT_EQ(strip.ThumbnailRect(1), QRect(110, 5, 150, 150));
    // Slot 2 starts at 110 + 150 + 5 = 265, and its height of 80 puts its top at 80 - 40 = 40.
    EXPECT_EQ(strip.ThumbnailRect(2), QRect(265, 40, 50, 80));
    for (int slot = 0; slot < 3; ++slot) {
        const QRect r = strip.ThumbnailRect(slot);
        EXPECT_EQ(r.top() + r.height() / 2, 80) << slot;
        EXPECT_EQ(strip.LabelRect(slot),
                  QRect(strip.ThumbnailRect(slot).left(), 0, strip.ThumbnailRect(slot).width(), 18))
            << slot;
        EXPECT_EQ(strip.LabelText(slot), pages.list[std::size_t(slot)]->Alias);
    }
    // The width 265 + 50 + 5 = 320 ends with the gap after the last thumbnail; the height is 5 +
    // 150 + 5 = 160.
    EXPECT_EQ(strip.StripSize(), QSize(320, 160));
    // As wide as the strip; strip, labels and buttons one above the other.
    EXPECT_EQ(strip.size(), QSize(320, 160 + 18 + 41));
    EXPECT_EQ(strip.panLabels->geometry(), QRect(0, 160, 320, 18));
    // The first thumbnail is selected at once, framed 2 pixels around.
    EXPECT_EQ(strip.SelectedSlot(), 0);
    // The frame is the thumbnail rect (5, 55, 100, 50) grown by 2 on every side.
    EXPECT_EQ(strip.SelectionFrame(), QRect(3, 53, 104, 54));
}

TEST(Strip, ThumbnailShowsThePageAsDisplayedAtHalfSize) {
    SheetFixture page(200, 100);
    page.layer(101);
    // A red line across page row 50 on layer 101, deselected afterwards so no selection marks
    // reach the thumbnail.
    page.line(101, 0xFFFF0000u, {10, 50}, {190, 50});
    page.sheet.DeselectAll();
    TfrmStrip strip(nullptr, 1280);
    strip.MakeSerie({&page.sheet}, 50, 5);

    ASSERT_EQ(strip.SlotCount(), 1);
    const QImage thumbnail = strip.Thumbnail(0);
    ASSERT_EQ(thumbnail.size(), QSize(100, 50));
    // Page row 50 scales to thumbnail row 25, where the line lies; row 8 is background.
    EXPECT_TRUE(pixelIs(thumbnail, 50, 25, red, 40));
    EXPECT_TRUE(pixelIs(thumbnail, 50, 8, white));
}

TEST(Strip, WiderThanTheMainWindowItScrolls) {
    Pages pages{{400, 200}, {400, 200}, {400, 200}};
    TfrmStrip strip(nullptr, 500);
    strip.MakeSerie(pages.list, 50, 5);
    // Each 400x200 page becomes 200x100 and takes 205 pixels with its gap: 5 + 3 × 205 = 620,
    // wider than the 500 allowed.
    EXPECT_EQ(strip.StripSize(), QSize(5 + 3 * 205, 110));
    EXPECT_EQ(strip.width(), 500);
    const int bar = strip.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The horizontal scroll bar sits beneath the strip and labels, so the dialog grows by its
    // extent.
    EXPECT_EQ(strip.height(), 110 + 18 + bar + 41);
    strip.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(strip.ScrollBox->horizontalScrollBar()->isVisible());
    EXPECT_EQ(strip.ScrollBox->viewport()->height(), 110 + 18) << "labels cut off";
}

TEST(Strip, OneRegistrationPerThumbnailHiddenOnesIncluded) {
    SheetFixture page(200, 100);
    page.sheet.AddLayer(101, "2024-05-02", "AB", "Anna Berg", false, true, "Besök");
    TLayer* second = page.sheet.AddLayer(102, "2024-06-10", "CD", "Carl Dahl", false, true, "Uppf");
    // Layer 101 gets a red line at page row 30 and layer 102 a blue one at row 70; layer 102 is
    // then hidden.
    page.line(101, 0xFFFF0000u, {10, 30}, {190, 30});
    page.line(102, 0xFF0000FFu, {10, 70}, {190, 70});
    page.sheet.SetLayerVisible(second, false);
    // A selected object: its marks belong on the page only.
    page.sheet.Graphics.front()->Selected = true;
    page.sheet.Redraw();
    // Taken after the redraw, so the copy includes the selection marks the strip must leave alone.
    const QImage before = page.sheet.Picture.copy();

    TfrmStrip strip(nullptr, 1280);
    strip.MakeSerieLayer(page.sheet, 50, 5);

    ASSERT_EQ(strip.SlotCount(), 2);
    EXPECT_EQ(strip.LabelText(0), QStringLiteral("2024-05-02 AB Besök"));
    EXPECT_EQ(strip.LabelText(1), QStringLiteral("2024-06-10 CD Uppf"));
    // The second slot starts after the first 100-wide thumbnail: 5 + 100 + 5 = 110.
    EXPECT_EQ(strip.ThumbnailRect(1), QRect(110, 5, 100, 50));
    // Each thumbnail holds its own registration's objects only; the hidden one is drawn too.
    const QImage a = strip.Thumbnail(0);
    const QImage b = strip.Thumbnail(1);
    // Page row 30 becomes thumbnail row 15, and row 70 becomes row 35.
    EXPECT_TRUE(pixelIs(a, 50, 15, red, 40));
    EXPECT_TRUE(pixelIs(a, 50, 35, white, 8));
    EXPECT_TRUE(pixelIs(b, 50, 35, blue, 40));
    EXPECT_TRUE(pixelIs(b, 50, 15, white, 8));
    // The page itself is left as it was, selection and hidden registration included.
    EXPECT_EQ(page.sheet.Picture, before);
    EXPECT_TRUE(page.sheet.Graphics.front()->Selected);
    EXPECT_FALSE(second->Visible);
}

TEST(Strip, ChoosingWithoutAClickGivesTheFirstAndDoubleClickTheClickedOne) {
    Pages pages{{100, 100}, {100, 100}, {100, 100}};
    struct Case {
        const char* name;
        std::function<void(TfrmStrip&)> act;
        int expected;
    };
    // Välj gives 100 plus the selected slot: 100 with no click and 102 after clicking slot 2. A
    // double click gives 100 plus its slot at once, and Stäng or Escape gives 2.
    const std::vector<Case> cases{
        {"Välj at once", [](TfrmStrip& s) { s.btnPickImage->click(); }, 100},
        {"click then Välj",
         [](TfrmStrip& s) {
             QTest::mouseClick(s.panStrip->childAt(s.ThumbnailRect(2).center()), Qt::LeftButton);
             EXPECT_EQ(s.SelectionFrame(), s.ThumbnailRect(2).adjusted(-2, -2, 2, 2));
             s.btnPickImage->click();
         },
         102},
        {"double click",
         [](TfrmStrip& s) {
             QTest::mouseDClick(s.panStrip->childAt(s.ThumbnailRect(1).center()), Qt::LeftButton);
         },
         101},
        {"Stäng", [](TfrmStrip& s) { s.btnClose->click(); }, 2},
        {"Escape", [](TfrmStrip& s) { QTest::keyClick(&s, Qt::Key_Escape); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmStrip strip(nullptr, 1280);
        strip.MakeSerie(pages.list, 50, 5);
        // exec blocks in its own event loop, so the action is queued to run once that loop has
        // started.
        QTimer::singleShot(0, &strip, [&] { c.act(strip); });
        EXPECT_EQ(strip.exec(), c.expected);
        EXPECT_EQ(strip.SlotCount(), 0) << "thumbnails are freed when the dialog closes";
    }
}

TEST(Strip, MoreThanTwentyOneGiveTheMessageAndTheFirstTwenty) {
    // 21 is the largest count shown in full; 22 and 30 go past the limit.
    for (int count : {21, 22, 30}) {
        SCOPED_TRACE(count);
        std::vector<std::unique_ptr<SheetFixture>> fixtures;
        std::vector<TPainSheetModel*> list;
        for (int i = 0; i < count; ++i) {
            fixtures.push_back(std::make_unique<SheetFixture>(20, 20));
            fixtures.back()->sheet.Alias = QString::number(i);
            list.push_back(&fixtures.back()->sheet);
        }
        TfrmStrip strip(nullptr, 1280);
        strip.MakeSerie(list, 50, 5);
        // The limit message is looked for among the messages the last fixture collected.
        const QStringList& messages = fixtures.back()->messages;
        if (count <= 21) {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(strip.SlotCount(), count);
        } else {
            EXPECT_EQ(messages, QStringList{"Programmet kommer endast att visa de 20 första "
                                            "bilderna. Maxgränsen är nådd"});
            EXPECT_EQ(strip.SlotCount(), 20);
            // The twentieth slot has caption 19, so the first twenty pages were kept in order.
            EXPECT_EQ(strip.LabelText(19), QStringLiteral("19"));
        }
    }
}

} // namespace
