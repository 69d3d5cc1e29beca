/*
 * Draws the page tabs and the empty-state watermark by hand. TPageTabBar sizes each tab from its
 * caption width plus padding, leaving height for the active caption's drop. TabBox lifts the tab
 * rect by BoxLift, and CaptionOrigin centres the caption in that box. paintEvent uses both to
 * fill, outline and label each tab. TWatermarkPanel renders its picture once, at double resolution
 * on high-density screens, and paints it centred.
 */
#include "drawtool/shell/uPageControl.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int CaptionPadding = 16;
constexpr QSize WatermarkSize(420, 300);

// The watermark: the program's name under a faint figure with a mark on the shoulder.
QImage watermarkPicture(qreal ratio) {
    // The pixel size is scaled by ratio while setDevicePixelRatio keeps drawing coordinates in the
    // 420 x 300 logical size, so the same coordinates serve 1x and 2x.
    QImage image(WatermarkSize * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor faint(215, 220, 230);
    p.setPen(QPen(faint, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const qreal cx = WatermarkSize.width() / 2.0;
    p.drawEllipse(QPointF(cx, 50), 24, 28);
    QPainterPath body;
    body.moveTo(cx - 60, 190);
    body.lineTo(cx - 48, 100);
    body.quadTo(cx, 82, cx + 48, 100);
    body.lineTo(cx + 60, 190);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 200, 200));
    p.drawEllipse(QPointF(cx + 38, 110), 14, 10);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.setPen(faint);
    p.drawText(QRect(0, 200, WatermarkSize.width(), 80), Qt::AlignCenter,
               QStringLiteral("Quorvik Rita"));
    return image;
}

} // namespace

TPageTabBar::TPageTabBar(QWidget* parent) : QTabBar(parent) {
    setObjectName(QStringLiteral("pcTabs"));
    setDrawBase(false);
    setExpanding(false);
}

QSize TPageTabBar::tabSizeHint(int index) const {
    const QFontMetrics metrics = fontMetrics();
    // Example: a caption 60 pixels wide with a font height of 16 gives a tab of 60 + 32 = 92 by 16
    // + 6 + 8 = 30.
    return QSize(metrics.horizontalAdvance(tabText(index)) + 2 * CaptionPadding,
                 metrics.height() + ActiveDrop + 8);
}

QRect TPageTabBar::TabBox(int index) const {
    return tabRect(index).translated(0, -BoxLift);
}

QPoint TPageTabBar::CaptionOrigin(int index) const {
    const QRect box = TabBox(index);
    const int width = fontMetrics().horizontalAdvance(tabText(index));
    // Centred horizontally; vertically 3 pixels below the box top, plus ActiveDrop on the current
    // tab.
    return QPoint(box.left() + (box.width() - width) / 2,
                  box.top() + 3 + (index == currentIndex() ? ActiveDrop : 0));
}

void TPageTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor window = palette().color(QPalette::Window);
    p.fillRect(rect(), palette().color(QPalette::Mid));
    for (int i = 0; i < count(); ++i) {
        const QRect box = TabBox(i);
        p.fillRect(box, window);
        // The active tab joins the page above it; the others keep an edge.
        p.setPen(palette().color(QPalette::Dark));
        if (i == currentIndex())
            p.drawPolyline(
                QPolygon({box.topLeft(), box.bottomLeft(), box.bottomRight(), box.topRight()}));
        else
            p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::WindowText));
        const QPoint origin = CaptionOrigin(i);
        // The text rect starts at the computed origin and runs to the box's right edge, one font
        // height tall; left and top alignment keep the origin exact.
        p.drawText(QRect(origin, QSize(box.right() - origin.x(), fontMetrics().height())),
                   Qt::AlignLeft | Qt::AlignTop, tabText(i));
    }
}

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent), tabs_(new TPageTabBar(this)) {
    setObjectName(QStringLiteral("pc"));
    setTabBar(tabs_);
    setTabPosition(QTabWidget::South);
    // No frame: the pages take the full width and height above the tabs.
    setDocumentMode(true);
}

TWatermarkPanel::TWatermarkPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panWatermark"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Rendered once from the ratio at construction: any ratio above 1 picks 2x, anything else 1x.
    picture_ = watermarkPicture(devicePixelRatioF() > 1 ? 2.0 : 1.0);
}

QPoint TWatermarkPanel::PictureOffset() const {
    // deviceIndependentSize divides by the pixel ratio, so a 2x picture still measures 420 x 300.
    // A panel 400 wide gives x = (400 - 420) / 2 = -10.
    const QSize picture = picture_.deviceIndependentSize().toSize();
    // Integer halves as the panel has always done, negative when the panel is smaller.
    return QPoint((width() - picture.width()) / 2, (height() - picture.height()) / 2);
}

void TWatermarkPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(PictureOffset(), picture_);
}
