#pragma once
// Pen strokes and shapes: freehand, rectangle, ellipse, line and arrow, drawn in the object's
// colour, width and line style.
#include "drawtool/objects/uPainGraphic.h"

class TPainPen : public TPainGraphic {
public:
    // A freehand stroke read from a document with more points is not drawn (it is kept
    // unchanged): far beyond what a hand draws, and the cost of drawing grows with the points.
    static constexpr int MaxPoints = 50'000;

    explicit TPainPen(IPainOwner* owner) : TPainGraphic(owner) { Typ = ToolPen; }
    bool HitTest(int x, int y) override;
    // Caught when one of its points lies in the area; the lasso decides it afresh.
    bool IntersectsRect(const QRect& area) const override;
    bool LassoReplacesSelection() const override { return true; }
    void MoveBy(int dx, int dy) override;
    void ResizeByKey(int key) override;
    void Paint(QPainter* target = nullptr) override;
    int HandleAt(int x, int y) override;
    void BuildRegion() override;
    void SaveToXml(qvxml::TXMLImageType& image) const override;
    QString ClassName() const override { return QStringLiteral("TPainPen"); }

private:
    bool NearStroke(int x, int y) const;
};

class TPainPenRect : public TPainGraphic {
public:
    explicit TPainPenRect(IPainOwner* owner) : TPainGraphic(owner) { Typ = ToolPenRect; }
    bool HitTest(int x, int y) override;
    void Paint(QPainter* target = nullptr) override;
    int HandleAt(int x, int y) override;
    void BuildRegion() override;
    void SaveToXml(qvxml::TXMLImageType& image) const override;
    QString ClassName() const override { return QStringLiteral("TPainPenRect"); }
};

class TPainPenEllipse : public TPainGraphic {
public:
    explicit TPainPenEllipse(IPainOwner* owner) : TPainGraphic(owner) { Typ = ToolPenEllipse; }
    bool HitTest(int x, int y) override;
    void Paint(QPainter* target = nullptr) override;
    int HandleAt(int x, int y) override;
    void BuildRegion() override;
    void SaveToXml(qvxml::TXMLImageType& image) const override;
    QString ClassName() const override { return QStringLiteral("TPainPenEllipse"); }
};

class TPainPenLine : public TPainGraphic {
public:
    explicit TPainPenLine(IPainOwner* owner) : TPainGraphic(owner) { Typ = ToolPenLine; }
    bool HitTest(int x, int y) override;
    // Caught by either end.
    bool IntersectsRect(const QRect& area) const override;
    void Paint(QPainter* target = nullptr) override;
    int HandleAt(int x, int y) override;
    void SaveToXml(qvxml::TXMLImageType& image) const override;
    QString ClassName() const override { return QStringLiteral("TPainPenLine"); }
};

class TPainPenArrow : public TPainGraphic {
public:
    explicit TPainPenArrow(IPainOwner* owner) : TPainGraphic(owner) { Typ = ToolPenArrow; }
    bool HitTest(int x, int y) override;
    // Caught by either end.
    bool IntersectsRect(const QRect& area) const override;
    void Paint(QPainter* target = nullptr) override;
    int HandleAt(int x, int y) override;
    void SaveToXml(qvxml::TXMLImageType& image) const override;
    QString ClassName() const override { return QStringLiteral("TPainPenArrow"); }
};
