#pragma once
// Lines drawn pixel by pixel: dash patterns the device cannot draw itself, and dithered grey.
#include "growthchart/engine/core/GExTypes.h"

#include <QVector>

class QPainter;

struct TLinePatternItem {
    int Length;   // pixels, > 0
    int Width;    // pixels, >= 1
    TColor Color; // clNone: gap
};

class TLinePattern {
public:
    void Add(int length, int width, TColor color);
    void Clear() { items_.clear(); }
    const QVector<TLinePatternItem>& Items() const { return items_; }
    int TotalLength() const;

private:
    QVector<TLinePatternItem> items_;
};

class TLineDrawer {
public:
    TLinePattern& Pattern() { return pattern_; }
    void setCanvas(QPainter* painter) { painter_ = painter; }
    QPainter* Canvas() const { return painter_; }
    // Black/white error diffusion of the pattern colours.
    void setDithering(bool on) { dithering_ = on; }
    bool Dithering() const { return dithering_; }

    // Draws from (x1, y1) to (x2, y2) in pixels, excluding the end point.
    void Draw(int x1, int y1, int x2, int y2);

private:
    TLinePattern pattern_;
    QPainter* painter_ = nullptr;
    bool dithering_ = false;
    int ditherError_ = 0;
};
