// refstool as a clinic uses it: build a references file from its own tables, then read it.
#include "../support/E2e.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the built refstool program as a separate process, with every input and output in a
// temporary directory.
class Refstool : public ::testing::Test {
protected:
    // Returns the program's exit code and, when asked, everything it printed.
    int run(const QStringList& args, QString* output = nullptr) {
        QString text;
        const int rc = qvtest::runCommand(qvtest::programPath("refstool"), args, &text);
        if (output)
            *output = text;
        return rc;
    }
    // Writes `text` to `name` inside the temporary directory and returns its full path.
    QString table(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    QString built() { return dir.filePath("clinic.ref"); }
    void buildClinicFile() {
        // The row at age 2 leaves the girls' columns empty.
        const QString sd = table("sd.csv", "# clinic's own table\n"
                                           "name,Clinic-H\ntype,sd\nkind,3\n"
                                           "description,\"Height, cm\"\n"
                                           "age,boys mean,boys SD,girls mean,girls SD\n"
                                           "0,50,2,49,2\n"
                                           "2,88,3,,\n"
                                           "4,104,4,102,4\n");
        const QString lms = table("lms.csv", "name,Clinic-W\ntype,lms\n"
                                             "age,bL,bM,bS,gL,gM,gS\n"
                                             "1,0.0644,9.6479,0.10925,-0.2024,8.9481,0.12268\n");
        // Calc rows start at minca and go up by stepca to one step past maxca: 24 to 42 gives the
        // 10 rows that `list` reports.
        const QString calc = table("calc.csv", "name,Clinic-P\ntype,calc\n"
                                               "p50m,2X\nsdm,1\np50f,X\nsdf,1\n"
                                               "minca,24\nmaxca,40.1\nstepca,2\n");
        QString out;
        ASSERT_EQ(run({"build", sd, lms, calc, "-o", built()}, &out), 0) << out.toStdString();
    }
    QTemporaryDir dir;
};

TEST_F(Refstool, BuildsAndReadsEveryKindOfRecord) {
    buildClinicFile();
    QString out;
    ASSERT_EQ(run({"list", built()}, &out), 0);
    // Each line holds the name, the type (sd 0, calc 1, lms 2), the kind (3 from the table) and
    // the row count.
    EXPECT_EQ(out, "Clinic-H\t0\t3\t3\nClinic-W\t2\t0\t1\nClinic-P\t1\t0\t10\n");

    ASSERT_EQ(run({"dump", built(), "clinic-h"}, &out), 0);
    EXPECT_EQ(out, "age,boys mean,boys SD,girls mean,girls SD\n0,50,2,49,2\n2,88,3,,\n"
                   "4,104,4,102,4\n");

    ASSERT_EQ(run({"lookup", built(), "Clinic-H", "1"}, &out), 0);
    // For boys, age 1 lies halfway between the rows for 0 and 2, giving mean 69 and SD 2.5. For
    // girls the empty age-2 row is skipped, so ages 0 to 4 give 49 + 53/4 = 62.25 and SD 2.5.
    EXPECT_EQ(out, "69\t2.5\t62.25\t2.5\n"); // girls bridge the gap from 0 to 4
    ASSERT_EQ(run({"lookup", built(), "Clinic-H", "3"}, &out), 0);
    EXPECT_EQ(out, "96\t3.5\t88.75\t3.5\n");

    // "-1,5" is SDS -1.5 with a decimal comma. At age 4 that gives 104 - 1.5 × 4 = 98 for boys and
    // 102 - 6 = 96 for girls.
    ASSERT_EQ(run({"value", built(), "Clinic-H", "4", "-1,5"}, &out), 0);
    EXPECT_EQ(out, "98\t96\n");
    // At age 0 the value 53 gives (53 - 50)/2 = 1.5 for boys and (53 - 49)/2 = 2 for girls.
    ASSERT_EQ(run({"sds", built(), "Clinic-H", "0", "53"}, &out), 0);
    EXPECT_EQ(out, "1.5\t2\n");
    // At SDS 0 an LMS record gives M itself for each sex.
    ASSERT_EQ(run({"value", built(), "Clinic-W", "1", "0"}, &out), 0);
    EXPECT_EQ(out, "9.6479\t8.9481\n");
    // At 26 the formulas give 2X = 52 and X = 26, each with SD 1.
    ASSERT_EQ(run({"lookup", built(), "Clinic-P", "26"}, &out), 0);
    EXPECT_EQ(out, "52\t1\t26\t1\n");
}

TEST_F(Refstool, EmptyValuesAndErrorsAreClear) {
    buildClinicFile();
    const QString empty = table("empty.csv", "name,None\ntype,sd\n");
    const QString emptyFile = dir.filePath("empty.ref");
    ASSERT_EQ(run({"build", empty, "-o", emptyFile}), 0);
    QString out;
    ASSERT_EQ(run({"lookup", emptyFile, "None", "3"}, &out), 0);
    // A record with no rows prints "empty" in each of its four lookup columns.
    EXPECT_EQ(out, "empty\tempty\tempty\tempty\n");

    const QString garbage = table("garbage.ref", "not a references file");
    const QString dup = table("dup.csv", "name,CLINIC-h\ntype,sd\n");
    const QString badRow = table("bad.csv", "name,B\ntype,sd\nage\n1,2,x,4,5\n");
    // "row 2" counts data rows only: its age, 1, comes after 2.
    const QString backwards = table("back.csv", "name,B\ntype,sd\nage\n2,1,1,1,1\n1,1,1,1,1\n");
    const struct {
        QStringList args;
        QString expected;
    } cases[] = {
        {{"list", garbage}, "refstool: Invalid references stream.\n"},
        {{"lookup", built(), "Nothing", "1"}, "refstool: Nothing reference not found!\n"},
        {{"list", dir.filePath("none.ref")},
         "refstool: Can not find " + dir.filePath("none.ref") + " references file\n"},
        {{"value", built(), "Clinic-H", "x", "1"}, "refstool: AGE is not a number: x\n"},
        {{"build", dir.filePath("sd.csv"), dup, "-o", dir.filePath("d.ref")},
         "refstool: " + dup + ": a record named CLINIC-h exists already\n"},
        {{"build", badRow, "-o", dir.filePath("d.ref")},
         "refstool: " + badRow + ":4: not a number: x\n"},
        {{"build", backwards, "-o", dir.filePath("d.ref")},
         "refstool: " + backwards + ": row 2: ages must not decrease\n"},
    };
    for (const auto& c : cases) {
        // Every failure exits with 1 and prints one line beginning "refstool: ".
        EXPECT_EQ(run(c.args, &out), 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(out, c.expected);
    }
    // Failed builds leave neither the output file nor a `.part` file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("d.ref")));
    EXPECT_FALSE(QFile::exists(dir.filePath("d.ref.part")));
    // An unknown command exits with 2, which keeps it apart from the failures above.
    EXPECT_EQ(run({"frobnicate"}), 2);
}

TEST_F(Refstool, AZeroFormulaReadsBackAndOneBeyondADoubleIsRefused) {
    const QString zero = table("zero.csv", "name,Zero-SD\ntype,calc\n"
                                           "p50m,2X\nsdm,0\np50f,X-X\nsdf,1\n"
                                           "minca,0\nmaxca,2\nstepca,1\n");
    const QString file = dir.filePath("zero.ref");
    QString out;
    ASSERT_EQ(run({"build", zero, "-o", file}, &out), 0) << out.toStdString();
    ASSERT_EQ(run({"list", file}, &out), 0) << out.toStdString();
    EXPECT_EQ(out, "Zero-SD\t1\t0\t4\n");
    ASSERT_EQ(run({"dump", file, "Zero-SD"}, &out), 0) << out.toStdString();
    // Ages run from 0 to 3: one step past maxca 2, as in the calc table above.
    EXPECT_EQ(out, "age,boys mean,boys SD,girls mean,girls SD\n0,0,0,0,1\n1,2,0,0,1\n"
                   "2,4,0,0,1\n3,6,0,0,1\n");

    // Each term fits a double, their sum does not.
    const QByteArray huge =
        "100000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000000000000000000000000000000000";
    const QString tooLarge = table("huge.csv", "name,Huge\ntype,calc\np50m," + huge + "+" + huge +
                                                   "\nsdm,1\np50f,1\nsdf,1\n"
                                                   "minca,0\nmaxca,2\nstepca,1\n");
    const QString refused = dir.filePath("huge.ref");
    EXPECT_EQ(run({"build", tooLarge, "-o", refused}, &out), 1);
    EXPECT_EQ(out, "refstool: " + tooLarge + ": p50m: the formula's value is too large to store\n");
    // A refused build creates no output file.
    EXPECT_FALSE(QFile::exists(refused));
}

} // namespace
