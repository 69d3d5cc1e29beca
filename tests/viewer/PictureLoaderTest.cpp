/*
 * Tests PictureLoader::load, which reads a picture file by its content and returns a result
 * holding an image, an Error, and the size a file states when that size is too large. It also
 * tests PictureLoader::message, which builds the user-facing text from an Error, the path and an
 * optional stated size. The helpers write generated JPEG, PNG, BMP-header and damaged byte arrays
 * into a QTemporaryDir. The tests then check the Error and, where decoding succeeds, sample pixels
 * of the result. The permission test needs an ordinary user, and the large-picture test reads a
 * fixture from QV_FIXTURES_DIR.
 */
#include "viewer/PictureLoader.h"

#include "platform/Jpeg.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 40 x 20 picture, red in columns 0 to 19 and blue in columns 20 to 39. Samples are taken well
// inside each half, at x = 5 and x = 35, so JPEG blurring at the seam does not matter.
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
    // EXPECT rather than ASSERT, because the helper returns a value and GoogleTest's fatal
    // assertions need a void function.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
}

} // namespace

TEST(PictureLoader, ReadsJpegAndOtherFormatsByContent) {
    QTemporaryDir dir;
    // JPEG encoding is lossy, so the JPEG checks below compare against a threshold of 150 instead
    // of exact colours.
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
    // Overwrites the bild.png written by the loop with a real PNG, so the PNG decoder path is
    // exercised as well.
    const QString png = dir.filePath("bild.png");
    ASSERT_TRUE(halves().save(png, "PNG"));
    const auto loaded = PictureLoader::load(png);
    ASSERT_EQ(loaded.error, PictureLoader::Error::None);
    // PNG is lossless, so the blue half must decode to the exact colour.
    EXPECT_EQ(loaded.image.pixelColor(35, 10), QColor(30, 30, 200));
}

TEST(PictureLoader, DamagedOrUnknownPicturesAreInvalid) {
    QTemporaryDir dir;
    const QByteArray jpeg = qv::Jpeg::encode(halves(), 95);
    // The cases are an empty file, only the first 40 bytes of a valid JPEG, a JPEG start marker
    // followed by 500 filler bytes, and plain text. All of them must be InvalidFormat with a null
    // image.
    const QByteArray cases[] = {
        QByteArray(),
        jpeg.left(40),
        QByteArray("\xFF\xD8\xFF") + QByteArray(500, 'x'),
        QByteArray("Detta är ingen bild.\n"),
    };
    int n = 0;
    for (const QByteArray& data : cases) {
        // Each case is written under its own name, fel0.jpg to fel3.jpg.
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
    // A folder path is reported as CannotOpen, not as an invalid picture.
    EXPECT_EQ(PictureLoader::load(dir.path()).error, PictureLoader::Error::CannotOpen);
}

TEST(PictureLoader, MessagesKeepTheirTextAndNameTheFile) {
    const QString path = "/journal/bilder/röntgen.jpg";
    const struct {
        PictureLoader::Error error;
        QString firstLine;
    } cases[] = {
        {PictureLoader::Error::CannotOpen, "Kan inte öppna filen / Filen finns inte."},
        {PictureLoader::Error::InvalidFormat, "Ogiltigt bildformat."},
        {PictureLoader::Error::NoPermission,
         "Kan inte öppna filen: du saknar behörighet att läsa den."},
    };
    // Each message is the fixed first line, a newline, then the path unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(PictureLoader::message(c.error, path), c.firstLine + "\n" + path);
}

// Root reads every file: the checks run as an ordinary user.
TEST(PictureLoader, UnreadableFileIsReportedAsMissingPermission) {
    QV_RUN_UNPRIVILEGED();
    QTemporaryDir dir;
    const QString picture = writeFile(dir, "bild.jpg", qv::Jpeg::encode(halves(), 90));
    // Owner write-only makes the file exist but unreadable.
    QFile::setPermissions(picture, QFile::WriteOwner);
    QDir(dir.path()).mkdir("stängd");
    const QString hidden = writeFile(dir, "stängd/bild.jpg", qv::Jpeg::encode(halves(), 90));
    // Read and write without execute on the folder blocks access to files inside it, so the hidden
    // file counts as unreadable too.
    QFile::setPermissions(dir.filePath("stängd"), QFile::ReadOwner | QFile::WriteOwner);

    const auto loaded = PictureLoader::load(picture);
    EXPECT_EQ(loaded.error, PictureLoader::Error::NoPermission);
    EXPECT_EQ(PictureLoader::load(hidden).error, PictureLoader::Error::NoPermission);
    // A file missing from a readable folder is still CannotOpen, so NoPermission is kept for real
    // permission failures.
    EXPECT_EQ(PictureLoader::load(dir.filePath("saknas.jpg")).error,
              PictureLoader::Error::CannotOpen);
    // Execute is given back so QTemporaryDir can remove the folder and its contents afterwards.
    QFile::setPermissions(dir.filePath("stängd"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Qt's default allocation limit (128 MB) took this picture, 192 MB as 32-bit pixels, for a
// damaged one.
TEST(PictureLoader, LargePicturesWithinTheLimitOpen) {
    // 8000 x 6000 is 48 million pixels, under the 100 million limit given in the TooLarge message.
    const auto loaded = PictureLoader::load(QV_FIXTURES_DIR "/stor-8000x6000.png");
    ASSERT_EQ(loaded.error, PictureLoader::Error::None);
    EXPECT_EQ(loaded.image.size(), QSize(8000, 6000));
    // Red in the top left corner, blue elsewhere: decoded to the last row.
    EXPECT_EQ(loaded.image.pixelColor(10, 10), QColor(200, 30, 30));
    // The bottom-right pixel is checked because a decode that stopped early would leave the last
    // rows unfilled.
    EXPECT_EQ(loaded.image.pixelColor(7999, 5999), QColor(30, 30, 200));
}

namespace {

// A BMP header stating the size, without pixel data: enough for the size check.
QByteArray bmpHeader(int width, int height) {
    // 54 bytes: a 14-byte BITMAPFILEHEADER followed by a 40-byte BITMAPINFOHEADER, with all fields
    // little-endian.
    QByteArray bmp(54, '\0');
    // Writes value least significant byte first at offset at.
    auto put32 = [&bmp](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // File size is the header plus 3 bytes per pixel: 54 + 12000 * 3 * 9000 = 324,000,054, which
    // fits in 32 bits. The pixel data itself is never written.
    put32(2, 54 + quint32(width) * 3 * quint32(height));
    // Pixel data would start right after the headers; the info-header size field follows at offset
    // 14.
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    // One colour plane at offset 26, and 24 bits per pixel at offset 28.
    bmp[26] = 1;
    bmp[28] = 24;
    return bmp;
}

// A real JPEG whose frame header claims another size.
QByteArray jpegClaiming(int width, int height) {
    // The picture is the 40 x 20 halves image; only its frame header is changed afterwards.
    QByteArray jpeg = qv::Jpeg::encode(halves(), 90);
    // FF C0 is the baseline start-of-frame marker, which is followed by a 2-byte length, a 1-byte
    // precision, then height and width as big-endian 16-bit values.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    // Without a baseline frame header the empty result makes the case fail as InvalidFormat rather
    // than TooLarge.
    if (sof < 0)
        return {};
    // Marker at sof and sof+1, length at sof+2 and sof+3, precision at sof+4, so the height
    // occupies sof+5 and sof+6.
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

} // namespace

// 12000 x 9000 is 108 million pixels, over the 100 million limit. Both files must be rejected from
// their headers as TooLarge, not as damaged.
TEST(PictureLoader, PicturesBeyondTheLimitAreTooLargeNotInvalid) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"stor.bmp", bmpHeader(12000, 9000)},
        {"stor.jpg", jpegClaiming(12000, 9000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir, c.name, c.data);
        const auto loaded = PictureLoader::load(path);
        EXPECT_EQ(loaded.error, PictureLoader::Error::TooLarge);
        // The stated size is reported even though no pixels were decoded.
        EXPECT_EQ(loaded.statedSize, QSize(12000, 9000));
        EXPECT_EQ(PictureLoader::message(loaded.error, path, loaded.statedSize),
                  "Bilden är för stor: 12000 × 9000 bildpunkter, högst 100 miljoner "
                  "bildpunkter kan visas.\n" +
                      path);
    }
}
