#pragma once
// Basic types of the chart engine: millimetre values, colours and the engine's exceptions.
#include "growthchart/engine/refs/GExValue.h"

#include <QColor>
#include <QString>
#include <cmath>

struct TGPoint {
    TGPointValue X = 0;
    TGPointValue Y = 0;
};

// A rectangle in millimetres.
struct TGRect {
    TGPointValue Left = 0, Top = 0, Right = 0, Bottom = 0;
    TGPointValue width() const { return Right - Left; }
    TGPointValue height() const { return Bottom - Top; }
    bool operator==(const TGRect&) const = default;
};

// Colours as stored in page definitions: 0x00BBGGRR, clNone for transparent.
using TColor = qint32;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clYellow = 0x00FFFF;

inline int colorRed(TColor c) {
    return c & 0xFF;
}
inline int colorGreen(TColor c) {
    return (c >> 8) & 0xFF;
}
inline int colorBlue(TColor c) {
    return (c >> 16) & 0xFF;
}
inline TColor rgbColor(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}
inline QColor toQColor(TColor c) {
    return c == clNone ? QColor(Qt::transparent) : QColor(colorRed(c), colorGreen(c), colorBlue(c));
}
inline TColor fromQColor(const QColor& c) {
    return rgbColor(c.red(), c.green(), c.blue());
}

// Positions and sizes are kept to a hundredth of a millimetre.
inline TGPointValue roundMM(TGPointValue v) {
    return std::round(v * 100.0L) / 100.0L;
}

class EExtentedGraphObject : public Exception {
public:
    using Exception::Exception;
};
