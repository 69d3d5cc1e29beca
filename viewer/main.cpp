// qvimg TITLE FILE MODE [-64]: shows, prints or imports one picture for the host.
#include "viewer/ViewerCommandLine.h"
#include "viewer/ViewerMessages.h"
#include "viewer/qvImgU.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

int main(int argc, char** argv) {
    // The host's arguments are read before Qt takes out options such as "-title".
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const std::optional<ViewerCommandLine> commandLine = ViewerCommandLine::parse(args);
    if (!commandLine)
        return 2;

    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(ViewerMessages::applicationTitle);
    // Qt's own dialog texts in Swedish where the system has the translations.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Swedish, QLocale::Sweden), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    TMainForm form(*commandLine);
    if (const std::optional<int> finished = form.start())
        return *finished;
    // Maximised; without a window manager the size is all that counts.
    form.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    form.showMaximized();
    return app.exec();
}
