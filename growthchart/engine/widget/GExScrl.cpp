/*
 * Fits the single graph control of the box to the current zoom state by resizing the control
 * itself, so the page's pixels per millimetre are always the control's width over the page width.
 * The control is told it is sized by its container and reports page changes through
 * pageSizeChanged, which re-runs ApplyZoom like a resize of the box does. ApplyZoom holds a
 * reentry flag and brackets the work in the manager's BeginPaint and EndPaint, then hands off to
 * zoomToFit for the page modes and to zoomToScale for the selection and print size modes.
 */
#include "growthchart/engine/widget/GExScrl.h"

#include "growthchart/engine/widget/GExCtrl.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

TGExGraphScrollBox::TGExGraphScrollBox(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
}

void TGExGraphScrollBox::setGraphControl(TGraphControl* control) {
    // Passing the control already placed again is allowed; only a different one throws.
    if (control_ && control != control_)
        throw EExtentedGraphObject("Only one Graph control in aGraph scroll box !");
    control_ = control;
    // From now on a page change leaves the control's size to this box.
    control->setSizedByContainer(true);
    setWidget(control);
    connect(control, &TGraphControl::pageSizeChanged, this, [this] { ApplyZoom(); });
    ApplyZoom();
}

void TGExGraphScrollBox::setTransparent(bool on) {
    transparent_ = on;
    viewport()->setAutoFillBackground(!on);
}

void TGExGraphScrollBox::setZoomState(TGExZoomState state) {
    zoomState_ = state;
    ApplyZoom();
}

QSizeF TGExGraphScrollBox::pageMM() const {
    TGExManager* manager = control_->GraphManager();
    return {double(manager->PageSizeX()), double(manager->PageSizeY())};
}

qreal TGExGraphScrollBox::pixelsPerMM() const {
    // Example: a control 800 pixels wide on a 200 mm page gives 4 pixels per mm; without a control
    // the scale is 0.
    return control_ ? control_->width() / pageMM().width() : 0;
}

void TGExGraphScrollBox::zoomToFit(bool byWidth) {
    const QSizeF page = pageMM();
    const QSize client = maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The bar that scrolls along the fitted direction keeps its relative position across the
    // resize.
    QScrollBar* scroll = byWidth ? verticalScrollBar() : horizontalScrollBar();
    // Stored as a fraction of the old maximum, 0 when there was nothing to scroll.
    const qreal position = scroll->maximum() > 0 ? qreal(scroll->value()) / scroll->maximum() : 0;
    QSize size;
    if (byWidth) {
        int w = client.width();
        // When the fitted height overflows the viewport a vertical bar will appear and take its
        // width. Example: client 1000x600 and an A4 page of 210x297 mm give a height near 1414, so
        // the width becomes 1000 minus the bar.
        if (w * page.height() / page.width() > client.height())
            w -= bar;
        size = QSize(w, int(w * page.height() / page.width()));
    } else {
        int h = client.height();
        if (h * page.width() / page.height() > client.width())
            h -= bar;
        size = QSize(int(h * page.width() / page.height()), h);
    }
    // Never smaller than one pixel each way.
    control_->resize(size.expandedTo(QSize(1, 1)));
    // Restores the stored fraction against the new maximum.
    scroll->setValue(int(std::lround(position * scroll->maximum())));
}

void TGExGraphScrollBox::zoomToScale(qreal pxPerMM, QPointF centreMM) {
    const QSizeF page = pageMM();
    control_->resize(QSize(int(page.width() * pxPerMM), int(page.height() * pxPerMM)));
    // The viewport as it will be with the scroll bars the new size needs.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize view = maximumViewportSize();
    const bool needH = control_->width() > view.width();
    const bool needV = control_->height() > view.height();
    // Each needed bar narrows the other direction of the view.
    view -= QSize(needV ? bar : 0, needH ? bar : 0);
    // The ranges follow the control's new size at once, even before it is shown.
    horizontalScrollBar()->setRange(0, std::max(0, control_->width() - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, control_->height() - view.height()));
    // Centres centreMM in the view; the slider clamps values outside its range. Example: 100 mm at
    // 4 px/mm in a 600 pixel view gives 400 - 300 = 100.
    horizontalScrollBar()->setValue(int(centreMM.x() * pxPerMM - view.width() / 2.0));
    verticalScrollBar()->setValue(int(centreMM.y() * pxPerMM - view.height() / 2.0));
}

void TGExGraphScrollBox::ApplyZoom() {
    // Resizing the control can bring resize and page size signals back here; the flag stops that
    // reentry.
    if (!control_ || zooming_)
        return;
    zooming_ = true;
    TGExManager* manager = control_->GraphManager();
    manager->BeginPaint();
    switch (zoomState_) {
    case gzsPageWidth:
        zoomToFit(true);
        break;
    case gzsPageHeight:
        zoomToFit(false);
        break;
    case gzsPage: {
        const QSizeF page = pageMM();
        const QSize client = maximumViewportSize();
        // The smaller ratio limits the page. Example: client 800x600 and a page of 210x297 mm give
        // 3.81 against 2.02, so the page is fitted by height.
        zoomToFit(client.width() / page.width() <= client.height() / page.height());
        break;
    }
    case gzsSelection:
        // An empty rectangle leaves the current size as it is.
        if (!zoomedMM_.isEmpty()) {
            const QSize client = maximumViewportSize();
            // The direction in which the zoomed rectangle is wider than the viewport limits the
            // scale. Example: 50x20 mm in 1000x600 pixels gives 2.5 > 1.67, so 1000 / 50 = 20
            // px/mm, capped at maxPixelsPerMM.
            qreal scale =
                zoomedMM_.width() / zoomedMM_.height() > qreal(client.width()) / client.height()
                    ? client.width() / zoomedMM_.width()
                    : client.height() / zoomedMM_.height();
            zoomToScale(std::min(scale, maxPixelsPerMM), zoomedMM_.center());
        }
        break;
    case gszPagePrintSize: {
        qreal ppmm = TGPixConv::screenDpi() / 25.4;
        // With a diagonal, the pixel diagonal over the inches gives pixels per inch. Example:
        // 1920x1080 on 24 inches is about 2203 / 24 = 91.8 px/in, or 3.61 px/mm.
        if (printDiagonal_ > 0)
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                const QSize res = screen->size();
                ppmm = std::sqrt(qreal(res.width()) * res.width() +
                                 qreal(res.height()) * res.height()) /
                       printDiagonal_ / 25.4;
            }
        const QSizeF page = pageMM();
        zoomToScale(ppmm, QPointF(page.width() / 2, page.height() / 2));
        break;
    }
    }
    manager->EndPaint(1);
    zooming_ = false;
}

void TGExGraphScrollBox::ZoomToSelection(const QRect& pixelRect) {
    if (!control_)
        return;
    const QRect r = pixelRect.normalized();
    // A click or a one-pixel band is no zoom request.
    if (r.width() <= 1 || r.height() <= 1)
        return;
    const qreal scale = pixelsPerMM();
    if (scale <= 0)
        return;
    // Converts the band from control pixels to page millimetres at the scale now shown. Example:
    // (100, 50, 200x100) at 4 px/mm becomes (25, 12.5, 50x25) mm.
    zoomedMM_ = QRectF(r.left() / scale, r.top() / scale, r.width() / scale, r.height() / scale);
    zoomState_ = gzsSelection;
    ApplyZoom();
}

void TGExGraphScrollBox::ZoomToPrintSize(qreal diagonalInches) {
    printDiagonal_ = diagonalInches;
    zoomState_ = gszPagePrintSize;
    ApplyZoom();
}

void TGExGraphScrollBox::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Without MaintainZoomSize the control keeps its size when the box is resized.
    if (maintainZoomSize_)
        ApplyZoom();
}
