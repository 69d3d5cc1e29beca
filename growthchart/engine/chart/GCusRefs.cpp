/*
 * Reference curves are kept in points_: for each group, one point list per SD order, indexed like
 * orders_. ensurePoints rebuilds every list in a fixed order. BuildPoints takes the points from
 * the rows of the current container, ClipX and ClipY clip them to the owner graph's data area, and
 * ToDrawingUnits turns them into millimetres. dirty_ marks when a rebuild is needed. A new owner,
 * a new name, a new set of orders, range or clip sides all set it, and most setters then repaint
 * the owner. current_ holds the container in use, and it stays only while it still matches RefName
 * and is still in the owned set. Drawing goes through ensurePointsForDrawing, so a reference that
 * fails to build is shown as a warning.
 */
#include "growthchart/engine/chart/GCusRefs.h"

#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/draw/GExClip.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GExMan.h"

#include <QEvent>
#include <algorithm>

TGBasicCustomReference::TGBasicCustomReference(QObject* owner) : TGExGenericObject(owner) {
    // A null owner is allowed; any other owner that is not a graph object throws.
    if (owner && !qobject_cast<TGExGenericGraphObject*>(owner))
        throw EExtentedGraphObject("Owner is not TGExGenericGraphObject");
}

TGBasicCustomReference::~TGBasicCustomReference() = default;

bool TGBasicCustomReference::CanBeParent(QObject* parent) const {
    if (parent && !qobject_cast<TGExGenericGraphObject*>(parent))
        throw EExtentedGraphObject("Owner is not TGExGenericGraphObject");
    return true;
}

TGExGenericGraphObject* TGBasicCustomReference::Graph() const {
    // Null when the parent is not a graph object.
    return qobject_cast<TGExGenericGraphObject*>(parent());
}

bool TGBasicCustomReference::event(QEvent* e) {
    // A new owner means a new data area.
    if (e->type() == QEvent::ParentChange)
        dirty_ = true;
    return TGExGenericObject::event(e);
}

TCustomReferencesContainer* TGBasicCustomReference::GetContainerSetClass() {
    // The set is created on the first request, and this object owns it.
    if (!set_)
        set_ = std::make_unique<TCustomReferencesContainer>();
    return set_.get();
}

TMedicalReferenceContainer*
TGBasicCustomReference::currentIn(TCustomReferencesContainer* set) const {
    // A match on RefName ignores case. current_ is returned only while it is still one of the
    // set's containers; nothing here loads a container.
    if (!current_ || !set || current_->Name.compare(refName_, Qt::CaseInsensitive) != 0)
        return nullptr;
    for (int i = 0; i < set->Count(); ++i)
        if (set->Container(i) == current_)
            return current_;
    return nullptr;
}

TMedicalReferenceContainer* TGBasicCustomReference::GetContainer() {
    // Reads the owned set directly, so before the first GetContainerSetClass the set is null and
    // the result is null.
    current_ = currentIn(set_.get());
    return current_;
}

void TGBasicCustomReference::ClearPoints() {
    // ClearPoints empties the lists but keeps one list per order; FreePointList removes the lists
    // themselves.
    for (auto& lists : points_)
        for (QVector<TGPoint>& list : lists)
            list.clear();
}

void TGBasicCustomReference::FreePointList() {
    for (auto& lists : points_)
        lists.clear();
}

void TGBasicCustomReference::setOrders(const TGPointValue* orders, int count) {
    // A negative count is taken as zero.
    orders_.assign(orders, orders + std::max(count, 0));
    FreePointList();
    // Each group gets one empty list per SD order, in the same order as orders_.
    for (auto& lists : points_)
        lists.resize(orders_.size());
    dirty_ = true;
}

void TGBasicCustomReference::SetSDArray(const TGPointValue* orders, int count) {
    setOrders(orders, count);
}

void TGBasicCustomReference::BuildPoints() {
    const TMedicalReferenceContainer* c = GetContainer();
    if (!c)
        return;
    for (int row = 0; row < c->Count(); ++row) {
        // Each row gives one X value and, for each order and group, a Y value. Empty or non-finite
        // Y values are skipped, so a line may have fewer points than there are rows: with orders
        // {-2, 0, 2} and 10 rows, each group has 3 lists of at most 10 points.
        const std::uint8_t* values = c->Row(row);
        const TGPointValue x = c->RowX(row);
        for (std::size_t j = 0; j < orders_.size(); ++j)
            for (int g = 0; g < kGroupCount; ++g) {
                const TGPointValue y = c->ValueOfSds(g, values, orders_[j]);
                if (!refvalue::isEmptyValue(y) && std::isfinite(y))
                    points_[g][j].append({x, y});
            }
    }
}

const TGExUnitConv* TGBasicCustomReference::GetUnitConv(int axis) const {
    const TGExGenericGraphObject* graph = Graph();
    if (!graph)
        return nullptr;
    return axis == 0 ? &graph->ConvX() : &graph->ConvY();
}

void TGBasicCustomReference::clipRange(int axis, TGPointValue& lo, TGPointValue& hi) const {
    const TGExUnitConv* conv = GetUnitConv(axis);
    // min and max make the range come out right even when the axis runs from high to low values;
    // clipRange needs an owner, since the converter is used without a check.
    lo = std::min(conv->VMin(), conv->VMax());
    hi = std::max(conv->VMin(), conv->VMax());
    // Only X is narrowed, and only when RangeMin and RangeMax are not both 0: an axis from 0 to 18
    // with a range of 2 to 20 clips to 2 to 18.
    if (axis == 0 && !(rangeMin_ == 0 && rangeMax_ == 0)) {
        lo = std::max(lo, rangeMin_);
        hi = std::min(hi, rangeMax_);
    }
}

namespace {
void clipLists(std::vector<QVector<TGPoint>>& lists, int axis, TGPointValue lo, TGPointValue hi,
               bool useLo, bool useHi) {
    for (QVector<TGPoint>& list : lists) {
        // First the points from gexclip::crossing are added where the line crosses an active
        // border; then every point beyond an active border is removed, so the line stops at the
        // border instead of at the last point inside it.
        QVector<TGPoint> clipped = gexclip::insertCrossings(
            list, axis, lo, hi, useLo, useHi, 0,
            [axis](const TGPoint& a, const TGPoint& b, TGPointValue border, bool) {
                return gexclip::crossing(a, b, axis, border);
            });
        clipped.erase(std::remove_if(clipped.begin(), clipped.end(),
                                     [&](const TGPoint& p) {
                                         const TGPointValue v = gexclip::along(p, axis);
                                         return (useLo && v < lo) || (useHi && v > hi);
                                     }),
                      clipped.end());
        list = clipped;
    }
}
} // namespace

void TGBasicCustomReference::ClipX() {
    TGPointValue lo, hi;
    clipRange(0, lo, hi);
    // X uses the left and right sides, Y the bottom and top sides, as chosen by ClipSides.
    for (auto& lists : points_)
        clipLists(lists, 0, lo, hi, clipSides_ & csLeft, clipSides_ & csRight);
}

void TGBasicCustomReference::ClipY() {
    TGPointValue lo, hi;
    clipRange(1, lo, hi);
    for (auto& lists : points_)
        clipLists(lists, 1, lo, hi, clipSides_ & csBottom, clipSides_ & csTop);
}

void TGBasicCustomReference::ToDrawingUnits() {
    const TGExUnitConv* cx = GetUnitConv(0);
    const TGExUnitConv* cy = GetUnitConv(1);
    for (auto& lists : points_)
        for (QVector<TGPoint>& list : lists)
            for (TGPoint& p : list)
                p = {cx->ValueToPos(p.X), cy->ValueToPos(p.Y)};
}

bool TGBasicCustomReference::ensurePoints() {
    if (!dirty_)
        return true;
    const TGExGenericGraphObject* graph = Graph();
    // Without an owner or either scaling, the reference stays dirty and is built on a later call.
    if (!graph || !graph->ScalingX() || !graph->ScalingY())
        return false;
    // Clipping compares values with the axis range, so it must come after building and before the
    // points are turned into millimetres.
    ClearPoints();
    BuildPoints();
    ClipX();
    ClipY();
    ToDrawingUnits();
    dirty_ = false;
    return true;
}

bool TGBasicCustomReference::ensurePointsForDrawing() {
    try {
        return ensurePoints();
    } catch (const Exception& e) {
        ClearPoints();
        dirty_ = false;
        TGExMessages::warning("Reference Error", e.message());
        return false;
    }
}

void TGBasicCustomReference::ClearContainer() {
    current_ = nullptr;
    unreadable_ = false;
}

void TGBasicCustomReference::SetReferenceName(const QString& name) {
    // Nothing changes when both the current container and the stored name already match the new
    // name, ignoring case.
    if (current_ && current_->Name.compare(name, Qt::CaseInsensitive) == 0 &&
        refName_.compare(name, Qt::CaseInsensitive) == 0)
        return;
    ClearContainer();
    refName_ = name;
    dirty_ = true;
}

void TGBasicCustomReference::redrawOwner() {
    if (auto* graph = Graph())
        graph->Invalidate();
}

void TGBasicCustomReference::Changed() {
    // While loading, changes are ignored, and Loaded calls Changed once loading is done.
    if (isLoading())
        return;
    // A current container whose name no longer matches RefName is dropped.
    if (!refName_.isEmpty() &&
        (!current_ || current_->Name.compare(refName_, Qt::CaseInsensitive) != 0))
        SetReferenceName(refName_);
    dirty_ = true;
    redrawOwner();
}

void TGBasicCustomReference::Loaded() {
    TGExGenericObject::Loaded();
    // A stored page still loads when its reference cannot be read; drawing shows nothing.
    try {
        Changed();
    } catch (const Exception& e) {
        TGExMessages::warning("Reference Error", e.message());
    }
}

TGPointValue TGBasicCustomReference::MeanAt(int group, TGPointValue x) {
    const TMedicalReferenceContainer* c = GetContainer();
    return c ? c->MeanAt(group, x) : refvalue::empty();
}

TGPointValue TGBasicCustomReference::SdAt(int group, TGPointValue x) {
    const TMedicalReferenceContainer* c = GetContainer();
    return c ? c->SdAt(group, x) : refvalue::empty();
}

// No manager or no data gives group 1.
int TGBasicCustomReference::Group() const {
    TGExManager* manager = Manager();
    const auto* data = manager ? qobject_cast<const TGExData*>(manager->Data()) : nullptr;
    return data && data->Patient().IsMale() ? 0 : 1;
}

const QVector<TGPoint>* TGBasicCustomReference::PointList(int line) {
    const TMedicalReferenceContainer* c = GetContainer();
    // A line outside the SD orders, or a container that is missing or empty, gives null. If the
    // rebuild cannot run, the lists are returned as they were last built.
    if (!c || c->Count() == 0 || line < 0 || line >= SDCount())
        return nullptr;
    ensurePoints();
    return &points_[Group()][std::size_t(line)];
}

const QVector<TGPoint>& TGBasicCustomReference::Points(int group, int line) const {
    // group must be below kGroupCount; a line out of range makes at() throw.
    return points_[group].at(std::size_t(line));
}

void TGBasicCustomReference::setLogarithmic(bool on) {
    if (on == Logarithmic())
        return;
    // The flag is stored negated, so a new reference is not logarithmic. Turning it on also marks
    // the current container as logarithmic; turning it off leaves the container's mark as it is.
    notLogarithmic_ = !on;
    if (on && current_)
        current_->Logarithmic = true;
    Changed();
}

void TGBasicCustomReference::setRangeMin(TGPointValue v) {
    if (v == rangeMin_)
        return;
    rangeMin_ = v;
    dirty_ = true;
    redrawOwner();
}

void TGBasicCustomReference::setRangeMax(TGPointValue v) {
    if (v == rangeMax_)
        return;
    rangeMax_ = v;
    dirty_ = true;
    redrawOwner();
}

void TGBasicCustomReference::setVisible(bool on) {
    if (on == visible_)
        return;
    visible_ = on;
    redrawOwner();
}

void TGBasicCustomReference::setClipSides(int sides) {
    // Bits outside the four sides are dropped before the comparison.
    if ((sides & csAll) == clipSides_)
        return;
    clipSides_ = sides & csAll;
    dirty_ = true;
    redrawOwner();
}

int TGBasicCustomReference::ZOrder() const {
    const TGExGenericGraphObject* graph = Graph();
    // The index in the owner's reference list, or 0 without an owner.
    return graph ? int(graph->References().indexOf(const_cast<IGExGraphReference*>(
                       static_cast<const IGExGraphReference*>(this))))
                 : 0;
}

void TGBasicCustomReference::setZOrder(int z) {
    TGExGenericGraphObject* graph = Graph();
    if (!graph)
        return;
    // z is counted among the other references and clamped to 0 up to their count. With others A, B
    // and C, a z of 1 places this reference before B, and 3 places it after C.
    QList<QObject*> others;
    for (IGExGraphReference* reference : graph->References())
        if (auto* object = dynamic_cast<QObject*>(reference); object && object != this)
            others.append(object);
    z = std::clamp(z, 0, int(others.size()));
    if (z == ZOrder())
        return;
    moveChildBefore(graph, this, z < others.size() ? others[z] : nullptr);
    graph->Invalidate();
}

void TGBasicCustomReference::DrawShadow(TGCustomDrawer& drawer) {
    // The band is drawn only with rdShadow set, at least one SD line, and points that could be
    // built.
    if (!options_.testFlag(rdShadow) || SDCount() < 1 || !ensurePointsForDrawing())
        return;
    const int g = Group();
    // The band lies between the first and the last SD order in orders_.
    const QVector<TGPoint>& first = points_[g].front();
    const QVector<TGPoint>& last = points_[g].back();
    if (first.isEmpty() || last.isEmpty())
        return;
    QVector<TGPoint> polygon;
    polygon.reserve(first.size() + last.size() + 3);
    polygon += first;
    // The corners close the band where one line ends before the other.
    const TGPoint& firstEnd = first.last();
    const TGPoint& lastEnd = last.last();
    // If the first line ends at (18, 100) and the last line ends at (16, 80), the corner (18, 80)
    // is added, so the edge runs down and then across to where the last line ends.
    if (firstEnd.X == lastEnd.X)
        polygon.append(lastEnd);
    else
        polygon.append(
            {std::max(firstEnd.X, lastEnd.X), firstEnd.X < lastEnd.X ? firstEnd.Y : lastEnd.Y});
    for (auto it = last.crbegin(); it != last.crend(); ++it)
        polygon.append(*it);
    const TGPoint& firstStart = first.first();
    const TGPoint& lastStart = last.first();
    // At the start the corner takes the smaller X and the Y of the line that starts later.
    if (firstStart.X == lastStart.X)
        polygon.append(firstStart);
    else
        polygon.append({std::min(firstStart.X, lastStart.X),
                        firstStart.X > lastStart.X ? firstStart.Y : lastStart.Y});
    // Repeating the first point closes the polygon.
    polygon.append(firstStart);
    drawer.FillPolygon(polygon, int(polygon.size()), shadowStyle_, shadowColor_);
}
