// Needles, TENS and ultrasound painted on the page.
#include "PainTestOwner.h"

#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainTNS.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

using qvtest::countPixels;
using qvtest::pixelIs;

TEST(PainTreatmentPaint, PicturesAndTheElectrodeLine) {
    PainTestOwner page(240, 160);
    TPainTNS tens(&page);
    tens.SetBoxes(10, 10, 150, 100);
    tens.Paint();
    const QColor orange(250, 90, 10);
    EXPECT_TRUE(pixelIs(page.image, 26 - 8, 26, orange));
    EXPECT_TRUE(pixelIs(page.image, 166 - 8, 116, orange));
    EXPECT_TRUE(pixelIs(page.image, 11, 11, QColor(255, 255, 255))); // lime is transparent
    // The dotted gray line between the centres.
    EXPECT_GT(countPixels(page.image, QRect(60, 40, 60, 40), QColor(128, 128, 128)), 10);

    TPainUltra ultra(&page);
    ultra.SetStartPoint(190, 10);
    ultra.SetEndPoint(190, 10);
    ultra.Paint();
    EXPECT_TRUE(pixelIs(page.image, 195, 25, QColor(0, 0, 200)));

    TPainNeedle needle(&page);
    needle.Libero = true;
    needle.SetStartPoint(100, 20);
    needle.SetEndPoint(100, 20);
    needle.SetStimuli(1);
    needle.Paint();
    // Label bitmap at start - (10, 10): its body corner (54, 34) lands on (144, 44).
    EXPECT_TRUE(pixelIs(page.image, 144, 44, QColor(0, 0, 128)));
    EXPECT_TRUE(pixelIs(page.image, 91, 34, QColor(0, 0, 128))); // pointer
}
