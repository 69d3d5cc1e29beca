#pragma once
// Value encodings of the drawing document: integers, "$AARRGGBB" colours and point lists of
// three plus three hexadecimal digits per point. Readers return nothing for text they cannot use
// so that the caller can tell a bad value from a missing one.
#include <QList>
#include <QPoint>
#include <QtGlobal>
#include <optional>
#include <string>
#include <string_view>

namespace qvxml {

// Largest coordinate a point list can carry (three hexadecimal digits).
inline constexpr int MaxCoordinate = 0xFFF;

// Decimal, or hexadecimal after "$" or "0x", with an optional sign and surrounding blanks; a
// hexadecimal value of up to eight digits is taken as a 32-bit pattern ("$FFFFFFFF" is -1).
std::optional<int> ParseInteger(std::string_view text);

// "$" and up to eight hexadecimal digits, alpha first; a decimal number is taken as the pattern.
std::optional<quint32> ParseColor(std::string_view text);
// "$" and eight upper-case hexadecimal digits.
std::string ColorToText(quint32 argb);

// Either case is accepted. A list whose length is not a multiple of six or that holds a
// character other than a hexadecimal digit gives nothing.
std::optional<QList<QPoint>> TextToPoints(std::string_view text);
// Upper case. Coordinates outside 0 to 4095 are clamped so that the list stays readable.
std::string PointsToText(const QList<QPoint>& points);
// The same into `out`, which holds six bytes per point and one spare byte.
void WritePointsText(const QList<QPoint>& points, char* out);

} // namespace qvxml
