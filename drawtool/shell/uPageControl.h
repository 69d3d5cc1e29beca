#pragma once
// The image pages as tabs at the bottom, drawn by the window itself: each tab a window-coloured
// box with its caption centred, the active one's caption lower. Beside it the white watermark
// panel that stands in for the pages when none is open.
#include <QImage>
#include <QTabBar>
#include <QTabWidget>

class TPageTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TPageTabBar(QWidget* parent = nullptr);

    // The box a tab is drawn in and the caption's top-left corner in it.
    QRect TabBox(int index) const;
    QPoint CaptionOrigin(int index) const;

    // The caption of the active tab lies this much lower than the others'.
    static constexpr int ActiveDrop = 6;
    static constexpr int BoxLift = 2;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
};

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    TPageTabBar* PageTabs() const { return tabs_; }

private:
    TPageTabBar* tabs_;
};

class TWatermarkPanel : public QWidget {
    Q_OBJECT
public:
    explicit TWatermarkPanel(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    // Where the picture lies: centred, also when the panel is smaller than the picture.
    QPoint PictureOffset() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
