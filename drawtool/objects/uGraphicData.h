#pragma once
// What the page hands its factories for each kind of object (the document reader, the mouse and
// the registration window alike). Needles have theirs beside them (TNeedleData).
#include "drawtool/render/uColors.h"

#include <QPoint>
#include <QString>
#include <QVector>

struct TPenData {
    int PainID = 0;
    int Typ = 0; // 2 to 6
    int Dot = 0;
    int Width = 2;
    TArgb Color = 0xFF000000u;
    // The stroke's points; the first two are the start and end point.
    QVector<QPoint> Coords;
};

struct TRgnData {
    int PainID = 0;
    int Typ = 0; // 7 to 9
    QString Comment;
    int Vas1 = -1;
    int Vas2 = -1;
    QString PainName;
    int Pattern = 2;
    TArgb Color = 0xFF000000u;
    // The outline; the first two are the corners of rectangles and ellipses.
    QVector<QPoint> Points;
};

struct TTextData {
    int PainID = 0;
    TArgb Color = 0xFF000000u;
    bool Shadow = false;
    int FontStyle = 0;
    int FontSize = 12;
    QString Font;
    int X = 0;
    int Y = 0;
    QString Text;
};

struct TSymbolData {
    int PainID = 0;
    QString SymDll;
    int SymIndex = 1;
    QString Comment;
    QString Value;
    // Top-left corner of the 32 × 32 box.
    int X = 0;
    int Y = 0;
    TArgb Color = 0xFF000000u;
};

struct TTensData {
    int PainID = 0;
    // Top-left corners of the two electrodes.
    int X = 0;
    int Y = 0;
    int X2 = 0;
    int Y2 = 0;
    int Pulse = 0;
    int Hertz = 0;
    int Intensity = 0;
    int Minutes = 0;
    QString Comment;
};

struct TUltraData {
    int PainID = 0;
    int X = 0;
    int Y = 0;
    int Pulse = 1;
    int Hertz = 1;
    int Minutes = 10;
    QString Comment;
};
