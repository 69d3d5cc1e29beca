// qvimg as the host starts it: import through the open dialog, view with a real window, print
// into a PDF file.
#include "platform/Jpeg.h"
#include "platform/Registry.h"
#include "support/E2e.h"
#include "support/Pixels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace qvtest;

namespace {

// Strongly saturated colours, so screenshots and the rendered PDF can be sampled with a tolerance
// of 24 to 30.
const QColor red(220, 40, 40);
const QColor blue(40, 40, 220);

// 300 x 200: left half red, right half blue.
QString writeHalvesPicture(const QTemporaryDir& dir) {
    // JPEG at quality 95 keeps each half close enough to its colour for the tolerance used below.
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(red);
    for (int y = 0; y < 200; ++y)
        for (int x = 150; x < 300; ++x)
            image.setPixelColor(x, y, blue);
    const QString path = dir.filePath("halvor.jpg");
    qv::Jpeg::encodeFile(image, path, 95);
    return path;
}

// An unreadable or missing file gives an empty array.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads a value of the app's own settings folder.
QString settingOf(const E2eApp& app, const QString& key, const QString& name) {
    // XDG_CONFIG_HOME is pointed at the app's config home only while Registry reads the value,
    // then the saved value is put back.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", app.configHome().toUtf8());
    const QString value = qv::Registry(key).readString(name);
    qputenv("XDG_CONFIG_HOME", saved);
    return value;
}

// The dialog title without its first, non-ASCII letter, which is shown in the existing comment.
const QString dialogTitle = QStringLiteral("ppna bild"); // "Öppna bild"
// The viewer window's title is this prefix followed by the title argument.
const QString viewerTitle = QStringLiteral("Quorvik Image Viewer 2: ");

} // namespace

TEST(ViewerE2e, TooFewArgumentsEndAtOnce) {
    QV_REQUIRE_DISPLAY();
    QTemporaryDir dir;
    E2eApp app("qvimg");
    // Only two arguments, so the app must end without showing a viewer window.
    ASSERT_TRUE(app.start({"Titel", writeHalvesPicture(dir)}));
    ASSERT_TRUE(app.waitForExit(5000));
    // Any non-zero exit code passes; the code is not pinned.
    EXPECT_NE(app.exitCode(), 0);
    EXPECT_TRUE(waitForWindowGone(viewerTitle, 500));
}

TEST(ViewerE2e, ImportAnswersTheOpenDialogAndWritesBase64) {
    QV_REQUIRE_DISPLAY();
    QTemporaryDir dir;
    // Noise keeps the file larger than two Base64 blocks.
    QImage noise(200, 150, QImage::Format_RGB32);
    // A fixed seed keeps the noise, and so the JPEG size, the same on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000u);
    const QByteArray source = qv::Jpeg::encode(noise, 95);
    // 2 * 12288 = 24,576 bytes. The file must be larger than this so the Base64 output covers more
    // than two blocks.
    ASSERT_GT(source.size(), 2 * 12288);
    const QString sourcePath = dir.filePath("röntgen bild.jpg");
    {
        QFile file(sourcePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source);
    }
    const QString target = dir.filePath("import.b64");
    // Known clipboard content, which must be cleared by the time the app exits.
    ASSERT_TRUE(setClipboardText("värdens text"));

    E2eApp app("qvimg");
    // Four arguments ending in exactly "-64" select Import with Base64 output into target.
    ASSERT_TRUE(app.start({"Import", target, "-n", "-64"}));
    // An empty string means the open dialog never appeared; the app's output is printed to help
    // find out why.
    const QString dialog = waitForWindow(dialogTitle);
    ASSERT_FALSE(dialog.isEmpty()) << app.output().toStdString();
    // The file name field has the focus; xdotool types the name, the folder goes by LastDir
    // on later runs, here by the full path.
    ASSERT_TRUE(typeText(dialog, dir.path() + "/r"));
    // The two typed pieces together spell the full path of sourcePath.
    ASSERT_TRUE(typeText(dialog, QString::fromUtf8("\xc3\xb6") + "ntgen bild.jpg"));
    ASSERT_TRUE(sendKeys(dialog, {"Return"}));
    ASSERT_TRUE(app.waitForExit(15000));
    EXPECT_EQ(app.exitCode(), 0) << app.output().toStdString();

    QString expected;
    // The base64 tool with -w0 gives one unbroken line, so the target must hold the whole file's
    // encoding with no line breaks.
    ASSERT_EQ(runCommand("base64", {"-w0", sourcePath}, &expected), 0);
    EXPECT_EQ(readFile(target), expected.toLatin1());
    EXPECT_EQ(clipboardText(), "");
    // The folder of the chosen file is stored as LastDir, which later runs start the dialog in.
    EXPECT_EQ(settingOf(app, "Software\\Quorvik\\QVImg2", "LastDir"), dir.path());
}

TEST(ViewerE2e, ImportOfAFileThatIsNoPictureSaysSoAndEndsWithStatus1) {
    QV_REQUIRE_DISPLAY();
    QTemporaryDir dir;
    {
        QFile text(dir.filePath("remiss.jpg"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Remiss: se bifogad bild.\n");
    }
    const QString target = dir.filePath("import.jpg");
    E2eApp app("qvimg");
    // -N without -64 selects a plain-copy import.
    ASSERT_TRUE(app.start({"Import", target, "-N"}));
    const QString dialog = waitForWindow(dialogTitle);
    ASSERT_FALSE(dialog.isEmpty());
    ASSERT_TRUE(typeText(dialog, dir.filePath("remiss.jpg")));
    ASSERT_TRUE(sendKeys(dialog, {"Return"}));
    // The message box under the application's title.
    const QString message = waitForWindow("^Quorvik Image Viewer$");
    ASSERT_FALSE(message.isEmpty()) << app.output().toStdString();
    // Nothing may be written while the message is still showing.
    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_TRUE(sendKeys(message, {"Return"}));
    ASSERT_TRUE(app.waitForExit(10000));
    // Status 1 tells the host that the import failed.
    EXPECT_EQ(app.exitCode(), 1);
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST(ViewerE2e, CancelledImportWritesNothingAndClearsTheClipboard) {
    QV_REQUIRE_DISPLAY();
    QTemporaryDir dir;
    const QString target = dir.filePath("import.jpg");
    // The clipboard is set so the test can see it cleared even when nothing is imported.
    ASSERT_TRUE(setClipboardText("värdens text"));
    E2eApp app("qvimg");
    ASSERT_TRUE(app.start({"Import", target, "-N"}));
    const QString dialog = waitForWindow(dialogTitle);
    ASSERT_FALSE(dialog.isEmpty());
    // Escape cancels the dialog.
    ASSERT_TRUE(sendKeys(dialog, {"Escape"}));
    ASSERT_TRUE(app.waitForExit(10000));
    // Cancelling counts as a normal end with status 0.
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(clipboardText(), "");
}

TEST(ViewerE2e, ViewShowsThePictureZoomsFromTheBoxAndClosesOnEscape) {
    QV_REQUIRE_DISPLAY();
    QTemporaryDir dir;
    E2eApp app("qvimg");
    // Lower-case "view" is not an import or print flag, so it selects View mode.
    ASSERT_TRUE(app.start({"Halvor", writeHalvesPicture(dir), "view"}));
    const QString window = waitForWindow(viewerTitle + "Halvor");
    // On a missing window, the app is given two seconds to exit so its exit code and output can be
    // reported.
    if (window.isEmpty()) {
        app.waitForExit(2000);
        FAIL() << "no window; running " << app.running() << ", exit code " << app.exitCode()
               << ", output: " << app.output().toStdString();
    }
    // The pause gives the window time to paint before the screenshot.
    QThread::msleep(500);

    QImage shot = screenshot(window);
    ASSERT_FALSE(shot.isNull());
    // 300 x 200 at 100 %: two 150 x 200 halves, side by side in the middle of the view.
    const int redAt100 = countPixels(shot, shot.rect(), red, 24);
    const int blueAt100 = countPixels(shot, shot.rect(), blue, 24);
    EXPECT_NEAR(redAt100, 150 * 200, 1500);
    EXPECT_NEAR(blueAt100, 150 * 200, 1500);
    // The reference point is the window's horizontal middle and 20 pixels below its vertical
    // middle.
    const QPoint centre(shot.width() / 2, (shot.height() + 40) / 2);
    // 60 pixels to either side stays inside each 150-pixel-wide half.
    EXPECT_TRUE(pixelIs(shot, centre.x() - 60, centre.y(), red, 24));
    EXPECT_TRUE(pixelIs(shot, centre.x() + 60, centre.y(), blue, 24));
    if (HasFailure())
        saveForInspection(shot, "viewer-100");

    // The zoom box has the focus: type a new zoom.
    ASSERT_TRUE(sendKeys(window, {"ctrl+a", "BackSpace"}));
    // Follows ctrl+a and BackSpace, which emptied the zoom box.
    ASSERT_TRUE(typeText(window, "200"));
    ASSERT_TRUE(sendKeys(window, {"Return"}));
    QThread::msleep(500);
    shot = screenshot(window);
    // At 200 % each side doubles, so each half covers 4 * 30,000 pixels, with the tolerance scaled
    // by the same factor.
    EXPECT_NEAR(countPixels(shot, shot.rect(), red, 24), 4 * 150 * 200, 4 * 1500);
    EXPECT_NEAR(countPixels(shot, shot.rect(), blue, 24), 4 * 150 * 200, 4 * 1500);
    if (HasFailure())
        saveForInspection(shot, "viewer-200");

    // Escape closes the viewer with exit code 0.
    ASSERT_TRUE(sendKeys(window, {"Escape"}));
    ASSERT_TRUE(app.waitForExit(10000));
    EXPECT_EQ(app.exitCode(), 0);
}

TEST(ViewerE2e, PrintModePrintsThePictureCentredAndFittedIntoThePdf) {
    QV_REQUIRE_DISPLAY();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("utskrift.pdf");
    E2eApp app("qvimg");
    // QUORVIK_PRINT_PDF is set in the app's environment with the PDF path the output is expected
    // at.
    app.setEnv("QUORVIK_PRINT_PDF", pdf);
    ASSERT_TRUE(app.start({"Utskrift", writeHalvesPicture(dir), "-P"}));
    // -P selects Print mode; the app must print and exit by itself, with no window to answer.
    ASSERT_TRUE(app.waitForExit(20000));
    EXPECT_EQ(app.exitCode(), 0) << app.output().toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));

    // The page is rendered at 40 dpi into sida.png, which is enough resolution for bounds and
    // colour checks.
    ASSERT_EQ(
        runCommand("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf, dir.filePath("sida")}), 0);
    const QImage page(dir.filePath("sida.png"));
    ASSERT_FALSE(page.isNull());
    // A portrait page is taller than it is wide.
    EXPECT_TRUE(page.height() > page.width()); // one A4 page, portrait

    // The picture's bounds on the page.
    QRect bounds;
    // The bounding box of every pixel that differs from white by more than 30 is taken as the
    // printed picture.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!sameColor(page.pixelColor(x, y), Qt::white, 30))
                bounds |= QRect(x, y, 1, 1);
    ASSERT_FALSE(bounds.isEmpty());
    // Fitted: as wide as the printable area (margins below 15 % a side), proportions kept.
    EXPECT_GT(bounds.width(), page.width() * 0.7);
    // 300 / 200 = 1.5, so the aspect ratio must be kept within 0.05.
    EXPECT_NEAR(double(bounds.width()) / bounds.height(), 1.5, 0.05);
    // Centred on both axes.
    EXPECT_NEAR(bounds.center().x(), page.width() / 2.0, 3);
    EXPECT_NEAR(bounds.center().y(), page.height() / 2.0, 3);
    const int midY = bounds.center().y();
    // A quarter of the width in from each edge lands in the middle of the red and the blue half.
    EXPECT_TRUE(pixelIs(page, bounds.left() + bounds.width() / 4, midY, red, 30));
    EXPECT_TRUE(pixelIs(page, bounds.right() - bounds.width() / 4, midY, blue, 30));
    if (HasFailure())
        saveForInspection(page, "viewer-print");
}
