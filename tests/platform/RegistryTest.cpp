/*
 * Tests a per-user settings store that takes registry-style key paths and keeps its values in
 * ".reg" text files. Each test points XDG_CONFIG_HOME at its own temporary folder, so files start
 * out absent and are removed afterwards. The tests cover where files go and when they appear, how
 * key paths and value names are matched, how integer, string and bool values are told apart, and
 * what defaults come back. They also cover escaping, sub-keys and deletion, several objects and
 * outside edits sharing one file, damaged files, and storage that cannot be written.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::Registry;

namespace {

// Every test gets its own settings folder through XDG_CONFIG_HOME.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The previous value is kept so TearDown can put it back for later tests in the same
        // process.
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    // The store writes into this subfolder of the config home, and the tests compare files and
    // folders against this path.
    QString settingsFolder() const { return dir_.path() + "/Quorvik"; }

    QTemporaryDir dir_;
    QByteArray saved_;
};

TEST_F(RegistryTest, StorageFollowsXdgConfigHome) {
    EXPECT_EQ(Registry::storageFolder(), settingsFolder());
    Registry key("\\Software\\Quorvik\\QVDraw");
    EXPECT_FALSE(key.keyExists());
    // Checking for a key that was never written leaves the disk untouched; the folder and file
    // appear only on the first successful write.
    EXPECT_FALSE(QDir(settingsFolder()).exists()) << "reading must not create anything";
    ASSERT_TRUE(key.writeInteger("Width", 800));
    EXPECT_TRUE(key.keyExists());
    // The third path segment names the file, so this key goes into "QVDraw.reg". Later tests show
    // that deeper keys under the same segment use that file too.
    EXPECT_EQ(QDir(settingsFolder()).entryList({"*.reg"}, QDir::Files), QStringList{"QVDraw.reg"});
}

TEST_F(RegistryTest, KeyPathsAndValueNamesIgnoreCaseAndSeparators) {
    ASSERT_TRUE(Registry("\\Software\\Quorvik\\QVDraw").writeInteger("Windowstate", 2));
    // The spellings differ in the leading separator, letter case, slash versus backslash, and a
    // trailing separator, and each one must reach the same key.
    for (const QString path : {"\\Software\\Quorvik\\QVDraw", "Software\\Quorvik\\QVDraw",
                               "/software/quorvik/qvdraw", "SOFTWARE/Quorvik\\QVDRAW\\"}) {
        const Registry key(path);
        EXPECT_EQ(key.readInteger("WindowState", -1), 2) << path.toStdString();
        EXPECT_EQ(key.readInteger("WINDOWSTATE", -1), 2) << path.toStdString();
    }
    // Rewriting under another spelling keeps the first one.
    Registry key("software/quorvik/qvdraw");
    ASSERT_TRUE(key.writeInteger("WindowState", 0));
    // The stored name keeps the spelling of its first write, "Windowstate", although this write
    // spelled it "WindowState".
    EXPECT_EQ(key.valueNames(), QStringList{"Windowstate"});
    EXPECT_EQ(key.readInteger("windowstate", -1), 0);
}

TEST_F(RegistryTest, IntegerAndStringAreKeptApart) {
    Registry key("Software\\Quorvik\\QVImg2\\.jpg");
    ASSERT_TRUE(key.writeString("StartUpZoomValue", "12,5"));
    ASSERT_TRUE(key.writeInteger("Count", -8));
    ASSERT_TRUE(key.writeBool("Visible", true));

    EXPECT_EQ(key.readString("StartUpZoomValue"), "12,5");
    // A string value is not parsed as a number: "12,5" yields the default 100 instead.
    EXPECT_EQ(key.readInteger("StartUpZoomValue", 100), 100) << "a string is not an integer";
    EXPECT_EQ(key.readString("Count", "none"), "none") << "an integer is not a string";
    // integer() and string() return an empty optional for a missing value or one of the other
    // type, as the check after the type change shows.
    EXPECT_EQ(key.integer("Count"), -8);
    EXPECT_TRUE(key.readBool("Visible", false));
    // A bool written as true reads back as the integer 1.
    EXPECT_EQ(key.readInteger("Visible", 0), 1);

    // Writing the other type replaces the value.
    ASSERT_TRUE(key.writeInteger("StartUpZoomValue", 150));
    EXPECT_EQ(key.integer("StartUpZoomValue"), 150);
    EXPECT_FALSE(key.string("StartUpZoomValue").has_value());
}

TEST_F(RegistryTest, MissingValuesAndKeysGiveDefaults) {
    // Nothing has been written under this key, so every read returns the default given to it.
    const Registry missingKey("Software\\Quorvik\\QuorvikBrowser");
    EXPECT_EQ(missingKey.readInteger("Left", 42), 42);
    EXPECT_EQ(missingKey.readString("LastDir", "/tmp"), "/tmp");
    EXPECT_FALSE(missingKey.readBool("Visible", false));
    EXPECT_FALSE(missingKey.integer("Left").has_value());
    EXPECT_TRUE(missingKey.valueNames().isEmpty());

    Registry key("Software\\Quorvik\\QuorvikBrowser");
    ASSERT_TRUE(key.writeInteger("Left", 10));
    EXPECT_FALSE(key.valueExists("Top"));
    EXPECT_EQ(key.readInteger("Top", 7), 7);
}

TEST_F(RegistryTest, StringsSurviveSpecialCharacters) {
    Registry key("Software\\Quorvik\\QVImg2");
    // The texts hold backslashes, quotes, line breaks, an empty string, and text shaped like a
    // section header or a dword line. Writing must escape them so that rereading never takes them
    // for file syntax.
    const QStringList texts{"C:\\Bilder\\\"röntgen\"", "två\nrader\r\n", "", "[Sektion]",
                            "\"name\"=dword:1",        "åäö ÅÄÖ ß €"};
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(key.writeString(QString("Text%1").arg(i), texts[i]));
    // A separate object reads the values back, so they must have reached the file.
    const Registry reread("Software\\Quorvik\\QVImg2");
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(reread.string(QString("Text%1").arg(i)), texts[i]) << i;
    // Exactly six names means no text was split into extra values by its line breaks or brackets.
    EXPECT_EQ(reread.valueNames().size(), texts.size());
}

TEST_F(RegistryTest, SubKeysShareTheProgramFileAndCanBeListedAndDeleted) {
    Registry draw("\\Software\\Quorvik\\QVDraw");
    Registry layers("\\Software\\Quorvik\\QVDraw\\Layers");
    ASSERT_TRUE(draw.writeString("FontName", "Arial"));
    ASSERT_TRUE(layers.writeInteger("Visible", 0));
    ASSERT_TRUE(Registry("Software\\Quorvik\\QVImg2\\.jpg").writeString("StartUpZoomValue", "150"));

    // Only direct children are listed; the parent sees "Layers" and nothing deeper.
    EXPECT_EQ(draw.subKeyNames(), QStringList{"Layers"});
    QStringList programs = Registry("Software\\Quorvik").subKeyNames();
    programs.sort();
    EXPECT_EQ(programs, (QStringList{"QVDraw", "QVImg2"}));
    // "Software" has no file of its own, yet it counts as existing because keys below it hold
    // values.
    EXPECT_TRUE(Registry("Software").keyExists()) << "parents exist once a value is written";
    EXPECT_EQ(QDir(settingsFolder()).entryList({"*.reg"}, QDir::Files, QDir::Name),
              (QStringList{"QVDraw.reg", "QVImg2.reg"}));

    ASSERT_TRUE(layers.deleteValue("VISIBLE"));
    EXPECT_FALSE(layers.valueExists("Visible"));
    EXPECT_TRUE(layers.keyExists()) << "deleting a value keeps its key";
    // Deleting a value that was never there still reports success.
    EXPECT_TRUE(layers.deleteValue("NeverWritten"));

    ASSERT_TRUE(draw.deleteKey());
    EXPECT_FALSE(draw.keyExists());
    EXPECT_FALSE(layers.keyExists()) << "a deleted key takes its sub-keys along";
    // Deleting a key touches only its own file; the other program's value survives.
    EXPECT_EQ(Registry("Software\\Quorvik\\QVImg2\\.jpg").readString("StartUpZoomValue"), "150");
}

TEST_F(RegistryTest, SeparateObjectsAndProgramsNeverLoseEachOthersValues) {
    Registry first("Software\\Quorvik\\QVDraw");
    Registry second("Software\\Quorvik\\QVDraw");
    ASSERT_TRUE(first.writeInteger("Width", 1024));
    // An object does not serve stale values from memory; it sees another object's write.
    EXPECT_EQ(second.readInteger("Width", 0), 1024) << "a second object sees the write";
    ASSERT_TRUE(second.writeInteger("Height", 768));
    ASSERT_TRUE(first.writeInteger("Left", 5));
    for (const Registry* key : {&first, &second}) {
        EXPECT_EQ(key->readInteger("Width", 0), 1024);
        EXPECT_EQ(key->readInteger("Height", 0), 768);
        EXPECT_EQ(key->readInteger("Left", 0), 5);
    }
    // A file changed behind our back (another process) is re-read before the next write.
    QFile file(settingsFolder() + "/QVDraw.reg");
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The appended text repeats the key's section header, as a second writer might.
    file.write("[Software\\Quorvik\\QVDraw]\n\"FromOtherProcess\"=\"ja\"\n");
    file.close();
    // This write must re-read the changed file first; writing from its older copy would drop the
    // appended line.
    ASSERT_TRUE(first.writeInteger("Top", 3));
    EXPECT_EQ(second.readString("FromOtherProcess"), "ja");
    EXPECT_EQ(second.readInteger("Top", 0), 3);
}

TEST_F(RegistryTest, DamagedFileIsReadAsFarAsPossible) {
    ASSERT_TRUE(QDir().mkpath(settingsFolder()));
    QFile file(settingsFolder() + "/QVDraw.reg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The damage covers a value before any section, a bad hex number, an unterminated string, a
    // line that is not UTF-8, a header without its closing bracket, and a last line without a
    // newline. The header line is skipped, so "Left" still falls under this key. dword 320 is hex
    // for 800, and fffffff8 read as a 32-bit signed value gives -8.
    file.write("\"Orphan\"=dword:00000001\n"
               "[Software\\Quorvik\\QVDraw]\n"
               "\"Width\"=dword:00000320\n"
               "\"Broken\"=dword:zz\n"
               "\"Unterminated\"=\"abc\n"
               "garbage \xff\xfe line\n"
               "\"FontName\"=\"Arial\"\n"
               "[Software\\Quorvik\\QVDraw\\Layers\n"
               "\"Left\"=dword:fffffff8");
    file.close();

    Registry key("Software\\Quorvik\\QVDraw");
    EXPECT_EQ(key.readInteger("Width", 0), 800);
    EXPECT_EQ(key.readString("FontName"), "Arial");
    EXPECT_EQ(key.readInteger("Left", 0), -8) << "the last line has no newline";
    EXPECT_FALSE(key.valueExists("Broken"));
    EXPECT_FALSE(key.valueExists("Unterminated"));
    EXPECT_FALSE(key.valueExists("Orphan"));

    // After a damaged file has been read, saving still works and keeps the values that could be
    // parsed, so Width is 800 on the reread.
    ASSERT_TRUE(key.writeInteger("Height", 600)); // the program goes on and can save
    const Registry reread("Software\\Quorvik\\QVDraw");
    EXPECT_EQ(reread.readInteger("Height", 0), 600);
    EXPECT_EQ(reread.readInteger("Width", 0), 800);
}

TEST_F(RegistryTest, UnwritableStorageReportsFailure) {
    // A file where the settings folder should be: nothing can be stored, nothing crashes.
    QFile blocker(settingsFolder());
    // An empty file where the settings folder belongs makes creating the folder, and so every
    // write, fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry key("Software\\Quorvik\\QVDraw");
    EXPECT_FALSE(key.writeInteger("Width", 1));
    // The failed write stored nothing, so the read falls back to the default 9.
    EXPECT_EQ(key.readInteger("Width", 9), 9);
}

} // namespace
