/*
 * Implements a text object that holds lines of text, a font and alignment settings, and refits its
 * bounds when any of them change. Each setter ignores an unchanged value and otherwise calls
 * Relayout. Under an auto-size mode, Relayout measures the text with the same flags used for
 * drawing and resizes the object, with a guard against re-entry. The SetBoundsMM override lets an
 * asAll object only move, and makes an asHeight object recompute its height after its width
 * changes. While an in-place editor is attached, content drawing is skipped.
 */
#include "growthchart/engine/chart/GExText.h"

#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/chart/GExMan.h"


TGExGenericTextObject::TGExGenericTextObject(QObject* owner)
    : TGExVisualObject(owner), font_(new TGraphFont(this)) {
    // Edits made directly on the owned font, not only through setFont, reach FontChanged this way
    // and so trigger a relayout.
    connect(font_, &TGraphFont::changed, this, [this] { FontChanged(); });
}

TGExGenericTextObject::~TGExGenericTextObject() {
    // Closes any open editor and discards its text.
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
    // Copies the given font's settings into the owned font instead of taking ownership; null or
    // the owned font itself is ignored.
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
    int flags = wordBreak_ ? DT_WORDBREAK : 0;
    if (alignHorz_ == taCenter)
        flags |= DT_CENTER;
    else if (alignHorz_ == taRightJustify)
        flags |= DT_RIGHT;
    return flags;
}

TGRect TGExGenericTextObject::measureText(TGPointValue width) const {
    int flags = textFlags();
    // A width of zero or less means unlimited, and DT_NOCLIP is added for that case.
    if (width <= 0)
        flags |= DT_NOCLIP;
    const TGTextLayout layout = layoutText(plainText(), *font_, width, flags);
    return {0, 0, layout.Widest, layout.TotalHeight};
}

void TGExGenericTextObject::Relayout() {
    // While loading, or when re-entered from its own SetBoundsMM calls, the object only repaints;
    // Loaded runs the full relayout once loading ends.
    if (isLoading() || autoSizing_) {
        Invalidate();
        return;
    }
    // autoSizing_ makes the SetBoundsMM override pass straight to the base, so the resize below
    // does not call Relayout again.
    autoSizing_ = true;
    const TGPointValue ml = MMDrawMarginLeft(), mr = MMDrawMarginRight();
    const TGPointValue mt = MMDrawMarginTop(), mb = MMDrawMarginBottom();
    // asAll fits both sizes to the text plus margins. For example, text 30 x 8 mm with 2 mm
    // margins on every side gives 34 x 12 mm. asHeight keeps the width and fits only the height to
    // the wrapped text.
    if (autoSize_ == asAll) {
        const TGRect r = measureText(0);
        TGExGenericVisualObject::SetBoundsMM(
            {MMLeft(), MMTop(), MMLeft() + r.width() + ml + mr, MMTop() + r.height() + mt + mb});
    } else if (autoSize_ == asHeight) {
        const TGRect r = measureText(innerWidth());
        TGExGenericVisualObject::SetBoundsMM(
            {MMLeft(), MMTop(), MMLeft() + MMWidth(), MMTop() + r.height() + mt + mb});
    }
    autoSizing_ = false;
    Invalidate();
}

void TGExGenericTextObject::SetBoundsMM(const TGRect& rect) {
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
    // asHeight accepts the new width, then recomputes the height for it.
    TGExGenericVisualObject::SetBoundsMM(rect);
    Relayout();
}

void TGExGenericTextObject::DrawContent(TGCustomDrawer& drawer) {
    if (IsEditing())
        return;
    drawer.Font().Assign(*font_);
    const TGPointValue w = innerWidth(), h = innerHeight();
    const QString text = plainText();
    TGPointValue top = 0;
    if (alignVert_ != taTop) {
        // DT_CALCRECT measures without painting. For example, with an inner height of 20 and text
        // 8 tall, taBottom gives top 12 and taMiddle gives top 6.
        const TGRect measured = drawer.DrawText(text, {0, 0, w, h}, textFlags() | DT_CALCRECT);
        top = alignVert_ == taBottom ? h - measured.height() : (h - measured.height()) / 2;
    }
    drawer.DrawText(text, {0, top, w, top + h}, textFlags());
}

void TGExGenericTextObject::Loaded() {
    TGExVisualObject::Loaded();
    // Relayout is skipped during loading, so it runs here once the stored properties are all in
    // place.
    Relayout();
}

void TGExGenericTextObject::SetEditor(IGExTextEditor* editor, QObject* editorObject) {
    editor_ = editor;
    editorObject_ = editorObject;
}

void TGExGenericTextObject::EditorClosed() {
    editor_ = nullptr;
    editorObject_ = nullptr;
    Invalidate();
}

void TGExGenericTextObject::EndEditing(bool store) {
    if (IGExTextEditor* open = editor())
        open->finish(store);
}
