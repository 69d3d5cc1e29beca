/*
 * Edits a text object in place: Start lays a borderless plain-text editor over the object's pixel
 * rectangle with matching font size, wrapping, colours and alignment, and registers it with the
 * object through SetEditor. finish writes the lines back when asked and tells the object through
 * EditorClosed; Enter stores, Ctrl+Enter inserts a line break, Escape discards and losing focus
 * stores.
 */
#include "growthchart/engine/widget/GExTextEditor.h"

#include "growthchart/engine/draw/GDrawObj.h"

#include <QKeyEvent>
#include <QTextDocument>

TGExEditor* TGExEditor::Start(TGExGenericTextObject* object, QWidget* control,
                              qreal pixelsPerMM) {
    // A null result means no editor was made, including when the object already has one.
    if (!object || object->IsEditing() || !control)
        return nullptr;
    // One pixel wider and taller than the object's rectangle.
    const QRect r = object->pagePixelRect().adjusted(0, 0, 1, 1);
    auto* editor = new TGExEditor(object, control);
    editor->setGeometry(r);
    TGraphFont* font = object->Font();
    // pixelsPerMM times 25.4 is pixels per inch. Example: 4 px/mm gives 101.6.
    editor->setFont(font->deviceFont(pixelsPerMM * 25.4));
    editor->setLineWrapMode(object->WordBreak() ? QPlainTextEdit::WidgetWidth
                                                : QPlainTextEdit::NoWrap);
    QPalette palette = editor->palette();
    // Without a background colour the base is black under white text and white otherwise, so the
    // text stays readable.
    const TColor base = object->BackGroundColor() != clNone ? object->BackGroundColor()
                        : font->Color() == clWhite          ? clBlack
                                                            : clWhite;
    palette.setColor(QPalette::Base, toQColor(base));
    palette.setColor(QPalette::Text, toQColor(font->Color()));
    editor->setPalette(palette);
    // Lines are joined with newlines here and split on them again in finish.
    editor->setPlainText(object->Text().join('\n'));
    QTextOption option = editor->document()->defaultTextOption();
    const auto align = object->AlignHorz();
    option.setAlignment(align == TGExGenericTextObject::taCenter ? Qt::AlignHCenter
                        : align == TGExGenericTextObject::taRightJustify ? Qt::AlignRight
                                                                         : Qt::AlignLeft);
    editor->document()->setDefaultTextOption(option);
    object->SetEditor(editor, editor);
    editor->show();
    editor->setFocus();
    return editor;
}

TGExEditor::TGExEditor(TGExGenericTextObject* object, QWidget* parent)
    : QPlainTextEdit(parent), object_(object) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No frame, scroll bars or margin, so the text sits where the object draws it.
    document()->setDocumentMargin(0);
}

void TGExEditor::finish(bool store) {
    if (finished_)
        return;
    // Set before hide(), since hiding the focused editor can raise a focus-out that calls finish
    // again and must return at once.
    finished_ = true;
    if (object_) {
        if (store)
            object_->setText(toPlainText().split('\n'));
        object_->EditorClosed();
    }
    object_ = nullptr;
    hide();
    // Closing from inside the editor's own event handler: free it once control returns.
    deleteLater();
}

void TGExEditor::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Plain Enter ends editing and stores; with Control it only adds a line break.
    if (enter && !(event->modifiers() & Qt::ControlModifier)) {
        finish(true);
        return;
    }
    if (enter) {
        insertPlainText("\n");
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        finish(false);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TGExEditor::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    finish(true);
}
