/*
 * Shows a QPrintDialog with an extra options tab that createSpecialOptions builds once and group_
 * keeps, seeding its combo box and check box from lineMode_ and scaling_ before each showing and
 * copying them back only on acceptance. The qv::Printer overload may skip the dialog for file
 * output and otherwise forwards to the QPrinter overload.
 */
#include "growthchart/app/GExPrintDialog.h"

#include "platform/Printer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <algorithm>

TGExPrintDialog::TGExPrintDialog(QObject* owner) : QObject(owner) {}

TGExPrintDialog::~TGExPrintDialog() = default;

void TGExPrintDialog::createSpecialOptions() {
    group_ = std::make_unique<QGroupBox>("Special options");
    group_->setObjectName("pnlSpecialOptions");
    group_->setWindowTitle("Special options");
    // 408 x 40 below the group's title, which this style draws above its frame.
    const int title = group_->fontMetrics().height();
    group_->setFixedSize(408, 40 + title);
    auto* label = new QLabel("Line drawing emulation: ", group_.get());
    label->setObjectName("lblLDE");
    label->adjustSize();
    // Moved down by half the title height so the label sits below the title.
    label->move(15, 16 + title / 2);
    lineModes_ = new QComboBox(group_.get());
    lineModes_->setObjectName("cbLineDrawingEmulation");
    // The line modes by their names without the "lm" prefix, in their order.
    lineModes_->addItems({"Default", "Dotted", "Dithered"});
    // At least 75 pixels wide, wider if the items need it.
    lineModes_->setFixedWidth(std::max(75, lineModes_->sizeHint().width()));
    const int labelMiddle = label->y() + label->height() / 2;
    // Placed 2 pixels right of the label and centred on the label's middle.
    lineModes_->move(label->x() + label->width() + 2,
                     labelMiddle - lineModes_->sizeHint().height() / 2);
    fitToPage_ = new QCheckBox("Fit to page:", group_.get());
    fitToPage_->setObjectName("cbFitToPage");
    // The text stands left of the box.
    fitToPage_->setLayoutDirection(Qt::RightToLeft);
    fitToPage_->setFixedWidth(std::max(80, fitToPage_->sizeHint().width()));
    // Right-aligned 20 pixels inside the frame, on the same centre line.
    fitToPage_->move(group_->contentsRect().right() - 20 - fitToPage_->width(),
                     labelMiddle - fitToPage_->sizeHint().height() / 2);
}

bool TGExPrintDialog::Execute(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    if (!group_)
        createSpecialOptions();
    // The mode's numeric value is used as the row, so the item order must match the enumeration.
    lineModes_->setCurrentIndex(int(lineMode_));
    fitToPage_->setChecked(scaling_ & TGExManager::gpsFitToPage);
    dialog.setOptionTabs({group_.get()});
    group_->setVisible(true);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed) {
        // An index of -1 (no item) clamps to 0.
        lineMode_ = TLineMode(std::clamp(lineModes_->currentIndex(), 0, int(lmDithered)));
        // Only the fit-to-page bit changes; other scaling flags are kept.
        scaling_ = fitToPage_->isChecked() ? scaling_ | TGExManager::gpsFitToPage
                                           : scaling_ & ~TGExManager::gpsFitToPage;
    }
    // The group outlives the dialog window.
    group_->setVisible(false);
    // setOptionTabs placed the group in the dialog; detaching it keeps group_ its only owner, so
    // the dialog's destruction does not delete it.
    group_->setParent(nullptr);
    return confirmed;
}

bool TGExPrintDialog::Execute(qv::Printer& printer, QWidget* parent) {
    // Counts as confirmed without showing anything.
    if (printer.printsToFile() && !showForFile_)
        return true;
    return Execute(printer.device(), parent);
}
