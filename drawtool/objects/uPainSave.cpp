// SaveToXml of every kind: each object appends its element to its collection under the image,
// attributes in the order documents have always carried them.
#include "drawtool/document/QVXMLclasses.h"
#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainPen.h"
#include "drawtool/objects/uPainRgn.h"
#include "drawtool/objects/uPainSymbol.h"
#include "drawtool/objects/uPainTNS.h"
#include "drawtool/objects/uPainText.h"

namespace {

// Start comes first and end second; these two points are all that is stored for shapes defined by
// their box.
QList<QPoint> startAndEnd(const TPainGraphic& g) {
    return {QPoint(g.StartX, g.StartY), QPoint(g.EndX, g.EndY)};
}

void savePen(const TPainGraphic& g, qvxml::TXMLImageType& image, const QList<QPoint>& coords) {
    // Each call appends a new pen element, so saving the same object twice writes it twice.
    qvxml::TXMLPenType pen = image.Pens().Add();
    pen.SetPainID(g.PainID);
    pen.SetTyp(g.Typ);
    pen.SetColor(g.ColorArgb);
    pen.SetWidth(g.Width);
    pen.SetDot(g.Dot);
    pen.SetCoords(coords);
}

void saveRgn(const TPainGraphic& g, qvxml::TXMLImageType& image, const QList<QPoint>& coords) {
    // Unlike a pen, a region element carries the pattern, the pain type name, both VAS values and
    // the comment, but no width or dot.
    qvxml::TXMLRgnType rgn = image.Rgns().Add();
    rgn.SetPainID(g.PainID);
    rgn.SetTyp(g.Typ);
    rgn.SetColor(g.ColorArgb);
    rgn.SetPainName(g.PainName);
    rgn.SetPattern(g.Pattern);
    rgn.SetCoords(coords);
    rgn.SetVas1(g.Vas1);
    rgn.SetVas2(g.Vas2);
    rgn.SetComment(g.Comment);
}

} // namespace

void TPainPen::SaveToXml(qvxml::TXMLImageType& image) const {
    // The freehand pen stores every point of its stroke.
    savePen(*this, image, Points);
}

void TPainPenRect::SaveToXml(qvxml::TXMLImageType& image) const {
    // Rectangles, ellipses, lines and arrows keep only their two points; Typ tells them apart when
    // they are read back.
    savePen(*this, image, startAndEnd(*this));
}

void TPainPenEllipse::SaveToXml(qvxml::TXMLImageType& image) const {
    savePen(*this, image, startAndEnd(*this));
}

void TPainPenLine::SaveToXml(qvxml::TXMLImageType& image) const {
    savePen(*this, image, startAndEnd(*this));
}

void TPainPenArrow::SaveToXml(qvxml::TXMLImageType& image) const {
    savePen(*this, image, startAndEnd(*this));
}

void TPainRgn::SaveToXml(qvxml::TXMLImageType& image) const {
    // The freehand region stores its whole outline.
    saveRgn(*this, image, Points);
}

void TPainRgnRect::SaveToXml(qvxml::TXMLImageType& image) const {
    // TPainRgnEllipse inherits this, so an ellipse region is saved as its two corners with its own
    // Typ.
    saveRgn(*this, image, startAndEnd(*this));
}

void TPainText::SaveToXml(qvxml::TXMLImageType& image) const {
    // Only the start point is written, because BuildRegion measures the end from the text and
    // font. The caret position is not stored either.
    qvxml::TXMLTxtType txt = image.Txts().Add();
    txt.SetPainID(PainID);
    txt.SetColor(ColorArgb);
    txt.SetFont(FontName);
    txt.SetFontSize(FontSize);
    txt.SetFontStyle(FontStyle);
    // Booleans are written as 1 or 0.
    txt.SetShadow(Shadow ? 1 : 0);
    txt.SetX(StartX);
    txt.SetY(StartY);
    txt.SetText(Text);
}

void TPainSymbol::SaveToXml(qvxml::TXMLImageType& image) const {
    // Only the resource file and bitmap index identify the picture. FromResource reloads the
    // picture and its name from those, so neither is written.
    qvxml::TXMLSymbolType symbol = image.Symbols().Add();
    symbol.SetPainID(PainID);
    symbol.SetSymDll(SymDll);
    symbol.SetSymIndex(SymIndex);
    symbol.SetColor(ColorArgb);
    symbol.SetX(StartX);
    symbol.SetY(StartY);
    symbol.SetValue(Value);
    symbol.SetComment(Comment);
}

void TPainNeedle::SaveToXml(qvxml::TXMLImageType& image) const {
    // A deleted needle writes no element at all.
    if (Deleted)
        return;
    // A free needle is stored by its tip; a table needle by its point alone.
    const QPoint at = Libero ? Tip() : QPoint(-1, -1);
    qvxml::TXMLNeedleType needle = image.Needles().Add();
    needle.SetPainID(PainID);
    needle.SetMeridian(Meridian);
    needle.SetPoint(Point);
    needle.SetDirection(Direction);
    needle.SetStimuli(Stimuli);
    needle.SetFreqLo(FreqLo);
    needle.SetFreqHi(FreqHi);
    needle.SetCombine(Combine ? 1 : 0);
    needle.SetDeqi(Deqi);
    needle.SetAmpere(Ampere);
    needle.SetPlace(Place);
    needle.SetCun(Cun);
    needle.SetLibero(Libero ? 1 : 0);
    // For a table needle both X and Y are written as -1.
    needle.SetX(at.x());
    needle.SetY(at.y());
    needle.SetMinutes(Minutes);
    needle.SetComment(Comment);
}

void TPainTNS::SaveToXml(qvxml::TXMLImageType& image) const {
    // Each electrode is stored by its top-left corner only, because both boxes are always 32 x 32.
    qvxml::TXMLTnsType tns = image.Tens().Add();
    tns.SetPainID(PainID);
    tns.SetPulse(Pulse);
    tns.SetHertz(Hertz);
    tns.SetIntensity(Intensity);
    tns.SetX(StartX);
    tns.SetY(StartY);
    tns.SetX2(X2);
    tns.SetY2(Y2);
    tns.SetMinutes(Minutes);
    tns.SetComment(Comment);
}

void TPainUltra::SaveToXml(qvxml::TXMLImageType& image) const {
    // Unlike TENS there is one box and no intensity.
    qvxml::TXMLUltraType ultra = image.Ultras().Add();
    ultra.SetPainID(PainID);
    ultra.SetPulse(Pulse);
    ultra.SetHertz(Hertz);
    ultra.SetX(StartX);
    ultra.SetY(StartY);
    ultra.SetMinutes(Minutes);
    ultra.SetComment(Comment);
}
