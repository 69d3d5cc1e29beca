/*
 * Keeps the drawing attributes as objects whose values can be read and written by name through the
 * meta-object system: a pen with colour, width, line ends, joins and style, a brush with colour
 * and fill pattern, and a font. The font stores its size in fractional points and also exposes it
 * as a millimetre height. A font can be saved to and loaded from the fixed-size TGFont record, and
 * a process-wide default font is read and replaced as such a record.
 */
#pragma once
// Pen, brush and font of the drawing layer: widths in tenths of a millimetre, fractional point
// sizes, rotation and a text background colour.
#include "growthchart/engine/core/GExTypes.h"

#include <QFont>
#include <QObject>

class TGraphPen : public QObject {
    Q_OBJECT
public:
    enum TPenLineEnd { pleRound, pleSquare, pleFlat };
    Q_ENUM(TPenLineEnd)
    enum TPenLineJoin { pljRound, pljBevel, pljMiter };
    Q_ENUM(TPenLineJoin)

private:
    // The properties are registered with the meta-object system even though they sit under
    // private, so they can still be read and written by name.
    Q_PROPERTY(TGPointValue Width READ Width WRITE setWidth)
    Q_PROPERTY(TColor Color READ Color WRITE setColor)
    Q_PROPERTY(TPenLineEnd LineEnd READ LineEnd WRITE setLineEnd)
    Q_PROPERTY(TPenLineJoin LineJoin READ LineJoin WRITE setLineJoin)
    Q_PROPERTY(Qt::PenStyle Style READ Style WRITE setStyle)

public:
    explicit TGraphPen(QObject* owner = nullptr) : QObject(owner) {}

    // With the physical switch on the width is in tenths of a millimetre, else in pixels.
    TGPointValue Width() const;
    void setWidth(TGPointValue w);
    // Chooses whether Width is read as tenths of a millimetre or as pixels.
    bool Physical() const { return physical_; }
    void setPhysical(bool on) { physical_ = on; }
    // Pixels per millimetre of the target, for the physical width.
    void setFontScale(TGPointValue scale) { fontScale_ = scale; }
    // Returns a stored whole-pixel width kept separately from Width, 1 until changed.
    int pixelWidth() const { return pixelWidth_; }

    TColor Color() const { return color_; }
    void setColor(TColor c) { color_ = c; }
    TPenLineEnd LineEnd() const { return lineEnd_; }
    void setLineEnd(TPenLineEnd e) { lineEnd_ = e; }
    TPenLineJoin LineJoin() const { return lineJoin_; }
    void setLineJoin(TPenLineJoin j) { lineJoin_ = j; }
    Qt::PenStyle Style() const { return style_; }
    void setStyle(Qt::PenStyle s) { style_ = s; }

private:
    int pixelWidth_ = 1;
    bool physical_ = false;
    // Stays 1 until setFontScale is called, so a physical width is then taken as if one pixel were
    // one millimetre.
    TGPointValue fontScale_ = 1;
    TColor color_ = clBlack;
    TPenLineEnd lineEnd_ = pleRound;
    TPenLineJoin lineJoin_ = pljRound;
    Qt::PenStyle style_ = Qt::SolidLine;
};

class TGraphBrush : public QObject {
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE setColor)
    Q_PROPERTY(Qt::BrushStyle Style READ Style WRITE setStyle)
public:
    explicit TGraphBrush(QObject* owner = nullptr) : QObject(owner) {}
    TColor Color() const { return color_; }
    void setColor(TColor c) { color_ = c; }
    Qt::BrushStyle Style() const { return style_; }
    void setStyle(Qt::BrushStyle s) { style_ = s; }

private:
    TColor color_ = clWhite;
    Qt::BrushStyle style_ = Qt::SolidPattern;
};

// The saved form of a font, 160 bytes.
struct TGFont {
    // The name fills the first 128 bytes and Size takes the next 8, so the six 32-bit fields fill
    // the last 24 bytes.
    char Name[128];
    double Size;
    qint32 Style;
    qint32 Height;
    qint32 PixelsPerInch;
    qint32 Color;
    qint32 Orientation;
    qint32 BackGroundColor;
};
// Fails the build if padding or field types change the record's size, which would shift every
// field in a saved record.
static_assert(sizeof(TGFont) == 160, "the font record is 160 bytes");

class TGraphFont : public QObject {
    Q_OBJECT
public:
    // The values are single bits so they combine in a TFontStyles mask; for example, bold italic
    // is 3.
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

private:
    Q_PROPERTY(TColor Color READ Color WRITE setColor)
    Q_PROPERTY(TGPointValue Size READ Size WRITE setSize)
    Q_PROPERTY(TGPointValue Height READ Height WRITE setHeight STORED false)
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(TColor BackGroundColor READ BackGroundColor WRITE setBackGroundColor)
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(TFontStyles Style READ Style WRITE setStyle)
    Q_PROPERTY(int Charset READ Charset WRITE setCharset)

public:
    explicit TGraphFont(QObject* owner = nullptr);

    TColor Color() const { return color_; }
    void setColor(TColor c);
    // Points, fractional.
    TGPointValue Size() const { return size_; }
    void setSize(TGPointValue s);
    // Millimetres: size / 72 * 25.4.
    TGPointValue Height() const { return size_ / 72 * 25.4L; }
    // This is the inverse of Height, so setHeight(2.822) gives back about 8 pt.
    void setHeight(TGPointValue h) { setSize(h / 25.4L * 72); }
    // Tenths of a degree, counter-clockwise.
    int Orientation() const { return orientation_; }
    void setOrientation(int o);
    TColor BackGroundColor() const { return bgColor_; }
    void setBackGroundColor(TColor c);
    QString Name() const { return name_; }
    void setName(const QString& n);
    TFontStyles Style() const { return style_; }
    void setStyle(TFontStyles s);
    int Charset() const { return charset_; }
    void setCharset(int c);

    void Assign(const TGraphFont& other);
    TGFont SaveToRecord() const;
    void LoadFromRecord(const TGFont& record);
    static TGFont DefaultFont();
    static void SetDefaultFont(const TGFont& record);

    // A device font whose character height is trunc(size * pixelsPerInch / 72), at least 1.
    QFont deviceFont(qreal pixelsPerInch) const;
    // The face to ask the system for ("Default" is the classic sans serif).
    QString familyName() const;

signals:
    void changed();

private:
    TColor color_ = clBlack;
    // The default is 8 points, about 2.82 mm high, which at 96 pixels per inch gives a device font
    // of trunc(10.67) = 10 pixels.
    TGPointValue size_ = 8;
    int orientation_ = 0;
    // The background colour starts as clNone.
    TColor bgColor_ = clNone;
    QString name_;
    TFontStyles style_;
    int charset_ = 1;
};
// Lets TFontStyle values be combined with | into a TFontStyles value outside the class.
Q_DECLARE_OPERATORS_FOR_FLAGS(TGraphFont::TFontStyles)
