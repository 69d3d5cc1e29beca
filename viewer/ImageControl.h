#pragma once
// Shows the picture scaled to the control's size. Zoomed in, every picture pixel stays a sharp
// block of device pixels; zoomed out, the picture is smoothly reduced once per size, in device
// pixels, so a high-DPI screen gets its full resolution.
#include <QImage>
#include <QWidget>

class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintReduced(QPainter& painter, const QRect& exposed, qreal dpr);
    void paintEnlarged(QPainter& painter, const QRect& exposed);

    QImage picture_;
    QImage reduced_; // smooth copy at device size, for zoomed-out display
};
