#pragma once
// The viewer's one window. Its start decides the whole run: import and print mode finish
// inside start(), view mode leaves the window to the user.
#include "viewer/ImageControl.h"
#include "viewer/PictureSave.h"
#include "viewer/ViewerCommandLine.h"

#include <QMainWindow>
#include <optional>

class QCheckBox;
class QComboBox;
class QScrollArea;
class QToolButton;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(const ViewerCommandLine& commandLine, QWidget* parent = nullptr);

    // Runs the start for the mode. An exit code when the run is over, nothing when the window
    // is to be shown.
    std::optional<int> start();

    double zoom() const { return Zoom; }
    void setZoom(double zoom); // the zoom box follows, the view keeps its centre
    bool savePictureAs(const QString& path);
    bool printPicture();

    ImageControl* imageControl() const { return mcmImageCtrl; }
    QScrollArea* scrollBox() const { return ScrollBox; }
    QComboBox* zoomSizeCombo() const { return ZoomSizeCombo; }
    QCheckBox* saveZoomCheck() const { return cbSaveZoom; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void ZoomInButtonClick();
    void ZoomOutButtonClick();
    void ZoomSizeComboSelect(int index);
    void ZoomSizeComboEnter();
    void SaveButtonClick();
    void PrintButtonClick();

private:
    void buildWindow();
    void applyZoom();
    void showMessage(const QString& text);
    int runImport();
    QString choosePicture();

    ViewerCommandLine args_;
    QString FileName;
    double Zoom = 100;
    int ImageWidth = 0;
    int ImageHeight = 0;
    QString lastDir_;
    PictureSave::Original original_; // the file as loaded

    QToolButton* SaveButton = nullptr;
    QToolButton* PrintButton = nullptr;
    QComboBox* ZoomSizeCombo = nullptr;
    QToolButton* ZoomInButton = nullptr;
    QToolButton* ZoomOutButton = nullptr;
    QCheckBox* cbSaveZoom = nullptr;
    QScrollArea* ScrollBox = nullptr;
    ImageControl* mcmImageCtrl = nullptr;
};
