#include "support/Unprivileged.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace qvtest {

namespace {

// The user and group "nobody" of Debian.
constexpr uid_t unprivilegedId = 65534;

} // namespace

bool rerunAsUnprivileged() {
    if (geteuid() != 0)
        return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QStringLiteral("%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                     QString::fromUtf8(test->name()));
    // A home of its own for the run: temporary files, settings and runtime files. The build
    // folder may lie where that user cannot reach (a clone in root's home), so the run starts
    // from a copy of this executable in that home.
    QTemporaryDir home(QStringLiteral("/tmp/qv-unprivileged-XXXXXX"));
    EXPECT_TRUE(home.isValid());
    EXPECT_EQ(chown(home.path().toLocal8Bit().constData(), unprivilegedId, unprivilegedId), 0);
    const QString program = home.filePath(QStringLiteral("test"));
    if (!QFile::copy(QCoreApplication::applicationFilePath(), program) ||
        chown(program.toLocal8Bit().constData(), unprivilegedId, unprivilegedId) != 0) {
        ADD_FAILURE() << "cannot copy the test program for the unprivileged run";
        return true;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(QString::fromLatin1(variable), home.path());
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("setpriv"),
              {QStringLiteral("--reuid=%1").arg(unprivilegedId),
               QStringLiteral("--regid=%1").arg(unprivilegedId), QStringLiteral("--clear-groups"),
               QStringLiteral("--"), program, QStringLiteral("--gtest_filter=") + name});
    const bool finished = run.waitForFinished(100000);
    const QString output = QString::fromLocal8Bit(run.readAll());
    // The test ran and passed: not filtered away, not skipped.
    const bool passed = finished && run.exitStatus() == QProcess::NormalExit &&
                        run.exitCode() == 0 &&
                        output.contains(QStringLiteral("[       OK ] ") + name) &&
                        !output.contains(QStringLiteral("[  SKIPPED ]"));
    EXPECT_TRUE(passed) << "as the unprivileged user:\n" << output.toStdString();
    return true;
}

} // namespace qvtest
