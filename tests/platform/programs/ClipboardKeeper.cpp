// Test program: shows a window titled "Urklippstest", puts its argument on the clipboard so that
// it outlives the process, and exits; the exit code says whether that succeeded.
#include "platform/Clipboard.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString text = QString::fromUtf8(argv[1]);
    QWidget window;
    window.setWindowTitle("Urklippstest");
    window.resize(200, 100);
    window.show();
    int result = 1;
    // Wait long enough for the test to see the window.
    QTimer::singleShot(1500, [&] {
        result = qv::Clipboard::current().setTextPersistent(text) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return result;
}
