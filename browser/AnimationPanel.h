#pragma once
// The fixed 120 x 34 panel at the end of the cool bar: the logo, and on top of it the animation
// that runs while a page loads and is hidden when idle.
#include <QTimer>
#include <QWidget>

namespace qvbrows {

// Ten frames of a turning ring; frame 9 is the resting frame.
class TAnimate : public QWidget {
    Q_OBJECT
public:
    static constexpr int FrameCount = 10;
    static constexpr int StopFrame = 9;

    explicit TAnimate(QWidget* parent = nullptr);
    bool isActive() const { return timer_.isActive(); }
    int frame() const { return frame_; }
    void start();
    void stop(); // back to the stop frame

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int frame_ = StopFrame;
};

class AnimationPanel : public QWidget {
    Q_OBJECT
public:
    explicit AnimationPanel(QWidget* parent = nullptr);
    TAnimate* animation() const { return Animate1; }
    // Shows and runs the animation while busy; stops and hides it otherwise.
    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TAnimate* Animate1;
};

} // namespace qvbrows
