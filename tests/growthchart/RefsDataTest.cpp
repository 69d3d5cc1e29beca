// The references files shipped in the program folder: the records the pages ask for, built
// from the checked-in tables without change.
#include "growthchart/engine/refs/GExLmsRef.h"
#include "growthchart/engine/refs/GExRefsFile.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString kTables = QDir::cleanPath(QV_FIXTURES_DIR "/../../../growthchart/data/tables");

QString shipped(const QString& name) {
    return QString(QV_BIN_DIR) + '/' + name;
}

// The data rows of a checked-in table: age, boys L, M, S, girls L, M, S.
std::vector<std::vector<double>> tableRows(const QString& file) {
    QFile f(kTables + '/' + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
    std::vector<std::vector<double>> rows;
    bool inRows = false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (inRows) {
            std::vector<double> row;
            for (const QString& cell : line.split(','))
                row.push_back(cell.toDouble());
            rows.push_back(row);
        }
        inRows = inRows || line.startsWith("age,");
    }
    return rows;
}

QStringList recordNames(const QString& file) {
    QStringList names;
    for (const TRefRecordInfo& r : ReadRecordList(shipped(file)))
        names << r.Name;
    return names;
}

TEST(ShippedReferences, HoldExactlyTheRecordsThePagesAskFor) {
    EXPECT_EQ(recordNames("GrowthChartSEBvc.ref"), (QStringList{"ZEB-WLG", "ZEB-H", "Zeb-hc"}));
    EXPECT_EQ(recordNames("GrowthChartSESchool_Swe.ref"),
              (QStringList{"ZEB-H4", "Zeb-wlg4", "ZEB-C", "Bmi-3SD", "Bmi-2SD", "Bmi-1SD", "Bmi1SD",
                           "Bmi2SD", "Bmi3SD", "bmi 25", "bmi 30"}));
}

TEST(ShippedReferences, MediansAreTheSourceTablesMAtTheSourceAges) {
    const struct {
        const char* file;
        const char* record;
        const char* table;
    } records[] = {
        {"GrowthChartSEBvc.ref", "zeb-wlg", "weight.csv"},
        {"GrowthChartSEBvc.ref", "Zeb-h", "height.csv"},
        {"GrowthChartSEBvc.ref", "ZEB-HC", "headcirc.csv"},
        {"GrowthChartSESchool_Swe.ref", "ZEB-H4", "height-school.csv"},
        {"GrowthChartSESchool_Swe.ref", "Zeb-wlg4", "weight-school.csv"},
        {"GrowthChartSESchool_Swe.ref", "Bmi-1SD", "bmi-lines.csv"},
        {"GrowthChartSESchool_Swe.ref", "Bmi3SD", "bmi-lines.csv"},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.record);
        std::shared_ptr<TCachedRefsFileContainer> file = GetCachedRefsFile(shipped(r.file));
        auto* c = dynamic_cast<TMedicalReferenceContainer*>(
            file->FindOrCreate(QByteArray(r.record).startsWith("Bmi") ? 0 : 2, r.record));
        ASSERT_NE(c, nullptr);
        const auto rows = tableRows(r.table);
        ASSERT_EQ(c->Count(), int(rows.size()));
        for (int i = 0; i < c->Count(); ++i) {
            EXPECT_DOUBLE_EQ(double(c->RowX(i)), rows[i][0]);
            if (i > 0) {
                EXPECT_GE(c->RowX(i), c->RowX(i - 1)); // ages never go back
            }
            EXPECT_DOUBLE_EQ(double(c->ValueOfSds(0, c->Row(i), 0)), rows[i][2]);
            EXPECT_DOUBLE_EQ(double(c->ValueOfSds(1, c->Row(i), 0)), rows[i][5]);
        }
    }
}

TEST(ShippedReferences, LinesMatchThePublishedSdTables) {
    std::shared_ptr<TCachedRefsFileContainer> bvc = GetCachedRefsFile(shipped("GrowthChartSEBvc.ref"));
    auto* weight = dynamic_cast<TMedicalReferenceContainer*>(bvc->Find(2, "ZEB-WLG"));
    ASSERT_NE(weight, nullptr);
    std::vector<std::uint8_t> row(std::size_t(weight->RowSize()));
    weight->LookupRow(row.data(), 1); // 12 months
    EXPECT_DOUBLE_EQ(std::round(double(weight->ValueOfSds(0, row.data(), -2)) * 10), 77);
    EXPECT_DOUBLE_EQ(std::round(double(weight->ValueOfSds(0, row.data(), 2)) * 10), 120);
    // Height reaches adult age: the nomogram asks at 21 years and gets the last (19-year) row.
    auto* height = dynamic_cast<TMedicalReferenceContainer*>(bvc->Find(2, "ZEB-H"));
    ASSERT_NE(height, nullptr);
    EXPECT_NEAR(double(height->MeanAt(0, 21)), 176.5432, 1e-9);
    EXPECT_NEAR(double(height->MeanAt(1, 21)), 163.1548, 1e-9);
    // Head circumference ends where the open data ends (5 years) instead of being extended.
    auto* hc = bvc->Find(2, "Zeb-hc");
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->RowX(hc->Count() - 1), 5);

    std::shared_ptr<TCachedRefsFileContainer> school = GetCachedRefsFile(shipped("GrowthChartSESchool_Swe.ref"));
    // The BMI records are single lines: SD order 1 draws the line, order 0 the median.
    auto* plus2 = dynamic_cast<TMedicalReferenceContainer*>(school->Find(0, "bmi2sd"));
    ASSERT_NE(plus2, nullptr);
    row.assign(std::size_t(plus2->RowSize()), 0);
    plus2->LookupRow(row.data(), 10);
    EXPECT_DOUBLE_EQ(std::round(double(plus2->ValueOfSds(1, row.data(), 1)) * 10), 226);
    EXPECT_DOUBLE_EQ(std::round(double(plus2->ValueOfSds(0, row.data(), 1)) * 10), 214);
    auto* minus1 = dynamic_cast<TMedicalReferenceContainer*>(school->Find(0, "Bmi-1SD"));
    ASSERT_NE(minus1, nullptr);
    EXPECT_NEAR(double(minus1->MeanAt(1, 10)), 16.6133, 1e-12);
    // No open prepubertal table exists: the record is there and draws nothing.
    auto* prepubertal = school->Find(0, "ZEB-C");
    ASSERT_NE(prepubertal, nullptr);
    EXPECT_EQ(prepubertal->Count(), 0);
}

} // namespace
