#pragma once
// The colour model of the drawing objects. An object keeps its colour as ARGB (alpha in the top
// byte, then red, green, blue), which is what documents store, and as the classic RGB value
// (red in the low byte, no alpha) that the opaque path paints with.
#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>

using TColor = std::uint32_t;
using TArgb = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor RGBColor(int red, int green, int blue) {
    return TColor(red & 0xFF) | (TColor(green & 0xFF) << 8) | (TColor(blue & 0xFF) << 16);
}
constexpr int RedOf(TColor c) {
    return int(c & 0xFF);
}
constexpr int GreenOf(TColor c) {
    return int((c >> 8) & 0xFF);
}
constexpr int BlueOf(TColor c) {
    return int((c >> 16) & 0xFF);
}

// Drops the alpha and reorders the bytes.
constexpr TColor ArgbToColor(TArgb argb) {
    return RGBColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF));
}
// Opaque.
constexpr TArgb ColorToArgb(TColor color) {
    return 0xFF000000u | (TArgb(RedOf(color)) << 16) | (TArgb(GreenOf(color)) << 8) |
           TArgb(BlueOf(color));
}
constexpr TArgb WithAlpha(TArgb argb, std::uint8_t alpha) {
    return (argb & 0x00FFFFFFu) | (TArgb(alpha) << 24);
}

inline QColor ToQColor(TColor color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

// "$" and eight upper-case hexadecimal digits, alpha first.
QString ArgbToText(TArgb argb);
// Reads what ArgbToText writes; lower case and fewer digits are taken too. Nothing for a text
// that is no such number.
std::optional<TArgb> TextToArgb(const QString& text);
