/*
 * Wraps one high-resolution A4 QPrinter whose destination is fixed when it is constructed. A path
 * from the environment comes first. Without one, a fresh numbered PDF path is used, but only when
 * the machine has no printer. A chosen path is made absolute, its folder is created, and the
 * printer is switched to PDF output. choose then skips the print dialog whenever output goes to
 * that file.
 */
#include "platform/Printer.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace qv {

Printer::Printer() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setPageSize(QPageSize(QPageSize::A4));
    pdfPath_ = qEnvironmentVariable("QUORVIK_PRINT_PDF");
    // A path from the environment is used even when a system printer exists.
    if (pdfPath_.isEmpty() && !hasSystemPrinter())
        pdfPath_ = defaultPdfPath();
    if (!pdfPath_.isEmpty()) {
        // Resolved against the current directory at construction, so pdfPath reports the full path
        // of the file being written.
        pdfPath_ = QFileInfo(pdfPath_).absoluteFilePath();
        QDir().mkpath(QFileInfo(pdfPath_).absolutePath());
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfPath_);
    }
}

Printer::~Printer() = default;

QPrinter& Printer::device() {
    return *printer_;
}

bool Printer::printsToFile() const {
    return !pdfPath_.isEmpty();
}

QString Printer::pdfPath() const {
    return pdfPath_;
}

void Printer::setOrientation(QPageLayout::Orientation orientation) {
    printer_->setPageOrientation(orientation);
}

void Printer::setDocumentName(const QString& name) {
    printer_->setDocName(name);
}

bool Printer::choose(QWidget* parent) {
    if (printsToFile())
        return true;
    QPrintDialog dialog(printer_.get(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool Printer::hasSystemPrinter() {
    return !QPrinterInfo::availablePrinters().isEmpty();
}

QString Printer::defaultPdfPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location is empty when the platform has none, so the home folder is used
    // instead.
    if (folder.isEmpty())
        folder = QDir::homePath();
    // A new name for every print, so that an earlier print is never overwritten.
    const QString base = folder + QStringLiteral("/Quorvik-utskrift");
    QString path = base + QStringLiteral(".pdf");
    // Numbering starts at 2. For example, when the plain name and " (2)" already exist, the path
    // ends in " (3).pdf".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral(" (%1).pdf").arg(n);
    return path;
}

} // namespace qv
