/*
 * Exercises the JPEG encoder and decoder with gtest. Synthetic images, either four flat colour
 * quadrants or seeded noise, are encoded and decoded, then checked pixel by pixel within a
 * tolerance. writeRaw drives libjpeg directly to produce greyscale and CMYK files. sofSizeOffset
 * and withDeclaredSize patch the frame header, so size checks can be tried on otherwise valid
 * data. Every failure is expected to surface as qv::JpegError rather than a crash: a missing file,
 * a bad folder, a null image, truncated, random or corrupted bytes, or an implausible declared
 * size.
 */
#include "platform/Jpeg.h"

#include "support/Pixels.h"

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <random>

namespace {

// The quadrants are each 32 x 24: red top-left, blue top-right, green bottom-left and white
// bottom-right. The tests sample at (10,10), (50,10), (10,40) and (50,40), well inside each block
// and away from the borders where colours mix.
QImage quadrants() {
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool right = x >= 32, bottom = y >= 24;
            image.setPixel(x, y,
                           right ? (bottom ? qRgb(255, 255, 255) : qRgb(0, 0, 255))
                                 : (bottom ? qRgb(0, 160, 0) : qRgb(220, 20, 20)));
        }
    return image;
}

// Noise compresses poorly, so quality shows clearly in the byte count. A fixed seed makes the
// image, and so the compared sizes, the same on every run.
QImage noise(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, random() | 0xFF000000u);
    // OR-ing in 0xFF000000 makes each pixel fully opaque, so alpha never affects the noise.
    return image;
}

// Writes raw samples the way other programs do, for colour spaces our encoder never writes.
QByteArray writeRaw(int w, int h, int components, J_COLOR_SPACE space,
                    const std::vector<unsigned char>& samples) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output itself and fills buffer and size by jpeg_finish_compress.
    // The buffer is released with std::free once it has been copied.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // jpeg_set_defaults chooses the JPEG colour space from in_color_space, so it has to come after
    // the four fields above.
    jpeg_set_defaults(&cinfo);
    // Quality 100 with baseline tables keeps the decoded samples within the 6–8 tolerance the grey
    // and CMYK checks allow.
    jpeg_set_quality(&cinfo, 100, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // Samples are packed rows of w * components bytes. next_scanline selects the row, for example
    // row 3 of a 16-wide CMYK image starts at byte 3*16*4 = 192. libjpeg only reads through the
    // pointer, so the const_cast does not change the samples.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row[1] = {
            const_cast<unsigned char*>(&samples[size_t(cinfo.next_scanline) * w * components])};
        jpeg_write_scanlines(&cinfo, row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray data(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return data;
}

// Offset of the height field in the first SOF0 segment.
qsizetype sofSizeOffset(const QByteArray& data) {
    // A SOF0 segment is FF C0, a two-byte length and a one-byte precision, so the height starts
    // five bytes after FF. The scan starts past SOI and stops while height and width still fit,
    // returning -1 if no such marker is found.
    for (qsizetype i = 2; i + 9 < data.size(); ++i)
        if (uchar(data[i]) == 0xFF && uchar(data[i + 1]) == 0xC0)
            return i + 5;
    return -1;
}

// data is taken by value, so the caller's copy is untouched. EXPECT_GT is used because gtest's
// ASSERT macros only work in void functions.
QByteArray withDeclaredSize(QByteArray data, int w, int h) {
    const qsizetype at = sofSizeOffset(data);
    EXPECT_GT(at, 0);
    // Height then width are written big-endian, for example 4000 x 3000 becomes 0B B8 0F A0.
    data[at] = char(h >> 8);
    data[at + 1] = char(h & 0xFF);
    data[at + 2] = char(w >> 8);
    data[at + 3] = char(w & 0xFF);
    return data;
}

TEST(Jpeg, RoundTripKeepsColoursWithinTolerance) {
    const QImage decoded = qv::Jpeg::decode(qv::Jpeg::encode(quadrants(), 95));
    ASSERT_EQ(decoded.size(), QSize(64, 48));
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    EXPECT_TRUE(qvtest::pixelIs(decoded, 10, 10, QColor(220, 20, 20), 12));
    EXPECT_TRUE(qvtest::pixelIs(decoded, 50, 10, QColor(0, 0, 255), 12));
    EXPECT_TRUE(qvtest::pixelIs(decoded, 10, 40, QColor(0, 160, 0), 12));
    EXPECT_TRUE(qvtest::pixelIs(decoded, 50, 40, QColor(255, 255, 255), 12));
}

TEST(Jpeg, QualityIsAppliedAndClamped) {
    const QImage image = noise(64, 64, 7);
    const QByteArray low = qv::Jpeg::encode(image, 10);
    const QByteArray high = qv::Jpeg::encode(image, 95);
    // Quality 10 must at least halve the size of the quality-95 noise file.
    EXPECT_LT(low.size() * 2, high.size());
    // Quality is clamped to 1..100: 0 must give the same bytes as 1, and 500 the same bytes as
    // 100.
    EXPECT_EQ(qv::Jpeg::encode(image, 0), qv::Jpeg::encode(image, 1));
    EXPECT_EQ(qv::Jpeg::encode(image, 500), qv::Jpeg::encode(image, 100));
}

TEST(Jpeg, TransparentPartsBecomeWhiteAndOtherFormatsEncode) {
    QImage image(32, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 255));
    // The left half is fully transparent black (0,0,0,0). Expecting white there shows that alpha
    // is not simply dropped, which would give black.
    QImage decoded = qv::Jpeg::decode(qv::Jpeg::encode(image, 95));
    EXPECT_TRUE(qvtest::pixelIs(decoded, 4, 8, Qt::white, 8));
    EXPECT_TRUE(qvtest::pixelIs(decoded, 28, 8, Qt::black, 8));

    // A palette image must also encode. The wider tolerance of 16 covers the colour conversion.
    QImage indexed = quadrants().convertToFormat(QImage::Format_Indexed8);
    decoded = qv::Jpeg::decode(qv::Jpeg::encode(indexed, 95));
    EXPECT_TRUE(qvtest::pixelIs(decoded, 50, 10, QColor(0, 0, 255), 16));
}

TEST(Jpeg, GreyAndCmykFilesDecodeToRgb) {
    std::vector<unsigned char> grey(16 * 16);
    // Columns 0–7 are 40 and columns 8–15 are 200. The checks at x=2 and x=13 stay clear of the
    // edge between them.
    for (int i = 0; i < 16 * 16; ++i)
        grey[size_t(i)] = (i % 16) < 8 ? 40 : 200;
    QImage decoded = qv::Jpeg::decode(writeRaw(16, 16, 1, JCS_GRAYSCALE, grey));
    EXPECT_TRUE(qvtest::pixelIs(decoded, 2, 8, QColor(40, 40, 40), 6));
    EXPECT_TRUE(qvtest::pixelIs(decoded, 13, 8, QColor(200, 200, 200), 6));

    // Adobe-style CMYK stores inverted ink: left half full cyan, right half full black.
    std::vector<unsigned char> cmyk(16 * 16 * 4);
    for (int i = 0; i < 16 * 16; ++i) {
        const bool left = (i % 16) < 8;
        const unsigned char ink[4] = {left ? uchar(255) : uchar(0), 0, 0,
                                      left ? uchar(0) : uchar(255)};
        // A left pixel is stored as {0,255,255,255} and a right pixel as {255,255,255,0}.
        for (int c = 0; c < 4; ++c)
            cmyk[size_t(i) * 4 + c] = uchar(255 - ink[c]);
    }
    decoded = qv::Jpeg::decode(writeRaw(16, 16, 4, JCS_CMYK, cmyk));
    EXPECT_TRUE(qvtest::pixelIs(decoded, 2, 8, QColor(0, 255, 255), 8));
    EXPECT_TRUE(qvtest::pixelIs(decoded, 13, 8, QColor(0, 0, 0), 8));
}

TEST(Jpeg, FilesRoundTripAndErrorsNameTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bild.jpg");
    qv::Jpeg::encodeFile(quadrants(), path, 90);
    EXPECT_TRUE(qvtest::pixelIs(qv::Jpeg::decodeFile(path), 10, 10, QColor(220, 20, 20), 12));

    try {
        qv::Jpeg::decodeFile(dir.filePath("saknas.jpg"));
        FAIL() << "missing file decoded";
    } catch (const qv::JpegError& e) {
        // The error text must contain the missing file's name.
        EXPECT_NE(std::string(e.what()).find("saknas.jpg"), std::string::npos);
    }
    EXPECT_THROW(qv::Jpeg::encodeFile(quadrants(), dir.filePath("no/such/dir/x.jpg"), 90),
                 qv::JpegError);
    // A null QImage is refused, not encoded.
    EXPECT_THROW(qv::Jpeg::encode(QImage(), 90), qv::JpegError);
}

TEST(Jpeg, DamagedAndTruncatedDataThrow) {
    const QByteArray good = qv::Jpeg::encode(noise(96, 96, 3), 90);
    ASSERT_TRUE(qv::Jpeg::looksLikeJpeg(good));
    EXPECT_NO_THROW(qv::Jpeg::verify(good));
    EXPECT_EQ(qv::Jpeg::pictureSize(good), QSize(96, 96));
    EXPECT_FALSE(qv::Jpeg::pictureSize(good.left(20)).isValid());
    // The cut points are: empty, one byte, SOI only, headers cut, the middle of the frame header,
    // half the scan, and everything but the final EOI marker.
    for (const qsizetype length : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(20),
                                   sofSizeOffset(good) + 2, good.size() / 2, good.size() - 2}) {
        EXPECT_THROW(qv::Jpeg::decode(good.left(length)), qv::JpegError) << "length " << length;
        EXPECT_THROW(qv::Jpeg::verify(good.left(length)), qv::JpegError) << "length " << length;
    }

    std::mt19937 random(11);
    for (int i = 0; i < 50; ++i) {
        // Lengths run from 0 to 4095. Every second buffer gets FF D8 FF in front, so it looks like
        // a JPEG and reaches deeper parsing.
        QByteArray bytes(qsizetype(random() % 4096), '\0');
        for (auto& b : bytes)
            b = char(random());
        if (i % 2)
            bytes.prepend("\xFF\xD8\xFF", 3);
        EXPECT_THROW(qv::Jpeg::decode(bytes), qv::JpegError);
    }
    EXPECT_FALSE(qv::Jpeg::looksLikeJpeg(QByteArray("\x89PNG\r\n", 6)));
}

TEST(Jpeg, CorruptedBytesNeverCrash) {
    const QByteArray good = qv::Jpeg::encode(noise(48, 48, 5), 80);
    std::mt19937 random(13);
    for (int i = 0; i < 200; ++i) {
        QByteArray bytes = good;
        for (int n = 0; n < 4; ++n)
            bytes[qsizetype(random() % bytes.size())] = char(random());
        try {
            const QImage image = qv::Jpeg::decode(bytes);
            EXPECT_FALSE(image.isNull());
            // The decoded area is bounded by the data size, 512 pixels per byte plus 65536, so
            // corrupted headers cannot yield huge images.
            EXPECT_LE(qint64(image.width()) * image.height(), qint64(bytes.size()) * 512 + 65536);
        } catch (const qv::JpegError&) {
        }
    }
}

TEST(Jpeg, AbsurdDeclaredSizesAreRefusedBeforeDecoding) {
    const QByteArray good = qv::Jpeg::encode(quadrants(), 90);
    struct Case {
        int w, h;
    };
    // All three sizes exceed what the small quadrant file can hold, and must be refused with "not
    // plausible" in the message.
    for (const Case c : {Case{65000, 65000}, Case{10000, 10000}, Case{4000, 3000}}) {
        try {
            qv::Jpeg::decode(withDeclaredSize(good, c.w, c.h));
            FAIL() << c.w << " x " << c.h << " accepted";
        } catch (const qv::JpegError& e) {
            EXPECT_NE(std::string(e.what()).find("not plausible"), std::string::npos) << e.what();
        }
    }
    // The maximum 16-bit size only has to throw, with any message.
    EXPECT_THROW(qv::Jpeg::decode(withDeclaredSize(good, 65535, 65535)), qv::JpegError);
    // A size the data can hold is read (and then found short of rows).
    EXPECT_THROW(qv::Jpeg::decode(withDeclaredSize(good, 64, 480)), qv::JpegError);
}

} // namespace
