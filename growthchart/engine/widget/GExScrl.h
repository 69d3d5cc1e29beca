#pragma once
// The scroll box around one graph control, with its zoom states.
#include "growthchart/engine/core/GExTypes.h"

#include <QPointer>
#include <QRectF>
#include <QScrollArea>

class TGraphControl;

class TGExGraphScrollBox : public QScrollArea {
    Q_OBJECT
public:
    enum TGExZoomState { gzsPageWidth, gzsPageHeight, gzsSelection, gzsPage, gszPagePrintSize };
    Q_ENUM(TGExZoomState)

private:
    Q_PROPERTY(TGExZoomState ZoomState READ ZoomState WRITE setZoomState)
    Q_PROPERTY(bool MaintainZoomSize READ MaintainZoomSize WRITE setMaintainZoomSize)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)

public:
    explicit TGExGraphScrollBox(QWidget* parent = nullptr);

    // Places the box's graph control; a second one is refused.
    void setGraphControl(TGraphControl* control);
    TGraphControl* GraphControl() const { return control_; }

    TGExZoomState ZoomState() const { return zoomState_; }
    void setZoomState(TGExZoomState state);
    bool MaintainZoomSize() const { return maintainZoomSize_; }
    void setMaintainZoomSize(bool on) { maintainZoomSize_ = on; }
    bool Transparent() const { return transparent_; }
    void setTransparent(bool on);

    // Zooms to a rectangle of control pixels (a rubber band).
    void ZoomToSelection(const QRect& pixelRect);
    // Real print size on a screen of the given diagonal in inches (0: the screen's resolution).
    void ZoomToPrintSize(qreal diagonalInches = 0);
    // Applies the current zoom again, as after a resize.
    void ApplyZoom();
    // Pixels per millimetre of the page as currently shown.
    qreal pixelsPerMM() const;

    static constexpr qreal maxPixelsPerMM = 100;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void zoomToFit(bool byWidth);
    void zoomToScale(qreal pxPerMM, QPointF centreMM);
    QSizeF pageMM() const;

    QPointer<TGraphControl> control_;
    TGExZoomState zoomState_ = gzsSelection;
    bool maintainZoomSize_ = true;
    bool transparent_ = false;
    QRectF zoomedMM_;
    qreal printDiagonal_ = 0;
    bool zooming_ = false;
};
