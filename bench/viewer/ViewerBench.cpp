// The viewer's heavy paths: Base64 import of a large picture file, the checked import of a
// camera picture, and painting a large picture zoomed out (first paint builds the smoothed copy,
// later paints reuse it) and zoomed in.
#include "platform/Jpeg.h"
#include "viewer/Base64Blocks.h"
#include "viewer/ImageControl.h"
#include "viewer/PictureImport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void base64Import(benchmark::State& state) {
    QByteArray data(static_cast<int>(state.range(0)), '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7919);
    for (auto _ : state) {
        QBuffer in;
        in.setData(data);
        in.open(QIODevice::ReadOnly);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        Base64Blocks::encode(in, out);
        benchmark::DoNotOptimize(out.data().size());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(base64Import)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// Import mode decodes the whole picked picture before it writes the target: the check and copy
// of a 12-megapixel camera picture.
static void checkedImport(benchmark::State& state) {
    QImage picture(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    QTemporaryDir dir;
    const QString source = dir.filePath("kamera.jpg");
    qv::Jpeg::encodeFile(picture, source, 90);
    const QString target = dir.filePath("import.jpg");
    for (auto _ : state) {
        if (PictureImport::importPicture(source, target, false) != PictureImport::Result::Ok)
            state.SkipWithError("import failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(source).size());
}
BENCHMARK(checkedImport)->Unit(benchmark::kMillisecond);

static QImage largePicture() {
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// zoom in percent; the control shows 1000 x 750 of it, as a maximised window would.
static void paintPicture(benchmark::State& state, bool reuse) {
    const QImage picture = largePicture();
    const int zoom = static_cast<int>(state.range(0));
    ImageControl control;
    control.resize(picture.width() * zoom / 100, picture.height() * zoom / 100);
    control.setPicture(picture);
    QImage target(1000, 750, QImage::Format_RGB32);
    const QRegion exposed(0, 0, 1000, 750);
    for (auto _ : state) {
        if (!reuse)
            control.setPicture(picture); // drops the smoothed copy
        control.render(&target, QPoint(), exposed);
        benchmark::DoNotOptimize(target.constBits());
    }
}

static void paintFirstTime(benchmark::State& state) {
    paintPicture(state, false);
}
static void paintAgain(benchmark::State& state) {
    paintPicture(state, true);
}
BENCHMARK(paintFirstTime)->Arg(25)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(paintAgain)->Arg(25)->Arg(400)->Unit(benchmark::kMillisecond);
