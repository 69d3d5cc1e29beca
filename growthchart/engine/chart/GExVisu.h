#pragma once
// Visual objects: rectangles in millimetres inside their parent's inner area, with margins,
// background, border, alignment, hit testing and the drawing sequence with its events.
#include "growthchart/engine/chart/GExPageHost.h"
#include "growthchart/engine/core/GExClass.h"

#include <QRect>

class QPainter;
class TGCustomDrawer;

enum TGExDrawEventType { deBeforeFillBkGnd, deBeforeDraw, deAfterDraw };
using TGExDrawEvent =
    std::function<void(QObject* sender, TGExManager* manager, TGExDrawEventType type)>;
using TGExHitTestEvent = std::function<void(QObject* sender, int& hit)>;
using TGExMouseEvent =
    std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                       TGPointValue x, TGPointValue y)>;
using TGExMouseMoveEvent = std::function<void(QObject* sender, Qt::KeyboardModifiers shift,
                                              TGPointValue x, TGPointValue y)>;

// The layout rectangle of a visual object: its inner area in the parent's inner area, and for
// graph objects the value ranges the scales write into it.
struct TGPanel {
    TGPointValue Left = 0, Top = 0, Width = 0, Height = 0;
    TGPointValue XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

class TGExGenericVisualObject : public TGExGenericObject {
    Q_OBJECT
public:
    enum TGExAlign { gaNone, gaTop, gaBottom, gaLeft, gaRight, gaClient, gaKeepProportions };
    Q_ENUM(TGExAlign)

    Q_INVOKABLE explicit TGExGenericVisualObject(QObject* owner = nullptr);
    ~TGExGenericVisualObject() override;

    bool CanBeParent(QObject* parent) const override;

    // Geometry in millimetres, rounded to 0.01 mm, relative to the parent's inner area.
    TGPointValue MMLeft() const { return mm_[0]; }
    TGPointValue MMTop() const { return mm_[1]; }
    TGPointValue MMWidth() const { return mm_[2]; }
    TGPointValue MMHeight() const { return mm_[3]; }
    void setMMLeft(TGPointValue v) { SetMM(0, v); }
    void setMMTop(TGPointValue v) { SetMM(1, v); }
    void setMMWidth(TGPointValue v) { SetMM(2, v); }
    void setMMHeight(TGPointValue v) { SetMM(3, v); }
    TGPointValue MMDrawMarginLeft() const { return margin_[0]; }
    TGPointValue MMDrawMarginTop() const { return margin_[1]; }
    TGPointValue MMDrawMarginRight() const { return margin_[2]; }
    TGPointValue MMDrawMarginBottom() const { return margin_[3]; }
    void setMMDrawMarginLeft(TGPointValue v) { SetMM(4, v); }
    void setMMDrawMarginTop(TGPointValue v) { SetMM(5, v); }
    void setMMDrawMarginRight(TGPointValue v) { SetMM(6, v); }
    void setMMDrawMarginBottom(TGPointValue v) { SetMM(7, v); }
    // Index 0..3 rectangle, 4..7 margins.
    virtual TGPointValue GetMM(int index) const;
    virtual void SetMM(int index, TGPointValue value);
    virtual void SetBoundsMM(const TGRect& rect);
    TGRect BoundsMM() const { return {mm_[0], mm_[1], mm_[0] + mm_[2], mm_[1] + mm_[3]}; }
    TGPointValue innerWidth() const { return mm_[2] - margin_[0] - margin_[2]; }
    TGPointValue innerHeight() const { return mm_[3] - margin_[1] - margin_[3]; }
    // Origin of the inner area on the page, in millimetres.
    QPointF pageOriginMM() const;

    // The same rectangle in pixels of the current target.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    // Pixel rectangle relative to the inner area origin, and on the page.
    virtual QRect GetPixelRect() const;
    virtual void SetPixelRect(const QRect& rect);
    QRect pagePixelRect() const;
    // The object's region: its pixel rectangle (page pixels) grown by one pixel right and below.
    virtual QRect Region() const;

    TGExAlign Align() const { return align_; }
    void setAlign(TGExAlign a);
    bool ResizeChildren() const { return resizeChildren_; }
    void setResizeChildren(bool on) { resizeChildren_ = on; }
    TColor BackGroundColor() const { return bgColor_; }
    void setBackGroundColor(TColor c);
    int BackGroundBlend() const { return bgBlend_; }
    void setBackGroundBlend(int b);
    TColor BorderColor() const { return borderColor_; }
    void setBorderColor(TColor c);
    TGPointValue BorderSize() const { return borderSize_; }
    void setBorderSize(TGPointValue s);
    bool Locked() const { return locked_; }
    void setLocked(bool on) { locked_ = on; }
    Qt::CursorShape Cursor() const { return cursor_; }
    void setCursor(Qt::CursorShape c) { cursor_ = c; }
    bool Selectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }
    bool Visible() const { return visible_; }
    void setVisible(bool on);
    int ZOrder() const;
    void setZOrder(int z);
    // Hit only where the object paints something.
    bool PreciseHitTest() const { return precise_; }
    void setPreciseHitTest(bool on) { precise_ = on; }

    TGExGenericVisualObject* ParentVisual() const;
    // The manager at the root of the page, when there is one.
    IGExPageHost* PageHost() const;
    // Where this object's inner area starts on the page: its and its parents' positions and
    // drawing margins added up.
    TGPoint DrawOffset() const;
    // A position in millimetres of this object's inner area, given in millimetres of another
    // object's inner area (nullptr: of the page), so that a hook drawing in one object can reach
    // an edge or a grid line of another.
    TGPoint MapTo(const TGExGenericVisualObject* other, TGPoint position) const;
    QList<TGExGenericVisualObject*> visualChildren() const;

    virtual bool IsDrawable() const { return visible_ && Manager(); }
    // The drawing sequence: clip, events, background, content, border, children, selection.
    virtual void Draw(TGCustomDrawer& drawer);
    virtual void FillBackground(TGCustomDrawer& drawer);
    virtual void DrawContent(TGCustomDrawer& drawer) {}
    virtual void DrawChildren(TGCustomDrawer& drawer);
    virtual void DrawBorder(TGCustomDrawer& drawer);
    virtual void DrawSelection(QPainter& painter);
    // Selection outline in page pixels.
    virtual QRect SelectionRect() const { return pagePixelRect(); }

    // Layout of the children.
    void Realign();
    virtual void BeginLayout() { ++layoutSuspend_; }
    virtual void EndLayout();
    virtual void BeginUpdate() { ++layoutSuspend_; }
    virtual void EndUpdate() { EndLayout(); }
    virtual void AfterLayout() {}

    // -1 outside, 0 inside but not hit, 1 hit, 2.. handles (see HitTestHandles).
    virtual int HitTest(QPoint pagePixel);
    virtual int HitTestHandles(QPoint pagePixel) const;
    virtual int CustomHitTest(QPoint pagePixel, int hit) { return hit; }
    virtual QColor PaintedColorAt(QPoint pagePixel, QColor background);

    bool Selected() const { return selected_; }
    virtual void SetSelected(bool on);
    virtual bool IsEditing() const { return false; }
    virtual bool CanEdit() const { return false; }
    bool designMode() const { return designMode_; }
    void setDesignMode(bool on) { designMode_ = on; }
    bool pressed() const { return pressed_; }

    // True when the object consumed the press, so that the control does nothing more with it.
    virtual bool MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF mm);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF mm);
    virtual void MouseMove(Qt::KeyboardModifiers shift, QPointF mm);
    virtual void MouseEnter(Qt::KeyboardModifiers shift, QPointF mm);
    virtual void MouseLeave(Qt::KeyboardModifiers shift, QPointF mm);

    void Loaded() override;
    void AllLoaded() override;
    // Asks the manager to repaint the object's area.
    void Invalidate();

    QStringList eventNames() const override;
    TGExDrawEvent OnDraw;
    TGExHitTestEvent OnHitTest;
    TGExMouseEvent OnMouseDown;
    TGExMouseEvent OnMouseUp;
    TGExMouseMoveEvent OnMouseMove;
    TGExMouseMoveEvent OnMouseEnter;
    TGExMouseMoveEvent OnMouseLeave;

    TGPanel& Panel() { return panel_; }
    const TGPanel& Panel() const { return panel_; }
    // The pixel rectangle drawing is clipped to, as of the last draw.
    QRect ClipRect() const { return lastClip_; }

protected:
    bool assignEvent(const QString& event, const std::any& handler) override;
    // Sets the clip and the drawer up for this object; false when nothing of it is visible.
    // Every successful BeginDraw is followed by EndDraw.
    bool BeginDraw(TGCustomDrawer& drawer);
    void EndDraw(TGCustomDrawer& drawer);
    void FireDraw(TGExDrawEventType type);
    // Bounds or margins changed: the layout rectangle follows.
    virtual void UpdateArea();
    // The object's size changed: let its parent and its children follow.
    virtual void SizeChanged();
    void realignParent();

private:
    void layoutChildren();

    TGPointValue mm_[4] = {0, 0, 1, 1};
    TGPointValue margin_[4] = {0, 0, 0, 0};
    TGPointValue lastInnerW_ = 0;
    TGPointValue lastInnerH_ = 0;
    TGExAlign align_ = gaKeepProportions;
    bool resizeChildren_ = true;
    TColor bgColor_ = clNone;
    int bgBlend_ = 255;
    TColor borderColor_ = clBlack;
    TGPointValue borderSize_ = 0;
    bool locked_ = false;
    Qt::CursorShape cursor_ = Qt::CrossCursor;
    bool selectable_ = false;
    bool visible_ = true;
    bool precise_ = false;
    bool selected_ = false;
    bool designMode_ = false;
    bool pressed_ = false;
    bool layingOut_ = false;
    QRect lastClip_;
    TGPanel panel_;
    int layoutSuspend_ = 0;
};

class TGExVisualObject : public TGExGenericVisualObject {
    Q_OBJECT
    Q_PROPERTY(TGExAlign Align READ Align WRITE setAlign)
    Q_PROPERTY(bool ResizeChildren READ ResizeChildren WRITE setResizeChildren)
    Q_PROPERTY(TColor BackGroundColor READ BackGroundColor WRITE setBackGroundColor)
    Q_PROPERTY(int BackGroundBlend READ BackGroundBlend WRITE setBackGroundBlend)
    Q_PROPERTY(TColor BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(TGPointValue BorderSize READ BorderSize WRITE setBorderSize)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(Qt::CursorShape Cursor READ Cursor WRITE setCursor)
    Q_PROPERTY(TGPointValue MMLeft READ MMLeft WRITE setMMLeft)
    Q_PROPERTY(TGPointValue MMTop READ MMTop WRITE setMMTop)
    Q_PROPERTY(TGPointValue MMWidth READ MMWidth WRITE setMMWidth)
    Q_PROPERTY(TGPointValue MMHeight READ MMHeight WRITE setMMHeight)
    Q_PROPERTY(int Left READ Left WRITE setLeft STORED false)
    Q_PROPERTY(int Top READ Top WRITE setTop STORED false)
    Q_PROPERTY(int Width READ Width WRITE setWidth STORED false)
    Q_PROPERTY(int Height READ Height WRITE setHeight STORED false)
    Q_PROPERTY(TGPointValue MMDrawMarginLeft READ MMDrawMarginLeft WRITE setMMDrawMarginLeft)
    Q_PROPERTY(TGPointValue MMDrawMarginTop READ MMDrawMarginTop WRITE setMMDrawMarginTop)
    Q_PROPERTY(TGPointValue MMDrawMarginRight READ MMDrawMarginRight WRITE setMMDrawMarginRight)
    Q_PROPERTY(TGPointValue MMDrawMarginBottom READ MMDrawMarginBottom WRITE setMMDrawMarginBottom)
    Q_PROPERTY(int ZOrder READ ZOrder WRITE setZOrder STORED false)
    Q_PROPERTY(bool Selectable READ Selectable WRITE setSelectable)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
public:
    Q_INVOKABLE explicit TGExVisualObject(QObject* owner = nullptr)
        : TGExGenericVisualObject(owner) {}
};
