// The host's INI file: conversion of each kind with its defaults, the locale's separators, the
// reading order and its failure rule, visit sections, and hostile files.
#include "growthchart/app/YIniInput.h"
#include "growthchart/app/YDataJson.h"
#include "growthchart/engine/chart/GExMan.h"
#include "platform/Locale.h"

#include <QDir>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::ComPtr;
using qv::IniFile;
using qv::Variant;
using ymra::IniKey;
using ymra::IniValueKind;

namespace {

// Fixed "today" that the reader substitutes for empty or unparseable dates, as the date cases
// below expect, so those expectations never depend on when the tests run.
const QDate today(2026, 12, 13);

// Dates come back as Variants holding a date-time at midnight, so expected dates are built the
// same way for the equality checks to hold.
Variant dateValue(int y, int m, int d) {
    return Variant::fromDateTime(QDateTime(QDate(y, m, d), QTime(0, 0)));
}

// The chart data with the fields the chart pages define, reached as the chart host does.
class DataTarget : public ymra::IIniDataTarget {
public:
    // The kind given to each user field decides how a present value converts, e.g. GAWeeks as
    // integer shows "38" and visit Menarche as boolean gives true; the tests read FatherHeight and
    // the patient's Menarche back as the exact text the file held.
    DataTarget() {
        using F = TGExFieldDef;
        for (const char* name : {"GAWeeks", "GADays"})
            data->PatientUserFields()->Add(name, F::gftInteger);
        for (const char* name :
             {"FatherWeight", "MotherWeight", "FatherHC", "MotherHC", "BL", "BW", "BHCirc"})
            data->PatientUserFields()->Add(name, F::gftFloat);
        for (const char* name : {"CorrectedAgeCurve", "ShowAllPubInfo"})
            data->PatientUserFields()->Add(name, F::gftBoolean);
        for (const char* name : {"Height", "Weight", "HeadCirc"})
            data->VisitUserFields()->Add(name, F::gftFloat);
        for (const char* name : {"PH", "BG", "TestisL", "TestisR"})
            data->VisitUserFields()->Add(name, F::gftInteger);
        data->VisitUserFields()->Add("Menarche", F::gftBoolean);
    }
    // The reader is expected to call this before filling anything: the missing-file test sees an
    // old FirstName emptied and an added visit removed.
    qv::Status ClearData() override {
        data->Clear();
        return qv::Status::ok();
    }
    // Each call wraps the same TGExData in a fresh wrapper, so everything written through it lands
    // in data, where the helpers below read it back.
    qv::Status PatientData(ComPtr<ITXPatientData>& patient) override {
        patient = ComPtr<ITXPatientData>(new TXPatientData(data));
        return qv::Status::ok();
    }
    qv::Status VisitDataList(ComPtr<ITXVisitDataList>& visits) override {
        visits = ComPtr<ITXVisitDataList>(new TXVisitDataList(data));
        return qv::Status::ok();
    }
    // Counts announcements: a successful read gives one, and a read stopped by a missing field
    // gives none.
    qv::Status DataChanged() override {
        ++changes;
        return qv::Status::ok();
    }

    // Declared before data so it is constructed first, since data is created with its address.
    TGExManager manager;
    TGExData* data = new TGExData(&manager);
    int changes = 0;

    // Text form of a patient field, so every kind compares as a string, e.g. "0" for an empty
    // integer.
    QString patient(const char* field) const { return data->Patient().Field(field)->AsString(); }
    // Raw Variant of a visit field, so a key absent from the file (null) can be told apart from
    // one present but empty (its kind's default).
    Variant visit(int i, const char* field) const {
        return data->Visits().Item(i)->Field(field)->Value();
    }
};

struct IniInputTest : ::testing::Test {
    // Swedish locale gives the decimal comma that values such as "180,5" rely on; TearDown
    // restores the system locale so later tests see no change.
    void SetUp() override { qv::Locale::setCurrent(qv::Locale::swedish()); }
    void TearDown() override { qv::Locale::resetToSystem(); }
    DataTarget target;
    // Parses the bytes as if they were a file on disk and reads them into target with the fixed
    // today.
    void read(const QByteArray& bytes) {
        ymra::readIniData(IniFile::fromBytes(bytes), target, today);
    }
};

} // namespace

TEST_F(IniInputTest, ValuesByKindWithTheirDefaults) {
    // Every key is named K and differs only in kind; isMale's third argument is the value used for
    // empty or unparseable input, so "nej" gives true while "0" gives false.
    const IniKey text{"K", IniValueKind::Text}, integer{"K", IniValueKind::Integer};
    const IniKey boolean{"K", IniValueKind::Boolean}, isMale{"K", IniValueKind::Boolean, true};
    const IniKey number{"K", IniValueKind::Float}, date{"K", IniValueKind::Date};
    const struct {
        const IniKey* key;
        const char* value;
        Variant expected;
    } cases[] = {
        {&text, "  Anna Ö  ", Variant("Anna Ö")},
        {&text, "", Variant("")},
        {&integer, "38", Variant(38)},
        {&integer, "-3", Variant(-3)},
        {&integer, "0x1F", Variant(31)},
        {&integer, "0XfF", Variant(255)},
        {&integer, "", Variant(0)},
        {&integer, "12,5", Variant(0)},
        {&integer, "99999999999", Variant(0)},
        {&boolean, "0", Variant(false)},
        {&boolean, "7", Variant(true)},
        {&boolean, "", Variant(false)},
        {&isMale, "", Variant(true)},
        {&isMale, "nej", Variant(true)},
        {&isMale, "0", Variant(false)},
        {&number, "180,5", Variant(180.5)},
        {&number, "180.5", Variant(180.5)},
        {&number, "", Variant(0.0)},
        {&number, "NaN", Variant(0.0)},
        {&number, "1e400", Variant(0.0)},
        {&number, "1e308", Variant(1e308)},
        {&number, "-4,25", Variant(-4.25)},
        {&date, "2001-03-04", dateValue(2001, 3, 4)},
        {&date, "", dateValue(2026, 12, 13)},
        {&date, "2001-02-30", dateValue(2026, 12, 13)},
        {&date, "igår", dateValue(2026, 12, 13)},
    };
    // Each case becomes a one-key file in section S; the cases show hex with either 0x or 0X, and
    // 0 for decimals, overflow, NaN and 1e400, while 1e308 still fits.
    for (const auto& c : cases) {
        const IniFile ini = IniFile::fromBytes(QByteArray("[S]\nK=") + c.value + "\n");
        EXPECT_EQ(ymra::readIniValue(ini, "S", *c.key, today), c.expected) << c.value;
    }
}

// With a dot as separator "1,5" no longer parses and falls back to 0.0, and the date follows
// M/d/yyyy, so 3/4/2001 is March 4.
TEST_F(IniInputTest, FollowsTheLocalesSeparatorAndDateFormat) {
    qv::Locale::setCurrent(qv::Locale('.', "M/d/yyyy"));
    const IniFile ini = IniFile::fromBytes("[S]\nF=1,5\nG=2.25\nD=3/4/2001\n");
    EXPECT_EQ(ymra::readIniValue(ini, "S", {"F", IniValueKind::Float}, today), Variant(0.0));
    EXPECT_EQ(ymra::readIniValue(ini, "S", {"G", IniValueKind::Float}, today), Variant(2.25));
    EXPECT_EQ(ymra::readIniValue(ini, "S", {"D", IniValueKind::Date}, today),
              dateValue(2001, 3, 4));
}

TEST_F(IniInputTest, ReadsPatientAndVisitsAndAnnouncesOnce) {
    // The visit list is spelled [visitdata] here and still found; V3 names a section that does not
    // exist and V4 names Visit1 again.
    read("[PatientData]\nId=X1\nSurName=Exempel\nFirstName=Barn\nSex=Flicka\nIsMale=0\n"
         "BirthDate=2001-03-04\nGAWeeks=38\nGADays=2\nMotherHeight=165,0\nFatherHeight=180,5\n"
         "Menarche=2013-05-01\n"
         "[visitdata]\nV1=Visit1\nV2=Visit2\nV3=Missing\nV4=Visit1\n"
         "[Visit1]\nDateVisit=2001-03-04\nHeight=50,0\nWeight=3,45\nHeadCirc=35,0\nMenarche=1\n"
         "[Visit2]\nDateVisit=2001-09-10\nHeight=68,0\nWeight=7,9\nPH=0x2\n");
    // One announcement for the whole read, not one per section or visit.
    EXPECT_EQ(target.changes, 1);
    EXPECT_EQ(target.patient("ID"), "X1");
    EXPECT_EQ(target.patient("Sex"), "Flicka");
    EXPECT_FALSE(target.data->Patient().IsMale());
    EXPECT_EQ(target.data->Patient().BirthDate(), QDate(2001, 3, 4));
    EXPECT_EQ(target.patient("GAWeeks"), "38");
    EXPECT_EQ(target.patient("FatherHeight"), "180,5");
    EXPECT_EQ(target.patient("Menarche"), "2013-05-01"); // a date into the text field
    // Keys not in the file stay as the clearing left them.
    EXPECT_TRUE(target.data->Patient().Field("CorrectedAgeCurve")->IsNull());
    // One visit per entry of the visit list, in list order: the missing section and the repeated
    // Visit1 each still count.
    ASSERT_EQ(target.data->Visits().Count(), 4);
    EXPECT_EQ(target.visit(0, "Weight"), Variant(3.45));
    EXPECT_EQ(target.visit(0, "Menarche"), Variant(true));
    EXPECT_EQ(target.visit(1, "PH"), Variant(2));
    // Visit2 has no Menarche key, so the field stays null rather than getting the boolean default
    // false.
    EXPECT_TRUE(target.visit(1, "Menarche").isNull());
    // A visit section that does not exist still gives a visit, without a date.
    EXPECT_TRUE(target.visit(2, "DateVisit").isNull());
    EXPECT_EQ(target.visit(3, "Weight"), Variant(3.45));
    EXPECT_EQ(target.data->Visits().Item(3)->DateVisit(), QDate(2001, 3, 4));
}

// A key present with no value gets its kind's default rather than null: empty text, IsMale true,
// dates today, numbers 0.
TEST_F(IniInputTest, PresentButEmptyKeysGiveTheirDefaults) {
    read("[PatientData]\nFirstName=\nIsMale=\nBirthDate=\nGAWeeks=\nBW=\n"
         "[VisitData]\nA=V\n[V]\nDateVisit=\nWeight=\nMenarche=\n");
    EXPECT_EQ(target.patient("FirstName"), "");
    EXPECT_TRUE(target.data->Patient().IsMale());
    EXPECT_EQ(target.data->Patient().BirthDate(), today);
    EXPECT_EQ(target.patient("GAWeeks"), "0");
    EXPECT_EQ(target.patient("BW"), "0");
    EXPECT_EQ(target.data->Visits().Item(0)->DateVisit(), today);
    EXPECT_EQ(target.visit(0, "Weight"), Variant(0.0));
    EXPECT_EQ(target.visit(0, "Menarche"), Variant(false));
}

TEST_F(IniInputTest, AFieldTheChartLacksStopsTheReading) {
    // Removing GADays from the chart's patient fields makes the reader throw an AutomationError
    // when it reaches that key.
    target.data->PatientUserFields()->Delete(target.data->PatientUserFields()->IndexOf("GADays"));
    target.data->Patient().Field("FirstName")->setAsString("Gammal");
    try {
        read("[PatientData]\nFirstName=Ny\nGAWeeks=30\nGADays=3\nBW=1,2\n[VisitData]\nV=S\n");
        ADD_FAILURE() << "no failure";
    } catch (const qv::AutomationError& e) {
        EXPECT_STREQ(e.what(), "Field GADays does not exist.");
    }
    // Values stored before the failure stay in place, BW after it is never written, and neither
    // visits nor the change announcement happen.
    EXPECT_EQ(target.patient("FirstName"), "Ny");
    EXPECT_EQ(target.patient("GAWeeks"), "30");
    EXPECT_EQ(target.patient("BW"), "");
    EXPECT_EQ(target.data->Visits().Count(), 0);
    EXPECT_EQ(target.changes, 0);
}

TEST_F(IniInputTest, MissingFileReadsAsEmpty) {
    target.data->Patient().Field("FirstName")->setAsString("Gammal");
    target.data->AddVisit();
    // An empty temporary directory guarantees that saknas.ini does not exist.
    QTemporaryDir dir;
    // A file that cannot be found reads like an empty one: the data is still cleared and one
    // change is announced.
    ymra::readIniData(IniFile(dir.filePath("saknas.ini")), target, today);
    EXPECT_EQ(target.patient("FirstName"), "");
    EXPECT_EQ(target.data->Visits().Count(), 0);
    EXPECT_EQ(target.changes, 1);
}

TEST_F(IniInputTest, HostileFilesGiveDataOrDefaultsNeverACrash) {
    // Thousands of visits, absurd values and visits before birth.
    QByteArray many = "[PatientData]\nBirthDate=2001-03-04\nBW=-1e308\nGAWeeks=0x7FFFFFFF\n"
                      "[VisitData]\n";
    // The 5000 visit entries cycle through sections S0, S1 and S2 by i % 3, so visit 0 uses S0 and
    // visit 2 uses S2.
    for (int i = 0; i < 5000; ++i)
        many += "V" + QByteArray::number(i) + "=S" + QByteArray::number(i % 3) + "\n";
    many += "[S0]\nDateVisit=1850-01-01\nWeight=1e308\n[S1]\nHeight=-5\nPH=-0x80000000\n"
            "[S2]\nHeadCirc=inf\nTestisL=0x\n";
    read(many);
    ASSERT_EQ(target.data->Visits().Count(), 5000);
    // 0x7FFFFFFF is the largest 32-bit int and is kept; a visit dated before birth is kept as
    // well.
    EXPECT_EQ(target.patient("GAWeeks"), QString::number(0x7FFFFFFF));
    EXPECT_EQ(target.visit(0, "Weight"), Variant(1e308));
    EXPECT_EQ(target.data->Visits().Item(0)->DateVisit(), QDate(1850, 1, 1));
    // "inf" falls back to 0.0 like NaN, and "0x" without digits reads as 0.
    EXPECT_EQ(target.visit(2, "HeadCirc"), Variant(0.0));
    EXPECT_EQ(target.visit(2, "TestisL"), Variant(0));

    // More visits than any record holds: the first ones are shown, with a message.
    QByteArray huge = "[VisitData]\n";
    // The loop writes maxIniVisits + 1 entries, one past the limit.
    for (int i = 0; i <= ymra::maxIniVisits; ++i)
        huge += "V" + QByteArray::number(i) + "=S\n";
    try {
        read(huge + "[S]\nWeight=3,5\n");
        ADD_FAILURE() << "no message";
    } catch (const qv::AutomationError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "INI-filen har fler än 10000 besök. Endast de 10000 första visas.");
    }
    // Only the first maxIniVisits visits are stored, and the changes count rising from 1 to 2
    // shows this read still announced once before the message was thrown.
    EXPECT_EQ(target.data->Visits().Count(), ymra::maxIniVisits);
    EXPECT_EQ(target.changes, 2);

    // Random bytes, with and without section headers among them.
    QRandomGenerator random(17);
    for (int round = 0; round < 20; ++round) {
        QByteArray junk(4096, '\0');
        for (char& c : junk)
            c = char(random.bounded(256));
        // Odd rounds put a valid header first, so the junk is read as the FirstName value.
        if (round % 2)
            junk.prepend("[PatientData]\nFirstName=");
        EXPECT_NO_THROW(read(junk)) << round;
    }
}

TEST_F(IniInputTest, TheSamplePatientsReadCompletely) {
    // The sample files sit outside the fixtures folder, reached relative to it.
    const QString folder =
        QDir::cleanPath(QStringLiteral(QV_FIXTURES_DIR "/../../../samples/growthchart")) + "/";
    const struct {
        const char* file;
        int visits;
        bool male;
    } samples[] = {{"girl-term.ini", 17, false},
                   {"boy-preterm.ini", 9, true},
                   {"schoolboy.ini", 12, true},
                   {"schoolgirl.ini", 10, false}};
    for (const auto& s : samples) {
        const IniFile ini(folder + s.file);
        ASSERT_TRUE(ini.isLoaded()) << s.file;
        // A fresh target per file keeps the changes count and visits from accumulating across
        // samples.
        DataTarget sample;
        ymra::readIniData(ini, sample, today);
        EXPECT_EQ(sample.changes, 1);
        EXPECT_EQ(sample.data->Patient().IsMale(), s.male) << s.file;
        const QDate birth = sample.data->Patient().BirthDate();
        ASSERT_EQ(sample.data->Visits().Count(), s.visits) << s.file;
        for (int i = 0; i < s.visits; ++i) {
            const TGExVisitData* visit = sample.data->Visits().Item(i);
            // Each visit must fall on or after the birth date and carry a height above 40.
            EXPECT_GE(visit->DateVisit(), birth) << s.file << " visit " << i;
            EXPECT_GT(visit->Field("Height")->AsFloat(), 40) << s.file << " visit " << i;
        }
    }
}

TEST_F(IniInputTest, DataAsJsonCarriesValuesAndDisplayTexts) {
    // Weight gets a display format, so its JSON text comes out rounded with the locale's comma:
    // 3,456 shows as "3,46" while the value keeps 3.456.
    target.data->VisitUserFields()
        ->Item(target.data->VisitUserFields()->IndexOf("Weight"))
        ->setDisplayFormat("0.00");
    read("[PatientData]\nFirstName=Alva\nBirthDate=2019-05-14\nIsMale=0\n"
         "[VisitData]\nA=V\nB=W\n[V]\nDateVisit=2019-05-21\nWeight=3,456\nPH=2\n[W]\n");
    const QJsonObject json = ymra::dataToJson(*target.data);
    const QJsonObject patient = json["patient"].toObject();
    EXPECT_EQ(patient["FirstName"].toObject()["value"].toString(), "Alva");
    EXPECT_EQ(patient["BirthDate"].toObject()["value"].toString(), "2019-05-14");
    EXPECT_EQ(patient["IsMale"].toObject()["value"], QJsonValue(false));
    // GAWeeks is not in the file, so its JSON value is null.
    EXPECT_TRUE(patient["GAWeeks"].toObject()["value"].isNull());
    const QJsonArray visits = json["visits"].toArray();
    ASSERT_EQ(visits.size(), 2);
    const QJsonObject weight = visits[0].toObject()["Weight"].toObject();
    EXPECT_DOUBLE_EQ(weight["value"].toDouble(), 3.456);
    EXPECT_EQ(weight["text"].toString(), "3,46");
    EXPECT_EQ(visits[0].toObject()["PH"].toObject()["value"], QJsonValue(2));
    // Visit W's section is empty, so its date value is null.
    EXPECT_TRUE(visits[1].toObject()["DateVisit"].toObject()["value"].isNull());
    EXPECT_EQ(visits[1].toObject()["CA"].toObject()["text"].toString(), "");
}
