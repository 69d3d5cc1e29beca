#pragma once
// A 32 x 32 picture from a symbol resource file, recoloured in the object's colour, with a free
// value and a comment.
#include "drawtool/objects/uPainGraphic.h"

#include <memory>

class TPainSymbol : public TPainGraphic {
public:
    // Starts from the main window's current symbol picture.
    explicit TPainSymbol(IPainOwner* owner);
    void UpdateHint() override;
    // Recolours the picture too.
    void SetColor(TArgb argb) override;
    // The box is always 32 x 32 from the start point.
    void SetEndPoint(int x, int y) override;
    void Paint(QPainter* target = nullptr) override;
    int HandleAt(int x, int y) override;
    void BuildRegion() override;
    void EditProperties() override;
    void SaveToXml(qvxml::TXMLImageType& image) const override;
    QString ClassName() const override { return QStringLiteral("TPainSymbol"); }

    void SetValue(const QString& text);

    // A symbol from bitmap index of the resource file dll with its top-left corner at corner.
    // Nothing when the file cannot be loaded, does not name its symbols, lacks the bitmap, or
    // the colour text is no colour.
    static std::unique_ptr<TPainSymbol> FromResource(IPainOwner* owner, int painID,
                                                     const QString& dll, int index,
                                                     const QString& colorText, const QPoint& corner,
                                                     const QString& value, const QString& comment);

    qv::Bitmap Glyph;
    QString SymDll;
    int SymIndex = 0;
    QString SymName;
    QString Value;
};
