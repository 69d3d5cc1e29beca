#pragma once
// The in-place editor of text objects: a borderless memo the graph control puts over the object
// being edited.
#include "growthchart/engine/chart/GExText.h"

#include <QPlainTextEdit>
#include <QPointer>

class TGExEditor : public QPlainTextEdit, public IGExTextEditor {
    Q_OBJECT
public:
    TGExEditor(TGExGenericTextObject* object, QWidget* parent);
    // Starts editing object on the control showing its page; null when the object is edited
    // already or there is no control.
    static TGExEditor* Start(TGExGenericTextObject* object, QWidget* control, qreal pixelsPerMM);
    void finish(bool store) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointer<TGExGenericTextObject> object_;
    bool finished_ = false;
};
