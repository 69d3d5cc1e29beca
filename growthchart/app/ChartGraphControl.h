#pragma once
// The graph control as chart forms use it: a context menu, a double-click event and a mouse-up
// event of the control itself, next to what the engine's control offers.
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

private:
    QPointer<QMenu> popupMenu_;
};
