#include "support/E2e.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A program that set the clipboard persistently and ended: the host must still read the text.
TEST(ClipboardE2e, PersistentTextOutlivesTheProgram) {
    QV_REQUIRE_DISPLAY();
    ASSERT_TRUE(qvtest::setClipboardText("före"));
    const QString token = "QVDRAW2:OK åäö \"C:\\x\" $(id)";
    // The harness starts programs from the program folder; ours lies beside the tests.
    QDir().mkpath(qvtest::binDir());
    qvtest::E2eApp app(
        QDir(qvtest::binDir()).relativeFilePath(QV_TEST_PROGRAMS_DIR "/qvtest-clipboard-keeper"));
    ASSERT_TRUE(app.start({token}));
    EXPECT_FALSE(qvtest::waitForWindow("^Urklippstest$").isEmpty()) << "window never appeared";
    ASSERT_TRUE(app.waitForExit(15000));
    ASSERT_EQ(app.exitCode(), 0) << app.output().toStdString();
    EXPECT_FALSE(app.running());
    EXPECT_EQ(qvtest::clipboardText(), token);
    EXPECT_TRUE(qvtest::waitForWindowGone("^Urklippstest$"));
}

} // namespace
