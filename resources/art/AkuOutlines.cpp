/*
 * Paints the anatomical drawings behind the five acupuncture charts in chart pixel coordinates, so
 * every point and size is fixed to match the stored point positions. Each painter builds the body
 * as one filled shape by uniting smooth outlines and capsules, draws it once with drawBody, and
 * then draws all inner lines, gathered into one path, with a single drawDetail on top. Parts that
 * appear on both sides are built for one side and mirrored about the midline cx. Changing cx
 * therefore moves the whole figure and keeps it symmetric. Outlines that start at y -20 run off
 * the top edge, so the body seems to continue beyond the page.
 */
#include "AkuOutlines.h"

#include "Shapes.h"

#include <array>

namespace art {

namespace {

// Turns a brace list of points into the QList the shape helpers take.
QList<QPointF> pts(std::initializer_list<QPointF> list) {
    return QList<QPointF>(list);
}

// Builds a hand as one shape: a smooth closed palm from wristLeft through the palm points to
// wristRight, united with one capsule per finger. Each finger array holds base x, base y, tip x,
// tip y and a size, and the tip end gets 0.85 of that size, so a finger of size 7 ends at 5.95.
QPainterPath hand(QPointF wristLeft, QPointF wristRight, QList<QPointF> palm,
                  std::initializer_list<std::array<double, 5>> fingers) {
    // palm arrives by value, so prepending and appending here leave the caller's list unchanged.
    QList<QPointF> ring = palm;
    ring.prepend(wristLeft);
    ring.append(wristRight);
    QPainterPath shape = smoothClosed(ring);
    // Uniting each finger in turn keeps the hand a single path with its overlaps merged.
    for (const auto& f : fingers)
        shape = shape.united(capsule({f[0], f[1]}, f[4], {f[2], f[3]}, f[4] * 0.85));
    return shape;
}

} // namespace

void paintHeadProfile(QPainter& painter) {
    // The face looks right. The outline runs from the back of the neck up over the crown, down the
    // brow, nose, lips and chin, and back down the front of the neck, with both ends at y 710.
    const QPainterPath head = smoothClosed(pts({
        {110, 710}, {150, 640}, {183, 560}, {190, 470}, {178, 420}, {158, 385}, {138, 330},
        {127, 260}, {137, 190}, {175, 124}, {235, 81},  {305, 65},  {370, 74},  {420, 104},
        {448, 150}, {459, 198}, {451, 238}, {468, 268}, {497, 302}, {517, 321}, {507, 338},
        {482, 346}, {491, 362}, {491, 378}, {480, 390}, {487, 403}, {471, 424}, {481, 446},
        {474, 466}, {440, 482}, {406, 490}, {392, 515}, {398, 600}, {412, 650}, {450, 710},
    }));
    drawBody(painter, head);
    QPainterPath d;
    // A closed ring from x 212 to 259 that surrounds the ear fold added next.
    d.addPath(smoothClosed(pts({{258, 280},
                                {236, 268},
                                {217, 288},
                                {212, 324},
                                {224, 358},
                                {244, 373},
                                {256, 362},
                                {254, 338},
                                {259, 318},
                                {257, 298}})));
    d.addPath(smoothOpen(pts({{246, 292}, {232, 300}, {230, 330}, {242, 350}}))); // ear fold
    // The upper and lower eye lines share both end points, so together they close into one shape.
    d.addPath(smoothOpen(pts({{410, 252}, {427, 245}, {445, 250}})));             // eye
    d.addPath(smoothOpen(pts({{410, 252}, {427, 259}, {445, 250}})));
    d.addPath(smoothOpen(pts({{388, 222}, {420, 215}, {452, 220}})));             // brow
    d.addPath(smoothOpen(pts({{472, 330}, {458, 336}, {470, 346}})));             // nostril
    d.addPath(smoothOpen(pts({{480, 391}, {462, 393}})));                         // mouth
    d.addPath(smoothOpen(pts({{300, 420}, {312, 455}, {380, 472}, {455, 474}}))); // jaw
    d.addPath(smoothOpen(pts({{250, 392}, {300, 500}, {372, 640}})));             // neck muscle
    d.addPath(smoothOpen(pts({{300, 668}, {360, 655}, {412, 660}})));             // collarbone
    // All inner lines go in one call after drawBody, so they sit on top of the filled head.
    drawDetail(painter, d);
}

void paintBackTrunk(QPainter& painter) {
    const double cx = 260;
    // The arm is three capsules. The first two share the point (cx+172, 330) and the size 21
    // there, while the hand starts a little below the forearm's end, at (cx+192, 512).
    QPainterPath arm = capsule({cx + 148, 125}, 30, {cx + 172, 330}, 21);
    arm = arm.united(capsule({cx + 172, 330}, 21, {cx + 190, 500}, 14));
    arm = arm.united(capsule({cx + 192, 512}, 15, {cx + 198, 565}, 11));
    // Points are given for the right half only; symmetricOutline gets them together with the
    // midline cx.
    QPainterPath body = symmetricOutline(pts({{cx + 28, -20},
                                              {cx + 30, 62},
                                              {cx + 75, 82},
                                              {cx + 135, 100},
                                              {cx + 152, 125},
                                              {cx + 140, 190},
                                              {cx + 132, 250},
                                              {cx + 122, 310},
                                              {cx + 126, 360},
                                              {cx + 138, 420},
                                              {cx + 145, 480},
                                              {cx + 140, 540},
                                              {cx + 122, 610},
                                              {cx + 112, 720}}),
                                         cx);
    // The head ellipse is centred at y -5, above the top edge, so at most its lower half falls on
    // the page.
    body = body.united(ellipse({cx, -5}, 52, 62)).united(arm).united(mirrored(arm, cx));
    drawBody(painter, body);

    // side collects right-half lines only and is mirrored once into d, so both shoulder blades,
    // hip crests and buttock folds stay equal.
    QPainterPath side;
    side.addPath(smoothClosed(
        pts({{cx + 55, 128}, {cx + 140, 150}, {cx + 70, 245}, {cx + 60, 160}}))); // shoulder blade
    side.addPath(smoothOpen(pts({{cx + 52, 140}, {cx + 100, 122}, {cx + 152, 118}}))); // its spine
    side.addPath(smoothOpen(pts({{cx + 135, 392}, {cx + 80, 372}, {cx + 38, 390}})));  // hip crest
    side.addPath(smoothOpen(pts({{cx + 4, 610}, {cx + 60, 618}, {cx + 118, 600}}))); // buttock fold
    QPainterPath d = side;
    d.addPath(mirrored(side, cx));
    d.addPath(smoothOpen(pts({{cx, 60}, {cx, 545}}))); // spine
    // The sacrum path ends where it starts, so this open path through five points draws a closed
    // loop.
    d.addPath(smoothOpen(
        pts({{cx - 32, 428}, {cx, 432}, {cx + 32, 428}, {cx, 545}, {cx - 32, 428}}))); // sacrum
    d.addPath(smoothOpen(pts({{cx, 545}, {cx, 620}})));                                // cleft
    // Eighteen 10 px ticks are centred on the spine. Levels 0 to 12 are spaced 18 px from y 90, so
    // level 12 is at 306. Levels 13 to 17 are spaced 22 px from y 330, reaching 418.
    for (int level = 0; level < 18; ++level) {
        const double y = level < 13 ? 90 + 18 * level : 330 + 22 * (level - 13);
        d.moveTo(cx - 5, y);
        d.lineTo(cx + 5, y);
    }
    drawDetail(painter, d);
}

void paintFrontTrunk(QPainter& painter) {
    const double cx = 385;
    // Same build as the back chart with a wider body and arms: shoulder to elbow at y 400 with
    // size 30 at the joint, forearm down to y 640, and the hand from (cx+320, 650), just off the
    // forearm's end.
    QPainterPath arm = capsule({cx + 292, 140}, 40, {cx + 302, 400}, 30);
    arm = arm.united(capsule({cx + 302, 400}, 30, {cx + 318, 640}, 21));
    arm = arm.united(capsule({cx + 320, 650}, 22, {cx + 322, 720}, 20));
    QPainterPath body = symmetricOutline(pts({{cx + 55, -20},
                                              {cx + 58, 45},
                                              {cx + 120, 70},
                                              {cx + 215, 86},
                                              {cx + 258, 110},
                                              {cx + 262, 170},
                                              {cx + 256, 240},
                                              {cx + 257, 300},
                                              {cx + 238, 350},
                                              {cx + 210, 400},
                                              {cx + 212, 450},
                                              {cx + 228, 520},
                                              {cx + 238, 590},
                                              {cx + 232, 650},
                                              {cx + 222, 720}}),
                                         cx);
    body = body.united(arm).united(mirrored(arm, cx));
    drawBody(painter, body);

    QPainterPath side;
    side.addPath(smoothOpen(pts({{cx + 18, 92}, {cx + 120, 88}, {cx + 232, 100}})));   // collarbone
    side.addPath(smoothOpen(pts({{cx + 30, 268}, {cx + 120, 300}, {cx + 215, 262}}))); // chest
    side.addPath(smoothOpen(pts({{cx + 8, 292}, {cx + 100, 350}, {cx + 200, 380}})));  // rib margin
    side.addPath(smoothOpen(pts({{cx + 178, 515}, {cx + 100, 560}, {cx + 22, 592}}))); // groin
    // The nipple belongs to side, so it is mirrored along with the other right-half lines.
    side.addEllipse(QPointF(cx + 194, 225), 4, 4);                                     // nipple
    QPainterPath d = side;
    d.addPath(mirrored(side, cx));
    d.addPath(smoothOpen(pts({{cx, 98}, {cx, 285}})));      // sternum
    d.addEllipse(QPointF(cx, 450), 4, 5);                   // navel
    // Midline features are added once, outside the mirrored set.
    d.addPath(smoothOpen(pts({{cx, 618}, {cx - 4, 700}}))); // between legs
    drawDetail(painter, d);
}

void paintArms(QPainter& painter) {
    // Back of the right arm: little finger on the left, thumb on the right.
    QPainterPath back = capsule({152, 95}, 40, {150, 320}, 29);
    back = back.united(capsule({150, 320}, 29, {152, 495}, 23));
    // The back view has the little finger first in the finger list and the thumb last, from (183,
    // 505) to (205, 558), at size 8.5 and slanting outward. The palm points run from x 112 to 196
    // in the same direction.
    back = back.united(hand({123, 495}, {180, 495},
                            pts({{112, 548}, {135, 556}, {165, 556}, {190, 545}, {196, 520}}),
                            {{118, 552, 120, 600, 6.5},
                             {134, 555, 136, 614, 7},
                             {152, 555, 153, 622, 7.5},
                             {170, 553, 171, 607, 7},
                             {183, 505, 205, 558, 8.5}}));
    // Palm side of the right arm: thumb on the left.
    QPainterPath front = capsule({360, 95}, 40, {362, 320}, 29);
    front = front.united(capsule({362, 320}, 29, {364, 495}, 23));
    // The palm view reverses that order: its palm points run from x 402 back to 326, and the thumb
    // comes first in the finger list, slanting left from (340, 508).
    front = front.united(hand({338, 495}, {390, 495},
                              pts({{402, 545}, {380, 556}, {350, 556}, {330, 545}, {326, 520}}),
                              {{340, 508, 318, 547, 8.5},
                               {352, 553, 352, 602, 7},
                               {369, 556, 371, 616, 7.5},
                               {385, 555, 386, 603, 7},
                               {398, 550, 393, 580, 6.5}}));
    // Both arms are united so one drawBody call fills them together.
    drawBody(painter, back.united(front));

    QPainterPath d;
    d.addPath(smoothOpen(pts({{140, 318}, {150, 326}, {160, 318}}))); // elbow point
    // The knuckle x values sit on the four finger bases of the back-view hand, 118 to 170, all at
    // y 552.
    for (double x : {120.0, 136.0, 152.0, 170.0})
        d.addEllipse(QPointF(x, 552), 2.5, 2);                        // knuckles
    d.addPath(smoothOpen(pts({{342, 320}, {362, 324}, {384, 320}}))); // elbow crease
    d.addPath(smoothOpen(pts({{343, 500}, {364, 503}, {386, 500}}))); // wrist crease
    d.addPath(smoothOpen(pts({{335, 520}, {350, 535}, {352, 552}}))); // thumb ball
    d.addPath(smoothOpen(pts({{345, 530}, {372, 528}, {398, 538}}))); // palm line
    drawDetail(painter, d);
}

void paintLegs(QPainter& painter) {
    // Outer side of the left leg, toes to the left.
    const QPainterPath outerLeft = smoothClosed(pts({
        {160, -20}, {246, -20}, {248, 60},  {247, 150}, {245, 250}, {243, 300},
        {246, 340}, {253, 385}, {250, 430}, {243, 480}, {240, 525}, {244, 560},
        {252, 585}, {249, 603}, {230, 608}, {190, 606}, {160, 602}, {146, 597},
        {148, 588}, {162, 580}, {180, 570}, {196, 550}, {196, 520}, {186, 460},
        {176, 400}, {170, 340}, {166, 310}, {168, 280}, {162, 200}, {158, 100},
    }));
    // Front of the right leg.
    const QPainterPath front = smoothClosed(pts({
        {268, -20}, {354, -20}, {350, 80},  {342, 200}, {334, 270}, {330, 310}, {334, 360},
        {328, 420}, {318, 500}, {316, 545}, {322, 570}, {328, 595}, {324, 612}, {310, 616},
        {296, 618}, {282, 615}, {268, 608}, {262, 598}, {266, 575}, {280, 545}, {282, 500},
        {272, 420}, {268, 360}, {272, 310}, {270, 270}, {268, 200}, {266, 80},
    }));
    // Inner side of the right leg, toes to the left.
    const QPainterPath inner = smoothClosed(pts({
        {425, -20}, {520, -20}, {518, 80},  {514, 200}, {510, 280}, {508, 310},
        {514, 350}, {522, 395}, {518, 450}, {508, 500}, {506, 540}, {514, 570},
        {520, 592}, {512, 607}, {470, 609}, {430, 608}, {404, 606}, {397, 599},
        {402, 590}, {420, 582}, {440, 574}, {458, 558}, {462, 540}, {456, 480},
        {448, 420}, {442, 360}, {436, 320}, {432, 300}, {434, 260}, {428, 150},
    }));
    // Outer side of the right leg, toes to the right.
    const QPainterPath outerRight = smoothClosed(pts({
        {548, -20}, {640, -20}, {636, 80},  {628, 200}, {630, 290}, {634, 310}, {628, 350},
        {620, 420}, {608, 500}, {604, 540}, {612, 560}, {630, 577}, {645, 589}, {649, 600},
        {641, 607}, {600, 608}, {560, 607}, {546, 600}, {548, 585}, {556, 560}, {554, 520},
        {542, 460}, {538, 400}, {546, 350}, {552, 310}, {548, 260}, {544, 150}, {546, 60},
    }));
    // Four separate closed outlines at rising x, each drawn on its own rather than united.
    for (const QPainterPath& leg : {outerLeft, front, inner, outerRight})
        drawBody(painter, leg);

    QPainterPath d;
    // Ankle circles go on the three side views (x 218, 487 and 580); the front view gets a kneecap
    // instead.
    d.addEllipse(QPointF(218, 560), 7, 7); // ankle bones
    d.addEllipse(QPointF(487, 558), 7, 7);
    d.addEllipse(QPointF(580, 558), 7, 7);
    d.addEllipse(QPointF(300, 292), 17, 19);                          // kneecap
    // The knee arcs on the two toes-left views bulge right, and the one on the toes-right view at
    // x 626 bulges left.
    d.addPath(smoothOpen(pts({{172, 292}, {178, 305}, {172, 318}}))); // knee from the side
    d.addPath(smoothOpen(pts({{438, 292}, {444, 305}, {438, 318}})));
    d.addPath(smoothOpen(pts({{626, 292}, {620, 305}, {626, 318}})));
    // Four toe gaps on the front leg's foot, each a 12 px line from y 600 down.
    for (double x : {273.0, 281.0, 290.0, 304.0}) { // toes
        d.moveTo(x, 600);
        d.lineTo(x, 612);
    }
    drawDetail(painter, d);
}

} // namespace art
