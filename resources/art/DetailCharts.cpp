/*
 * Draws three 700 x 500 detail pages on white: a head, four hands and four feet. Each hand or foot
 * outline is built once in a local frame centred on the part, as a smooth closed outline united
 * with a capsule for each finger or toe. paintHand and paintFoot move the painter to a centre and
 * may flip it horizontally, so one outline serves both sides. They then draw the white silhouette
 * with drawBody, followed by the inner lines with drawDetail. Every transform is bracketed by save
 * and restore, so captions, drawn last, use plain page coordinates.
 */
#include "DetailCharts.h"

#include "AkuOutlines.h"
#include "Shapes.h"

namespace art {

namespace {

// Shared by all three pages.
constexpr int pageWidth = 700;
constexpr int pageHeight = 500;

// The box is 200 wide, centred on centreX, and 20 high from y; for example, centreX 178 gives a
// box from x 78 to 278, so longer texts are clipped or wrapped by drawText.
void caption(QPainter& p, double centreX, double y, const QString& text) {
    drawCaption(p, QRectF(centreX - 100, y, 200, 20), text, Qt::AlignHCenter | Qt::AlignTop);
}

// Right hand with the palm towards us (thumb on the left), wrist at the bottom, in a frame
// centred on the palm; mirrored and from the back it gives the other three.
QPainterPath handShape() {
    // y grows downwards, so negative y points towards the fingers; the palm spans roughly y -72 to
    // 90.
    QPainterPath hand = smoothClosed({{-44, 90},
                                      {-50, 40},
                                      {-54, -20},
                                      {-50, -62},
                                      {-10, -72},
                                      {50, -56},
                                      {56, -10},
                                      {48, 50},
                                      {42, 90}});
    // Each finger is a capsule from a base circle inside the palm to a narrower tip circle;
    // uniting them gives one path, so drawBody strokes only the outer outline.
    hand = hand.united(capsule({-36, -58}, 13, {-43, -172}, 11)); // index
    hand = hand.united(capsule({-10, -64}, 14, {-10, -192}, 12)); // middle
    hand = hand.united(capsule({17, -60}, 13, {23, -178}, 11));   // ring
    hand = hand.united(capsule({41, -50}, 11, {55, -138}, 9.5));  // little
    // The thumb leans out to (-96, -50), left of the palm, which is why the back view places its
    // nail there rather than in the nail loop.
    hand = hand.united(capsule({-44, 30}, 17, {-96, -50}, 13));   // thumb
    // The wrist reaches 210 + 40 = 250 below the centre; with handsDetail's centres at y 250, it
    // ends exactly at the page's bottom edge of 500.
    return hand.united(capsule({0, 92}, 43, {0, 210}, 40));       // wrist
}

// mirror flips x about the centre; palm picks palm lines, otherwise knuckles and nails.
void paintHand(QPainter& p, QPointF centre, bool mirror, bool palm) {
    p.save();
    // Translating before scaling makes the flip happen around the centre; in the other order the
    // flip would be about page x 0, and the hand would land off the page.
    p.translate(centre);
    if (mirror)
        p.scale(-1, 1);
    // The silhouette is filled white, so it must come before the detail lines or it would cover
    // them.
    drawBody(p, handShape());
    QPainterPath d;
    if (palm) {
        d.addPath(smoothOpen({{-48, -20}, {-10, -30}, {30, -42}, {54, -36}})); // heart line
        d.addPath(smoothOpen({{-50, 0}, {-15, -5}, {20, 10}}));                // head line
        d.addPath(smoothOpen({{-42, -10}, {-30, 40}, {-22, 88}}));             // life line
        d.addPath(smoothOpen({{-30, 92}, {0, 96}, {30, 92}}));                 // wrist crease
        // Each crease is a shallow curve 18 wide that dips 3 units, centred on a point partway up
        // a finger.
        for (auto [x, y] : {std::pair{-40.0, -115.0}, {-10, -130}, {20, -122}, {49, -98}})
            d.addPath(smoothOpen({{x - 9, y}, {x, y + 3}, {x + 9, y}})); // finger creases
    } else {
        // These points sit just above the finger capsules' base centres, for example index base
        // (-36, -58) and knuckle (-36, -62).
        for (auto [x, y] : {std::pair{-36.0, -62.0}, {-10, -68}, {17, -64}, {41, -54}})
            d.addEllipse(QPointF(x, y), 5, 3.5); // knuckles
        // Each rectangle spans x - 6 to x + 6 and y - 8 to y + 6, around a point near the matching
        // fingertip circle.
        for (auto [x, y] : {std::pair{-43.0, -160.0}, {-10, -180}, {23, -166}, {55, -128}})
            d.addRoundedRect(QRectF(x - 6, y - 8, 12, 14), 5, 5); // nails
        d.addRoundedRect(QRectF(-96, -56, 12, 14), 5, 5);
    }
    drawDetail(p, d);
    p.restore();
}

// Left foot seen from above (big toe on the right), heel at the bottom.
QPainterPath footShape() {
    QPainterPath foot = smoothClosed({{0, 150},
                                      {-30, 130},
                                      {-40, 60},
                                      {-46, -30},
                                      {-44, -85},
                                      {0, -112},
                                      {38, -104},
                                      {38, -30},
                                      {30, 60},
                                      {26, 130}});
    foot = foot.united(capsule({24, -102}, 18, {22, -150}, 15)); // big toe
    foot = foot.united(capsule({0, -110}, 10, {-2, -150}, 9));
    foot = foot.united(capsule({-17, -104}, 9.5, {-20, -141}, 8.5));
    foot = foot.united(capsule({-31, -95}, 9, {-35, -128}, 8));
    return foot.united(capsule({-42, -82}, 8, {-48, -110}, 7));
}

// The same translate-then-flip order as paintHand; sole chooses the sole lines, otherwise nails
// and tendon.
void paintFoot(QPainter& p, QPointF centre, bool mirror, bool sole) {
    p.save();
    p.translate(centre);
    if (mirror)
        p.scale(-1, 1);
    drawBody(p, footShape());
    QPainterPath d;
    if (sole) {
        d.addPath(smoothOpen({{-40, -70}, {0, -88}, {36, -76}})); // ball
        // The pad is centred at y 112, inside the heel, which reaches 150.
        d.addEllipse(QPointF(-2, 112), 22, 26);                   // heel pad
        d.addPath(smoothOpen({{32, -40}, {20, 20}, {22, 80}}));   // arch
    } else {
        // Each tuple is x, y and radius; the vertical radius is 1.1 r, so the nails are slightly
        // taller than wide.
        for (auto [x, y, r] : {std::tuple{22.0, -150.0, 8.0},
                               {-2, -148, 5},
                               {-20, -139, 4.5},
                               {-35, -126, 4},
                               {-48, -108, 3.5}})
            d.addEllipse(QPointF(x, y), r, r * 1.1);          // nails
        d.addPath(smoothOpen({{18, -90}, {12, 0}, {4, 90}})); // tendon
    }
    drawDetail(p, d);
    p.restore();
}

} // namespace

// The left half holds a front view centred on cx; the right half holds a scaled side view.
QImage headDetail() {
    QImage image = whitePage(pageWidth, pageHeight);
    QPainter p(&image);
    beginArt(p);
    const double cx = 180;
    // The points run down the right side and are mirrored about cx; the last point at y 520 lies
    // below the page, so the shoulders run off the bottom edge.
    QPainterPath shoulders = symmetricOutline(
        {{cx + 52, 330}, {cx + 56, 400}, {cx + 120, 440}, {cx + 175, 470}, {cx + 185, 520}}, cx);
    QPainterPath head = ellipse({cx, 205}, 105, 140).united(shoulders);
    // The ears sit at cx ± 104, on the head ellipse's 105 radius, so they bulge out of its sides.
    head = head.united(ellipse({cx - 104, 215}, 16, 32)).united(ellipse({cx + 104, 215}, 16, 32));
    drawBody(p, head);
    QPainterPath d;
    QPainterPath side;
    side.addPath(smoothOpen({{cx + 18, 200}, {cx + 40, 192}, {cx + 64, 200}})); // eye
    side.addPath(smoothOpen({{cx + 18, 200}, {cx + 40, 207}, {cx + 64, 200}}));
    side.addPath(smoothOpen({{cx + 14, 180}, {cx + 42, 172}, {cx + 70, 180}}));  // brow
    side.addPath(smoothOpen({{cx + 60, 420}, {cx + 90, 428}, {cx + 160, 450}})); // collarbone
    // Eye, brow and collarbone are drawn once on the right and mirrored about cx; the nose and
    // mouth are symmetric and drawn once.
    d.addPath(side);
    d.addPath(mirrored(side, cx));
    d.addPath(smoothOpen({{cx - 6, 205},
                          {cx - 10, 255},
                          {cx - 16, 268},
                          {cx, 276},
                          {cx + 16, 268},
                          {cx + 10, 255},
                          {cx + 6, 205}}));                             // nose
    d.addPath(smoothOpen({{cx - 30, 305}, {cx, 310}, {cx + 30, 305}})); // mouth
    drawDetail(p, d);
    p.save();
    // In scaled units the clip covers page x 320 to 740 and y 10 to 500, so the profile cannot
    // spill over the caption row above it.
    p.translate(320, 10);
    p.scale(0.7, 0.7);
    p.setClipRect(QRectF(0, 0, 600, 700));
    paintHeadProfile(p);
    // Restoring drops the translation, scale and clip before the captions are placed.
    p.restore();
    caption(p, cx, 8, "Framifrån");
    caption(p, 530, 8, "Från höger sida");
    return image;
}

QImage handsDetail() {
    QImage image = whitePage(pageWidth, pageHeight);
    QPainter p(&image);
    beginArt(p);
    // As the whole-body charts: palms seen from the front, backs from behind; thumbs outwards.
    paintHand(p, {100, 250}, false, true);
    paintHand(p, {255, 250}, true, true);
    paintHand(p, {445, 250}, false, false);
    paintHand(p, {600, 250}, true, false);
    // 178 and 522 are the rounded midpoints of each pair of hand centres, 177.5 and 522.5.
    caption(p, 178, 8, "Handflator");
    caption(p, 522, 8, "Handryggar");
    caption(p, 100, 475, "Höger");
    caption(p, 255, 475, "Vänster");
    caption(p, 445, 475, "Vänster");
    caption(p, 600, 475, "Höger");
    return image;
}

QImage feetDetail() {
    QImage image = whitePage(pageWidth, pageHeight);
    QPainter p(&image);
    beginArt(p);
    // Both rows as the patient sees them looking down: left foot on the left, big toes inwards.
    paintFoot(p, {110, 270}, false, false);
    paintFoot(p, {250, 270}, true, false);
    paintFoot(p, {450, 270}, false, true);
    paintFoot(p, {590, 270}, true, true);
    caption(p, 180, 8, "Ovansidor");
    caption(p, 520, 8, "Fotsulor");
    for (double x : {110.0, 450.0})
        caption(p, x, 470, "Vänster");
    for (double x : {250.0, 590.0})
        caption(p, x, 470, "Höger");
    return image;
}

} // namespace art
