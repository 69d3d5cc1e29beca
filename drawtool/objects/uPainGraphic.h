#pragma once
// The base of every object drawn on an image page. It holds the state of all kinds, so that the
// page reads and writes settings without casting, and the virtual operations through which the
// page paints, hit-tests, selects, moves, resizes, saves and edits objects of any kind.
#include "drawtool/document/QVXMLforeign.h"
#include "drawtool/objects/uDrawProps.h"
#include "drawtool/objects/uPainHelpers.h"
#include "drawtool/objects/uPainOwner.h"
#include "drawtool/render/uColors.h"
#include "platform/Bitmap.h"
#include "platform/CanvasFigureCache.h"
#include "platform/RegionOnDemand.h"
#include "platform/StrokeCache.h"

#include <QPoint>
#include <QString>
#include <QVector>
#include <cstdint>

class QPainter;
namespace qvxml {
class TXMLImageType;
}

// DrawSelection outlines.
enum TSelectionKind : int {
    SelBox = 0,        // rectangle, no handles
    SelBoxHandles = 2, // rectangle with all eight handles
    SelLine = 3,       // line with its two ends
    SelPolyline = 4,   // polyline through Points with its first and last point
    SelBoxPlain = 5,   // rectangle, no handles
    SelEllipse = 6,    // ellipse in the rectangle
    SelRoundRect = 7,  // rounded rectangle
    SelUnderline = 8,  // line under the object with its two ends
};

class TPainGraphic {
public:
    explicit TPainGraphic(IPainOwner* owner);
    virtual ~TPainGraphic();
    TPainGraphic(const TPainGraphic&) = delete;
    TPainGraphic& operator=(const TPainGraphic&) = delete;

    // The virtual operations, in their fixed order.
    virtual void UpdateHint();
    virtual void SetComment(const QString& text);
    virtual void SetColor(TArgb argb);
    virtual bool HitTest(int x, int y);
    virtual bool Deselect();
    virtual void SetStartPoint(int x, int y);
    virtual void SetEndPoint(int x, int y);
    virtual void MoveBy(int dx, int dy);
    virtual void NudgeByKey(int key);
    virtual void ResizeByKey(int key);
    virtual void DrawSelection(int kind, bool centreMark);
    // Draws on the page's picture, or on target where the kind says so (see each class).
    virtual void Paint(QPainter* target = nullptr);
    virtual int HandleAt(int x, int y);
    virtual void BuildRegion();
    virtual void SaveToXml(qvxml::TXMLImageType& image) const;
    virtual void EditProperties();

    // Whether the lasso rectangle (normalised, edges included) catches the object. Base: its
    // hit region meets the rectangle.
    virtual bool IntersectsRect(const QRect& area) const;
    // The lasso deselects the object before testing it, rather than adding to the selection.
    virtual bool LassoReplacesSelection() const { return false; }

    // The class name that save errors report.
    virtual QString ClassName() const = 0;

    void AddPoint(const QPoint& point) { Points.append(point); }
    void OffsetPoints(int dx, int dy);
    // A text that is no valid point list is ignored and the points stay as they were.
    void SetCoords(const QString& text);
    void SetVas1(int value);
    void SetVas2(int value);
    // Symbols: a silhouette of the picture in Color on white (white is their transparent
    // colour); pure white becomes cream so the symbol stays visible.
    void Recolor(qv::Bitmap& bitmap);

    TRect StartEndRect() const { return {StartX, StartY, EndX, EndY}; }

    // Reading a document leaves the box of a freehand outline for later: its page resolves it
    // before its objects are drawn or handled (TPainSheetModel). Other kinds ignore this.
    void DeferOutlineBox() { deferOutlineBox_ = true; }
    bool BoundsPending() const { return boundsPending_; }
    // Sets the start and end point from a box left for later.
    void ResolveBounds();
    int PointCount() const { return int(Points.size()); }

    IPainOwner* Owner;
    int PainID = 0;
    bool ReadOnly = false;
    bool Visible = true;
    int Typ = 0;
    int Width = 0;
    int Dot = 0;
    QString PainName;
    int Vas1 = -1;
    int Vas2 = -1;
    QString Comment;
    QString HintText;
    bool Selected = false;
    bool Deleted = false;
    QVector<QPoint> Points;
    // Built on first use where building is costly.
    qv::RegionOnDemand Region;
    TRect Bounds;
    TColor Color = clBlack;
    int Pattern = 0;
    QString FontName;
    int FontSize = 0;
    std::uint8_t FontStyle = 0;
    bool Shadow = false;
    int StartX = 0;
    int StartY = 0;
    int EndX = 0;
    int EndY = 0;
    TArgb ColorArgb = 0xFF000000u;
    std::uint8_t Alpha = 255;
    // Attributes of the object's element that the tool does not know; written back with it.
    qvxml::TXMLForeign Foreign;

protected:
    // Every hit test ends here: selected when hit, visible and not deleted.
    bool ApplyHit(bool hit);
    void MarkChanged() const;
    void RepaintPage() const;
    // The box (either order of its corners, edges included) meets the area.
    static bool BoxIntersects(const TRect& box, const QRect& area);
    // The base handle numbering with a tolerance of 2 pixels.
    int BaseHandleAt(int x, int y) const;
    void SetRectRegion();
    // The outline through Points (as they are now), filled by the winding rule.
    void DeferPolygonRegion();
    // Start and end point := the outline's box grown by `grow` on every side; after
    // DeferOutlineBox, when the box is resolved.
    void SetBoundsFromOutline(int grow);
    // The hint's comment line, when there is a comment.
    QString WithComment(const QString& hint) const;

    // The object's stroke or fill from its last paint, in each painting path.
    qv::StrokeCache OutlineCache;
    qv::FigureCache ClassicFigureCache;

private:
    void applyOutlineBounds();
    int outlineGrow_ = 0;
    bool deferOutlineBox_ = false;
    bool boundsPending_ = false;
};

// Which virtual-key codes move objects, for NudgeByKey and ResizeByKey.
QPoint ArrowKeyStep(int key, int step);
