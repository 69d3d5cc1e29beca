/*
 * Builds, on first use, the table of eight symbol outlines that TShapes hands out. Each outline is
 * a start point plus relative steps, so the outline is traced by adding each step to a running
 * position. The circles are 63-sided polygons built from the differences between neighbouring
 * points on the ring.
 */
#include "growthchart/engine/draw/GShapes.h"

#include <algorithm>
#include <numbers>

TGPointValue TGShape::Height() const {
    // The running Y starts at Start.Y; for the bar it goes 1.2, -1.2, 0, so the span is 2.4.
    TGPointValue y = Start.Y, lo = y, hi = y;
    for (const TGPoint& s : Steps) {
        y += s.Y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    return hi - lo;
}

namespace {
TGShape circle(TGPointValue r) {
    TGShape s;
    auto p = [r](int i) {
        // Point 63 lands on angle 2π, which is point 0 again, so the polygon closes.
        const long double a = 2 * std::numbers::pi_v<long double> * i / 63;
        return TGPoint{r * std::cos(a), r * std::sin(a)};
    };
    s.Start = p(0);
    for (int i = 1; i <= 63; ++i) {
        const TGPoint a = p(i), b = p(i - 1);
        // Each step is the difference between neighbouring ring points, so the steps sum to zero
        // and the outline ends where it started.
        s.Steps.append({a.X - b.X, a.Y - b.Y});
    }
    s.Steps.append({0, 0});
    return s;
}
} // namespace

const TShapes& TShapes::Instance() {
    // As a function-local static, the table is built once, on the first call, and the language
    // makes that first build thread-safe.
    static const TShapes shapes;
    return shapes;
}

TShapes::TShapes() {
    // Sizing to 8 makes every TGShapeEntry a valid index; the assignments below must follow the
    // enum's values.
    shapes_.resize(8);
    // The bar is a vertical stroke from 1.2 mm below the anchor up to 1.2 mm above it and back to
    // the anchor.
    shapes_[shBar] = {{0, 1.2L}, {{0, -2.4L}, {0, 1.2L}}};
    // The square is 1.6 mm on a side, centred on the anchor, and its four steps bring it back to
    // the start.
    shapes_[shSquare] = {{-0.8L, 0.8L}, {{0, -1.6L}, {1.6L, 0}, {0, 1.6L}, {-1.6L, 0}}};
    // Because Y grows downwards, the apex is 1.3 mm above the anchor and the base 1.3 mm below, so
    // the triangle is 2.6 mm wide and 2.6 mm tall.
    shapes_[shTriangle] = {{0, -1.3L}, {{-1.3L, 2.6L}, {2.6L, 0}, {-1.3L, -2.6L}}};
    // The inverted triangle's apex is 1.2 mm below the anchor and its base 1.2 mm above, so it is
    // 2.6 mm wide and 2.4 mm tall.
    shapes_[shInvTriangle] = {{0, 1.2L}, {{-1.3L, -2.4L}, {2.6L, 0}, {-1.3L, 2.4L}}};
    // The radii give diameters of about 1.57 mm and 2.29 mm.
    shapes_[shSmallCircle] = circle(0.786L);
    shapes_[shLargeCircle] = circle(1.143L);
    // The steps are relative, so each outline point is the start plus the sum of all steps so far.
    shapes_[shMale] = {{-0.9L, 0.014L}, {{0.043L, -0.2L},    {0.057L, -0.214L},  {0.143L, -0.229L},
                                         {0.214L, -0.171L},  {0.2L, -0.086L},    {0.229L, -0.043L},
                                         {0.229L, 0.029L},   {0.214L, 0.071L},   {0.229L, 0.157L},
                                         {1.229L, -1.114L},  {-0.114L, 1.057L},  {0.129L, -1.086L},
                                         {-1.157L, 0.143L},  {1.157L, -0.129L},  {-1.229L, 1.129L},
                                         {0.157L, 0.229L},   {0.071L, 0.243L},   {0.014L, 0.229L},
                                         {-0.043L, 0.214L},  {-0.071L, 0.157L},  {-0.1L, 0.171L},
                                         {-0.157L, 0.143L},  {-0.2L, 0.086L},    {-0.3L, 0.043L},
                                         {-0.314L, -0.071L}, {-0.257L, -0.114L}, {-0.186L, -0.186L},
                                         {-0.129L, -0.214L}, {-0.057L, -0.243L}}};
    shapes_[shFemale] = {{-0.957L, 0}, {{0.086L, -0.357L}, {0.157L, -0.271L},  {0.286L, -0.214L},
                                        {0.386L, -0.1L},   {0.4L, 0.071L},     {0.329L, 0.2L},
                                        {0.2L, 0.257L},    {0.086L, 0.329L},   {-0.071L, 0.4L},
                                        {-0.214L, 0.3L},   {-0.329L, 0.2L},    {-0.386L, 0.071L},
                                        {0, 0.743L},       {0.7L, 0},          {-0.7L, 0},
                                        {0, 0.714L},       {0, -0.714L},       {-0.614L, 0},
                                        {0.614L, 0},       {0, -0.743L},       {0, 0},
                                        {-0.4L, -0.086L},  {-0.257L, -0.186L}, {-0.186L, -0.257L},
                                        {-0.086L, -0.357L}}};
}
