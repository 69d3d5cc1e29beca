// The program folder, apart from the rest of the shell services: it needs Qt Core only, so the
// parts that build on Qt Core alone can use it.
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace qv::Shell {

QString programFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath();
}

} // namespace qv::Shell
