/*
 * A text object that lays out its lines with its font, horizontal and vertical alignment and word
 * break, and can resize its own bounds to fit the text; a borderless plain-text editor placed over
 * it edits the text in place. Each setter stores its value and calls Relayout, which measures the
 * text and sets the bounds through the base class. While the object loads, Relayout only repaints,
 * and Loaded does the layout afterwards. StartEditing creates the editor and keeps it in editor_.
 * While editor_ is set, DrawContent draws nothing. The editor's finish either writes the lines
 * back or drops them, clears editor_ and then deletes itself.
 */
#include "growthchart/engine/GExText.h"

#include "growthchart/engine/GCusDraw.h"
#include "growthchart/engine/GExMan.h"

#include <QKeyEvent>
#include <QTimer>

TGExGenericTextObject::TGExGenericTextObject(QObject* owner)
    : TGExVisualObject(owner), font_(new TGraphFont(this)) {
    // A font edit resizes and repaints the object just as a text edit does.
    connect(font_, &TGraphFont::changed, this, [this] { FontChanged(); });
}

TGExGenericTextObject::~TGExGenericTextObject() {
    // An open editor is closed without storing its text, and finish clears its pointer to this
    // object.
    EndEditing(false);
}

void TGExGenericTextObject::setAlignHorz(TAlignment a) {
    if (a == alignHorz_)
        return;
    alignHorz_ = a;
    Relayout();
}

void TGExGenericTextObject::setAlignVert(TVertAlignment a) {
    if (a == alignVert_)
        return;
    alignVert_ = a;
    Relayout();
}

void TGExGenericTextObject::setAutoSizeType(TAutoSizeType a) {
    if (a == autoSize_)
        return;
    autoSize_ = a;
    Relayout();
}

void TGExGenericTextObject::setWordBreak(bool on) {
    if (on == wordBreak_)
        return;
    wordBreak_ = on;
    Relayout();
}

void TGExGenericTextObject::setFont(TGraphFont* font) {
    // Copies the settings of the given font into the object's own font and keeps no pointer to it;
    // null or the object's own font is ignored.
    if (font && font != font_)
        font_->Assign(*font);
}

void TGExGenericTextObject::setText(const QStringList& text) {
    if (text == text_)
        return;
    text_ = text;
    TextChanged();
}

void TGExGenericTextObject::TextChanged() {
    Relayout();
}

void TGExGenericTextObject::FontChanged() {
    Relayout();
}

int TGExGenericTextObject::textFlags() const {
    // Left alignment adds no flag; the same flags serve measuring and drawing, so the two agree.
    int flags = wordBreak_ ? DT_WORDBREAK : 0;
    if (alignHorz_ == taCenter)
        flags |= DT_CENTER;
    else if (alignHorz_ == taRightJustify)
        flags |= DT_RIGHT;
    return flags;
}

TGRect TGExGenericTextObject::measureText(TGPointValue width) const {
    int flags = textFlags();
    // A width of 0 or less means no width limit and adds DT_NOCLIP, so each line is measured at
    // its natural width.
    if (width <= 0)
        flags |= DT_NOCLIP;
    const TGTextLayout layout = layoutText(plainText(), *font_, width, flags);
    return {0, 0, layout.Widest, layout.TotalHeight};
}

void TGExGenericTextObject::Relayout() {
    // autoSizing_ stops the work from running again while Relayout is already setting the bounds.
    if (isLoading() || autoSizing_) {
        Invalidate();
        return;
    }
    autoSizing_ = true;
    const TGPointValue ml = MMDrawMarginLeft(), mr = MMDrawMarginRight();
    const TGPointValue mt = MMDrawMarginTop(), mb = MMDrawMarginBottom();
    // asAll keeps the top-left corner and takes both sizes from the text plus the margins: text 30
    // by 8 mm with 2 mm margins on each side gives 34 by 12 mm.
    if (autoSize_ == asAll) {
        const TGRect r = measureText(0);
        TGExGenericVisualObject::SetBoundsMM(
            {MMLeft(), MMTop(), MMLeft() + r.width() + ml + mr, MMTop() + r.height() + mt + mb});
    } else if (autoSize_ == asHeight) {
        // asHeight keeps the width and wraps the text to the inner width to find the height.
        const TGRect r = measureText(innerWidth());
        TGExGenericVisualObject::SetBoundsMM(
            {MMLeft(), MMTop(), MMLeft() + MMWidth(), MMTop() + r.height() + mt + mb});
    }
    autoSizing_ = false;
    Invalidate();
}

void TGExGenericTextObject::SetBoundsMM(const TGRect& rect) {
    // Without autosize, while loading, or when called during Relayout, the rectangle is taken as
    // it is.
    if (autoSize_ == asNone || isLoading() || autoSizing_) {
        TGExGenericVisualObject::SetBoundsMM(rect);
        return;
    }
    if (autoSize_ == asAll) {
        // Keeps its measured size and only moves.
        TGExGenericVisualObject::SetBoundsMM(
            {rect.Left, rect.Top, rect.Left + MMWidth(), rect.Top + MMHeight()});
        return;
    }
    // asHeight takes the new width, and Relayout then replaces the height with the one measured at
    // that width.
    TGExGenericVisualObject::SetBoundsMM(rect);
    Relayout();
}

void TGExGenericTextObject::DrawContent(TGCustomDrawer& drawer) {
    // While the editor is open, it shows the text in place of the drawing.
    if (editor_)
        return;
    drawer.Font().Assign(*font_);
    const TGPointValue w = innerWidth(), h = innerHeight();
    const QString text = plainText();
    TGPointValue top = 0;
    // A first pass with DT_CALCRECT only measures the text. With inner height 20 and text height
    // 8, bottom alignment starts the text at 12 and centring starts it at 6.
    if (alignVert_ != taTop) {
        const TGRect measured = drawer.DrawText(text, {0, 0, w, h}, textFlags() | DT_CALCRECT);
        top = alignVert_ == taBottom ? h - measured.height() : (h - measured.height()) / 2;
    }
    drawer.DrawText(text, {0, top, w, top + h}, textFlags());
}

void TGExGenericTextObject::Loaded() {
    TGExVisualObject::Loaded();
    Relayout();
}

bool TGExGenericTextObject::StartEditing(QWidget* control, qreal pixelsPerMM) {
    // Only one editor at a time, and only over a given widget.
    if (editor_ || !control)
        return false;
    const QRect r = pagePixelRect().adjusted(0, 0, 1, 1);
    auto* editor = new TGExEditor(this, control);
    editor->setGeometry(r);
    // Pixels per millimetre times 25.4 gives pixels per inch for the device font.
    QFont font = font_->deviceFont(pixelsPerMM * 25.4);
    editor->setFont(font);
    editor->setLineWrapMode(wordBreak_ ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    QPalette palette = editor->palette();
    // The object's background colour is used when it has one; otherwise white, or black under
    // white text, so the text stays readable while it is edited.
    const TColor base = BackGroundColor() != clNone ? BackGroundColor()
                        : font_->Color() == clWhite ? clBlack
                                                    : clWhite;
    palette.setColor(QPalette::Base, toQColor(base));
    palette.setColor(QPalette::Text, toQColor(font_->Color()));
    editor->setPalette(palette);
    // The lines are joined with newlines here, and finish splits them at newlines again.
    editor->setPlainText(text_.join('\n'));
    QTextOption option = editor->document()->defaultTextOption();
    option.setAlignment(alignHorz_ == taCenter         ? Qt::AlignHCenter
                        : alignHorz_ == taRightJustify ? Qt::AlignRight
                                                       : Qt::AlignLeft);
    editor->document()->setDefaultTextOption(option);
    editor_ = editor;
    editor->show();
    editor->setFocus();
    return true;
}

void TGExGenericTextObject::EndEditing(bool store) {
    if (editor_)
        editor_->finish(store);
}

TGExEditor::TGExEditor(TGExGenericTextObject* object, QWidget* parent)
    : QPlainTextEdit(parent), object_(object) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
}

void TGExEditor::finish(bool store) {
    // hide() below can take the focus away and call finish a second time through focusOutEvent;
    // finished_ makes that second call do nothing.
    if (finished_)
        return;
    finished_ = true;
    if (object_) {
        if (store)
            object_->setText(toPlainText().split('\n'));
        // Clearing editor_ lets DrawContent draw the text again.
        object_->editor_ = nullptr;
        object_->Invalidate();
    }
    object_ = nullptr;
    hide();
    // Closing from inside the editor's own event handler: free it once control returns.
    deleteLater();
}

void TGExEditor::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter alone stores the text and closes the editor, Ctrl+Enter adds a new line, and Escape
    // closes the editor without storing.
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
    // Leaving the editor stores the text, just as Enter does.
    QPlainTextEdit::focusOutEvent(event);
    finish(true);
}
