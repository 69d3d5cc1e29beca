#include "support/Unprivileged.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace qvtest {

bool rerunAsUnprivilegedUser() {
    if (geteuid() != 0)
        return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());

    // The build folder may lie where that user cannot reach (a clone in root's home): the
    // child runs from a copy of this executable in a folder everyone can read.
    QTemporaryDir copyDir(QStringLiteral("/tmp/qv-unprivileged-XXXXXX"));
    const QString program = copyDir.filePath(QStringLiteral("test"));
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    if (!copyDir.isValid() || !QFile::setPermissions(copyDir.path(), everyone) ||
        !QFile::copy(QCoreApplication::applicationFilePath(), program) ||
        !QFile::setPermissions(program, everyone)) {
        ADD_FAILURE() << "cannot copy the test program for the unprivileged run";
        return true;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Root's folders are not the child's to use.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("HOME"), QStringLiteral("/nonexistent"));
    env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                 QStringLiteral("--clear-groups"), QStringLiteral("--"), program, filter});
    if (!child.waitForStarted(10000)) {
        ADD_FAILURE() << "setpriv did not start: " << child.errorString().toStdString();
        return true;
    }
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished(5000);
        ADD_FAILURE() << "the unprivileged run did not end";
        return true;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    // A filter that matched nothing would pass without running the test.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    return true;
}

} // namespace qvtest
