#pragma once
// The main window of the growth-chart program: the chart list, the zoom buttons, printing, and
// one chart host that shows the chart filled from the host's INI file. The window reaches the
// charts only through the chart host's interface and its automation objects.
#include "growthchart/app/YCommandLine.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TBvcSchoolGraph;
class TGraphOrganisationsFile;
class IGraphX;
namespace qv {
class Status;
}

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Reports the chart list, every message shown and the first painting of the chart, for the
    // end-to-end tests and the start-up benchmark (YMRA2000_REPORT_STATE).
    using Reporter = std::function<void(const QString& line)>;

    TForm1(const TYmraCommandLine& commandLine, TGraphOrganisationsFile* catalogue = nullptr,
           QWidget* parent = nullptr);
    // Deletes the INI file, when one was named.
    ~TForm1() override;

    // The creation steps: chart selection, INI reading, and with the print flag printing and
    // ending. Failures are shown to the user. True when the program is to end at once.
    bool Start();

    IGraphX& GraphX() const;
    TBvcSchoolGraph* XBvcGraph1() const { return graph_; }
    QComboBox* ComboBox1() const { return comboBox_; }
    QAction* ZHAct() const { return zhAct_; }
    QAction* ZWAct() const { return zwAct_; }
    QAction* XGPrint() const { return printAct_; }
    // "Kontrollera: vikt 2026-05-01 (+6,2 SD)": the visits with implausible values on the shown
    // chart; empty and hidden when there are none.
    QLabel* CheckLabel() const { return checkLabel_; }
    void setReporter(Reporter reporter);

    static const QString applicationTitle;
    static const QString caption;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectChart(int number);
    void readIniFile();
    void comboBox1Change(int index);
    void printWithDialog();
    void updateCheckLine();
    // Runs a step; a failure is shown in a message box. False when it failed.
    bool run(const std::function<void()>& step);
    void report(const QString& line) const;

    TYmraCommandLine commandLine_;
    TBvcSchoolGraph* graph_;
    QLabel* label_;
    QLabel* checkLabel_;
    QComboBox* comboBox_;
    QToolButton* zoomHeight_;
    QToolButton* zoomWidth_;
    QPushButton* printButton_;
    QAction* zhAct_;
    QAction* zwAct_;
    QAction* printAct_;
    Reporter reporter_;
    bool paintReported_ = false;
};
