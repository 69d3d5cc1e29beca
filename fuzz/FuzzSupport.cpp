#include "fuzz/FuzzSupport.h"

#include "platform/Locale.h"
#include "platform/ResourceLibrary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>

namespace {

// The application lives until the process ends: destroying it at exit, after the targets'
// objects, is not safe. The folder goes at exit.
QTemporaryDir* temp = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps the reference to argc for the application's lifetime.
    static int qtArgc = 1;
    new QApplication(qtArgc, *argv);
    qv::Locale::setCurrent(qv::Locale::swedish());
    qv::ResourceLibrary::setProgramFolder(QStringLiteral(QV_BIN_DIR));
    // Libraries loaded while fuzzing carry coverage counters that libFuzzer goes on reading
    // after the program lets them go: they stay mapped.
    for (const QString& folder :
         {QStringLiteral(QV_BIN_DIR), QCoreApplication::applicationDirPath()})
        for (const QFileInfo& library :
             QDir(folder).entryInfoList({QStringLiteral("*.dll")}, QDir::Files))
            dlopen(QFile::encodeName(library.filePath()).constData(), RTLD_NOW | RTLD_NODELETE);
    temp = new QTemporaryDir();
    std::atexit([] { delete temp; });
    return 0;
}

namespace qvfuzz {

QString tempFolder() {
    return temp->path();
}

QString writeInput(const QString& name, const QByteArray& bytes) {
    const QString path = temp->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        fail("input written", __FILE__, __LINE__);
    return path;
}

void fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace qvfuzz
