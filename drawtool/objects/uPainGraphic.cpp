/*
 * Gives the behaviour every drawn object shares: selection, moving and key nudges through the
 * start and end point, selection outlines and their handles, and handle hit tests with a 2-pixel
 * tolerance. It also builds the hit region and fixes the box of a freehand outline, either at once
 * or after the page resolves it. Objects reach their page only through `Owner`, for repaints and
 * for marking the document changed. Most virtual operations here are empty or rectangle-based
 * defaults that each kind overrides.
 */
#include "drawtool/objects/uPainGraphic.h"

#include "platform/Canvas.h"
#include "platform/VirtualKey.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>

namespace {

bool near(int a, int b) {
    return std::abs(a - b) <= 2;
}

// The square spans 3 pixels on each side of the handle's point.
void handleSquare(qv::Canvas& canvas, int x, int y) {
    canvas.rectangle(x - 3, y - 3, x + 3, y + 3);
}

} // namespace

QPoint ArrowKeyStep(int key, int step) {
    switch (key) {
    case qv::VK_LEFT:
        return {-step, 0};
    case qv::VK_UP:
        return {0, -step};
    case qv::VK_RIGHT:
        return {step, 0};
    case qv::VK_DOWN:
        return {0, step};
    default:
        // Any other key gives a null step, and NudgeByKey then does nothing.
        return {};
    }
}

TPainGraphic::TPainGraphic(IPainOwner* owner) : Owner(owner) {}

TPainGraphic::~TPainGraphic() = default;

// Does nothing in the base; SetComment, SetVas1 and SetVas2 call it so that a kind can rebuild its
// hint.
void TPainGraphic::UpdateHint() {}

void TPainGraphic::SetComment(const QString& text) {
    Comment = text;
    UpdateHint();
}

void TPainGraphic::SetColor(TArgb argb) {
    ColorArgb = argb;
    // Both forms are kept: the ARGB value with its alpha, and the TColor the painting code reads.
    Color = ArgbToColor(argb);
}

bool TPainGraphic::ApplyHit(bool hit) {
    Selected = hit && Visible && !Deleted;
    return Selected;
}

bool TPainGraphic::HitTest(int x, int y) {
    // The start and end rectangle in either corner order, edges included, counts as a hit.
    return ApplyHit(StartEndRect().ContainsInclusive(x, y));
}

bool TPainGraphic::Deselect() {
    // Returns whether the object was selected before, so the caller can tell whether anything
    // changed.
    const bool was = Selected;
    Selected = false;
    return was;
}

void TPainGraphic::SetStartPoint(int x, int y) {
    StartX = x;
    StartY = y;
}

void TPainGraphic::SetEndPoint(int x, int y) {
    EndX = x;
    EndY = y;
    // Only the end point recomputes Bounds, so callers set the start point first.
    Bounds = NormalizeRect(StartEndRect());
}

void TPainGraphic::MoveBy(int dx, int dy) {
    StartX += dx;
    EndX += dx;
    StartY += dy;
    EndY += dy;
    // Rectangles and ellipses paint at Bounds: it moves with them, or the drawing stays behind
    // its frame and hit area until the next save and reload.
    Bounds.Left += dx;
    Bounds.Right += dx;
    Bounds.Top += dy;
    Bounds.Bottom += dy;
    // The hit region is offset only when Region tests true; otherwise it is left to be built later
    // from the moved points.
    if (Region)
        Region->offset(dx, dy);
    MarkChanged();
}

void TPainGraphic::NudgeByKey(int key) {
    const QPoint step = ArrowKeyStep(key, 2);
    if (!step.isNull())
        MoveBy(step.x(), step.y());
}

void TPainGraphic::ResizeByKey(int key) {
    const QPoint step = ArrowKeyStep(key, 2);
    EndX += step.x();
    EndY += step.y();
    // Moves only the end corner, 2 pixels per key, and rebuilds the rectangle region before
    // repainting.
    BuildRegion();
    RepaintPage();
}

void TPainGraphic::DrawSelection(int kind, bool centreMark) {
    if (!Selected)
        return;
    TPagePainter page(Owner);
    if (!page.get())
        return;
    qv::Canvas canvas(*page.get());
    qv::Pen outline;
    outline.color = Qt::black;
    outline.width = 1;
    // The dotted outline is drawn in NotXor mode, so drawing the same outline twice restores the
    // pixels beneath it.
    outline.style = qv::PenStyle::Dot;
    outline.mode = qv::PenMode::NotXor;
    canvas.setPen(outline);
    canvas.brush().style = qv::BrushStyle::Clear;

    QVector<QPoint> handles;
    // Integer midpoints: start 10 and end 15 put the middle handles at 12.
    const int midX = (StartX + EndX) / 2;
    const int midY = (StartY + EndY) / 2;
    switch (kind) {
    case SelBox:
    case SelBoxPlain:
        canvas.rectangle(StartX, StartY, EndX, EndY);
        break;
    case SelBoxHandles:
        canvas.rectangle(StartX, StartY, EndX, EndY);
        handles = {{StartX, StartY}, {midX, StartY}, {EndX, StartY}, {EndX, midY},
                   {EndX, EndY},     {midX, EndY},   {StartX, EndY}, {StartX, midY}};
        break;
    case SelLine:
        canvas.moveTo(StartX, StartY);
        canvas.lineTo(EndX, EndY);
        handles = {{StartX, StartY}, {EndX, EndY}};
        break;
    case SelPolyline:
        canvas.polyline(Points);
        if (!Points.isEmpty())
            handles = {Points.front(), Points.back()};
        break;
    case SelEllipse:
        canvas.ellipse(StartX, StartY, EndX, EndY);
        break;
    case SelRoundRect:
        canvas.roundRect(StartX, StartY, EndX, EndY, 8, 8);
        break;
    case SelUnderline:
        canvas.moveTo(StartX, EndY);
        canvas.lineTo(EndX, EndY);
        handles = {{StartX, EndY}, {EndX, EndY}};
        break;
    default:
        break;
    }

    qv::Pen solid = outline;
    solid.style = qv::PenStyle::Solid;
    canvas.setPen(solid);
    canvas.setBrush(qv::Brush{Qt::black, qv::BrushStyle::Solid});
    // Read-only objects show their outline without handles; the centre mark is still drawn when it
    // is asked for.
    if (!ReadOnly)
        for (const QPoint& h : handles)
            handleSquare(canvas, h.x(), h.y());
    if (centreMark)
        handleSquare(canvas, midX, midY);
}

void TPainGraphic::Paint(QPainter*) {}

// Rows are checked in order: top edge, then right edge, bottom edge and left edge. Near a corner
// the first of these wins. When StartY equals EndY, a point within 2 pixels of that line is read
// against the top row. A point near an edge but away from its handles gets HandleNone, not
// HandleBody.
int TPainGraphic::BaseHandleAt(int x, int y) const {
    const int midX = (StartX + EndX) / 2;
    const int midY = (StartY + EndY) / 2;
    if (near(y, StartY)) {
        if (near(x, StartX))
            return HandleTopLeft;
        if (near(x, midX))
            return HandleTop;
        if (near(x, EndX))
            return HandleTopRight;
        return HandleNone;
    }
    if (near(x, EndX)) {
        if (near(y, midY))
            return HandleRight;
        if (near(y, EndY))
            return HandleBottomRight;
        return HandleNone;
    }
    if (near(y, EndY)) {
        if (near(x, midX))
            return HandleBottom;
        if (near(x, StartX))
            return HandleBottomLeft;
        return HandleNone;
    }
    if (near(x, StartX))
        return near(y, midY) ? HandleLeft : HandleNone;
    return StartEndRect().ContainsInclusive(x, y) ? HandleBody : HandleNone;
}

int TPainGraphic::HandleAt(int x, int y) {
    return BaseHandleAt(x, y);
}

void TPainGraphic::SetRectRegion() {
    Region = qv::Region::fromRect(StartX, StartY, EndX, EndY);
}

void TPainGraphic::DeferPolygonRegion() {
    // The lambda captures a copy of Points, so points changed after this call do not reach the
    // region until it is deferred again.
    Region.defer(
        [outline = Points] { return qv::Region::fromPolygon(outline, qv::FillRule::Winding); });
}

void TPainGraphic::SetBoundsFromOutline(int grow) {
    outlineGrow_ = grow;
    // While the outline box is deferred, only the grow amount is kept and the box is marked
    // pending; ResolveBounds applies it later.
    boundsPending_ = deferOutlineBox_;
    if (!boundsPending_)
        applyOutlineBounds();
}

void TPainGraphic::ResolveBounds() {
    // Clearing the flag first means later SetBoundsFromOutline calls apply the box at once.
    deferOutlineBox_ = false;
    if (!boundsPending_)
        return;
    boundsPending_ = false;
    applyOutlineBounds();
}

void TPainGraphic::applyOutlineBounds() {
    const QRect box = qv::Region::polygonBounds(Points, qv::FillRule::Winding);
    StartX = box.x() - outlineGrow_;
    StartY = box.y() - outlineGrow_;
    // Example: a box at (10, 20) of size 30 × 40 grown by 2 gives start (8, 18) and end (42, 62).
    EndX = box.x() + box.width() + outlineGrow_;
    EndY = box.y() + box.height() + outlineGrow_;
}

void TPainGraphic::BuildRegion() {
    SetRectRegion();
}

bool TPainGraphic::IntersectsRect(const QRect& area) const {
    // An object without a region is never caught by the lasso.
    return Region && Region->intersectsRect(area);
}

bool TPainGraphic::BoxIntersects(const TRect& box, const QRect& area) {
    const TRect b = NormalizeRect(box);
    // A QRect built from two points includes both corners, so the box's edges count.
    return QRect(QPoint(b.Left, b.Top), QPoint(b.Right, b.Bottom)).intersects(area);
}

void TPainGraphic::SaveToXml(qvxml::TXMLImageType&) const {}

void TPainGraphic::EditProperties() {}

void TPainGraphic::OffsetPoints(int dx, int dy) {
    if (dx == 0 && dy == 0)
        return;
    for (QPoint& p : Points)
        p += QPoint(dx, dy);
}

void TPainGraphic::SetCoords(const QString& text) {
    // Decoded points are appended to those already present; an invalid text adds none.
    if (const auto points = DecodeCoords(text))
        for (const QPoint& p : *points)
            AddPoint(p);
}

void TPainGraphic::SetVas1(int value) {
    // An unchanged value skips the hint rebuild.
    if (Vas1 == value)
        return;
    Vas1 = value;
    UpdateHint();
}

void TPainGraphic::SetVas2(int value) {
    if (Vas2 == value)
        return;
    Vas2 = value;
    UpdateHint();
}

void TPainGraphic::Recolor(qv::Bitmap& bitmap) {
    if (bitmap.isNull())
        return;
    // A white ink is changed on the object itself to cream, and later paints keep it.
    if (Color == clWhite)
        Color = RGBColor(255, 251, 240);
    const QRgb ink = qRgb(RedOf(Color), GreenOf(Color), BlueOf(Color));
    QImage& image = bitmap.image();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int mean = (qRed(p) + qGreen(p) + qBlue(p)) / 3;
            // Only pure white survives: (255 + 255 + 254) / 3 is 254, so that pixel takes the ink.
            line[x] = mean > 254 ? qRgb(255, 255, 255) : ink;
        }
    }
    bitmap.setTransparentColor(Qt::white);
    bitmap.setTransparent(true);
}

void TPainGraphic::MarkChanged() const {
    if (Owner)
        Owner->SetDocumentChanged();
}

void TPainGraphic::RepaintPage() const {
    if (Owner)
        Owner->Repaint();
}

QString TPainGraphic::WithComment(const QString& hint) const {
    return Comment.isEmpty() ? hint : hint + QLatin1Char('\n') + Comment;
}
