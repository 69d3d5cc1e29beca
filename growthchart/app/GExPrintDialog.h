#pragma once
// The print dialog of the chart pages: the system print dialog with a "Special options" group
// for the line drawing emulation and fitting the page to the paper. The group is made on the
// first showing and kept, so every showing starts from the last confirmed choice.
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/chart/GExMan.h"

#include <QObject>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPrinter;
class QWidget;
namespace qv {
class Printer;
}

class TGExPrintDialog : public QObject {
    Q_OBJECT
public:
    explicit TGExPrintDialog(QObject* owner = nullptr);
    ~TGExPrintDialog() override;

    TLineMode LineDrawingEmulation() const { return lineMode_; }
    void setLineDrawingEmulation(TLineMode mode) { lineMode_ = mode; }
    // TGExManager::TGExPrintScalingOption flags.
    int Scaling() const { return scaling_; }
    void setScaling(int scaling) { scaling_ = scaling; }
    // Printing into a PDF file has no printer to choose, so by default the dialog is skipped.
    bool ShowForFileOutput() const { return showForFile_; }
    void setShowForFileOutput(bool on) { showForFile_ = on; }

    // Shows the dialog for printer; true when confirmed, and then the choices are taken over.
    // Cancelling changes nothing.
    bool Execute(QPrinter& printer, QWidget* parent = nullptr);
    // As Execute for the printer's device; with output into a PDF file true at once unless
    // ShowForFileOutput is set.
    bool Execute(qv::Printer& printer, QWidget* parent = nullptr);

    // The group box, once it has been made (for tests and callers that inspect it).
    QGroupBox* SpecialOptions() const { return group_.get(); }

private:
    void createSpecialOptions();

    TLineMode lineMode_ = lmDefault;
    int scaling_ = 0;
    bool showForFile_ = false;
    std::unique_ptr<QGroupBox> group_;
    QComboBox* lineModes_ = nullptr;
    QCheckBox* fitToPage_ = nullptr;
};
