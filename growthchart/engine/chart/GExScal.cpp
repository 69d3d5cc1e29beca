/*
 * Implements scale objects that hold a value range, a linear or logarithmic type, an orientation
 * and graduation settings, and push the range to their clients. Every change of a setting calls
 * Invalidate, which marks the lines stale and, unless updates are suspended, updates the clients.
 * A graph client gets its panel's X or Y range and a ScaleChanged call; a linked scale client
 * re-derives itself in Follow. A linked scale has one source and at most one graph. It narrows the
 * source range to the part of the parent panel its graph covers. Lines are rebuilt on draw when
 * stale.
 */
#include "growthchart/engine/chart/GExScal.h"

#include "growthchart/engine/chart/GExMan.h"

TGExGenericScaleObject::TGExGenericScaleObject(QObject* owner)
    : TGExGenericObject(owner), font_(new TGraphFont(this)) {
    // Font changes invalidate the scale.
    font_->setSize(8);
    connect(font_, &TGraphFont::changed, this, [this] { FontChanged(); });
}

TGExGenericScaleObject::~TGExGenericScaleObject() {
    ReleaseClients();
}

void TGExGenericScaleObject::ReleaseClients() {
    // The list is copied and cleared before notifying, so a client that removes itself during
    // scDestroying does not change the list being walked.
    const auto list = clients_;
    clients_.clear();
    for (const QPointer<QObject>& client : list)
        if (auto* graph = dynamic_cast<IGExScaleClient*>(client.data()))
            graph->ScaleChanged(this, scDestroying);
}

bool TGExGenericScaleObject::CanBeParent(QObject* parent) const {
    auto* generic = qobject_cast<TGExGenericObject*>(parent);
    // Only an object whose AsManager is non-null can be the parent.
    return generic && generic->AsManager();
}

void TGExGenericScaleObject::setFont(TGraphFont* font) {
    if (font && font != font_)
        font_->Assign(*font);
}

void TGExGenericScaleObject::checkLogRange(TGPointValue min, TGPointValue max,
                                           TGPointValue offset) const {
    // Skipped while loading, since a stream may set the ends and the offset in any order.
    if (isLoading())
        return;
    // Both ends shifted by the offset must be above zero; written with negation so that NaN also
    // fails. Example: min 0 with offset 0 throws, while offset 1 gives 1 and passes.
    if (!(min + offset > 0) || !(max + offset > 0))
        throw EExtentedGraphObject(
            "Value for logarithmic scale could not be less or equal to zero !!!");
}

void TGExGenericScaleObject::setScaleType(TRefType t) {
    if (t == type_)
        return;
    // The check runs before storing, so a throw leaves the type unchanged.
    if (t == rtLogarithmic)
        checkLogRange(min_, max_, offset_);
    type_ = t;
    Invalidate();
}

void TGExGenericScaleObject::setLogValueOffset(TGPointValue v) {
    if (v == offset_)
        return;
    if (type_ == rtLogarithmic)
        checkLogRange(min_, max_, v);
    offset_ = v;
    Invalidate();
}

void TGExGenericScaleObject::SetMax(TGPointValue v) {
    if (v == max_)
        return;
    if (type_ == rtLogarithmic)
        checkLogRange(min_, v, offset_);
    // A stream may bring Max before Min; only the finished pair must differ.
    if (v == min_ && !isLoading())
        throw EExtentedGraphObject("Min and Max value should be different");
    max_ = v;
    Invalidate();
}

void TGExGenericScaleObject::SetMin(TGPointValue v) {
    if (v == min_)
        return;
    if (type_ == rtLogarithmic)
        checkLogRange(v, max_, offset_);
    if (v == max_ && !isLoading())
        throw EExtentedGraphObject("Min and Max value should be different");
    min_ = v;
    Invalidate();
}

// Sets both ends without checks or Invalidate; Follow invalidates after calling it.
void TGExGenericScaleObject::copyRange(TGPointValue min, TGPointValue max) {
    min_ = min;
    max_ = max;
}

void TGExGenericScaleObject::SetOrientation(TRefDirection o) {
    if (o == orientation_)
        return;
    orientation_ = o;
    Invalidate();
}

void TGExGenericScaleObject::setFirstGraduation(TMainGraduation g) {
    if (g == first_)
        return;
    first_ = g;
    Invalidate();
}

void TGExGenericScaleObject::setSecondGraduation(TSubGraduation g) {
    if (g == second_)
        return;
    second_ = g;
    Invalidate();
}

void TGExGenericScaleObject::setThirdGraduation(TSubGraduation g) {
    if (g == third_)
        return;
    third_ = g;
    Invalidate();
}

void TGExGenericScaleObject::SetFirstGraduationValue(TGPointValue v) {
    // Zero is refused; any accepted value also switches the first graduation to fixed.
    if (v == 0)
        throw EExtentedGraphObject("First graduation value should not be equal to zero.");
    if (v == firstValue_ && first_ == mgFixed)
        return;
    firstValue_ = v;
    first_ = mgFixed;
    Invalidate();
}

TGPointValue TGExGenericScaleObject::GetFirstGraduationValue() const {
    switch (first_) {
    case mgAuto:
        // The automatic step depends only on the width of the range, whatever its sign.
        return TGExCustomScales::AutoStep(std::fabs(max_ - min_));
    case mgFixed:
        return firstValue_;
    default:
        return 0;
    }
}

void TGExGenericScaleObject::FontChanged() {
    Invalidate();
}

void TGExGenericScaleObject::Invalidate() {
    // Marked stale even while suspended, so the last resume still rebuilds.
    stale_ = true;
    if (suspend_ == 0)
        UpdateClients();
}

void TGExGenericScaleObject::resumeUpdates() {
    // Nested suspends count down; only the last resume invalidates, and a resume at zero is
    // ignored.
    if (suspend_ > 0 && --suspend_ == 0)
        Invalidate();
}

QList<QObject*> TGExGenericScaleObject::clients() const {
    QList<QObject*> list;
    for (const QPointer<QObject>& client : clients_)
        if (client)
            list.append(client.data());
    return list;
}

void TGExGenericScaleObject::AddClient(QObject* client) {
    // Only graph clients or linked scales are accepted. A duplicate is ignored, and a new client
    // is updated at once, alone.
    if (!dynamic_cast<IGExScaleClient*>(client) &&
        !qobject_cast<TGExLinkedScaleObject*>(client))
        throw EExtentedGraphObject("TGExGenericScaleObject accept onlyTGExGenericGraphObject "
                                   "orTGExLinkedScaleObject object");
    if (clients().contains(client))
        return;
    clients_.append(client);
    UpdateClients(client);
}

void TGExGenericScaleObject::RemoveClient(QObject* client) {
    clients_.removeAll(QPointer<QObject>(client));
}

void TGExGenericScaleObject::UpdateClients(QObject* client) {
    // While loading nothing is pushed; Loaded pushes later. A null client means every client.
    if (isLoading())
        return;
    for (QObject* c : clients()) {
        if (client && c != client)
            continue;
        if (auto* graph = dynamic_cast<IGExScaleClient*>(c)) {
            TGPanel& area = graph->ClientVisual()->Panel();
            // A vertical scale writes the panel's X range, any other orientation writes its Y
            // range.
            if (orientation_ == rdVert) {
                area.XMin = min_;
                area.XMax = max_;
            } else {
                area.YMin = min_;
                area.YMax = max_;
            }
            graph->ScaleChanged(this, scChanged);
        } else if (auto* linked = qobject_cast<TGExLinkedScaleObject*>(c)) {
            linked->Follow();
        }
    }
}

void TGExGenericScaleObject::SetupConverter(TGExUnitConv& conv, const TGPanel& area) const {
    // Converter orientation 0 for vertical, 1 otherwise.
    SetupConverter(conv, area, orientation_ == rdVert ? 0 : 1);
}

void TGExGenericScaleObject::SetupConverter(TGExUnitConv& conv, const TGPanel& area,
                                            int orientation) const {
    if (type_ == rtLogarithmic)
        checkLogRange(min_, max_, offset_);
    // Both axes of a copy of the area take the scale's range; the offset applies only to a
    // logarithmic type.
    TGPanel ranged = area;
    ranged.XMin = ranged.YMin = min_;
    ranged.XMax = ranged.YMax = max_;
    conv.SetupArea(ranged, orientation,
                   type_ == rtLogarithmic ? TGExUnitConv::ctLogarithmic : TGExUnitConv::ctLinear,
                   type_ == rtLogarithmic ? offset_ : 0);
}

void TGExGenericScaleObject::BuildLines() {
    lines_.BuildLines();
    stale_ = false;
}

void TGExGenericScaleObject::DrawLines(TGCustomDrawer& drawer, const TGExUnitConv& conv,
                                       const TGPanel& area) {
    if (stale_)
        BuildLines();
    lines_.DrawLines(drawer, conv, area);
}

void TGExGenericScaleObject::Loaded() {
    TGExGenericObject::Loaded();
    stale_ = true;
    UpdateClients();
}

QStringList TGExGenericScaleObject::eventNames() const {
    return TGExGenericObject::eventNames() +
           QStringList{"OnDrawLine", "OnDrawLegend", "OnCustomizeLines", "OnAddLines"};
}

bool TGExGenericScaleObject::assignEvent(const QString& event, const std::any& handler) {
    // Unlike the references, no eventNames check is made first.
    if (event == "OnDrawLine")
        return assignIf(OnDrawLine, handler);
    if (event == "OnDrawLegend")
        return assignIf(OnDrawLegend, handler);
    if (event == "OnCustomizeLines")
        return assignIf(OnCustomizeLines, handler);
    if (event == "OnAddLines")
        return assignIf(OnAddLines, handler);
    return TGExGenericObject::assignEvent(event, handler);
}

TGExLinkedScaleObject::TGExLinkedScaleObject(QObject* owner) : TGExScaleObject(owner) {}

TGExLinkedScaleObject::~TGExLinkedScaleObject() {
    // Releases its own clients, then leaves its source.
    ReleaseClients();
    if (source_)
        source_->RemoveClient(this);
}

void TGExLinkedScaleObject::setSource(TGExGenericScaleObject* source) {
    if (source == source_)
        return;
    if (source_)
        source_->RemoveClient(this);
    // Joining the source updates this scale through Follow at once, unless loading.
    source_ = source;
    if (source_)
        source_->AddClient(this);
}

IGExScaleClient* TGExLinkedScaleObject::Graph() const {
    return dynamic_cast<IGExScaleClient*>(graph_.data());
}

void TGExLinkedScaleObject::AddClient(QObject* client) {
    auto* graph = dynamic_cast<IGExScaleClient*>(client);
    // One graph only: another graph throws, the same graph may be added again, and other clients
    // pass.
    if (graph && graph_ && graph_ != client)
        throw EExtentedGraphObject("TGExLinkedScaleObject accept onlyone TGExGenericGraphObject");
    if (graph)
        graph_ = client;
    TGExScaleObject::AddClient(client);
}

void TGExLinkedScaleObject::RemoveClient(QObject* client) {
    if (client == graph_)
        graph_ = nullptr;
    TGExScaleObject::RemoveClient(client);
}

// Copies the source's settings, with the source's own step made fixed unless the source has none.
// A zero step keeps the previous value.
void TGExLinkedScaleObject::Follow() {
    if (!source_)
        return;
    type_ = source_->ScaleType();
    orientation_ = source_->Orientation();
    offset_ = source_->LogValueOffset();
    second_ = source_->SecondGraduation();
    third_ = source_->ThirdGraduation();
    // The source's own step, so that an automatic step does not differ on the shorter range.
    const TGPointValue step = source_->GetFirstGraduationValue();
    first_ = source_->FirstGraduation() == mgNone ? mgNone : mgFixed;
    if (step != 0)
        firstValue_ = step;
    TGPointValue min = source_->Min(), max = source_->Max();
    TGExGenericVisualObject* graph = Graph() ? Graph()->ClientVisual() : nullptr;
    TGExGenericVisualObject* parentVisual = graph ? graph->ParentVisual() : nullptr;
    // When the graph's parent is itself a scale client, the graph's edges are converted with the
    // source's scale set on the parent's panel. Example: a linear source of 0 to 100 over a parent
    // 200 wide, with the graph spanning 50 to 150, gives 25 to 75.
    if (parentVisual && dynamic_cast<IGExScaleClient*>(parentVisual)) {
        TGExUnitConv conv;
        source_->SetupConverter(conv, parentVisual->Panel());
        const TGPanel& area = graph->Panel();
        if (orientation_ == rdVert) {
            min = conv.PosToValue(area.Left);
            max = conv.PosToValue(area.Left + area.Width);
        } else {
            // The bottom edge gives the minimum, because Top grows downward.
            min = conv.PosToValue(area.Top + area.Height);
            max = conv.PosToValue(area.Top);
        }
    }
    copyRange(min, max);
    Invalidate();
}
