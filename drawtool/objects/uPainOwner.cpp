/*
 * Opens a painter on the page's picture for one painting call: the page's active painter when it
 * holds one, else a new one that ends with this object.
 */
#include "drawtool/objects/uPainOwner.h"

#include <QImage>
#include <QPainter>

TPagePainter::TPagePainter(IPainOwner* owner) {
    if (!owner)
        return;
    if (QPainter* shared = owner->PagePainter(); shared && shared->isActive()) {
        painter_ = shared;
        return;
    }
    QImage* image = owner->PageImage();
    if (!image || image->isNull())
        return;
    own_ = std::make_unique<QPainter>(image);
    if (own_->isActive())
        painter_ = own_.get();
}

TPagePainter::~TPagePainter() = default;
