#pragma once
// Value-to-millimetre conversion of one axis, the graduation line record with its events, and
// the numeric helpers the engine and the chart pages share.
#include "growthchart/engine/draw/GDrawObj.h"
#include "growthchart/engine/core/GExTypes.h"

#include <functional>
#include <memory>
#include <vector>

struct TGPanel;

// The straight line through a and b, with X logarithmic for mode 1 or 3 and Y logarithmic for
// mode 2 or 3; gives Y at X = v, or with inverse the X at Y = v. Extrapolates beyond a and b.
TGPointValue Interpolate2(int mode, bool inverse, TGPointValue v, TGPoint a, TGPoint b);
// -1 when b is below a by more than tolerance, +1 when above, else 0; tolerance <= 0: 1e-18.
int CompareWithin(TGPointValue tolerance, TGPointValue a, TGPointValue b);
// v to a multiple of step, half away from zero, cut to the step's decimals; step <= 0: 1e-18.
TGPointValue RoundTo(TGPointValue step, TGPointValue v);
// The power of ten of |v|; 0 for 0.
int DecimalExponent(TGPointValue v);
inline TGPointValue MinValue(TGPointValue a, TGPointValue b) {
    return a < b ? a : b;
}
inline TGPointValue MaxValue(TGPointValue a, TGPointValue b) {
    return a > b ? a : b;
}
// v rounded through its text with the given number of decimals.
TGPointValue roundDecimals(TGPointValue v, int decimals);
// Integer digits (a minus sign counts) and decimals of v written with 18 decimals.
struct TGDigits {
    int Integer = 0;
    int Decimals = 0;
};
TGDigits countDigits(TGPointValue v);

// Maps the values of one axis to millimetres of a graph's data area.
class TGExUnitConv {
public:
    enum { ctLinear = 0, ctLogarithmic = 1 };

    void Setup(int type, TGPointValue vmin, TGPointValue vmax, TGPointValue pmin, TGPointValue pmax,
               TGPointValue logOffset = 0);
    // Orientation 0 along X (left to right), 1 along Y (values grow upwards).
    void SetupArea(const TGPanel& area, int orientation, int type, TGPointValue logOffset);

    TGPointValue ValueToPos(TGPointValue v) const;
    TGPointValue PosToValue(TGPointValue p) const;

    int Type() const { return type_; }
    TGPointValue VMin() const { return vmin_; }
    TGPointValue VMax() const { return vmax_; }
    TGPointValue PMin() const { return pmin_; }
    TGPointValue PMax() const { return pmax_; }
    TGPointValue LogOffset() const { return offset_; }
    int Orientation() const { return orientation_; }

private:
    TGPointValue factor() const;

    int type_ = ctLinear;
    TGPointValue vmin_ = 0, vmax_ = 1, pmin_ = 0, pmax_ = 1, offset_ = 0;
    mutable TGPointValue factor_ = 1;
    mutable bool dirty_ = true;
    int orientation_ = 0;
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// One graduation line with its two texts; X1/X2 limit its extent across the axis.
class TScaleLine {
public:
    static constexpr TGPointValue notSet = -1e-100L;

    TScaleLine();

    int Level = 0;
    TGPointValue Value = 0;
    TGPointValue Move1 = 0, Move2 = 0;
    TGraphFont Font1, Font2;
    TAlignment Align1 = taCenter, Align2 = taCenter;
    TGPointValue X1 = notSet, X2 = notSet;
    TGraphPen Pen;

    QString Text1() const { return text1_; }
    QString Text2() const { return text2_; }
    // Texts set here are kept; the others get the scale's common number format at the end.
    void setText1(const QString& text) {
        text1_ = text;
        text1Set_ = true;
    }
    void setText2(const QString& text) {
        text2_ = text;
        text2Set_ = true;
    }
    bool Text1Set() const { return text1Set_; }
    bool Text2Set() const { return text2Set_; }
    void setDefaultTexts(const QString& text1, const QString& text2) {
        text1_ = text1;
        text2_ = text2;
    }

private:
    QString text1_, text2_;
    bool text1Set_ = false, text2Set_ = false;
};

using TLineList = std::vector<std::unique_ptr<TScaleLine>>;

using TOnDrawLineEvent =
    std::function<void(TGPointValue value, TGPointValue pos, int level, TGPointValue& x1,
                       TGPointValue& x2, TColor& color, Qt::PenStyle& style)>;
using TOnDrawLegendEvent =
    std::function<void(TGPointValue value, TGPointValue pos, int level, QString& text1,
                       QString& text2, TGraphFont& font, TGPointValue& move1, TGPointValue& move2,
                       TAlignment& align1, TAlignment& align2)>;
using TCustomizeLinesEvent =
    std::function<void(QObject* sender, TScaleLine*& line, bool& keepLine)>;
using TLineExistProc = std::function<TScaleLine*(TGPointValue value)>;
using TAddLineProc = std::function<TScaleLine*(TGPointValue value)>;
using TAddLinesEvent =
    std::function<void(QObject* sender, TLineExistProc lineExist, TAddLineProc addLine)>;
