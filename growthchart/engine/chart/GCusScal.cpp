/*
 * Numeric helpers for the chart scales (interpolation, comparison with a tolerance, rounding to a
 * step, counting digits) and the converter that maps the values of one axis, on a linear or a
 * logarithmic scale, to positions in the data area. The converter works out its factor only when
 * it is first needed after Setup and then keeps it.
 */
#include "growthchart/engine/chart/GCusScal.h"

#include "growthchart/engine/chart/GExVisu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr TGPointValue tiny = 1e-18L;

// v in fixed notation with at most 18 significant digits and at most 18 decimals.
QByteArray fixed18(TGPointValue v) {
    char buffer[160];
    // The number of decimals is 18 minus the integer digits: 123.4 has exponent 2, so 3 integer
    // digits and 15 decimals.
    const int integerDigits = std::max(1, DecimalExponent(v) + 1);
    std::snprintf(buffer, sizeof buffer, "%.*Lf", std::clamp(18 - integerDigits, 0, 18), v);
    return QByteArray(buffer);
}
} // namespace

TGPointValue Interpolate2(int mode, bool inverse, TGPointValue v, TGPoint a, TGPoint b) {
    // Mode 1 makes X logarithmic, mode 2 makes Y logarithmic, and mode 3 makes both logarithmic.
    const bool logX = mode == 1 || mode == 3;
    const bool logY = mode == 2 || mode == 3;
    // With inverse the roles of the axes swap.
    const bool logIn = inverse ? logY : logX;
    const bool logOut = inverse ? logX : logY;
    auto in = [&](TGPointValue t) {
        return logIn ? std::log(t) : t;
    };
    auto out = [&](TGPointValue t) {
        return logOut ? std::log(t) : t;
    };
    const TGPointValue ia = in(inverse ? a.Y : a.X), ib = in(inverse ? b.Y : b.X);
    const TGPointValue oa = out(inverse ? a.X : a.Y), ob = out(inverse ? b.X : b.Y);
    // The interpolation is linear, done in log space on a logarithmic axis. With a = (0, 10), b =
    // (2, 20) and v = 1, both axes linear, the result is 15.
    const TGPointValue r = oa + (in(v)-ia) * (ob - oa) / (ib - ia);
    return logOut ? std::exp(r) : r;
}

int CompareWithin(TGPointValue tolerance, TGPointValue a, TGPointValue b) {
    if (tolerance <= 0)
        tolerance = tiny;
    const TGPointValue d = b - a;
    if (d < -tolerance)
        return -1;
    if (d > tolerance)
        return 1;
    return 0;
}

TGDigits countDigits(TGPointValue v) {
    QByteArray text = fixed18(v);
    // Trailing zeros are cut only after a decimal point, so 2.500000 becomes "2.5", giving 1
    // integer digit and 1 decimal; a minus sign counts as an integer digit.
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    const int point = text.indexOf('.');
    if (point < 0)
        return {int(text.size()), 0};
    return {point, int(text.size()) - point - 1};
}

TGPointValue roundDecimals(TGPointValue v, int decimals) {
    if (!std::isfinite(v))
        return v;
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", std::clamp(decimals, 0, 30), v);
    // Adding zero turns a rounded -0 into 0, so no "-0,0" reaches a label.
    return std::strtold(buffer, nullptr) + 0.0L;
}

TGPointValue RoundTo(TGPointValue step, TGPointValue v) {
    if (step <= 0)
        step = tiny;
    const TGPointValue q = v / step;
    // Halves are rounded away from zero: with step 0.2 and v = 0.5, q is 2.5 and rounds to 3.
    // roundDecimals then cuts the result to the step's single decimal, giving 0.6.
    const TGPointValue r = std::trunc(q < 0 ? q - 0.5L : q + 0.5L) * step;
    return roundDecimals(r, countDigits(step).Decimals);
}

int DecimalExponent(TGPointValue v) {
    TGPointValue a = std::fabs(v);
    if (a == 0 || !std::isfinite(a))
        return 0;
    int e = 0;
    // The tiny tolerance keeps exact powers of ten on the right exponent. For example, 250 gives 2
    // and 0.05 gives -2.
    while (a - 10 > -tiny) {
        a /= 10;
        ++e;
    }
    while (1 - a > tiny) {
        a *= 10;
        --e;
    }
    return e;
}

void TGExUnitConv::Setup(int type, TGPointValue vmin, TGPointValue vmax, TGPointValue pmin,
                         TGPointValue pmax, TGPointValue logOffset) {
    type_ = type;
    vmin_ = vmin;
    vmax_ = vmax;
    pmin_ = pmin;
    pmax_ = pmax;
    offset_ = logOffset;
    // The factor is worked out again on the next conversion.
    dirty_ = true;
}

void TGExUnitConv::SetupArea(const TGPanel& area, int orientation, int type,
                             TGPointValue logOffset) {
    orientation_ = orientation;
    // Along X, XMin maps to 0 and XMax to Width. Along Y, YMin maps to Height and YMax to 0, so
    // positions run opposite to values.
    if (orientation == 0)
        Setup(type, area.XMin, area.XMax, 0, area.Width, logOffset);
    else
        Setup(type, area.YMin, area.YMax, area.Height, 0, logOffset);
}

TGPointValue TGExUnitConv::factor() const {
    if (dirty_) {
        // On a logarithmic axis, the position range is spread over the log of the ratio of the
        // offset ends. With positions 0 to 100, values 1 to 100 and no offset, the factor is 100 /
        // ln 100, about 21.7, so the value 10 lands at 50.
        if (type_ == ctLogarithmic)
            factor_ = (pmax_ - pmin_) / std::log((vmax_ + offset_) / (vmin_ + offset_));
        else
            factor_ = (pmax_ - pmin_) / (vmax_ - vmin_);
        dirty_ = false;
    }
    return factor_;
}

TGPointValue TGExUnitConv::ValueToPos(TGPointValue v) const {
    switch (type_) {
    case ctLinear:
        return pmin_ + (v - vmin_) * factor();
    case ctLogarithmic:
        return pmin_ + std::log((v + offset_) / (vmin_ + offset_)) * factor();
    default:
        // Any other type maps every value to 0.
        return 0;
    }
}

TGPointValue TGExUnitConv::PosToValue(TGPointValue p) const {
    switch (type_) {
    case ctLinear:
        return (p - pmin_) / factor() + vmin_;
    case ctLogarithmic:
        return std::exp((p - pmin_) / factor()) * (vmin_ + offset_) - offset_;
    default:
        return 0;
    }
}

TScaleLine::TScaleLine() {
    Pen.setWidth(1);
}
