// Ymra2000 from process start to the first painting of its chart, on a sample patient, beside a
// bare Qt window started the same way (both on the offscreen platform).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString benchDir() {
    return QCoreApplication::applicationDirPath();
}

// Seconds from start until the program says "painted"; negative when it never does.
double startToPaint(const QString& program, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("YMRA2000_REPORT_STATE", "1");
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    QByteArray output;
    double seconds = -1;
    while (process.waitForReadyRead(10000)) {
        output += process.readAllStandardOutput();
        if (output.contains("painted\n")) {
            seconds = clock.nsecsElapsed() / 1e9;
            break;
        }
    }
    process.kill();
    process.waitForFinished(5000);
    return seconds;
}

void runStart(benchmark::State& state, const QString& program, const QStringList& args) {
    if (!QFile::exists(program)) {
        state.SkipWithError("program not built");
        return;
    }
    for (auto _ : state) {
        const double seconds = startToPaint(program, args);
        if (seconds < 0) {
            state.SkipWithError("no first painting reported");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_BareQtWindowStartToFirstPaint(benchmark::State& state) {
    runStart(state, benchDir() + "/qvbench-bare-window", {});
}
BENCHMARK(BM_BareQtWindowStartToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The program deletes its INI file only when closed; the benchmark ends it without closing, so
// one copy serves every start.
void BM_Ymra2000StartToFirstPaint(benchmark::State& state) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("patient.ini");
    QFile::copy(QStringLiteral(QV_SOURCE_DIR "/samples/growthchart/girl-term.ini"), ini);
    runStart(state, QDir::cleanPath(benchDir() + "/../bin/Ymra2000"), {ini, "0"});
}
BENCHMARK(BM_Ymra2000StartToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
