// qvdraw2 DOCUMENT.xml [TOVRIK]
//
// The drawing tool as the host starts it: reads the document, lets the clinician draw, writes
// the document back on closing and leaves a result token on the clipboard.
#include "drawtool/render/uRenderMode.h"
#include "drawtool/sheet/uDrawSession.h"
#include "drawtool/sheet/uHostProtocol.h"
#include "drawtool/shell/fLayer.h"
#include "drawtool/shell/uMainForm.h"
#include "platform/Clipboard.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QScreen>

namespace {

const QString StartCaption = QStringLiteral("QVdraw2 - Quorvik Ritmodul");
const QString DebugCode = QStringLiteral("TOVRIK");

enum ExitCode { Ok = 0, NoDocument = 1, Cancelled = 2, NotStarted = 3 };

// Fewer than 15 bits per pixel draws the objects wrongly; the user may go on anyway.
bool colourDepthAccepted() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->depth() >= 15)
        return true;
    const qv::MessageButton answer = qv::MessageBox::showWithCaption(
        StartCaption,
        QStringLiteral("Ritmodulen behöver minst High Color(16 bitar färg).\r\nRitade objekt "
                       "kanske inte visas som de ska.\r\nKlicka OK för att avbryta programmet "
                       "och gå till\r\nkontrollpanelen för att ändra inställningar."),
        qv::MessageButton::Ok | qv::MessageButton::Cancel);
    return answer != qv::MessageButton::Ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        qv::MessageBox::showWithCaption(
            StartCaption,
            QStringLiteral("Programmet kan inte starta utan XML som parameter. Avbryter."),
            qv::MessageButton::Ok);
        return NoDocument;
    }
    SetUseGdiPlus(true);
    if (!colourDepthAccepted())
        return Cancelled;
    QApplication::setApplicationName(QStringLiteral("Quorvik Rita"));
    // The registration window and the main window end the run together.
    QApplication::setQuitOnLastWindowClosed(false);

    TStartOptions options;
    options.debug = args.size() == 2 && args[1] == DebugCode;
    // The run: the document, its registrations, the host's protocol; the windows are its views.
    TDrawSession session(args[0]);
    TfrmLayer layers(session);
    if (!layers.CreateMain(options)) {
        // Nothing was read or shown, so nothing was written: the host may stop waiting.
        qv::Clipboard::current().setTextPersistent(hostprotocol::TokenNoChange);
        return NotStarted;
    }
    return app.exec();
}
