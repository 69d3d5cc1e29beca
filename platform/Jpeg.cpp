/*
 * Decodes, verifies and encodes JPEG data in memory through libjpeg, turning every library failure
 * into a JpegError. Each public function builds a Decoder or Encoder on the stack, whose
 * constructor installs the error manager before the libjpeg object is created and whose destructor
 * releases it. Every libjpeg call that can fail runs inside one of the small setjmp wrappers,
 * which return false after a longjmp so that the caller can throw with the recorded message.
 * Decoding always reads and checks the header first, then chooses the output colour space, then
 * reads rows one at a time and finishes the stream.
 */
#include "platform/Jpeg.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace qv::Jpeg {
namespace {

// libjpeg is C: an exception thrown from its callbacks cannot unwind through it. Errors jump
// back with longjmp into small functions that hold no C++ objects, and the callers turn the
// recorded message into a JpegError.
struct ErrorManager {
    // Must stay the first member: errorExit casts the library's jpeg_error_mgr pointer back to the
    // whole ErrorManager.
    jpeg_error_mgr pub;
    // Set by setjmp in whichever wrapper is running; it is only valid while that wrapper's frame
    // is live.
    std::jmp_buf jump;
    // Filled by format_message just before the jump; fail() appends it to the thrown text.
    char message[JMSG_LENGTH_MAX];
};

// Takes the place of libjpeg's default error_exit, which would end the process. It formats the
// message, then jumps back to the most recent setjmp.
[[noreturn]] void errorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// libjpeg passes level -1 for warnings and higher levels for trace messages; only the two
// end-of-data warnings are promoted to errors.
void emitMessage(j_common_ptr cinfo, int level) {
    // A truncated file or one whose scan data stops early would otherwise decode as a
    // grey-padded picture without complaint.
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        errorExit(cinfo);
    // Other warnings (stray bytes before a marker and the like) are common in camera files
    // and harmless; they are neither fatal nor printed.
}

// Prints nothing, so no library message reaches stderr.
void outputMessage(j_common_ptr) {}

// Must run before jpeg_create_compress or jpeg_create_decompress, because those already report
// through cinfo->err.
void initErrors(ErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = emitMessage;
    err.pub.output_message = outputMessage;
    // Stays empty until a failure formats a message.
    err.message[0] = '\0';
}

// Not copyable: cinfo.err points into this object's own err member, and a copy would still point
// at the original.
struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    Decoder() {
        initErrors(err);
        cinfo.err = &err.pub;
        jpeg_create_decompress(&cinfo);
    }
    ~Decoder() { jpeg_destroy_decompress(&cinfo); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

// Each wrapper sets its own jump point and holds no C++ objects, so a longjmp skips no
// destructors. TRUE makes a stream that holds only tables an error.
bool readHeader(Decoder* d, const unsigned char* bytes, unsigned long size) {
    if (setjmp(d->err.jump))
        return false;
    // The source reads straight from bytes; callers keep data alive until the decoder is
    // destroyed.
    jpeg_mem_src(&d->cinfo, bytes, size);
    jpeg_read_header(&d->cinfo, TRUE);
    return true;
}

bool startDecompress(Decoder* d) {
    if (setjmp(d->err.jump))
        return false;
    jpeg_start_decompress(&d->cinfo);
    return true;
}

// row must hold output_width × output_components bytes.
bool readRow(Decoder* d, unsigned char* row) {
    if (setjmp(d->err.jump))
        return false;
    JSAMPROW rows[1] = {row};
    while (jpeg_read_scanlines(&d->cinfo, rows, 1) != 1) {
        // A memory source never suspends; zero rows means the data ended.
        ERREXIT(&d->cinfo, JERR_INPUT_EMPTY);
    }
    return true;
}

bool finishDecompress(Decoder* d) {
    if (setjmp(d->err.jump))
        return false;
    jpeg_finish_decompress(&d->cinfo);
    return true;
}

[[noreturn]] void fail(const char* what, const ErrorManager& err) {
    throw JpegError(std::string(what) + ": " + err.message);
}

// Huffman-coded blocks take at least one bit each (the DC difference) and a full-resolution
// component has one block per 64 pixels; arithmetic coding can go lower, so it gets more room.
bool plausibleSize(const jpeg_decompress_struct& cinfo, qint64 inputSize) {
    // The product uses 64 bits, because two 32-bit dimensions can overflow.
    const qint64 pixels = qint64(cinfo.image_width) * cinfo.image_height;
    const qint64 pixelsPerByte = cinfo.arith_code ? 65536 : 512;
    // Example: a 1000-byte Huffman file allows at most 1000 × 512 + 65536 = 577,536 pixels, so a
    // 760 × 760 header (577,600) is refused. The 65536 of slack lets tiny files describe small
    // pictures.
    return pixels <= inputSize * pixelsPerByte + 65536;
}

// Non-inverted values are flipped first, so both conventions end in the inverted one. Example:
// inverted c = 255 with k = 255 gives red 255 × 255 / 255 = 255; non-inverted zeros flip to 255
// and give white.
QRgb cmykPixel(const unsigned char* p, bool inverted) {
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    // Inverted (Adobe) values: 255 means no ink.
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

// Reads the header of data into d; throws when it is no JPEG or its size cannot be right.
void readCheckedHeader(Decoder& d, const QByteArray& data) {
    // Empty data is refused with a plain message before libjpeg is touched.
    if (data.isEmpty())
        throw JpegError("Not a JPEG file: no data");
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (!readHeader(&d, bytes, static_cast<unsigned long>(data.size())))
        fail("Cannot read JPEG header", d.err);
    const jpeg_decompress_struct& cinfo = d.cinfo;
    // A zero dimension is refused here, together with sizes too large for the byte count.
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || !plausibleSize(cinfo, data.size()))
        throw JpegError("JPEG picture size " + std::to_string(cinfo.image_width) + " x " +
                        std::to_string(cinfo.image_height) + " is not plausible for " +
                        std::to_string(data.size()) + " bytes of data");
}

} // namespace

// Only the header is read; no plausibility or maxPixels check applies. Dimensions are clamped to
// INT_MAX because JDIMENSION is unsigned and QSize holds int. Failure returns a default QSize,
// which is invalid.
QSize pictureSize(const QByteArray& data) {
    Decoder d;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    if (data.isEmpty() || !readHeader(&d, bytes, static_cast<unsigned long>(data.size())))
        return {};
    return QSize(int(std::min<JDIMENSION>(d.cinfo.image_width, INT_MAX)),
                 int(std::min<JDIMENSION>(d.cinfo.image_height, INT_MAX)));
}

// No maxPixels limit applies, because only one row is held at a time.
void verify(const QByteArray& data) {
    Decoder d;
    readCheckedHeader(d, data);
    // Decoded in the file's own colour space, one row at a time: only completeness counts.
    if (!startDecompress(&d))
        fail("Cannot decode JPEG data", d.err);
    // One row in the file's own colour space, e.g. width × 3 bytes for YCbCr output or width × 1
    // for grey.
    std::vector<unsigned char> row(size_t(d.cinfo.output_width) *
                                   size_t(d.cinfo.output_components));
    while (d.cinfo.output_scanline < d.cinfo.output_height)
        if (!readRow(&d, row.data()))
            fail("Damaged JPEG data", d.err);
    // Finishing reads on to the end marker, so damage after the last row is caught too.
    if (!finishDecompress(&d))
        fail("Damaged JPEG data", d.err);
}

QImage decode(const QByteArray& data) {
    Decoder d;
    readCheckedHeader(d, data);
    jpeg_decompress_struct& cinfo = d.cinfo;
    // Checked after the plausibility test and before the QImage is allocated.
    if (qint64(cinfo.image_width) * cinfo.image_height > maxPixels)
        throw JpegError("JPEG picture of " + std::to_string(cinfo.image_width) + " x " +
                        std::to_string(cinfo.image_height) + " pixels is larger than " +
                        std::to_string(maxPixels) + " pixels");

    // libjpeg converts YCCK to CMYK, so both are read as four ink channels and converted by
    // cmykPixel.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    if (cmyk)
        cinfo.out_color_space = JCS_CMYK;
    else if (grey)
        cinfo.out_color_space = JCS_GRAYSCALE;
    else
        cinfo.out_color_space =
            QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;

    if (!startDecompress(&d))
        fail("Cannot decode JPEG data", d.err);

    QImage image(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    // A null QImage here means the allocation failed.
    if (image.isNull())
        throw JpegError("Out of memory for a JPEG picture");
    const bool direct = !cmyk && !grey;
    // Direct rows need no buffer; grey rows use only the first width bytes of the four-per-pixel
    // buffer.
    std::vector<unsigned char> row(direct ? 0 : size_t(cinfo.output_width) * 4);
    // The inverted convention is assumed only when an Adobe marker was seen.
    const bool adobeInverted = cmyk && cinfo.saw_Adobe_marker;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (!readRow(&d, direct ? reinterpret_cast<unsigned char*>(line) : row.data()))
            fail("Damaged JPEG data", d.err);
        if (grey) {
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(row[x], row[x], row[x]);
        } else if (cmyk) {
            for (int x = 0; x < image.width(); ++x)
                line[x] = cmykPixel(&row[size_t(x) * 4], adobeInverted);
        }
    }
    if (!finishDecompress(&d))
        fail("Damaged JPEG data", d.err);
    return image;
}

// The whole file is read into memory; a failed read gives empty data and so a "no data" error.
QImage decodeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw JpegError("Cannot open JPEG file " + path.toStdString() + ": " +
                        file.errorString().toStdString());
    try {
        return decode(file.readAll());
    } catch (const JpegError& e) {
        // Every decoding error is rethrown with the path in front.
        throw JpegError(path.toStdString() + ": " + e.what());
    }
}

namespace {

// jpeg_mem_dest allocates the output with malloc and stores it in buffer and size. The destructor
// destroys the compressor first, then frees the buffer.
struct Encoder {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    Encoder() {
        initErrors(err);
        cinfo.err = &err.pub;
        jpeg_create_compress(&cinfo);
    }
    ~Encoder() {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// image must be Format_RGB32: four bytes per pixel, and the X byte is ignored.
bool compress(Encoder* e, const QImage* image, int quality) {
    if (setjmp(e->err.jump))
        return false;
    jpeg_compress_struct& cinfo = e->cinfo;
    jpeg_mem_dest(&cinfo, &e->buffer, &e->size);
    cinfo.image_width = JDIMENSION(image->width());
    cinfo.image_height = JDIMENSION(image->height());
    cinfo.input_components = 4;
    cinfo.in_color_space =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    // Defaults depend on in_color_space, so they follow it; set_quality comes after because the
    // defaults reset the tables. TRUE keeps quantization values within the baseline range.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // TRUE writes a complete stream with all tables.
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {
            const_cast<unsigned char*>(image->constScanLine(int(cinfo.next_scanline)))};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

QByteArray encode(const QImage& image, int quality) {
    if (image.isNull())
        throw JpegError("Cannot encode an empty picture as JPEG");
    // JPEG has no transparency: transparent parts come out white, as on paper.
    QImage opaque;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        opaque.setDevicePixelRatio(image.devicePixelRatio());
        // In premultiplied form, colours are already scaled by alpha, so adding 255 − alpha
        // composites over white. Example: half-transparent red (r = 128, a = 128) gives r = 255, g
        // = b = 127. Since r ≤ a, no sum exceeds 255.
        QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < source.height(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* dst = reinterpret_cast<QRgb*>(opaque.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                const QRgb p = src[x];
                const int rest = 255 - qAlpha(p);
                dst[x] = qRgb(qRed(p) + rest, qGreen(p) + rest, qBlue(p) + rest);
            }
        }
    } else {
        opaque = image.convertToFormat(QImage::Format_RGB32);
    }
    if (opaque.isNull())
        throw JpegError("Out of memory for a JPEG picture");
    Encoder e;
    // Out-of-range quality is clamped, e.g. 0 becomes 1 and 150 becomes 100.
    if (!compress(&e, &opaque, std::clamp(quality, 1, 100)))
        fail("Cannot encode JPEG", e.err);
    // The bytes are copied; the Encoder frees its own buffer when it goes out of scope.
    return QByteArray(reinterpret_cast<const char*>(e.buffer), qsizetype(e.size));
}

void encodeFile(const QImage& image, const QString& path, int quality) {
    const QByteArray data = encode(image, quality);
    // Written beside the target and renamed, so a failure never leaves half a file.
    if (const AtomicWrite written = writeFileAtomically(path, data); !written)
        throw JpegError("Cannot write JPEG file " + path.toStdString() + ": " +
                        written.errorString.toStdString());
}

// SOI is FF D8, and the third FF is the start of the marker that must follow it.
bool looksLikeJpeg(const QByteArray& data) {
    return data.size() >= 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 &&
           uchar(data[2]) == 0xFF;
}

} // namespace qv::Jpeg
