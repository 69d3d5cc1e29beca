/*
 * Implements the graph: a visual area with an X and a Y scale, whose children are curves,
 * references and nested child graphs. Each scale fills a unit converter for the graph's panel.
 * Scale and area changes refresh the converters and mark curves and references for rebuild. A
 * child graph can use its parent's axis through a linked scale that it creates and deletes itself,
 * and that scale follows the parent's. Only the top graph draws: for each pass in a fixed order,
 * it draws itself and then each direct child graph, cutting child areas out of its clip as
 * cutApplies decides. NearestVisit searches this graph's curves first, then its child graphs.
 */
#include "growthchart/engine/chart/GExGraph.h"

#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExScal.h"

#include <QPainter>

TGExGenericGraphObject::TGExGenericGraphObject(QObject* owner) : TGExVisualObject(owner) {
    for (int i = 4; i < 8; ++i)
        SetMM(i, 5);
}

// destroying_ is set first, so scale notifications that arrive during teardown skip Invalidate.
// The linked scales this graph created are deleted, and then its client registrations with the X
// and Y scales are removed.
TGExGenericGraphObject::~TGExGenericGraphObject() {
    destroying_ = true;
    for (QPointer<TGExLinkedScaleObject>& linked : linked_)
        delete linked.data();
    if (scaleX_)
        scaleX_->RemoveClient(this);
    if (scaleY_)
        scaleY_->RemoveClient(this);
}

// The clipped parts change how the parent cuts this graph out of its own passes, so the parent
// repaints.
void TGExGenericGraphObject::setParentClippedParts(TGraphDrawingKinds parts) {
    if (parts == clippedParts_)
        return;
    clippedParts_ = parts;
    if (TGExGenericVisualObject* up = ParentVisual())
        up->Invalidate();
}

void TGExGenericGraphObject::setScalingXVisible(bool on) {
    if (on == visibleX_)
        return;
    visibleX_ = on;
    Invalidate();
}

void TGExGenericGraphObject::setScalingYVisible(bool on) {
    if (on == visibleY_)
        return;
    visibleY_ = on;
    Invalidate();
}

// Converts values to this graph's positions, then maps them into the other object's coordinates.
TGPoint TGExGenericGraphObject::ValuesTo(const TGExGenericVisualObject* other, TGPointValue x,
                                         TGPointValue y) const {
    return MapTo(other, {convX_.ValueToPos(x), convY_.ValueToPos(y)});
}

// Curves, references and child graphs are the direct children of the matching type, in child
// order. That order sets the drawing order and decides which curve NearestVisit tries first.
QList<TGExCustomCurve*> TGExGenericGraphObject::Curves() const {
    QList<TGExCustomCurve*> list;
    for (QObject* child : children())
        if (auto* curve = qobject_cast<TGExCustomCurve*>(child))
            list.append(curve);
    return list;
}

QList<IGExGraphReference*> TGExGenericGraphObject::References() const {
    QList<IGExGraphReference*> list;
    for (QObject* child : children())
        if (auto* reference = dynamic_cast<IGExGraphReference*>(child))
            list.append(reference);
    return list;
}

QList<TGExGenericGraphObject*> TGExGenericGraphObject::childGraphs() const {
    QList<TGExGenericGraphObject*> list;
    for (QObject* child : children())
        if (auto* graph = qobject_cast<TGExGenericGraphObject*>(child))
            list.append(graph);
    return list;
}

bool TGExGenericGraphObject::IsTopGraph() const {
    return !qobject_cast<TGExGenericGraphObject*>(parent());
}

void TGExGenericGraphObject::setScaling(int axis, TGExGenericScaleObject* scale) {
    // A graph on its parent's scale keeps the linked one.
    if (useParent_[axis])
        return;
    attachScale(axis, scale);
}

// Leaves the old scale before joining the new one. If AddClient throws, the old scale is put back
// and registered again before the exception goes on, so the slot does not keep a scale it is not a
// client of.
void TGExGenericGraphObject::attachScale(int axis, TGExGenericScaleObject* scale) {
    QPointer<TGExGenericScaleObject>& slot = axis == 0 ? scaleX_ : scaleY_;
    if (slot == scale)
        return;
    TGExGenericScaleObject* old = slot;
    if (old)
        old->RemoveClient(this);
    slot = scale;
    if (scale) {
        try {
            scale->AddClient(this);
        } catch (...) {
            slot = old;
            if (old)
                old->AddClient(this);
            throw;
        }
    }
    // Converters are refreshed before the rebuild marks, since curves rebuild from them at the
    // next draw.
    setupConverters();
    MarkForRebuild(rbReferences | rbCurves);
    // Children on this axis of ours follow the new scale.
    if (!isLoading())
        for (TGExGenericGraphObject* child : childGraphs())
            if (child->useParent_[axis])
                child->applyUseParent(axis);
    Invalidate();
}

// During loading the parent may not be set yet, so both the check and the linking wait for Loaded.
void TGExGenericGraphObject::setUseParent(int axis, bool on) {
    if (on == useParent_[axis])
        return;
    if (on && !isLoading() && !qobject_cast<TGExGenericGraphObject*>(parent()))
        throw EExtentedGraphObject("Owner of " + Name() + " is not a TGExGenericGraphObject");
    useParent_[axis] = on;
    if (!isLoading())
        applyUseParent(axis);
}

// Turning the option off detaches and deletes the linked scale. Turning it on creates the scale
// once, owned by the manager, points it at the parent's scale on this axis and attaches it.
// Without a graph parent, nothing happens.
void TGExGenericGraphObject::applyUseParent(int axis) {
    QPointer<TGExLinkedScaleObject>& linked = linked_[axis];
    if (!useParent_[axis]) {
        if (linked) {
            // The slot is cleared and the scale detached before deletion, so nothing here still
            // refers to the scale when it is deleted.
            TGExLinkedScaleObject* l = linked;
            linked = nullptr;
            attachScale(axis, nullptr);
            delete l;
        }
        return;
    }
    auto* owner = qobject_cast<TGExGenericGraphObject*>(parent());
    if (!owner)
        return;
    if (!linked) {
        linked = new TGExLinkedScaleObject(Manager());
        linked->setObjectName(Name() + (axis == 0 ? "_XLinkedScale" : "_YLinkedScale"));
    }
    linked->setSource(axis == 0 ? owner->scaleX_ : owner->scaleY_);
    attachScale(axis, linked);
    linked->Follow();
}

// An axis without a scale keeps its previous converter.
void TGExGenericGraphObject::setupConverters() {
    if (scaleX_)
        scaleX_->SetupConverter(convX_, Panel(), 0);
    if (scaleY_)
        scaleY_->SetupConverter(convY_, Panel(), 1);
}

// After the area moves, the converters, this graph's linked scales and its children's linked
// scales are all updated. The children's linked scales follow this graph's axes, which is why they
// are included.
void TGExGenericGraphObject::UpdateArea() {
    TGExVisualObject::UpdateArea();
    setupConverters();
    // Linked scales cover the part of the parent's axis under this area.
    for (const QPointer<TGExLinkedScaleObject>& linked : linked_)
        if (linked)
            linked->Follow();
    for (TGExGenericGraphObject* child : childGraphs())
        for (const QPointer<TGExLinkedScaleObject>& linked : child->linked_)
            if (linked)
                linked->Follow();
    MarkForRebuild(rbReferences | rbCurves);
}

// A scale that is being destroyed is dropped from every slot that holds it, with no converter
// refresh. Other notifications refresh the converters and mark a rebuild; scRecreateLinked first
// links both axes again.
void TGExGenericGraphObject::ScaleChanged(TGExGenericScaleObject* scale, int how) {
    if (how == TGExGenericScaleObject::scDestroying) {
        if (scaleX_ == scale)
            scaleX_ = nullptr;
        if (scaleY_ == scale)
            scaleY_ = nullptr;
        for (QPointer<TGExLinkedScaleObject>& linked : linked_)
            if (linked == scale)
                linked = nullptr;
        if (!destroying_)
            Invalidate();
        return;
    }
    if (how == TGExGenericScaleObject::scRecreateLinked)
        for (int axis = 0; axis < 2; ++axis)
            applyUseParent(axis);
    setupConverters();
    MarkForRebuild(rbReferences | rbCurves);
    if (!isLoading() && !destroying_)
        Invalidate();
}

// Does nothing while either scale is missing or while loading. Loaded marks again once loading
// ends.
void TGExGenericGraphObject::MarkForRebuild(int what) {
    if (!scaleX_ || !scaleY_ || isLoading())
        return;
    if (what & rbReferences)
        for (IGExGraphReference* reference : References())
            reference->MarkForRebuild();
    if (what & rbCurves)
        for (TGExCustomCurve* curve : Curves())
            curve->MarkForRebuild();
}

// Linked scales are set up only now that parents exist; the converters and rebuild marks follow
// them.
void TGExGenericGraphObject::Loaded() {
    TGExVisualObject::Loaded();
    for (int axis = 0; axis < 2; ++axis)
        if (useParent_[axis])
            applyUseParent(axis);
    setupConverters();
    MarkForRebuild(rbReferences | rbCurves);
}

// Decides whether a child's region is cut out of this graph's clip for a pass. In a scale pass
// where the child shows its own scale on an axis it takes from the parent, the child's
// clippedParts decide. In any other scale pass the child is always cut out. All remaining passes
// follow clippedParts.
bool TGExGenericGraphObject::cutApplies(const TGExGenericGraphObject* child,
                                        TGraphDrawingKind kind) const {
    if (!child->Visible())
        return false;
    if (kind == dkXScale && child->visibleX_ && child->useParent_[0])
        return child->clippedParts_.testFlag(dkXScale);
    if (kind == dkYScale && child->visibleY_ && child->useParent_[1])
        return child->clippedParts_.testFlag(dkYScale);
    if (kind == dkXScale || kind == dkYScale)
        return true;
    return child->clippedParts_.testFlag(kind);
}

void TGExGenericGraphObject::drawPass(TGCustomDrawer& drawer, TGraphDrawingKind kind) {
    // A shared axis is drawn once, by the parent, across its children.
    if ((kind == dkXScale && useParent_[0]) || (kind == dkYScale && useParent_[1]))
        return;
    // The clip is intersected with the painter's current one and restored afterwards, even when
    // drawing throws.
    QRegion clip(Region());
    for (TGExGenericGraphObject* child : childGraphs())
        if (cutApplies(child, kind))
            clip -= QRegion(child->Region());
    QPainter& painter = drawer.Canvas();
    painter.save();
    painter.setClipRegion(clip, Qt::IntersectClip);
    // The offset is set and the drawer reset before drawing, so earlier passes leave no state
    // behind.
    drawer.PixConv()->SetOffset(DrawOffset());
    drawer.Reset();
    try {
        DrawKind(drawer, kind);
    } catch (...) {
        painter.restore();
        throw;
    }
    painter.restore();
}

// Runs one pass over the direct child graphs, wrapping each in BeginDraw and EndDraw. The
// background and line-reference passes fire the child's draw events first, as Draw does for the
// top graph. The children pass draws without the clipping of drawPass and then draws the child's
// non-graph children. Selection is drawn only on screen.
void TGExGenericGraphObject::drawChildPass(TGCustomDrawer& drawer, TGraphDrawingKind kind) {
    for (TGExGenericGraphObject* child : childGraphs()) {
        if (!child->Visible() || !child->BeginDraw(drawer))
            continue;
        try {
            switch (kind) {
            case dkFillBackground:
                child->FireDraw(deBeforeFillBkGnd);
                child->drawPass(drawer, kind);
                break;
            case dkLineReferences:
                child->FireDraw(deBeforeDraw);
                child->drawPass(drawer, kind);
                break;
            case dkChildren:
                child->DrawKind(drawer, kind);
                child->FireDraw(deAfterDraw);
                child->drawNonGraphChildren(drawer);
                break;
            case dkSelection:
                if (child->Selected() && drawer.RenderMode() == rmScreen)
                    child->DrawSelection(drawer.Canvas());
                break;
            default:
                child->drawPass(drawer, kind);
            }
        } catch (...) {
            child->EndDraw(drawer);
            throw;
        }
        child->EndDraw(drawer);
    }
}

void TGExGenericGraphObject::drawNonGraphChildren(TGCustomDrawer& drawer) {
    for (TGExGenericVisualObject* child : visualChildren())
        if (child->Visible() && !qobject_cast<TGExGenericGraphObject*>(child))
            child->Draw(drawer);
}

void TGExGenericGraphObject::DrawChildren(TGCustomDrawer& drawer) {
    drawNonGraphChildren(drawer);
}

// Within each pass this graph is drawn before its children. All backgrounds, shadows and scales
// are finished before any lines or curves begin, and the border, non-graph children and selection
// come last.
void TGExGenericGraphObject::Draw(TGCustomDrawer& drawer) {
    // Child graphs are drawn by their top graph, layer by layer.
    if (!IsTopGraph() || !BeginDraw(drawer))
        return;
    try {
        FireDraw(deBeforeFillBkGnd);
        for (TGraphDrawingKind kind : {dkFillBackground, dkShadowReferences, dkXScale, dkYScale}) {
            drawPass(drawer, kind);
            drawChildPass(drawer, kind);
        }
        FireDraw(deBeforeDraw);
        for (TGraphDrawingKind kind : {dkLineReferences, dkCurves, dkChildren, dkSelection}) {
            drawPass(drawer, kind);
            drawChildPass(drawer, kind);
        }
        FireDraw(deAfterDraw);
        drawer.PixConv()->SetOffset(DrawOffset());
        if (BorderSize() > 0)
            DrawBorder(drawer);
        DrawChildren(drawer);
        if (Selected() && drawer.RenderMode() == rmScreen)
            DrawSelection(drawer.Canvas());
    } catch (...) {
        EndDraw(drawer);
        throw;
    }
    EndDraw(drawer);
}

// OnDrawEx is called before and after each pass, with the last argument telling which. Kinds with
// no case here, such as children and selection, only fire the event.
void TGExGenericGraphObject::DrawKind(TGCustomDrawer& drawer, TGraphDrawingKind kind) {
    if (OnDrawEx)
        OnDrawEx(this, Manager(), kind, false);
    drawer.PixConv()->SetOffset(DrawOffset());
    switch (kind) {
    case dkFillBackground:
        FillBackground(drawer);
        break;
    case dkShadowReferences:
        DrawShadowReferences(drawer);
        break;
    case dkXScale:
        DrawXScale(drawer);
        break;
    case dkYScale:
        DrawYScale(drawer);
        break;
    case dkLineReferences:
        DrawLineReferences(drawer);
        break;
    case dkCurves:
        DrawCurves(drawer);
        break;
    default:
        break;
    }
    if (OnDrawEx)
        OnDrawEx(this, Manager(), kind, true);
}

void TGExGenericGraphObject::DrawShadowReferences(TGCustomDrawer& drawer) {
    for (IGExGraphReference* reference : References())
        if (reference->ReferenceVisible())
            reference->DrawShadow(drawer);
}

void TGExGenericGraphObject::DrawXScale(TGCustomDrawer& drawer) {
    if (visibleX_ && scaleX_)
        scaleX_->DrawLines(drawer, convX_, Panel());
}

void TGExGenericGraphObject::DrawYScale(TGCustomDrawer& drawer) {
    if (visibleY_ && scaleY_)
        scaleY_->DrawLines(drawer, convY_, Panel());
}

void TGExGenericGraphObject::DrawLineReferences(TGCustomDrawer& drawer) {
    for (IGExGraphReference* reference : References())
        if (reference->ReferenceVisible())
            reference->DrawLines(drawer);
}

// Needs both scales. Each visible curve rebuilds if it is marked, then draws.
void TGExGenericGraphObject::DrawCurves(TGCustomDrawer& drawer) {
    if (!scaleX_ || !scaleY_)
        return;
    for (TGExCustomCurve* curve : Curves())
        if (curve->Visible()) {
            curve->BuildPoints();
            curve->Draw(drawer);
        }
}

std::optional<TGExNearestVisit> TGExGenericGraphObject::nearestInCurves(TGPointValue x,
                                                                        TGPointValue y) const {
    if (!scaleX_ || !scaleY_)
        return std::nullopt;
    const QList<TGExCustomCurve*> curves = Curves();
    for (int i = 0; i < curves.size(); ++i) {
        TGExCustomCurve* curve = curves[i];
        TGExData* data = curve->EffectiveData();
        if (curve->FieldNameY().isEmpty() || !data)
            continue;
        // An empty X field means age, read from the visit field named CA.
        const QString nameX = curve->FieldNameX().isEmpty() ? "CA" : curve->FieldNameX();
        TGExVisitData* best = nullptr;
        TGPointValue bestDistance = 0;
        for (int v = 0; v < data->Visits().Count(); ++v) {
            TGExVisitData* visit = data->Visits().Item(v);
            const TGExCustomField* fx = visit->Field(nameX);
            const TGExCustomField* fy = visit->Field(curve->FieldNameY());
            if (!fx || !fy || fx->IsNull() || fy->IsNull())
                continue;
            const TGPointValue dx = convX_.ValueToPos(fx->AsFloat()) - x;
            const TGPointValue dy = convY_.ValueToPos(fy->AsFloat()) - y;
            const TGPointValue d = dx * dx + dy * dy;
            if (d <= 1 && (!best || d < bestDistance)) {
                bestDistance = d;
                best = visit;
            }
        }
        if (best)
            return TGExNearestVisit{best, i, curve};
    }
    return std::nullopt;
}

// Child graphs are searched only when no curve of this graph is hit, with the point shifted by the
// child's panel origin.
std::optional<TGExNearestVisit> TGExGenericGraphObject::NearestVisit(TGPointValue x,
                                                                     TGPointValue y) const {
    if (auto found = nearestInCurves(x, y))
        return found;
    for (TGExGenericGraphObject* child : childGraphs())
        if (auto found = child->NearestVisit(x - child->Panel().Left, y - child->Panel().Top))
            return found;
    return std::nullopt;
}

// Adds OnDrawEx to the inherited event names so assignEvent can attach a handler to it by name.
QStringList TGExGenericGraphObject::eventNames() const {
    return TGExVisualObject::eventNames() + QStringList{"OnDrawEx"};
}

bool TGExGenericGraphObject::assignEvent(const QString& event, const std::any& handler) {
    if (event == "OnDrawEx")
        return assignIf(OnDrawEx, handler);
    return TGExVisualObject::assignEvent(event, handler);
}
