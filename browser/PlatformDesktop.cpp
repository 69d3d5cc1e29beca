/*
 * Implements Desktop by passing each call on, unchanged, to the matching qv::Shell function, with
 * no state of its own.
 */
#include "browser/PlatformDesktop.h"

#include "platform/Shell.h"

namespace qvbrows {

bool PlatformDesktop::openWithDefaultProgram(const QString& target, QString* error) {
    return qv::Shell::openWithDefaultProgram(target, error);
}

QString PlatformDesktop::defaultBrowserProgram() {
    return qv::Shell::defaultBrowserProgram();
}

bool PlatformDesktop::startDetached(const QString& program, const QStringList& args,
                                    QString* error) {
    return qv::Shell::startDetached(program, args, error);
}

QString PlatformDesktop::programFolder() {
    return qv::Shell::programFolder();
}

} // namespace qvbrows
