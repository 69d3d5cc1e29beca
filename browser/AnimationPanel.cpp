/*
 * TAnimate draws ten dots on a ring; a 90 ms timer moves the lit dot one step and repaints, and
 * the dots lit earlier fade with their age. AnimationPanel paints the gradient background, the
 * mark and the name, and keeps a TAnimate at its right edge that setBusy shows and starts, or
 * stops and hides.
 */
#include "browser/AnimationPanel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

namespace qvbrows {

TAnimate::TAnimate(QWidget* parent) : QWidget(parent) {
    setFixedSize(30, 30);
    timer_.setInterval(90);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The modulo wraps 9 back to 0, which keeps the frame within 0..FrameCount-1.
        frame_ = (frame_ + 1) % FrameCount;
        update();
    });
}

void TAnimate::start() {
    // Starting an active QTimer restarts its interval, so repeated calls during one load would
    // hold back the next frame.
    if (!timer_.isActive())
        timer_.start();
}

void TAnimate::stop() {
    timer_.stop();
    // Repaint so the ring shows the rest frame at once, not the frame the timer stopped on.
    frame_ = StopFrame;
    update();
}

void TAnimate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
    const QPointF centre = QRectF(rect()).center();
    // In the fixed 30 px widget this is 15 - 6 = 9 px, which keeps the 2.6 px dots inside the disc
    // drawn with a 1 px inset.
    const qreal radius = width() / 2.0 - 6;
    // The lit dot moves one step per frame; the dots behind it fade out.
    for (int i = 0; i < FrameCount; ++i) {
        // Dot 0 sits at the top (-π/2); since screen y grows downward, higher indices go
        // clockwise.
        const qreal angle = 2 * M_PI * i / FrameCount - M_PI / 2;
        // Frames since dot i was lit. At frame 2, dot 9 has age (2 - 9 + 10) % 10 = 3 and alpha
        // 255 - 135 = 120; age 5 would give 30, which qMax raises to 40.
        const int age = (frame_ - i + FrameCount) % FrameCount;
        p.setBrush(QColor(31, 127, 208, qMax(40, 255 - age * 45)));
        const QPointF dot(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        p.drawEllipse(dot, 2.6, 2.6);
    }
}

AnimationPanel::AnimationPanel(QWidget* parent) : QWidget(parent), Animate1(new TAnimate(this)) {
    setObjectName(QStringLiteral("Panel1"));
    Animate1->setObjectName(QStringLiteral("Animate1"));
    setFixedSize(120, 34);
    // Relies on setFixedSize above: x = 120 - 30 - 2 = 88, y = (34 - 30) / 2 = 2.
    Animate1->move(width() - Animate1->width() - 2, (height() - Animate1->height()) / 2);
    // Stays hidden until setBusy(true).
    Animate1->hide();
}

void AnimationPanel::setBusy(bool busy) {
    if (busy) {
        Animate1->show();
        Animate1->start();
    } else {
        Animate1->stop();
        Animate1->hide();
    }
}

void AnimationPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(232, 242, 252));
    sky.setColorAt(1, QColor(184, 212, 238));
    p.setPen(QColor(120, 150, 180));
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    // The mark: a blue Q-shaped ring with a green tail.
    p.setPen(QPen(QColor(13, 79, 138), 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(17, 17), 9, 9);
    p.setPen(QPen(QColor(46, 160, 67), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 22), QPointF(28, 28));

    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    p.setPen(QColor(13, 79, 138));
    p.drawText(QRect(32, 0, width() - 34, height()), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Quorvik"));
}

} // namespace qvbrows
