// ymra-export over a catalogue of test charts: every output format checked by its pixels and
// size, the data written as JSON, the INI file left as it was, and each exit status.
#include "TestChartForms.h"
#include "growthchart/app/GraphCatalogue.h"
#include "growthchart/app/YExport.h"
#include "platform/Jpeg.h"
#include "platform/Locale.h"
#include "support/Pixels.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qvtest::pixelIs;

namespace {

// The test page is 100 x 80 mm, white, with a green box from (85, 5) to (95, 15) mm.
const QColor green(0, 255, 0);
const QColor white(255, 255, 255);

// Each test gets a fresh catalogue and a temporary folder holding a patient INI file.
struct ExportTest : ::testing::Test {
    TGraphOrganisationsFile catalogue;
    QTemporaryDir dir;
    QString ini;
    // The weights use Swedish decimal commas; the bytes are kept so the tests can check that
    // exporting leaves the file unchanged.
    QByteArray iniBytes = "[PatientData]\nFirstName=Alva\nBirthDate=2019-05-14\n"
                          "[VisitData]\nA=V1\nB=V2\n[V1]\nDateVisit=2019-06-14\nWeight=4,2\n"
                          "[V2]\nDateVisit=2019-08-14\nWeight=5,9\n";

    void SetUp() override {
        qv::Locale::setCurrent(qv::Locale::swedish());
        // Chart 0 is a real form. Chart 1 is registered only by name, with no form behind it,
        // which the failure cases need.
        catalogue.RegisterGraph(&TTestChartForm::staticMetaObject, "Swedish", "BVC", "0-2 år");
        catalogue.RegisterGraphName("TFormNotBuilt", "Swedish", "BVC", "2-7 år");
        // The QFile in write closes when it goes out of scope, so the bytes are on disk before any
        // export runs.
        ini = write("patient.ini", iniBytes);
    }
    void TearDown() override { qv::Locale::resetToSystem(); }

    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    int run(const QStringList& args, QString* message = nullptr) {
        QString text;
        const int status = ymra::runExport(args, text, &catalogue);
        if (message)
            *message = text;
        return status;
    }
    QString out(const QString& name) const { return dir.filePath(name); }
};

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A missing file reads as empty, so a comparison fails instead of the test crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The green box and white paper beside it, at s pixels per millimetre.
void expectPage(const QImage& image, double s, int tolerance) {
    // (90, 10) mm is the middle of the green box, (97, 10) lies just to its right, and (5, 75)
    // lies near the lower left corner.
    EXPECT_TRUE(pixelIs(image, int(90 * s), int(10 * s), green, tolerance));
    EXPECT_TRUE(pixelIs(image, int(97 * s), int(10 * s), white, tolerance));
    EXPECT_TRUE(pixelIs(image, int(5 * s), int(75 * s), white, tolerance));
}

} // namespace

TEST_F(ExportTest, BitmapsAtThePageSizeAt300DpiOrTheSizeGiven) {
    ASSERT_EQ(run({ini, "0", out("page.jpg")}), ymra::ExportDone);
    const QImage jpeg = qv::Jpeg::decodeFile(out("page.jpg"));
    // 100 / 25.4 × 300 = 1181.1 rounds to 1181, and 80 / 25.4 × 300 = 944.9 rounds to 945.
    EXPECT_EQ(jpeg.size(), QSize(1181, 945)); // 100 x 80 mm at 300 dpi
    // JPEG compression shifts colours, so the tolerance is 40 here, while the PNG below must match
    // exactly.
    expectPage(jpeg, 1181 / 100.0, 40);

    // 400 pixels over 100 mm gives 4 pixels per millimetre.
    ASSERT_EQ(run({ini, "0", out("small.png"), "--width", "400", "--height", "320"}),
              ymra::ExportDone);
    const QImage png(out("small.png"));
    EXPECT_EQ(png.size(), QSize(400, 320));
    expectPage(png, 4, 0);
    EXPECT_EQ(readAll(ini), iniBytes);
}

TEST_F(ExportTest, VectorFilesAtTheTruePageSize) {
    ASSERT_EQ(run({ini, "0", out("page.pdf")}), ymra::ExportDone);
    // At 254 dots per inch a millimetre is ten pixels: the page is 1000 x 800 (the rasteriser
    // may round up by one).
    QProcess pdftoppm;
    // This needs the external pdftoppm program on the path, and waits up to 30 seconds for it.
    pdftoppm.start("pdftoppm",
                   {"-r", "254", "-png", "-singlefile", out("page.pdf"), out("pdfpage")});
    ASSERT_TRUE(pdftoppm.waitForFinished(30000));
    ASSERT_EQ(pdftoppm.exitCode(), 0) << pdftoppm.readAllStandardError().toStdString();
    const QImage pdf(out("pdfpage.png"));
    EXPECT_NEAR(pdf.width(), 1000, 1);
    EXPECT_NEAR(pdf.height(), 800, 1);
    expectPage(pdf, 10, 40);

    ASSERT_EQ(run({ini, "0", out("page.svg")}), ymra::ExportDone);
    QSvgRenderer svg(out("page.svg"));
    ASSERT_TRUE(svg.isValid());
    // The black fill makes any area the SVG leaves unpainted fail the white checks.
    QImage picture(400, 320, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    svg.render(&painter);
    painter.end();
    expectPage(picture, 4, 40);
}

TEST_F(ExportTest, DataAsJsonAfterTheChartsDataChange) {
    // Each field in the JSON carries a "value" and a "text"; the text keeps the Swedish comma
    // ("5,9") while the value is the number.
    ASSERT_EQ(run({ini, "0", out("page.png"), "--data", out("data.json"), "--width", "50"}),
              ymra::ExportDone);
    const QJsonObject json = QJsonDocument::fromJson(readAll(out("data.json"))).object();
    EXPECT_EQ(json["patient"].toObject()["FirstName"].toObject()["text"].toString(), "Alva");
    const QJsonArray visits = json["visits"].toArray();
    ASSERT_EQ(visits.size(), 2);
    EXPECT_EQ(visits[1].toObject()["Weight"].toObject()["value"].toDouble(), 5.9);
    EXPECT_EQ(visits[1].toObject()["Weight"].toObject()["text"].toString(), "5,9");
    EXPECT_EQ(visits[0].toObject()["DateVisit"].toObject()["value"].toString(), "2019-06-14");
}

TEST_F(ExportTest, ExitStatusAndMessageForEachFailure) {
    // The page's data has no GAWeeks field, so reading this file fails.
    const QString lacking = write("lacking.ini", "[PatientData]\nGAWeeks=30\n");
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{}, 1, "usage: ymra-export INI CHART OUT"},
        {{ini, "0"}, 1, "usage: ymra-export INI CHART OUT"},
        {{ini, "x", out("a.jpg")}, 1, "'x' is not a valid integer value"},
        {{ini, "0", out("a.bmp")}, 1, "OUT must end in .jpg, .png, .pdf or .svg"},
        {{ini, "0", out("a.jpg"), "--width", "0"}, 1, "--width takes a number of pixels"},
        {{ini, "0", out("a.jpg"), "--height"}, 1, "--height needs a value"},
        {{ini, "0", out("a.jpg"), "--dpi", "3"}, 1, "unknown option --dpi"},
        {{out("none.ini"), "0", out("a.jpg")}, 2, "cannot read "},
        {{ini, "13", out("a.jpg")}, 2, "chart 13: List index out of bounds (1)"},
        {{ini, "1", out("a.jpg")}, 2, "chart 1 is not available in this build"},
        {{lacking, "0", out("a.jpg")}, 2, "Field GAWeeks does not exist."},
        {{ini, "0", out("no/such/folder/a.png")}, 3, "cannot write "},
        {{ini, "0", out("b.png"), "--data", out("no/such/folder/d.json")}, 3, "cannot write "},
    };
    for (const auto& c : cases) {
        QString message;
        EXPECT_EQ(run(c.args, &message), c.status) << c.args.join(' ').toStdString();
        // Only the start is compared, since messages such as "cannot read " go on with a path.
        EXPECT_TRUE(message.startsWith(c.message)) << message.toStdString();
    }
    // None of the failing runs leaves a.jpg behind, and none of them rewrites the INI file.
    EXPECT_FALSE(QFile::exists(out("a.jpg")));
    EXPECT_EQ(readAll(ini), iniBytes);
}
