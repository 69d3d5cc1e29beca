#pragma once
// Picture checks for tests: pixels are compared with a stated tolerance per channel.
#include <QColor>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace qvtest {

// True when every channel of a and b differs by at most tolerance.
bool sameColor(QColor a, QColor b, int tolerance = 0);

// Asserts the colour of one pixel; the message names the point and both colours.
::testing::AssertionResult pixelIs(const QImage& image, int x, int y, QColor expected,
                                   int tolerance = 0);

// Number of pixels in rect (image coordinates) whose colour matches within tolerance.
int countPixels(const QImage& image, const QRect& rect, QColor color, int tolerance = 0);

// Writes the picture next to the test binaries when a check fails, for a look by hand.
QString saveForInspection(const QImage& image, const QString& name);

} // namespace qvtest
