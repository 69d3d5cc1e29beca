/*
 * Runs the qvres tool from the build's program folder as a separate process and checks its exit
 * code, its listing of a resource library, the files it extracts by resource number or name, and
 * that bad input gives a message on standard error and writes no output file.
 */
#include "platform/Jpeg.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct QvresRun {
    int exitCode;
    QString out;
    QString err;
};

// Waits up to 30 seconds; an abnormal exit gives -1, so it cannot pass as one of the tool's own
// exit codes.
QvresRun qvres(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(QV_BIN_DIR "/qvres"), args);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(Qvres, ListsWhatThePickerSees) {
    // A bare library name is enough here; the next test passes a full path as well.
    const QvresRun run = qvres({"qdrawaku.dll"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const char* line :
         {"Verifiering:  QUORVIKRITAR (godkänd)", "Rubrik:       Akupunktur", "Bildtyp:      2",
          "Bilder (5):", "  3  Bål framsida", "Symboler (0):", "Resurser (5):"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line))) << line << "\n"
                                                               << run.out.toStdString();
}

TEST(Qvres, ExtractsOneResourceByNumberOrName) {
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("rygg.jpg");
    // Arguments are library, resource type, number or name, and output file.
    QvresRun run = qvres({QStringLiteral(QV_BIN_DIR "/qdrawaku.dll"), "rcdata", "2", jpeg});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(qv::Jpeg::decodeFile(jpeg).size(), QSize(520, 700));

    const QString cursor = dir.filePath("pen.cur");
    run = qvres({"qdrawstd.dll", "cursor", "curpen", cursor});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile file(cursor);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The written file must begin with the same six bytes as the expected cursor header.
    EXPECT_TRUE(file.readAll().startsWith(QByteArray("\0\0\2\0\1\0", 6)));
}

// Missing or unreadable libraries and missing resources give 1; an unknown resource type or no
// arguments give 2.
TEST(Qvres, BadInputIsReportedWithoutWritingAnything) {
    QTemporaryDir dir;
    QFile garbage(dir.filePath("qdraw_trasig.dll"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a library at all");
    garbage.close();
    const QString target = dir.filePath("out.bin");
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"qdraw_saknas.dll"}, 1},
        {{garbage.fileName()}, 1},
        {{"qdrawstd.dll", "rcdata", "99", target}, 1},
        {{"qdrawstd.dll", "bitmap", "NOSUCHGLYPH", target}, 1},
        {{"qdrawstd.dll", "palett", "1", target}, 2},
        {{}, 2},
    };
    for (const auto& c : cases) {
        const QvresRun run = qvres(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_FALSE(run.err.trimmed().isEmpty()) << c.args.join(' ').toStdString();
        // The target must not exist afterwards, not even in part.
        EXPECT_FALSE(QFile::exists(target)) << c.args.join(' ').toStdString();
    }
}

} // namespace
