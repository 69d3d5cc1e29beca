// The ymra-export program: its exit status and message reach the caller, and its INI file stays.
#include "support/E2e.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

TEST(YmraExportTool, ExitStatusAndMessagesReachTheCaller) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("patient.ini");
    const QByteArray bytes = "[PatientData]\nFirstName=Alva\n";
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString tool = qvtest::programPath("ymra-export");
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{}, 1, "ymra-export: usage: ymra-export INI CHART OUT"},
        {{dir.filePath("none.ini"), "0", dir.filePath("a.png")}, 2, "ymra-export: cannot read "},
        {{ini, "13", dir.filePath("a.png")}, 2, "ymra-export: chart 13: List index out of bounds"},
    };
    for (const auto& c : cases) {
        QString output;
        EXPECT_EQ(qvtest::runCommand(tool, c.args, &output, 30000), c.status)
            << c.args.join(' ').toStdString() << "\n"
            << output.toStdString();
        EXPECT_TRUE(output.contains(c.message)) << output.toStdString();
    }
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

// A program folder without the references file: the chart cannot be made, and the tool says why
// instead of aborting.
TEST(YmraExportTool, AMissingReferencesFileIsReported) {
    QTemporaryDir dir;
    const QString tool = dir.filePath("ymra-export");
    ASSERT_TRUE(QFile::copy(qvtest::programPath("ymra-export"), tool));
    const QString ini = dir.filePath("patient.ini");
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[PatientData]\nFirstName=Alva\n");
    }
    QString output;
    EXPECT_EQ(qvtest::runCommand(tool, {ini, "0", dir.filePath("a.png")}, &output, 30000), 2)
        << output.toStdString();
    EXPECT_TRUE(output.contains("ymra-export: chart 0: Can not find ")) << output.toStdString();
    EXPECT_TRUE(output.contains("GrowthChartSEBvc.ref references file")) << output.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("a.png")));
}

// The premature sample through the tool: the page as PDF and JPEG, and its data with the ages
// the page computed and the corrected-age visits it added.
TEST(YmraExportTool, PrematureSampleWithItsCorrectedAges) {
    QTemporaryDir dir;
    const QString ini =
        QStringLiteral(QV_FIXTURES_DIR "/../../../samples/growthchart/boy-preterm.ini");
    const QString tool = qvtest::programPath("ymra-export");
    QString output;
    ASSERT_EQ(qvtest::runCommand(
                  tool, {ini, "0", dir.filePath("page.pdf"), "--data", dir.filePath("data.json")},
                  &output, 30000),
              0)
        << output.toStdString();
    ASSERT_EQ(qvtest::runCommand(tool, {ini, "0", dir.filePath("page.jpg"), "--width", "420"},
                                 &output, 30000),
              0)
        << output.toStdString();
    const auto head = [&](const char* name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    };
    EXPECT_EQ(head("page.pdf"), "%PDF");
    EXPECT_EQ(head("page.jpg").left(2), QByteArray("\xFF\xD8"));

    QFile json(dir.filePath("data.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonArray visits = QJsonDocument::fromJson(json.readAll())["visits"].toArray();
    // Nine visits, all before two years, each with its corrected-age visit after them.
    ASSERT_EQ(visits.size(), 18);
    const QJsonObject first = visits[0].toObject();
    // Born 2024-02-20 at 32+3, seen 2024-03-05: 14 days old, 53 days before term.
    EXPECT_NEAR(first["CA"]["value"].toDouble(), 14 / 365.25, 1e-12);
    EXPECT_NEAR(first["BA"]["value"].toDouble(), (14 - 53) / 365.25, 1e-12);
    const int link = first["CorrectedAgeVisit"]["value"].toInt();
    ASSERT_EQ(link, 9);
    const QJsonObject corrected = visits[link].toObject();
    EXPECT_TRUE(corrected["IsCorrectedAgeVisit"]["value"].toBool());
    EXPECT_NEAR(corrected["CA"]["value"].toDouble(), (14 - 53) / 365.25, 1e-12);
    EXPECT_EQ(corrected["HeightGA"]["text"].toString(), "43,5");
    EXPECT_EQ(corrected["WeightGA"]["value"].toDouble(), 1.82);
    EXPECT_EQ(corrected["HeadCircGA"]["value"].toDouble(), 30.5);
    EXPECT_TRUE(corrected["Height"]["value"].isNull());

    // The corrected-age point keeps its visit's date; before term it lies outside the reference.
    json.seek(0);
    const QJsonArray readouts = QJsonDocument::fromJson(json.readAll())["readouts"].toArray();
    QJsonObject atCorrectedAge;
    for (const QJsonValue& r : readouts)
        if (r["field"].toString() == "HeightGA" && r["visit"].toInt() == link)
            atCorrectedAge = r.toObject();
    EXPECT_EQ(atCorrectedAge["date"].toString(), "2024-03-05");
    EXPECT_EQ(atCorrectedAge["sdsState"].toString(), "outside age range");
    EXPECT_TRUE(atCorrectedAge["sds"].isNull());
}

// The readouts in the data file: a weight typed as 79 for 7.9 and a height 1.5 cm below the
// previous one are flagged, scored against the page's references, with velocities between
// visits.
TEST(YmraExportTool, DataGivesSdScoresVelocitiesAndFlags) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("patient.ini");
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[PatientData]\nIsMale=0\nBirthDate=2025-11-01\nGAWeeks=40\n"
                   "[VisitData]\nV1=A\nV2=B\nV3=C\n"
                   "[A]\nDateVisit=2026-01-01\nWeight=4.5\nHeight=55\n"
                   "[B]\nDateVisit=2026-05-01\nWeight=79\nHeight=62\n"
                   "[C]\nDateVisit=2026-06-01\nWeight=7.2\nHeight=60.5\n");
    }
    QString output;
    ASSERT_EQ(qvtest::runCommand(qvtest::programPath("ymra-export"),
                                 {ini, "0", dir.filePath("page.png"), "--width", "50", "--data",
                                  dir.filePath("data.json")},
                                 &output, 30000),
              0)
        << output.toStdString();
    QFile json(dir.filePath("data.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonArray readouts = QJsonDocument::fromJson(json.readAll())["readouts"].toArray();
    const auto find = [&](const char* field, int visit) {
        for (const QJsonValue& r : readouts)
            if (r["field"].toString() == field && r["visit"].toInt() == visit)
                return r.toObject();
        ADD_FAILURE() << field << " of visit " << visit << " missing";
        return QJsonObject();
    };
    const QJsonObject typo = find("Weight", 1);
    EXPECT_GT(typo["sds"].toDouble(), 5);
    EXPECT_EQ(typo["record"].toString(), "ZEB-WLG");
    EXPECT_EQ(typo["source"].toString(), "WHO 2006");
    EXPECT_EQ(typo["flags"].toArray(), QJsonArray{"sds beyond 5"});
    EXPECT_EQ(typo["date"].toString(), "2026-05-01");

    const QJsonObject first = find("Weight", 0);
    EXPECT_EQ(first["flags"].toArray(), QJsonArray{});
    EXPECT_NEAR(first["sds"].toDouble(), -1.0, 0.1);
    EXPECT_TRUE(first["velocity"].isNull());

    // 7 cm in 120 days.
    const QJsonObject grown = find("Height", 1);
    EXPECT_NEAR(grown["velocity"].toDouble(), 7.0 / 120 * 365.25, 1e-9);
    EXPECT_EQ(grown["velocityUnit"].toString(), "cm/year");
    EXPECT_EQ(grown["flags"].toArray(), QJsonArray{});
    EXPECT_EQ(find("Height", 2)["flags"].toArray(), QJsonArray{"height decrease"});
}

// The school samples on the chart "Längd och vikt 5-18 år"; the data names the texts the page
// computed, among them the birth SD scores.
TEST(YmraExportTool, SchoolSamplesOnTheHeightAndWeightChart) {
    QTemporaryDir dir;
    const QString tool = qvtest::programPath("ymra-export");
    for (const char* sample : {"schoolboy", "schoolgirl"}) {
        SCOPED_TRACE(sample);
        const QString ini = QStringLiteral(QV_FIXTURES_DIR "/../../../samples/growthchart/") +
                            sample + ".ini";
        QString output;
        ASSERT_EQ(qvtest::runCommand(tool,
                                     {ini, "10", dir.filePath("page.png"), "--width", "420",
                                      "--data", dir.filePath("data.json")},
                                     &output, 30000),
                  0)
            << output.toStdString();
        QImage page(dir.filePath("page.png"));
        ASSERT_EQ(page.width(), 420);
        QFile json(dir.filePath("data.json"));
        ASSERT_TRUE(json.open(QIODevice::ReadOnly));
        const QJsonObject texts = QJsonDocument::fromJson(json.readAll())["texts"].toObject();
        EXPECT_TRUE(texts.contains("BlsdValue"));
        EXPECT_TRUE(texts.contains("BwsdValue"));
        EXPECT_TRUE(texts["TextCitation"].toString().contains("WHO 2007"));
    }
}

// A premature girl's birth size as the host writes it: its SD scores in the data.
TEST(YmraExportTool, BirthSdScoresOfASchoolChild) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("girl.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[PatientData]\nId=20100127-XX05\nIsMale=0\nBirthDate=2010-01-27\nGAWeeks=34\n"
               "GADays=0\nBL=45\nBW=2,1\n[VisitData]\n");
    file.close();
    QString output;
    ASSERT_EQ(qvtest::runCommand(qvtest::programPath("ymra-export"),
                                 {ini, "10", dir.filePath("page.png"), "--width", "210", "--data",
                                  dir.filePath("data.json")},
                                 &output, 30000),
              0)
        << output.toStdString();
    QFile json(dir.filePath("data.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonObject texts = QJsonDocument::fromJson(json.readAll())["texts"].toObject();
    // One decimal with the Swedish separator.
    const QRegularExpression oneDecimal("^-?\\d+,\\d$");
    EXPECT_TRUE(oneDecimal.match(texts["BlsdValue"].toString()).hasMatch())
        << texts["BlsdValue"].toString().toStdString();
    EXPECT_TRUE(oneDecimal.match(texts["BwsdValue"].toString()).hasMatch())
        << texts["BwsdValue"].toString().toStdString();
    EXPECT_EQ(texts["GraviValues"].toString(), "34 veckor");
}

namespace {

// Mean absolute grey difference of two equally large images, 0 (same) to 255.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}

} // namespace

// Chart 2 is one A3 landscape PDF page with the 0-2 years page on the left half and the 2-7
// years page on the right half, each as it looks exported alone.
TEST(YmraExportTool, TheTwoPageSheetIsA3LandscapeWithBothPages) {
    QTemporaryDir dir;
    const QString ini =
        QStringLiteral(QV_FIXTURES_DIR "/../../../samples/growthchart/girl-term.ini");
    const QString tool = qvtest::programPath("ymra-export");
    QImage rendered[3];
    for (int chart = 0; chart < 3; ++chart) {
        const QString pdf = dir.filePath(QString("chart%1.pdf").arg(chart));
        QString output;
        ASSERT_EQ(qvtest::runCommand(tool, {ini, QString::number(chart), pdf}, &output, 30000), 0)
            << output.toStdString();
        // At 25.4 dots per inch a millimetre is one pixel (the rasteriser may round up by one).
        const QString base = dir.filePath(QString("chart%1").arg(chart));
        ASSERT_EQ(qvtest::runCommand("pdftoppm", {"-r", "25.4", "-png", "-singlefile", pdf, base},
                                     &output, 30000),
                  0)
            << output.toStdString();
        rendered[chart] = QImage(base + ".png");
        ASSERT_FALSE(rendered[chart].isNull());
    }
    const QImage& sheet = rendered[2];
    EXPECT_NEAR(sheet.width(), 420, 1);
    EXPECT_NEAR(sheet.height(), 297, 1);
    const QImage left = sheet.copy(0, 0, 210, 297);
    const QImage right = sheet.copy(210, 0, 210, 297);
    const QImage page1 = rendered[0].copy(0, 0, 210, 297);
    const QImage page2 = rendered[1].copy(0, 0, 210, 297);
    EXPECT_LT(meanDifference(left, page1), 4);
    EXPECT_LT(meanDifference(right, page2), 4);
    // The two pages differ enough that a swapped or doubled page would show.
    EXPECT_GT(meanDifference(page1, page2), 20);
}
