#pragma once
// Text objects: multi-line text in the inner area with alignment, word break, auto size and
// in-place editing.
#include "growthchart/engine/draw/GDrawObj.h"
#include "growthchart/engine/chart/GExVisu.h"

#include <QPointer>

// The in-place editor the graph control puts over a text object while it is edited.
class IGExTextEditor {
public:
    virtual ~IGExTextEditor() = default;
    // Ends editing; store writes the edited text into the object.
    virtual void finish(bool store) = 0;
};

class TGExGenericTextObject : public TGExVisualObject {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)
    enum TVertAlignment { taTop, taBottom, taMiddle };
    Q_ENUM(TVertAlignment)
    enum TAutoSizeType { asNone, asAll, asHeight };
    Q_ENUM(TAutoSizeType)

    Q_INVOKABLE explicit TGExGenericTextObject(QObject* owner = nullptr);
    ~TGExGenericTextObject() override;

    TAlignment AlignHorz() const { return alignHorz_; }
    void setAlignHorz(TAlignment a);
    TVertAlignment AlignVert() const { return alignVert_; }
    void setAlignVert(TVertAlignment a);
    TAutoSizeType AutoSizeType() const { return autoSize_; }
    void setAutoSizeType(TAutoSizeType a);
    bool WordBreak() const { return wordBreak_; }
    void setWordBreak(bool on);
    TGraphFont* Font() const { return font_; }
    void setFont(TGraphFont* font);
    QStringList Text() const { return text_; }
    void setText(const QStringList& text);
    bool Editable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }

    // The text as drawn: the lines joined, without a final line break.
    QString plainText() const { return text_.join("\r\n"); }
    int textFlags() const;
    // Text extent in millimetres for the given width (0: unlimited).
    TGRect measureText(TGPointValue width) const;

    void DrawContent(TGCustomDrawer& drawer) override;
    void SetBoundsMM(const TGRect& rect) override;
    bool CanEdit() const override { return editable_ || designMode(); }
    bool IsEditing() const override { return editorObject_ != nullptr; }
    // The editor that now edits this object; editorObject is the same editor as a QObject, so
    // that its end is noticed. The editor calls EditorClosed when it finishes.
    void SetEditor(IGExTextEditor* editor, QObject* editorObject);
    void EditorClosed();
    void EndEditing(bool store);
    IGExTextEditor* editor() const { return editorObject_ ? editor_ : nullptr; }

    virtual void TextChanged();
    virtual void FontChanged();
    virtual void Relayout();
    void Loaded() override;

private:
    TAlignment alignHorz_ = taLeftJustify;
    TVertAlignment alignVert_ = taTop;
    TAutoSizeType autoSize_ = asNone;
    bool wordBreak_ = false;
    TGraphFont* font_;
    QStringList text_{"New text"};
    bool editable_ = false;
    bool autoSizing_ = false;
    IGExTextEditor* editor_ = nullptr;
    QPointer<QObject> editorObject_;
};

class TGExTextObject : public TGExGenericTextObject {
    Q_OBJECT
    Q_PROPERTY(TAlignment AlignHorz READ AlignHorz WRITE setAlignHorz)
    Q_PROPERTY(TVertAlignment AlignVert READ AlignVert WRITE setAlignVert)
    Q_PROPERTY(TAutoSizeType AutoSizeType READ AutoSizeType WRITE setAutoSizeType)
    Q_PROPERTY(bool WordBreak READ WordBreak WRITE setWordBreak)
    Q_PROPERTY(TGraphFont* Font READ Font WRITE setFont)
    Q_PROPERTY(QStringList Text READ Text WRITE setText)
    Q_PROPERTY(bool Editable READ Editable WRITE setEditable)
public:
    Q_INVOKABLE explicit TGExTextObject(QObject* owner = nullptr) : TGExGenericTextObject(owner) {}
};
