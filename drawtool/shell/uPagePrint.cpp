/*
 * Turns a sheet's shown picture into printed pages or an image file. ComposePage clears the
 * selection, copies the shown picture and, when a header is given, stacks DrawHeader's band of
 * patient, date and registration lines above it. PrintPages drives one TPrintJob over the pages,
 * beginning the painter on the first and calling newPage for each later one. Each failure is shown
 * in a message box and successes are counted; PrintPage is the single-page case. SavePageAs asks
 * for a path, and SavePageTo encodes JPEG or BMP and writes it atomically.
 */
#include "drawtool/shell/uPagePrint.h"

#include "drawtool/sheet/uPainSheetModel.h"
#include "platform/AtomicFile.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Jpeg.h"
#include "platform/MessageBox.h"
#include "platform/ResourceLibrary.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <exception>

namespace PagePrint {

namespace {

const QString composeFailed = QStringLiteral("Kunde inte skapa bild för utskrift!");

// The hourglass for the length of a print or save.
class TWaitCursor {
public:
    // The override cursor is pushed for the object's lifetime and popped on every exit, exceptions
    // included; copying is forbidden so each push has exactly one pop.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

QString fileFailed(const QString& path) {
    return QStringLiteral("Kunde inte skapa bildfilen ") + path + QStringLiteral(".");
}

qv::Font headerFont(bool bold) {
    qv::Font font;
    font.name = QStringLiteral("Arial");
    font.bold = bold;
    return font;
}

// The page as the bytes of a JPEG or BMP file; empty when it cannot be encoded.
QByteArray encodePage(const QImage& page, const QString& extension) {
    // BMP goes through Qt's writer into memory. Anything else is encoded as JPEG at quality 80,
    // whose failure throws and is turned into empty bytes.
    if (extension == QLatin1String("bmp")) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return page.save(&buffer, "BMP") ? bytes : QByteArray();
    }
    try {
        return qv::Jpeg::encode(page, 80);
    } catch (const qv::JpegError&) {
        return {};
    }
}

} // namespace

QImage DrawHeader(const TPainSheetModel& sheet, int width, const TPrintHeader& header) {
    qv::Bitmap measure(1, 1);
    qv::Canvas measuring(measure);
    measuring.setFont(headerFont(false));
    // The line height is measured on a 1x1 bitmap, because the real bitmap's height depends on it.
    // With a line height of 16 and 4 registrations: 48 + 5 + 64 + 16 + 3 = 136 pixels.
    const int lineHeight = measuring.textHeight(QStringLiteral("Xy"));
    const int rows = int(sheet.Layers.size());
    // Below the last registration: one empty line, the closing rule and 3 pixels.
    const int used = 3 * lineHeight + 5 + rows * lineHeight + lineHeight + 3;

    qv::Bitmap bitmap(width, used);
    if (bitmap.isNull())
        return {};
    qv::Canvas canvas(bitmap);
    canvas.pen().width = 2;
    canvas.moveTo(0, 2);
    canvas.lineTo(width, 2);

    const QString patientLabel = QStringLiteral("Patient: ");
    canvas.setFont(headerFont(true));
    canvas.textOut(5, 5, patientLabel);
    // The patient text starts 10 pixels after the bold label, which sits at x 5; the date is
    // right-aligned with a 5-pixel margin.
    const int patientX = canvas.textWidth(patientLabel) + 15;
    canvas.setFont(headerFont(false));
    canvas.textOut(patientX, 5, header.patientText);
    const QString date = header.today.toString(QStringLiteral("yyyy-MM-dd"));
    canvas.textOut(width - 5 - canvas.textWidth(date), 5, date);

    canvas.setFont(headerFont(true));
    canvas.textOut(5, 2 * lineHeight + 5, QStringLiteral("Registreringar:"));
    canvas.setFont(headerFont(false));
    int y = 3 * lineHeight + 5;
    for (const TLayer* layer : sheet.Layers) {
        canvas.textOut(5, y, QStringLiteral("%1   %2").arg(layer->Date, layer->VGName));
        // The comment column is fixed at x 205, whatever the width of the date and name before it.
        canvas.textOut(205, y, layer->Comment);
        y += lineHeight;
    }
    canvas.moveTo(0, y + lineHeight);
    canvas.lineTo(width, y + lineHeight);
    return bitmap.image();
}

std::optional<QImage> ComposePage(TPainSheetModel& sheet, const TPrintHeader* header) {
    try {
        // Redrawn without selection marks.
        sheet.DeselectAll();
        if (sheet.ShownPicture().isNull())
            return std::nullopt;
        const qv::Bitmap picture(sheet.ShownPicture());
        if (!header)
            return picture.image();
        const QImage head = DrawHeader(sheet, picture.width(), *header);
        if (head.isNull())
            return std::nullopt;
        // The header band was drawn at the picture's width, so the two copies stack without
        // scaling: header on top, picture below.
        qv::Bitmap result(picture.width(), head.height() + picture.height());
        if (result.isNull())
            return std::nullopt;
        qv::Canvas canvas(result);
        const qv::Bitmap headBitmap(head);
        canvas.copyRect(QRect(QPoint(0, 0), head.size()), headBitmap, headBitmap.image().rect());
        canvas.copyRect(QRect(QPoint(0, head.height()), picture.size()), picture,
                        picture.image().rect());
        return result.image();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QPageLayout::Orientation OrientationFor(QSize picture) {
    // A square picture counts as portrait.
    return picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Example: page 1000 x 1400, picture 800 x 600 gives left 100, top 28, 800 x 600. A picture of 500
// x 1000 first gets 800 x 1600; since 1600 > 1372, that becomes 686 x 1372. qint64 keeps the
// products from overflowing at printer resolutions. An empty size gives a null rect.
QRect TargetRect(QSize page, QSize composed) {
    if (composed.isEmpty() || page.isEmpty())
        return {};
    const int left = page.width() * 10 / 100;
    const int top = page.height() * 2 / 100;
    int width = page.width() * 80 / 100;
    int height = int(qint64(width) * composed.height() / composed.width());
    // A tall picture would run off the paper: it is made smaller, keeping its shape.
    if (height > page.height() - top) {
        height = page.height() - top;
        width = int(qint64(height) * composed.width() / composed.height());
    }
    return {left, top, width, height};
}

TPrintJob::TPrintJob(QPrinter& printer) : printer_(printer) {}

TPrintJob::~TPrintJob() {
    End();
}

QString TPrintJob::PrintPage(TPainSheetModel& sheet, const TPrintHeader* header) {
    const auto composed = ComposePage(sheet, header);
    if (!composed)
        return composeFailed;
    const QPageLayout::Orientation orientation = OrientationFor(sheet.Picture.size());
    // The orientation is set before begin() for the first page. If begin() fails, the painter is
    // reset so the next call tries again, and the message depends on whether output goes to a
    // file.
    if (!painter_) {
        printer_.setPageOrientation(orientation);
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(&printer_)) {
            painter_.reset();
            return printer_.outputFileName().isEmpty()
                       ? QStringLiteral("Utskriften kunde inte startas.")
                       : QStringLiteral("Utskriften kunde inte skrivas till filen ") +
                             printer_.outputFileName() + QStringLiteral(".");
        }
    } else {
        // The next sheet of paper, turned for this picture.
        printer_.setPageOrientation(orientation);
        if (!printer_.newPage())
            return QStringLiteral("Utskriften kunde inte fortsätta på nästa sida.");
    }
    const qv::Bitmap bitmap(*composed);
    // The target is computed in the printer's device pixels.
    const QRect target = TargetRect(QSize(printer_.width(), printer_.height()), bitmap.size());
    qv::Canvas canvas(*painter_);
    canvas.copyRect(target, bitmap, bitmap.image().rect());
    return {};
}

// With no painter there is nothing to end and the result is true. The destructor calls End, so a
// job left unfinished still ends when it leaves scope.
bool TPrintJob::End() {
    if (!painter_)
        return true;
    const bool ended = painter_->end();
    painter_.reset();
    return ended;
}

bool PrintPage(TPainSheetModel& sheet, QPrinter& printer, const TPrintHeader* header,
               QWidget* parent) {
    // Success means exactly one page printed.
    return PrintPages({&sheet}, printer, header, {}, parent) == 1;
}

int PrintPages(const std::vector<TPainSheetModel*>& pages, QPrinter& printer,
               const TPrintHeader* header, const std::function<void(TPainSheetModel&)>& activate,
               QWidget* parent) {
    TWaitCursor wait;
    TPrintJob job(printer);
    int printed = 0;
    // A failing page does not stop the loop; its error is shown and the next page follows.
    // activate runs inside the try, so an exception from it counts as that page's failure.
    for (TPainSheetModel* page : pages) {
        QString error;
        try {
            if (activate)
                activate(*page);
            error = job.PrintPage(*page, header);
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
        if (error.isEmpty())
            ++printed;
        else
            qv::MessageBox::showMessage(error, parent);
    }
    // Failing to end is reported only when some page printed; the result is then 0, even though
    // pages were counted.
    if (!job.End() && printed > 0) {
        qv::MessageBox::showMessage(QStringLiteral("Utskriften kunde inte avslutas."), parent);
        return 0;
    }
    return printed;
}

QString SaveFilter() {
    return QStringLiteral("JPEG Image File (*.jpg);;GIF Image File (*.gif);;Bitmaps (*.bmp)");
}

bool SavePageAs(TPainSheetModel& sheet, const TPrintHeader* header, QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Spara som"), qv::ResourceLibrary::programFolder(),
                       SaveFilter());
    dialog.setObjectName(QStringLiteral("diaSaveImg"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromLatin1(DefaultExtension));
    // A name typed without an extension takes the chosen type's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        const qsizetype star = f.indexOf(QStringLiteral("*."));
        if (star >= 0)
            dialog.setDefaultSuffix(f.mid(star + 2).section(')', 0, 0));
    });
    // A cancel or an empty selection returns false with no message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return SavePageTo(sheet, header, dialog.selectedFiles().constFirst(), parent);
}

bool SavePageTo(TPainSheetModel& sheet, const TPrintHeader* header, const QString& path,
                QWidget* parent) {
    TWaitCursor wait;
    // Windows users type extensions in any case; ".JPG" is a JPEG file like ".jpg".
    const QString extension = QFileInfo(path).suffix().toLower();
    // Other extensions are rejected before any composing is done.
    if (extension != QLatin1String("jpg") && extension != QLatin1String("bmp")) {
        qv::MessageBox::showMessage(fileFailed(path) +
                                        QStringLiteral(" Bilder kan bara sparas som JPEG (.jpg) "
                                                       "eller Bitmap (.bmp)."),
                                    parent);
        return false;
    }
    const auto composed = ComposePage(sheet, header);
    bool written = false;
    if (composed) {
        // Through a file beside the target that replaces it only when complete.
        const QByteArray bytes = encodePage(*composed, extension);
        // Empty bytes mean the encoding failed, so the write is skipped. Every failure path ends
        // in the same single message below.
        written = !bytes.isEmpty() && qv::writeFileAtomically(path, bytes);
    }
    if (!written)
        qv::MessageBox::showMessage(fileFailed(path), parent);
    return written;
}

} // namespace PagePrint
