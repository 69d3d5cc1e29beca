// qvdraw-render as the host's batch work uses it: pages written as displayed and checked by
// pixels, the resave, and clear failures for documents it cannot read.
#include "platform/Jpeg.h"
#include "support/Pixels.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>

using qvtest::pixelIs;

namespace {

// Exit code -1 stands for a run that did not end normally; errors is its standard error.
struct RenderRun {
    int exitCode = -1;
    QString errors;
};

// Runs the built qvdraw-render with up to a minute to finish, and returns its exit code and
// standard error.
RenderRun render(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(QV_BIN_DIR "/qvdraw-render"), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes and truncates any earlier content; failing to open ends the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A blank page: a red line in a shown registration, a blue one whose registration is not on
// the page, and a selected-looking layout nothing should mark.
const QByteArray blankDocument =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<QVDraw><JournalData VGName=\"Per Ek\" Extra=\"kvar\"/>\n"
    "<Images><Image Typ=\"1\" DllName=\"qdrawstd.dll\" DllIndex=\"1\" Alias=\"Tom sida\">"
    "<Layers><Layer PainID=\"1\" Sign=\"1\"/></Layers>"
    "<Pens><Pen PainID=\"1\" Typ=\"5\" Color=\"$FFFF0000\" Width=\"8\" Dot=\"0\" "
    "Coords=\"01401E1C201E\"/>"
    "<Pen PainID=\"7\" Typ=\"5\" Color=\"$FF0000FF\" Width=\"8\" Dot=\"0\" "
    "Coords=\"01405A1C205A\"/></Pens></Image></Images>\n"
    "<IncludeImage Data=\"QUJD\"/></QVDraw>\n";

} // namespace

// Each format gets its own output folder, in which the first page must appear as page-1 with the
// format's extension.
TEST(RenderTool, WritesEachPageAsDisplayedInEveryFormat) {
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("ritning.xml"));
    writeFile(document, blankDocument);
    for (const char* format : {"png", "bmp", "jpg"}) {
        SCOPED_TRACE(format);
        const QString out = folder.filePath(QString::fromLatin1(format));
        const RenderRun run = render({document, QStringLiteral("--out"), out,
                                      QStringLiteral("--format"), QString::fromLatin1(format)});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QImage page(QDir(out).filePath(QStringLiteral("page-1.") + format));
        ASSERT_EQ(page.size(), QSize(500, 400));
        // JPEG is lossy, so its colours are checked within 40; PNG and BMP must match exactly.
        const int tolerance = QByteArray(format) == "jpg" ? 40 : 0;
        EXPECT_TRUE(pixelIs(page, 200, 30, QColor(255, 0, 0), tolerance));
        // The line ends are not marked as a selection would mark them.
        EXPECT_TRUE(pixelIs(page, 20, 40, QColor(255, 255, 255), tolerance));
        // Each white check passes only if nothing at all is painted at that point.
        EXPECT_TRUE(pixelIs(page, 200, 90, QColor(255, 255, 255), tolerance));
        EXPECT_TRUE(pixelIs(page, 200, 60, QColor(255, 255, 255), tolerance));
    }
}

// The resave goes to a separate file; the original must stay byte for byte as written.
TEST(RenderTool, ResavesAsTheToolDoesAndLeavesTheDocument) {
    QTemporaryDir folder;
    const QString document = folder.filePath(QStringLiteral("ritning.xml"));
    const QString resaved = folder.filePath(QStringLiteral("sparad.xml"));
    writeFile(document, blankDocument);
    const RenderRun run = render(
        {document, QStringLiteral("--out"), folder.path(), QStringLiteral("--resave"), resaved});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(readFile(document), blankDocument);
    const QByteArray saved = readFile(resaved);
    EXPECT_TRUE(saved.contains("Extra=\"kvar\""));
    // Content the tool does not draw, an unknown attribute and the IncludeImage element, must come
    // through the resave unchanged.
    EXPECT_TRUE(saved.contains("<IncludeImage Data=\"QUJD\"/>"));
    EXPECT_TRUE(saved.contains("Coords=\"01401E1C201E\""));
    // The object of no registration on the page is still part of the record.
    EXPECT_TRUE(saved.contains("Coords=\"01405A1C205A\""));
}

TEST(RenderTool, RendersTheSamplePatient) {
    QTemporaryDir folder;
    const RenderRun run =
        render({QStringLiteral(QV_FIXTURES_DIR "/../../../samples/drawtool/patient.xml"),
                QStringLiteral("--out"), folder.path()});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Every picture and symbol of the sample is found.
    EXPECT_FALSE(run.errors.contains(QStringLiteral("misslyckades"))) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("Kan inte"))) << run.errors.toStdString();
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(
            QImage(QDir(folder.path()).filePath(QStringLiteral("page-%1.png").arg(n))).isNull())
            << n;
    // The see-through blue region of the first page over the white picture.
    const QImage front(QDir(folder.path()).filePath(QStringLiteral("page-1.png")));
    EXPECT_TRUE(pixelIs(front, 300, 470, QColor(153, 153, 255), 6));
}

// Exit code 2 for a document that is missing or malformed, 1 for arguments it refuses; every case
// must explain itself on standard error.
TEST(RenderTool, RefusesWhatItCannotRead) {
    QTemporaryDir folder;
    const QString malformed = folder.filePath(QStringLiteral("trasig.xml"));
    writeFile(malformed, "<QVDraw><Images><Image></QVDraw>");
    const QString missing = folder.filePath(QStringLiteral("saknas.xml"));
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {{missing}, 2},
        {{malformed, QStringLiteral("--out"), folder.path()}, 2},
        {{}, 1},
        {{malformed, QStringLiteral("--format"), QStringLiteral("gif")}, 1},
        {{malformed, QStringLiteral("--out")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const RenderRun run = render(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_FALSE(run.errors.trimmed().isEmpty());
    }
    // None of the failing runs may leave a file behind: the folder holds only the malformed
    // document.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"trasig.xml"});
}

namespace {

// The most memory any program this test started has held.
qint64 largestChildBytes() {
    // RUSAGE_CHILDREN reports the largest resident size of any child waited for so far, in
    // kilobytes on Linux, hence the factor 1024; each check thus also covers every earlier render
    // in this test process.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// A small JPEG whose header declares width x height, padded with comments so that its size
// passes for the picture it claims to be.
QByteArray forgedJpeg(int width, int height) {
    // A real 16 x 16 picture, so everything but the declared size is a valid JPEG.
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray bytes = qv::Jpeg::encode(small, 90);
    // FF C0 starts the baseline frame header; after it come two length bytes and one precision
    // byte, then height and width as two big-endian bytes each, at offsets 5 to 8.
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    EXPECT_GT(frame, 0);
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    // A comment segment whose length field 0xFFF0 counts itself, so it carries 0xFFF0 - 2 spaces;
    // the whole segment is 65,522 bytes.
    QByteArray comment("\xFF\xFE\xFF\xF0");
    comment += QByteArray(0xFFF0 - 2, ' ');
    // Inserted after the two start-of-image bytes. Example for 10000 x 10000: 195,312 bytes of
    // padding are wanted, which takes three comments, about 196,566 bytes.
    for (qint64 padding = qint64(width) * height / 512; padding > 0; padding -= comment.size())
        bytes.insert(2, comment);
    return bytes;
}

} // namespace

// The picture must be refused on its declared size alone: decoding it would take far more memory
// than the check at the end allows.
TEST(RenderTool, APictureBeyondThePixelLimitIsRefusedAndKeptWithoutDecoding) {
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("enorm.jpg"));
    writeFile(picture, forgedJpeg(10000, 10000));
    // Read as it claims, it would be 400 MB on each of its six pages.
    QByteArray images;
    // Each of the six pages names the forged file by its path in Alias, so every page tries to
    // load it.
    for (int i = 0; i < 6; ++i)
        images += "<Image Typ=\"0\" DllName=\"\" DllIndex=\"-1\" Alias=\"" + picture.toUtf8() +
                  "\"><Layers><Layer PainID=\"1\" Sign=\"0\"/></Layers></Image>";
    const QString document = folder.filePath(QStringLiteral("ritning.xml"));
    const QString resaved = folder.filePath(QStringLiteral("sparad.xml"));
    writeFile(document, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<QVDraw><Images>" +
                            images + "</Images></QVDraw>\n");
    const RenderRun run = render(
        {document, QStringLiteral("--out"), folder.path(), QStringLiteral("--resave"), resaved});
    // A refused picture does not fail the run.
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // One refusal per page: six messages, each with the declared size.
    EXPECT_EQ(run.errors.count(
                  QStringLiteral("Bilden %1 är för stor (10000 × 10000 bildpunkter)").arg(picture)),
              6)
        << run.errors.toStdString();
    EXPECT_LT(largestChildBytes(), qint64(1) << 30);
    // The six images come through the resave exactly as written, though none of their pictures was
    // decoded.
    EXPECT_TRUE(readFile(resaved).contains(images));
    // No page image is written for a page whose picture was refused.
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("page-1.png"))));
}

namespace {

// Adding 0x1000 and dropping the first digit gives exactly three hex digits for any value from 0
// to 4095. Example: (7, 300) gives 1007 and 112C, so 00712C.
QByteArray hexPoint(int x, int y) {
    return (QByteArray::number(0x1000 + x, 16).mid(1) + QByteArray::number(0x1000 + y, 16).mid(1))
        .toUpper();
}

// Points thrown anywhere on a 900 x 700 picture, as the coordinates of a stroke or region.
QByteArray scatteredCoords(int count, unsigned seed) {
    // A fixed seed gives the same points on every run.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(0, 899);
    std::uniform_int_distribution<int> y(0, 699);
    QByteArray coords;
    // Six characters per point: three for x, three for y.
    coords.reserve(count * 6);
    for (int i = 0; i < count; ++i)
        coords += hexPoint(x(random), y(random));
    return coords;
}

// A document of one page of the named library and index, with layer 1 and the given objects.
QByteArray pageOf(const QByteArray& dll, int index, const QByteArray& objects) {
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<QVDraw><Images><Image Typ=\"1\" "
           "DllName=\"" +
           dll + "\" DllIndex=\"" + QByteArray::number(index) +
           "\" Alias=\"Sida\"><Layers><Layer PainID=\"1\" Sign=\"0\"/></Layers>" + objects +
           "</Image></Images></QVDraw>\n";
}

} // namespace

TEST(RenderTool, LargeDocumentsAreDrawnWithinAGigabyte) {
    QByteArray strokes = "<Pens>";
    for (const char* pen : {"Color=\"$FF0000FF\" Width=\"30\" Dot=\"2\"",
                            "Color=\"$800000FF\" Width=\"30\" Dot=\"2\"",
                            "Color=\"$FF00FF00\" Width=\"3\" Dot=\"0\""})
        strokes += "<Pen PainID=\"1\" Typ=\"2\" " + QByteArray(pen) + " Coords=\"" +
                   scatteredCoords(50000, strokes.size()) + "\"/>";
    strokes += "</Pens>";
    QByteArray lines = "<Pens>";
    for (int i = 0; i < 15000; ++i) {
        // Example: i = 1000 gives x = 300, y = 0, and a line to (490, 190); the largest end is
        // (889, 689), inside the 900 x 700 picture.
        const int x = i % 700, y = (i * 7) % 500;
        lines += "<Pen PainID=\"1\" Typ=\"5\" Color=\"$80FF0000\" Width=\"3\" Dot=\"0\" Coords=\"" +
                 hexPoint(x, y) + hexPoint(x + 190, y + 190) + "\"/>";
    }
    lines += "</Pens>";
    QByteArray needles = "<Needles>";
    for (int i = 1; i <= 25000; ++i)
        needles += "<Needle PainID=\"1\" Meridian=\"ST\" Point=\"" + QByteArray::number(i) +
                   "\" Direction=\"0\" Libero=\"0\" X=\"-1\" Y=\"-1\"/>";
    needles += "</Needles>";
    const QByteArray region = "<Rgns><Rgn PainID=\"1\" Typ=\"7\" Color=\"$66FF0000\" "
                              "PainName=\"Ont\" Pattern=\"0\" Coords=\"" +
                              scatteredCoords(1000000, 7) + "\" Vas1=\"0\" Vas2=\"0\"/></Rgns>";
    // coversThePage says whether the drawing is expected to leave less than nine tenths of the
    // page white.
    const struct {
        const char* name;
        QByteArray document;
        bool coversThePage;
    } cases[] = {
        {"the longest strokes, dotted 30 pixels wide", pageOf("qdrawstd.dll", 4, strokes), true},
        {"15,000 translucent lines", pageOf("qdrawstd.dll", 4, lines), true},
        // Most name no point of the chart and stand in its corner.
        {"25,000 table needles", pageOf("qdrawaku.dll", 2, needles), false},
        {"a region of a million points", pageOf("qdrawstd.dll", 4, region), true},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString document = folder.filePath(QStringLiteral("stor.xml"));
        writeFile(document, c.document);
        const RenderRun run = render({document, QStringLiteral("--out"), folder.path(),
                                      QStringLiteral("--format"), QStringLiteral("bmp")});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // The limit holds for every render so far, since the peak is taken over all children.
        EXPECT_LT(largestChildBytes(), qint64(1) << 30);
        const QImage page(QDir(folder.path()).filePath(QStringLiteral("page-1.bmp")));
        ASSERT_FALSE(page.isNull());
        // Example: on a 900 x 700 page, fewer than 567,000 white pixels must remain.
        if (c.coversThePage) {
            EXPECT_LT(qvtest::countPixels(page, page.rect(), Qt::white),
                      page.width() * page.height() * 9 / 10)
                << "nothing drawn";
        }
    }
}
