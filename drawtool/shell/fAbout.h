#pragma once
// The about box: maker and file version of the drawing tool, read from the version data of its
// program file.
#include <QDialog>

class QLabel;
class QPushButton;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // The program file, by bare name looked for in the program folder first.
    static constexpr char ProgramFile[] = "qvdraw2";

    explicit TfrmAbout(QWidget* parent = nullptr, const QString& programFile = ProgramFile);

    QLabel* lblVersion = nullptr;
    QLabel* lblVersion2 = nullptr;
    QLabel* lblCompanyName = nullptr;
    QLabel* lblCompanyName2 = nullptr;
    QLabel* lblComment = nullptr;
    QLabel* lblComment2 = nullptr;
    QWidget* panBottom = nullptr;
    QPushButton* btnClose = nullptr;
};
