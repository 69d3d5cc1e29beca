#pragma once
// Scales: the value range and mapping of one axis, and the graduation lines it draws in every
// graph object that uses it. A linked scale covers a child graph's part of its parent's axis.
#include "growthchart/engine/chart/GCusScal.h"
#include "growthchart/engine/core/GExClass.h"
#include "growthchart/engine/chart/GExVisu.h"

#include <QPointer>

class TGCustomDrawer;
class TGExGenericScaleObject;

// A graph as its scales see it: a visual object whose data area takes the scale's range, told
// of the scale's changes.
class IGExScaleClient {
public:
    virtual ~IGExScaleClient() = default;
    virtual TGExGenericVisualObject* ClientVisual() = 0;
    virtual void ScaleChanged(TGExGenericScaleObject* scale, int how) = 0;
};
class TGExLinkedScaleObject;

// Generates and draws the graduation lines of one scale.
class TGExCustomScales {
public:
    explicit TGExCustomScales(TGExGenericScaleObject* scale) : scale_(scale) {}

    void BuildLines();
    // Draws in the data area of a graph (drawer offset at its origin) through its converter.
    void DrawLines(TGCustomDrawer& drawer, const TGExUnitConv& conv, const TGPanel& area);
    TScaleLine* AddLine(TGPointValue value);
    TScaleLine* LineExist(TGPointValue value) const;
    const TLineList& Lines() const { return lines_; }
    int CurrentLevel() const { return level_; }

    // The main step an automatic scale uses over a range; throws "Auto scaling error".
    static TGPointValue AutoStep(TGPointValue range);

private:
    TGExGenericScaleObject* scale_;
    TLineList lines_;
    int level_ = 0;
    int maxInteger_ = 0;
    int maxDecimals_ = 0;
};

class TGExGenericScaleObject : public TGExGenericObject {
    Q_OBJECT
public:
    enum TRefType { rtLinear, rtLogarithmic };
    Q_ENUM(TRefType)
    enum TRefDirection { rdVert, rdHoriz };
    Q_ENUM(TRefDirection)
    enum TMainGraduation { mgNone, mgAuto, mgFixed };
    Q_ENUM(TMainGraduation)
    enum TSubGraduation { sgNone, sgOneTenth, sgOneFifth, sgOneFourth, sgHalf };
    Q_ENUM(TSubGraduation)
    // How a client hears of a change.
    enum TScaleChange { scChanged, scDestroying, scRecreateLinked };

    Q_INVOKABLE explicit TGExGenericScaleObject(QObject* owner = nullptr);
    ~TGExGenericScaleObject() override;

    bool CanBeParent(QObject* parent) const override;

    TGraphFont* Font() const { return font_; }
    void setFont(TGraphFont* font);
    TRefType ScaleType() const { return type_; }
    void setScaleType(TRefType t);
    TGPointValue LogValueOffset() const { return offset_; }
    void setLogValueOffset(TGPointValue v);
    TGPointValue Max() const { return max_; }
    TGPointValue Min() const { return min_; }
    void setMax(TGPointValue v) { SetMax(v); }
    void setMin(TGPointValue v) { SetMin(v); }
    TRefDirection Orientation() const { return orientation_; }
    void setOrientation(TRefDirection o) { SetOrientation(o); }
    TMainGraduation FirstGraduation() const { return first_; }
    void setFirstGraduation(TMainGraduation g);
    TSubGraduation SecondGraduation() const { return second_; }
    void setSecondGraduation(TSubGraduation g);
    TSubGraduation ThirdGraduation() const { return third_; }
    void setThirdGraduation(TSubGraduation g);
    TGPointValue FirstGraduationValue() const { return GetFirstGraduationValue(); }
    void setFirstGraduationValue(TGPointValue v) { SetFirstGraduationValue(v); }
    TGPointValue storedFirstGraduationValue() const {
        return first_ == mgFixed ? firstValue_ : defaultStep;
    }
    static constexpr TGPointValue defaultStep = 0.5L;

    virtual void SetMax(TGPointValue v);
    virtual void SetMin(TGPointValue v);
    virtual void SetOrientation(TRefDirection o);
    virtual void SetFirstGraduationValue(TGPointValue v);
    // The main step: computed from the range for mgAuto, 0 for mgNone.
    virtual TGPointValue GetFirstGraduationValue() const;
    virtual void UpdateClients(QObject* client = nullptr);
    virtual void DrawLines(TGCustomDrawer& drawer, const TGExUnitConv& conv, const TGPanel& area);
    virtual void BuildLines();
    virtual void FontChanged();
    virtual void AddClient(QObject* client);
    virtual void RemoveClient(QObject* client);
    virtual void SetupConverter(TGExUnitConv& conv, const TGPanel& area) const;
    void SetupConverter(TGExUnitConv& conv, const TGPanel& area, int orientation) const;
    virtual void Invalidate();

    // Property changes stop reaching the clients until the matching resume.
    void suspendUpdates() { ++suspend_; }
    void resumeUpdates();

    TGExCustomScales& LineGenerator() { return lines_; }
    const TLineList& Lines() const { return lines_.Lines(); }
    QList<QObject*> clients() const;

    void Loaded() override;

    QStringList eventNames() const override;
    TOnDrawLineEvent OnDrawLine;
    TOnDrawLegendEvent OnDrawLegend;
    TCustomizeLinesEvent OnCustomizeLines;
    TAddLinesEvent OnAddLines;

protected:
    bool assignEvent(const QString& event, const std::any& handler) override;
    void checkLogRange(TGPointValue min, TGPointValue max, TGPointValue offset) const;
    // Tells every client graph that this scale goes and forgets them. Each concrete scale calls
    // it first in its destructor, while the whole object still exists.
    void ReleaseClients();
    // Copies without the checks: the values come from a scale that passed them.
    void copyRange(TGPointValue min, TGPointValue max);

    TRefType type_ = rtLinear;
    TGPointValue offset_ = 0;
    TGPointValue max_ = 1;
    TGPointValue min_ = 0;
    TRefDirection orientation_ = rdVert;
    TMainGraduation first_ = mgAuto;
    TSubGraduation second_ = sgHalf;
    TSubGraduation third_ = sgHalf;
    TGPointValue firstValue_ = defaultStep;

private:
    TGraphFont* font_;
    TGExCustomScales lines_{this};
    bool stale_ = true;
    int suspend_ = 0;
    QList<QPointer<QObject>> clients_;
};

class TGExScaleObject : public TGExGenericScaleObject {
    Q_OBJECT
    Q_PROPERTY(TGraphFont* Font READ Font WRITE setFont)
    Q_PROPERTY(TRefType ScaleType READ ScaleType WRITE setScaleType)
    Q_PROPERTY(TGPointValue LogValueOffset READ LogValueOffset WRITE setLogValueOffset)
    Q_PROPERTY(TGPointValue Max READ Max WRITE setMax)
    Q_PROPERTY(TGPointValue Min READ Min WRITE setMin)
    Q_PROPERTY(TRefDirection Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(TMainGraduation FirstGraduation READ FirstGraduation WRITE setFirstGraduation)
    Q_PROPERTY(TSubGraduation SecondGraduation READ SecondGraduation WRITE setSecondGraduation)
    Q_PROPERTY(TSubGraduation ThirdGraduation READ ThirdGraduation WRITE setThirdGraduation)
    // Streams carry the step only for a fixed step: other modes read as the default.
    Q_PROPERTY(TGPointValue FirstGraduationValue READ storedFirstGraduationValue WRITE
                   setFirstGraduationValue)
public:
    Q_INVOKABLE explicit TGExScaleObject(QObject* owner = nullptr)
        : TGExGenericScaleObject(owner) {}
    ~TGExScaleObject() override { ReleaseClients(); }
};

// Follows a source scale for exactly one child graph, over the part of the source's range that
// the child covers, so that the child's lines meet its parent's.
class TGExLinkedScaleObject : public TGExScaleObject {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGExLinkedScaleObject(QObject* owner = nullptr);
    ~TGExLinkedScaleObject() override;

    TGExGenericScaleObject* Source() const { return source_; }
    void setSource(TGExGenericScaleObject* source);
    IGExScaleClient* Graph() const;

    // Takes the source's settings and the range under the graph's edges.
    void Follow();

    void AddClient(QObject* client) override;
    void RemoveClient(QObject* client) override;

private:
    QPointer<TGExGenericScaleObject> source_;
    QPointer<QObject> graph_;
};
