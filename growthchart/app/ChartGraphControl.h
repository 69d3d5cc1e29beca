#pragma once
// The graph control as chart forms use it: a context menu, a double-click event and a mouse-up
// event of the control itself, next to what the engine's control offers; on screen (never in
// print or export) a warning ring around each point whose value is flagged as implausible.
#include "growthchart/engine/widget/GExCtrl.h"

#include <QMenu>
#include <QPointer>

using TNotifyEvent = std::function<void(QObject* sender)>;

class TChartGraphControl : public TGraphControl {
    Q_OBJECT
public:
    explicit TChartGraphControl(QWidget* parent = nullptr);

    QMenu* PopupMenu() const { return popupMenu_; }
    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

    TNotifyEvent OnDblClick;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawFlaggedPoints(QPainter& painter);

    QPointer<QMenu> popupMenu_;
};
