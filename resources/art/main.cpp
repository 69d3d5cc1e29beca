// qvart OUTDIR: draws the pictures of the drawing tool's resource libraries and writes one C++
// source per library (OUTDIR/NAME.cpp).
// qvart --preview DIR: writes every resource as PNG, decoded as the drawing tool decodes it.
#include "Libraries.h"
#include "platform/ResourceLibrary.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

namespace {

int preview(const QString& folder) {
    QDir().mkpath(folder);
    for (const auto& [file, library] : art::libraries()) {
        for (const art::LibraryResource& r : library.resources) {
            QString why;
            const QImage image = qv::ResourceLibrary::decodeImage(r.type, r.data, &why);
            const QString name = r.name.isEmpty() ? QString::number(r.id) : r.name;
            const QString path = QString("%1/%2-%3-%4.png").arg(folder, file).arg(r.type).arg(name);
            if (image.isNull() || !image.save(path)) {
                std::fprintf(stderr, "qvart: %s: %s\n", qPrintable(path), qPrintable(why));
                return 1;
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing needs fonts but no screen: the build runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == "--preview")
            return preview(args[1]);
        if (args.size() != 1) {
            std::fprintf(stderr, "usage: qvart OUTDIR | qvart --preview DIR\n");
            return 2;
        }
        QDir().mkpath(args[0]);
        for (const auto& [file, library] : art::libraries())
            art::writeLibrarySource(library, args[0] + "/" + file + ".cpp");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qvart: %s\n", e.what());
        return 1;
    }
    return 0;
}
