#pragma once
// A TENS treatment: two electrodes, each dragged on its own, joined by a dotted line.
#include "drawtool/objects/uPainGraphic.h"

class TPainTNS : public TPainGraphic {
public:
    explicit TPainTNS(IPainOwner* owner);
    // Caught by either electrode.
    bool IntersectsRect(const QRect& area) const override;
    void UpdateHint() override;
    // Records which electrode was hit.
    bool HitTest(int x, int y) override;
    // Moves the electrode the last hit test or handle grab chose.
    void MoveBy(int dx, int dy) override;
    void Paint(QPainter* target = nullptr) override;
    int HandleAt(int x, int y) override;
    void BuildRegion() override;
    void EditProperties() override;
    void SaveToXml(qvxml::TXMLImageType& image) const override;
    QString ClassName() const override { return QStringLiteral("TPainTNS"); }

    // Both boxes 32 x 32 from their top-left corners.
    void SetBoxes(int x, int y, int x2, int y2);
    TRect SecondBox() const { return {X2, Y2, X2 + 32, Y2 + 32}; }

    qv::Bitmap ElectrodeBitmap;
    int X2 = 0;
    int Y2 = 0;
    bool FirstHit = false;
    bool SecondHit = false;
    int Pulse = 0;
    int Hertz = 0;
    int Intensity = 0;
    int Minutes = 0;
};

class TPainUltra : public TPainGraphic {
public:
    explicit TPainUltra(IPainOwner* owner);
    void UpdateHint() override;
    void SetComment(const QString& text) override;
    // The box is always 32 x 32 from the start point.
    void SetEndPoint(int x, int y) override;
    void Paint(QPainter* target = nullptr) override;
    int HandleAt(int x, int y) override;
    void BuildRegion() override;
    void EditProperties() override;
    void SaveToXml(qvxml::TXMLImageType& image) const override;
    QString ClassName() const override { return QStringLiteral("TPainUltra"); }

    void SetHertz(int value);
    void SetPulse(int value);
    void SetMinutes(int value);

    qv::Bitmap UltraBitmap;
    // 1 for 1 MHz, 3 for 3 MHz.
    int Hertz = 0;
    // 0 continuous, 1 pulsed.
    int Pulse = 0;
    int Minutes = 0;
};
