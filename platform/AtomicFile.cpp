#include "platform/AtomicFile.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace qv {

AtomicWrite writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {AtomicWrite::NotCreated, file.errorString()};
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return {AtomicWrite::NotWritten, why};
    }
    // QSaveFile passes over a failed flush to the disk; bytes that may never reach the disk must
    // not take the place of a file whose bytes are there.
    if (::fsync(file.handle()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return {AtomicWrite::NotWritten, why};
    }
    if (!file.commit())
        return {AtomicWrite::NotWritten, file.errorString()};
    return {};
}

} // namespace qv
