// Ymra2000 INPUT.ini [CHART] [P]: the growth chart of one patient, started by the host.
#include "growthchart/app/fMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <cstdio>

int main(int argc, char** argv) {
    // The host's arguments are read before Qt takes out options such as "-title".
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(TForm1::applicationTitle);
    // Qt's own dialog texts in Swedish where the system has the translations.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Swedish, QLocale::Sweden), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    TForm1 form(TYmraCommandLine{args});
    if (qEnvironmentVariableIsSet("YMRA2000_REPORT_STATE"))
        form.setReporter([](const QString& line) {
            std::printf("%s\n", line.toUtf8().constData());
            std::fflush(stdout);
        });
    // Printed with the print flag: the program ends, and the window takes the INI file along.
    if (form.Start())
        return 0;
    // Maximised; without a window manager the size is all that counts.
    form.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    form.showMaximized();
    return app.exec();
}
