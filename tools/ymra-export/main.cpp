// ymra-export INI CHART OUT [--width W] [--height H] [--data FILE.json]: a growth chart filled
// from the host's INI file, rendered headless. Exit status: 0 done, 1 bad arguments, 2 INI
// unreadable or chart unknown, 3 output not written.
#include "growthchart/app/YExport.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QString message;
    const int status = ymra::runExport(args, message);
    if (status != ymra::ExportDone)
        std::fprintf(stderr, "ymra-export: %s\n", message.toUtf8().constData());
    return status;
}
