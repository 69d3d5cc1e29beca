#pragma once
// The table of symbol outlines: a start offset from the anchor and relative steps, in
// millimetres with Y growing downwards.
#include "growthchart/engine/core/GExTypes.h"

#include <QVector>

struct TGShape {
    TGPoint Start;
    QVector<TGPoint> Steps;
    // Span between the lowest and highest running Y, from the start through every step.
    TGPointValue Height() const;
};

enum TGShapeEntry {
    shBar,
    shSquare,
    shTriangle,
    shInvTriangle,
    shSmallCircle,
    shLargeCircle,
    shMale,
    shFemale
};

class TShapes {
public:
    static const TShapes& Instance();
    const TGShape& Shape(TGShapeEntry entry) const { return shapes_[entry]; }

private:
    TShapes();
    QVector<TGShape> shapes_;
};
