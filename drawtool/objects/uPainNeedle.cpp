/*
 * Builds, places and paints acupuncture needles. A needle's tip is its start point plus an offset
 * that depends on its direction, so putting it on a table point means subtracting that offset;
 * PlaceAtPoint, SnapTo and Drop all move the start point this way and redraw the label. The label
 * is a 68 by 48 bitmap on a lime background that is made transparent, rebuilt by DrawLabel from
 * the needle's fields. Create checks the one-needle-per-point rule against a snapshot of the
 * page's needles, then fills the fields with label drawing deferred, so the label is first drawn
 * in Paint.
 */
#include "drawtool/objects/uPainNeedle.h"

#include "drawtool/objects/uAkupunktur.h"
#include "platform/Canvas.h"
#include "platform/Locale.h"

#include <QPainter>
#include <algorithm>

namespace {

// Label background; the same colour is later set as the transparent colour, so only the drawn
// shape and text show.
const QColor lime(0, 255, 0);

// Any value outside DirLeft..DirDown counts as DirLeft, which keeps every table lookup below in
// range; e.g. 7 gives DirLeft and a tip offset of (-10, 14).
int validDirection(int direction) {
    return (direction >= DirLeft && direction <= DirDown) ? direction : DirLeft;
}

// Stimuli 1 and 2 have their own colours; every other value, 0 included, gets the grey that
// LabelColor starts with.
QColor labelColorOf(int stimuli) {
    switch (stimuli) {
    case 1:
        return QColor(0, 0, 128);
    case 2:
        return QColor(128, 0, 0);
    default:
        return QColor(128, 128, 128);
    }
}

// Folds a null owner, a null table and an empty table into null, so callers need a single check.
const TAkuTable* tableOf(IPainOwner* owner) {
    const TAkuTable* table = owner ? owner->AkuTable() : nullptr;
    return (table && !table->IsEmpty()) ? table : nullptr;
}

// Built once on first use; every new needle starts with a copy of it.
const qv::Bitmap& blankLabel() {
    static const qv::Bitmap blank = [] {
        qv::Bitmap label(68, 48, lime);
        label.setTransparentColor(lime);
        label.setTransparent(true);
        return label;
    }();
    return blank;
}

} // namespace

// Every needle starts with the same blank label; it is shared until drawn.
TPainNeedle::TPainNeedle(IPainOwner* owner) : TPainGraphic(owner), LabelBitmap(blankLabel()) {}

// Offset from the start point to the tip: Tip adds it and the placing methods subtract it. E.g. a
// table point at (100, 200) with DirRight gives the start point (42, 186).
QPoint TPainNeedle::TipOffsetOf(int direction) {
    switch (validDirection(direction)) {
    case DirRight:
        return {58, 14};
    case DirUp:
        return {24, -10};
    case DirDown:
        return {24, 38};
    default:
        return {-10, 14};
    }
}

// Rows are the old direction and columns the new one, both passed through validDirection; the
// diagonal is (0, 0), so an unchanged direction does not move the needle.
QPoint TPainNeedle::DirectionChangeOffset(int oldDirection, int newDirection) {
    static const QPoint table[4][4] = {
        {{0, 0}, {-68, 0}, {-36, 18}, {-36, -22}},
        {{68, 0}, {0, 0}, {36, 18}, {36, -22}},
        {{36, -22}, {-36, -22}, {0, 0}, {0, -48}},
        {{36, 22}, {-36, 22}, {0, 48}, {0, 0}},
    };
    return table[validDirection(oldDirection)][validDirection(newDirection)];
}

bool TPainNeedle::HitTest(int x, int y) {
    // Exclusive right and bottom edges on the normalised rectangle, so corners stored in any order
    // still hit.
    return ApplyHit(NormalizeRect(StartEndRect()).Contains(x, y));
}

int TPainNeedle::HandleAt(int x, int y) {
    // Unlike HitTest, edges count and the corners are not normalised; a needle never offers a
    // resize handle, only its body.
    return StartEndRect().ContainsInclusive(x, y) ? HandleBody : HandleNone;
}

void TPainNeedle::Paint(QPainter* target) {
    // A needle created with deferred drawing gets its label here; the label is placed 10 pixels up
    // and left of the start point.
    if (labelStale_)
        DrawLabel();
    PaintOnPageAndTarget(Owner, target, [&](QPainter& painter) {
        qv::Canvas(painter).draw(StartX - 10, StartY - 10, LabelBitmap);
    });
    DrawSelection(SelBox, false);
}

void TPainNeedle::SetStimuli(int stimuli) {
    // Redraws right away, or only marks the label stale while drawing is deferred.
    Stimuli = stimuli;
    LabelColor = labelColorOf(stimuli);
    DrawLabel();
}

void TPainNeedle::DrawLabel() {
    // The old bitmap stays in place until Paint finds the stale mark.
    if (deferLabel_) {
        labelStale_ = true;
        return;
    }
    labelStale_ = false;
    // Pointer triangles indexed by direction, left, right, up and down, each reaching from the
    // rounded body to the label's edge.
    static const std::array<QPoint, 3> shapes[4] = {
        {QPoint(12, 20), QPoint(0, 24), QPoint(12, 28)},
        {QPoint(55, 20), QPoint(68, 24), QPoint(55, 28)},
        {QPoint(30, 12), QPoint(34, 1), QPoint(38, 12)},
        {QPoint(30, 35), QPoint(34, 47), QPoint(38, 35)},
    };
    PointerShape = shapes[validDirection(Direction)];
    // Body and pointer joined into one region, so the shadow and the fill cover both without a
    // seam.
    const qv::Region shape = qv::Region::combine(
        qv::Region::fromRoundRect(12, 12, 56, 36, 4, 4),
        qv::Region::fromPolygon({PointerShape[0], PointerShape[1], PointerShape[2]},
                                qv::FillRule::Alternate),
        qv::RegionCombine::Or);
    qv::Region shadow = shape;
    // The shadow is the shape moved one pixel right and down and filled black first, so a dark
    // edge shows on those two sides.
    shadow.offset(1, 1);

    qv::Bitmap label(68, 48, lime);
    {
        qv::Canvas canvas(label);
        canvas.pen().style = qv::PenStyle::Clear;
        canvas.setBrush(qv::Brush{Qt::black, qv::BrushStyle::Solid});
        canvas.fillRegion(shadow);
        canvas.setBrush(qv::Brush{LabelColor, qv::BrushStyle::Solid});
        canvas.fillRegion(shape);

        // Text drawn without a background box, so it sits on the coloured fill.
        canvas.brush().style = qv::BrushStyle::Clear;
        qv::Font font;
        font.name = QStringLiteral("Arial");
        font.size = 8;
        font.bold = true;
        font.color = Qt::white;
        canvas.setFont(font);
        QRect name(12, 20, 44, 16);
        // A free needle shows a fixed marker; a table needle shows its meridian, a space and its
        // point number, e.g. point 7 of meridian M gives "M 7".
        canvas.drawText(name,
                        Libero ? QStringLiteral("*FRI*")
                               : Meridian + QLatin1Char(' ') + QString::number(Point),
                        qv::TextCenter | qv::TextSingleLine);

        font.size = 7;
        font.bold = false;
        canvas.setFont(font);
        QRect depth(14, 12, 38, 24);
        // Cun is kept in tenths: 15 prints as 1.5, with the current locale's decimal separator.
        canvas.drawText(depth, qv::Locale::current().floatToStr(Cun / 10.0),
                        qv::TextLeft | qv::TextSingleLine);
        static const char* const sides[] = {"", "hö", "vä", "bi"};
        // Place 1 to 3 picks a side text, right-aligned in the same box as the left-aligned depth;
        // any other value shows none and keeps the index in range.
        if (Place >= 1 && Place <= 3) {
            QRect side(14, 12, 38, 24);
            canvas.drawText(side, QString::fromUtf8(sides[Place]),
                            qv::TextRight | qv::TextSingleLine);
        }
    }
    label.setTransparentColor(lime);
    label.setTransparent(true);
    LabelBitmap = label;
}

bool TPainNeedle::PlaceAtPoint(const QString& meridian, int point) {
    const TAkuTable* table = tableOf(Owner);
    const APunkt* entry = table ? table->FindPoint(meridian, point) : nullptr;
    if (entry) {
        // Subtracting the tip offset makes Tip() equal the entry's position.
        const QPoint start = QPoint(entry->X, entry->Y) - TipOffsetOf(Direction);
        StartX = start.x();
        StartY = start.y();
    }
    // The end is reset even without an entry, always 48 by 28 from the start; then no label is
    // drawn and false is returned.
    EndX = StartX + 48;
    EndY = StartY + 28;
    if (!entry)
        return false;
    DrawLabel();
    UpdateHint();
    return true;
}

void TPainNeedle::SnapTo(int x, int y, bool keepPlace) {
    // A free needle skips the table and puts its tip exactly at (x, y).
    if (Libero) {
        const QPoint start = QPoint(x, y) - TipOffsetOf(Direction);
        StartX = start.x();
        StartY = start.y();
        EndX = StartX + 48;
        EndY = StartY + 28;
        DrawLabel();
        return;
    }
    const TAkuTable* table = tableOf(Owner);
    // Meridian and Point change only when a nearest point exists; with keepPlace the start point
    // stays where it is.
    if (const APunkt* nearest = table ? table->NearestPoint(Owner->ImageIndex(), x, y) : nullptr) {
        Meridian = nearest->Meridian;
        Point = nearest->Point;
    }
    if (!keepPlace)
        PlaceAtPoint(Meridian, Point);
}

QString TPainNeedle::DuplicateDropMessage() {
    return QStringLiteral("Det går inte att sätta två nålar i samma punkt \ni samma registrering. "
                          "Nålen flyttas tillbaka.");
}

bool TPainNeedle::Drop() {
    // Read before any move. The needle's own meridian and point go to the duplicate test, so
    // dropping back on its own point never counts as a duplicate.
    const QPoint tip = Tip();
    // A free needle stands on no table point, so it can never take another needle's place.
    if (!Libero && IsDuplicate(Owner, PainID, tip.x(), tip.y(), Meridian, Point)) {
        // Meridian and Point have not changed yet, so this returns the needle to the point it had
        // before the drag.
        PlaceAtPoint(Meridian, Point);
        return false;
    }
    SnapTo(tip.x(), tip.y(), false);
    return true;
}

std::vector<TPainNeedle*> TPainNeedle::NeedlesOf(IPainOwner* owner) {
    // Empty for a null owner; otherwise in GraphicList's stacking order.
    std::vector<TPainNeedle*> needles;
    if (!owner)
        return needles;
    // A deleted needle is gone for the user and holds no point.
    for (TPainGraphic* g : owner->GraphicList())
        if (auto* needle = dynamic_cast<TPainNeedle*>(g); needle && !needle->Deleted)
            needles.push_back(needle);
    return needles;
}

bool TPainNeedle::IsDuplicate(IPainOwner* owner, int painID, int x, int y, const QString& meridian,
                              int point) {
    const TAkuTable* table = tableOf(owner);
    const APunkt* nearest = table ? table->NearestPoint(owner->ImageIndex(), x, y) : nullptr;
    // No nearby table point, or the nearest one is (meridian, point) itself: never a duplicate.
    if (!nearest || (nearest->Meridian == meridian && nearest->Point == point))
        return false;
    for (const TPainNeedle* needle : NeedlesOf(owner))
        if (needle->PainID == painID && needle->Meridian == nearest->Meridian &&
            needle->Point == nearest->Point)
            return true;
    return false;
}

bool TPainNeedle::IsPointTaken(IPainOwner* owner, const QString& meridian, int point) {
    // Ignores registration, unlike IsDuplicate; a null owner gives false.
    for (const TPainNeedle* needle : NeedlesOf(owner))
        if (needle->Meridian == meridian && needle->Point == point)
            return true;
    return false;
}

TNeedlePoints TNeedlePoints::Of(IPainOwner* owner) {
    TNeedlePoints points;
    // Free needles are added too, under whatever meridian and point they hold.
    for (const TPainNeedle* needle : TPainNeedle::NeedlesOf(owner))
        points.Add(needle->PainID, needle->Meridian, needle->Point);
    return points;
}

std::unique_ptr<TPainNeedle> TPainNeedle::Create(IPainOwner* owner, const TNeedleData& data) {
    // Each call walks every object of the page once to build the snapshot.
    return Create(owner, data, TNeedlePoints::Of(owner));
}

std::unique_ptr<TPainNeedle> TPainNeedle::Create(IPainOwner* owner, const TNeedleData& data,
                                                 const TNeedlePoints& taken) {
    // One needle per point and registration. A needle that names its point is checked on that
    // point, not on the one nearest to its stored position (-1, -1 for table needles), and a
    // free needle stands on no point at all.
    if (!data.Libero) {
        bool isTaken = false;
        if (data.Meridian.isEmpty()) {
            const TAkuTable* table = tableOf(owner);
            const APunkt* nearest =
                table ? table->NearestPoint(owner->ImageIndex(), data.X, data.Y) : nullptr;
            // A nearest entry with an empty meridian and point -1 never counts as taken.
            isTaken = nearest && !(nearest->Meridian.isEmpty() && nearest->Point == -1) &&
                      taken.Contains(data.PainID, nearest->Meridian, nearest->Point);
        } else {
            isTaken = taken.Contains(data.PainID, data.Meridian, data.Point);
        }
        if (isTaken)
            return nullptr;
    }
    // From here SetStimuli, PlaceAtPoint and SnapTo only mark the label stale.
    auto needle = std::make_unique<TPainNeedle>(owner);
    // Drawn when first painted: a document holds many needles on pages not yet shown.
    needle->deferLabel_ = true;
    needle->PainID = data.PainID;
    needle->SetStartPoint(data.X, data.Y);
    // Sized like the label at first; each placing branch below resets the end to 48 by 28 from the
    // start.
    needle->SetEndPoint(data.X + 68, data.Y + 48);
    needle->Meridian = data.Meridian;
    needle->Point = data.Point;
    needle->FreqLo = data.FreqLo;
    needle->FreqHi = data.FreqHi;
    needle->Combine = data.Combine;
    needle->Deqi = data.Deqi;
    needle->Ampere = data.Ampere;
    needle->Cun = data.Cun;
    needle->Minutes = data.Minutes;
    needle->SetComment(data.Comment);
    needle->Direction = data.Direction;
    needle->Place = data.Place;
    needle->Libero = data.Libero;
    // Also sets LabelColor from the stimuli value.
    needle->SetStimuli(data.Stimuli);
    needle->BuildRegion();
    // A free needle is stored by its tip wherever it stands, also at or beyond the page's edge;
    // a table needle at (-1, -1) or naming its point stands on that point.
    if (data.Libero)
        needle->SnapTo(data.X, data.Y, false);
    else if (data.X <= 0 || data.Y <= 0 || !data.Meridian.isEmpty())
        needle->PlaceAtPoint(needle->Meridian, needle->Point);
    else
        needle->SnapTo(data.X, data.Y, false);
    // labelStale_ stays set, so the first Paint draws the label.
    needle->deferLabel_ = false;
    return needle;
}

bool TPainNeedle::IntersectsRect(const QRect& area) const {
    return BoxIntersects(StartEndRect(), area);
}
