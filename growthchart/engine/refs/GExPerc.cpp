/*
 * Converts between SD scores and percentiles with a closed-form normal approximation; PercToSd
 * inverts SdToPerc algebraically.
 */
#include "growthchart/engine/refs/GExPerc.h"

#include <cmath>

TGPointValue SdToPerc(TGPointValue z) {
    if (z == 0)
        return 50;
    const double a = double(std::fabs(z));
    const double d = 0.806 * a * (1 - 0.018 * a);
    const double sign = z > 0 ? 1 : -1;
    return 100 * (0.5 + 0.5 * sign * std::sqrt(1 - std::exp(-d * d)));
}

TGPointValue PercToSd(TGPointValue p) {
    if (!(p > 0 && p < 100))
        throw Exception("Invalid enter value for PercToSd function.");
    if (p == 50)
        return 0;
    // Since p(100−p) equals 2500·e^(−d²) in SdToPerc, this recovers d; p = 50 gives d = 0 and then
    // a = 0.
    const double d = std::sqrt(std::log(2500 / double(p * (100 - p))));
    // Percentiles more extreme than the approximation reaches have no SD score.
    const double radicand = 0.649636 - 0.058032 * d;
    if (radicand < 0)
        throw Exception("Invalid enter value for PercToSd function.");
    // The smaller root of d = 0.806a − 0.014508a².
    const double a = (std::sqrt(radicand) - 0.806) / -0.029016;
    return p >= 50 ? a : -a;
}
