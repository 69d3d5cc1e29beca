#pragma once
// Types of the drawing tool's program-wide state that the objects take: the tool numbers (pens
// and regions carry theirs as their kind), handle numbers and the current drawing settings.
#include "drawtool/render/uColors.h"

#include <QString>
#include <cstdint>

enum TTool : int {
    ToolSelect = 0,
    ToolLasso = 1,
    ToolPen = 2,
    ToolPenRect = 3,
    ToolPenEllipse = 4,
    ToolPenLine = 5,
    ToolPenArrow = 6,
    ToolRgn = 7,
    ToolRgnRect = 8,
    ToolRgnEllipse = 9,
    ToolText = 10,
    ToolSymbol = 11,
    ToolNeedle = 20,
    ToolTens = 30,
    ToolUltra = 31,
};

// HandleAt answers: 0 to 7 around the start/end rectangle clockwise from the start corner.
enum THandle : int {
    HandleNone = -1,
    HandleTopLeft = 0,
    HandleTop = 1,
    HandleTopRight = 2,
    HandleRight = 3,
    HandleBottomRight = 4,
    HandleBottom = 5,
    HandleBottomLeft = 6,
    HandleLeft = 7,
    HandleBody = 8,
    HandleSecondElectrode = 9,
};

// Font style bits.
enum TFontStyleBit : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4 };

// Line styles (Dot).
enum TLineStyle : int { DotSolid = 0, DotDashed = 1, DotDots = 2, DotTriangles = 3 };

// One of the drawing settings, as a control of the tool panel changes it.
enum class TSetting { Color, Alpha, Width, Dot, Pattern, FontName, FontSize, FontStyle, Shadow };

// The settings new objects take.
struct DrawProps {
    TColor Color = clBlack;
    TArgb ColorArgb = 0xFF000000u;
    std::uint8_t Alpha = 255;
    int PenWidth = 2;
    int Dot = DotSolid;
    int Pattern = 2;
    QString FontName = QStringLiteral("Arial");
    int FontSize = 12;
    std::uint8_t FontStyle = 0;
    bool Shadow = false;
};
