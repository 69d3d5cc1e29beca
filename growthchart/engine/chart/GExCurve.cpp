/*
 * Builds and draws one data curve. Each setter stores its value and calls changed, which marks the
 * points for rebuild and repaints the graph the curve lies in. listen keeps a single listener on
 * whichever data object is in effect: the curve's own, or else the manager's. Data changes
 * therefore mark and repaint in the same way. When the graph draws, it calls BuildPoints and then
 * Draw on each visible curve. BuildPoints makes one point per visit that has both fields, lets
 * OnDrawPoint adjust it, then clips and converts the list through PlaceCurvePoints; Draw hands the
 * stored list to DrawCurvePoints.
 */
#include "growthchart/engine/chart/GExCurve.h"

#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GCusScal.h"
#include "growthchart/engine/chart/GExMan.h"
#include "platform/Locale.h"

namespace {
// Maps a bone-age method code of 0, 1 or 2 to its short name, and any other code to an empty
// string. It is used only when the visit holds no method name of its own.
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

// Only an owner that implements IGExCurveGraph is accepted, or no owner at all, because Graph
// casts the parent to that interface.
TGExCustomCurve::TGExCustomCurve(QObject* owner) : TGExGenericObject(owner) {
    if (owner && !dynamic_cast<IGExCurveGraph*>(owner))
        throw EExtentedGraphObject("Owner is not TGExGenericGraphObject");
}

// Removes the listener that listen installed, so the data no longer calls a lambda that holds this
// deleted curve.
TGExCustomCurve::~TGExCustomCurve() {
    if (listenedTo_)
        listenedTo_->RemoveListener(this);
}

// A parent that is not a graph is refused by throwing, not by returning false.
bool TGExCustomCurve::CanBeParent(QObject* parent) const {
    if (!dynamic_cast<IGExCurveGraph*>(parent))
        throw EExtentedGraphObject("Owner is not TGExGenericGraphObject");
    return true;
}

IGExCurveGraph* TGExCustomCurve::Graph() const {
    return dynamic_cast<IGExCurveGraph*>(parent());
}

// The curve's own data is used only when it is a TGExData. Any other TGExCustomData gives null
// here; it does not fall back to the manager's data.
TGExData* TGExCustomCurve::EffectiveData() const {
    if (data_)
        return qobject_cast<TGExData*>(data_.data());
    TGExManager* manager = Manager();
    return manager ? qobject_cast<TGExData*>(manager->Data()) : nullptr;
}

// Moves the listener to the data now in effect. When nothing has changed it returns at once, so
// BuildPoints can call it on every draw. This is how a curve without data of its own picks up a
// new manager data object.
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

// The listener moves before changed marks the rebuild, so the next BuildPoints reads the new data.
void TGExCustomCurve::setData(TGExCustomData* data) {
    if (data == data_)
        return;
    data_ = data;
    listen();
    changed();
}

// Each setter ignores a value equal to the current one, so setting a property to what it already
// holds neither rebuilds nor repaints.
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

// Only sets the flag; the points are rebuilt lazily by BuildPoints at the next draw.
void TGExCustomCurve::MarkForRebuild() {
    rebuild_ = true;
}

// Rebuilds only when marked. The flag is cleared before the checks below, so a curve with no
// graph, no data or an unknown field keeps an empty list until a later change marks it again.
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
    // An empty X field means age: ix stays -1, and X comes from the visit's CA.
    const int ix = fieldX_.isEmpty() ? -1 : defs->IndexOf(fieldX_);
    // An unknown Y field leaves the curve empty, and so does a named X field that is unknown.
    if (iy < 0 || (!fieldX_.isEmpty() && ix < 0))
        return;

    const TGExPatientData& patient = data->Patient();
    const std::optional<QDate> ghStart = patientDate(patient, "GHDoseStart");
    const std::optional<QDate> ghStop = patientDate(patient, "GHDoseStop");
    bool puberty = false;
    QVector<TCurvePoint> points;
    for (int v = 0; v < data->Visits().Count(); ++v) {
        TGExVisitData* visit = data->Visits().Item(v);
        // A visit gives no point when its user fields end before the index or its value there is
        // null.
        if (iy >= visit->UserCount() || visit->UserField(iy)->IsNull())
            continue;
        if (ix >= 0 && (ix >= visit->UserCount() || visit->UserField(ix)->IsNull()))
            continue;
        TCurvePoint p;
        p.Visit = visit;
        p.X = ix >= 0 ? visit->UserField(ix)->AsFloat() : visit->CA();
        p.Y = visit->UserField(iy)->AsFloat();
        p.IsPoint = true;
        // Point texts are cut to their first six characters.
        p.Text = visit->PointLegend().left(6);
        // A positive bone age adds a marker at BAX on the point's height. The method name comes
        // from the visit's own text, or else from its code.
        if (visit->BA() > 0) {
            p.IsBA = true;
            p.BAX = visit->BA();
            p.BAShape = 0x60;
            p.BAText = visit->BATypeName().isEmpty() ? boneAgeMethod(visit->BAType())
                                                     : visit->BATypeName();
        }
        // Once a visit in list order has puberty, every later point is passed with puberty set as
        // well.
        puberty = puberty || visit->Puberty();
        const QDate date = visit->DateVisit();
        // A visit on the start day counts as after the start. A visit on the stop day does not yet
        // count as stopped; only visits after that day do.
        const bool isGHStart = ghStart && *ghStart <= date;
        const bool isGHStop = ghStop && *ghStop < date;
        // The handler may change any field of the point, such as its shape, colour, text or
        // bone-age marker, before the point is stored.
        if (OnDrawPoint)
            OnDrawPoint(p.IsPoint, p.IsBA, isGHStart, isGHStop, puberty, p);
        points.append(p);
    }

    // Clipping and conversion to millimetres use the graph's current converters, so any scale
    // change must mark the curve for rebuild.
    points_ = PlaceCurvePoints(points, graph->ConvX(), graph->ConvY());
}

// Draw casts the curve type to TGCurveJoin by its value; this assertion keeps the two enums in
// step.
static_assert(int(TGCurveJoin::StepByX) == TGExCustomCurve::gctStepByX &&
              int(TGCurveJoin::StepByY) == TGExCustomCurve::gctStepByY);

void TGExCustomCurve::Draw(TGCustomDrawer& drawer) {
    // Draws the stored points without rebuilding them; the caller runs BuildPoints first.
    DrawCurvePoints(drawer, points_, {color_, width_, penStyle_}, TGCurveJoin(int(type_)), showBA_);
}

// Adds OnDrawPoint to the base object's event names, so assignEvent can attach a handler to it by
// name.
QStringList TGExCustomCurve::eventNames() const {
    return TGExGenericObject::eventNames() + QStringList{"OnDrawPoint"};
}

bool TGExCustomCurve::assignEvent(const QString& event, const std::any& handler) {
    if (event == "OnDrawPoint")
        return assignIf(OnDrawPoint, handler);
    return TGExGenericObject::assignEvent(event, handler);
}
