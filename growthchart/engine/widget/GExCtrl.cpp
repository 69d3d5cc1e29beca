/*
 * A widget that paints a TGExManager's page and turns mouse input into selecting, moving, sizing
 * or rubber-band actions, which it reports through OnDrawSelection while dragging and
 * OnGraphMouseAction on release. It owns an internal manager, which LoadFromStream replaces as a
 * whole, and may be pointed at an external one; GraphManager returns whichever is active, and
 * bindManager must follow every change so that main_ and the pageChanged connection match it. A
 * drag runs press, moves, release: the press sets action_, acted_ and press_, moves draw feedback
 * from dragRect, and the release updates the selection. A quick second click on a text object
 * opens an in-place editor.
 */
#include "growthchart/engine/widget/GExCtrl.h"

#include "growthchart/engine/widget/GExTextEditor.h"
#include "growthchart/engine/chart/GExStream.h"
#include "growthchart/engine/chart/GExText.h"

#include <QDateTime>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

namespace {
// The longest gap in milliseconds, measured from the previous release, for a press on the sole
// selected text object to start editing.
constexpr int doubleClickMs = 300;

// Handle numbers as dragRect reads them: 0 left, 1 right, 2 top, 5 bottom, 3 top-left, 7
// bottom-right; 4 (top-right), 6 (bottom-left) and any other value take the default.
Qt::CursorShape handleCursor(int handle) {
    switch (handle) {
    case 0:
    case 1:
        return Qt::SizeHorCursor;
    case 2:
    case 5:
        return Qt::SizeVerCursor;
    case 3:
    case 7:
        return Qt::SizeFDiagCursor;
    default:
        return Qt::SizeBDiagCursor;
    }
}
} // namespace

// clock_ can be replaced as the time source for the double-click test. The order matters: the
// internal manager is created, createPage gives it a page-sized main object, and bindManager then
// looks that object up and connects pageChanged.
TGraphControl::TGraphControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    clock_ = [] {
        return QDateTime::currentMSecsSinceEpoch();
    };
    // Engine warnings go to a message box once pages are shown on screen.
    TGExMessages::setFallback([](const QString& caption, const QString& text) {
        QMessageBox::warning(nullptr, caption, text);
    });
    manager_ = new TGExManager(this);
    manager_->setObjectName("gcInternalGraphManager");
    manager_->SetView(this);
    createPage();
    bindManager();
}

// The editor is closed without storing and the page connection is dropped before the view link is
// cut.
TGraphControl::~TGraphControl() {
    endEditing(false);
    disconnect(pageConnection_);
    // The manager outlives this part of the control (it goes with the widget's children).
    manager_->SetView(nullptr);
}

QRect TGraphControl::ViewRect() const {
    return rect();
}

void TGraphControl::UpdateView(const QRegion& region) {
    update(region);
}

// The main object is parented to the internal manager even while an external one is active, and is
// sized to the page in millimetres.
void TGraphControl::createPage() {
    auto* main = new TGExVisualObject(manager_);
    main->setObjectName("MainVisualObject");
    main->setBackGroundColor(clWhite);
    main->setMMWidth(manager_->PageSizeX());
    main->setMMHeight(manager_->PageSizeY());
    main_ = main;
}

// The old connection is dropped first so that a manager switch never leaves two pageChanged
// handlers. The main object is looked up by name first, then by the unnamed lookup.
void TGraphControl::bindManager() {
    disconnect(pageConnection_);
    TGExManager* manager = GraphManager();
    main_ = manager->GetMainVisualObject("MainVisualObject");
    if (!main_)
        main_ = manager->GetMainVisualObject();
    pageConnection_ = connect(manager, &TGExManager::pageChanged, this, [this] {
        // With AutoPageSize the control's size is the master; a scroll box sizes by its zoom.
        if (!autoPageSize_ && !sizedByContainer_) {
            // Pixels per millimetre: at 96 dpi f is about 3.78, so a 210 mm page becomes
            // int(793.7) = 793 pixels wide.
            const qreal f = TGPixConv::screenDpi() / 25.4;
            resize(int(GraphManager()->PageSizeX() * f), int(GraphManager()->PageSizeY() * f));
        }
        emit pageSizeChanged();
        update();
    });
    update();
}

// A null external_ selects the internal manager.
TGExManager* TGraphControl::GraphManager() const {
    return external_ ? external_.data() : manager_;
}

// Passing null returns to the internal manager, which is kept the whole time.
void TGraphControl::setExternalManager(TGExManager* manager) {
    external_ = manager;
    bindManager();
}

TGExGenericVisualObject* TGraphControl::MainVisualObject() const {
    return main_;
}

TGExGenericTextObject* TGraphControl::editedObject() const {
    return edited_;
}

// On success, editing is closed without storing and the active manager's selection is cleared
// before the internal manager is replaced. While an external manager is set, GraphManager keeps
// returning it, so the loaded page lands only in the internal one.
void TGraphControl::LoadFromStream(const QByteArray& json) {
    // Read into a fresh manager first, so that a broken stream leaves the current page intact.
    auto* fresh = new TGExManager(this);
    try {
        TGExStreamer::loadInto(fresh, json, nullptr);
    } catch (...) {
        delete fresh;
        throw;
    }
    endEditing(false);
    GraphManager()->Selection().Clear();
    disconnect(pageConnection_);
    delete manager_;
    manager_ = fresh;
    manager_->SetView(this);
    // The fresh manager is given the internal name whatever the stream set.
    if (manager_->objectName() != "gcInternalGraphManager")
        manager_->setObjectName("gcInternalGraphManager");
    if (!manager_->GetMainVisualObject())
        createPage();
    bindManager();
}

// The manager repaints one pixel beyond the dirty rectangle on every side.
void TGraphControl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect clip = event->rect().adjusted(-1, -1, 1, 1);
    try {
        GraphManager()->Paint(painter, 0, QRegion(clip), rect());
    } catch (const std::exception& e) {
        // An exception must not leave the event loop; the page shows blank and the fault is
        // reported once, after painting.
        painter.fillRect(event->rect(), Qt::white);
        const QString message = QString::fromStdString(e.what());
        // lastPaintError_ is not reset after a later successful paint, so the same text failing
        // again is not reported a second time.
        if (message != lastPaintError_) {
            lastPaintError_ = message;
            QTimer::singleShot(0, this, [message] { TGExMessages::warning("Fel", message); });
        }
        return;
    }
    // The rubber band inverts the pixels under a cosmetic dotted pen, so it stays visible on any
    // colour and is removed by repainting its area.
    if (!feedback_.isNull()) {
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(feedback_);
    }
}

TGExGenericVisualObject* TGraphControl::ObjectAt(int x, int y) const {
    return GraphManager()->HitTestPixel(x, y, !designMode_);
}

bool TGraphControl::insideMain(QPoint pos) const {
    return main_ && main_->pagePixelRect().contains(pos);
}

// Divides by PixConv's sx and sy and subtracts the object's page origin; a null object gives page
// millimetres. With sx = 4, x = 100 and origin.x = 10 the result is 25 - 10 = 15.
QPointF TGraphControl::objectMM(TGExGenericVisualObject* object, QPoint pos) const {
    TGPixConv& conv = GraphManager()->PixConv();
    const QPointF origin = object ? object->pageOriginMM() : QPointF();
    return {pos.x() / double(conv.sx()) - origin.x(), pos.y() / double(conv.sy()) - origin.y()};
}

// Sets the cursor as a side effect; mouse moves call it only for that, and only a press uses the
// result. Priority runs: rubber-band option, then sizing (exactly one selected, not locked), then
// moving, then selecting. Handle 3 yields gmaSizeObjectByLeft + 3, which dragRect turns back into
// 3.
TGraphMouseAction TGraphControl::chooseAction(QPoint pos, TGExGenericVisualObject* under) {
    if (options_ & gcoDrawSelection) {
        setCursor(Qt::CrossCursor);
        return gmaDrawSelection;
    }
    TGExManager* manager = GraphManager();
    int handle = -1;
    if (under && under->Selected())
        handle = under->HitTestHandles(pos);
    // A handle of the single selected object counts even just outside it.
    if (handle < 0 && manager->Selection().Count() == 1) {
        auto* selected = qobject_cast<TGExGenericVisualObject*>(manager->Selection().Item(0));
        if (selected) {
            handle = selected->HitTestHandles(pos);
            if (handle >= 0)
                under = selected;
        }
    }
    if (handle >= 0)
        setCursor(handleCursor(handle));
    else if (under && under != main_ && (under->Selectable() || designMode_))
        setCursor(Qt::ArrowCursor);
    else
        setCursor(under ? under->Cursor() : Qt::CrossCursor);

    if ((options_ & gcoSizeObject) && handle >= 0 && manager->Selection().Count() == 1 &&
        !(under && under->Locked()))
        return TGraphMouseAction(gmaSizeObjectByLeft + handle);
    // Moving is also chosen over empty space; acted_ then stays null, and the drag shows no
    // feedback.
    if ((options_ & gcoMoveObject) && !(under && under->Locked()))
        return gmaMoveObject;
    if (options_ & gcoSelectObject)
        return gmaSelectObject;
    return gmaNone;
}

// edited_ is cleared whether or not the editor stored its text.
void TGraphControl::endEditing(bool store) {
    if (edited_)
        edited_->EndEditing(store);
    edited_ = nullptr;
}

// Only a left press in screen render mode is handled. An empty spot on the page counts as the main
// object. A true return from the object's MouseDown consumes the press, so no action is set.
void TGraphControl::mousePressEvent(QMouseEvent* event) {
    TGExManager* manager = GraphManager();
    if (manager->GManager()->RenderMode() != rmScreen || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    TGExGenericVisualObject* under = ObjectAt(pos.x(), pos.y());
    if (!under && main_ && insideMain(pos))
        under = main_;
    under_ = under;
    if (under && under->MouseDown(event->button(), event->modifiers(), objectMM(under, pos))) {
        action_ = gmaNone;
        acted_ = nullptr;
        return;
    }
    action_ = chooseAction(pos, under);
    acted_ = nullptr;
    switch (action_) {
    case gmaSelectObject:
    case gmaMoveObject: {
        // The main object never becomes acted_, so a click on the page background selects nothing,
        // and the release then clears the selection unless Shift is held.
        if (under && under != main_ && (designMode_ || under->Selectable()))
            acted_ = under;
        endEditing(true);
        auto* text = qobject_cast<TGExGenericTextObject*>(acted_.data());
        const bool onlySelected =
            acted_ && manager->Selection().Count() == 1 && manager->Selection().Item(0) == acted_;
        // All must hold: acted_ is already the only selected object, the press comes within
        // doubleClickMs of the last release (release at 1000, press at 1250 gives 250 < 300), and
        // the text is editable or design mode is on. If the editor fails to start, the select or
        // move action stays.
        if (onlySelected && clock_() - lastRelease_ < doubleClickMs && text &&
            (text->Editable() || designMode_) && (options_ & gcoAutoEditTextObject)) {
            if (TGExEditor::Start(text, this, double(manager->PixConv().fontScale()))) {
                edited_ = text;
                action_ = gmaNone;
                acted_ = nullptr;
            }
        }
        break;
    }
    // The single selected object is kept as acted_ before the clear; on release Remove then fails
    // and that object is added back.
    case gmaDrawSelection:
        if (manager->Selection().Count() == 1)
            acted_ = qobject_cast<TGExGenericVisualObject*>(manager->Selection().Item(0));
        manager->Selection().Clear();
        break;
    case gmaNone:
        acted_ = under;
        break;
    // Sizing acts on the first selected object; chooseAction offers sizing only when exactly one
    // is selected.
    default:
        acted_ = qobject_cast<TGExGenericVisualObject*>(manager->Selection().Item(0));
        break;
    }
    press_ = pos;
    lastDrag_ = pos;
    dragging_ = true;
}

// Returns the pixel rectangle the drag would produce; a null rectangle means no feedback.
QRect TGraphControl::dragRect(QPoint pos) const {
    const QPoint delta = pos - press_;
    switch (action_) {
    case gmaDrawSelection:
        return QRect(press_, pos).normalized();
    case gmaMoveObject:
        return acted_ ? acted_->pagePixelRect().translated(delta) : QRect();
    case gmaSelectObject:
    case gmaNone:
        return QRect();
    default:
        break;
    }
    if (!acted_)
        return QRect();
    int l = acted_->pagePixelRect().left(), t = acted_->pagePixelRect().top();
    int r = acted_->pagePixelRect().right(), b = acted_->pagePixelRect().bottom();
    // For handle 6 (left and bottom), a rectangle from (10,10) to (50,40) dragged by (+60,+5)
    // gives l = 70 and b = 45, which becomes (50,10) to (70,45).
    const int handle = action_ - gmaSizeObjectByLeft;
    if (handle == 0 || handle == 3 || handle == 6)
        l += delta.x();
    if (handle == 1 || handle == 4 || handle == 7)
        r += delta.x();
    if (handle == 2 || handle == 3 || handle == 4)
        t += delta.y();
    if (handle == 5 || handle == 6 || handle == 7)
        b += delta.y();
    // An edge dragged past the opposite one flips the rectangle.
    return QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r), std::max(t, b)));
}

// Both the old and the new rectangle are repainted one pixel wider so the outline's edges are
// erased and drawn; an unchanged rectangle costs nothing.
void TGraphControl::setFeedback(const QRect& rect) {
    if (rect == feedback_)
        return;
    if (!feedback_.isNull())
        update(feedback_.adjusted(-1, -1, 1, 1));
    feedback_ = rect;
    if (!feedback_.isNull())
        update(feedback_.adjusted(-1, -1, 1, 1));
}

// Outside a left drag, this tracks hovering: MouseLeave and MouseEnter fire when the object under
// the pointer changes, then MouseMove, and the cursor is refreshed in screen mode.
void TGraphControl::mouseMoveEvent(QMouseEvent* event) {
    QPoint pos = event->position().toPoint();
    TGExManager* manager = GraphManager();
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        TGExGenericVisualObject* under = ObjectAt(pos.x(), pos.y());
        if (under != under_) {
            if (under_)
                under_->MouseLeave(event->modifiers(), objectMM(under_, pos));
            if (under)
                under->MouseEnter(event->modifiers(), objectMM(under, pos));
            under_ = under;
        }
        if (under)
            under->MouseMove(event->modifiers(), objectMM(under, pos));
        if (manager->GManager()->RenderMode() == rmScreen)
            chooseAction(pos, under);
        return;
    }
    // A pointer off the page snaps back to the press point, so the drag delta becomes zero.
    if (!insideMain(pos))
        pos = press_;
    lastDrag_ = pos;
    QRect rect = dragRect(pos);
    bool doDefault = true;
    // Called only for a non-null rectangle, so plain select actions never reach it; clearing
    // doDefault hides the feedback.
    if (OnDrawSelection && !rect.isNull())
        OnDrawSelection(this, acted_, rect, doDefault);
    setFeedback(doDefault ? rect : QRect());
}

// MouseUp reaches the object under the pointer for any button, before and apart from drag
// handling. A release off the page, or with no action, leaves the selection alone.
void TGraphControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (TGExGenericVisualObject* under = ObjectAt(pos.x(), pos.y()))
        under->MouseUp(event->button(), event->modifiers(), objectMM(under, pos));
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    TGExManager* manager = GraphManager();
    setFeedback(QRect());
    if (insideMain(pos) && action_ != gmaNone) {
        // A select action yields a zero-size rectangle, which is empty and so is reported as
        // gmaSelectObject.
        const QRect result = action_ == gmaSelectObject ? QRect(pos, QSize(0, 0))
                                                        : dragRect(insideMain(pos) ? pos : press_);
        // With Shift, a click on an object already selected removes it; without Shift the
        // selection was just cleared, so Remove fails and the object is added.
        if (!(event->modifiers() & Qt::ShiftModifier))
            manager->Selection().Clear();
        bool added = false;
        if (acted_) {
            if (!manager->Selection().Remove(acted_)) {
                manager->Selection().Add(acted_);
                added = true;
            }
        }
        // Reported only when this release added acted_. A move that ends where it began gives a
        // rectangle equal to the sole object's, so it is reported as a selection.
        if (OnGraphMouseAction && added) {
            const auto& sel = manager->Selection();
            auto* only =
                sel.Count() == 1 ? qobject_cast<TGExGenericVisualObject*>(sel.Item(0)) : nullptr;
            if (result.isEmpty() || (only && only->pagePixelRect() == result))
                OnGraphMouseAction(this, gmaSelectObject, result);
            else if (sel.Count() <= 1 || sel.Item(0) == acted_ || !(options_ & gcoSelectObject))
                OnGraphMouseAction(this, action_, result);
            else
                OnGraphMouseAction(this, gmaSelectObject, result);
        } else if (OnGraphMouseAction && !acted_ && action_ == gmaDrawSelection) {
            // A rubber band over no object still reports its rectangle (zooming uses it).
            OnGraphMouseAction(this, gmaDrawSelection, result);
        }
    }
    // Only a left-button drag release stamps the time used by the double-click test.
    acted_ = nullptr;
    lastRelease_ = clock_();
}

// Arrow keys scroll the nearest enclosing QScrollArea by one single step; QScrollBar::setValue
// keeps the value in range. Without a scroll area, and for other keys, default handling applies.
void TGraphControl::keyPressEvent(QKeyEvent* event) {
    QScrollArea* box = nullptr;
    for (QWidget* w = parentWidget(); w && !box; w = w->parentWidget())
        box = qobject_cast<QScrollArea*>(w);
    if (!box) {
        QWidget::keyPressEvent(event);
        return;
    }
    QScrollBar* h = box->horizontalScrollBar();
    QScrollBar* v = box->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The page size in millimetres follows the widget, except while loading, so a loaded page size is
// not overwritten; the pageChanged handler skips resizing when autoPageSize_ is set, so the two
// never feed each other. At 96 dpi, 793 pixels give about 209.8 mm.
void TGraphControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    TGExManager* manager = GraphManager();
    if (autoPageSize_ && !manager->isLoading()) {
        const qreal f = 25.4 / TGPixConv::screenDpi();
        manager->setPageSizeX(width() * f);
        manager->setPageSizeY(height() * f);
    }
}

// OnShowHint starts from the widget's tool tip and may change the text or clear show; with nothing
// under the pointer, main_ is used. Returning true keeps Qt's default tool tip from appearing.
bool TGraphControl::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && OnShowHint) {
        auto* help = static_cast<QHelpEvent*>(event);
        TGExGenericVisualObject* object = ObjectAt(help->pos().x(), help->pos().y());
        if (!object)
            object = main_;
        const QPointF mm = objectMM(object, help->pos());
        QString hint = toolTip();
        bool show = true;
        OnShowHint(this, object, mm.x(), mm.y(), hint, show);
        if (show && !hint.isEmpty())
            QToolTip::showText(help->globalPos(), hint, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
