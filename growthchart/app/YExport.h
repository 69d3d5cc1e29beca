#pragma once
// ymra-export INI CHART OUT [--width W] [--height H] [--data FILE.json]: fills a chart from the
// host's INI file as the growth-chart program does and writes the page by OUT's extension
// (.jpg, .png, .pdf, .svg); --data also writes the chart's data as JSON. The INI file is only
// read. Needs a QApplication (the tool runs on the offscreen platform).
#include <QString>
#include <QStringList>

class TGraphOrganisationsFile;

namespace ymra {

enum ExportStatus {
    ExportDone = 0,
    ExportBadArguments = 1,
    ExportNoChart = 2,
    ExportNotWritten = 3
};

inline constexpr int maxExportPixels = 20000; // per side

// Returns the exit status; message says what went wrong. The catalogue is the program's when
// none is given.
int runExport(const QStringList& args, QString& message,
              TGraphOrganisationsFile* catalogue = nullptr);

} // namespace ymra
