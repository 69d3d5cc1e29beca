// The program's main window over a catalogue of test charts: chart selection by number with its
// failure messages, the INI file read into the chart, switching charts keeping the data, zoom
// actions, and the INI file deleted when the window goes.
#include "TestChartForms.h"
#include "growthchart/app/GraphCatalogue.h"
#include "growthchart/app/GraphX.h"
#include "growthchart/app/fMain.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Catalogue entries are registered in the order of SetUp, and those positions are the chart
// numbers given on the command line. messages collects the text of every message box the form
// shows.
struct MainWindowTest : ::testing::Test {
    TGraphOrganisationsFile catalogue;
    QTemporaryDir dir;
    QStringList messages;
    // Every message box is answered with Ok and its text recorded. The expected caption includes
    // the trailing space.
    qv::ScopedMessageResponder answer{[this](const qv::MessageRequest& request) {
        EXPECT_EQ(request.caption, "Tillväxt Kesmo ");
        messages << request.text;
        return qv::MessageButton::Ok;
    }};

    void SetUp() override {
        qv::Locale::setCurrent(qv::Locale::swedish());
        catalogue.RegisterGraph(&TTestChartForm::staticMetaObject, "Swedish", "BVC", "0-2 år");
        catalogue.RegisterGraph(&TTestLandscapeForm::staticMetaObject, "Swedish", "BVC", "2-7 år");
        // Registered by name only, with no form class. It makes up the "Skolhälsovård" group, so
        // chart 13 lists "Nomogram" while leaving nothing selected.
        catalogue.RegisterGraphName("TFormNotBuilt", "Swedish", "Skolhälsovård", "Nomogram");
    }
    void TearDown() override { qv::Locale::resetToSystem(); }

    // Every call writes to the same path and replaces the earlier content. The QFile closes when
    // it goes out of scope at return, so the text is on disk before the path is used.
    QString writeIni(const QByteArray& text) {
        const QString path = dir.filePath("patient.ini");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
};

// Weights use a decimal comma, e.g. "4,2". Keys A and B under VisitData name the sections V1 and
// V2 that hold the visits.
const QByteArray patient = "[PatientData]\nFirstName=Alva\nIsMale=0\nBirthDate=2019-05-14\n"
                           "[VisitData]\nA=V1\nB=V2\n[V1]\nDateVisit=2019-06-14\nWeight=4,2\n"
                           "[V2]\nDateVisit=2019-08-14\nWeight=5,9\n";

QStringList items(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// The inner block bounds the form's lifetime. The INI file must still exist inside it and be gone
// once the form is destroyed.
TEST_F(MainWindowTest, FillsTheChartSwitchesKeepingTheDataZoomsAndDeletesTheIni) {
    const QString ini = writeIni(patient);
    {
        TForm1 form(TYmraCommandLine{{ini, "0"}}, &catalogue);
        EXPECT_EQ(form.windowTitle(), "Tillväxt Zyl");
        // Start returns false here even though nothing fails. These tests judge success by the
        // messages and the form's state, not by this value.
        EXPECT_FALSE(form.Start());
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_EQ(items(form.ComboBox1()), (QStringList{"0-2 år", "2-7 år"}));
        EXPECT_EQ(form.ComboBox1()->currentIndex(), 0);
        TGraphX* host = form.XBvcGraph1()->Host();
        ASSERT_TRUE(qobject_cast<TTestChartForm*>(host->CurrentGraph()));
        ASSERT_EQ(host->Data()->Visits().Count(), 2);
        // The second visit's "5,9" is read as 5.9, so the decimal comma is honoured.
        EXPECT_EQ(host->Data()->Visits().Item(1)->Field("Weight")->AsFloat(), 5.9);

        form.ComboBox1()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, because Qt emits that only for a user's choice.
        // The signal is emitted by hand to act like one.
        emit form.ComboBox1()->activated(1);
        EXPECT_TRUE(qobject_cast<TTestLandscapeForm*>(host->CurrentGraph()));
        EXPECT_EQ(host->Data()->Patient().Field("FirstName")->AsString(), "Alva");
        EXPECT_EQ(host->Data()->Visits().Count(), 2);

        int zoom = -1;
        // ZHAct gives zoom state 1 and ZWAct gives 0. Each is checked through GraphX right after
        // it is triggered.
        form.ZHAct()->trigger();
        ASSERT_TRUE(form.GraphX().get_ZoomState(zoom));
        EXPECT_EQ(zoom, 1);
        form.ZWAct()->trigger();
        ASSERT_TRUE(form.GraphX().get_ZoomState(zoom));
        EXPECT_EQ(zoom, 0);
        EXPECT_EQ(form.ZHAct()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        EXPECT_EQ(form.ZWAct()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
        EXPECT_EQ(form.XGPrint()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));
        EXPECT_TRUE(QFile::exists(ini));
    }
    EXPECT_FALSE(QFile::exists(ini));
}

// A visit dated before the birth date is named in the check line; without one the line is hidden.
TEST_F(MainWindowTest, TheCheckLineNamesVisitsWithImplausibleValues) {
    // With the typo, V1 is dated 2018-06-14, almost a year before the birth date 2019-05-14.
    // Without it, the check label must be empty and hidden.
    for (const bool typo : {true, false}) {
        QByteArray text = patient;
        if (typo)
            text.replace("DateVisit=2019-06-14", "DateVisit=2018-06-14");
        TForm1 form(TYmraCommandLine{{writeIni(text), "0"}}, &catalogue);
        EXPECT_FALSE(form.Start());
        EXPECT_EQ(form.CheckLabel()->text(),
                  typo ? "Kontrollera: vikt 2018-06-14 (före födelsedatum)" : "");
        EXPECT_EQ(form.CheckLabel()->isVisibleTo(&form), typo);
    }
}

// Each case gives a chart argument, an INI text, the one message expected, the chart list, and the
// selected index. The last case has a valid chart but an INI naming a field this chart lacks.
TEST_F(MainWindowTest, FailuresAreShownAndStopTheRemainingSteps) {
    const struct {
        const char* chart;
        QByteArray ini;
        const char* message;
        QStringList list;
        int selected;
    } cases[] = {
        {"tio", patient, "'tio' is not a valid integer value", {}, -1},
        {"23", patient, "List index out of bounds (2)", {}, -1},
        {"13", patient, "List index out of bounds (-1)", {"Nomogram"}, -1},
        {"0",
         "[PatientData]\nMenarche=2013-01-01\nFirstName=Bo\nGAWeeks=38\nSurName=X\n",
         "Field GAWeeks does not exist.",
         {"0-2 år", "2-7 år"},
         0},
    };
    for (const auto& c : cases) {
        messages.clear();
        QStringList report;
        // "P" is the print flag. report collects the reporter's lines, and after a failure it must
        // not contain "printed".
        TForm1 form(TYmraCommandLine{{writeIni(c.ini), c.chart, "P"}}, &catalogue);
        form.setReporter([&](const QString& line) { report << line; });
        // A failure leaves the print flag unused.
        EXPECT_FALSE(form.Start()) << c.chart;
        EXPECT_EQ(messages, QStringList{c.message}) << c.chart;
        EXPECT_FALSE(report.contains("printed"));
        EXPECT_EQ(items(form.ComboBox1()), c.list) << c.chart;
        EXPECT_EQ(form.ComboBox1()->currentIndex(), c.selected) << c.chart;
        // The first chart stays; the INI file is read in the order of the keys' table, up to
        // the failing key.
        TGraphX* host = form.XBvcGraph1()->Host();
        ASSERT_TRUE(qobject_cast<TTestChartForm*>(host->CurrentGraph())) << c.chart;
        // Only the chart "0" case gets as far as reading the INI; the others fail before, so the
        // names stay empty.
        const bool read = QString(c.chart) == "0";
        const TGExPatientData& data = host->Data()->Patient();
        EXPECT_EQ(data.Text("FirstName"), read ? "Bo" : "") << c.chart;
        EXPECT_EQ(data.Text("SurName"), read ? "X" : "") << c.chart;
        // Menarche is the first key in that INI text, yet it stays empty, because the read stops
        // at GAWeeks before reaching it in the key table.
        EXPECT_EQ(data.Text("Menarche"), "") << c.chart;
    }
}

// No INI and no chart number: no message, no visits, and the first catalogue entry shown.
TEST_F(MainWindowTest, WithoutArgumentsTheFirstChartShowsWithoutData) {
    TForm1 form(TYmraCommandLine{}, &catalogue);
    EXPECT_FALSE(form.Start());
    EXPECT_TRUE(messages.isEmpty());
    TGraphX* host = form.XBvcGraph1()->Host();
    ASSERT_TRUE(qobject_cast<TTestChartForm*>(host->CurrentGraph()));
    EXPECT_EQ(host->Data()->Visits().Count(), 0);
    EXPECT_EQ(form.ComboBox1()->currentIndex(), 0);
}
