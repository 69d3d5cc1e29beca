#pragma once
// The engine's multi-line text layout. Lines are broken in millimetres of the page from
// unhinted font metrics, so a text breaks the same way at every zoom and on every device;
// drawing replays the stored advances at the target's scale.
#include "growthchart/engine/core/GExTypes.h"

#include <QString>
#include <QVector>

class TGraphFont;

// Text format flags.
enum {
    DT_CENTER = 1,
    DT_RIGHT = 2,
    DT_WORDBREAK = 16,
    DT_SINGLELINE = 32,
    DT_NOCLIP = 256,
    DT_CALCRECT = 1024
};

struct TGTextLine {
    int Start = 0;
    int Count = 0;
    TGPointValue Height = 0;        // text height plus external leading, mm
    QVector<TGPointValue> Advances; // per character, mm
    TGPointValue Width = 0;
};

struct TGTextLayout {
    QVector<TGTextLine> Lines;
    TGPointValue Widest = 0;
    TGPointValue TotalHeight = 0;
    TGPointValue Ascent = 0;
};

struct TGFontMetrics {
    TGPointValue Ascent = 0;
    TGPointValue LineHeight = 0;
    TGPointValue advance(QChar c) const;
    TGPointValue width(const QString& text) const;
    const void* face = nullptr;
    TGPointValue scale = 0;
};

// Metrics of a font in millimetres (unrotated).
TGFontMetrics fontMetricsMM(const TGraphFont& font);

// Lays text out within extentMM along the baseline (ignored with DT_NOCLIP).
TGTextLayout layoutText(const QString& text, const TGraphFont& font, TGPointValue extentMM,
                        int flags);

// Pixel advances of a line at a scale, each rounded with its error carried into the next, so
// the line keeps its total length.
QVector<int> replayAdvances(const TGTextLine& line, TGPointValue pixelsPerMM);
