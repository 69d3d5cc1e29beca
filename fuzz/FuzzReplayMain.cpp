// Runs a fuzz target once over every file of the folders (or the files) named on the command
// line, in name order, without libFuzzer: the corpus and every crash ever found are replayed by
// the ordinary test run. A folder that does not exist is passed over (git keeps no empty
// folder); the first folder must hold at least one file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

QStringList inputsOf(const QString& path) {
    const QFileInfo info(path);
    if (info.isFile())
        return {path};
    QStringList files;
    const QDir dir(path);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (name != QLatin1String(".gitkeep"))
            files << dir.filePath(name);
    }
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS [MORE...]\n", argv[0]);
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);
    int total = 0;
    for (int i = 1; i < argc; ++i) {
        const QStringList files = inputsOf(QString::fromLocal8Bit(argv[i]));
        if (i == 1 && files.isEmpty()) {
            std::fprintf(stderr, "no inputs in %s\n", argv[i]);
            return 1;
        }
        for (const QString& path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            // Named first, so that a crash shows which input caused it.
            std::fprintf(stderr, "%s\n", qPrintable(path));
            // A copy of exactly the file's size, so that reading past the end is caught.
            std::vector<uint8_t> data(bytes.begin(), bytes.end());
            LLVMFuzzerTestOneInput(data.data(), data.size());
            ++total;
        }
    }
    std::printf("%d inputs replayed\n", total);
    return 0;
}
