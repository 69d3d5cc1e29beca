// The yardstick of the program start benchmark: a bare Qt window started like a program of the
// suite, which says "painted" once its first painting is done.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (reported_)
            return;
        reported_ = true;
        QTimer::singleShot(0, [] {
            std::printf("painted\n");
            std::fflush(stdout);
        });
    }

private:
    bool reported_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowTitle("Tom");
    window.showMaximized();
    return app.exec();
}
