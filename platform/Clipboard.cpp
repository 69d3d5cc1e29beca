#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace qv {

namespace {

Clipboard* installed = nullptr;

// On X11 the clipboard is served by its owner and empties when the owner exits. xclip reads the
// text, forks and keeps serving it until another program takes the clipboard; a clipboard
// manager, when one runs, takes it over from xclip as from any owner.
bool handToXclip(const QString& text) {
    const QString xclip = QStandardPaths::findExecutable("xclip");
    if (xclip.isEmpty())
        return false;
    QTemporaryFile file; // private (0600), removed when xclip has read it
    if (!file.open())
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(xclip, {"-selection", "clipboard", "-i", file.fileName()});
    // xclip's first process ends once the text is read and the server process has forked.
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

Clipboard& Clipboard::current() {
    static SystemClipboard system;
    return installed ? *installed : system;
}

void Clipboard::setCurrent(Clipboard* clipboard) {
    installed = clipboard;
}

QString SystemClipboard::text() const {
    return QGuiApplication::clipboard()->text();
}

void SystemClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

bool SystemClipboard::setTextPersistent(const QString& text) {
    setText(text);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true; // other platforms keep the clipboard themselves
    return handToXclip(text);
}

} // namespace qv
