/*
 * Stores pen widths and font settings for the drawer. The pen keeps an integer pixel width; in
 * physical mode, widths given and returned are tenths of a millimetre scaled by the font scale.
 * The font emits changed whenever a setter actually changes a value. It converts to and from the
 * fixed TGFont record and builds a QFont for a device resolution. New fonts and drawer resets
 * start from one process-wide default record.
 */
#include "growthchart/engine/draw/GDrawObj.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Reverses setWidth. In physical mode, 2 px at font scale 4 gives 2 / 0.4 = 5.
TGPointValue TGraphPen::Width() const {
    return physical_ ? pixelWidth_ / (0.1L * fontScale_) : TGPointValue(pixelWidth_);
}

void TGraphPen::setWidth(TGPointValue w) {
    if (!std::isfinite(w))
        return;
    // Non-finite widths are ignored, and the result is limited to 0..10000 pixels. In physical
    // mode, 1 at font scale 4 gives 0.4, which truncates to 0.
    int px = std::clamp(int(std::clamp(physical_ ? w * 0.1L * fontScale_ : w, -1.0L, 10000.0L)), 0,
                        10000);
    // Any positive width that truncates below one pixel is raised to 1; zero or negative widths
    // give 0.
    if (w > 0 && px < 1)
        px = 1;
    pixelWidth_ = px;
}

namespace {
TGFont makeDefaultFont() {
    TGFont f{};
    // Value-initialisation zeroes the record, and strncpy leaves the last byte untouched, so the
    // name stays terminated.
    std::strncpy(f.Name, "Arial", sizeof f.Name - 1);
    f.Size = 8;
    f.Style = 0;
    f.Height = 0;
    f.PixelsPerInch = 96;
    f.Color = clBlack;
    f.Orientation = 0;
    f.BackGroundColor = clNone;
    return f;
}

TGFont& defaultRecord() {
    // Created on first use. SetDefaultFont affects fonts loaded afterwards, not ones already
    // built.
    static TGFont record = makeDefaultFont();
    return record;
}
} // namespace

TGraphFont::TGraphFont(QObject* owner) : QObject(owner) {
    LoadFromRecord(defaultRecord());
}

TGFont TGraphFont::DefaultFont() {
    return defaultRecord();
}

void TGraphFont::SetDefaultFont(const TGFont& record) {
    defaultRecord() = record;
}

void TGraphFont::setColor(TColor c) {
    if (c == color_)
        return;
    color_ = c;
    emit changed();
}

void TGraphFont::setSize(TGPointValue s) {
    // Sizes that are not positive, including NaN, or that are above 10000 are ignored.
    if (s == size_ || !(s > 0) || s > 10000)
        return;
    size_ = s;
    emit changed();
}

void TGraphFont::setOrientation(int o) {
    if (o == orientation_)
        return;
    orientation_ = o;
    emit changed();
}

void TGraphFont::setBackGroundColor(TColor c) {
    if (c == bgColor_)
        return;
    bgColor_ = c;
    emit changed();
}

void TGraphFont::setName(const QString& n) {
    if (n == name_)
        return;
    name_ = n;
    emit changed();
}

void TGraphFont::setStyle(TFontStyles s) {
    if (s == style_)
        return;
    style_ = s;
    emit changed();
}

void TGraphFont::setCharset(int c) {
    if (c == charset_)
        return;
    charset_ = c;
    emit changed();
}

void TGraphFont::Assign(const TGraphFont& other) {
    const QSignalBlocker block(this);
    LoadFromRecord(other.SaveToRecord());
    // Size is copied directly because LoadFromRecord turns a non-positive record size into 8. The
    // charset is not carried in the record.
    size_ = other.size_;
    charset_ = other.charset_;
    emit changed();
}

TGFont TGraphFont::SaveToRecord() const {
    TGFont f{};
    // The name is cut to the field's size minus one byte, so the zeroed record keeps a terminator.
    const QByteArray name = name_.toUtf8().left(sizeof f.Name - 1);
    std::memcpy(f.Name, name.constData(), size_t(name.size()));
    f.Size = double(size_);
    f.Style = qint32(style_.toInt());
    // Negative pixel height at 96 ppi; size 8 gives -10.67, which converts to -10.
    f.Height = qint32(-size_ * 96 / 72);
    f.PixelsPerInch = 96;
    f.Color = color_;
    f.Orientation = orientation_;
    f.BackGroundColor = bgColor_;
    return f;
}

void TGraphFont::LoadFromRecord(const TGFont& record) {
    // Reads up to the first NUL or the end of the field.
    name_ = QString::fromUtf8(record.Name, int(qstrnlen(record.Name, sizeof record.Name)));
    size_ = record.Size > 0 ? TGPointValue(record.Size) : 8;
    // Keeps only the low four style bits. Height, PixelsPerInch and charset in the record are not
    // used.
    style_ = TFontStyles::fromInt(record.Style & 0xF);
    color_ = record.Color;
    orientation_ = record.Orientation;
    bgColor_ = record.BackGroundColor;
    emit changed();
}

QString TGraphFont::familyName() const {
    // An empty name or "Default" in any case maps to one fixed family.
    if (name_.isEmpty() || name_.compare("Default", Qt::CaseInsensitive) == 0)
        return QStringLiteral("MS Sans Serif");
    return name_;
}

QFont TGraphFont::deviceFont(qreal pixelsPerInch) const {
    QFont font(familyName());
    // Points to pixels at the given resolution, truncated and at least 1. Size 8 at 96 ppi gives
    // 10 px.
    int px = int(size_ * pixelsPerInch / 72);
    font.setPixelSize(std::max(px, 1));
    font.setBold(style_ & fsBold);
    font.setItalic(style_ & fsItalic);
    font.setUnderline(style_ & fsUnderline);
    font.setStrikeOut(style_ & fsStrikeOut);
    return font;
}
