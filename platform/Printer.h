#pragma once
// Where printing goes: the system printer through Qt, or a PDF file when the environment
// variable QUORVIK_PRINT_PDF names one or when the machine has no printer.
#include <QPageLayout>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

namespace qv {

class Printer {
public:
    Printer();
    ~Printer();

    // The device to paint on with a QPainter (or the platform canvas).
    QPrinter& device();

    // True when output goes to a PDF file instead of a printer, and that file's path.
    bool printsToFile() const;
    QString pdfPath() const;

    void setOrientation(QPageLayout::Orientation orientation);
    void setDocumentName(const QString& name);

    // The print dialog for the system printer; returns false when the user cancels. When the
    // output goes to a PDF file there is nothing to choose and it returns true at once.
    bool choose(QWidget* parent);

    static bool hasSystemPrinter();
    // The PDF file used without QUORVIK_PRINT_PDF and without a printer.
    static QString defaultPdfPath();

private:
    std::unique_ptr<QPrinter> printer_;
    QString pdfPath_;
};

} // namespace qv
