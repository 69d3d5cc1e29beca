#pragma once
// Graph objects: a data area with an X and a Y scale, reference curves and data curves drawn in
// layers; a top graph draws its child graphs layer by layer together with itself.
#include "growthchart/engine/chart/GCusScal.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/chart/GExScal.h"
#include "growthchart/engine/chart/GExVisu.h"

#include <QPointer>
#include <QRegion>
#include <optional>

class TGExCustomCurve;
class TGExVisitData;

// What a reference curve offers the graph that owns it.
class IGExGraphReference {
public:
    virtual ~IGExGraphReference() = default;
    virtual bool ReferenceVisible() const = 0;
    virtual void DrawShadow(TGCustomDrawer& drawer) = 0;
    virtual void DrawLines(TGCustomDrawer& drawer) = 0;
    // The points are rebuilt at the next draw.
    virtual void MarkForRebuild() = 0;
};

// The visit nearest to a point and the index of its curve.
struct TGExNearestVisit {
    TGExVisitData* Visit = nullptr;
    int CurveIndex = -1;
    TGExCustomCurve* Curve = nullptr;
};

class TGExGenericGraphObject : public TGExVisualObject,
                               public IGExScaleClient,
                               public IGExCurveGraph {
    Q_OBJECT
public:
    enum TGraphDrawingKind {
        dkFillBackground = 0x01,
        dkShadowReferences = 0x02,
        dkXScale = 0x04,
        dkYScale = 0x08,
        dkLineReferences = 0x10,
        dkCurves = 0x20,
        dkChildren = 0x40,
        dkSelection = 0x80
    };
    Q_DECLARE_FLAGS(TGraphDrawingKinds, TGraphDrawingKind)
    Q_FLAG(TGraphDrawingKinds)
    using TGExGraphDrawEvent =
        std::function<void(TGExGenericGraphObject* sender, TGExManager* manager,
                           TGraphDrawingKind kind, bool afterItems)>;
    // What MarkForRebuild rebuilds.
    enum { rbReferences = 1, rbCurves = 2 };

    Q_INVOKABLE explicit TGExGenericGraphObject(QObject* owner = nullptr);
    ~TGExGenericGraphObject() override;

    TGraphDrawingKinds ParentClippedParts() const { return clippedParts_; }
    void setParentClippedParts(TGraphDrawingKinds parts);
    TGExGenericScaleObject* ScalingX() const { return scaleX_; }
    TGExGenericScaleObject* ScalingY() const { return scaleY_; }
    void setScalingX(TGExGenericScaleObject* scale) { setScaling(0, scale); }
    void setScalingY(TGExGenericScaleObject* scale) { setScaling(1, scale); }
    bool ScalingXVisible() const { return visibleX_; }
    bool ScalingYVisible() const { return visibleY_; }
    void setScalingXVisible(bool on);
    void setScalingYVisible(bool on);
    bool ScalingXUseParent() const { return useParent_[0]; }
    bool ScalingYUseParent() const { return useParent_[1]; }
    void setScalingXUseParent(bool on) { setUseParent(0, on); }
    void setScalingYUseParent(bool on) { setUseParent(1, on); }
    TGExGenericScaleObject* storedScalingX() const { return useParent_[0] ? nullptr : ScalingX(); }
    TGExGenericScaleObject* storedScalingY() const { return useParent_[1] ? nullptr : ScalingY(); }

    const TGExUnitConv& ConvX() const override { return convX_; }
    const TGExUnitConv& ConvY() const override { return convY_; }
    // The point (x, y) in this graph's scale values, in millimetres of another object's inner
    // area (nullptr: of the page).
    TGPoint ValuesTo(const TGExGenericVisualObject* other, TGPointValue x, TGPointValue y) const;
    QList<TGExCustomCurve*> Curves() const;
    QList<IGExGraphReference*> References() const;

    virtual bool IsTopGraph() const;
    void Draw(TGCustomDrawer& drawer) override;
    void DrawChildren(TGCustomDrawer& drawer) override;
    virtual void DrawShadowReferences(TGCustomDrawer& drawer);
    virtual void DrawXScale(TGCustomDrawer& drawer);
    virtual void DrawYScale(TGCustomDrawer& drawer);
    virtual void DrawLineReferences(TGCustomDrawer& drawer);
    virtual void DrawCurves(TGCustomDrawer& drawer);
    // The items of one layer between OnDrawEx (kind, false) and OnDrawEx (kind, true).
    virtual void DrawKind(TGCustomDrawer& drawer, TGraphDrawingKind kind);

    // Called by a scale: it changed, goes away, or asks for the linked scales anew.
    void ScaleChanged(TGExGenericScaleObject* scale, int how) override;
    TGExGenericVisualObject* ClientVisual() override { return this; }
    void InvalidateGraph() override { Invalidate(); }
    void MarkForRebuild(int what);
    // The visit within 1 mm of (x, y) (millimetres of this data area), searched in the curves
    // and then in the child objects.
    std::optional<TGExNearestVisit> NearestVisit(TGPointValue x, TGPointValue y) const;

    void Loaded() override;

    QStringList eventNames() const override;
    TGExGraphDrawEvent OnDrawEx;

protected:
    bool assignEvent(const QString& event, const std::any& handler) override;
    void UpdateArea() override;

private:
    void setScaling(int axis, TGExGenericScaleObject* scale);
    void attachScale(int axis, TGExGenericScaleObject* scale);
    void setUseParent(int axis, bool on);
    void applyUseParent(int axis);
    void setupConverters();
    QList<TGExGenericGraphObject*> childGraphs() const;
    bool cutApplies(const TGExGenericGraphObject* child, TGraphDrawingKind kind) const;
    // One layer of this graph: clipped to its area less the child graphs the layer avoids.
    void drawPass(TGCustomDrawer& drawer, TGraphDrawingKind kind);
    void drawChildPass(TGCustomDrawer& drawer, TGraphDrawingKind kind);
    void drawNonGraphChildren(TGCustomDrawer& drawer);
    std::optional<TGExNearestVisit> nearestInCurves(TGPointValue x, TGPointValue y) const;

    TGraphDrawingKinds clippedParts_{dkShadowReferences | dkLineReferences | dkCurves};
    QPointer<TGExGenericScaleObject> scaleX_, scaleY_;
    bool visibleX_ = true, visibleY_ = true;
    bool useParent_[2] = {false, false};
    QPointer<TGExLinkedScaleObject> linked_[2];
    TGExUnitConv convX_, convY_;
    bool destroying_ = false;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TGExGenericGraphObject::TGraphDrawingKinds)
using TGraphDrawingKind = TGExGenericGraphObject::TGraphDrawingKind;
using TGExGraphDrawEvent = TGExGenericGraphObject::TGExGraphDrawEvent;

class TGExGraphObject : public TGExGenericGraphObject {
    Q_OBJECT
    Q_PROPERTY(
        TGraphDrawingKinds ParentClippedParts READ ParentClippedParts WRITE setParentClippedParts)
    // A linked scale is made anew from the UseParent flags, so streams name only own scales.
    Q_PROPERTY(TGExGenericScaleObject* ScalingX READ storedScalingX WRITE setScalingX)
    Q_PROPERTY(TGExGenericScaleObject* ScalingY READ storedScalingY WRITE setScalingY)
    Q_PROPERTY(bool ScalingXVisible READ ScalingXVisible WRITE setScalingXVisible)
    Q_PROPERTY(bool ScalingYVisible READ ScalingYVisible WRITE setScalingYVisible)
    Q_PROPERTY(bool ScalingXUseParent READ ScalingXUseParent WRITE setScalingXUseParent)
    Q_PROPERTY(bool ScalingYUseParent READ ScalingYUseParent WRITE setScalingYUseParent)
public:
    Q_INVOKABLE explicit TGExGraphObject(QObject* owner = nullptr)
        : TGExGenericGraphObject(owner) {}
};
