#pragma once
// The engine's real number and the root of its exceptions; the lowest layer every other part of
// the engine builds on (Qt Core only).
#include <QString>
#include <stdexcept>

// The engine's real number; the same 80-bit value the references files store.
using TGPointValue = long double;

// Engine failures carry the English messages callers and tests rely on.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
