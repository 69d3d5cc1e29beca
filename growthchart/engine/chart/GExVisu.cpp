/*
 * Implements the base of visual chart objects: millimetre bounds (left, top, width, height) with
 * four draw margins, pixel conversion through the page host's converter, docking layout of
 * children, clipped drawing, hit testing, selection handles and mouse event forwarding. Positions
 * are relative to the parent's inner area; page positions come from summing offsets up the parent
 * chain. Geometry and appearance changes invalidate the old and new pixel areas through the page
 * host, and size changes re-run Realign on the object and on its parent. Drawing runs BeginDraw,
 * background, content, border, children, selection and EndDraw, with each object clipped to its
 * parent's last clip.
 */
#include "growthchart/engine/chart/GExVisu.h"

#include "growthchart/engine/draw/GCusDraw.h"

#include <QImage>
#include <QPainter>
#include <cmath>

TGExGenericVisualObject::TGExGenericVisualObject(QObject* owner) : TGExGenericObject(owner) {
    // Fills panel_ from the default geometry so that it is valid before any setter runs.
    UpdateArea();
}

void TGExGenericVisualObject::UpdateArea() {
    // panel_ mirrors the inner area: its origin is the position plus the left and top margins, and
    // its size is the inner width and height. SetMM and SetBoundsMM call this after storing new
    // values.
    panel_.Left = mm_[0] + margin_[0];
    panel_.Top = mm_[1] + margin_[1];
    panel_.Width = innerWidth();
    panel_.Height = innerHeight();
}

TGExGenericVisualObject::~TGExGenericVisualObject() {
    // A selected object reports its removal to the page host.
    if (selected_)
        if (IGExPageHost* host = PageHost())
            host->ObjectGoing(this);
}

bool TGExGenericVisualObject::CanBeParent(QObject* parent) const {
    // A visual object may sit inside another visual object or directly inside a manager; any other
    // parent is refused.
    if (qobject_cast<TGExGenericVisualObject*>(parent))
        return true;
    auto* generic = qobject_cast<TGExGenericObject*>(parent);
    return generic && generic->AsManager();
}

TGPoint TGExGenericVisualObject::DrawOffset() const {
    TGPoint offset;
    // Adds each level's position and its left and top draw margins up to the root. For example, a
    // child at 5 mm with a 1 mm margin, inside a parent at 10 mm with a 2 mm margin, gives 18 mm.
    for (const TGExGenericVisualObject* v = this; v; v = v->ParentVisual()) {
        offset.X += v->MMLeft() + v->MMDrawMarginLeft();
        offset.Y += v->MMTop() + v->MMDrawMarginTop();
    }
    return offset;
}

TGPoint TGExGenericVisualObject::MapTo(const TGExGenericVisualObject* other,
                                       TGPoint position) const {
    // Converts a point in this object's inner coordinates into other's inner coordinates; a null
    // other gives page coordinates.
    const TGPoint from = DrawOffset();
    const TGPoint to = other ? other->DrawOffset() : TGPoint{};
    return {position.X + from.X - to.X, position.Y + from.Y - to.Y};
}

IGExPageHost* TGExGenericVisualObject::PageHost() const {
    // Null when the root does not implement IGExPageHost, which turns off pixel conversion,
    // invalidation and drawing for the whole tree.
    return dynamic_cast<IGExPageHost*>(Root());
}

TGExGenericVisualObject* TGExGenericVisualObject::ParentVisual() const {
    return qobject_cast<TGExGenericVisualObject*>(parent());
}

QList<TGExGenericVisualObject*> TGExGenericVisualObject::visualChildren() const {
    QList<TGExGenericVisualObject*> list;
    for (QObject* child : children())
        if (auto* v = qobject_cast<TGExGenericVisualObject*>(child))
            list.append(v);
    return list;
}

TGPointValue TGExGenericVisualObject::GetMM(int index) const {
    // Index 0 to 3 selects left, top, width and height; 4 to 7 selects the draw margins in left,
    // top, right, bottom order.
    return index < 4 ? mm_[index] : margin_[index - 4];
}

void TGExGenericVisualObject::SetMM(int index, TGPointValue value) {
    // Non-finite values are dropped. Values pass through roundMM before the comparison, so writes
    // that round to the current value do nothing.
    if (!std::isfinite(value))
        return;
    value = roundMM(value);
    TGPointValue& field = index < 4 ? mm_[index] : margin_[index - 4];
    if (field == value)
        return;
    // Invalidating before and after the store repaints both the old area and the new one.
    Invalidate();
    field = value;
    Invalidate();
    UpdateArea();
    // Width, height and every margin change the inner area, so children and parent are realigned;
    // a change of left or top only moves the object.
    if (index >= 2)
        SizeChanged();
}

void TGExGenericVisualObject::SetBoundsMM(const TGRect& rect) {
    if (!std::isfinite(rect.Left) || !std::isfinite(rect.Top) || !std::isfinite(rect.Right) ||
        !std::isfinite(rect.Bottom))
        return;
    const TGPointValue l = roundMM(rect.Left), t = roundMM(rect.Top);
    // Width and height come from the rounded differences, and right and bottom are not stored; a
    // negative size is not clamped here.
    const TGPointValue w = roundMM(rect.Right - rect.Left), h = roundMM(rect.Bottom - rect.Top);
    if (l == mm_[0] && t == mm_[1] && w == mm_[2] && h == mm_[3])
        return;
    const bool resized = w != mm_[2] || h != mm_[3];
    Invalidate();
    mm_[0] = l;
    mm_[1] = t;
    mm_[2] = w;
    mm_[3] = h;
    Invalidate();
    UpdateArea();
    if (resized)
        SizeChanged();
}

void TGExGenericVisualObject::SizeChanged() {
    // Realign lays out this object's own children; realignParent lays out its siblings again,
    // since docked siblings depend on this object's size.
    Realign();
    realignParent();
}

void TGExGenericVisualObject::realignParent() {
    if (TGExGenericVisualObject* parentVisual = ParentVisual())
        parentVisual->Realign();
}

QPointF TGExGenericVisualObject::pageOriginMM() const {
    qreal x = 0, y = 0;
    for (const TGExGenericVisualObject* v = this; v; v = v->ParentVisual()) {
        // Same sum as DrawOffset, computed from the raw fields as doubles.
        x += double(v->mm_[0] + v->margin_[0]);
        y += double(v->mm_[1] + v->margin_[1]);
    }
    return {x, y};
}

static TGPixConv* convOf(const TGExGenericVisualObject* object) {
    // Null without a page host; every pixel accessor below then answers 0 or does nothing.
    IGExPageHost* host = object->PageHost();
    return host ? &host->PixConv() : nullptr;
}

int TGExGenericVisualObject::Left() const {
    TGPixConv* c = convOf(this);
    // Pixel values truncate toward zero. For example, 10.7 mm at 3.78 px/mm gives 40.
    return c ? int(mm_[0] * c->sx()) : 0;
}
int TGExGenericVisualObject::Top() const {
    TGPixConv* c = convOf(this);
    return c ? int(mm_[1] * c->sy()) : 0;
}
int TGExGenericVisualObject::Width() const {
    TGPixConv* c = convOf(this);
    return c ? int(mm_[2] * c->sx()) : 0;
}
int TGExGenericVisualObject::Height() const {
    TGPixConv* c = convOf(this);
    return c ? int(mm_[3] * c->sy()) : 0;
}
void TGExGenericVisualObject::setLeft(int v) {
    if (TGPixConv* c = convOf(this))
        setMMLeft(v / c->sx());
}
void TGExGenericVisualObject::setTop(int v) {
    if (TGPixConv* c = convOf(this))
        setMMTop(v / c->sy());
}
void TGExGenericVisualObject::setWidth(int v) {
    if (TGPixConv* c = convOf(this))
        setMMWidth(v / c->sx());
}
void TGExGenericVisualObject::setHeight(int v) {
    if (TGPixConv* c = convOf(this))
        setMMHeight(v / c->sy());
}

QRect TGExGenericVisualObject::GetPixelRect() const {
    TGPixConv* c = convOf(this);
    if (!c)
        return {};
    // The rectangle is in the object's inner pixel coordinates: it starts at minus the left and
    // top margins and spans the full width and height. The right and bottom ends are inclusive,
    // hence the -1.
    const int l = -int(margin_[0] * c->sx()), t = -int(margin_[1] * c->sy());
    const int r = int((mm_[2] - margin_[0]) * c->sx()), b = int((mm_[3] - margin_[1]) * c->sy());
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

void TGExGenericVisualObject::SetPixelRect(const QRect& rect) {
    TGPixConv* c = convOf(this);
    if (!c)
        return;
    // parentX and parentY are the page origin of the parent's inner area. Subtracting them turns
    // page pixel input back into parent-relative millimetres, and the +1 undoes the inclusive
    // right and bottom ends.
    const QPointF origin = pageOriginMM();
    const TGPointValue parentX = origin.x() - double(mm_[0] + margin_[0]);
    const TGPointValue parentY = origin.y() - double(mm_[1] + margin_[1]);
    SetBoundsMM({rect.left() / c->sx() - parentX, rect.top() / c->sy() - parentY,
                 (rect.right() + 1) / c->sx() - parentX, (rect.bottom() + 1) / c->sy() - parentY});
}

QRect TGExGenericVisualObject::pagePixelRect() const {
    TGPixConv* c = convOf(this);
    if (!c)
        return {};
    const QPointF o = pageOriginMM();
    // x0 and y0 are the page position of the outer top-left corner, before its pixel conversion
    // through TGPixConv::toPixel.
    const TGPointValue x0 = o.x() - double(margin_[0]), y0 = o.y() - double(margin_[1]);
    const int l = TGPixConv::toPixel(x0 * c->sx()), t = TGPixConv::toPixel(y0 * c->sy());
    const int r = TGPixConv::toPixel((x0 + mm_[2]) * c->sx());
    const int b = TGPixConv::toPixel((y0 + mm_[3]) * c->sy());
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

QRect TGExGenericVisualObject::Region() const {
    // A rectangle squeezed below nothing by its layout covers no pixels.
    if (mm_[2] <= 0 || mm_[3] <= 0)
        return QRect();
    // Region is one pixel wider and taller than pagePixelRect, so a repaint also covers the right
    // and bottom edge pixels.
    return pagePixelRect().adjusted(0, 0, 1, 1);
}

void TGExGenericVisualObject::setAlign(TGExAlign a) {
    if (a == align_)
        return;
    align_ = a;
    realignParent();
}

void TGExGenericVisualObject::setBackGroundColor(TColor c) {
    if (c == bgColor_)
        return;
    bgColor_ = c;
    // Clearing the colour sets the blend back to 255, the value at which FillBackground does a
    // plain fill.
    if (c == clNone)
        bgBlend_ = 255;
    Invalidate();
}

void TGExGenericVisualObject::setBackGroundBlend(int b) {
    // Blends outside 0 to 255 are clamped; 255 means an opaque fill.
    b = std::clamp(b, 0, 255);
    if (b == bgBlend_)
        return;
    bgBlend_ = b;
    Invalidate();
}

void TGExGenericVisualObject::setBorderColor(TColor c) {
    if (c == borderColor_)
        return;
    borderColor_ = c;
    Invalidate();
}

void TGExGenericVisualObject::setBorderSize(TGPointValue s) {
    if (s == borderSize_)
        return;
    borderSize_ = s;
    Invalidate();
}

void TGExGenericVisualObject::setVisible(bool on) {
    if (on == visible_)
        return;
    // Invalidate ignores invisible objects, so invalidating before and after the change covers
    // both hiding and showing.
    Invalidate();
    visible_ = on;
    Invalidate();
    // The parent realigns because visibility affects docking: a hidden docked child still gets
    // bounds but takes no space.
    realignParent();
}

int TGExGenericVisualObject::ZOrder() const {
    QObject* owner = parent();
    if (!owner)
        return 0;
    int index = 0;
    // Only visual siblings that come before this one in the parent's child list are counted; other
    // children do not change the index.
    for (QObject* child : owner->children()) {
        if (child == this)
            return index;
        if (qobject_cast<TGExGenericVisualObject*>(child))
            ++index;
    }
    return index;
}

void TGExGenericVisualObject::setZOrder(int z) {
    QObject* owner = parent();
    // No parent, a negative target or the current position leaves the order unchanged.
    if (!owner || z == ZOrder() || z < 0)
        return;
    QList<QObject*> visuals;
    // The list leaves out this object, so index z names the sibling it should go before. A z at or
    // past the count passes null as the anchor.
    for (QObject* child : owner->children())
        if (qobject_cast<TGExGenericVisualObject*>(child) && child != this)
            visuals.append(child);
    moveChildBefore(owner, this, z < visuals.size() ? visuals[z] : nullptr);
    Invalidate();
    realignParent();
}

void TGExGenericVisualObject::EndLayout() {
    // BeginLayout and EndLayout calls nest; only the EndLayout that brings the count back to zero
    // realigns, and extra calls are ignored.
    if (layoutSuspend_ > 0 && --layoutSuspend_ == 0)
        Realign();
}

void TGExGenericVisualObject::Realign() {
    // Skipped while loading (AllLoaded realigns the root afterwards), while layout is suspended,
    // or when re-entered from a child's SizeChanged that reaches this parent.
    if (isLoading() || layoutSuspend_ > 0 || layingOut_)
        return;
    layingOut_ = true;
    const TGPointValue w = innerWidth(), h = innerHeight();
    // free is the still unused part of the inner area; it shrinks as each docked child takes a
    // strip.
    TGRect free{0, 0, w, h};
    const QList<TGExGenericVisualObject*> kids = visualChildren();
    // The passes run in a fixed order, so top and bottom strips span the full width, while left
    // and right strips only get the height left between them. Within a pass, children go in
    // z-order.
    for (TGExAlign pass : {gaTop, gaBottom, gaLeft, gaRight, gaClient, gaKeepProportions}) {
        for (TGExGenericVisualObject* child : kids) {
            if (child->align_ != pass)
                continue;
            const TGPointValue cw = child->mm_[2], ch = child->mm_[3];
            switch (pass) {
            case gaTop:
                // For example, with an inner area of 100 x 50: a top child 10 high gets
                // (0,0,100,10), then a bottom child 5 high gets (0,45,100,50), then a left child
                // 20 wide gets (0,10,20,45).
                child->SetBoundsMM({0, free.Top, w, free.Top + ch});
                if (child->visible_)
                    free.Top += ch;
                break;
            case gaBottom:
                child->SetBoundsMM({0, free.Bottom - ch, w, free.Bottom});
                if (child->visible_)
                    free.Bottom -= ch;
                break;
            case gaLeft:
                child->SetBoundsMM({free.Left, free.Top, free.Left + cw, free.Bottom});
                if (child->visible_)
                    free.Left += cw;
                break;
            case gaRight:
                child->SetBoundsMM({free.Right - cw, free.Top, free.Right, free.Bottom});
                if (child->visible_)
                    free.Right -= cw;
                break;
            case gaClient:
                // gaClient fills whatever remains; several client children all get the same area.
                child->SetBoundsMM(free);
                break;
            // gaKeepProportions scales position, size and margins by the ratio of the new inner
            // size to the previous one. For example, a parent width going from 100 to 150 gives fx
            // 1.5, and a child at 10 that is 20 wide moves to 15 and becomes 30 wide. A previous
            // size of zero gives a factor of 1.
            default: {
                if (!resizeChildren_)
                    break;
                const TGPointValue fx = lastInnerW_ != 0 ? w / lastInnerW_ : 1;
                const TGPointValue fy = lastInnerH_ != 0 ? h / lastInnerH_ : 1;
                if (fx == 1 && fy == 1)
                    break;
                // BeginLayout stops the child's own Realign during the five setters. The counter
                // is then lowered directly instead of through EndLayout, so the child is laid out
                // only once, by the loop below.
                child->BeginLayout();
                child->SetBoundsMM({child->mm_[0] * fx, child->mm_[1] * fy,
                                    (child->mm_[0] + cw) * fx, (child->mm_[1] + ch) * fy});
                child->setMMDrawMarginLeft(child->margin_[0] * fx);
                child->setMMDrawMarginRight(child->margin_[2] * fx);
                child->setMMDrawMarginTop(child->margin_[1] * fy);
                child->setMMDrawMarginBottom(child->margin_[3] * fy);
                child->layoutSuspend_--;
                break;
            }
            }
        }
    }
    // Each docked child then lays out its own children at its new size; a child with gaNone is
    // realigned only through its own size changes.
    for (TGExGenericVisualObject* child : kids)
        if (child->align_ != gaNone)
            child->Realign();
    // Stored so that the next keep-proportions pass can compute its scale factors.
    lastInnerW_ = w;
    lastInnerH_ = h;
    layingOut_ = false;
    AfterLayout();
}

void TGExGenericVisualObject::Invalidate() {
    // Nothing is repainted while loading, for an invisible object, or without a host that has a
    // view.
    if (isLoading() || !visible_)
        return;
    IGExPageHost* host = PageHost();
    if (!host || !host->HasView())
        return;
    host->InvalidateRegion(QRegion(Region()), false);
}

bool TGExGenericVisualObject::BeginDraw(TGCustomDrawer& drawer) {
    if (!visible_ || !PageHost())
        return false;
    TGPixConv& conv = *drawer.PixConv();
    // The clip is intersected with the parent's clip from the same drawing pass, so a child never
    // paints outside its parent; the root clips to the page size in pixels.
    QRect clip = Region();
    if (TGExGenericVisualObject* up = ParentVisual())
        clip &= up->lastClip_;
    else
        clip &= QRect(0, 0, conv.widthPx(), conv.heightPx());
    lastClip_ = clip;
    // An empty clip skips this object and, because Draw returns early, all of its children as
    // well.
    if (clip.isEmpty())
        return false;
    QPainter& p = drawer.Canvas();
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    // Sets the converter offset so that content coordinates are relative to this object's inner
    // area.
    conv.SetOffset(DrawOffset());
    drawer.Reset();
    return true;
}

void TGExGenericVisualObject::EndDraw(TGCustomDrawer& drawer) {
    drawer.Canvas().restore();
}

void TGExGenericVisualObject::FireDraw(TGExDrawEventType type) {
    if (OnDraw)
        OnDraw(this, Manager(), type);
}

void TGExGenericVisualObject::Draw(TGCustomDrawer& drawer) {
    if (!BeginDraw(drawer))
        return;
    FireDraw(deBeforeFillBkGnd);
    FillBackground(drawer);
    FireDraw(deBeforeDraw);
    DrawContent(drawer);
    FireDraw(deAfterDraw);
    // The converter offset is set again after the OnDraw handlers and the content have run, before
    // the border is drawn.
    drawer.PixConv()->SetOffset(DrawOffset());
    if (borderSize_ > 0)
        DrawBorder(drawer);
    DrawChildren(drawer);
    // Selection marks are drawn only for screen rendering, not in other render modes.
    if (selected_ && drawer.RenderMode() == rmScreen)
        DrawSelection(drawer.Canvas());
    EndDraw(drawer);
}

void TGExGenericVisualObject::FillBackground(TGCustomDrawer& drawer) {
    if (bgColor_ == clNone)
        return;
    drawer.Brush().setColor(bgColor_);
    drawer.Brush().setStyle(Qt::SolidPattern);
    const QRect area = pagePixelRect();
    // Falls back to a plain opaque fill when the blend is 255 or when the drawer's BlendFill
    // returns false.
    if (bgBlend_ >= 255 || !drawer.BlendFill(area, bgBlend_))
        drawer.Canvas().fillRect(area, toQColor(drawer.ConvertColor(bgColor_, false)));
}

void TGExGenericVisualObject::DrawChildren(TGCustomDrawer& drawer) {
    for (TGExGenericVisualObject* child : visualChildren())
        if (child->visible_)
            child->Draw(drawer);
}

void TGExGenericVisualObject::DrawBorder(TGCustomDrawer& drawer) {
    drawer.InsideFrame(pagePixelRect(), borderColor_, borderSize_);
}

void TGExGenericVisualObject::DrawSelection(QPainter& painter) {
    // Draws a dotted outline and eight 5 x 5 handles at the corners and edge midpoints; the centre
    // point gets no handle.
    const QRect r = SelectionRect();
    painter.save();
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    const int x[3] = {r.left(), r.center().x(), r.right()};
    const int y[3] = {r.top(), r.center().y(), r.bottom()};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1)
                painter.fillRect(QRect(x[i] - 2, y[j] - 2, 5, 5), Qt::black);
    painter.restore();
}

int TGExGenericVisualObject::HitTestHandles(QPoint pt) const {
    // Returns -1 for points outside the area grown by 3 px, and also for interior points away from
    // every edge.
    const QRect r = pagePixelRect().adjusted(0, 0, 1, 1);
    if (!r.adjusted(-3, -3, 3, 3).contains(pt))
        return -1;
    constexpr int tolerance = 3;
    // col is 0 near the left edge, 1 near the right edge and 2 otherwise. For example, a point 2
    // px right of the left edge and 1 px below the top gives 3.
    const int col = std::abs(pt.x() - r.left()) <= tolerance    ? 0
                    : std::abs(pt.x() - r.right()) <= tolerance ? 1
                                                                : 2;
    // 0 left, 1 right, 2 top, 3 top-left, 4 top-right, 5 bottom, 6 bottom-left, 7 bottom-right
    if (std::abs(pt.y() - r.top()) <= tolerance)
        return col == 0 ? 3 : col == 1 ? 4 : 2;
    if (std::abs(pt.y() - r.bottom()) <= tolerance)
        return col == 0 ? 6 : col == 1 ? 7 : 5;
    return col == 0 ? 0 : col == 1 ? 1 : -1;
}

QColor TGExGenericVisualObject::PaintedColorAt(QPoint pt, QColor background) {
    IGExPageHost* host = PageHost();
    if (!host)
        return background;
    // Renders this object and its children into a 1 x 1 image shifted so that pt lands on pixel
    // (0,0).
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.translate(-pt);
    TGCustomDrawer* drawer = host->GDrawer();
    // The drawer's canvas, render mode and selection state are put back afterwards, also when
    // drawing throws.
    QPainter* previous = drawer->hasCanvas() ? &drawer->Canvas() : nullptr;
    const TGRenderMode previousMode = drawer->RenderMode();
    drawer->setCanvas(&painter, rmScreen);
    const bool wasSelected = selected_;
    // Selection is cleared during the probe so that the handles do not count as painted pixels.
    selected_ = false;
    try {
        Draw(*drawer);
    } catch (...) {
        selected_ = wasSelected;
        drawer->setCanvas(previous, previousMode);
        throw;
    }
    selected_ = wasSelected;
    drawer->setCanvas(previous, previousMode);
    painter.end();
    return image.pixelColor(0, 0);
}

int TGExGenericVisualObject::HitTest(QPoint pt) {
    if (!Region().contains(pt))
        return -1;
    int hit = 1;
    // A precise object outside design mode counts as hit only if painting changes the background
    // pixel on white or on black; if neither changes, the pixel is transparent and the hit is 0. A
    // handle of a selected object is always a hit.
    if (!(selected_ && HitTestHandles(pt) >= 0) && precise_ && !designMode_)
        hit = PaintedColorAt(pt, Qt::white) != QColor(Qt::white) ||
                      PaintedColorAt(pt, Qt::black) != QColor(Qt::black)
                  ? 1
                  : 0;
    // CustomHitTest can replace the result, and OnHitTest receives it after that.
    hit = CustomHitTest(pt, hit);
    if (OnHitTest)
        OnHitTest(this, hit);
    return hit;
}

void TGExGenericVisualObject::SetSelected(bool on) {
    if (on == selected_)
        return;
    selected_ = on;
    Invalidate();
}

bool TGExGenericVisualObject::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                        QPointF mm) {
    // pressed_ tracks the left button only.
    if (button == Qt::LeftButton)
        pressed_ = true;
    if (OnMouseDown)
        OnMouseDown(this, button, shift, mm.x(), mm.y());
    // Returns false after firing the handler.
    return false;
}

void TGExGenericVisualObject::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                      QPointF mm) {
    if (button == Qt::LeftButton)
        pressed_ = false;
    if (OnMouseUp)
        OnMouseUp(this, button, shift, mm.x(), mm.y());
}

void TGExGenericVisualObject::MouseMove(Qt::KeyboardModifiers shift, QPointF mm) {
    if (OnMouseMove)
        OnMouseMove(this, shift, mm.x(), mm.y());
}

void TGExGenericVisualObject::MouseEnter(Qt::KeyboardModifiers shift, QPointF mm) {
    if (OnMouseEnter)
        OnMouseEnter(this, shift, mm.x(), mm.y());
}

void TGExGenericVisualObject::MouseLeave(Qt::KeyboardModifiers shift, QPointF mm) {
    if (OnMouseLeave)
        OnMouseLeave(this, shift, mm.x(), mm.y());
}

void TGExGenericVisualObject::Loaded() {
    TGExGenericObject::Loaded();
}

void TGExGenericVisualObject::AllLoaded() {
    TGExGenericObject::AllLoaded();
    // Only the root visual realigns after the whole tree has loaded, since Realign was skipped
    // during loading; its Realign then recurses into the docked children.
    if (!ParentVisual())
        Realign();
}

QStringList TGExGenericVisualObject::eventNames() const {
    return TGExGenericObject::eventNames() +
           QStringList{"OnDraw",      "OnHitTest",    "OnMouseDown", "OnMouseUp",
                       "OnMouseMove", "OnMouseEnter", "OnMouseLeave"};
}

bool TGExGenericVisualObject::assignEvent(const QString& event, const std::any& handler) {
    // Each known event name is stored through assignIf; other names are passed on to the base
    // class.
    if (event == "OnDraw")
        return assignIf(OnDraw, handler);
    if (event == "OnHitTest")
        return assignIf(OnHitTest, handler);
    if (event == "OnMouseDown")
        return assignIf(OnMouseDown, handler);
    if (event == "OnMouseUp")
        return assignIf(OnMouseUp, handler);
    if (event == "OnMouseMove")
        return assignIf(OnMouseMove, handler);
    if (event == "OnMouseEnter")
        return assignIf(OnMouseEnter, handler);
    if (event == "OnMouseLeave")
        return assignIf(OnMouseLeave, handler);
    return TGExGenericObject::assignEvent(event, handler);
}
