/*
 * Stands in for the page that drawing objects talk to. It paints into an in-memory picture filled
 * with one colour, owns the objects created through make or add, and records each page callback in
 * public counters and flags that tests read afterwards. Objects receive this owner in their
 * constructor. The acupuncture table and the current symbol are whatever a test assigns, and no
 * dialog parent is ever given.
 */
#pragma once
// A page stand-in for object tests: a white picture, an object list and records of what the
// objects asked of it.
#include "drawtool/objects/uAkupunktur.h"
#include "drawtool/objects/uPainGraphic.h"

#include <QImage>
#include <memory>
#include <vector>

class PainTestOwner : public IPainOwner {
public:
    explicit PainTestOwner(int width = 120, int height = 100, QColor background = Qt::white)
        : image(width, height, QImage::Format_RGB32) {
        image.fill(background);
    }

    QImage* PageImage() override { return &image; }
    void Repaint() override { ++repaints; }
    void SetDocumentChanged() override { documentChanged = true; }
    int ImageIndex() const override { return imageIndex; }
    const TAkuTable* AkuTable() const override { return table; }
    // Returns non-owning pointers, in the order the objects were added.
    std::vector<TPainGraphic*> GraphicList() const override {
        std::vector<TPainGraphic*> list;
        for (const auto& g : graphics)
            list.push_back(g.get());
        return list;
    }
    void ShowCaret(const QRect& rect) override {
        caret = rect;
        caretShown = true;
    }
    void HideCaret() override { caretShown = false; }
    void EndTextEditing() override { ++editingEnded; }
    qv::Bitmap CurrentSymbol() const override { return symbol; }
    QWidget* DialogParent() const override { return nullptr; }

    template <class T> T* add(std::unique_ptr<T> graphic) {
        // The raw pointer is taken before the move, because graphic is empty afterwards.
        T* raw = graphic.get();
        graphics.push_back(std::move(graphic));
        return raw;
    }
    template <class T> T* make() { return add(std::make_unique<T>(this)); }

    QImage image;
    int imageIndex = 1;
    const TAkuTable* table = nullptr;
    std::vector<std::unique_ptr<TPainGraphic>> graphics;
    qv::Bitmap symbol;
    int repaints = 0;
    bool documentChanged = false;
    QRect caret;
    bool caretShown = false;
    int editingEnded = 0;
};
