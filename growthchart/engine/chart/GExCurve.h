/*
 * Declares the data curve and the small interface it needs from the graph that owns it. The
 * curve's settings are Qt properties, and each setter marks a rebuild and repaints. BuildPoints
 * caches the placed points in points_ until the next mark. The OnDrawPoint event receives each
 * point together with flags drawn from the visit and the patient, so the application can style
 * that point.
 */
#pragma once
// Data curves: one visit field plotted against age or another field, with point symbols,
// bone-age markers and point texts that the application decides per point.
#include "growthchart/engine/chart/GExCurvePoints.h"
#include "growthchart/engine/core/GExClass.h"
#include "growthchart/engine/patient/GExCustDat.h"

#include <QDate>
#include <QPointer>
#include <QVector>

class TGCustomDrawer;
class TGExData;
class TGExUnitConv;
class TGExVisitData;

// The graph a curve lies in, as the curve sees it: its axes' conversions and a repaint.
class IGExCurveGraph {
public:
    virtual ~IGExCurveGraph() = default;
    virtual const TGExUnitConv& ConvX() const = 0;
    virtual const TGExUnitConv& ConvY() const = 0;
    virtual void InvalidateGraph() = 0;
};

using TOnDrawPointEvent = std::function<void(bool isPoint, bool isBA, bool isGHStart, bool isGHStop,
                                             bool isPuberty, TCurvePoint& point)>;

class TGExCustomCurve : public TGExGenericObject {
    Q_OBJECT
public:
    // These values equal TGCurveJoin's, so a type can be cast straight to a join.
    enum TGCurveType { gctStandard, gctStepByX, gctStepByY };
    Q_ENUM(TGCurveType)

private:
    // A null Data falls back to the manager's data. FieldName is an unstored alias for FieldNameY.
    Q_PROPERTY(TGExCustomData* Data READ Data WRITE setData)
    Q_PROPERTY(QString FieldNameX READ FieldNameX WRITE setFieldNameX)
    Q_PROPERTY(QString FieldNameY READ FieldNameY WRITE setFieldNameY)
    Q_PROPERTY(QString FieldName READ FieldNameY WRITE setFieldNameY STORED false)
    Q_PROPERTY(TColor Color READ Color WRITE setColor)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(Qt::PenStyle PenStyle READ PenStyle WRITE setPenStyle)
    Q_PROPERTY(TGCurveType CurveType READ CurveType WRITE setCurveType)
    Q_PROPERTY(bool ShowBA READ ShowBA WRITE setShowBA)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)

public:
    // Throws if an owner is given that is not an IGExCurveGraph.
    Q_INVOKABLE explicit TGExCustomCurve(QObject* owner = nullptr);
    ~TGExCustomCurve() override;

    bool CanBeParent(QObject* parent) const override;

    TGExCustomData* Data() const { return data_; }
    void setData(TGExCustomData* data);
    QString FieldNameX() const { return fieldX_; }
    void setFieldNameX(const QString& name);
    QString FieldNameY() const { return fieldY_; }
    void setFieldNameY(const QString& name);
    TColor Color() const { return color_; }
    void setColor(TColor c);
    int Width() const { return width_; }
    void setWidth(int w);
    Qt::PenStyle PenStyle() const { return penStyle_; }
    void setPenStyle(Qt::PenStyle s);
    TGCurveType CurveType() const { return type_; }
    void setCurveType(TGCurveType t);
    bool ShowBA() const { return showBA_; }
    void setShowBA(bool on);
    bool Visible() const { return visible_; }
    void setVisible(bool on);

    IGExCurveGraph* Graph() const;
    // The curve's own data, else the manager's.
    TGExData* EffectiveData() const;

    void MarkForRebuild();
    // This notification path only marks the points; unlike the listener installed by listen, it
    // does not repaint the graph.
    void DoDataChanged(TGExCustomData*) override { MarkForRebuild(); }
    // Builds the points from the visits when marked, clipped and in millimetres.
    void BuildPoints();
    // Positions in millimetres from the last BuildPoints; the list is empty when that call found
    // nothing to plot.
    const QVector<TCurvePoint>& Points() const { return points_; }
    void Draw(TGCustomDrawer& drawer);

    QStringList eventNames() const override;
    // Called once for each built point, before clipping. The handler receives whether the visit
    // lies after the treatment start or stop dates in the patient record, and whether puberty has
    // been reached.
    TOnDrawPointEvent OnDrawPoint;

protected:
    bool assignEvent(const QString& event, const std::any& handler) override;

private:
    void changed();
    void listen();

    // A guarded pointer that becomes null when its data object is deleted, after which
    // EffectiveData falls back to the manager's data.
    QPointer<TGExCustomData> data_;
    // The object that listen registered with, kept so the listener can be removed when the data
    // changes or the curve is deleted.
    QPointer<TGExData> listenedTo_;
    QString fieldX_, fieldY_;
    TColor color_ = clBlue;
    // Width in tenths of a millimetre, passed on through TGCurvePen.
    int width_ = 2;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    TGCurveType type_ = gctStandard;
    bool showBA_ = false;
    bool visible_ = true;
    // Starts true, so the first BuildPoints builds the points.
    bool rebuild_ = true;
    QVector<TCurvePoint> points_;
};
