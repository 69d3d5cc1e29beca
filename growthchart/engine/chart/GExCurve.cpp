#include "growthchart/engine/chart/GExCurve.h"

#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/draw/GExClip.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GCusScal.h"
#include "growthchart/engine/chart/GExMan.h"
#include "platform/Locale.h"

#include <algorithm>

namespace {
constexpr TGPointValue tiny = 1e-18L;

// A clip point on the border, Y (or X) interpolated between its neighbours.
TCurvePoint clipPoint(const TCurvePoint& a, const TCurvePoint& b, int axis, TGPointValue border,
                      int side) {
    const TGPoint at = gexclip::crossing(a, b, axis, border);
    TCurvePoint c;
    c.X = at.X;
    c.Y = at.Y;
    c.IsClip = true;
    c.ClipSide = side;
    return c;
}

QVector<TCurvePoint> insertClipPoints(const QVector<TCurvePoint>& points, int axis, TGPointValue lo,
                                      TGPointValue hi) {
    const int loSide = axis == 0 ? TCurvePoint::csLeft : TCurvePoint::csBottom;
    const int hiSide = axis == 0 ? TCurvePoint::csRight : TCurvePoint::csTop;
    return gexclip::insertCrossings(
        points, axis, lo, hi, true, true, tiny,
        [&](const TCurvePoint& a, const TCurvePoint& b, TGPointValue border, bool high) {
            return clipPoint(a, b, axis, border, high ? hiSide : loSide);
        });
}

bool outside(TGPointValue v, TGPointValue lo, TGPointValue hi) {
    return v < lo - tiny || v > hi + tiny;
}

QString boneAgeMethod(int code) {
    switch (code) {
    case 0:
        return "G&P";
    case 1:
        return "TW2";
    case 2:
        return "RUS";
    default:
        return {};
    }
}

// A treatment date as the patient record holds it; a text that is no date counts as none,
// so that one bad date does not keep the chart from drawing.
std::optional<QDate> patientDate(const TGExPatientData& patient, const char* field) {
    const QString text = patient.Text(field).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return qv::Locale::current().tryStrToDate(text);
}
} // namespace

TCurvePoint::TCurvePoint() : Font(TGraphFont::DefaultFont()) {}

TGExCustomCurve::TGExCustomCurve(QObject* owner) : TGExGenericObject(owner) {
    if (owner && !dynamic_cast<IGExCurveGraph*>(owner))
        throw EExtentedGraphObject("Owner is not TGExGenericGraphObject");
}

TGExCustomCurve::~TGExCustomCurve() {
    if (listenedTo_)
        listenedTo_->RemoveListener(this);
}

bool TGExCustomCurve::CanBeParent(QObject* parent) const {
    if (!dynamic_cast<IGExCurveGraph*>(parent))
        throw EExtentedGraphObject("Owner is not TGExGenericGraphObject");
    return true;
}

IGExCurveGraph* TGExCustomCurve::Graph() const {
    return dynamic_cast<IGExCurveGraph*>(parent());
}

TGExData* TGExCustomCurve::EffectiveData() const {
    if (data_)
        return qobject_cast<TGExData*>(data_.data());
    TGExManager* manager = Manager();
    return manager ? qobject_cast<TGExData*>(manager->Data()) : nullptr;
}

void TGExCustomCurve::listen() {
    TGExData* data = EffectiveData();
    if (data == listenedTo_)
        return;
    if (listenedTo_)
        listenedTo_->RemoveListener(this);
    listenedTo_ = data;
    if (data)
        data->AddListener(this, [this](TGExCustomData*) {
            MarkForRebuild();
            if (IGExCurveGraph* graph = Graph())
                graph->InvalidateGraph();
        });
}

void TGExCustomCurve::changed() {
    MarkForRebuild();
    if (IGExCurveGraph* graph = Graph())
        graph->InvalidateGraph();
}

void TGExCustomCurve::setData(TGExCustomData* data) {
    if (data == data_)
        return;
    data_ = data;
    listen();
    changed();
}

void TGExCustomCurve::setFieldNameX(const QString& name) {
    if (name == fieldX_)
        return;
    fieldX_ = name;
    changed();
}

void TGExCustomCurve::setFieldNameY(const QString& name) {
    if (name == fieldY_)
        return;
    fieldY_ = name;
    changed();
}

void TGExCustomCurve::setColor(TColor c) {
    if (c == color_)
        return;
    color_ = c;
    changed();
}

void TGExCustomCurve::setWidth(int w) {
    if (w == width_)
        return;
    width_ = w;
    changed();
}

void TGExCustomCurve::setPenStyle(Qt::PenStyle s) {
    if (s == penStyle_)
        return;
    penStyle_ = s;
    changed();
}

void TGExCustomCurve::setCurveType(TGCurveType t) {
    if (t == type_)
        return;
    type_ = t;
    changed();
}

void TGExCustomCurve::setShowBA(bool on) {
    if (on == showBA_)
        return;
    showBA_ = on;
    changed();
}

void TGExCustomCurve::setVisible(bool on) {
    if (on == visible_)
        return;
    visible_ = on;
    changed();
}

void TGExCustomCurve::MarkForRebuild() {
    rebuild_ = true;
}

void TGExCustomCurve::BuildPoints() {
    listen();
    if (!rebuild_)
        return;
    rebuild_ = false;
    points_.clear();
    IGExCurveGraph* graph = Graph();
    TGExData* data = EffectiveData();
    if (!graph || !data)
        return;
    const TGExFieldDefs* defs = data->VisitUserFields();
    const int iy = defs->IndexOf(fieldY_);
    const int ix = fieldX_.isEmpty() ? -1 : defs->IndexOf(fieldX_);
    if (iy < 0 || (!fieldX_.isEmpty() && ix < 0))
        return;

    const TGExPatientData& patient = data->Patient();
    const std::optional<QDate> ghStart = patientDate(patient, "GHDoseStart");
    const std::optional<QDate> ghStop = patientDate(patient, "GHDoseStop");
    bool puberty = false;
    QVector<TCurvePoint> points;
    for (int v = 0; v < data->Visits().Count(); ++v) {
        TGExVisitData* visit = data->Visits().Item(v);
        if (iy >= visit->UserCount() || visit->UserField(iy)->IsNull())
            continue;
        if (ix >= 0 && (ix >= visit->UserCount() || visit->UserField(ix)->IsNull()))
            continue;
        TCurvePoint p;
        p.Visit = visit;
        p.X = ix >= 0 ? visit->UserField(ix)->AsFloat() : visit->CA();
        p.Y = visit->UserField(iy)->AsFloat();
        p.IsPoint = true;
        p.Text = visit->PointLegend().left(6);
        if (visit->BA() > 0) {
            p.IsBA = true;
            p.BAX = visit->BA();
            p.BAShape = 0x60;
            p.BAText = visit->BATypeName().isEmpty() ? boneAgeMethod(visit->BAType())
                                                     : visit->BATypeName();
        }
        puberty = puberty || visit->Puberty();
        const QDate date = visit->DateVisit();
        const bool isGHStart = ghStart && *ghStart <= date;
        const bool isGHStop = ghStop && *ghStop < date;
        if (OnDrawPoint)
            OnDrawPoint(p.IsPoint, p.IsBA, isGHStart, isGHStop, puberty, p);
        points.append(p);
    }

    const TGExUnitConv& cx = graph->ConvX();
    const TGExUnitConv& cy = graph->ConvY();
    const TGPointValue xLo = std::min(cx.VMin(), cx.VMax()), xHi = std::max(cx.VMin(), cx.VMax());
    const TGPointValue yLo = std::min(cy.VMin(), cy.VMax()), yHi = std::max(cy.VMin(), cy.VMax());

    points = insertClipPoints(points, 0, xLo, xHi);
    for (TCurvePoint& p : points) {
        if (!p.IsBA)
            continue;
        const bool bothLow = p.X < xLo - tiny && p.BAX < xLo - tiny;
        const bool bothHigh = p.X > xHi + tiny && p.BAX > xHi + tiny;
        if (bothLow || bothHigh) {
            p.IsBA = false;
            continue;
        }
        if (outside(p.X, xLo, xHi)) {
            p.X = std::clamp(p.X, xLo, xHi);
            p.IsPoint = false;
        }
        if (outside(p.BAX, xLo, xHi)) {
            p.BAX = std::clamp(p.BAX, xLo, xHi);
            p.BAShape = 0;
            p.BAText.clear();
        }
    }
    points.erase(
        std::remove_if(points.begin(), points.end(),
                       [&](const TCurvePoint& p) { return !p.IsBA && outside(p.X, xLo, xHi); }),
        points.end());

    points = insertClipPoints(points, 1, yLo, yHi);
    points.erase(std::remove_if(points.begin(), points.end(),
                                [&](const TCurvePoint& p) { return outside(p.Y, yLo, yHi); }),
                 points.end());

    for (TCurvePoint& p : points) {
        p.X = cx.ValueToPos(p.X);
        p.Y = cy.ValueToPos(p.Y);
        p.BAX = cx.ValueToPos(p.BAX);
    }
    points_ = points;
}

void TGExCustomCurve::Draw(TGCustomDrawer& drawer) {
    // Polylines: a clip point after another point ends one, so that nothing is drawn outside.
    QVector<TGPoint> line;
    bool lastReal = false;
    auto flush = [&] {
        drawer.DrawPolyline(line, int(line.size()), color_, width_, penStyle_);
        line.clear();
        lastReal = false;
    };
    for (const TCurvePoint& p : points_) {
        if (!p.IsPoint && !p.IsClip)
            continue;
        if (p.IsPoint && lastReal && type_ != gctStandard) {
            const TGPoint& prev = line.last();
            line.append(type_ == gctStepByX ? TGPoint{prev.X, p.Y} : TGPoint{p.X, prev.Y});
        }
        line.append({p.X, p.Y});
        lastReal = p.IsPoint;
        if (p.IsClip && line.size() > 1)
            flush();
    }
    flush();
    if (type_ != gctStandard)
        return;

    if (showBA_) {
        for (const TCurvePoint& p : points_)
            if (p.IsBA)
                drawer.DrawLine(color_, penStyle_, width_, p.X, p.Y, p.BAX, p.Y);
        for (const TCurvePoint& p : points_) {
            if (!p.IsBA || p.BAShape == 0)
                continue;
            TGraphFont& font = drawer.Font();
            font.setName("Arial");
            font.setHeight(1.6L);
            font.setStyle(TGraphFont::fsBold);
            font.setColor(clBlack);
            font.setBackGroundColor(clNone);
            drawer.TextOut(p.BAText, 2, p.BAX, p.Y - 3);
            drawer.Pen().setPhysical(true);
            drawer.Pen().setWidth(width_);
            drawer.Pen().setStyle(Qt::SolidLine);
            drawer.Pen().setColor(color_);
            drawer.Brush().setColor(clWhite);
            drawer.Brush().setStyle(Qt::SolidPattern);
            drawer.DrawSymbol(p.BAShape, -1, p.Y, p.BAX);
        }
    }

    for (const TCurvePoint& p : points_)
        if (p.IsPoint)
            drawer.DrawPointSymbol(p.Shape, p.Color == -1 ? color_ : p.Color, p.OutlineColor,
                                   p.Size, p.Y, p.X);

    for (const TCurvePoint& p : points_) {
        if (!p.IsPoint || p.Text.isEmpty())
            continue;
        drawer.Font().LoadFromRecord(p.Font);
        if (!p.Text.contains('\r') && !p.Text.contains('\n')) {
            drawer.TextOut(p.Text, 0, p.X + 2, p.Y);
            continue;
        }
        const TGRect measured =
            drawer.DrawText(p.Text, {p.X + 2, p.Y, p.X + 2, p.Y + 1}, DT_CALCRECT | DT_NOCLIP);
        drawer.DrawText(p.Text, measured, DT_NOCLIP);
    }
}

QStringList TGExCustomCurve::eventNames() const {
    return TGExGenericObject::eventNames() + QStringList{"OnDrawPoint"};
}

bool TGExCustomCurve::assignEvent(const QString& event, const std::any& handler) {
    if (event == "OnDrawPoint")
        return assignIf(OnDrawPoint, handler);
    return TGExGenericObject::assignEvent(event, handler);
}
