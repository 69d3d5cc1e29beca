#pragma once
// Pain regions: a freehand outline, a rectangle or an ellipse filled with a hatch or a
// see-through fill, with the VAS range, pain type and comment of the pain.
#include "drawtool/objects/uPainGraphic.h"

#include <QStringList>

// The pain types offered; the first means none was given.
const QStringList& PainTypeNames();

class TPainRgn : public TPainGraphic {
public:
    explicit TPainRgn(IPainOwner* owner) : TPainGraphic(owner) { Typ = ToolRgn; }
    void UpdateHint() override;
    bool HitTest(int x, int y) override;
    void MoveBy(int dx, int dy) override;
    void Paint(QPainter* target = nullptr) override;
    void BuildRegion() override;
    void EditProperties() override;
    void SaveToXml(qvxml::TXMLImageType& image) const override;
    QString ClassName() const override { return QStringLiteral("TPainRgn"); }
};

class TPainRgnRect : public TPainRgn {
public:
    explicit TPainRgnRect(IPainOwner* owner) : TPainRgn(owner) { Typ = ToolRgnRect; }
    void Paint(QPainter* target = nullptr) override;
    void BuildRegion() override;
    void SaveToXml(qvxml::TXMLImageType& image) const override;
    QString ClassName() const override { return QStringLiteral("TPainRgnRect"); }
};

class TPainRgnEllipse : public TPainRgnRect {
public:
    explicit TPainRgnEllipse(IPainOwner* owner) : TPainRgnRect(owner) { Typ = ToolRgnEllipse; }
    bool HitTest(int x, int y) override;
    void Paint(QPainter* target = nullptr) override;
    void BuildRegion() override;
    QString ClassName() const override { return QStringLiteral("TPainRgnEllipse"); }
};
