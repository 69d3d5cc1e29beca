/*
 * Declares three reference curve classes on a common base. The base owns the SD list, the label
 * drawing and three container hooks. Each subclass decides where GetContainer finds its container
 * and which hooks its eventNames exposes. A file reference keeps a shared cached file and a
 * placeholder container. A calculated reference keeps its range, its four formulas and its own
 * container. Property writes reach the setters, which either redraw or reload.
 */
#pragma once
// Reference curves of the component layer: SD lines with texts taken from a references file by
// name, from four formulas, or from a container the application fills.
#include "growthchart/engine/chart/GCusRefs.h"
#include "growthchart/engine/refs/GExCalcRef.h"
#include "growthchart/engine/refs/GExRefsFile.h"
#include "growthchart/engine/chart/GExSdInfo.h"

using TBeforeUpdateContainerEvent =
    std::function<void(QObject* sender, TCustomReferenceContainer* container, bool& doDefault)>;
using TUpdateContainerEvent =
    std::function<void(QObject* sender, TCustomReferenceContainer* container)>;

// Base class that draws the SD lines and texts of the container its subclasses supply, and runs
// the container hooks around a reload.
class TGExCustomReference : public TGBasicCustomReference {
    Q_OBJECT
    Q_PROPERTY(TColor ShadowColor READ ShadowColor WRITE setShadowColor)
    Q_PROPERTY(Qt::BrushStyle ShadowStyle READ ShadowStyle WRITE setShadowStyle)
    Q_PROPERTY(TGBasicCustomReference::TRefDrawingOptions Options READ Options WRITE setOptions)
    Q_PROPERTY(TSdInfos* SDList READ SDList WRITE setSDList)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_PROPERTY(bool Logarithmic READ Logarithmic WRITE setLogarithmic)
    Q_PROPERTY(TGPointValue RangeMin READ RangeMin WRITE setRangeMin)
    Q_PROPERTY(TGPointValue RangeMax READ RangeMax WRITE setRangeMax)
    Q_PROPERTY(int ZOrder READ ZOrder WRITE setZOrder STORED false)

public:
    explicit TGExCustomReference(QObject* owner = nullptr);

    TColor ShadowColor() const { return shadowColor_; }
    void setShadowColor(TColor color);
    Qt::BrushStyle ShadowStyle() const { return shadowStyle_; }
    void setShadowStyle(Qt::BrushStyle style);
    TRefDrawingOptions Options() const { return options_; }
    void setOptions(TRefDrawingOptions options);
    TSdInfos* SDList() const { return sdList_; }
    void setSDList(TSdInfos* list);

    // Property writes go through the virtual SetRefName, so overrides apply.
    void setRefName(const QString& name) { SetRefName(name); }

    virtual void SetRefName(const QString& name);
    virtual void UpdateContainer();
    virtual void SDListChanged();
    void DrawLines(TGCustomDrawer& drawer) override;

    // Raises: the lines come from SDList.
    void SetSDArray(const TGPointValue* orders, int count) override;
    // Reloads the container under the name, running the hooks in order.
    void SetReferenceName(const QString& name) override;

    QStringList eventNames() const override;
    // Set through assignEvent only when the concrete class lists the event.
    TBeforeUpdateContainerEvent OnBeforeUpdateContainer;
    // Called by the default UpdateContainer with the container found.
    TUpdateContainerEvent OnUpdateContainer;
    // Runs after the update even when the default step was skipped.
    TUpdateContainerEvent OnAfterUpdateContainer;

protected:
    bool assignEvent(const QString& event, const std::any& handler) override;
    // The container named RefName in set, looked up by name and class id as the file lists it.
    TMedicalReferenceContainer* lookupByName(TCustomReferencesContainer* set);
    void drawLabel(TGCustomDrawer& drawer, const TSdInfo& info, const QVector<TGPoint>& line);

private:
    // Made in the constructor and never replaced; setSDList copies into it.
    TSdInfos* sdList_;
};

// A reference whose container the application creates in the reference's set and fills in
// OnUpdateContainer.
class TGExUserReference : public TGExCustomReference {
    Q_OBJECT
    Q_PROPERTY(QString RefName READ RefName WRITE setRefName)
    Q_PROPERTY(QString RefDesc READ RefDesc WRITE setRefDesc)
public:
    Q_INVOKABLE explicit TGExUserReference(QObject* owner = nullptr);

    QString RefDesc() const { return refDesc_; }
    void setRefDesc(const QString& text) { refDesc_ = text; }
    // The set in which the application's container is looked up by name.
    TCustomReferencesContainer* ContainerSet() { return GetContainerSetClass(); }

    TMedicalReferenceContainer* GetContainer() override;
    QStringList eventNames() const override;

private:
    QString refDesc_;
};

// A record of a references file, by name.
class TGExFileReference : public TGExCustomReference {
    Q_OBJECT
    Q_PROPERTY(QString RefName READ RefName WRITE setRefName)
    Q_PROPERTY(QString ReferenceFile READ ReferenceFile WRITE setReferenceFile)
public:
    Q_INVOKABLE explicit TGExFileReference(QObject* owner = nullptr);
    ~TGExFileReference() override;

    QString ReferenceFile() const { return fileName_; }
    void setReferenceFile(const QString& fileName);

    TCustomReferencesContainer* GetContainerSetClass() override;
    TMedicalReferenceContainer* GetContainer() override;
    QStringList eventNames() const override;

private:
    // Null while no file is set; it comes from GetCachedRefsFile.
    std::shared_ptr<TCachedRefsFileContainer> cached_;
    QString fileName_;
    // Used while no file or no name is set.
    std::unique_ptr<TSdReferenceContainer> empty_;
};

// A reference sampled from four polynomials in the age.
class TGExCalculatedReference : public TGExCustomReference {
    Q_OBJECT
    Q_PROPERTY(TGPointValue MinCA READ MinCA WRITE setMinCA)
    Q_PROPERTY(TGPointValue MaxCA READ MaxCA WRITE setMaxCA)
    Q_PROPERTY(TGPointValue StepCA READ StepCA WRITE setStepCA)
    Q_PROPERTY(QString P50M READ P50M WRITE setP50M)
    Q_PROPERTY(QString SDM READ SDM WRITE setSDM)
    Q_PROPERTY(QString P50F READ P50F WRITE setP50F)
    Q_PROPERTY(QString SDF READ SDF WRITE setSDF)
public:
    // Stands as the reference name so that it is never empty; sampling, not lookup, fills the
    // container.
    static inline const QString kNoRefName = QStringLiteral("No ref name needed");

    Q_INVOKABLE explicit TGExCalculatedReference(QObject* owner = nullptr);

    TGPointValue MinCA() const { return range_[0]; }
    TGPointValue MaxCA() const { return range_[1]; }
    TGPointValue StepCA() const { return range_[2]; }
    void setMinCA(TGPointValue v) { setRange(0, v); }
    void setMaxCA(TGPointValue v) { setRange(1, v); }
    void setStepCA(TGPointValue v) { setRange(2, v); }
    QString P50M() const { return formulas_[0]; }
    QString SDM() const { return formulas_[1]; }
    QString P50F() const { return formulas_[2]; }
    QString SDF() const { return formulas_[3]; }
    void setP50M(const QString& f) { setFormula(0, f); }
    void setSDM(const QString& f) { setFormula(1, f); }
    void setP50F(const QString& f) { setFormula(2, f); }
    void setSDF(const QString& f) { setFormula(3, f); }

    TGExCalculatedReferenceContainer* CalculatedContainer();
    TMedicalReferenceContainer* GetContainer() override;
    void ClearContainer() override;
    void UpdateContainer() override;
    void setLogarithmic(bool on) override;
    QStringList eventNames() const override;

private:
    void setRange(int index, TGPointValue v);
    void setFormula(int index, const QString& formula);
    // The seven properties changed: sample again.
    void recalculate();

    // Age range of the sampling: minimum, maximum, step.
    TGPointValue range_[3] = {0, 0, 0};
    // Order P50M, SDM, P50F, SDF; Calculate takes them in this order.
    QString formulas_[4];
    std::unique_ptr<TGExCalculatedReferenceContainer> container_;
};
