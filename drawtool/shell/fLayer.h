#pragma once
// The registration window: lists the registrations of the active image, selects the one new
// objects join, toggles their visibility and copies needles between them. It is the
// application's main form and creates the main window; both are views of the run
// (TDrawSession), and closing it goes through the session's close steps so nothing is lost.
#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/sheet/uLayer.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

class QPushButton;
class QTreeWidget;
class TDrawSession;
class TfrmMain;
class TPainSheetModel;
struct TStartOptions;

class TfrmLayer : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLayer(TDrawSession& session);
    ~TfrmLayer() override;

    // Creates the main window and runs its start-up; false when the program must end (the user
    // has been told why).
    bool CreateMain(const TStartOptions& options);
    TfrmMain* Main() const { return main_.get(); }

    // Shows the registrations of a page (null: none) and selects its current one.
    void LoadLayers(TPainSheetModel* sheet);
    TPainSheetModel* Sheet() const { return sheet_; }
    // Selects the registration of a row and makes it the current one.
    void SelectRow(int row);
    // The record of the selected row; null when none is selected.
    const TLayer* SelectedLayer() const;
    // Redraws the rows' marks and updates the copy and paste buttons to the selection.
    void RepaintList();
    // Toggles a row's visibility as a click on its eye does.
    void ToggleVisible(int row);
    // "%d, %s, %s" per known registration.
    QStringList ListAllLayers() const;

    // "Registreringar": puts a registration of the run onto the active image. False when the
    // user cancelled.
    bool ChooseExisting();

    // "&Kopiera nålar" and "Klistra &in".
    void CopyNeedles();
    void PasteNeedles();
    int CopiedCount() const { return int(copied_.size()); }

    QTreeWidget* lvLayer = nullptr;
    QPushButton* btnCopyItems = nullptr;
    QPushButton* btnPasteItems = nullptr;
    QPushButton* btnLayers = nullptr;
    QPushButton* btnAddLayer = nullptr;
    QPushButton* btnCancel = nullptr;

    // The main window has gone through its close steps; the application may end.
    void MainClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readRegistry();
    void writeRegistry() const;
    void updateCopyButtons();
    std::vector<const TPainNeedle*> selectedNeedlesOf(int painID) const;

    TDrawSession& session_;
    std::unique_ptr<TfrmMain> main_;
    TPainSheetModel* sheet_ = nullptr;
    bool mainClosed_ = false;
    // What the copied needles were at the moment of copying; they stay on their page.
    std::vector<TNeedleData> copied_;
    int copySource_ = 0;
};
