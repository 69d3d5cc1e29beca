/*
 * Draws the TENS and ultrasound treatment objects from small pictures built once per object on a
 * transparent lime background. A TENS object has two 32 x 32 electrode boxes: the start/end box
 * and a second box at X2, Y2. HitTest records which of them was hit, MoveBy then moves only those,
 * and Paint joins their centres with a dotted line. An ultrasound object has one fixed box, and
 * each of its setters refreshes the hint.
 */
#include "drawtool/objects/uPainTNS.h"

#include "platform/Canvas.h"

#include <QPainter>

namespace {

// Any pixel drawn in exactly this colour becomes transparent as well.
const QColor lime(0, 255, 0);

// The pictures are drawn once per object on lime, their transparent colour.
qv::Bitmap picture(const std::function<void(qv::Canvas&)>& draw) {
    qv::Bitmap bitmap(32, 32, lime);
    {
        // The canvas is closed by this inner scope before the bitmap is marked transparent and
        // returned. With the pen cleared, shapes are filled without an outline.
        qv::Canvas canvas(bitmap);
        canvas.pen().style = qv::PenStyle::Clear;
        draw(canvas);
    }
    bitmap.setTransparentColor(lime);
    bitmap.setTransparent(true);
    return bitmap;
}

void whiteGlyph(qv::Canvas& canvas, const QString& family, int size, int x, int y,
                const QString& text) {
    qv::Font font;
    font.name = family;
    font.size = size;
    font.bold = true;
    font.color = Qt::white;
    canvas.setFont(font);
    // A clear brush leaves the picture visible behind the white glyph.
    canvas.brush().style = qv::BrushStyle::Clear;
    canvas.textOut(x, y, text);
}

void drawCentred(QPainter& painter, const qv::Bitmap& bitmap, int left, int top) {
    // This centres the bitmap in the 32 x 32 box whose top-left corner is left, top.
    qv::Canvas(painter).draw(left + (32 - bitmap.width()) / 2, top + (32 - bitmap.height()) / 2,
                             bitmap);
}

} // namespace

// TENS

TPainTNS::TPainTNS(IPainOwner* owner) : TPainGraphic(owner) {
    ElectrodeBitmap = picture([](qv::Canvas& canvas) {
        // The dark disc, drawn first and one pixel further down and right, shows past the orange
        // disc along its lower right edge.
        canvas.setBrush(qv::Brush{QColor(20, 20, 20), qv::BrushStyle::Solid});
        canvas.ellipse(4, 4, 31, 31);
        canvas.setBrush(qv::Brush{QColor(250, 90, 10), qv::BrushStyle::Solid});
        canvas.ellipse(3, 3, 30, 30);
        whiteGlyph(canvas, QStringLiteral("Arial"), 14, 11, 5, QStringLiteral("~"));
    });
}

void TPainTNS::SetBoxes(int x, int y, int x2, int y2) {
    // The first box is set through start and end. The second needs only its corner, because
    // SecondBox derives the size.
    SetStartPoint(x, y);
    SetEndPoint(x + 32, y + 32);
    X2 = x2;
    Y2 = y2;
}

void TPainTNS::UpdateHint() {
    HintText = WithComment(
        QStringLiteral("%1, %2, %3, %4").arg(Pulse).arg(Hertz).arg(Intensity).arg(Minutes));
}

bool TPainTNS::HitTest(int x, int y) {
    // Both flags are set on every test. Where the boxes overlap both are true, and MoveBy then
    // moves both electrodes.
    FirstHit = StartEndRect().ContainsInclusive(x, y);
    SecondHit = SecondBox().ContainsInclusive(x, y);
    return ApplyHit(FirstHit || SecondHit);
}

int TPainTNS::HandleAt(int x, int y) {
    // The second box is checked first, so it wins where the boxes overlap.
    if (SecondBox().ContainsInclusive(x, y))
        return HandleSecondElectrode;
    return StartEndRect().ContainsInclusive(x, y) ? HandleBody : HandleNone;
}

void TPainTNS::MoveBy(int dx, int dy) {
    // If neither flag is set, for example before any hit test, nothing moves.
    if (FirstHit) {
        StartX += dx;
        EndX += dx;
        StartY += dy;
        EndY += dy;
    }
    if (SecondHit) {
        X2 += dx;
        Y2 += dy;
    }
}

bool TPainTNS::IntersectsRect(const QRect& area) const {
    return BoxIntersects(StartEndRect(), area) || BoxIntersects(SecondBox(), area);
}

void TPainTNS::BuildRegion() {
    // Region and Bounds cover only the first box. HitTest and IntersectsRect check the second box
    // themselves.
    SetRectRegion();
    Bounds = NormalizeRect(StartEndRect());
}

void TPainTNS::Paint(QPainter* target) {
    PaintOnPageAndTarget(Owner, target, [&](QPainter& painter) {
        {
            qv::Canvas canvas(painter);
            qv::Pen line;
            line.color = QColor(128, 128, 128);
            line.style = qv::PenStyle::Dot;
            canvas.setPen(line);
            canvas.brush().style = qv::BrushStyle::Clear;
            // The line runs between the centres of the boxes, 16 pixels in from each corner. The
            // scope closes this canvas before drawCentred opens its own on the same painter.
            canvas.moveTo(StartX + 16, StartY + 16);
            canvas.lineTo(X2 + 16, Y2 + 16);
        }
        drawCentred(painter, ElectrodeBitmap, StartX, StartY);
        drawCentred(painter, ElectrodeBitmap, X2, Y2);
    });
    DrawSelection(SelEllipse, false);
    if (!Selected)
        return;
    TPagePainter page(Owner);
    // Without a page painter the extra mark around the second electrode is skipped.
    if (!page.get())
        return;
    qv::Canvas canvas(*page.get());
    qv::Pen mark;
    mark.style = qv::PenStyle::Dot;
    // NotXor drawn twice over the same pixels restores them, so this mark can be removed by
    // drawing it again.
    mark.mode = qv::PenMode::NotXor;
    canvas.setPen(mark);
    canvas.brush().style = qv::BrushStyle::Clear;
    canvas.ellipse(X2, Y2, X2 + 32, Y2 + 32);
}

// Ultrasound

TPainUltra::TPainUltra(IPainOwner* owner) : TPainGraphic(owner) {
    UltraBitmap = picture([](qv::Canvas& canvas) {
        canvas.setBrush(qv::Brush{QColor(20, 20, 20), qv::BrushStyle::Solid});
        // This uses the same shadow offset as the electrode, with rounded rectangles.
        canvas.roundRect(5, 5, 30, 30, 6, 6);
        canvas.setBrush(qv::Brush{QColor(0, 0, 200), qv::BrushStyle::Solid});
        canvas.roundRect(4, 4, 29, 29, 6, 6);
        whiteGlyph(canvas, QStringLiteral("Wingdings"), 12, 7, 8, QStringLiteral("h"));
    });
}

void TPainUltra::UpdateHint() {
    HintText = WithComment(
        QStringLiteral("Hertz: %1, Pulse: %2, Minuter %3").arg(Hertz).arg(Pulse).arg(Minutes));
}

void TPainUltra::SetComment(const QString& text) {
    // The hint is refreshed so the new comment shows in it.
    TPainGraphic::SetComment(text);
    UpdateHint();
}

void TPainUltra::SetEndPoint(int x, int y) {
    // As with symbols, the box is fixed at 32 x 32 from the start point, whatever x and y were
    // given.
    TPainGraphic::SetEndPoint(x, y);
    EndX = StartX + 32;
    EndY = StartY + 32;
}

int TPainUltra::HandleAt(int x, int y) {
    return StartEndRect().ContainsInclusive(x, y) ? HandleBody : HandleNone;
}

void TPainUltra::BuildRegion() {
    SetRectRegion();
    Bounds = NormalizeRect(StartEndRect());
}

void TPainUltra::Paint(QPainter* target) {
    PaintOnPageAndTarget(Owner, target, [&](QPainter& painter) {
        drawCentred(painter, UltraBitmap, StartX, StartY);
    });
    DrawSelection(SelRoundRect, false);
}

void TPainUltra::SetHertz(int value) {
    // Each setter refreshes the hint. For example, Hertz 3, Pulse 1 and Minutes 10 give "Hertz: 3,
    // Pulse: 1, Minuter 10" followed by the comment.
    Hertz = value;
    UpdateHint();
}

void TPainUltra::SetPulse(int value) {
    Pulse = value;
    UpdateHint();
}

void TPainUltra::SetMinutes(int value) {
    Minutes = value;
    UpdateHint();
}
