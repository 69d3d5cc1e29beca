#pragma once
// The graph control: a chart page on a window, with object selection, moving and sizing by
// mouse, rubber-band selection, in-place text editing and hints in chart coordinates.
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExVisu.h"

#include <QPointer>
#include <QWidget>

class TGExGenericTextObject;

enum TGraphMouseAction {
    gmaSelectObject,
    gmaMoveObject,
    gmaSizeObjectByLeft,
    gmaSizeObjectByRight,
    gmaSizeObjectByTop,
    gmaSizeObjectByTopLeft,
    gmaSizeObjectByTopRight,
    gmaSizeObjectByBottom,
    gmaSizeObjectByBottomLeft,
    gmaSizeObjectByBottomRight,
    gmaDrawSelection,
    gmaNone
};

using TGExGraphMouseActionEvent =
    std::function<void(QObject* sender, TGraphMouseAction action, const QRect& selectRect)>;
using TGExDrawSelectionEvent = std::function<void(QObject* sender, TGExGenericVisualObject* object,
                                                  QRect& selectRect, bool& doDefault)>;
using TGExShowHintEvent =
    std::function<void(QObject* sender, TGExGenericVisualObject* object, TGPointValue x,
                       TGPointValue y, QString& hintInfo, bool& showHint)>;

class TGraphControl : public QWidget, public IGExPageView {
    Q_OBJECT
public:
    enum TGraphControlOption {
        gcoSelectObject = 1,
        gcoMoveObject = 2,
        gcoSizeObject = 4,
        gcoDrawSelection = 8,
        gcoAutoEditTextObject = 16,
        gcoCalcValues = 32
    };
    Q_DECLARE_FLAGS(TGraphControlOptions, TGraphControlOption)
    Q_FLAG(TGraphControlOptions)

private:
    Q_PROPERTY(TGraphControlOptions Options READ Options WRITE setOptions)
    Q_PROPERTY(bool AutoPageSize READ AutoPageSize WRITE setAutoPageSize)

public:
    explicit TGraphControl(QWidget* parent = nullptr);
    ~TGraphControl() override;

    // The internal manager unless another control's manager is shown.
    TGExManager* GraphManager() const;
    void setExternalManager(TGExManager* manager);
    TGExGenericVisualObject* MainVisualObject() const;

    TGraphControlOptions Options() const { return options_; }
    void setOptions(TGraphControlOptions options) { options_ = options; }
    bool AutoPageSize() const { return autoPageSize_; }
    void setAutoPageSize(bool on) { autoPageSize_ = on; }
    // Set by a container that sizes the control itself (the zoom scroll box): a page change
    // then leaves the size alone.
    void setSizedByContainer(bool on) { sizedByContainer_ = on; }

    QRect ViewRect() const override;
    void UpdateView(const QRegion& region) override;
    bool designMode() const { return designMode_; }
    void setDesignMode(bool on) { designMode_ = on; }

    // Replaces the page with a stored manager; handlers resolve against the owning form.
    void LoadFromStream(const QByteArray& json);
    // The object under a pixel of the control.
    TGExGenericVisualObject* ObjectAt(int x, int y) const;
    TGraphMouseAction currentAction() const { return action_; }
    TGExGenericTextObject* editedObject() const;
    // The rectangle shown as drag feedback, empty when none.
    QRect feedbackRect() const { return feedback_; }

    // Milliseconds for the double-click rule; tests supply their own clock.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

    TGExGraphMouseActionEvent OnGraphMouseAction;
    TGExDrawSelectionEvent OnDrawSelection;
    TGExShowHintEvent OnShowHint;

signals:
    void pageSizeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void createPage();
    void bindManager();
    TGraphMouseAction chooseAction(QPoint pos, TGExGenericVisualObject* under);
    QRect dragRect(QPoint pos) const;
    QPointF objectMM(TGExGenericVisualObject* object, QPoint pos) const;
    void setFeedback(const QRect& rect);
    bool insideMain(QPoint pos) const;
    void endEditing(bool store);

    TGExManager* manager_ = nullptr;
    QPointer<TGExManager> external_;
    QPointer<TGExGenericVisualObject> main_;
    QPointer<TGExGenericVisualObject> under_;
    QPointer<TGExGenericVisualObject> acted_;
    QPointer<TGExGenericTextObject> edited_;
    TGraphMouseAction action_ = gmaNone;
    QPoint press_;
    QPoint lastDrag_;
    bool dragging_ = false;
    QRect feedback_;
    qint64 lastRelease_ = -1000000;
    TGraphControlOptions options_ = TGraphControlOptions(gcoSelectObject) | gcoMoveObject |
                                    gcoSizeObject | gcoAutoEditTextObject;
    bool autoPageSize_ = false;
    bool sizedByContainer_ = false;
    bool designMode_ = false;
    std::function<qint64()> clock_;
    QMetaObject::Connection pageConnection_;
    QString lastPaintError_;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(TGraphControl::TGraphControlOptions)
