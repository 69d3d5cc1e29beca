/*
 * Runs the command-line export. parse checks the arguments and gets the chart number through
 * TYmraCommandLine. runExport then loads the INI file, selects the chart on a TGraphX host with no
 * parent, fills it from the INI and writes the page in the format the output's extension names.
 * Unless a size is given, the page is sized at 300 dpi. With --data, the chart's data, the page's
 * shown texts and the curve readouts are written together as one JSON file. Every failure sets
 * message and returns an ExportStatus.
 */
#include "growthchart/app/YExport.h"

#include "growthchart/app/GExLinkedText.h"
#include "growthchart/app/GraphX.h"
#include "growthchart/app/YChartStart.h"
#include "growthchart/app/YCommandLine.h"
#include "growthchart/app/YCurveReadouts.h"
#include "growthchart/app/YDataJson.h"
#include "growthchart/engine/chart/GExMan.h"
#include "platform/AtomicFile.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <optional>

namespace ymra {

namespace {

// The texts of the page's text objects by name as they are shown, the ones the page computes
// (SD scores, gestational age) among them; linked texts with their fields filled in.
QJsonObject pageTexts(const TGExManager& manager) {
    QJsonObject texts;
    // findChildren searches every descendant of the manager, not only its direct children, so text
    // objects nested in groups are included too.
    for (TGExTextObject* text : manager.findChildren<TGExTextObject*>()) {
        // The object name is the JSON key, so unnamed objects cannot be listed; when two objects
        // share a name, insert keeps the later one.
        if (text->objectName().isEmpty())
            continue;
        auto* linked = qobject_cast<TGExLinkedTextObject*>(text);
        // A linked text resolves to several lines, which are joined with CRLF into one value.
        texts.insert(text->objectName(),
                     linked ? linked->ResolvedText().join("\r\n") : text->plainText());
    }
    return texts;
}

// data is taken by value, so the caller's object is left alone; an existing "texts" entry is
// replaced.
QJsonObject withPageTexts(QJsonObject data, const TGExManager& manager) {
    data.insert("texts", pageTexts(manager));
    return data;
}

struct Arguments {
    QString ini, out, data, format;
    int chart = 0;
    int width = 0, height = 0; // 0: the page at 300 dpi
};

const QString usage =
    QStringLiteral("usage: ymra-export INI CHART OUT [--width W] [--height H] [--data FILE.json]");

// Options may come before, between or after the three positional arguments. Each valued option
// takes the next argument, and a repeated option overrides the earlier one. error is set on every
// nullopt return.
std::optional<Arguments> parse(const QStringList& args, QString& error) {
    Arguments result;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& option = args[i];
        if (option == "--width" || option == "--height" || option == "--data") {
            // A valued option given as the last argument fails here instead of reading past the
            // end.
            if (i + 1 >= args.size()) {
                error = option + " needs a value";
                return std::nullopt;
            }
            // ++i consumes the value so it is not counted as positional; a value that itself
            // starts with "--" is still taken as the value.
            const QString value = args[++i];
            if (option == "--data") {
                result.data = value;
                continue;
            }
            bool ok = false;
            const int pixels = value.toInt(&ok);
            // For example "--width 0", "--width abc" and "--height 20001" are all rejected.
            if (!ok || pixels < 1 || pixels > maxExportPixels) {
                error = option + " takes a number of pixels from 1 to " +
                        QString::number(maxExportPixels);
                return std::nullopt;
            }
            (option == "--width" ? result.width : result.height) = pixels;
        } else if (option.startsWith("--")) {
            error = "unknown option " + option + "\n" + usage;
            return std::nullopt;
        } else {
            positional << option;
        }
    }
    if (positional.size() != 3) {
        error = usage;
        return std::nullopt;
    }
    result.ini = positional[0];
    result.out = positional[2];
    try {
        // The chart argument is interpreted exactly as the program's own command line does; its
        // exception text becomes the error.
        result.chart = TYmraCommandLine{{result.ini, positional[1]}}.ChartNumber();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
    // The extension is compared in lower case, and "jpeg" is folded into "jpg", so "Page.JPEG" is
    // accepted as JPEG.
    result.format = QFileInfo(result.out).suffix().toLower();
    if (result.format == "jpeg")
        result.format = "jpg";
    if (!QStringList{"jpg", "png", "pdf", "svg"}.contains(result.format)) {
        error = "OUT must end in .jpg, .png, .pdf or .svg";
        return std::nullopt;
    }
    return result;
}

bool writePng(IGraphX& graph, const QString& file, int width, int height) {
    // A new RGB32 image has undefined contents, so it is filled white before drawing. The painter
    // is ended before save so the drawing is complete.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const qv::Status drawn = graph.DrawToDC(painter, 0, 0, width, height);
    painter.end();
    return drawn && image.save(file, "PNG");
}

// Millimetres to pixels at 300 dpi, rounded: a 210 mm side gives 210 / 25.4 × 300 = 2480.3, so
// 2480. The result is clamped to 1 to maxExportPixels.
int pixelsAt300Dpi(long double mm) {
    return qBound(1, int(mm / 25.4L * 300 + 0.5L), maxExportPixels);
}

} // namespace

int runExport(const QStringList& args, QString& message, TGraphOrganisationsFile* catalogue) {
    const std::optional<Arguments> arguments = parse(args, message);
    if (!arguments)
        return ExportBadArguments;
    // The INI file is read before any chart host is built, so an unreadable file fails early.
    const qv::IniFile ini(arguments->ini);
    if (!ini.isLoaded()) {
        message = "cannot read " + arguments->ini + ": " + ini.errorString();
        return ExportNoChart;
    }

    TGraphX host(nullptr, catalogue);
    try {
        ChartSelection selection;
        // selection is only filled as selectChart's output and is not used afterwards.
        selectChart(host, arguments->chart, selection);
    } catch (const std::exception& e) {
        message = QStringLiteral("chart %1: %2").arg(arguments->chart).arg(e.what());
        return ExportNoChart;
    }
    TCustomGraphForm* form = host.CurrentGraph();
    TGExManager* manager = form ? form->GraphManager() : nullptr;
    // A missing form and a missing manager both mean there is no page to draw.
    if (!manager) {
        message = QStringLiteral("chart %1 is not available in this build").arg(arguments->chart);
        return ExportNoChart;
    }
    try {
        readIniIntoChart(host, ini);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
        return ExportNoChart;
    }

    // Each side is chosen on its own, so giving only --width keeps the page's height and may
    // change the aspect ratio.
    const int width = arguments->width ? arguments->width : pixelsAt300Dpi(manager->PageSizeX());
    const int height = arguments->height ? arguments->height : pixelsAt300Dpi(manager->PageSizeY());
    const QString& out = arguments->out;
    bool written = false;
    // Both "pdf" and "svg" fall through to ExportMetafile, which gets the file name with its
    // extension.
    if (arguments->format == "jpg")
        written = host.ExportJPEG(out, width, height, form->LineDrawingEmulation()).isOk();
    else if (arguments->format == "png")
        written = writePng(host, out, width, height);
    else
        written = manager->ExportMetafile(out);
    if (!written) {
        message = "cannot write " + out;
        return ExportNotWritten;
    }
    // The JSON is written only after the picture succeeded, so a failed picture leaves no data
    // file.
    if (!arguments->data.isEmpty()) {
        QJsonObject json = withPageTexts(dataToJson(*host.Data()), *manager);
        addReadoutsToJson(json, *host.Data(), readoutsOfPage(*manager));
        if (!qv::writeFileAtomically(arguments->data, QJsonDocument(json).toJson())) {
            message = "cannot write " + arguments->data;
            return ExportNotWritten;
        }
    }
    return ExportDone;
}

} // namespace ymra
