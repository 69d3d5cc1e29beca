#pragma once
// Writing a whole file safely: the bytes go to a new file beside the target, which takes the
// target's place only once every byte has been written and flushed to the disk. A failure at
// any step leaves the target as it was and no new file behind.
#include <QByteArray>
#include <QString>

namespace qv {

struct AtomicWrite {
    enum Result {
        Written,
        NotCreated, // no file could be made beside the target (folder missing or read-only)
        NotWritten  // writing, flushing or renaming failed; the target is unchanged
    };
    Result result = Written;
    QString errorString; // the system's reason, empty when written

    explicit operator bool() const { return result == Written; }
};

AtomicWrite writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace qv
