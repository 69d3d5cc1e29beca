// qvbrows ADDRESS-OR-TOPIC MODE [HELPFILE]: opens a help file ("VUVO"), hands the address to the
// default web browser ("DEFAULT"), or shows it in the own window.
#include "browser/CommandLine.h"
#include "browser/PlatformDesktop.h"
#include "browser/TMainForm.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <unistd.h>

namespace {

void report(const QString& message) {
    std::fprintf(stderr, "qvbrows: %s\n", message.toLocal8Bit().constData());
}

// The web engine refuses to run as root inside its sandbox. An administrator's session keeps
// working without it; everyone else keeps the sandbox.
void allowRunningAsRoot() {
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    report(QStringLiteral("körs som root: webbmotorns sandlåda är avstängd."));
}

} // namespace

int main(int argc, char* argv[]) {
    // Read before the application takes the options it knows out of the list.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const qvbrows::CommandLine commandLine = qvbrows::CommandLine::fromArguments(args);

    // The program speaks Swedish whatever the system's language: the web engine takes the
    // language of its own pages (errors, certificates) and of its requests from here.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvik"));
    QCoreApplication::setApplicationName(QStringLiteral("qvbrows"));
    QApplication app(argc, argv);
    // Qt's own dialog texts in Swedish where the translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Swedish, QLocale::Sweden), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);

    qvbrows::PlatformDesktop desktop;
    QString error;
    switch (commandLine.startMode()) {
    case qvbrows::StartMode::HelpFile:
        // No window in this mode: the outcome goes to the caller's exit status and error output.
        if (qvbrows::openHelpFile(commandLine, desktop, &error))
            return 0;
        report(error.isEmpty() ? QStringLiteral("hjälpfilen kunde inte öppnas.") : error);
        return 1;
    case qvbrows::StartMode::DefaultBrowser:
        if (qvbrows::handToDefaultBrowser(commandLine.address, desktop, &error))
            return 0;
        report(QStringLiteral("%1 Sidan visas i det egna fönstret.").arg(error));
        break;
    case qvbrows::StartMode::OwnWindow:
        break;
    }

    allowRunningAsRoot();
    qvbrows::TMainForm window(commandLine.address);
    window.show();
    return app.exec();
}
