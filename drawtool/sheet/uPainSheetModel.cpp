/*
 * Keeps one page's objects in a vector that owns them in stacking order. It draws them onto a copy
 * of the background picture and applies selection, deletion, restoring, key nudges, reordering and
 * setting changes to them. The current object, the document-changed flag, button and property
 * toggles and the user's confirmations all go through the IDrawToolState reference. Most
 * operations first call resolveBounds so that deferred outline boxes exist, then change objects
 * and end with Redraw. Redraw paints through one QPainter, which objects reach through PagePainter
 * while painting. Deleting only marks objects, so RestoreDeleted can bring them back; when no view
 * is set, every view call is skipped.
 */
#include "drawtool/sheet/uPainSheetModel.h"

#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainTNS.h"
#include "drawtool/objects/uPainText.h"
#include "drawtool/sheet/IDrawUser.h"
#include "drawtool/sheet/uMoveLimit.h"

#include <QPainter>
#include <algorithm>
#include <utility>

// The page holds a reference to the state, so the state must outlive the page.
TPainSheetModel::TPainSheetModel(IDrawToolState& state) : state_(state) {}

// indexOf matches only objects this page owns, so a current object that belongs to another page is
// left as it is.
TPainSheetModel::~TPainSheetModel() {
    // The current object must not outlive its page.
    if (indexOf(state_.CurrentGraphic()) >= 0)
        state_.SetCurrentGraphic(nullptr);
}

// The flag is cleared before the loop, so an object whose ResolveBounds leads back here finds
// nothing pending and returns at once. The flag is mutable so that const getters such as
// GraphicList can resolve too.
void TPainSheetModel::resolveBounds() const {
    if (!boundsPending_)
        return;
    boundsPending_ = false;
    for (const auto& g : Graphics)
        g->ResolveBounds();
}

std::vector<TPainGraphic*> TPainSheetModel::GraphicList() const {
    resolveBounds();
    std::vector<TPainGraphic*> list;
    list.reserve(Graphics.size());
    for (const auto& g : Graphics)
        list.push_back(g.get());
    return list;
}

// Linear search by address. It gives -1 for null and for any object this page does not hold, which
// callers use to check that a pointer still belongs here.
int TPainSheetModel::indexOf(const TPainGraphic* graphic) const {
    if (!graphic)
        return -1;
    for (std::size_t i = 0; i < Graphics.size(); ++i)
        if (Graphics[i].get() == graphic)
            return int(i);
    return -1;
}

// First registration with that PainID, or null. Redraw never paints an object whose PainID matches
// no registration.
TLayer* TPainSheetModel::LayerOf(int painID) const {
    for (TLayer* layer : Layers)
        if (layer->PainID == painID)
            return layer;
    return nullptr;
}

TLayer* TPainSheetModel::CurrentLayer() const {
    if (CurrentLayerIndex < 0 || CurrentLayerIndex >= int(Layers.size()))
        return nullptr;
    return Layers[std::size_t(CurrentLayerIndex)];
}

int TPainSheetModel::LiveCount() const {
    return int(
        std::count_if(Graphics.begin(), Graphics.end(), [](const auto& g) { return !g->Deleted; }));
}

void TPainSheetModel::pictureChanged() {
    if (view_)
        view_->PictureChanged();
}

void TPainSheetModel::ShowCaret(const QRect& caret) {
    if (view_)
        view_->ShowCaret(caret);
}

void TPainSheetModel::HideCaret() {
    if (view_)
        view_->HideCaret();
}

void TPainSheetModel::EndTextEditing() {
    if (view_)
        view_->EndTextEditing();
}

TPainGraphic* TPainSheetModel::AddGraphic(std::unique_ptr<TPainGraphic> graphic) {
    // The raw pointer is taken before the unique_ptr moves into Graphics; the object itself does
    // not move, so the pointer stays valid.
    TPainGraphic* added = graphic.get();
    // Example: an object whose registration is signed becomes read-only, while one whose PainID
    // matches no registration stays writable and visible.
    const TLayer* layer = LayerOf(added->PainID);
    added->ReadOnly = layer && layer->Sign;
    added->Visible = !layer || layer->Visible;
    added->Selected = true;
    // Appended last, so it is drawn on top within its registration and is the first object
    // SelectAt tests.
    Graphics.push_back(std::move(graphic));
    // While the document is read nothing counts as a change, and the page is drawn once at
    // the end instead of once per object.
    if (!state_.LoadFinished())
        return added;
    state_.SetDocumentChanged();
    state_.RefreshLayerList();
    Redraw();
    return added;
}

void TPainSheetModel::Redraw() {
    resolveBounds();
    PictureStale = false;
    if (Background.isNull()) {
        pictureChanged();
        return;
    }
    // A page with nothing to draw keeps sharing its picture with the pages of the same image;
    // painting gives it its own copy.
    Picture = Background;
    // An object is drawn only when its registration exists and is visible and the object is not
    // deleted.
    const auto drawn = [&](const auto& g) {
        const TLayer* layer = LayerOf(g->PainID);
        return layer && layer->Visible && !g->Deleted;
    };
    // With nothing to draw, no painter is opened and Picture stays shared with Background.
    if (std::any_of(Graphics.begin(), Graphics.end(), drawn)) {
        // One painter for all objects instead of one per object.
        QPainter painter(&Picture);
        // Objects reach this painter through PagePainter while they paint. It is reset before the
        // painter is destroyed at the end of the block, so no stale pointer remains.
        pagePainter_ = &painter;
        // Registration order comes first, stacking order second. With registrations A then B, an A
        // object at index 5 is painted under a B object at index 0.
        for (const TLayer* layer : Layers) {
            if (!layer->Visible)
                continue;
            for (const auto& g : Graphics)
                if (g->PainID == layer->PainID && !g->Deleted)
                    g->Paint();
        }
        pagePainter_ = nullptr;
    }
    pictureChanged();
}

QImage TPainSheetModel::LayerPicture(const TLayer& layer) {
    resolveBounds();
    if (Background.isNull())
        return {};
    // Objects paint on the page's picture: lend them a fresh one, and hide the selection for
    // the moment, so that the page keeps its own picture and selection.
    QImage shown = std::exchange(Picture, Background.copy());
    std::vector<TPainGraphic*> selected;
    for (const auto& g : Graphics)
        if (std::exchange(g->Selected, false))
            selected.push_back(g.get());
    // Clears the painter, reselects exactly the objects that were selected, puts the page's own
    // picture back and returns the one just painted.
    const auto restore = [&] {
        pagePainter_ = nullptr;
        for (TPainGraphic* g : selected)
            g->Selected = true;
        return std::exchange(Picture, std::move(shown));
    };
    // The painter lives only inside the try block, so it has released Picture before restore swaps
    // it back. This holds on success and when an exception passes through, which is rethrown after
    // restoring.
    try {
        QPainter painter(&Picture);
        pagePainter_ = &painter;
        for (const auto& g : Graphics)
            if (g->PainID == layer.PainID && !g->Deleted)
                g->Paint();
    } catch (...) {
        restore();
        throw;
    }
    return restore();
}

void TPainSheetModel::DeselectAll() {
    resolveBounds();
    for (const auto& g : Graphics)
        g->Deselect();
    Redraw();
}

void TPainSheetModel::SelectAt(int x, int y, bool openDialog) {
    resolveBounds();
    DeselectAll();
    TPainGraphic* hit = nullptr;
    // Searches front to back, so the topmost object under the point wins. Each candidate becomes
    // the current object before its HitTest is asked.
    for (auto it = Graphics.rbegin(); it != Graphics.rend(); ++it) {
        state_.SetCurrentGraphic(it->get());
        if ((*it)->HitTest(x, y)) {
            hit = it->get();
            break;
        }
    }
    state_.RefreshLayerList();
    // A miss enables buttons and properties, clears the current object and shows the page with
    // nothing selected.
    if (!hit) {
        state_.ToggleButtonsAndActions(true);
        state_.ToggleProperties(true);
        state_.SetCurrentGraphic(nullptr);
        Redraw();
        return;
    }
    state_.ToggleButtonsAndActions(!hit->ReadOnly);
    state_.ToggleProperties(!hit->ReadOnly);
    // Reentered is true only while the dialog or the forwarded left-button press runs.
    Reentered = true;
    Redraw();
    if (openDialog)
        hit->EditProperties();
    else
        MouseDown(Qt::LeftButton, false, x, y);
    Reentered = false;
    // The dialog may have closed the page's current object; only a live one shows its settings.
    if (indexOf(hit) < 0)
        return;
    // Needles, TNS objects and ultras do not pass their settings to the state.
    const bool treatment = dynamic_cast<TPainNeedle*>(hit) || dynamic_cast<TPainTNS*>(hit) ||
                           dynamic_cast<TPainUltra*>(hit);
    if (!treatment)
        state_.ShowObjectSettings(*hit);
}

void TPainSheetModel::DeleteSelected() {
    resolveBounds();
    // Without a yes nothing changes; a TPlainDrawUser with no answer set returns false here.
    if (!state_.User().Confirm(QStringLiteral("Vill du radera markerade objekt?")))
        return;
    // Objects are only marked, so RestoreDeleted can bring them back and writing skips them.
    // DeletedCount grows only for newly deleted objects: three selected objects, one of them
    // already deleted, add two.
    for (auto it = Graphics.rbegin(); it != Graphics.rend(); ++it) {
        if ((*it)->Selected && !(*it)->Deleted) {
            (*it)->Deleted = true;
            (*it)->Selected = false;
            ++DeletedCount;
        }
    }
    HideCaret();
    state_.SetDocumentChanged();
    state_.EnableRestore(true);
    state_.SetCurrentGraphic(nullptr);
    Redraw();
}

void TPainSheetModel::RestoreDeleted() {
    resolveBounds();
    if (!state_.User().Confirm(QStringLiteral("Vill du återställa raderade objekt?")))
        return;
    // Every deleted object comes back, not only those of the last deletion.
    for (const auto& g : Graphics)
        g->Deleted = false;
    state_.EnableRestore(false);
    DeselectAll();
    state_.SetCurrentGraphic(nullptr);
    DeletedCount = 0;
    Redraw();
}

void TPainSheetModel::KeyMoveSelected(int key) {
    resolveBounds();
    // Unselected, read-only and deleted objects are skipped, and so are needles that are not
    // Libero.
    for (const auto& g : Graphics) {
        if (!g->Selected || g->ReadOnly || g->Deleted)
            continue;
        if (auto* needle = dynamic_cast<TPainNeedle*>(g.get()); needle && !needle->Libero)
            continue;
        const QPoint step = ArrowKeyStep(key, 2);
        const QPoint allowed = LimitMove(*g, step, Background.size());
        // A full step uses the object's own key nudge. A shortened step moves exactly the allowed
        // distance and rebuilds the region, and a null step leaves the object where it is.
        if (allowed == step) {
            g->NudgeByKey(key);
        } else if (!allowed.isNull()) {
            // The last bit up to the edge.
            g->MoveBy(allowed.x(), allowed.y());
            g->BuildRegion();
        }
    }
    state_.SetDocumentChanged();
    Redraw();
}

void TPainSheetModel::moveCurrent(int to) {
    resolveBounds();
    const int from = indexOf(state_.CurrentGraphic());
    if (from < 0 || to < 0 || to >= int(Graphics.size()) || from == to)
        return;
    // Erasing and then inserting at to leaves the object at index to. With four objects and the
    // current one at 1, to = 3 puts it last, at the front of the stacking.
    auto graphic = std::move(Graphics[std::size_t(from)]);
    Graphics.erase(Graphics.begin() + from);
    Graphics.insert(Graphics.begin() + to, std::move(graphic));
    state_.SetDocumentChanged();
    Redraw();
}

void TPainSheetModel::BringForward() {
    const int at = indexOf(state_.CurrentGraphic());
    // For the front object at + 1 equals the size and moveCurrent rejects it; at - 1 = -1 is
    // rejected the same way for the back object.
    if (at >= 0)
        moveCurrent(at + 1);
}

void TPainSheetModel::SendBackward() {
    const int at = indexOf(state_.CurrentGraphic());
    if (at >= 0)
        moveCurrent(at - 1);
}

void TPainSheetModel::BringToFront() {
    // On an empty page the target is -1 and nothing moves.
    moveCurrent(int(Graphics.size()) - 1);
}

void TPainSheetModel::SendToBack() {
    moveCurrent(0);
}

void TPainSheetModel::ApplySetting(TSetting setting, const DrawProps& props) {
    TPainGraphic* g = state_.CurrentGraphic();
    if (!g || !g->Selected || indexOf(g) < 0)
        return;
    switch (setting) {
    case TSetting::Color:
        g->SetColor(props.ColorArgb);
        break;
    case TSetting::Alpha:
        g->Alpha = props.Alpha;
        g->SetColor(props.ColorArgb);
        break;
    case TSetting::Width:
        g->Width = props.PenWidth;
        break;
    case TSetting::Dot:
        g->Dot = props.Dot;
        break;
    case TSetting::Pattern:
        g->Pattern = props.Pattern;
        break;
    case TSetting::FontName:
        g->FontName = props.FontName;
        break;
    case TSetting::FontSize:
        g->FontSize = props.FontSize;
        break;
    case TSetting::FontStyle:
        g->FontStyle = props.FontStyle;
        break;
    case TSetting::Shadow:
        // A shadow given to any other object is ignored, but the document is still marked changed
        // and redrawn.
        if (dynamic_cast<TPainText*>(g))
            g->Shadow = props.Shadow;
        break;
    }
    if (setting != TSetting::Alpha && setting != TSetting::Shadow)
        g->BuildRegion();
    state_.SetDocumentChanged();
    Redraw();
}

void TPainSheetModel::SetLayerVisible(TLayer* layer, bool visible) {
    resolveBounds();
    if (!layer)
        return;
    layer->Visible = visible;
    for (const auto& g : Graphics) {
        if (g->PainID != layer->PainID)
            continue;
        g->Visible = visible;
        // Hiding deselects the objects, so no hidden object stays selected.
        if (!visible)
            g->Deselect();
    }
    Redraw();
}
