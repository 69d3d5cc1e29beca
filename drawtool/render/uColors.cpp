/*
 * Converts ARGB colours to "$" followed by eight upper-case hex digits, and parses that form back.
 */
#include "drawtool/render/uColors.h"

QString ArgbToText(TArgb argb) {
    // For example, 255 gives "$000000FF".
    return QStringLiteral("$%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

// Surrounding spaces and a "$" or "0x" prefix are accepted. Anything else that is not one to eight
// hex digits gives no value.
std::optional<TArgb> TextToArgb(const QString& text) {
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('$')))
        digits.remove(0, 1);
    else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return TArgb(value);
}
