/*
 * Places a symbol picture in a fixed 32 x 32 box. The picture comes from the owner's current
 * symbol or is loaded from a resource library, and it is recoloured whenever the colour is set.
 * SetEndPoint ignores its arguments in favour of the fixed size, and Paint centres the picture
 * inside the box. FromResource rebuilds a complete symbol from the fields that are saved.
 */
#include "drawtool/objects/uPainSymbol.h"

#include "platform/Canvas.h"
#include "platform/ResourceLibrary.h"

#include <QPainter>

TPainSymbol::TPainSymbol(IPainOwner* owner) : TPainGraphic(owner) {
    // Without an owner the picture stays default, though it is still marked transparent.
    if (owner)
        Glyph = owner->CurrentSymbol();
    Glyph.setTransparent(true);
}

void TPainSymbol::UpdateHint() {
    HintText = WithComment(QStringLiteral("Värde: %1").arg(Value));
}

void TPainSymbol::SetColor(TArgb argb) {
    TPainGraphic::SetColor(argb);
    Recolor(Glyph);
}

void TPainSymbol::SetEndPoint(int x, int y) {
    // The base sets the end first, then the end is overwritten. For example, start (100,60) always
    // gives end (132,92).
    TPainGraphic::SetEndPoint(x, y);
    EndX = StartX + 32;
    EndY = StartY + 32;
}

int TPainSymbol::HandleAt(int x, int y) {
    // The whole box, edges included, is a body handle and there are no resize handles, so a symbol
    // can only be moved.
    return StartEndRect().ContainsInclusive(x, y) ? HandleBody : HandleNone;
}

void TPainSymbol::BuildRegion() {
    SetRectRegion();
    Bounds = NormalizeRect(StartEndRect());
}

void TPainSymbol::Paint(QPainter* target) {
    // Centring uses integer halves: a 24 x 20 picture at start (100,60) is drawn at (104,66).
    const int x = StartX + (32 - Glyph.width()) / 2;
    const int y = StartY + (32 - Glyph.height()) / 2;
    PaintOnPageAndTarget(Owner, target, [&](QPainter& painter) {
        qv::Canvas canvas(painter);
        canvas.brush().style = qv::BrushStyle::Clear;
        canvas.draw(x, y, Glyph);
    });
    DrawSelection(SelBox, false);
}

void TPainSymbol::SetValue(const QString& text) {
    Value = text;
    UpdateHint();
}

std::unique_ptr<TPainSymbol> TPainSymbol::FromResource(IPainOwner* owner, int painID,
                                                       const QString& dll, int index,
                                                       const QString& colorText,
                                                       const QPoint& corner, const QString& value,
                                                       const QString& comment) {
    qv::ResourceLibrary library;
    // The library must both load and export GetSymAlias, otherwise no symbol is built.
    if (!library.load(dll) || !library.resolve("GetSymAlias"))
        return nullptr;
    const QImage picture = library.image(QV_RT_BITMAP, index);
    const auto color = TextToArgb(colorText);
    const auto name = library.callName("GetSymAlias", index);
    // If the bitmap, the colour or the name is missing, nothing is built and null is returned.
    if (picture.isNull() || !color || !name)
        return nullptr;
    auto symbol = std::make_unique<TPainSymbol>(owner);
    symbol->PainID = painID;
    symbol->Glyph = qv::Bitmap(picture);
    symbol->Glyph.setTransparent(true);
    // The colour is set after the picture is assigned so the loaded picture is recoloured. The
    // start point is set before the end point because SetEndPoint measures from StartX and StartY.
    symbol->SetColor(*color);
    symbol->SetStartPoint(corner.x(), corner.y());
    symbol->SetEndPoint(corner.x() + 32, corner.y() + 32);
    symbol->BuildRegion();
    symbol->SymDll = dll;
    symbol->SymIndex = index;
    symbol->SymName = *name;
    symbol->SetValue(value);
    symbol->SetComment(comment);
    return symbol;
}
