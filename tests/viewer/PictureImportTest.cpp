/*
 * Tests how PictureImport::importPicture copies a JPEG source to a target file, either as raw
 * bytes or as Base64 text, and how PictureImport::message turns each Result into the text shown to
 * the user. Every case follows the same pattern. Files are built in a QTemporaryDir, often with a
 * stale target written first. Then the test checks the returned Result, what the target holds or
 * whether it still exists, and the message for that result. The cases cover a successful import,
 * input that is not a complete JPEG, a missing or unreadable source, a target that cannot be
 * created, and a target that is the source itself.
 */
#include "viewer/PictureImport.h"

#include "platform/Jpeg.h"
#include "support/Unprivileged.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    // ASSERT_TRUE in a void helper returns only from the helper, not from the test, so later
    // checks in the test still run after a failed write.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array, which no expected content here equals.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage smallPicture() {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(40, 160, 90));
    return image;
}

QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encodes into memory so a real PNG byte stream can be written under a .jpg name.
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

TEST(PictureImport, WritesBase64OrAPlainCopyOverAnExistingTarget) {
    QTemporaryDir dir;
    const QString source = dir.filePath("bild.jpg");
    const QString target = dir.filePath("ut.b64");
    const QByteArray jpeg = qv::Jpeg::encode(smallPicture(), 90);
    writeFile(source, jpeg);
    // The target is pre-filled with twice the JPEG's length, so an import that wrote without
    // truncating would leave trailing 'x' bytes and fail the comparisons below.
    writeFile(target, QByteArray(jpeg.size() * 2, 'x'));

    // With base64 true the whole target must equal the Base64 text of the source, with no stale
    // bytes after it.
    EXPECT_EQ(PictureImport::importPicture(source, target, true), PictureImport::Result::Ok);
    EXPECT_EQ(readFile(target), jpeg.toBase64());

    // The second import runs over the Base64 output, which is longer than the JPEG, so this also
    // proves the target is truncated in plain-copy mode.
    EXPECT_EQ(PictureImport::importPicture(source, target, false), PictureImport::Result::Ok);
    EXPECT_EQ(readFile(target), jpeg);
}

// The host stores whatever it finds at the target as the patient's picture.
TEST(PictureImport, OnlyCompleteJpegPicturesAreImported) {
    QTemporaryDir dir;
    const QByteArray jpeg = qv::Jpeg::encode(smallPicture(), 90);
    // Each input is rejected for its content alone. The cases are an empty file, plain text, a cut
    // at two thirds, a file lacking only its last two bytes, and a valid PNG under a .jpg name.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"tom.jpg", QByteArray()},
        {"text.jpg", QByteArray("Remiss: se bifogad bild.\n")},
        {"avkortad.jpg", jpeg.left(jpeg.size() * 2 / 3)},
        {"utan-slut.jpg", jpeg.left(jpeg.size() - 2)}, // all scan data, no end marker
        {"png.jpg", pngOf(smallPicture())},            // a PNG is not what the host asked for
    };
    // One target serves every case; it is rewritten before each import so the check that it is
    // gone is meaningful.
    const QString target = dir.filePath("ut.jpg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.filePath(c.name);
        writeFile(source, c.data);
        // Both output modes must apply the same content check before anything is written.
        for (const bool base64 : {false, true}) {
            writeFile(target, "från förra importen");
            const auto result = PictureImport::importPicture(source, target, base64);
            EXPECT_EQ(result, PictureImport::Result::InvalidPicture);
            // The target from a previous import is removed rather than left in place, since the
            // host would otherwise take it as the new picture.
            EXPECT_FALSE(QFileInfo::exists(target));
            EXPECT_EQ(PictureImport::message(result, source, target),
                      "Ogiltigt bildformat.\n" + source);
        }
    }
}

TEST(PictureImport, MissingSourceLeavesNoTargetBehind) {
    QTemporaryDir dir;
    const QString source = dir.filePath("saknas.jpg");
    const QString target = dir.filePath("ut.b64");
    // A stale target must also disappear when the source does not exist.
    writeFile(target, "stale");
    const auto result = PictureImport::importPicture(source, target, true);
    EXPECT_EQ(result, PictureImport::Result::SourceNotOpened);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(PictureImport::message(result, source, target),
              "Kan inte öppna filen / Filen finns inte.\n" + source);
}

TEST(PictureImport, UnreadableSourceIsReportedAsMissingPermission) {
    QV_RUN_UNPRIVILEGED();
    QTemporaryDir dir;
    const QString source = dir.filePath("bild.jpg");
    writeFile(source, qv::Jpeg::encode(smallPicture(), 90));
    // Owner write-only leaves the file present but unreadable, which must be told apart from a
    // missing file.
    QFile::setPermissions(source, QFile::WriteOwner);
    const QString target = dir.filePath("ut.jpg");
    const auto result = PictureImport::importPicture(source, target, false);
    EXPECT_EQ(result, PictureImport::Result::SourceNoPermission);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(PictureImport::message(result, source, target),
              "Kan inte öppna filen: du saknar behörighet att läsa den.\n" + source);
}

TEST(PictureImport, UncreatableTargetIsReportedWithItsName) {
    QTemporaryDir dir;
    const QString source = dir.filePath("bild.jpg");
    writeFile(source, qv::Jpeg::encode(smallPicture(), 90));
    // The parent folder does not exist, so the target cannot be created; the message names the
    // target and has no second line.
    const QString target = dir.filePath("saknad mapp/ut.b64");
    const auto result = PictureImport::importPicture(source, target, false);
    EXPECT_EQ(result, PictureImport::Result::TargetNotCreated);
    EXPECT_EQ(PictureImport::message(result, source, target), "Kan inte skapa filen " + target);
}

TEST(PictureImport, PickingTheTargetItselfKeepsThePicture) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("bild.jpg");
    const QByteArray jpeg = qv::Jpeg::encode(smallPicture(), 90);
    writeFile(picture, jpeg);
    // The same file, also when named through another path.
    for (const QString& target : {picture, dir.path() + "/./bild.jpg"}) {
        // Importing a file onto itself, by the same path or through "/./", is refused as
        // TargetNotCreated, and the picture's bytes must stay unchanged.
        const auto result = PictureImport::importPicture(picture, target, true);
        EXPECT_EQ(result, PictureImport::Result::TargetNotCreated);
        EXPECT_EQ(readFile(picture), jpeg);
    }
}
