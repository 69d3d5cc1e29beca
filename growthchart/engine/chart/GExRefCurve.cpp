/*
 * Implements three reference curves that each find a medical reference container and draw its SD
 * lines with their texts. The container comes by name from a set, from a cached references file,
 * or from sampling four formulas. The SD list drives the lines: when it changes, its orders go to
 * setOrders, the container is cleared, and Changed is called so the lines are read anew.
 * SetReferenceName runs the reload in a fixed order: clear, set the name, mark for rebuild, fetch
 * the container, run the before hook, run the default update, run the after hook, then mark for
 * rebuild again. lookupByName keeps the container it finds in current_, which drawLabel later
 * reads.
 */
#include "growthchart/engine/chart/GExRefCurve.h"

#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/refs/GExRefClasses.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {
// Gives the demangled dynamic type name of a container for an error text. It falls back to the
// mangled name when demangling fails, that is when status is non-zero or the result is null. The
// unique_ptr frees the buffer that __cxa_demangle allocates.
QString className(const TCustomReferenceContainer& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

// The Y of a polyline at x, between its points; the nearest end outside them.
TGPointValue yAt(const QVector<TGPoint>& line, TGPointValue x) {
    // Checks the segments in order, and the first one whose X span holds x is interpolated.
    // Example: for (0,10),(4,18) and x=1 the result is 10+1*8/4=12. A vertical segment gives its
    // first Y, so there is no division by zero. The line must not be empty, because first() is
    // read.
    for (int i = 1; i < line.size(); ++i) {
        const TGPoint& a = line[i - 1];
        const TGPoint& b = line[i];
        if ((a.X <= x && x <= b.X) || (b.X <= x && x <= a.X))
            return a.X == b.X ? a.Y : a.Y + (x - a.X) * (b.Y - a.Y) / (b.X - a.X);
    }
    return x < line.first().X ? line.first().Y : line.last().Y;
}
} // namespace

// --- TGExCustomReference ---

TGExCustomReference::TGExCustomReference(QObject* owner)
    : TGBasicCustomReference(owner), sdList_(new TSdInfos(this)) {
    // Each change of the SD list reloads the lines through SDListChanged.
    sdList_->OnChanged = [this] {
        SDListChanged();
    };
}

// This setter and the next two only redraw the owner; the container is not reloaded.
void TGExCustomReference::setShadowColor(TColor color) {
    if (color == shadowColor_)
        return;
    shadowColor_ = color;
    redrawOwner();
}

void TGExCustomReference::setShadowStyle(Qt::BrushStyle style) {
    if (style == shadowStyle_)
        return;
    shadowStyle_ = style;
    redrawOwner();
}

void TGExCustomReference::setOptions(TRefDrawingOptions options) {
    if (options == options_)
        return;
    options_ = options;
    redrawOwner();
}

// Copies the items of the given list into the owned list and keeps the owned pointer. A null list,
// or the owned list itself, is ignored.
void TGExCustomReference::setSDList(TSdInfos* list) {
    if (list && list != sdList_)
        sdList_->Assign(*list);
}

void TGExCustomReference::SetSDArray(const TGPointValue*, int) {
    throw EExtentedGraphObject("Do not use \"SetSDArray\" method with extended graph object");
}

// The SD list's orders take the place of SetSDArray as the source of the line orders.
void TGExCustomReference::SDListChanged() {
    const std::vector<TGPointValue>& orders = sdList_->SDArray();
    setOrders(orders.data(), int(orders.size()));
    // The lines are read anew from the container of this name.
    ClearContainer();
    Changed();
}

// Stores the name and signals Changed, without the update hooks that SetReferenceName runs.
void TGExCustomReference::SetRefName(const QString& name) {
    if (name == refName_)
        return;
    refName_ = name;
    Changed();
}

// Returns early only when the current container and refName_ both match the name, ignoring case.
// The hooks may get a null container, for example a user reference with an empty name.
void TGExCustomReference::SetReferenceName(const QString& name) {
    if (current_ && current_->Name.compare(name, Qt::CaseInsensitive) == 0 &&
        refName_.compare(name, Qt::CaseInsensitive) == 0)
        return;
    ClearContainer();
    refName_ = name;
    MarkForRebuild();
    TMedicalReferenceContainer* container = GetContainer();
    bool doDefault = true;
    // A before handler can set doDefault to false to skip UpdateContainer; the after hook still
    // runs.
    if (OnBeforeUpdateContainer)
        OnBeforeUpdateContainer(this, container, doDefault);
    if (doDefault)
        UpdateContainer();
    if (OnAfterUpdateContainer)
        OnAfterUpdateContainer(this, container);
    MarkForRebuild();
}

// The default step only hands the container to OnUpdateContainer, and with no handler it does
// nothing.
void TGExCustomReference::UpdateContainer() {
    if (OnUpdateContainer)
        OnUpdateContainer(this, GetContainer());
}

// Reuses the container currentIn gives; otherwise it resets current_ and searches anew. Once
// unreadable_ is set, later calls return null here without reading the set.
TMedicalReferenceContainer* TGExCustomReference::lookupByName(TCustomReferencesContainer* set) {
    if (TMedicalReferenceContainer* c = currentIn(set))
        return c;
    current_ = nullptr;
    if (unreadable_)
        return nullptr;
    int classId = -1;
    // The class id is taken from the first info line whose text matches RefName, ignoring case; a
    // container already loaded under that name is the fallback.
    const QList<TRefInfoLine> lines = set->InfoList(0, kAllRefKinds);
    for (const TRefInfoLine& line : lines)
        if (line.Text.compare(refName_, Qt::CaseInsensitive) == 0) {
            classId = line.ClassId;
            break;
        }
    if (classId < 0)
        if (const TCustomReferenceContainer* loaded = set->FindLoadedByName(refName_))
            classId = loaded->ClassId;
    // A file that could not be read has been reported already; the reference draws nothing.
    if (classId < 0 && lines.isEmpty()) {
        unreadable_ = true;
        return nullptr;
    }
    // The set lists lines but none has this name.
    if (classId < 0)
        throw Exception("Reference not found");
    {
        // A probe instance checks that the class is a TMedicalReferenceContainer before the set is
        // asked to create one; the probe is destroyed at the end of the block.
        const std::unique_ptr<TCustomReferenceContainer> probe =
            CreateReferenceContainer(quint8(classId));
        if (!dynamic_cast<TMedicalReferenceContainer*>(probe.get()))
            throw Exception(
                QStringLiteral("Reference class %1 not compatible with TGBasicCustomReference.")
                    .arg(className(*probe)));
    }
    auto* found =
        dynamic_cast<TMedicalReferenceContainer*>(set->FindOrCreate(quint8(classId), refName_));
    if (!found)
        throw Exception("Reference not found");
    // The flag is only ever raised here, never cleared.
    if (Logarithmic())
        found->Logarithmic = true;
    current_ = found;
    return found;
}

QStringList TGExCustomReference::eventNames() const {
    return TGBasicCustomReference::eventNames();
}

// Events this class does not list go to the base class. So each subclass accepts only the hooks
// its eventNames adds, and the other hooks fall through to the base.
bool TGExCustomReference::assignEvent(const QString& event, const std::any& handler) {
    if (!eventNames().contains(event))
        return TGBasicCustomReference::assignEvent(event, handler);
    if (event == "OnBeforeUpdateContainer")
        return assignIf(OnBeforeUpdateContainer, handler);
    if (event == "OnUpdateContainer")
        return assignIf(OnUpdateContainer, handler);
    if (event == "OnAfterUpdateContainer")
        return assignIf(OnAfterUpdateContainer, handler);
    return TGBasicCustomReference::assignEvent(event, handler);
}

// Picks the anchor from the SD item's position, adding its margin to x except in the automatic
// cases. The margin positions take the smaller or larger of VMin and VMax, so a reversed axis
// still uses its left or right edge.
void TGExCustomReference::drawLabel(TGCustomDrawer& drawer, const TSdInfo& info,
                                    const QVector<TGPoint>& line) {
    const TGPoint& first = line.first();
    const TGPoint& last = line.last();
    const TGExUnitConv* cx = GetUnitConv(0);
    TGPointValue xmin, xmax;
    clipRange(0, xmin, xmax);
    const TMedicalReferenceContainer* c = current_;
    TGPointValue x = 0, y = 0;
    int alignment = info.Alignment();
    switch (info.Position()) {
    case TSdInfo::posNone:
        return;
    case TSdInfo::posLeft:
        x = first.X + info.Margin();
        y = first.Y;
        break;
    case TSdInfo::posRight:
        x = last.X + info.Margin();
        y = last.Y;
        break;
    case TSdInfo::posCenter: {
        // Centred on the line halfway along the part drawn.
        const TGPointValue mid = (first.X + last.X) / 2;
        x = mid + info.Margin();
        y = yAt(line, mid);
        alignment = TSdInfo::taCenter;
        break;
    }
    case TSdInfo::posLeftMargin:
        x = cx->ValueToPos(std::min(cx->VMin(), cx->VMax())) + info.Margin();
        y = first.Y;
        break;
    case TSdInfo::posRightMargin:
        x = cx->ValueToPos(std::max(cx->VMin(), cx->VMax())) + info.Margin();
        y = last.Y;
        break;
    case TSdInfo::posLeftAuto: {
        // Inside the area when the line starts at its left edge, else before the line's start.
        x = first.X;
        y = first.Y;
        // The line counts as starting at the edge when its first row X lies within 0.1% of the
        // clip width from xmin. Example: with xmin 0 and xmax 20 the threshold is 0.02, so a row
        // at X 0 gets a left-justified label inside the area.
        const bool atEdge = c && c->Count() > 0 && c->RowX(0) < xmin + 0.001L * (xmax - xmin);
        alignment = atEdge ? TSdInfo::taLeftJustify : TSdInfo::taRightJustify;
        break;
    }
    case TSdInfo::posRightAuto: {
        // Inside the area when the line reaches its right edge, else after the line's end.
        x = last.X;
        y = last.Y;
        // Mirror of the left case: the last row X must lie within 0.1% of the width below xmax.
        const bool atEdge =
            c && c->Count() > 0 && c->RowX(c->Count() - 1) > xmax - 0.001L * (xmax - xmin);
        alignment = atEdge ? TSdInfo::taRightJustify : TSdInfo::taLeftJustify;
        break;
    }
    }
    const TGraphFont& font = *info.Font();
    // DrawLabel takes y before x.
    drawer.DrawLabel(info.Text(), font.Name(), alignment, !info.TransparentText(), font.Style(),
                     font.Color(), font.Size(), y, x);
}

// Nothing is drawn with no SD orders or when the points cannot be prepared. n is the smaller of
// the order count and the item count, so extra items or orders are skipped. All curves are drawn
// before any text, so the texts lie over the curves.
void TGExCustomReference::DrawLines(TGCustomDrawer& drawer) {
    if (SDCount() < 1 || !ensurePointsForDrawing())
        return;
    const int g = Group();
    const int n = std::min(SDCount(), sdList_->Count());
    if (options_.testFlag(rdCurves))
        for (int j = 0; j < n; ++j) {
            const TSdInfo* info = sdList_->Item(j);
            const QVector<TGPoint>& line = Points(g, j);
            drawer.DrawPolyline(line, int(line.size()), info->PenColor(), info->PenWidth(),
                                info->PenStyle());
        }
    if (options_.testFlag(rdText))
        for (int j = 0; j < n; ++j)
            if (!Points(g, j).isEmpty())
                drawLabel(drawer, *sdList_->Item(j), Points(g, j));
}

// --- TGExUserReference ---

TGExUserReference::TGExUserReference(QObject* owner) : TGExCustomReference(owner) {}

// An empty name gives no container; otherwise the name is looked up in the set
// GetContainerSetClass returns.
TMedicalReferenceContainer* TGExUserReference::GetContainer() {
    if (refName_.isEmpty())
        return nullptr;
    return lookupByName(GetContainerSetClass());
}

QStringList TGExUserReference::eventNames() const {
    // A user reference exposes only OnUpdateContainer among the three container hooks.
    return TGExCustomReference::eventNames() + QStringList{"OnUpdateContainer"};
}

// --- TGExFileReference ---

TGExFileReference::TGExFileReference(QObject* owner)
    : TGExCustomReference(owner), empty_(std::make_unique<TSdReferenceContainer>()) {}

TGExFileReference::~TGExFileReference() {
    // current_ may point at empty_, which is destroyed right after this.
    current_ = nullptr;
}

// current_ is reset because it may point into the old file's set. An empty name drops the cached
// file.
void TGExFileReference::setReferenceFile(const QString& fileName) {
    if (fileName == fileName_)
        return;
    current_ = nullptr;
    cached_ = fileName.isEmpty() ? nullptr : GetCachedRefsFile(fileName);
    fileName_ = fileName;
    ClearContainer();
    Changed();
}

TCustomReferencesContainer* TGExFileReference::GetContainerSetClass() {
    return cached_.get();
}

TMedicalReferenceContainer* TGExFileReference::GetContainer() {
    // With no file or no name, the empty placeholder is returned, so the result here is never
    // null.
    if (!cached_ || refName_.isEmpty()) {
        current_ = empty_.get();
        return current_;
    }
    return lookupByName(cached_.get());
}

QStringList TGExFileReference::eventNames() const {
    return TGExCustomReference::eventNames() +
           QStringList{"OnBeforeUpdateContainer", "OnAfterUpdateContainer"};
}

// --- TGExCalculatedReference ---

TGExCalculatedReference::TGExCalculatedReference(QObject* owner) : TGExCustomReference(owner) {
    // The name is set so that it is not empty; the container is defined by the formulas and not
    // looked up by name.
    refName_ = kNoRefName;
}

// Made on first use, taking the current logarithmic setting.
TGExCalculatedReferenceContainer* TGExCalculatedReference::CalculatedContainer() {
    if (!container_) {
        container_ = std::make_unique<TGExCalculatedReferenceContainer>();
        container_->Logarithmic = Logarithmic();
    }
    return container_.get();
}

TMedicalReferenceContainer* TGExCalculatedReference::GetContainer() {
    current_ = CalculatedContainer();
    return current_;
}

// Empties the container but keeps the object, so CalculatedContainer does not build a new one.
void TGExCalculatedReference::ClearContainer() {
    CalculatedContainer()->Clear();
    current_ = nullptr;
}

void TGExCalculatedReference::UpdateContainer() {
    TGExCalculatedReferenceContainer* c = CalculatedContainer();
    c->Name = refName_;
    c->Logarithmic = Logarithmic();
    // If any formula is empty, only the name and flag are set and the cleared container stays
    // empty.
    for (const QString& f : formulas_)
        if (f.isEmpty())
            return;
    // range_ holds min, max and step in that order.
    c->MinCA = range_[0];
    c->MaxCA = range_[1];
    c->StepCA = range_[2];
    c->Calculate(formulas_[0], formulas_[1], formulas_[2], formulas_[3]);
}

// Keeps an existing container in step; a later one takes the flag when it is made.
void TGExCalculatedReference::setLogarithmic(bool on) {
    if (container_)
        container_->Logarithmic = on;
    TGExCustomReference::setLogarithmic(on);
}

void TGExCalculatedReference::recalculate() {
    // Skipped while loading.
    if (isLoading())
        return;
    // A cleared name makes the next reload sample again.
    CalculatedContainer()->Name.clear();
    SetReferenceName(kNoRefName);
    redrawOwner();
}

// index must be 0 to 2; the property setters pass constants.
void TGExCalculatedReference::setRange(int index, TGPointValue v) {
    if (v == range_[index])
        return;
    range_[index] = v;
    recalculate();
}

void TGExCalculatedReference::setFormula(int index, const QString& formula) {
    if (formula == formulas_[index])
        return;
    formulas_[index] = formula;
    recalculate();
}

QStringList TGExCalculatedReference::eventNames() const {
    return TGExCustomReference::eventNames() +
           QStringList{"OnBeforeUpdateContainer", "OnAfterUpdateContainer"};
}
