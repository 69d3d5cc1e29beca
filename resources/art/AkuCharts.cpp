/*
 * Renders each acupuncture chart into a white image sized by AkuImageSizeOf. The chart's outline
 * painter and captions go down first; when points are wanted, meridian lines follow, then dots
 * with labels, so each later layer sits on top. Lines and dots both read the same point table,
 * filtered by its Image field. Lines follow the table's order, so a meridian's points must be
 * listed together in rising Point order to be connected. Labels are placed greedily, also in table
 * order, each one avoiding every dot and the labels already placed.
 */
#include "AkuCharts.h"

#include "AkuOutlines.h"
#include "Shapes.h"
#include "drawtool/objects/uAkupunktur.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <functional>
#include <vector>

namespace art {

namespace {

// Pairs the outline painter of one chart with its fixed captions, each a box in chart pixels plus
// its text.
struct ChartLayout {
    std::function<void(QPainter&)> paint;
    std::vector<std::pair<QRectF, QString>> captions;
};

// Any number other than 1 to 4, including 0 or a negative one, falls through to the legs chart.
ChartLayout layoutOf(int image) {
    switch (image) {
    case 1:
        return {paintHeadProfile, {{QRectF(10, 8, 300, 20), "Huvud och hals, höger sida"}}};
    case 2:
        return {paintBackTrunk,
                {{QRectF(10, 8, 200, 20), "Rygg"},
                 {QRectF(10, 28, 120, 20), "Vänster"},
                 {QRectF(460, 8, 60, 20), "Höger"}}};
    case 3:
        return {paintFrontTrunk,
                {{QRectF(10, 8, 200, 20), "Bål, framsida"},
                 {QRectF(10, 28, 120, 20), "Höger"},
                 {QRectF(700, 28, 60, 20), "Vänster"}}};
    case 4:
        return {paintArms,
                {{QRectF(60, 640, 180, 20), "Höger arm, baksida"},
                 {QRectF(275, 640, 180, 20), "Höger arm, framsida"}}};
    default:
        return {paintLegs,
                {{QRectF(120, 630, 160, 20), "Vänster ben, utsida"},
                 {QRectF(240, 648, 160, 20), "Höger ben, framsida"},
                 {QRectF(390, 630, 160, 20), "Höger ben, insida"},
                 {QRectF(540, 648, 160, 20), "Höger ben, utsida"},
                 {QRectF(380, 676, 310, 20), "KI 1 ligger mitt på fotsulan"}}};
    }
}

// Muted colours, one per meridian, distinct enough to follow a line across a chart.
QColor meridianColor(const QString& code) {
    // The table is built on the first call and shared by all later calls.
    static const QHash<QString, QColor> colors = {
        {"GV", QColor(70, 70, 150)},  {"CV", QColor(150, 60, 150)}, {"BL", QColor(30, 110, 180)},
        {"KI", QColor(20, 130, 130)}, {"ST", QColor(200, 110, 0)},  {"SP", QColor(150, 120, 0)},
        {"LI", QColor(190, 50, 50)},  {"LU", QColor(150, 95, 30)},  {"SI", QColor(200, 60, 120)},
        {"HT", QColor(210, 30, 30)},  {"TE", QColor(110, 80, 180)}, {"PC", QColor(170, 60, 40)},
        {"GB", QColor(40, 140, 60)},  {"LR", QColor(90, 130, 20)},
    };
    // A code missing from the table gets dark grey instead of failing.
    return colors.value(code, QColor(60, 60, 60));
}

// A position with both coordinates at zero or below counts as not placed on a chart, and both the
// lines and the dots skip it.
bool shown(const AkuPosition& p) {
    return p.X > 0 || p.Y > 0;
}

// The stomach line leaves the forehead and starts again on the neck from the jaw.
bool joined(const AkuPosition& a, const AkuPosition& b) {
    // Two positions join only when both are placed on the same chart and meridian and their
    // numbers are consecutive. ST 8 to ST 9 is the only pair kept apart.
    return a.Image == b.Image && shown(a) && shown(b) && QString(a.Meridian) == b.Meridian &&
           a.Point + 1 == b.Point && !(QString(a.Meridian) == "ST" && a.Point == 8);
}

// Walks the whole table once, collecting consecutive joined points of this chart into a run and
// drawing each run as one smooth path when it breaks.
void paintMeridianLines(QPainter& painter, int image) {
    const auto points = AkuPositions();
    QList<QPointF> run;
    QString code;
    // A run of one point has no line and is simply discarded. The colour comes from code, which
    // still holds the run's meridian because flush is called before code is set for the next
    // point.
    const auto flush = [&] {
        if (run.size() > 1) {
            QColor color = meridianColor(code);
            // Alpha 120 of 255 keeps the lines faint under the dots and labels.
            color.setAlpha(120);
            painter.setPen(QPen(color, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(smoothOpen(run));
        }
        run.clear();
    };
    for (size_t i = 0; i < points.size(); ++i) {
        const AkuPosition& p = points[i];
        // The break is tested before the point is added, so a point that does not join its
        // predecessor starts a new run. Positions on other charts break runs too, since joined
        // needs equal Image.
        if (i == 0 || !joined(points[i - 1], p))
            flush();
        if (p.Image == image && shown(p)) {
            code = p.Meridian;
            run.append(QPointF(p.X, p.Y));
        }
    }
    // Draws the last run, which no break follows.
    flush();
}

// Places each label next to its dot where it covers the fewest other labels and dots.
void paintPoints(QPainter& painter, int image, QSize size) {
    QFont font("Liberation Sans");
    font.setPixelSize(10);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    std::vector<const AkuPosition*> points;
    for (const AkuPosition& p : AkuPositions())
        if (p.Image == image && shown(p))
            points.push_back(&p);

    // Seeded with a 7 by 7 square around every dot, so no label lands on a dot, even a dot whose
    // own label is placed later.
    std::vector<QRectF> taken;
    for (const AkuPosition* p : points)
        taken.emplace_back(p->X - 3.5, p->Y - 3.5, 7, 7);
    const QRectF page(0, 0, size.width(), size.height());
    std::vector<std::pair<QRectF, const AkuPosition*>> labels;
    for (const AkuPosition* p : points) {
        const QString text = QString("%1 %2").arg(p->Meridian).arg(p->Point);
        // The box is one pixel wider than the text and two pixels shorter than the line height, so
        // it hugs the glyphs.
        const double w = metrics.horizontalAdvance(text) + 1;
        const double h = metrics.height() - 2;
        const QPointF at(p->X, p->Y);
        // Candidates in order of preference: right of the dot, left, the four corners, above,
        // below, then right and left further out.
        const QPointF offsets[] = {
            {5, -h / 2}, {-5 - w, -h / 2}, {4, -h - 2}, {4, 2},      {-4 - w, -h - 2},
            {-4 - w, 2}, {-w / 2, -h - 5}, {-w / 2, 5}, {9, -h / 2}, {-9 - w, -h / 2}};
        QRectF best;
        double bestCost = 1e18;
        for (const QPointF& o : offsets) {
            const QRectF box(at + o, QSizeF(w, h));
            // Leaving the page costs 1e6, so an on-page box wins unless its overlaps add up to
            // more than a million square pixels. Each taken box adds its overlap area; a 2 by 3
            // overlap adds 6.
            double cost = page.contains(box) ? 0 : 1e6;
            for (const QRectF& t : taken)
                cost += box.intersected(t).width() * box.intersected(t).height();
            // Strict less-than keeps the earlier candidate on a tie, so a free spot right of the
            // dot wins when it fits. Starting bestCost at 1e18 means the first candidate is always
            // accepted.
            if (cost < bestCost) {
                bestCost = cost;
                best = box;
            }
        }
        // Later labels then avoid this one, so where a label ends up depends on the labels before
        // it in the table.
        taken.push_back(best);
        labels.emplace_back(best, p);
    }

    // All dots are drawn before any label, so a label can cover a neighbour's dot but a dot never
    // covers a label.
    for (const AkuPosition* p : points) {
        painter.setPen(QPen(Qt::white, 1.2));
        painter.setBrush(meridianColor(p->Meridian));
        painter.drawEllipse(QPointF(p->X, p->Y), 3.3, 3.3);
    }
    for (const auto& [box, p] : labels) {
        QPainterPath text;
        // The baseline sits the font's descent above the box bottom, plus one pixel, so descenders
        // end just below the box.
        text.addText(box.left(), box.bottom() - metrics.descent() + 1, font,
                     QString("%1 %2").arg(p->Meridian).arg(p->Point));
        // A wide, nearly opaque white stroke under the filled glyphs acts as a halo that keeps the
        // label readable over lines and outlines.
        painter.setPen(
            QPen(QColor(255, 255, 255, 230), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(text);
        painter.setPen(Qt::NoPen);
        // darker(130) divides the brightness by 1.3, so the text is a deeper shade of the dot's
        // hue.
        painter.setBrush(meridianColor(p->Meridian).darker(130));
        painter.drawPath(text);
    }
}

QImage paintChart(int image, bool withPoints) {
    const AkuImageSize size = AkuImageSizeOf(image);
    QImage picture = whitePage(size.Width, size.Height);
    QPainter painter(&picture);
    beginArt(painter);
    const ChartLayout layout = layoutOf(image);
    // Captions are drawn after the outline so they stay readable where they overlap the body.
    layout.paint(painter);
    for (const auto& [box, text] : layout.captions)
        drawCaption(painter, box, text, Qt::AlignLeft | Qt::AlignTop);
    if (withPoints) {
        paintMeridianLines(painter, image);
        paintPoints(painter, image, QSize(size.Width, size.Height));
    }
    return picture;
}

} // namespace

QImage akuChart(int image) {
    return paintChart(image, true);
}

QImage akuOutline(int image) {
    return paintChart(image, false);
}

} // namespace art
