// Reading and writing references files: every version, untrusted bytes, names, the cache.
#include "growthchart/engine/refs/GExRefsFile.h"
#include "RefsFileBytes.h"
#include "growthchart/engine/refs/GExCalcRef.h"
#include "growthchart/engine/refs/GExLmsRef.h"
#include "platform/Shell.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

using namespace refbytes;

namespace {

// Shares one temporary folder and one file set. write saves bytes under the folder and returns the
// path. load points the set at a path and looks up a name of one class, giving null when the
// result is not an SD container.
class RefsFile : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes, const QString& name = "refs.ref") {
        const QString path = dir.filePath(name);
        save(path, bytes);
        return path;
    }
    // Loads name of class id from the file through a file set, as the charts do.
    std::pair<TRefsFileContainer*, TSdReferenceContainer*>
    load(const QString& path, const QString& name, quint8 classId = 0) {
        set.SetFileName(path);
        return {&set, dynamic_cast<TSdReferenceContainer*>(set.Find(classId, name))};
    }
    QTemporaryDir dir;
    TRefsFileContainer set;
};

// Two rows for one record; rows use the layout of the version.
QByteArray rowsFor(const QByteArray& version, bool zeroMean) {
    // Builds two rows, for ages 1 and 2, each as (age, boys' mean, boys' SD, girls' mean, girls'
    // SD). With zeroMean the boys' mean at age 2 is 0.
    QByteArray rows;
    const double values[2][5] = {{1, 10, 1, 9, 0.5}, {2, zeroMean ? 0.0 : 12, 2, 11, 1}};
    for (const auto& row : values)
        for (double v : row) {
            // Version strings compare as bytes, so "1.00" is below "1.01". Version 1.00 writes
            // each value with float64 and later versions with extended, and 1.01 follows each
            // extended value with 6 zero bytes.
            if (version < "1.01") {
                float64(rows, v);
            } else {
                extended(rows, v);
                if (version < "1.02")
                    rows.append(QByteArray(6, '\0'));
            }
        }
    return sized(rows);
}

// Each version writes a file holding the record Other before W, and looking up "w" finds W in any
// case. ZeroMeansEmpty is set only for the versions before 1.02.
TEST_F(RefsFile, EveryAcceptedVersionLoadsAndZeroIsEmptyOnlyBefore102) {
    for (const QByteArray version : {"1.00", "1.01", "1.02", "1.03"}) {
        SCOPED_TRACE(version.constData());
        // Every version is written to the same refs.ref path, so the set's file name is cleared
        // before each one.
        set.SetFileName({});
        const QString path =
            write(header(version) + record(version, "Other", 0, rowsFor(version, false)) +
                  record(version, "W", 0, rowsFor(version, true)));
        auto [s, c] = load(path, "w");
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->Count(), 2);
        EXPECT_EQ(c->Name, "W");
        EXPECT_EQ(c->Text2, "second");
        EXPECT_DOUBLE_EQ(double(c->RowX(1)), 2.0);
        EXPECT_DOUBLE_EQ(double(c->MeanAt(1, 2)), 11.0);
        const bool old = version < "1.02";
        EXPECT_EQ(c->ZeroMeansEmpty, old);
        // The boys' mean 0 at age 2: missing in old files (the row at age 1 holds), a value now.
        EXPECT_DOUBLE_EQ(double(c->MeanAt(0, 2)), old ? 10.0 : 0.0);
    }
}

// Each header is paired with a valid 1.03 record, so only the version in the header can make the
// load fail.
TEST_F(RefsFile, LaterVersionsAreRefused) {
    for (const QByteArray version : {"1.04", "2.0", "1.1"}) {
        const QString path =
            write(header(version) + record("1.03", "W", 0, rowsFor("1.03", false)));
        try {
            load(path, "W");
            FAIL() << version.constData();
        } catch (const ERefsFileContainer& e) {
            EXPECT_EQ(e.message(), "Invalid references file version");
        }
    }
}

// Each case builds bytes with one fault and expects that exact message. goodRows is one row of age
// 1 with values of 5. The NaN and infinity rows keep a finite age, and every other value in them
// is not finite.
TEST_F(RefsFile, UntrustedBytesGiveClearErrors) {
    const QByteArray v = "1.03";
    QByteArray goodRows;
    extended(goodRows, 1);
    for (int i = 0; i < 4; ++i)
        extended(goodRows, 5);
    QByteArray nanRow, infRow;
    extended(nanRow, 1);
    extended(infRow, 1);
    for (int i = 0; i < 4; ++i) {
        extended(nanRow, std::numeric_limits<long double>::quiet_NaN());
        extended(infRow, std::numeric_limits<long double>::infinity());
    }
    QByteArray hugeString;
    int32(hugeString, 7);
    hugeString.append(char(0)).append(char(0)).append(char(0));
    int32(hugeString, 0x7FFFFFF0);
    QByteArray negativeData;
    int32(negativeData, -50);
    QByteArray pastData;
    int32(pastData, 5000);
    QByteArray negativeRecord;
    int32(negativeRecord, -8);
    QByteArray pastRecord;
    int32(pastRecord, 1 << 30);
    // full is one valid record, which is cut short below to make the truncated case.
    const QByteArray full = record(v, "W", 0, sized(goodRows));

    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"bad magic", "VMRX" + header(v).mid(4) + full, "Invalid references stream."},
        {"rows not whole", header(v) + record(v, "W", 0, sized(goodRows.left(49))),
         "Invalid references stream."},
        {"truncated record", header(v) + full.left(full.size() - 7),
         "Invalid references stream: record size past the end of the file."},
        {"record size past the end", header(v) + pastRecord,
         "Invalid references stream: record size past the end of the file."},
        {"negative record size", header(v) + negativeRecord,
         "Invalid references stream: record size past the end of the file."},
        {"negative data size", header(v) + record(v, "W", 0, negativeData),
         "Invalid references stream: data size past the end of the record."},
        {"data size past the record", header(v) + record(v, "W", 0, pastData),
         "Invalid references stream: data size past the end of the record."},
        {"huge string length", header(v) + hugeString,
         "Invalid references stream: string length past the end of the record."},
        {"NaN value", header(v) + record(v, "W", 0, sized(nanRow)),
         "Invalid references stream: value is not a finite number."},
        {"infinite value", header(v) + record(v, "W", 0, sized(infRow)),
         "Invalid references stream: value is not a finite number."},
        {"header cut short", QByteArray("VMRF\x04"),
         "Invalid references stream: truncated record."},
    };
    // ADD_FAILURE rather than FAIL keeps the loop running, so a case that loads without error does
    // not hide the cases after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set.SetFileName({});
        const QString path = write(c.bytes);
        try {
            load(path, "W");
            ADD_FAILURE() << "no error";
        } catch (const EReferencesContainer& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(set.Count(), 0); // the half-made container is gone
    }
}

// The class 3 record comes first and holds bytes that are not rows, yet the class 0 W after it
// still loads its two rows. Asking for class 3 then throws instead of creating a container.
TEST_F(RefsFile, UnregisteredClassIsSkippedAndNeverCreated) {
    const QByteArray v = "1.03";
    const QString path = write(header(v) + record(v, "W", 3, QByteArray("garbage")) +
                               record(v, "W", 0, rowsFor(v, false)));
    auto [s, c] = load(path, "W");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Count(), 2);
    try {
        set.Find(3, "W");
        FAIL();
    } catch (const EReferencesContainer& e) {
        EXPECT_EQ(e.message(), "Reference container class not found.");
    }
}

// With no handler, a missing file throws, naming the path that ResolveReferencesFileName gives for
// the program folder. With a handler installed, a missing name is passed to it instead, and Find
// returns an empty container.
TEST_F(RefsFile, MissingFileAndNameAreReportedThroughTheHandlerWhenOneIsInstalled) {
    const QString path = write(header("1.03") + record("1.03", "W", 0, rowsFor("1.03", false)));
    const QString missing = dir.filePath("none.ref");
    set.SetFileName(missing);
    try {
        set.Find(0, "W");
        FAIL();
    } catch (const ERefsFileContainer& e) {
        // Looked for in the program folder, as the message says.
        EXPECT_EQ(e.message(), "Can not find " +
                                   ResolveReferencesFileName(missing, qv::Shell::programFolder()) +
                                   " references file");
    }

    QStringList shown;
    SetRefsErrorHandler([&](const EReferencesContainer& e) { shown << e.message(); });
    set.SetFileName(path);
    TCustomReferenceContainer* c = set.Find(0, "Nothing");
    SetRefsErrorHandler({});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Count(), 0);
    EXPECT_EQ(shown, QStringList{"Nothing reference not found!"});
}

// Windows paths and bare names resolve to the file name inside the given folder, with any ".."
// parts dropped, so "..\\..\\etc\\passwd" becomes /opt/prog/passwd. A path that exists is kept,
// and an absolute path that does not exist falls back to the folder.
TEST(RefsFileName, WindowsPathsFallBackToTheProgramFolder) {
    QTemporaryDir dir;
    save(dir.filePath("here.ref"), "x");
    const QString folder = "/opt/prog";
    const struct {
        QString given, expected;
    } cases[] = {
        {"C:\\TEMP\\GrowthChartSEBvc.ref", "/opt/prog/GrowthChartSEBvc.ref"},
        {"C:/TEMP/GrowthChartSEBvc.ref", "/opt/prog/GrowthChartSEBvc.ref"},
        {"GrowthChartSEBvc.ref", "/opt/prog/GrowthChartSEBvc.ref"},
        {"..\\..\\etc\\passwd", "/opt/prog/passwd"},
        {dir.filePath("here.ref"), dir.filePath("here.ref")},
        {dir.filePath("absent.ref"), "/opt/prog/absent.ref"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveReferencesFileName(c.given, folder), c.expected) << c.given.toStdString();
}

// Three records of classes 0, 2 and 1 are appended to a new file whose first 12 bytes match the
// 1.03 header. Each is found again under a name of different case, with the same data bytes. The
// calculated rows run 24, 26, ..., 40 and then 42, one step past MaxCA 40.1, giving 10.
TEST_F(RefsFile, AppendWrites103RecordsThatReadBack) {
    const QString path = dir.filePath("out.ref");
    TSdReferenceContainer sd;
    sd.Name = "Sd";
    sd.Kind = 7;
    sd.Text3 = "source";
    // The first row has empty girls' values, and these must survive the round trip byte for byte.
    sd.AddRow(0, 3, 0.5, refvalue::empty(), refvalue::empty());
    sd.AddRow(1, 4, 0.6, 3.5, 0.4);
    sd.AppendReference(path);
    TLmsReferenceContainer lms;
    lms.ClassId = 2;
    lms.Name = "Lms";
    lms.AddRow(0, 0.3, 3.3, 0.14, 0.38, 3.2, 0.14);
    lms.AppendReference(path);
    TGExCalculatedReferenceContainer calc;
    calc.Name = "Calc";
    calc.MinCA = 24;
    calc.MaxCA = 40.1L;
    calc.StepCA = 2;
    calc.Calculate("-27.41+3.197278X-0.030135X^2-0.0000199969X^3", "1", "2X", "0.5");
    calc.AppendReference(path);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith(header("1.03").left(12)));

    set.SetFileName(path);
    auto* sdBack = dynamic_cast<TSdReferenceContainer*>(set.Find(0, "SD"));
    ASSERT_NE(sdBack, nullptr);
    EXPECT_EQ(sdBack->Kind, 7);
    EXPECT_EQ(sdBack->Text3, "source");
    ASSERT_EQ(sdBack->DataSize(), sd.DataSize());
    EXPECT_EQ(0, std::memcmp(sdBack->Data(), sd.Data(), std::size_t(sd.DataSize())));
    auto* lmsBack = dynamic_cast<TLmsReferenceContainer*>(set.Find(2, "lms"));
    ASSERT_NE(lmsBack, nullptr);
    EXPECT_EQ(0, std::memcmp(lmsBack->Data(), lms.Data(), std::size_t(lms.DataSize())));
    auto* calcBack = dynamic_cast<TGExCalculatedReferenceContainer*>(set.Find(1, "calc"));
    ASSERT_NE(calcBack, nullptr);
    ASSERT_EQ(calcBack->Count(), 10);
    EXPECT_EQ(0, std::memcmp(calcBack->Data(), calc.Data(), std::size_t(calc.DataSize())));
}

// A 1.01 record whose boys' mean at age 2 is 0 loads with ZeroMeansEmpty set. Appended again and
// read back, that flag is off, yet the lookup at age 2 still gives the 10 of age 1, so the missing
// value is written as the empty value and not as 0.
TEST_F(RefsFile, OldDataKeepsItsMissingValuesWhenWrittenAgain) {
    const QString path = write(header("1.01") + record("1.01", "W", 0, rowsFor("1.01", true)));
    auto [s, c] = load(path, "W");
    ASSERT_NE(c, nullptr);
    const QString out = dir.filePath("new.ref");
    c->AppendReference(out);
    TRefsFileContainer again;
    again.SetFileName(out);
    auto* back = dynamic_cast<TSdReferenceContainer*>(again.Find(0, "W"));
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->ZeroMeansEmpty);
    EXPECT_DOUBLE_EQ(double(back->MeanAt(0, 2)), 10.0); // still missing, not a mean of 0
}

// Appending to a 1.02 file throws and leaves the file's bytes unchanged.
TEST_F(RefsFile, AppendRefusesAnOlderFile) {
    const QByteArray old = header("1.02") + record("1.02", "W", 0, rowsFor("1.02", false));
    const QString path = write(old);
    TSdReferenceContainer sd;
    sd.Name = "New";
    try {
        sd.AppendReference(path);
        FAIL();
    } catch (const ERefsFileContainer& e) {
        EXPECT_EQ(e.message(), "Can not append to a references file of version 1.02");
    }
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), old);
}

// Records A, B, C and D get classes 0, 4, 6 and 1 and, as the last argument, kinds 1, 2, 1 and 30.
// The first argument of InfoList picks which text is listed: 0 gives the name and 1 gives the
// second text. The mask selects by kind as a bit number, so 1u << 2 keeps only B, of kind 2. C
// appears in no list, and a plain TCustomReferencesContainer lists one placeholder line.
TEST_F(RefsFile, InfoListNamesRecordsByTextAndKind) {
    const QByteArray v = "1.03";
    const QString path =
        write(header(v) + record(v, "A", 0, rowsFor(v, false), 1) +
              record(v, "B", 4, rowsFor(v, false), 2) + record(v, "C", 6, QByteArray("x"), 1) +
              record(v, "D", 1, QByteArray(), 30));
    set.SetFileName(path);
    auto texts = [](const QList<TRefInfoLine>& l) {
        QStringList t;
        for (const auto& line : l)
            t << QStringLiteral("%1:%2").arg(line.Text).arg(line.ClassId);
        return t;
    };
    EXPECT_EQ(texts(set.InfoList(0, kAllRefKinds)), (QStringList{"A:0", "B:4", "D:1"}));
    EXPECT_EQ(texts(set.InfoList(0, 1u << 2)), (QStringList{"B:4"}));
    EXPECT_EQ(texts(set.InfoList(1, 1u << 1)), (QStringList{"second:0"}));
    EXPECT_TRUE(set.InfoList(3, kAllRefKinds).isEmpty());
    EXPECT_EQ(texts(TCustomReferencesContainer().InfoList(0, kAllRefKinds)),
              QStringList{"Undefined references info list:0"});
}

// Entries are kept per thread and file name, with the name compared without regard to case. A use
// count of 2 shows the cache itself holds no owning pointer. The other thread gets an entry of its
// own. Once both holders are reset the entry expires, so the next call makes a new one.
TEST(RefsFileCache, OneEntryPerThreadAndFileLivesUntilTheLastRelease) {
    std::shared_ptr<TCachedRefsFileContainer> a = GetCachedRefsFile("C:\\TEMP\\Some.ref");
    std::shared_ptr<TCachedRefsFileContainer> b = GetCachedRefsFile("c:\\temp\\SOME.REF");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.use_count(), 2);
    TCachedRefsFileContainer* other = nullptr;
    std::thread([&] {
        std::shared_ptr<TCachedRefsFileContainer> own = GetCachedRefsFile("C:\\TEMP\\Some.ref");
        EXPECT_EQ(own.use_count(), 1);
        other = own.get();
    }).join();
    EXPECT_NE(other, a.get());
    const std::weak_ptr<TCachedRefsFileContainer> watch = a;
    a.reset();
    EXPECT_FALSE(watch.expired());
    b.reset();
    EXPECT_TRUE(watch.expired());
    std::shared_ptr<TCachedRefsFileContainer> fresh = GetCachedRefsFile("C:\\TEMP\\Some.ref");
    EXPECT_EQ(fresh.use_count(), 1);
}

// A reference still held when the program ends (a page kept in a static) gives its file back
// after the cache itself is gone.
TEST(RefsFileCacheDeathTest, AnEntryHeldPastTheCacheEndsCleanlyAtExit) {
    // A fresh process, so that the holder below exists before the cache does.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The static holder is destroyed at exit after the cache, and the child process must still end
    // with code 0; any output is accepted.
    EXPECT_EXIT(
        {
            static std::shared_ptr<TCachedRefsFileContainer> heldByAStatic;
            heldByAStatic = GetCachedRefsFile("C:\\TEMP\\Late.ref");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
