#include "viewer/PictureImport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PictureImport, WritesBase64OrAPlainCopyOverAnExistingTarget) {
    QTemporaryDir dir;
    const QString source = dir.filePath("bild.jpg");
    const QString target = dir.filePath("ut.b64");
    writeFile(source, "hello");
    writeFile(target, "an older and much longer content");

    EXPECT_EQ(PictureImport::importPicture(source, target, true), PictureImport::Result::Ok);
    EXPECT_EQ(readFile(target), "aGVsbG8=");

    EXPECT_EQ(PictureImport::importPicture(source, target, false), PictureImport::Result::Ok);
    EXPECT_EQ(readFile(target), "hello");
}

TEST(PictureImport, MissingSourceLeavesNoTargetBehind) {
    QTemporaryDir dir;
    const QString target = dir.filePath("ut.b64");
    writeFile(target, "stale");
    const auto result = PictureImport::importPicture(dir.filePath("saknas.jpg"), target, true);
    EXPECT_EQ(result, PictureImport::Result::SourceNotOpened);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(PictureImport::message(result, target), "Kan inte öppna filen / Filen finns inte.");
}

TEST(PictureImport, UncreatableTargetIsReportedWithItsName) {
    QTemporaryDir dir;
    const QString source = dir.filePath("bild.jpg");
    writeFile(source, "hello");
    const QString target = dir.filePath("saknad mapp/ut.b64");
    const auto result = PictureImport::importPicture(source, target, false);
    EXPECT_EQ(result, PictureImport::Result::TargetNotCreated);
    EXPECT_EQ(PictureImport::message(result, target), "Kan inte skapa filen " + target);
}

TEST(PictureImport, PickingTheTargetItselfKeepsThePicture) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("bild.jpg");
    writeFile(picture, "the only copy");
    // The same file, also when named through another path.
    for (const QString& target : {picture, dir.path() + "/./bild.jpg"}) {
        const auto result = PictureImport::importPicture(picture, target, true);
        EXPECT_EQ(result, PictureImport::Result::TargetNotCreated);
        EXPECT_EQ(readFile(picture), "the only copy");
    }
}
