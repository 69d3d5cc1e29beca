// Shared main of every test executable: a Qt application on the offscreen platform, so that
// painting, fonts and widgets work without a display. Programs that e2e tests start get the
// real display back (see E2e.cpp).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
