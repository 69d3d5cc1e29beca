#pragma once
// What a drawing object needs from the page it lives on. The page implements it; objects never
// own it.
#include "platform/Bitmap.h"

#include <QRect>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPainter;
class QWidget;
class TAkuTable;
class TPainGraphic;

class IPainOwner {
public:
    virtual ~IPainOwner() = default;

    // The displayed picture: objects paint on it when no target is given, and selection marks
    // always go there. Null while the page has no picture.
    virtual QImage* PageImage() = 0;
    // The painter the page holds open on PageImage while it repaints all its objects, so that
    // each object does not open its own; null otherwise.
    virtual QPainter* PagePainter() { return nullptr; }
    virtual void Repaint() = 0;
    virtual void SetDocumentChanged() = 0;

    // Resource identifier of the page's image; acupuncture points are looked up by it.
    virtual int ImageIndex() const = 0;
    // Null or empty without the acupuncture resource file.
    virtual const TAkuTable* AkuTable() const = 0;
    // The page's objects in stacking order, deleted ones included.
    virtual std::vector<TPainGraphic*> GraphicList() const = 0;

    // The typing caret of a text, in image pixels.
    virtual void ShowCaret(const QRect& caret) = 0;
    virtual void HideCaret() = 0;
    // Enter or Esc in a text: the pointer tool, and a click at (0, 0) that ends the editing.
    virtual void EndTextEditing() = 0;

    // The main window's current symbol picture, which a new symbol starts from.
    virtual qv::Bitmap CurrentSymbol() const = 0;
    // Property dialogs open centred on it.
    virtual QWidget* DialogParent() const = 0;
};

// A painter on the page's picture for one painting call: the page's own while it repaints,
// else one opened for this call and closed with this object.
class TPagePainter {
public:
    explicit TPagePainter(IPainOwner* owner);
    ~TPagePainter();
    TPagePainter(const TPagePainter&) = delete;
    TPagePainter& operator=(const TPagePainter&) = delete;

    // Null when the page has no picture to paint on.
    QPainter* get() const { return painter_; }

private:
    std::unique_ptr<QPainter> own_;
    QPainter* painter_ = nullptr;
};

// Strokes, regions and rectangles draw on the target when one is given, else on the page.
template <class Draw> void PaintOnTargetOrPage(IPainOwner* owner, QPainter* target, Draw draw) {
    if (target) {
        draw(*target);
        return;
    }
    TPagePainter page(owner);
    if (page.get())
        draw(*page.get());
}

// Pictures, texts and ellipses always draw on the page, and again on the target when given.
template <class Draw> void PaintOnPageAndTarget(IPainOwner* owner, QPainter* target, Draw draw) {
    {
        TPagePainter page(owner);
        if (page.get())
            draw(*page.get());
    }
    if (target)
        draw(*target);
}
