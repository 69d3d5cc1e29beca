#pragma once
// Reference curves, basic layer: SD lines of a growth reference built from a reference
// container for both groups, clipped to the owner graph's data area and drawn for the patient's
// group as lines and as a band between the outermost lines.
#include "growthchart/engine/core/GExClass.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/refs/GExRefsFile.h"

#include <QVector>
#include <memory>
#include <vector>

class TGExUnitConv;

class TGBasicCustomReference : public TGExGenericObject, public IGExGraphReference {
    Q_OBJECT
public:
    // Drawing options: the band, the lines, the labels.
    enum TRefDrawingOption { rdShadow = 1, rdCurves = 2, rdText = 4 };
    Q_DECLARE_FLAGS(TRefDrawingOptions, TRefDrawingOption)
    Q_FLAG(TRefDrawingOptions)
    // Clip sides: top (Y above the maximum), left, bottom, right.
    enum { csTop = 1, csLeft = 2, csBottom = 4, csRight = 8, csAll = 15 };

    explicit TGBasicCustomReference(QObject* owner = nullptr);
    ~TGBasicCustomReference() override;

    // Only a graph object (or none) may own a reference.
    bool CanBeParent(QObject* parent) const override;
    TGExGenericGraphObject* Graph() const;

    // The set of references this reference takes its container from.
    virtual TCustomReferencesContainer* GetContainerSetClass();
    // The container named RefName, or null when there is none.
    virtual TMedicalReferenceContainer* GetContainer();
    virtual void ClearPoints();
    virtual void FreePointList();
    virtual void BuildPoints();
    virtual void ClipX();
    virtual void ClipY();
    virtual void ToDrawingUnits();
    virtual void ClearContainer();
    virtual void SetReferenceName(const QString& name);
    // The owner's converter of axis 0 (X) or 1 (Y); null without an owner.
    virtual const TGExUnitConv* GetUnitConv(int axis) const;
    virtual void Changed();
    virtual void SetSDArray(const TGPointValue* orders, int count);
    void DrawShadow(TGCustomDrawer& drawer) override;

    bool ReferenceVisible() const override { return visible_; }
    void MarkForRebuild() override { dirty_ = true; }
    bool IsDirty() const { return dirty_; }

    // Mean and SD at age x of the current container; empty without one.
    TGPointValue MeanAt(int group, TGPointValue x);
    TGPointValue SdAt(int group, TGPointValue x);
    // The points of SD line `line` for the patient's group (drawing units once built), or null
    // when the container has no rows. Rebuilds first when needed.
    const QVector<TGPoint>* PointList(int line);
    // The points of one group, as built.
    const QVector<TGPoint>& Points(int group, int line) const;
    // 0 boys, 1 girls: the patient's "IsMale" decides, girls without data.
    int Group() const;

    int SDCount() const { return int(orders_.size()); }
    const std::vector<TGPointValue>& SDOrders() const { return orders_; }
    QString RefName() const { return refName_; }
    bool Logarithmic() const { return !notLogarithmic_; }
    virtual void setLogarithmic(bool on);
    TGPointValue RangeMin() const { return rangeMin_; }
    TGPointValue RangeMax() const { return rangeMax_; }
    void setRangeMin(TGPointValue v);
    void setRangeMax(TGPointValue v);
    bool Visible() const { return visible_; }
    void setVisible(bool on);
    int ClipSides() const { return clipSides_; }
    void setClipSides(int sides);
    // The position among the owner's references.
    int ZOrder() const;
    void setZOrder(int z);

    void Loaded() override;

protected:
    bool event(QEvent* e) override;
    // Rebuilds when dirty and the owner has both converters; false when it cannot.
    bool ensurePoints();
    // Drawing never raises: a reference that cannot be read is reported and draws nothing.
    bool ensurePointsForDrawing();
    void setOrders(const TGPointValue* orders, int count);
    // The X range the lines are clipped to: the owner's, narrowed by RangeMin/RangeMax.
    void clipRange(int axis, TGPointValue& lo, TGPointValue& hi) const;
    void redrawOwner();
    // The loaded container named RefName in the set, when it is still there.
    TMedicalReferenceContainer* currentIn(TCustomReferencesContainer* set) const;

    TMedicalReferenceContainer* current_ = nullptr;
    // The file could not be read and that was shown; asked again only after a reload.
    bool unreadable_ = false;
    QString refName_;
    TColor shadowColor_ = clYellow;
    Qt::BrushStyle shadowStyle_ = Qt::SolidPattern;
    TRefDrawingOptions options_{rdCurves | rdText};

private:
    std::vector<TGPointValue> orders_;
    std::vector<QVector<TGPoint>> points_[kGroupCount];
    int clipSides_ = csAll;
    std::unique_ptr<TCustomReferencesContainer> set_;
    TGPointValue rangeMin_ = 0, rangeMax_ = 0;
    bool notLogarithmic_ = true;
    bool visible_ = true;
    bool dirty_ = true;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TGBasicCustomReference::TRefDrawingOptions)
