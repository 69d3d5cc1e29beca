/*
 * Checks qv::IniFile, which parses INI text from bytes or from a file and answers lookups by
 * section and key. The tests cover case-insensitive names with first-seen order and spelling,
 * first value winning, mixed line endings, integer, boolean, decimal and date parsing, UTF-8
 * versus Windows-1252 text, unreadable paths, and random bytes.
 */
#include "platform/IniFile.h"

#include "platform/Locale.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

// Lines end in CRLF, LF, a lone CR, and finally no newline at all. The sample also has a line
// before any section, comment lines, a duplicate key in a different case, a section reopened as "[
// patientdata ]", and lines with no '=' or no key.
const QByteArray sample = "; written by the host\r\n"
                          "stray=before any section\r\n"
                          "[PatientData]\r\n"
                          "  SurName =  Exempel  \r\n"
                          "FirstName=Barn\r\n"
                          "surname=Second value ignored\r\n"
                          "  ; Id=commented out\r\n"
                          "Formula=a=b=c\r\n"
                          "Quoted=\"  kept as is  \"\r\n"
                          "no equals sign here\r\n"
                          "=no key\r\n"
                          "Empty=\r\n"
                          "[VisitData]\r\n"
                          "V2=Visit2\r\n"
                          "V1=Visit1\n"
                          "[ patientdata ]\n"
                          "Sex=Flicka\r"
                          "GAWeeks=38";

TEST(IniFile, WindowsRulesForNamesValuesAndOrder) {
    const qv::IniFile ini = qv::IniFile::fromBytes(sample);
    // Sections keep the spelling and order in which they first appear; the reopened section merges
    // into the first rather than appearing twice.
    EXPECT_EQ(ini.sections(), QStringList({"PatientData", "VisitData"}));
    // Keys stay in file order, the lower-case duplicate surname adds nothing, and Sex and GAWeeks
    // from the reopened section join the same list.
    EXPECT_EQ(ini.keys("patientDATA"), QStringList({"SurName", "FirstName", "Formula", "Quoted",
                                                    "Empty", "Sex", "GAWeeks"}));
    EXPECT_EQ(ini.keys("VisitData"), QStringList({"V2", "V1"}));

    // Whitespace around names and values is trimmed, and the first value of a duplicated key wins.
    EXPECT_EQ(ini.readString("PATIENTDATA", "surname"), "Exempel");
    // Only the first '=' separates key from value.
    EXPECT_EQ(ini.readString("PatientData", "Formula"), "a=b=c");
    // Surrounding quotes are part of the value and are not stripped.
    EXPECT_EQ(ini.readString("PatientData", "Quoted"), "\"  kept as is  \"");
    EXPECT_EQ(ini.readString("PatientData", "Sex"), "Flicka");
    EXPECT_EQ(ini.readInteger("PatientData", "GAWeeks", 0), 38);

    EXPECT_TRUE(ini.valueExists("PatientData", "Empty"));
    // A key with an empty value exists and returns the empty string, not the default.
    EXPECT_EQ(ini.readString("PatientData", "Empty", "default"), "");
    EXPECT_FALSE(ini.valueExists("PatientData", "Id"));
    // The line before the first section belongs to no section.
    EXPECT_FALSE(ini.valueExists("PatientData", "stray"));
    EXPECT_EQ(ini.readString("PatientData", "Id", "default"), "default");
    EXPECT_FALSE(ini.sectionExists("Visit1"));
    EXPECT_TRUE(ini.keys("Visit1").isEmpty());
    EXPECT_EQ(ini.readString("Visit1", "DateVisit", "x"), "x");
}

TEST(IniFile, IntegersAndBooleansAsWindowsReadsThem) {
    // Decimals may carry a sign, and a hex 0x prefix may be in either case. 0xFFFFFFFF wraps to −1
    // as a 32-bit value. Anything out of range, longer than 32 bits, with trailing text, a decimal
    // point, an empty value, a bare prefix or sign, or a non-ASCII digit returns the default 99.
    const std::pair<const char*, int> cases[] = {
        {"38", 38},
        {"-7", -7},
        {"+7", 7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"0xFFFFFFFF", -1},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", 99},
        {"0x123456789", 99},
        {"12abc", 99},
        {"1.5", 99},
        {"", 99},
        {"0x", 99},
        {"$1F", 99},
        {"-", 99},
        {"٣", 99},
    };
    for (const auto& [text, expected] : cases) {
        const qv::IniFile ini = qv::IniFile::fromBytes(QByteArray("[S]\nK=") + text);
        EXPECT_EQ(ini.readInteger("S", "K", 99), expected) << text;
    }
    const qv::IniFile ini = qv::IniFile::fromBytes("[S]\nZero=0\nTwo=2\nEmpty=\nText=ja");
    // Zero reads false and 2 reads true whatever the default; Empty, Text and Missing each return
    // the default they are given here.
    EXPECT_FALSE(ini.readBool("S", "Zero", true));
    EXPECT_TRUE(ini.readBool("S", "Two", false));
    EXPECT_TRUE(ini.readBool("S", "Empty", true));
    EXPECT_FALSE(ini.readBool("S", "Text", false));
    EXPECT_TRUE(ini.readBool("S", "Missing", true));
}

TEST(IniFile, DecimalsAndDatesFollowTheLocale) {
    // The locale is global state. Only EXPECT checks follow, and those do not abort, so the reset
    // at the end always runs and later tests see the system locale again.
    qv::Locale::setCurrent(qv::Locale::swedish());
    const qv::IniFile ini = qv::IniFile::fromBytes("[PatientData]\nMotherHeight=165,0\n"
                                                   "FatherHeight=180.5\nBW=tre\n"
                                                   "BirthDate=2001-03-04\nMenarche=2001-02-30\n");
    // Under the Swedish locale a comma decimal is read, and a dot decimal is still accepted.
    EXPECT_DOUBLE_EQ(ini.readFloat("PatientData", "MotherHeight", 0), 165.0);
    EXPECT_DOUBLE_EQ(ini.readFloat("PatientData", "FatherHeight", 0), 180.5);
    EXPECT_DOUBLE_EQ(ini.readFloat("PatientData", "BW", -1), -1);
    EXPECT_EQ(ini.readDate("PatientData", "BirthDate", {}), QDate(2001, 3, 4));
    // 2001-02-30 is not a real date, so the default is returned.
    EXPECT_EQ(ini.readDate("PatientData", "Menarche", QDate(2020, 1, 1)), QDate(2020, 1, 1));
    qv::Locale::resetToSystem();
}

TEST(IniFile, TextIsUtf8OrWindows1252) {
    // After a UTF-8 byte-order mark, the text is decoded as UTF-8, and case-insensitive lookup
    // also matches the non-ASCII letter in the section name.
    const qv::IniFile utf8 = qv::IniFile::fromBytes("\xEF\xBB\xBF[P\xC3\xA4]\nNamn=\xC3\x85sa");
    EXPECT_EQ(utf8.sections(), QStringList({QString::fromUtf8("Pä")}));
    EXPECT_EQ(utf8.readString(QString::fromUtf8("PÄ"), "namn"), QString::fromUtf8("Åsa"));
    // These bytes are not valid UTF-8, so they are read as Windows-1252, as the expected Å and €
    // show.
    const qv::IniFile ansi = qv::IniFile::fromBytes("[P]\nNamn=\xC5sa \x80");
    EXPECT_EQ(ansi.readString("P", "Namn"), QString::fromUtf8("Åsa €"));
}

TEST(IniFile, FilesMissingOrUnreadableReadAsEmpty) {
    QTemporaryDir dir;
    const QString path = dir.filePath("in.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sample);
    file.close();
    const qv::IniFile ini(path);
    EXPECT_TRUE(ini.isLoaded());
    EXPECT_EQ(ini.fileName(), path);
    EXPECT_EQ(ini.readString("PatientData", "FirstName"), "Barn");

    // A missing file gives an empty object with an error message, and every read returns its
    // default.
    const qv::IniFile missing(dir.filePath("saknas.ini"));
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_FALSE(missing.errorString().isEmpty());
    EXPECT_TRUE(missing.sections().isEmpty());
    EXPECT_EQ(missing.readInteger("PatientData", "GAWeeks", 5), 5);

    // A directory path cannot be read as a file and also leaves the object empty.
    const qv::IniFile folder(dir.path());
    EXPECT_FALSE(folder.isLoaded());
    EXPECT_TRUE(folder.sections().isEmpty());
}

TEST(IniFile, ArbitraryBytesNeverCrash) {
    std::mt19937 random(17);
    // Besides the letters, the alphabet holds the characters that shape INI text, UTF-8 and
    // Windows-1252 bytes, and an embedded null. sizeof − 1 excludes only the terminating null.
    const char alphabet[] = "[]=;\r\n \t\xC3\xA4\x80\0abcK";
    for (int i = 0; i < 200; ++i) {
        QByteArray bytes(qsizetype(random() % 512), '\0');
        for (auto& b : bytes)
            b = i % 2 ? char(random()) : alphabet[random() % (sizeof alphabet - 1)];
        const qv::IniFile ini = qv::IniFile::fromBytes(bytes);
        // Every section and key that parsing reports must be found again through the lookup
        // functions.
        for (const QString& section : ini.sections()) {
            EXPECT_TRUE(ini.sectionExists(section));
            for (const QString& key : ini.keys(section))
                EXPECT_TRUE(ini.valueExists(section, key));
        }
    }
}

} // namespace
