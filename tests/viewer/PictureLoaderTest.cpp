#include "viewer/PictureLoader.h"

#include "platform/Jpeg.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage halves() {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            image.setPixelColor(x, y, QColor(30, 30, 200));
    return image;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
}

} // namespace

TEST(PictureLoader, ReadsJpegAndOtherFormatsByContent) {
    QTemporaryDir dir;
    const QByteArray jpeg = qv::Jpeg::encode(halves(), 95);
    // A JPEG with a misleading extension is still read as JPEG.
    for (const QString& name : {QString("bild.jpg"), QString("bild.png")}) {
        const auto loaded = PictureLoader::load(writeFile(dir, name, jpeg));
        ASSERT_EQ(loaded.error, PictureLoader::Error::None) << name.toStdString();
        EXPECT_EQ(loaded.image.size(), QSize(40, 20));
        const QColor left = loaded.image.pixelColor(5, 10);
        const QColor right = loaded.image.pixelColor(35, 10);
        EXPECT_GT(left.red(), 150);
        EXPECT_GT(right.blue(), 150);
    }
    const QString png = dir.filePath("bild.png");
    ASSERT_TRUE(halves().save(png, "PNG"));
    const auto loaded = PictureLoader::load(png);
    ASSERT_EQ(loaded.error, PictureLoader::Error::None);
    EXPECT_EQ(loaded.image.pixelColor(35, 10), QColor(30, 30, 200));
}

TEST(PictureLoader, DamagedOrUnknownPicturesAreInvalid) {
    QTemporaryDir dir;
    const QByteArray jpeg = qv::Jpeg::encode(halves(), 95);
    const QByteArray cases[] = {
        QByteArray(),
        jpeg.left(40),
        QByteArray("\xFF\xD8\xFF") + QByteArray(500, 'x'),
        QByteArray("Detta är ingen bild.\n"),
    };
    int n = 0;
    for (const QByteArray& data : cases) {
        const auto loaded = PictureLoader::load(writeFile(dir, QString("fel%1.jpg").arg(n), data));
        EXPECT_EQ(loaded.error, PictureLoader::Error::InvalidFormat) << "case " << n;
        EXPECT_TRUE(loaded.image.isNull());
        ++n;
    }
}

TEST(PictureLoader, MissingFileOrFolderCannotBeOpened) {
    QTemporaryDir dir;
    EXPECT_EQ(PictureLoader::load(dir.filePath("saknas.jpg")).error,
              PictureLoader::Error::CannotOpen);
    EXPECT_EQ(PictureLoader::load(dir.path()).error, PictureLoader::Error::CannotOpen);
}
