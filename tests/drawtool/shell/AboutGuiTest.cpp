// The about box and the version data the build embeds in qvdraw2: read by bare name from the
// program folder, nothing under another name or from a file without data, and damaged files
// read safely.
#include "drawtool/shell/fAbout.h"
#include "platform/ResourceLibrary.h"
#include "platform/VersionInfo.h"
#include "support/E2e.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder and the path of the built qvdraw2. Tests that call
// copyAs make that temporary folder the resource library's program folder.
class About : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp stops the test body from running. Every test reads version data from
        // the built program or a copy of it, so nothing useful can be checked without the folder
        // or the binary.
        ASSERT_TRUE(dir.isValid());
        program = qvtest::programPath(QStringLiteral("qvdraw2"));
        ASSERT_TRUE(QFile::exists(program)) << "qvdraw2 is not built";
    }
    // Resets the program folder to an empty path so that a folder set by copyAs does not carry
    // over into the next test's bare-name lookups.
    void TearDown() override { qv::ResourceLibrary::setProgramFolder(QString()); }

    // A copy of the program under a name in the temporary folder, which becomes the program
    // folder.
    QString copyAs(const QString& name, qint64 keepBytes = -1) {
        const QString path = dir.filePath(name);
        QFile source(program);
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        QFile target(path);
        EXPECT_TRUE(target.open(QIODevice::WriteOnly));
        // A negative keepBytes copies the whole program. Otherwise only the first keepBytes bytes
        // are copied, so keepBytes 4 gives a four-byte file; the damaged-file test builds its
        // truncated programs this way. target is closed by QFile's destructor when the function
        // returns.
        target.write(keepBytes < 0 ? source.readAll() : source.read(keepBytes));
        // From here on, a bare name such as "qvdraw2" resolves inside the temporary folder and
        // finds this copy rather than the built program.
        qv::ResourceLibrary::setProgramFolder(dir.path());
        return path;
    }

    QTemporaryDir dir;
    QString program;
};

TEST_F(About, ProgramCarriesItsVersionData) {
    struct Case {
        const char* name;
        const char* value;
    };
    // Version data is read by full path here, so no program-folder lookup takes part. The last two
    // cases expect an empty string both for a key whose value is empty and for a key that is not
    // there at all.
    for (const Case& c : {Case{"CompanyName", "Quorvik AB"}, Case{"FileVersion", "1.1.1.2"},
                          Case{"ProductName", "Quorvik Draw"}, Case{"ProductVersion", "1.0.0.0"},
                          Case{"Comments", ""}, Case{"NoSuchString", ""}})
        EXPECT_EQ(qv::GetVersionString(program, c.name), QString::fromUtf8(c.value)) << c.name;
    // read returns something testable for presence, so a program without version data gives an
    // empty result instead of an empty map.
    const auto entries = qv::VersionInfo::read(program);
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->value("\\VarFileInfo\\Translation"), QStringLiteral("041d04e4"));
}

TEST_F(About, BareNameIsFoundInTheProgramFolderAndTheBoxShowsIt) {
    copyAs(QStringLiteral("qvdraw2"));
    // Only the bare name is passed, so the value can come only from the copy that copyAs placed in
    // the program folder.
    EXPECT_EQ(qv::GetVersionString(QStringLiteral("qvdraw2"), QStringLiteral("CompanyName")),
              QStringLiteral("Quorvik AB"));

    // The box fills its labels when it is built, using the same bare-name lookup, so it shows the
    // copy's values.
    TfrmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Om Quorvik Draw"));
    EXPECT_EQ(about.size(), QSize(203, 92));
    EXPECT_EQ(about.lblVersion2->text(), QStringLiteral("1.1.1.2"));
    EXPECT_EQ(about.lblCompanyName2->text(), QStringLiteral("Quorvik AB"));
    EXPECT_EQ(about.lblVersion2->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_TRUE(about.lblCompanyName2->font().bold());
    EXPECT_EQ(about.lblCompanyName2->font().pixelSize(), 13);
    // Comments is empty in the binary, so the comment value and its caption are both hidden.
    // isVisibleTo answers without the dialog ever being shown.
    EXPECT_FALSE(about.lblComment2->isVisibleTo(&about));
    EXPECT_FALSE(about.lblComment->isVisibleTo(&about));
}

TEST_F(About, UnderAnotherNameTheValuesStayEmptyAndTheBoxStillOpens) {
    copyAs(QStringLiteral("qvdraw2-kopia"));
    // The folder holds only "qvdraw2-kopia", so looking up "qvdraw2" finds nothing: no other file
    // in the folder is used in its place.
    EXPECT_TRUE(
        qv::GetVersionString(QStringLiteral("qvdraw2"), QStringLiteral("CompanyName")).isEmpty());

    TfrmAbout about;
    EXPECT_TRUE(about.lblVersion2->text().isEmpty());
    EXPECT_TRUE(about.lblCompanyName2->text().isEmpty());
    // exec blocks in its own event loop. The zero-delay timer fires only once that loop runs, and
    // it clicks Close, which shows that the button accepts the dialog.
    QTimer::singleShot(0, &about, [&] { about.btnClose->click(); });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
}

TEST_F(About, FilesWithoutOrWithDamagedDataGiveNothing) {
    // A program of the suite without version data, the program cut short at several places,
    // and files that are no programs at all.
    const QString other = qvtest::programPath(QStringLiteral("qvdraw-render"));
    ASSERT_TRUE(QFile::exists(other));
    EXPECT_FALSE(qv::VersionInfo::read(other));
    const qint64 size = QFileInfo(program).size();
    // The cut lengths are: an empty file, four bytes, 63 bytes, 4096 bytes, half the program and
    // all but the last byte. Every cut must give an empty value rather than a failure.
    for (qint64 keep : {qint64(0), qint64(4), qint64(63), qint64(4096), size / 2, size - 1}) {
        // Each cut gets its own file name, so every length is read from a file of exactly that
        // size.
        const QString cut = copyAs(QStringLiteral("kort%1").arg(keep), keep);
        EXPECT_TRUE(qv::GetVersionString(cut, QStringLiteral("CompanyName")).isEmpty()) << keep;
    }
    QFile text(dir.filePath("text"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The literal is split after "\x7f" because a hex escape keeps consuming hex digits, and "E"
    // and "F" are hex digits. The file starts with ELF identification bytes but holds only text
    // after them.
    text.write("\x7f"
               "ELF\x02\x01 inte ett program");
    text.close();
    EXPECT_FALSE(qv::VersionInfo::read(text.fileName()));
    // A folder path and a missing file must both give nothing, rather than an error.
    EXPECT_FALSE(qv::VersionInfo::read(dir.path())) << "a folder";
    EXPECT_TRUE(qv::GetVersionString(dir.filePath("saknas"), "CompanyName").isEmpty());
}

} // namespace
